/*
 * Turns the editor's requests for messages, files, folders, texts, colours and fonts into modal Qt
 * dialogs and their results back into plain values. A message has its icon and buttons mapped to
 * Qt's, and the pressed button mapped back to an answer. The file dialogs first join folder and
 * name into one start path, rewrite the filters for Qt and add the extra places to the sidebar.
 * Cancelling gives an empty string or nullopt, so callers need no knowledge of Qt's result codes.
 */
#include "ui/support/Prompt.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QUrl>

namespace mv::ui {

namespace {

// There is no default case, so a compiler that checks enum switches can point out an icon added
// later; until it is mapped, such a box shows no icon.
QMessageBox::Icon toQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQtButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

// None stands for any result that is not one of the four buttons; message() then picks the
// declining answer for the buttons shown.
Answer fromQtButton(int button) {
    switch (button) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        default:
            return Answer::None;
    }
}

QMessageBox::StandardButton toQtButton(Answer answer) {
    switch (answer) {
        case Answer::Yes:
            return QMessageBox::Yes;
        case Answer::No:
            return QMessageBox::No;
        case Answer::Cancel:
            return QMessageBox::Cancel;
        case Answer::Ok:
            return QMessageBox::Ok;
        case Answer::None:
            break;
    }
    return QMessageBox::NoButton;
}

// Boxes without a title of their own carry the program's, as its window does.
QString titleOr(const QString& title) {
    return title.isEmpty() ? QStringLiteral("Veltrix Menuvane") : title;
}

}  // namespace

Answer QtPrompt::message(QWidget* parent, const MessageRequest& request) {
    QMessageBox box(toQtIcon(request.icon), titleOr(QString::fromStdString(request.title)),
                    QString::fromStdString(request.text), toQtButtons(request.buttons), parent);
    if (request.defaultButton != Answer::None) box.setDefaultButton(toQtButton(request.defaultButton));
    // The frame's own icon and buttons share the title bar: a box no wider than
    // a short text cuts its title. The box sizes itself, so its grid is widened.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // The margin of 160 pixels is added to the measured title: one 140 pixels wide asks for
        // 300. The spacer has no height and spans every column of a new last row, so it widens the
        // box without moving its contents.
        const int titleWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160;
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    const int pressed = box.exec();
    const Answer answer = fromQtButton(pressed);
    if (answer != Answer::None) return answer;
    // Closed by the window's close button or Escape.
    return DecliningAnswer(request.buttons);
}

// Joins the two parts into the one path QFileDialog takes, which opens the folder and preselects
// the name: "/menus" and "main.ini" give "/menus/main.ini". With one part empty the other is used
// alone, and an absolute name replaces the folder.
static QString initialPath(const FileDialogRequest& request) {
    if (request.initialName.isEmpty()) return request.initialFolder;
    if (request.initialFolder.isEmpty()) return request.initialName;
    return QDir(request.initialFolder).filePath(request.initialName);
}

// The program's filters read as Windows writes them, "Programs (*.EXE;*.COM)",
// and match as Windows matches: without regard to letter case, "*.*" every
// file. Qt takes the patterns of the last parentheses, split at blanks, as
// they are; so each filter gets such a second group, which the dialog does
// not show (HideNameFilterDetails).
static QString qtNameFilters(const QString& filters) {
    QStringList out;
    // The first group is greedy, so the second holds the content of the last parentheses only;
    // earlier ones stay part of the description.
    static const QRegularExpression shape(QStringLiteral("^(.*)\\(([^()]*)\\)\\s*$"));
    for (const QString& filter : filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = shape.match(filter);
        // A filter that does not end in parentheses has no patterns to rewrite and passes through
        // unchanged.
        if (!match.hasMatch()) {
            out << filter;
            continue;
        }
        QStringList patterns;
        for (const QString& pattern :
             match.captured(2).split(QRegularExpression(QStringLiteral("[; ]")), Qt::SkipEmptyParts)) {
            // Taken literally, "*.*" would demand a dot and leave out files without an extension.
            if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*")) {
                patterns << QStringLiteral("*");
                continue;
            }
#ifdef _WIN32
            // Windows matches without regard to case itself, and its own
            // dialog would take "[eE]" as the characters they are.
            patterns << pattern;
#else
            QString anyCase;
            for (const QChar c : pattern) {
                // Only letters with two distinct cases become a set; digits, dots and wildcards
                // stay as they are. "*.EXE" becomes "*.[eE][xX][eE]".
                if (c.isLetter() && c.toLower() != c.toUpper())
                    anyCase += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
                else
                    anyCase += c;
            }
            patterns << anyCase;
#endif
        }
        // The original filter stays in front as the visible part: outside Windows "Programs
        // (*.EXE;*.COM)" becomes "Programs (*.EXE;*.COM) (*.[eE][xX][eE] *.[cC][oO][mM])".
        out << filter.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

// The dialog's sidebar gains the extra places; a system dialog that draws
// its own sidebar ignores them.
static void offerPlaces(QFileDialog& dialog, const QStringList& places) {
    if (places.isEmpty()) return;
    // Setting the sidebar replaces its whole list, so the dialog's own places are read first and
    // kept; a place already listed is not added twice.
    QList<QUrl> urls = dialog.sidebarUrls();
    for (const QString& place : places)
        if (const QUrl url = QUrl::fromLocalFile(place); !urls.contains(url)) urls.append(url);
    dialog.setSidebarUrls(urls);
}

QString QtPrompt::openFile(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(parent, titleOr(request.title), initialPath(request), qtNameFilters(request.filter));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    offerPlaces(dialog, extraPlaces());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile also accepts a typed name that does not exist yet, so the caller must be ready for a
    // path without a file behind it.
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

QString QtPrompt::saveFile(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(parent, titleOr(request.title), initialPath(request), qtNameFilters(request.filter));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    offerPlaces(dialog, extraPlaces());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt asks before overwriting unless told otherwise, and does so while the dialog is still
    // open, so a refusal lets the user choose another name.
    if (!request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

QString QtPrompt::pickFolder(QWidget* parent, const QString& title, const QString& initialFolder) {
    QFileDialog dialog(parent, titleOr(title), initialFolder);
    offerPlaces(dialog, extraPlaces());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

QString QtPrompt::inputText(QWidget* parent, const QString& title, const QString& label,
                            const QString& initial, bool* ok) {
    bool accepted = false;
    QString text =
        QInputDialog::getText(parent, titleOr(title), label, QLineEdit::Normal, initial, &accepted);
    // An accepted empty text and a cancelled box both return an empty string; only this flag tells
    // them apart. The pointer may be null when the caller does not care.
    if (ok) *ok = accepted;
    return accepted ? text : QString();
}

int QtPrompt::exec(QDialog& dialog) {
    return dialog.exec();
}

std::optional<QColor> QtPrompt::pickColor(QWidget* parent, const QColor& initial, const QString& title) {
    const QColor chosen = QColorDialog::getColor(initial, parent, titleOr(title));
    // Qt reports a cancelled colour dialog by an invalid colour.
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

std::optional<QFont> QtPrompt::pickFont(QWidget* parent, const QFont& initial, const QString& title) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent, titleOr(title));
    // A cancelled font dialog still returns a usable font, the initial one, so only the flag shows
    // that nothing was chosen.
    if (!ok) return std::nullopt;
    return chosen;
}

}  // namespace mv::ui
