// menuvane-cli: the menu document from a terminal, for scripts and backups.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliHost.h"
#include "cli/Json.h"
#include "core/Backup.h"
#include "core/FilePath.h"
#include "core/IniFile.h"
#include "core/LargeAllocator.h"
#include "core/Markers.h"
#include "core/Profile.h"
#include "host/Platform.h"
#include "settings/Settings.h"
#include "tc/Catalogue.h"
#include "tc/ExportInc.h"
#include "tc/Locate.h"
#include "tc/TargetResolver.h"

namespace mv::cli {
namespace {

const char* const Usage =
    "usage: menuvane-cli show FILE [--dir] [--json]\n"
    "       menuvane-cli check FILE [--dir]\n"
    "       menuvane-cli copy-menu SOURCE DEST [--dir]\n"
    "       menuvane-cli ini get FILE SECTION KEY [DEFAULT]\n"
    "       menuvane-cli ini set FILE SECTION KEY [VALUE]\n"
    "       menuvane-cli ini delete-section FILE SECTION\n"
    "       menuvane-cli commands TOTALCMD_INC\n"
    "       menuvane-cli export-inc WINCMD_INI [TOTALCMD_INC] [--all] [--codes]\n"
    "       menuvane-cli locate\n"
    "       menuvane-cli backups FILE [--dir]\n"
    "Before the first change of a file, a copy of it goes to the backups.\n"
    "--settings FILE before the command names the editor's settings file to use\n"
    "(default: the one the editor uses).\n";

// The editor's settings file, as `--settings` gave it or as the editor finds it.
std::string settingsFileOverride;

struct Args {
    std::vector<std::string> positional;
    bool dir = false;
    bool json = false;
    bool all = false;
    bool codes = false;
};

Args parseArgs(int argc, char** argv, int first) {
    Args a;
    for (int i = first; i < argc; ++i) {
        const std::string s = argv[i];
        if (s == "--dir")
            a.dir = true;
        else if (s == "--json")
            a.json = true;
        else if (s == "--all")
            a.all = true;
        else if (s == "--codes")
            a.codes = true;
        else
            a.positional.push_back(s);
    }
    return a;
}

int usageError() {
    std::cerr << Usage;
    return 2;
}

struct Located;
Located locateInc(const host::Platform& platform);
void useCommanderContext(tc::TargetResolver& resolver, const host::Platform& platform,
                         const std::string& iniFile);

// For commands that only move menus: every target counts as found, so no
// file is looked up for a link status nobody sees.
class NoLinkStatus : public TargetLookup {
public:
    explicit NoLinkStatus(TargetLookup& paths) : paths_(paths) {}
    std::string resolveCommandTarget(const std::string& target, bool) override { return target; }
    std::string expandSettingsPath(const std::string& path) override {
        return paths_.expandSettingsPath(path);
    }

private:
    TargetLookup& paths_;
};

// A document wired to this machine's platform, for one file and mode.
struct Session {
    CliHost host;
    std::unique_ptr<host::Platform> platform = host::makeSystemPlatform();
    tc::TargetResolver resolver{*platform};
    NoLinkStatus noLinkStatus{resolver};
    const bool linkStatus;
    MenuDocument doc;
    BackupStore backups{BackupStore::defaultFolder()};

    explicit Session(bool directoryMenu, bool withLinkStatus = true)
        : linkStatus(withLinkStatus),
          doc(host, withLinkStatus ? static_cast<TargetLookup&>(resolver) : noLinkStatus) {
        host.platform = platform.get();
        doc.setProgramMode(directoryMenu ? DirectoryMenuMode : StartMenuMode);
        doc.look.rootCaption =
            directoryMenu ? "Total Commander Directory Menu" : "Total Commander Start Menu";
        doc.backups = &backups;
    }

    // The file read last, as it was read.
    IniFile lastRead;

