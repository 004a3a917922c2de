#pragma once
// frmDonate: asks for a donation. Shown at the first activation of the main
// window until its check box turns it off (setting ShowDonation of the mode's
// section), and from the Help menu.
#include <QDialog>
#include <QUrl>

#include "core/Result.h"
#include "settings/SettingsContext.h"
#include "ui/support/LanguageApply.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace mv::ui {

class frmDonate : public QDialog {
    Q_OBJECT
public:
    // The check box starts ticked when ShowDonation is 0 in the settings
    // file. `donationUrl` is opened by the Donate button, which is hidden
    // when there is none.
    explicit frmDonate(const settings::SettingsContext& context, LanguageHook applyLanguage = {},
                       const QUrl& donationUrl = {}, QWidget* parent = nullptr);

    // How writing ShowDonation went when the dialog closed.
    const Status& showDonationWriteStatus() const { return written_; }

    QLabel* lblTitle = nullptr;             // 1701
    QLabel* lblText = nullptr;              // 1702
    QCheckBox* chkDontShowAgain = nullptr;  // 1705
    QPushButton* cmdDonate = nullptr;       // 1703
    QPushButton* cmdClose = nullptr;        // 1704

public slots:
    // However the dialog closes, ShowDonation is written: "0" when the
    // check box is ticked, otherwise "1".
    void done(int result) override;

private:
    void cmdDonate_Click();

    settings::SettingsContext context_;
    QUrl donationUrl_;
    Status written_;
};

}  // namespace mv::ui
