/*
 * Asks for a folder with a text box and a browse button that calls a function supplied by the
 * caller. The picked folder goes into the text box, so typed and picked answers reach the caller
 * the same way, through folder().
 */
#include "ui/dialogs/InstallFolderDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mv::ui {

frmInstallFolder::frmInstallFolder(const QString& question, const QString& initial,
                                   const QString& browseCaption, std::function<QString(const QString&)> pick,
                                   QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmInstallFolder");
    setWindowTitle(QStringLiteral("Veltrix Menuvane"));
    lblQuestion = new QLabel(question, this);
    lblQuestion->setObjectName("lblQuestion");
    lblQuestion->setWordWrap(true);
    txtFolder = new QLineEdit(initial, this);
    txtFolder->setObjectName("txtFolder");
    txtFolder->setMinimumWidth(320);
    cmdBrowse = new QPushButton(browseCaption, this);
    cmdBrowse->setObjectName("cmdBrowse");
    // The picker is captured by value because clicks come after the constructor's parameters are
    // gone.
    connect(cmdBrowse, &QPushButton::clicked, this, [this, pick] {
        // An empty result, from a cancelled picker or from having no picker at all, leaves the
        // typed text as it was.
        const QString chosen = pick ? pick(txtFolder->text()) : QString();
        if (!chosen.isEmpty()) txtFolder->setText(chosen);
    });
    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName("cmdCancel");
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(txtFolder, 1);
    row->addWidget(cmdBrowse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblQuestion);
    layout->addLayout(row);
    layout->addLayout(buttons);
}

// Gives the text exactly as typed, untrimmed and possibly empty. It is also filled after Cancel,
// so callers must look at the dialog's result first.
QString frmInstallFolder::folder() const {
    return txtFolder->text();
}

}  // namespace mv::ui