    // Reads the menu of a file given as a host path; false when it has none.
    bool read(const std::string& file) {
        auto [ini, status] = IniFile::load(file);
        if (!status) {
            std::cerr << status.error << '\n';
            return false;
        }
        if (!ini.exists()) {
            std::cerr << "Cannot find " << file << '\n';
            return false;
        }
        doc.resetCounters();
        doc.strCurrentFile = file;
        // A menu kept in another file may name it with the file manager's variables.
        if (linkStatus || ini.value(doc.strSection, "RedirectSection"))
            useCommanderContext(resolver, *platform, file);
        const bool loaded = doc.ReadStartMenu(ini, file).loaded;
        if (!doc.strMenuFile.empty())
            std::cerr << "[" << doc.strSection << "] is kept in " << doc.strMenuFile << '\n';
        lastRead = std::move(ini);
        return loaded;
    }
};

std::string kindOf(const MenuNode& n) {
    if (n.isPopup()) return "submenu";
    if (n.isSeparator()) return "separator";
    if (n.image == images::InternalCommand) return "internal";
    if (n.image == images::FolderLink) return "folder";
    if (n.image == images::BrokenLink) return "broken";
    return "program";
}

std::string fieldOrNull(const std::string& v) {
    return v == AbsentMarker ? "null" : jsonString(v);
}

void printJson(const MenuNode& n, Session& s, int depth, std::ostream& out) {
    const std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
    const ItemRow* row = s.doc.items().find(n.key);
    out << pad << "{\"key\": " << jsonString(n.key) << ", \"kind\": " << jsonString(kindOf(n))
        << ", \"caption\": " << jsonString(n.text);
    if (row) {
        out << ", \"menu\": " << jsonString(row->menu) << ", \"cmd\": " << fieldOrNull(row->cmd)
            << ", \"param\": " << fieldOrNull(row->param) << ", \"path\": " << fieldOrNull(row->path)
            << ", \"key_value\": " << fieldOrNull(row->shortcut)
            << ", \"iconic\": " << fieldOrNull(row->iconic);
        if (n.isCommand()) {
            const LinkStatus st = ClassifyCommand(row->cmd, s.resolver, false);
            out << ", \"target\": " << (st.target.empty() ? "null" : jsonString(st.target));
        }
    }
    if (n.isPopup()) {
        out << ", \"children\": [";
        for (std::size_t i = 0; i < n.children.size(); ++i) {
            out << (i ? ",\n" : "\n");
            printJson(*n.children[i], s, depth + 1, out);
        }
        out << (n.children.empty() ? "]" : "\n" + pad + "]");
    }
    out << "}";
}

void printTree(const MenuNode& n, Session& s, int depth, bool brokenOnly) {
    const ItemRow* row = s.doc.items().find(n.key);
    const std::string kind = kindOf(n);
    if (!brokenOnly || kind == "broken") {
        std::cout << std::string(static_cast<std::size_t>(depth) * 2, ' ') << '[' << kind << "] " << n.text;
        if (n.isCommand() && row) {
            if (row->cmd != AbsentMarker) std::cout << "  =>  " << row->cmd;
            const LinkStatus st = ClassifyCommand(row->cmd, s.resolver, false);
            if (!st.target.empty()) std::cout << "  ->  " << st.target;
        }
        std::cout << '\n';
    }
    for (const auto& c : n.children) printTree(*c, s, brokenOnly ? 0 : depth + 1, brokenOnly);
}

int cmdShow(const Args& a, bool brokenOnly) {
    if (a.positional.size() != 1) return usageError();
    Session s(a.dir);
    if (!s.read(a.positional[0])) return 1;
    const MenuNode& root = *s.doc.RootNode();
    if (a.json && !brokenOnly) {
        std::cout << "{\"file\": " << jsonString(a.positional[0])
                  << ", \"section\": " << jsonString(s.doc.strSection) << ", \"items\": [";
        for (std::size_t i = 0; i < root.children.size(); ++i) {
            std::cout << (i ? ",\n" : "\n");
            printJson(*root.children[i], s, 1, std::cout);
        }
        std::cout << "\n]}\n";
        return 0;
    }
    int broken = 0;
    s.doc.tree().forEach([&](const MenuNode& n) { broken += kindOf(n) == "broken" ? 1 : 0; });
    for (const auto& c : root.children) printTree(*c, s, 0, brokenOnly);
    return brokenOnly && broken > 0 ? 1 : 0;
}

int cmdCopyMenu(const Args& a) {
    if (a.positional.size() != 2) return usageError();
    Session s(a.dir, false);
    if (!s.read(a.positional[0])) return 1;
    // A menu copied onto the file it came from: that file has been read already.
    std::error_code ec;
    const bool sameFile =
        std::filesystem::equivalent(pathFromUtf8(a.positional[0]), pathFromUtf8(a.positional[1]), ec);
    const Status st = sameFile && !ec ? s.doc.WriteMenuTo(a.positional[1], std::move(s.lastRead))
                                      : s.doc.WriteMenuTo(a.positional[1]);
    return st ? 0 : 1;  // the reason was printed by the document
}

int cmdIni(int argc, char** argv) {
    if (argc < 3) return usageError();
    const std::string op = argv[2];
    std::vector<std::string> p(argv + 3, argv + argc);
    if (op == "get" && (p.size() == 3 || p.size() == 4)) {
        auto [ini, status] = IniFile::load(p[0]);
        if (!status) {
            std::cerr << status.error << '\n';
            return 1;
        }
        std::cout << ini.read(p[1], p[2], p.size() == 4 ? p[3] : std::string()) << '\n';
        return 0;
    }
    Status st;
    if (op == "set" && (p.size() == 3 || p.size() == 4))
        st = WriteIniKey(p[1], p[2], p.size() == 4 ? std::optional<std::string_view>(p[3]) : std::nullopt,
                         p[0]);
    else if (op == "delete-section" && p.size() == 2)
        st = DeleteIniSection(p[1], p[0]);
    else
        return usageError();
    if (!st) {
        std::cerr << st.error << '\n';
        return 1;
    }
    return 0;
}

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

// The settings file the editor uses: the editor finds it from its own folder,
// which is this program's when both are installed together, and the build
// folder's editor when run from a build.
std::string editorSettingsFile(const host::Platform& platform) {
    if (!settingsFileOverride.empty()) return settingsFileOverride;
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string folder = platform.programFolder();
    const bool editorHere =
        fs::exists(fs::path(folder) / "menuvane", ec) || fs::exists(fs::path(folder) / "menuvane.exe", ec);
    const std::string built = MENUVANE_EDITOR_FOLDER;
    if (!editorHere && !built.empty() && fs::is_directory(built, ec)) folder = built;
    return settings::ChooseSettingsFile(folder);
}

// What the editor remembers: TCInstallDir and LastFile of its settings file.
void loadRemembered(const host::Platform& platform, tc::TcLocator& locator) {
    const std::string settingsFile = editorSettingsFile(platform);
    locator.TCInstallDir = ReadIniKey("Common", "TCInstallDir", tc::ProposedInstallDir, settingsFile);
    locator.LastFile = ReadIniKey("Common", "LastFile", "", settingsFile);
}

struct Located {
    std::string path;        // empty when not found
    std::string where;       // environment, registry, remembered
    std::string installDir;  // the installation folder as located
};

Located locateInc(const host::Platform& platform) {
    tc::TargetResolver resolver(platform);
    tc::TcLocator locator(platform, resolver);
    loadRemembered(platform, locator);
    Unattended quiet;
    Located found{locator.LocateTotalcmdInc(quiet, quiet), {}, {}};
    if (found.path.empty()) return found;
    found.installDir = locator.TCInstallDir;
    const auto candidate = [&](const std::string& folder) {
        return tc::AddBackslash(folder) + tc::TotalcmdIncName;
    };
    const std::string machine = tc::ReadRegistryValue(platform, tc::TcMachineKey, "InstallDir");
    const std::string user = tc::ReadRegistryValue(platform, tc::TcUserKey, "InstallDir");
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
    if (found.path == tc::IniFileNotFound) return {};
    // Which step gave the file: a registry value that resolves to it, else LastFile.
    const auto gave = [&](const char* key) {
        const std::string value = tc::ReadRegistryValue(platform, key, "IniFileName");
        if (value == tc::RegistryValueNotFound) return false;
        tc::TcLocator probe(platform, resolver);
        probe.TCInstallDir = locator.TCInstallDir;
        return probe.ResolveIniFileName(value) && probe.strCurrentFile == found.path;
    };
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

// %COMMANDER_PATH% and friends, as the file manager sets them for what it starts.
void useCommanderContext(tc::TargetResolver& resolver, const host::Platform& platform,
                         const std::string& iniFile) {
    const Located inc = locateInc(platform);
    resolver.setCommanderContext(inc.installDir, platform.toWindowsPath(iniFile));
}

int cmdLocate(bool argsOk) {
    if (!argsOk) return usageError();
    const auto platform = host::makeSystemPlatform();
    std::cout << "settings: " << editorSettingsFile(*platform) << '\n';
    int status = 0;
    for (const auto& [name, found] :
         {std::pair{"Totalcmd.inc", locateInc(*platform)}, std::pair{"wincmd.ini", locateIni(*platform)}}) {
        if (found.path.empty()) {
            std::cout << name << ": not found\n";
            status = 1;
        } else {
            std::cout << name << ": " << found.path << "  (" << found.where << ")\n";
            const std::string host = platform->toHostPath(found.path);
            if (host != found.path) std::cout << "  host path: " << host << '\n';
        }
    }
    return status;
}

int cmdCommands(const Args& a) {
    if (a.positional.size() != 1) return usageError();
    const tc::Catalogue catalogue = tc::LoadTCinternalCommands(a.positional[0]);
    for (const auto& e : catalogue.entries)
        std::cout << std::string(static_cast<std::size_t>(e.indentation) * 2, ' ') << e.text << '\n';
    if (catalogue.error) {
        std::cout.flush();
        std::cerr << tc::CatalogueErrorText(*catalogue.error, a.positional[0]) << '\n';
        return 1;
    }
    return 0;
}

int cmdExportInc(const Args& a) {
    if (a.positional.empty() || a.positional.size() > 2) return usageError();
    Session s(false);
    if (!s.read(a.positional[0])) return 1;
    std::string inc;
    if (a.positional.size() == 2) {
        inc = a.positional[1];
    } else {
        const std::string located = locateTotalcmdInc(*s.platform);
        if (located.empty()) {
            std::cerr << s.host.text(TextId::TotalcmdIncNotFound) << '\n';
            return 1;
        }
        inc = s.platform->toHostPath(located);
    }
    const auto lines = tc::UserMenuLines(s.doc.tree(), tc::ExportOptions{!a.all, a.codes});
    const Status st = tc::ExportToTotalcmdInc(inc, lines);
    if (!st) {
        std::cerr << st.error << '\n';
        return 1;
    }
    std::cout << inc << '\n';
    return 0;
}

int cmdBackups(const Args& a) {
    if (a.positional.size() != 1) return usageError();
    const std::string& file = a.positional[0];
    const BackupStore store(BackupStore::defaultFolder());
    const auto copies = store.list(file);
    if (copies.empty()) {
        std::cout << "No backups of " << file << " in " << store.folder() << '\n';
        return 0;
    }
    const std::string section = menuSectionOf(a.dir ? DirectoryMenuMode : StartMenuMode);
    std::cout << "Backups of " << file << " in " << store.folder() << " (items of [" << section
              << "]), newest first:\n";
    for (const BackupInfo& copy : copies) {
        auto [ini, status] = IniFile::load(copy.path);
        const std::string items = status ? std::to_string(CountMenuItems(ini, section)) : std::string("?");
        std::cout << copy.time << "  " << copy.size << " bytes  " << items << " items  " << copy.path << '\n';
    }
    return 0;
}

}  // namespace
}  // namespace mv::cli

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include "core/FilePath.h"

namespace {
// The arguments as UTF-8 from the system's UTF-16 command line: file names
// need not fit the ANSI code page that argv is given in.
std::vector<std::string> utf8Arguments() {
    std::vector<std::string> args;
    int count = 0;
    if (wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) args.push_back(mv::pathToUtf8(std::filesystem::path(wide[i])));
        ::LocalFree(wide);
    }
    return args;
}
}  // namespace
#endif

