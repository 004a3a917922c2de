#include "host/WinePlatform.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>

#include "core/Text.h"

#ifndef _WIN32
extern char** environ;
#endif

namespace fs = std::filesystem;

namespace mv::host {
namespace {

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string lowerAscii(std::string_view s) {
    return toLowerAscii(s);
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr const char* SessionEnvironmentKey =
    "System\\CurrentControlSet\\Control\\Session Manager\\Environment";
constexpr const char* CurrentVersionKey = "Software\\Microsoft\\Windows NT\\CurrentVersion";
constexpr int MaxExpansionDepth = 8;

// Names of a path without its root, "." and empty parts.
std::vector<std::string> components(const fs::path& p) {
    std::vector<std::string> out;
    for (const auto& part : p.relative_path()) {
        const std::string s = part.string();
        if (!s.empty() && s != ".") out.push_back(s);
    }
    return out;
}

// Splits a Windows path's text at "\" and "/" and folds "." and "..",
// never climbing above the start.
std::vector<std::string> windowsComponents(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\\' && text[i] != '/') continue;
        const std::string_view part = text.substr(start, i - start);
        start = i + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!out.empty()) out.pop_back();
            continue;
        }
        out.emplace_back(part);
    }
    return out;
}

// Folder contents by folded name, for matching names without regard to
// letter case. A listing is listed again when the folder's time stamp moves,
// or while that stamp is too recent to tell a later change from it.
class FolderListings {
public:
    // The real name of `name` in `folder`, if any spelling of it is there.
    std::optional<std::string> find(const fs::path& folder, const std::string& name) {
        using namespace std::chrono_literals;
        std::error_code ec;
        const auto stamp = fs::last_write_time(folder, ec);
        if (ec) return std::nullopt;
        const std::string key = folder.string();
        auto it = listings_.find(key);
        if (it == listings_.end() || !it->second.trusted || it->second.stamp != stamp) {
            if (listings_.size() >= 256) listings_.clear();
            Listing listing;
            listing.stamp = stamp;
            listing.trusted = fs::file_time_type::clock::now() - stamp > 2s;
            for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
                const std::string real = entry->path().filename().string();
                listing.names.emplace(lowerAscii(real), real);  // the first spelling wins
            }
            it = listings_.insert_or_assign(key, std::move(listing)).first;
        }
        const auto found = it->second.names.find(lowerAscii(name));
        if (found == it->second.names.end()) return std::nullopt;
        return found->second;
    }

private:
    struct Listing {
        fs::file_time_type stamp{};
        bool trusted = false;
        std::map<std::string, std::string> names;
    };
    std::map<std::string, Listing> listings_;
};

// Follows names from base, each first as spelled and then without regard to
// letter case, as Wine does. Names after the first missing one are kept as
// written.
fs::path followCaseInsensitive(FolderListings& listings, fs::path base,
                               const std::vector<std::string>& names) {
    bool lost = false;
    for (const auto& name : names) {
        fs::path next = base / name;
        std::error_code ec;
        if (!lost && !fs::exists(next, ec)) {
            if (auto real = listings.find(base, name))
                next = base / *real;
            else
                lost = true;
        }
        base = std::move(next);
    }
    return base;
}

// Characters no Windows file name may hold.
bool hasInvalidCharacters(std::string_view s) {
    return s.find_first_of("*?\"<>|:") != std::string_view::npos;
}

}  // namespace

struct WinePlatform::Caches {
    explicit Caches(const fs::path& prefix) : machine(prefix / "system.reg"), user(prefix / "user.reg") {}
    WineRegistryFile machine;
    WineRegistryFile user;
    FolderListings folders;
    // Link statuses are looked up on a thread of their own while the window
    // asks too; held by every public entry that reaches the caches.
    std::recursive_mutex lock;
};

EnvironmentList processEnvironment() {
    EnvironmentList list;
#ifndef _WIN32
    for (char** e = environ; e && *e; ++e) {
        const std::string_view entry(*e);
        const auto eq = entry.find('=');
        if (eq == std::string_view::npos || eq == 0) continue;
        list.emplace_back(std::string(entry.substr(0, eq)), std::string(entry.substr(eq + 1)));
    }
#endif
    return list;
}

WinePlatform::WinePlatform(fs::path prefix, EnvironmentSource environment, fs::path programFolder,
                           std::string programFileName)
    : prefix_(std::move(prefix)),
      environment_(std::move(environment)),
      programFolder_(std::move(programFolder)),
      programFileName_(std::move(programFileName)),
      caches_(std::make_unique<Caches>(prefix_)) {}

