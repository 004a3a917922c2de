/*
 * Collects a new folder and the fields it should be put into. Typing, picking a folder and
 * toggling a check box all end in enableReplace, which allows Replace only for a folder that is
 * not blank and at least one ticked field. The caller reads folder() and fields() after the dialog
 * is accepted; nothing is replaced here.
 */
#include "ui/dialogs/ReplaceFolderDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/TextId.h"

namespace mv::ui {

frmReplaceFolder::frmReplaceFolder(const QString& folder, Fields ticked, TextOf text, PickFolder pick,
                                   QWidget* parent)
    : QDialog(parent), pick_(std::move(pick)) {
    setObjectName("frmReplaceFolder");
    // Captures the parameter by reference, which is enough because say is used only inside the
    // constructor.
    auto say = [&text](TextId id) { return text(textNumber(id)); };
    // The title reuses a menu caption, so the mnemonic mark and the dots are taken out: "&Move..."
    // would become "Move".
    setWindowTitle(say(TextId::ReplaceFolderPart).remove(QLatin1Char('&')).remove(QStringLiteral("...")));

    auto* label = new QLabel(say(TextId::NewFolderForTargets), this);
    txtNewFolder = new QLineEdit(folder, this);
    txtNewFolder->setObjectName("txtNewFolder");
    label->setBuddy(txtNewFolder);
    // Paths are long: the box shows one whole.
    txtNewFolder->setMinimumWidth(qMax(480, txtNewFolder->fontMetrics().horizontalAdvance(folder) * 2));
    cmdBrowseNewFolder = new QPushButton(say(TextId::Browse), this);
    cmdBrowseNewFolder->setObjectName("cmdBrowseNewFolder");
    connect(cmdBrowseNewFolder, &QPushButton::clicked, this, [this] {
        if (!pick_) return;
        const QString picked = pick_(txtNewFolder->text());
        // A cancelled picker returns an empty text, which must not wipe out what was typed.
        if (!picked.isEmpty()) txtNewFolder->setText(picked);
        txtNewFolder->setFocus();
    });

    // Each box gets its state before it is connected. enableReplace reads all three boxes and the
    // button, and some of them are still null at this point.
    auto box = [this](const char* name, const QString& caption, bool on) {
        auto* check = new QCheckBox(caption, this);
        check->setObjectName(name);
        check->setChecked(on);
        connect(check, &QCheckBox::toggled, this, &frmReplaceFolder::enableReplace);
        return check;
    };
    chkCommands = box("chkCommands", say(TextId::ReplaceInCommands), ticked.cmd);
    chkParameters = box("chkParameters", say(TextId::ReplaceInParameters), ticked.param);
    chkPaths = box("chkPaths", say(TextId::ReplaceInPaths), ticked.path);

    cmdReplace = new QPushButton(say(TextId::ReplaceButton), this);
    cmdReplace->setObjectName("cmdReplace");
    cmdReplace->setDefault(true);
    cmdCancel = new QPushButton(say(TextId::ReplaceCancel), this);
    cmdCancel->setObjectName("cmdCancel");
    connect(cmdReplace, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(txtNewFolder, &QLineEdit::textChanged, this, &frmReplaceFolder::enableReplace);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(txtNewFolder, 1);
    folderRow->addWidget(cmdBrowseNewFolder);
    auto* checks = new QHBoxLayout;
    checks->addWidget(chkCommands);
    checks->addWidget(chkParameters);
    checks->addWidget(chkPaths);
    checks->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdReplace);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(folderRow);
    layout->addLayout(checks);
    layout->addLayout(buttons);
    // Sets the button's first state by hand, as the starting values were filled in before any
    // signal was connected.
    enableReplace();
    // With the whole folder selected, typing replaces it at once.
    txtNewFolder->selectAll();
}

// Trimmed, so a text of blanks counts as empty in enableReplace and the caller gets no outer
// spaces.
QString frmReplaceFolder::folder() const {
    return txtNewFolder->text().trimmed();
}

frmReplaceFolder::Fields frmReplaceFolder::fields() const {
    // The values are matched by position and must follow the order in Fields: cmd, param, path.
    return {chkCommands->isChecked(), chkParameters->isChecked(), chkPaths->isChecked()};
}

void frmReplaceFolder::enableReplace() {
    const Fields f = fields();
    cmdReplace->setEnabled(!folder().isEmpty() && (f.cmd || f.param || f.path));
}

}  // namespace mv::ui
