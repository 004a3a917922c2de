#pragma once
// A small Wine prefix in a temporary folder, laid out as Wine 8 makes one:
// drive_c with a Windows folder, dosdevices/c: -> ../drive_c, z: -> /, and
// system.reg / user.reg in Wine's text format. Tests add folders, files and
// registry values, then serve it through mv::host::WinePlatform.
//
//   mv::test::WinePrefix wine;
//   wine.writeFile("C:\\Tools\\TotalCmd\\TOTALCMD.INC", "...");
//   wine.setUserValue("Software\\Ghisler\\Total Commander", "InstallDir", "C:\\Tools\\TotalCmd");
//   auto platform = wine.platform({{"COMMANDER_PATH", "C:\\Tools\\TotalCmd"}});
//
// A Windows build keeps the drives as plain folders and serves them through
// PrefixDrivesPlatform: the same files and registry, without Wine's links.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/WinePlatform.h"
#include "support/TempDir.h"
#ifdef _WIN32
#include "support/PrefixDrives.h"
#endif

namespace mv::test {

class WinePrefix {
public:
    // Environment of the default prefix: Windows in C:\windows and Wine's
    // search path, as Wine 8 writes them.
    WinePrefix() {
        namespace fs = std::filesystem;
        fs::create_directories(root() / "drive_c" / "windows" / "system32");
        fs::create_directories(root() / "dosdevices");
        addDrive('c', "../drive_c");
        addDrive('z', "/");
        setMachineValue("Software\\Microsoft\\Windows NT\\CurrentVersion", "SystemRoot", "C:\\windows");
        const std::string environment = "System\\CurrentControlSet\\Control\\Session Manager\\Environment";
        setMachineValue(environment, "PATH",
                        "%SystemRoot%\\system32;%SystemRoot%;%SystemRoot%\\system32\\wbem", Expandable);
        setMachineValue(environment, "windir", "%SystemRoot%", Expandable);
        setMachineValue(environment, "winsysdir", "C:\\windows\\system32");
        writeUserRegistry();
    }

    const std::filesystem::path& root() const { return dir_.path(); }

    // Host path of a Windows path on a drive of this prefix, spelled as given
    // (no letter-case lookup): "C:\\Tools\\x.exe" -> <root>/drive_c/Tools/x.exe.
    std::filesystem::path hostPath(std::string_view windowsPath) const {
        if (windowsPath.size() < 2 || windowsPath[1] != ':') throw std::invalid_argument("not a drive path");
        std::filesystem::path p = driveFolder(windowsPath[0]);
        std::string part;
        for (char c : windowsPath.substr(2)) {
            if (c == '\\') {
                if (!part.empty()) p /= part;
                part.clear();
            } else {
                part += c;
            }
        }
        if (!part.empty()) p /= part;
        return p;
    }

    // Creates a folder (and its parents) named by a Windows path.
    void makeFolder(std::string_view windowsPath) const {
        std::filesystem::create_directories(hostPath(windowsPath));
    }

    // Writes a file named by a Windows path, creating its folders.
    void writeFile(std::string_view windowsPath, std::string_view bytes = {}) const {
        const auto target = hostPath(windowsPath);
        std::filesystem::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + target.string());
    }

    // dosdevices/<letter>: -> target (relative targets are taken from dosdevices).
    void addDrive(char letter, const std::filesystem::path& target) const {
#ifdef _WIN32
        // The host's root means nothing to a Windows build; other targets are
        // the drive's folder itself.
        if (target == "/") return;
        (*drives_)[lower(letter)] = (root() / "dosdevices" / target).lexically_normal();
#else
        const auto link = root() / "dosdevices" / std::string{lower(letter), ':'};
        std::error_code ec;
        std::filesystem::remove(link, ec);
        std::filesystem::create_directory_symlink(target, link);
#endif
    }

