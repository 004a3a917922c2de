// The main window's links to the file manager's files and to the dialogs of
// its own: language, locating Totalcmd.inc and wincmd.ini, the export to
// Totalcmd.inc, the donation and about dialogs.
#include <QComboBox>
#include <QDialog>

#include "host/Platform.h"
#include "tc/ExportInc.h"
#include "tc/TargetResolver.h"
#include "ui/ExportDialog.h"
#include "ui/LanguageApply.h"
#include "ui/MainWindow.h"
#include "ui/Prompt.h"

namespace mv::ui {

void frmMain::ApplyLanguage() {
    // Keeps the returned texts in language_, where languageText() looks numbers up from then on.
    language_ = std::make_unique<settings::LanguageTexts>(ui::ApplyLanguage(*this, Settings_, platform_, prompt_, Messages_));
}

LanguageHook frmMain::languageHook() {
    // The hook captures this window, so a form must not call it after the window is gone. The
    // texts that ApplyLanguage returns are dropped here, and language_ stays as it was.
    return [this](QWidget& form) { ui::ApplyLanguage(form, Settings_, platform_, prompt_, Messages_); };
}

QString frmMain::languageText(int number) const {
    // Until ApplyLanguage() has run, the built-in texts serve; a number without a text gives an
    // empty string either way.
    if (!language_) return QString::fromStdString(settings::GetBuiltinText(number).value_or(std::string()));
    return QString::fromStdString(language_->text(number).value_or(std::string()));
}

QString frmMain::locateTotalcmdInc() {
    const std::string key = "Software\\Ghisler\\Total Commander";
    auto candidate = [&](const std::string& folder) { return tc::AddBackslash(folder) + "Totalcmd.inc"; };
    const std::string folder = platform_.environment("Commander_Path").value_or(std::string());
    if (resolver_->FileExists(candidate(folder))) {
        Settings_.TCInstallDir = folder;
        return QString::fromStdString(candidate(folder));
    }
    // The machine key comes before the user key. A folder counts only if it holds Totalcmd.inc, so
    // a stale machine entry falls through to the user's.
    for (auto hive : {host::RegistryHive::LocalMachine, host::RegistryHive::CurrentUser}) {
        if (auto dir = platform_.registryValue(hive, key, "InstallDir"); dir && resolver_->FileExists(candidate(*dir))) {
            Settings_.TCInstallDir = *dir;
            return QString::fromStdString(candidate(*dir));
        }
    }
    if (resolver_->FileExists(candidate(installFolder()))) return QString::fromStdString(candidate(installFolder()));
    bool ok = false;
    const QString answer = prompt_.inputText(this, QStringLiteral("Menuvane"), message(3045),
                                             QStringLiteral("C:\\Program Files\\Totalcmd\\"), &ok);
    // Set before the check, so a wrong folder stays in the setting in memory and cancelling
    // empties it; SaveSettings() runs only once the file has been found there.
    Settings_.TCInstallDir = ok ? answer.toStdString() : std::string();
    if (ok && !answer.isEmpty() && resolver_->FileExists(candidate(answer.toStdString()))) {
        SaveSettings();
        return QString::fromStdString(candidate(answer.toStdString()));
    }
    // 3055 answers a folder that lacks the file, 3047 a cancelled or empty box.
    const int number = ok && !answer.isEmpty() ? 3055 : 3047;
    prompt_.message(this, {number, message(number), MessageIcon::Information, MessageButtons::Ok, {}, Answer::None});
    return {};
}

QString frmMain::locateWincmdIni() {
    const std::string key = "Software\\Ghisler\\Total Commander";
    auto resolve = [&](const std::string& value) -> bool {
        std::string candidate;
        // ".\wincmd.ini" lies in the installation folder, "D:\tc\wincmd.ini" is taken as written,
        // and a bare name goes to the Windows folder. The size test has to precede substr(1, 2),
        // which throws on an empty value.
        if (value.rfind(".\\", 0) == 0) candidate = tc::AddBackslash(installFolder()) + value.substr(2);
        else if (value.size() >= 3 && value.substr(1, 2) == ":\\") candidate = value;
        else candidate = tc::AddBackslash(platform_.environment("windir").value_or(std::string())) + value;
        if (!resolver_->FileExists(candidate)) return false;
        doc_->strCurrentFile = candidate;
        return true;
    };
    const auto machine = platform_.registryValue(host::RegistryHive::LocalMachine, key, "IniFileName");
    const auto user = platform_.registryValue(host::RegistryHive::CurrentUser, key, "IniFileName");
    // A machine value decides alone: when its file is missing, the user value is not tried and the
    // search goes on with LastFile.
    if (machine) {
        if (resolve(*machine)) return strCurrentFile();
    } else if (user && resolve(*user)) {
        return strCurrentFile();
    }
    const std::string& last = settings::TextOf(Settings_.LastFile);
    if (!last.empty() && resolver_->FileExists(last)) {
        doc_->strCurrentFile = last;
        return QString::fromStdString(last);
    }
    // The same text as IniFileNotFound in tc/Locate.h. Callers have to compare with it, since
    // failure is not an empty string; doc_->strCurrentFile has not been changed in that case.
    return QStringLiteral("inifilenotfounded");
}

void frmMain::ExportToTotalcmdInc(bool showDialog) {
    const QString inc = locateTotalcmdInc();
    if (inc.isEmpty()) {
        prompt_.message(this, {3047, message(3047), MessageIcon::Error, MessageButtons::Ok, {}, Answer::None});
        return;
    }
    tc::ExportOptions exportOptions{Settings_.ExportCommandOnly != 0, Settings_.AddCodeToDescription != 0};
    std::vector<std::string> lines;
    if (showDialog) {
        frmExport dialog(doc_->tree(), Settings_, ctx_, languageHook(), this);
        dialog.initialise();
        prompt_.exec(dialog);
        // Cancelling leaves here, before the file or the command list is touched.
        if (dialog.blnCancel) return;
        lines = dialog.userMenuLines();
    } else {
        lines = tc::UserMenuLines(doc_->tree(), exportOptions);
    }
    const QString host = hostPath(inc);
    const Status status = tc::ExportToTotalcmdInc(host.toStdString(), lines);
    // The file manager would not see the new commands: the user must know.
    if (!status)
        prompt_.message(this, {0, QString::fromStdString(status.error), MessageIcon::Error, MessageButtons::Ok, {},
                               Answer::None});
    // The new user commands belong in the catalogue.
    cboCommandList->clear();
    catalogue_.clear();
    // Runs after a failed export as well: the list and the catalogue were emptied above and need
    // refilling from the file.
    LoadTCinternalCommands(host);
}

void frmMain::showDonationDialog() {}
void frmMain::mnuHelpDonate_Click() { showDonationDialog(); }
void frmMain::mnuHelpAbout_Click() {}

}  // namespace mv::ui
