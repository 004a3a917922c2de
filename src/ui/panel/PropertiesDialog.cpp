/*
 * Builds a modal dialog that shows a file or folder as rows of captions and values, read once from
 * the file system when it is constructed. Captions are created with a number as both text and tag,
 * values with their final text and no tag. The language hook runs over the finished dialog, after
 * every widget is in place. The host path is what gets examined and opened; the Windows path is
 * only displayed.
 */
#include "ui/panel/PropertiesDialog.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "settings/BuiltinTexts.h"
#include "ui/support/ItemIcons.h"

namespace mv::ui {

namespace {
// The number goes in twice: as a tag for the language hook, and as the text shown as long as
// nothing replaces it.
QLabel* numbered(QWidget* parent, const char* name, int number) {
    auto* label = new QLabel(QString::number(number), parent);
    label->setObjectName(QLatin1String(name));
    setTag(*label, number);
    return label;
}

// Has no tag, as its text is data and not a caption. The user can select it with the mouse to copy
// it.
QLabel* value(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
}  // namespace

frmProperties::frmProperties(const QString& hostPath, const QString& windowsPath, LanguageHook applyLanguage,
                             QWidget* parent)
    : QDialog(parent), hostPath_(hostPath) {
    setObjectName(QStringLiteral("frmProperties"));
    setTag(*this, 137);
    setModal(true);
    setWindowIcon(appIcon());
    const QFileInfo info(hostPath);
    const bool folder = info.isDir();

    auto* form = new QFormLayout;
    form->addRow(numbered(this, "lblLocation", 311),
                 value(this, "txtLocation", QDir::toNativeSeparators(hostPath)));
    form->addRow(numbered(this, "lblWindowsPath", 312), value(this, "txtWindowsPath", windowsPath));
    // Built as a caption although it stands in the value column, because the words for folder and
    // file are language texts.
    auto* type = numbered(this, "txtType", folder ? 317 : 318);
    form->addRow(numbered(this, "lblType", 313), type);
    if (!folder) {
        auto* size = new QHBoxLayout;
        size->addWidget(value(this, "txtSize", QLocale().toString(info.size())));
        size->addWidget(numbered(this, "lblBytes", 319));
        size->addStretch();
        form->addRow(numbered(this, "lblSize", 314), size);
    }
    form->addRow(numbered(this, "lblModified", 315),
                 value(this, "txtModified", QLocale().toString(info.lastModified(), QLocale::ShortFormat)));

    auto* open = new QPushButton(QStringLiteral("316"), this);
    open->setObjectName(QStringLiteral("cmdOpenFolder"));
    setTag(*open, 316);
    // Buttons in a dialog are auto-default unless told otherwise, and would take over Enter when
    // focused. Turned off here, Enter stays with OK as the default button.
    open->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("1008"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    setTag(*ok, 1008);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(open);
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addLayout(buttons);

    // Has to follow the creation of the widgets: one added later would go on showing its number.
    ApplyLanguageHook(*this, applyLanguage);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Uses the member, as the constructor's parameter is gone by the time of a click. For
    // "/d/a.txt" the folder opened is "/d", and for a folder "/d/sub" it is "/d" too, not the
    // folder itself.
    connect(open, &QPushButton::clicked, this, [this] {
        // The folder that holds the target, shown by the desktop's file manager.
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(hostPath_).absolutePath()));
    });
}

}  // namespace mv::ui