int main(int argc, char** argv) {
    using namespace mv::cli;
    // Each command builds its document from nothing and ends: its heap is best grown in huge pages.
    mv::preferHugePagesForTheHeap();
#ifdef _WIN32
    std::vector<std::string> args = utf8Arguments();
    std::vector<char*> pointers;
    for (auto& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    if (!args.empty()) {
        argc = static_cast<int>(args.size());
        argv = pointers.data();
    }
#endif
    // --settings FILE, before the command.
    std::vector<char*> rest(argv, argv + argc);
    if (rest.size() >= 3 && std::string(rest[1]) == "--settings") {
        settingsFileOverride = rest[2];
        rest.erase(rest.begin() + 1, rest.begin() + 3);
    }
    argc = static_cast<int>(rest.size());
    argv = rest.data();
    if (argc < 2) return usageError();
    const std::string command = argv[1];
    if (command == "show") return cmdShow(parseArgs(argc, argv, 2), false);
    if (command == "check") return cmdShow(parseArgs(argc, argv, 2), true);
    if (command == "copy-menu") return cmdCopyMenu(parseArgs(argc, argv, 2));
    if (command == "ini") return cmdIni(argc, argv);
    if (command == "commands") return cmdCommands(parseArgs(argc, argv, 2));
    if (command == "export-inc") return cmdExportInc(parseArgs(argc, argv, 2));
    if (command == "locate") return cmdLocate(argc == 2);
    if (command == "backups") return cmdBackups(parseArgs(argc, argv, 2));
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << Usage;
        return 0;
    }
    return usageError();
}
