/*
 * Finds the command list and the ini file without asking anybody, and says which source gave each.
 * Both searches load the remembered values into a fresh locator, run it, and then work out the
 * source by comparing the path found with what each source would have given. The ini search runs
 * the command list search first, because that settles the installation folder it needs.
 */
#include "cli/Locating.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "cli/Cli.h"
#include "core/Feedback.h"
#include "core/Profile.h"
#include "settings/BuiltinTexts.h"
#include "settings/Settings.h"
#include "tc/Locate.h"

namespace mv::cli {
namespace {

// Locating without anybody to ask: the question is declined, its messages kept quiet.
class Unattended : public Feedback, public tc::TextQuestion {
public:
    std::string text(int number) const override { return settings::GetBuiltinText(number).value_or(""); }
    Answer message(const MessageRequest&) override { return Answer::Ok; }
    std::optional<std::string> askText(int, const std::string&) override { return std::nullopt; }
};

#ifndef MENUVANE_EDITOR_FOLDER
#define MENUVANE_EDITOR_FOLDER ""
#endif

// What the editor remembers: TCInstallDir and LastFile of its settings file.
void loadRemembered(const host::Platform& platform, tc::TcLocator& locator) {
    // Runs before either search, so that the locator has the remembered values to fall back on.
    const std::string settingsFile = editorSettingsFile(platform);
    locator.TCInstallDir = ReadIniKey("Common", "TCInstallDir", tc::ProposedInstallDir, settingsFile);
    locator.LastFile = ReadIniKey("Common", "LastFile", "", settingsFile);
}

}  // namespace

std::string editorSettingsFile(const host::Platform& platform) {
    // An override wins without a look at the disk, even when the file it names does not exist.
    if (!settingsFileOverride.empty()) return settingsFileOverride;
    namespace fs = std::filesystem;
    // With an error code these checks do not throw; a folder that cannot be examined counts as one
    // without the editor.
    std::error_code ec;
    std::string folder = platform.programFolder();
    const bool editorHere =
        fs::exists(fs::path(folder) / "menuvane", ec) || fs::exists(fs::path(folder) / "menuvane.exe", ec);
    const std::string built = MENUVANE_EDITOR_FOLDER;
    // The built-in folder is taken only if no editor lies beside this program and the folder
    // exists; otherwise the program's own folder stays.
    if (!editorHere && !built.empty() && fs::is_directory(built, ec)) folder = built;
    return settings::ChooseSettingsFile(folder);
}

Located locateInc(const host::Platform& platform) {
    tc::TargetResolver resolver(platform);
    tc::TcLocator locator(platform, resolver);
    loadRemembered(platform, locator);
    Unattended quiet;
    Located found{locator.LocateTotalcmdInc(quiet, quiet), {}, {}};
    // Nothing found leaves installDir and where empty too.
    if (found.path.empty()) return found;
    found.installDir = locator.TCInstallDir;
    const auto candidate = [&](const std::string& folder) {
        return tc::AddBackslash(folder) + tc::TotalcmdIncName;
    };
    const std::string machine = tc::ReadRegistryValue(platform, tc::TcMachineKey, "InstallDir");
    const std::string user = tc::ReadRegistryValue(platform, tc::TcUserKey, "InstallDir");
    // The first match names the source, so a folder given by both the environment and the registry
    // is reported as the environment. The paths are compared as exact strings; one that matches no
    // candidate counts as remembered.
    if (found.path == candidate(platform.environment("Commander_Path").value_or("")))
        found.where = "environment (COMMANDER_PATH)";
    else if (machine != tc::RegistryValueNotFound && found.path == candidate(machine))
        found.where = "registry (HKEY_LOCAL_MACHINE InstallDir)";
    else if (user != tc::RegistryValueNotFound && found.path == candidate(user))
        found.where = "registry (HKEY_CURRENT_USER InstallDir)";
    else
        found.where = "remembered folder (TCInstallDir)";
    return found;
}

Located locateIni(const host::Platform& platform) {
    tc::TargetResolver resolver(platform);
    tc::TcLocator locator(platform, resolver);
    loadRemembered(platform, locator);
    // The installation folder found first serves relative IniFileName values.
    Unattended quiet;
    locator.LocateTotalcmdInc(quiet, quiet);
    Located found{locator.LocateWincmdIni(), {}, {}};
    // The marker for "not found" becomes an empty path, so callers can test both searches alike.
    if (found.path == tc::IniFileNotFound) return {};
    // Which step gave the file: a registry value that resolves to it, else LastFile.
    const auto gave = [&](const char* key) {
        const std::string value = tc::ReadRegistryValue(platform, key, "IniFileName");
        if (value == tc::RegistryValueNotFound) return false;
        // A separate locator takes the trial, since resolving a value sets strCurrentFile. It gets
        // the same installation folder, so a relative value resolves as it did in the search.
        tc::TcLocator probe(platform, resolver);
        probe.TCInstallDir = locator.TCInstallDir;
        return probe.ResolveIniFileName(value) && probe.strCurrentFile == found.path;
    };
    // The user's value is considered only when the machine key has none. A machine value that
    // leads elsewhere therefore makes the source LastFile, even if the user's value would resolve
    // to the file found.
    const bool machineSet =
        tc::ReadRegistryValue(platform, tc::TcMachineKey, "IniFileName") != tc::RegistryValueNotFound;
    if (gave(tc::TcMachineKey))
        found.where = "registry (HKEY_LOCAL_MACHINE IniFileName)";
    else if (!machineSet && gave(tc::TcUserKey))
        found.where = "registry (HKEY_CURRENT_USER IniFileName)";
    else
        found.where = "remembered file (LastFile)";
    return found;
}

std::string locateTotalcmdInc(const host::Platform& platform) {
    return locateInc(platform).path;
}

void useCommanderContext(tc::TargetResolver& resolver, const host::Platform& platform,
                         const std::string& iniFile) {
    // Runs a whole search on each call; if it finds nothing, the resolver gets an empty
    // installation folder.
    const Located inc = locateInc(platform);
    resolver.setCommanderContext(inc.installDir, platform.toWindowsPath(iniFile));
}

}  // namespace mv::cli
