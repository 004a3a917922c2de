#pragma once
// frmOptions: the options dialog. It works on a copy of the mode's settings
// as stored in the settings file; Apply and OK hand the pages' values to the
// main window, which takes them, shows them at once and writes the file once.
// Cancel drops the copy.
#include <QDialog>
#include <array>
#include <functional>

#include "settings/Settings.h"
#include "ui/options/ColorFontPage.h"
#include "ui/options/IconsPage.h"
#include "ui/options/LanguagePage.h"
#include "ui/options/LayoutPage.h"
#include "ui/options/OperationPage.h"
#include "ui/support/LanguageApply.h"

class QPushButton;
class QTabWidget;

namespace mv::ui {

// What the dialog needs from the program around it.
struct OptionsEnvironment {
    PageContext page;
    // ShowFileIcon as it was when the mode was applied.
    int showFileIconInEffect = 0;
    // The mode's settings as the settings file holds them now.
    std::function<settings::Settings()> loadStored;
    // Takes the dialog's values: `write` puts them into a settings record.
    // rebuildIcons: the tree's images must be made anew.
    std::function<void(const std::function<void(settings::Settings&)>& write, bool rebuildIcons)> apply;
    LanguageHook applyLanguage;
    // The dialog's texts when it opens, in the language the stored settings
    // name; a language file that is missing is said, each time.
    std::function<void(QWidget& form, const settings::Settings& stored)> openLanguage;
};

class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(OptionsEnvironment environment, QWidget* parent = nullptr);

    // Copies every page into `s`.
    void saveInto(settings::Settings& s) const;
    // The copy the dialog works on, with the pages' current values.
    settings::Settings current() const;
    // Runs Apply's steps (also for OK while Apply is enabled).
    void ApplyOptions();
    // Puts the current language onto the dialog (after a change of language).
    void retranslate();

    QTabWidget* tbsOptions = nullptr;
    LayoutPage* layoutPage = nullptr;
    IconsPage* iconsPage = nullptr;
    ColorFontPage* colorFontPage = nullptr;
    OperationPage* operationPage = nullptr;
    LanguagePage* languagePage = nullptr;
    QPushButton* cmdRestoreDefault = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;

    // Kept between openings for the program's run.
    static int intLastTab;
    static int intIconSettingsSum;
    static void resetSessionState() {
        intLastTab = 0;
        intIconSettingsSum = 0;
    }

public slots:
    void accept() override;

private:
    void cmdRestoreDefault_Click();
    OptionsPage* page(int index) const;
    void enableApply();

    OptionsEnvironment env_;
    settings::Settings stored_;  // as loaded when the dialog opened, then as last applied
};

}  // namespace mv::ui
