// The parameter popup of the panel: the stored placeholders, a separator and
// the entry that opens the list's editor.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "core/Markers.h"
#include "settings/ParametersList.h"
#include "settings/Settings.h"
#include "ui/panel/EditParamList.h"
#include "ui/panel/PropertyPanel.h"
#include "ui/tree/UndoableEditor.h"

namespace mv::ui {

namespace {
constexpr int TextEditMenu = 121;
constexpr char EditItemName[] = "mnuParaListEdit";
}  // namespace

// Rebuilds the popup from the file as entries, one separator, then the edit item.
// mnuParaList_Click() counts on this order when it reads the list back out of the menu. The edit
// item starts without text and gets it from retranslateParameterMenu().
void PropertyPanel::ReadParametersList() {
    mnuParameters->setProperty(NoTextsProperty, true);
    mnuParameters->clear();
    for (const std::string& caption : settings::ReadParametersList(env_.settingsFile())) {
        QAction* item = caption == "-" ? mnuParameters->addSeparator()
                                       : mnuParameters->addAction(QString::fromStdString(caption));
        item->setObjectName("mnuParaList");
    }
    mnuParameters->addSeparator()->setObjectName("mnuParaList");
    mnuParameters->addAction(QString())->setObjectName(EditItemName);
    retranslateParameterMenu();
    // This runs again after each accepted edit of the list. Without the disconnect the connections
    // would add up, and one click would insert its placeholder several times.
    disconnect(mnuParameters, &QMenu::triggered, this, nullptr);
    connect(mnuParameters, &QMenu::triggered, this, &PropertyPanel::mnuParaList_Click);
}

void PropertyPanel::retranslateParameterMenu() {
    QAction* editor = nullptr;
    for (QAction* a : mnuParameters->actions())
        if (a->objectName() == QLatin1String(EditItemName)) editor = a;
    if (!editor) return;
    // The Edit menu's caption as the language shows it.
    QString edit = env_.editMenuTitle ? env_.editMenuTitle() : QString();
    // A title that is empty or a bare number is no readable caption, so the message text stands in
    // for it: "&Edit" gives "&Edit...", while "121" is replaced.
    bool isNumber = false;
    edit.toInt(&isNumber);
    if (edit.isEmpty() || isNumber) edit = message(TextEditMenu);
    editor->setText(edit + QStringLiteral("..."));
}

void PropertyPanel::cmdParamList_Click() {
    // Set before the focus moves, because panelEvent() reads it on FocusIn to leave the selection
    // alone. exec() returns only when the popup has closed, so the flag covers the whole time it
    // is open.
    blnParamMenuOpen_ = true;
    txtParameters->setFocus();
    const QPoint below = cmdParamList->mapToGlobal(QPoint(0, 0));
    mnuParameters->exec(QPoint(QCursor::pos().x(), below.y() - 6));
    blnParamMenuOpen_ = false;
}

void PropertyPanel::mnuParaList_Click(QAction* item) {
    if (!item) return;
    if (item->objectName() == QLatin1String(EditItemName)) {
        QStringList lines;
        for (QAction* a : mnuParameters->actions()) {
            if (a->objectName() == QLatin1String(EditItemName)) break;
            lines << (a->isSeparator() ? QStringLiteral("-") : a->text());
        }
        // With the entries A, separator, B the loop collects A, "-", B, "-", and the last one is
        // not part of the list. An empty list leaves just that separator, and so no lines.
        if (!lines.isEmpty()) lines.removeLast();  // the separator before the edit item
        frmEditParamList dialog(lines, env_.language, window());
        QFont font = QApplication::font();
        const std::string face = settings::TextOf(env_.settings->FontName);
        if (!face.empty() && face != "MS Sans Serif") font.setFamily(QString::fromStdString(face));
        font.setPointSize(10);
        dialog.setEntryFont(font);
        if (env_.runDialog(dialog) != QDialog::Accepted) return;
        std::vector<std::string> stored;
        for (const QString& line : dialog.lines()) stored.push_back(line.toStdString());
        env_.reportFailure(settings::WriteParametersList(env_.settingsFile(), stored));
        // Read back from the file even if writing failed, so the popup shows what is stored and
        // not what was typed.
        ReadParametersList();
        return;
    }
    if (item->isSeparator()) return;
    const QString placeholder =
        QString::fromStdString(settings::PlaceholderOfCaption(item->text().toStdString()));
    QString text = txtParameters->text();
    int from = txtParameters->cursorPosition();
    int length = 0;
    // A selection is replaced, otherwise the placeholder goes in at the caret. The caret may stand
    // at either end of a selection, so its start is asked for. With "b" selected in "a.txt b",
    // from is 6 and length 1; a placeholder "%P" gives "a.txt %P" with the caret at 8.
    if (txtParameters->hasSelectedText()) {
        from = txtParameters->selectionStart();
        length = static_cast<int>(txtParameters->selectedText().size());
    }
    text.replace(from, length, placeholder);
    // setText() emits no textEdited, so nothing is stored by this line; the push below does it,
    // and stores a text of blanks only as AbsentMarker.
    txtParameters->setText(text);
    txtParameters->setCursorPosition(from + static_cast<int>(placeholder.size()));
    // A pick is a step of its own, not part of the typing around it.
    if (MenuNode* node = selectedCommand())
        push(SetField{node->key, RowField::Param,
                      text.trimmed().isEmpty() ? std::string(AbsentMarker) : text.toStdString()},
             panelStepText(307));
}

}  // namespace mv::ui