WinePlatform::~WinePlatform() = default;

const WineRegistryData& WinePlatform::machineRegistry() const {
    return caches_->machine.data();
}

const WineRegistryData& WinePlatform::userRegistry() const {
    return caches_->user.data();
}

WinePlatform::WinePlatform(fs::path prefix, EnvironmentList environment, fs::path programFolder,
                           std::string programFileName)
    : WinePlatform(std::move(prefix), EnvironmentSource([list = std::move(environment)] { return list; }),
                   std::move(programFolder), std::move(programFileName)) {}

fs::path WinePlatform::defaultPrefix(const EnvironmentList& environment) {
    std::string home;
    for (const auto& [name, value] : environment) {
        if (name == "WINEPREFIX" && !value.empty()) return value;
        if (name == "HOME") home = value;
    }
    return fs::path(home.empty() ? "/" : home) / ".wine";
}

std::optional<std::string> WinePlatform::processVariable(const std::string& name) const {
    if (!environment_) return std::nullopt;
    const EnvironmentList list = environment_();
    for (const auto& [n, v] : list)
        if (n == name) return v;
    for (const auto& [n, v] : list)
        if (equalsIgnoreCase(n, name)) return v;
    return std::nullopt;
}

// A value of the prefix's system environment (Session Manager), expanded.
std::optional<std::string> WinePlatform::sessionVariable(const std::string& name, int depth) const {
    const WineRegistryData& machine = machineRegistry();
    if (auto v = findWineRegistryValue(machine, SessionEnvironmentKey, name))
        return expandVariables(*v, depth + 1);
    if (equalsIgnoreCase(name, "SystemRoot"))
        return findWineRegistryValue(machine, CurrentVersionKey, "SystemRoot");
    return std::nullopt;
}

// %NAME% references replaced from the system environment, then the process
// environment; unknown names stay as written, as Windows leaves them.
std::string WinePlatform::expandVariables(const std::string& text, int depth) const {
    if (depth > MaxExpansionDepth) return text;
    return ExpandPercentVariables(text, [&](const std::string& name) {
        std::optional<std::string> value = sessionVariable(name, depth);
        return value ? value : processVariable(name);
    });
}

// APPDATA, LOCALAPPDATA and USERPROFILE, as Wine sets them for its programs
// from the shell folders of the prefix's user.
std::optional<std::string> WinePlatform::userFolderVariable(const std::string& name) const {
    static constexpr const char* ShellFoldersKey =
        "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    if (equalsIgnoreCase(name, "APPDATA"))
        return findWineRegistryValue(userRegistry(), ShellFoldersKey, "AppData");
    if (equalsIgnoreCase(name, "LOCALAPPDATA"))
        return findWineRegistryValue(userRegistry(), ShellFoldersKey, "Local AppData");
    if (equalsIgnoreCase(name, "USERPROFILE")) {
        // The profile is the folder above "Desktop".
        const auto desktop = findWineRegistryValue(userRegistry(), ShellFoldersKey, "Desktop");
        if (!desktop) return std::nullopt;
        const auto slash = desktop->rfind('\\');
        if (slash == std::string::npos || slash < 3) return std::nullopt;
        return desktop->substr(0, slash);
    }
    return std::nullopt;
}

std::optional<std::string> WinePlatform::environment(const std::string& name) const {
    const std::lock_guard guard(caches_->lock);
    // The Windows folder and the search path are the prefix's, never the
    // Linux shell's.
    if (equalsIgnoreCase(name, "windir") || equalsIgnoreCase(name, "path")) {
        if (auto v = sessionVariable(name, 0)) return v;
        if (equalsIgnoreCase(name, "windir")) return sessionVariable("SystemRoot", 0);
        return std::nullopt;
    }
    // The user's folders are the prefix's (user.reg), not the Linux user's.
    if (auto folder = userFolderVariable(name)) return folder;
    if (auto v = processVariable(name)) return v;
    // Variables Wine sets from the registry (ComSpec, SystemRoot, TEMP ...).
    return sessionVariable(name, 0);
}

fs::path WinePlatform::currentFolder() const {
    if (currentFolder_) return *currentFolder_;
    std::error_code ec;
    auto cwd = fs::current_path(ec);
    return ec ? fs::path("/") : cwd;
}

