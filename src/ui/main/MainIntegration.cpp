// The main window's language and options, the export to Totalcmd.inc (found
// through the file-manager setup, WindowFileManager), and the dialogs of its
// own: donation and about.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>

#include "core/ReasonText.h"
#include "host/Platform.h"
#include "settings/Language.h"
#include "tc/ExportInc.h"
#include "tc/TargetResolver.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/DonateDialog.h"
#include "ui/dialogs/ExportDialog.h"
#include "ui/main/BrokenLinksDock.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowFileManager.h"
#include "ui/options/frmOptions.h"
#include "ui/panel/PropertyPanel.h"
#include "ui/support/LanguageApply.h"
#include "ui/support/Prompt.h"
#include "ui/support/ToolkitLanguage.h"

namespace mv::ui {

void frmMain::ApplyLanguage() {
    language_ = std::make_unique<settings::LanguageTexts>(
        ui::ApplyLanguage(*this, Settings_, platform_, prompt_, Messages_));
    // The reasons the file layers give, in the same language; a copy, as the
    // window may go before the last of them is composed.
    SetReasonTexts([texts = *language_](TextId id) { return texts.text(textNumber(id)); });
    const std::string file = Settings_.UseDefaultLanguage == 0 && language_->usesFile()
                                 ? settings::TextOf(Settings_.LanguageFile)
                                 : "";
    UseToolkitLanguage(QString::fromStdString(settings::LanguageLocaleName(file)));
}

OptionsEnvironment frmMain::optionsEnvironment() {
    OptionsEnvironment env;
    env.page.prompt = &prompt_;
    env.page.programMode = doc_->intProgramMode;
    env.page.programFolder = options_.programFolder;
    env.page.message = [this](int number) { return message(number); };
    env.page.toWindowsPath = [this](const QString& host) { return windowsPath(host); };
    env.page.toHostPath = [this](const QString& stored) { return hostPath(stored); };
    env.showFileIconInEffect = ShowFileIconInEffect_;
    env.loadStored = [this] {
        // The dialog starts from what the file holds; the program's own record stays as it is.
        settings::Settings stored = Settings_;
        settings::SettingsContext context = ctx_;
        settings::LoadSettings(stored, context);
        return stored;
    };
    env.apply = [this](const std::function<void(settings::Settings&)>& write, bool rebuildIcons) {
        const settings::Settings before = Settings_;
        write(Settings_);
        doc_->look = settings::MakeMenuLook(Settings_, doc_->intProgramMode);
        resolver_->setSearchForNetworkPaths(Settings_.SearchForNetworkPaths);
        if (rebuildIcons) PrepareTreeIcons();
        // The font's script names the code page a language file is read in.
        if (Settings_.UseDefaultLanguage != before.UseDefaultLanguage ||
            settings::TextOf(Settings_.LanguageFile) != settings::TextOf(before.LanguageFile) ||
            (Settings_.UseDefaultLanguage == 0 && Settings_.FontScript != before.FontScript))
            retranslate();
        ApplyTreeAppearance();
        reportFailure(settings::SaveSettings(Settings_, ctx_));
    };
    // Opened, the dialog looks for the language file the settings file names
    // now, and says each time that it is missing.
    env.openLanguage = [this](QWidget& form, const settings::Settings& stored) {
        settings::MessageTable dialogOnly;
        ui::ApplyLanguage(form, stored, platform_, prompt_, dialogOnly);
    };
    // The window's own texts, chosen and reported on by its last ApplyLanguage:
    // a missing language file is told once for one Apply, not once a window.
    env.applyLanguage = [this](QWidget& form) {
        if (language_)
            ApplyTexts(form, *language_);
        else
            languageHook()(form);
    };
    return env;
}

void frmMain::retranslate() {
    ApplyLanguage();
    showLanguage();
    RebuildRecentMenus();
    Frame1->showItem(selectedNode());
}

// What the window's texts by number do not reach: captions the program
// composes or fills in from the texts.
void frmMain::showLanguage() {
    // The hidden labels have only now got the texts of the language.
    Frame1->showModeRows();
    Frame1->retranslateLists();
    // Text 108 itself: the first entry's caption may already show a file.
    strNoRecentCaption_ = languageText(108);
    cboProgramMode->setItemText(0, message(TextId::StartMenu));
    cboProgramMode->setItemText(1, message(TextId::DirectoryMenu));
    txtFilter->setPlaceholderText(mnuEditFilter->text().remove(QLatin1Char('&')));
    showUndoCaptions();
    showPreviewTexts();
    if (fileManager_) fileManager_->retranslateNote();
    retranslateChangedOnDiskBar();
    showCodePage();
    if (brokenLinks_) brokenLinks_->retranslate();
}

LanguageHook frmMain::languageHook() {
    return [this](QWidget& form) { ui::ApplyLanguage(form, Settings_, platform_, prompt_, Messages_); };
}

QString frmMain::languageText(int number) const {
    if (!language_) return QString::fromStdString(settings::GetBuiltinText(number).value_or(std::string()));
    return QString::fromStdString(language_->text(number).value_or(std::string()));
}

void frmMain::ExportToTotalcmdInc(bool showDialog) {
    const QString inc = fileManager_->locateTotalcmdInc();
    if (inc.isEmpty()) {
        prompt_.message(this, messageBox(TextId::TotalcmdIncNotFound, message(TextId::TotalcmdIncNotFound),
                                         MessageIcon::Error, MessageButtons::Ok, {}, Answer::None));
        return;
    }
    std::vector<std::string> lines;
    if (showDialog) {
        frmExport dialog(doc_->tree(), Settings_, ctx_, languageHook(), this);
        dialog.initialise();
        // Totalcmd.inc was just found: no second search when the dialog closes.
        prompt_.exec(dialog);
        if (dialog.blnCancel) return;
        reportFailure(dialog.optionsWriteStatus());
        lines = dialog.userMenuLines();
    } else {
        lines = tc::UserMenuLines(doc_->tree(),
                                  {Settings_.ExportCommandOnly != 0, Settings_.AddCodeToDescription != 0});
    }
    const QString host = hostPath(inc);
    const Status status = tc::ExportToTotalcmdInc(host.toStdString(), lines);
    // The file manager would not see the new commands: the user must know.
    if (!status) reportFailure(status);
    // The new user commands belong in the catalogue.
    fileManager_->loadCatalogueFrom(host);
}

void frmMain::showDonationDialog() {
    frmDonate dialog(ctx_, languageHook(), {}, this);
    runOwnDialog(dialog);
    reportFailure(dialog.showDonationWriteStatus());
}

void frmMain::reportFailure(const Status& status) {
    if (status) return;
    prompt_.message(this, messageBox(0, QString::fromStdString(status.error), MessageIcon::Error,
                                     MessageButtons::Ok, {}, Answer::None));
}

// The settings file could not be written: said once a run, with the reason,
// rather than after every change of a setting.
void frmMain::reportSettingsFailure(const Status& status) {
    if (status || settingsFailureReported_) return;
    settingsFailureReported_ = true;
    prompt_.message(this, messageBox(TextId::SettingsNotSaved,
                                     message(TextId::SettingsNotSaved) + QStringLiteral("\n") +
                                         QString::fromStdString(status.error),
                                     MessageIcon::Warning, MessageButtons::Ok, {}, Answer::None));
}

void frmMain::mnuHelpDonate_Click() {
    showDonationDialog();
}

void frmMain::mnuHelpAbout_Click() {
    frmAbout dialog(languageHook(), QStringLiteral("4.0.0"), this);
    runOwnDialog(dialog);
}

}  // namespace mv::ui
