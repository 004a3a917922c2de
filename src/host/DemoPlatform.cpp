/*
 * Stands in for a Windows machine by mapping its C: drive onto a host folder. createDrive fills
 * that folder and needs no instance; after that, the path queries go through onDrive, which turns
 * a "C:\..." path into one below driveC_. Variables come from a fixed table, and what does not
 * belong to the made-up drive is mostly passed to the real platform. That platform is held by
 * reference and must outlive this object.
 */
#include "host/DemoPlatform.h"

#include <fstream>
#include <system_error>

#include "core/Text.h"

namespace mv::host {

namespace fs = std::filesystem;

namespace {

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Parent folders are created along with these, so "Windows/System32" also yields "Windows". Each
// entry in Programs needs its folder made by this list, or its file cannot be opened for writing.
constexpr const char* Folders[] = {"Windows/System32", "Tools/TotalCmd", "Tools/Tools", "Program Files (x86)",
                                   "Users/anna/Documents"};
constexpr const char* Programs[] = {"Windows/notepad.exe", "Windows/regedit.exe", "Windows/System32/calc.exe",
                                    "Windows/System32/cmd.exe", "Tools/TotalCmd/TOTALCMD.EXE"};

}  // namespace

DemoPlatform::DemoPlatform(const Platform& real, fs::path driveC) : real_(real), driveC_(std::move(driveC)) {
    // Keys must be upper case, because environment() converts the requested name before the
    // lookup; "windir" finds WINDIR.
    variables_ = {{"WINDIR", "C:\\Windows"},
                  {"SYSTEMROOT", "C:\\Windows"},
                  {"COMSPEC", "C:\\Windows\\System32\\cmd.exe"},
                  {"PATH", "C:\\Windows\\System32;C:\\Windows"},
                  {"USERPROFILE", "C:\\Users\\anna"},
                  {"HOMEDRIVE", "C:"},
                  {"HOMEPATH", "\\Users\\anna"},
                  {"COMMANDER_PATH", "C:\\Tools\\TotalCmd"}};
}

bool DemoPlatform::createDrive(const fs::path& driveC) {
    std::error_code ec;
    for (const char* folder : Folders) {
        // A folder that already exists is no error, so this can run again on a finished drive.
        fs::create_directories(driveC / folder, ec);
        if (ec) return false;
    }
    for (const char* program : Programs) {
        const fs::path file = driveC / program;
        // Files already there are left untouched.
        if (fs::exists(file, ec)) continue;
        std::ofstream(file, std::ios::binary).put('\0');  // empty programs: names the example's commands find
    }
    return fs::is_directory(driveC / "Windows", ec);
}

std::optional<std::string> DemoPlatform::environment(const std::string& name) const {
    const auto it = variables_.find(upper(name));
    if (it == variables_.end()) return std::nullopt;
    return it->second;
}

fs::path DemoPlatform::onDrive(const std::string& windowsPath) const {
    // Accepts only a drive C path with a backslash after the colon. "D:\x", "C:x" and "C:/x" give
    // an empty path, which callers take as not on this drive.
    if (windowsPath.size() < 3 || (windowsPath[0] != 'C' && windowsPath[0] != 'c') || windowsPath[1] != ':' ||
        windowsPath[2] != '\\')
        return {};
    fs::path path = driveC_;
    std::size_t start = 3;
    // Equality is allowed so that "C:\" passes once with an empty name and yields driveC_ itself.
    // Empty names from doubled backslashes are skipped as well.
    while (start <= windowsPath.size()) {
        const auto slash = windowsPath.find('\\', start);
        const std::string name =
            windowsPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!name.empty()) path /= name;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return path;
}

bool DemoPlatform::fileExists(const std::string& windowsPath) const {
    if (!windowsPath.empty() && windowsPath[0] == '/') return real_.fileExists(windowsPath);
    const fs::path path = onDrive(windowsPath);
    std::error_code ec;
    // The error_code overload reports a failed query as false instead of throwing.
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool DemoPlatform::folderExists(const std::string& windowsPath) const {
    if (!windowsPath.empty() && windowsPath[0] == '/') return real_.folderExists(windowsPath);
    const fs::path path = onDrive(windowsPath);
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::optional<std::string> DemoPlatform::registryValue(RegistryHive, const std::string&,
                                                       const std::string&) const {
    // The made-up machine has no registry, so each lookup counts as a missing value.
    return std::nullopt;
}

std::string DemoPlatform::toHostPath(const std::string& windowsPath) const {
    const fs::path path = onDrive(windowsPath);
    return path.empty() ? real_.toHostPath(windowsPath) : path.string();
}

}  // namespace mv::host