std::optional<fs::path> WinePlatform::mapPath(const std::string& windowsPath) const {
    if (windowsPath.empty()) return std::nullopt;
    if (windowsPath.front() == '/') {
        // A host path; its names are matched like Wine matches those of Z:.
        std::vector<std::string> names;
        std::size_t start = 1;
        for (std::size_t i = 1; i <= windowsPath.size(); ++i) {
            if (i < windowsPath.size() && windowsPath[i] != '\\' && windowsPath[i] != '/') continue;
            if (i > start) names.push_back(windowsPath.substr(start, i - start));
            start = i + 1;
        }
        return followCaseInsensitive(caches_->folders, "/", names);
    }
    const fs::path dosdevices = prefix_ / "dosdevices";
    const bool sep0 = windowsPath[0] == '\\' || windowsPath[0] == '/';
    const bool sep1 = windowsPath.size() > 1 && (windowsPath[1] == '\\' || windowsPath[1] == '/');

    if (sep0 && sep1) {  // \\server\share\... lives under dosdevices/unc
        const std::string_view rest = std::string_view(windowsPath).substr(2);
        if (hasInvalidCharacters(rest) || rest.substr(0, 2) == ".\\" || rest.substr(0, 2) == "./")
            return std::nullopt;
        const auto names = windowsComponents(rest);
        if (names.empty()) return std::nullopt;
        return followCaseInsensitive(caches_->folders, dosdevices / "unc", names);
    }
    if (windowsPath.size() >= 2 && isLetter(windowsPath[0]) && windowsPath[1] == ':') {
        const std::string_view rest = std::string_view(windowsPath).substr(2);
        if (hasInvalidCharacters(rest)) return std::nullopt;
        const std::string drive{lowerAscii(windowsPath[0]), ':'};
        // Without a prefix, Z: is still what every new prefix makes it: the host's
        // root. Paths the program stored while a prefix existed stay usable.
        if (drive == "z:" && !hasDriveLetters())
            return followCaseInsensitive(caches_->folders, "/", windowsComponents(rest));
        return followCaseInsensitive(caches_->folders, dosdevices / drive, windowsComponents(rest));
    }
    if (hasInvalidCharacters(windowsPath)) return std::nullopt;

    const std::string cwd = toWindowsPath(currentFolder().string());
    const bool cwdOnDrive = cwd.size() >= 2 && isLetter(cwd[0]) && cwd[1] == ':';
    if (sep0) {  // root of the current drive
        if (!cwdOnDrive) return followCaseInsensitive(caches_->folders, "/", windowsComponents(windowsPath));
        return mapPath(cwd.substr(0, 2) + windowsPath);
    }
    if (cwdOnDrive) return mapPath(cwd + "\\" + windowsPath);
    return followCaseInsensitive(caches_->folders, currentFolder(), windowsComponents(windowsPath));
}

bool WinePlatform::fileExists(const std::string& windowsPath) const {
    const std::lock_guard guard(caches_->lock);
    // "name\" never names a file on Windows.
    if (!windowsPath.empty() && (windowsPath.back() == '\\' || windowsPath.back() == '/')) return false;
    const auto host = mapPath(windowsPath);
    std::error_code ec;
    return host && fs::is_regular_file(*host, ec);
}

bool WinePlatform::hasDriveLetters() const {
    std::error_code ec;
    return fs::is_directory(prefix_ / "dosdevices", ec) || fs::is_directory(prefix_ / "drive_c", ec);
}

std::vector<std::pair<char, std::string>> WinePlatform::driveFolders() const {
    std::vector<std::pair<char, std::string>> drives;
    std::error_code ec;
    const fs::path dosdevices = prefix_ / "dosdevices";
    for (fs::directory_iterator it(dosdevices, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != 2 || name[1] != ':' || !isLetter(name[0])) continue;
        std::error_code statError;
        if (!fs::is_directory(it->path(), statError)) continue;  // a dangling link leads nowhere
        const char drive = static_cast<char>(name[0] >= 'a' ? name[0] - 'a' + 'A' : name[0]);
        drives.emplace_back(drive, it->path().string());
    }
    std::sort(drives.begin(), drives.end());
    return drives;
}

bool WinePlatform::folderExists(const std::string& windowsPath) const {
    const std::lock_guard guard(caches_->lock);
    const auto host = mapPath(windowsPath);
    std::error_code ec;
    return host && fs::is_directory(*host, ec);
}

