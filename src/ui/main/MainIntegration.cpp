// The main window's links to the file manager's files and to the dialogs of
// its own: language, locating Totalcmd.inc and wincmd.ini, the export to
// Totalcmd.inc, the donation and about dialogs.
#include <QComboBox>
#include <QStatusBar>
#include <QLabel>
#include <QDialog>
#include <QFileInfo>
#include <QDir>

#include "host/Platform.h"
#include "tc/ExportInc.h"
#include "tc/TargetResolver.h"
#include "tc/Locate.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/support/WindowFeedback.h"
#include "ui/dialogs/DonateDialog.h"
#include "ui/dialogs/ExportDialog.h"
#include "ui/dialogs/InstallFolderDialog.h"
#include "ui/support/LanguageApply.h"
#include "ui/main/MainWindow.h"
#include "ui/panel/PropertyPanel.h"
#include "ui/options/frmOptions.h"

#include <QDir>
#include "ui/support/Prompt.h"

namespace mv::ui {

void frmMain::ApplyLanguage() {
    language_ = std::make_unique<settings::LanguageTexts>(ui::ApplyLanguage(*this, Settings_, platform_, prompt_, Messages_));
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
        if (MenuNode* root = doc_->RootNode()) root->text = settings::TextOf(Settings_.RootCaption);
        if (rebuildIcons) PrepareTreeIcons();
        if (Settings_.UseDefaultLanguage != before.UseDefaultLanguage ||
            settings::TextOf(Settings_.LanguageFile) != settings::TextOf(before.LanguageFile))
            retranslate();
        ApplyTreeAppearance();
        reportFailure(settings::SaveSettings(Settings_, ctx_));
    };
    env.applyLanguage = languageHook();
    return env;
}

void frmMain::retranslate() {
    ApplyLanguage();
    Frame1->showModeRows();
    strNoRecentCaption_ = languageText(108);
    cboProgramMode->setItemText(0, languageText(TextId::StartMenu));
    cboProgramMode->setItemText(1, languageText(TextId::DirectoryMenu));
    RebuildRecentMenus();
    Frame1->showItem(doc_->SelectedNode);
}

LanguageHook frmMain::languageHook() {
    return [this](QWidget& form) { ui::ApplyLanguage(form, Settings_, platform_, prompt_, Messages_); };
}

QString frmMain::languageText(int number) const {
    if (!language_) return QString::fromStdString(settings::GetBuiltinText(number).value_or(std::string()));
    return QString::fromStdString(language_->text(number).value_or(std::string()));
}

namespace {
// The locator's question for the installation folder: typed in or picked.
class PromptQuestion : public tc::TextQuestion {
public:
    PromptQuestion(Prompt& prompt, QWidget* parent, std::function<QString(int)> text,
                   std::function<QString(const QString&)> pick)
        : prompt_(prompt), parent_(parent), text_(std::move(text)), pick_(std::move(pick)) {}
    std::optional<std::string> askText(int number, const std::string& initial) override {
        frmInstallFolder dialog(text_(number), QString::fromStdString(initial),
                                text_(textNumber(TextId::Browse)), pick_, parent_);
        if (prompt_.exec(dialog) != QDialog::Accepted) return std::nullopt;
        return dialog.folder().toStdString();
    }

private:
    Prompt& prompt_;
    QWidget* parent_;
    std::function<QString(int)> text_;
    std::function<QString(const QString&)> pick_;
};

// After the user has been asked once: no question, and the locator's own
// "not found" messages kept back (the status bar says it instead).
class QuietSearch : public Feedback, public tc::TextQuestion {
public:
    explicit QuietSearch(Feedback& texts) : texts_(texts) {}
    std::string text(int number) const override { return texts_.text(number); }
    Answer message(const MessageRequest&) override { return Answer::Ok; }
    std::optional<std::string> askText(int, const std::string&) override { return std::nullopt; }

private:
    Feedback& texts_;
};
}  // namespace

tc::TcLocator frmMain::locator() const {
    tc::TcLocator where(platform_, *resolver_);
    where.TCInstallDir = installFolder();
    where.LastFile = settings::TextOf(Settings_.LastFile);
    return where;
}

QString frmMain::locateTotalcmdInc() {
    // The example's wincmd.ini goes with the example's Totalcmd.inc: no
    // installation to look for, and the user is not asked for one.
    const QString exampleIni = QDir(exampleCopyFolder()).filePath(QStringLiteral("wincmd.ini"));
    if (!exampleTotalcmdInc_.isEmpty() &&
        QString::fromStdString(doc_->strCurrentFile) == windowsPath(exampleIni))
        return exampleTotalcmdInc_;
    tc::TcLocator where = locator();
    where.saveSettings = [this](const std::string& installDir) {
        Settings_.TCInstallDir = installDir;
        SaveSettings();
    };
    // The user is asked for the folder once a run at most.
    std::string found;
    if (!installFolderAsked_) {
        bool asked = false;
        PromptQuestion question(
            prompt_, this,
            [this, &asked](int n) {
                asked = true;
                return message(n);
            },
            [this](const QString& typed) {
                // The picker starts at the typed folder when it exists here.
                const QFileInfo typedHere(hostPath(typed));
                const QString start = typedHere.isAbsolute() && typedHere.isDir() ? typedHere.absoluteFilePath()
                                                                                   : QDir::homePath();
                const QString chosen =
                    prompt_.pickFolder(this, message(TextId::Browse).remove(QStringLiteral("...")), start);
                return chosen.isEmpty() ? QString() : windowsPath(chosen);
            });
        found = where.LocateTotalcmdInc(*feedback_, question);
        installFolderAsked_ = asked;
    } else {
        QuietSearch quiet(*feedback_);
        found = where.LocateTotalcmdInc(quiet, quiet);
    }
    Settings_.TCInstallDir = where.TCInstallDir;
    if (found.empty() && installFolderAsked_)
        statusBar()->showMessage(message(TextId::NoCommandList));
    else if (!found.empty() && installFolderAsked_ && statusBar()) statusBar()->clearMessage();
    return QString::fromStdString(found);
}

QString frmMain::locateWincmdIni() {
    tc::TcLocator where = locator();
    const std::string found = where.LocateWincmdIni();
    if (found != tc::IniFileNotFound) doc_->strCurrentFile = where.strCurrentFile;
    return QString::fromStdString(found);
}

void frmMain::ExportToTotalcmdInc(bool showDialog) {
    const QString inc = locateTotalcmdInc();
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
    if (!status)
        reportFailure(status);
    // The new user commands belong in the catalogue.
    LoadTCinternalCommands(host);
}

void frmMain::showDonationDialog() {
    frmDonate dialog(ctx_, languageHook(), {}, this);
    runOwnDialog(dialog);
    reportFailure(dialog.showDonationWriteStatus());
}

void frmMain::reportFailure(const Status& status) {
    if (status) return;
    prompt_.message(this, messageBox(0, QString::fromStdString(status.error), MessageIcon::Error, MessageButtons::Ok, {},
                           Answer::None));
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

void frmMain::mnuHelpDonate_Click() { showDonationDialog(); }

void frmMain::mnuHelpAbout_Click() {
    frmAbout dialog(languageHook(), QStringLiteral("4.0.0"), this);
    runOwnDialog(dialog);
}

}  // namespace mv::ui