    // Where a drive's files are seen from the host: its link in dosdevices
    // (on Windows the folder it stands for).
    std::filesystem::path driveFolder(char letter) const {
#ifdef _WIN32
        // Writing to a drive the prefix lacks makes it, as a folder in
        // dosdevices does for Wine.
        auto& folder = (*drives_)[lower(letter)];
        if (folder.empty()) folder = root() / (std::string("drive_") + lower(letter));
        return folder;
#else
        return root() / "dosdevices" / std::string{lower(letter), ':'};
#endif
    }

    enum ValueKind { Plain, Expandable };

    // Registry string values in system.reg (HKEY_LOCAL_MACHINE) and user.reg
    // (HKEY_CURRENT_USER); the file is rewritten at once.
    void setMachineValue(const std::string& key, const std::string& name, const std::string& value,
                         ValueKind kind = Plain) {
        machine_[key][name] = formatValue(value, kind);
        writeMachineRegistry();
    }
    void setUserValue(const std::string& key, const std::string& name, const std::string& value,
                      ValueKind kind = Plain) {
        user_[key][name] = formatValue(value, kind);
        writeUserRegistry();
    }
    // A value line written as given after "=" (e.g. "dword:00000001").
    void setRawMachineValue(const std::string& key, const std::string& name, const std::string& data) {
        machine_[key][name] = data;
        writeMachineRegistry();
    }
    void setRawUserValue(const std::string& key, const std::string& name, const std::string& data) {
        user_[key][name] = data;
        writeUserRegistry();
    }
    void removeMachineValue(const std::string& key, const std::string& name) {
        machine_[key].erase(name);
        writeMachineRegistry();
    }

    // The Wine escaping of registry text: "\" and the quote get a "\".
    static std::string escape(std::string_view text) {
        std::string out;
        for (char c : text) {
            if (c == '\\' || c == '"') out += '\\';
            out += c;
        }
        return out;
    }

    // The platform serving this prefix, with exactly this process environment;
    // the current folder is C:\ (drive_c), the program folder <root>/program.
#ifdef _WIN32
    std::unique_ptr<PrefixDrivesPlatform> platform(host::EnvironmentList environment = {}) const {
        return std::make_unique<PrefixDrivesPlatform>(root(), drives_, std::move(environment));
    }
#else
    std::unique_ptr<host::WinePlatform> platform(host::EnvironmentList environment = {}) const {
        auto p = std::make_unique<host::WinePlatform>(root(), std::move(environment), root() / "program");
        p->setCurrentFolder(root() / "drive_c");
        return p;
    }
#endif

private:
    using Values = std::map<std::string, std::map<std::string, std::string>>;

    static char lower(char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }

    static std::string formatValue(const std::string& value, ValueKind kind) {
        return std::string(kind == Expandable ? "str(2):" : "") + "\"" + escape(value) + "\"";
    }

    void writeRegistry(const char* file, const char* relativeTo, const Values& values) const {
        std::string text = "WINE REGISTRY Version 2\n;; All keys relative to ";
        text += relativeTo;
        text += "\n\n#arch=win64\n";
        unsigned stamp = 1797166588;
        for (const auto& [key, entries] : values) {
            text += "\n[" + escape(key) + "] " + std::to_string(stamp++) + "\n#time=1dd8b015e9677c8\n";
            for (const auto& [name, data] : entries)
                text += (name.empty() ? std::string("@") : "\"" + escape(name) + "\"") + "=" + data + "\n";
        }
        dir_.write(file, text);
    }
    void writeMachineRegistry() const {
        writeRegistry("system.reg", "\\\\Machine", machine_);
    }
    void writeUserRegistry() const {
        writeRegistry("user.reg", "\\\\User\\\\S-1-5-21-0-0-0-1000", user_);
    }

    TempDir dir_;
#ifdef _WIN32
    std::shared_ptr<std::map<char, std::filesystem::path>> drives_ =
        std::make_shared<std::map<char, std::filesystem::path>>();
#endif
    Values machine_;
    Values user_;
};

}  // namespace mv::test