std::optional<std::string> WinePlatform::registryValue(RegistryHive hive, const std::string& key,
                                                       const std::string& valueName) const {
    const std::lock_guard guard(caches_->lock);
    switch (hive) {
        case RegistryHive::LocalMachine:
            return findWineRegistryValue(machineRegistry(), key, valueName);
        case RegistryHive::CurrentUser:
            return findWineRegistryValue(userRegistry(), key, valueName);
        case RegistryHive::ClassesRoot: {
            // The merged view: the user's classes over the machine's.
            const std::string classes = "Software\\Classes\\" + key;
            if (auto v = findWineRegistryValue(userRegistry(), classes, valueName)) return v;
            return findWineRegistryValue(machineRegistry(), classes, valueName);
        }
        default:
            return std::nullopt;
    }
}

std::string WinePlatform::programFolder() const {
    return programFolder_.string();
}

std::string WinePlatform::toHostPath(const std::string& windowsPath) const {
    const std::lock_guard guard(caches_->lock);
    const auto host = mapPath(windowsPath);
    return host ? host->string() : windowsPath;
}

std::string WinePlatform::toWindowsPath(const std::string& hostPath) const {
    if (hostPath.empty()) return hostPath;
    if (hostPath.front() != '/') {
        // Already a Windows path?
        if (hostPath.front() == '\\' || (hostPath.size() >= 2 && isLetter(hostPath[0]) && hostPath[1] == ':'))
            return hostPath;
    }
    const fs::path absolute =
        (hostPath.front() == '/' ? fs::path(hostPath) : currentFolder() / hostPath).lexically_normal();
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(absolute, ec);
    const auto pathNames = components(absolute);
    const auto canonicalNames = ec ? pathNames : components(canonical);

    char bestDrive = 0;
    std::size_t bestDepth = 0;
    std::vector<std::string> bestRest;
    auto consider = [&](char drive, const std::vector<std::string>& root,
                        const std::vector<std::string>& path) {
        if (root.size() > path.size() || (bestDrive && root.size() <= bestDepth)) return;
        for (std::size_t i = 0; i < root.size(); ++i)
            if (root[i] != path[i]) return;
        bestDrive = drive;
        bestDepth = root.size();
        bestRest.assign(path.begin() + static_cast<std::ptrdiff_t>(root.size()), path.end());
    };

    const fs::path dosdevices = prefix_ / "dosdevices";
    // A path through the prefix's own drive links, as the file dialogs show
    // the drives, names its drive itself: taken for a host path under z:
    // ("/"), it would come back as a Windows path that leads nowhere.
    std::error_code canonError;
    const fs::path realDevices = fs::weakly_canonical(dosdevices, canonError);
    for (const fs::path& devices : {dosdevices.lexically_normal(), canonError ? dosdevices : realDevices}) {
        const auto deviceNames = components(devices);
        if (deviceNames.empty() || pathNames.size() <= deviceNames.size() ||
            !std::equal(deviceNames.begin(), deviceNames.end(), pathNames.begin()))
            continue;
        const std::string& name = pathNames[deviceNames.size()];
        if (name.size() != 2 || name[1] != ':' || !isLetter(name[0])) continue;
        bestDrive = static_cast<char>(name[0] >= 'a' ? name[0] - 'a' + 'A' : name[0]);
        bestRest.assign(pathNames.begin() + static_cast<std::ptrdiff_t>(deviceNames.size() + 1),
                        pathNames.end());
        break;
    }
    const bool throughLink = bestDrive != 0;
    for (fs::directory_iterator it(dosdevices, ec), end; !throughLink && !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != 2 || name[1] != ':' || !isLetter(name[0])) continue;
        const char drive = static_cast<char>(name[0] >= 'a' ? name[0] - 'a' + 'A' : name[0]);
        std::error_code linkError;
        fs::path target = fs::read_symlink(it->path(), linkError);
        if (linkError)
            target = it->path();
        else if (target.is_relative())
            target = dosdevices / target;
        consider(drive, components(target.lexically_normal()), pathNames);
        std::error_code canonError;
        const fs::path real = fs::weakly_canonical(it->path(), canonError);
        if (!canonError) consider(drive, components(real), canonicalNames);
    }
    if (!bestDrive) return hostPath;
    std::string out{bestDrive, ':', '\\'};
    for (std::size_t i = 0; i < bestRest.size(); ++i) {
        if (i) out += '\\';
        out += bestRest[i];
    }
    return out;
}

}  // namespace mv::host
