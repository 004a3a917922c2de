#pragma once
// frmExport: shows the user commands an export to Totalcmd.inc will add and
// the two export options. Ticking an option changes it at once (in memory)
// and rebuilds the list; OK also writes both options to the settings file.
#include <QDialog>
#include <QStringList>
#include <string>
#include <vector>

#include "core/Result.h"
#include "settings/Settings.h"
#include "settings/SettingsContext.h"
#include "ui/support/LanguageApply.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace mv {
class MenuTree;
}

namespace mv::ui {

class frmExport : public QDialog {
    Q_OBJECT
public:
    // `settings` holds ExportCommandOnly and AddCodeToDescription for the
    // program's run; `context` names the settings file and the mode's section.
    frmExport(const MenuTree& tree, settings::Settings& settings, const settings::SettingsContext& context,
              LanguageHook applyLanguage = {}, QWidget* parent = nullptr);

    // True when the user cancelled (Cancel, Escape or the close button);
    // false after OK and before the dialog is used.
    bool blnCancel = false;

    // Empties the list and builds it anew from the menu and the options.
    void AddUserMenu();
    // The last menu line number handed out by the last AddUserMenu.
    int intItemNumber() const { return intItemNumber_; }
    // The block's lines as listed (UTF-8, as written).
    std::vector<std::string> userMenuLines() const { return lines_; }
    QStringList listedLines() const;

    // How writing the options on OK went (success before OK).
    const Status& optionsWriteStatus() const { return optionsWritten_; }

    // Centres the dialog, applies the language, sets the check boxes from
    // the options and builds the list. Runs when the dialog is first shown,
    // unless it was called before.
    void initialise();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* List1 = nullptr;
    QCheckBox* chkExportCommandOnly = nullptr;
    QCheckBox* chkAddCodeToDescription = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void chkExportCommandOnly_Click(bool checked);
    void chkAddCodeToDescription_Click(bool checked);

    const MenuTree& tree_;
    settings::Settings& settings_;
    settings::SettingsContext context_;
    LanguageHook applyLanguage_;
    bool initialised_ = false;
    int intItemNumber_ = 0;
    std::vector<std::string> lines_;
    Status optionsWritten_;
};

}  // namespace mv::ui
