/*
 * Shows the modal donation request, with a button that opens the donation address, one that closes
 * the dialog and a check box tied to a stored setting. The constructor reads that setting and
 * applies the language hook once the numbered widgets exist. Both buttons end in done(), the one
 * place where the setting is written.
 */
#include "ui/dialogs/DonateDialog.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/Settings.h"
#include "ui/support/ItemIcons.h"

namespace mv::ui {

frmDonate::frmDonate(const settings::SettingsContext& context, LanguageHook applyLanguage,
                     const QUrl& donationUrl, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      context_(context),
      donationUrl_(donationUrl) {
    setObjectName(QStringLiteral("frmDonate"));
    setTag(*this, 1700);
    setModal(true);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setPixmap(toolbarIcon(QStringLiteral("Donate")).pixmap(32, 32));

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    setTag(*lblTitle, 1701);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);

    lblText = new QLabel(this);
    lblText->setObjectName(QStringLiteral("lblText"));
    setTag(*lblText, 1702);
    lblText->setWordWrap(true);
    lblText->setMinimumWidth(340);

    chkDontShowAgain = new QCheckBox(this);
    chkDontShowAgain->setObjectName(QStringLiteral("chkDontShowAgain"));
    setTag(*chkDontShowAgain, 1705);
    chkDontShowAgain->setChecked(!settings::ReadShowDonation(context_));

    cmdDonate = new QPushButton(this);
    cmdDonate->setObjectName(QStringLiteral("cmdDonate"));
    setTag(*cmdDonate, 1703);
    // Without a usable address the button is hidden and only the closing one remains.
    cmdDonate->setVisible(donationUrl_.isValid() && !donationUrl_.isEmpty());
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    setTag(*cmdClose, 1704);
    // Enter closes the dialog instead of opening the address, unless another button has the focus.
    cmdClose->setDefault(true);
    connect(cmdDonate, &QPushButton::clicked, this, &frmDonate::cmdDonate_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* text = new QVBoxLayout;
    text->addWidget(lblTitle);
    text->addWidget(lblText);
    auto* body = new QHBoxLayout;
    body->addWidget(icon, 0, Qt::AlignTop);
    body->addSpacing(10);
    body->addLayout(text, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdDonate);
    buttons->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addSpacing(6);
    layout->addWidget(chkDontShowAgain);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Comes after all setTag() calls, since the hook is handed the form with its numbered widgets;
    // the fixed-size layout then adapts to their texts.
    ApplyLanguageHook(*this, applyLanguage);
}

void frmDonate::cmdDonate_Click() {
    // Hands the address to the desktop's handler for it. The result is not examined, so the dialog
    // closes even if nothing opened.
    QDesktopServices::openUrl(donationUrl_);
    accept();
}

void frmDonate::done(int result) {
    // QDialog's accept() and reject() both call done(), so this write also happens on Escape and
    // the window's close button, and before the dialog hides. written_ keeps the outcome of the
    // write, which does not hold up closing.
    written_ = settings::WriteShowDonation(context_, chkDontShowAgain->isChecked());
    QDialog::done(result);
}

}  // namespace mv::ui
