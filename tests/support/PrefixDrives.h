#pragma once
// The machine of a test prefix as a Windows build of the tests serves it.
// There "c:" cannot name a file and links need privileges, so the prefix's
// drives are plain folders, and this platform maps the made-up machine's
// drive letters onto them; the registry is still read from the prefix's
// system.reg and user.reg. Paths under the folder of temporary files or the
// source tree are the host's own and map to themselves, so that the tests'
// program folders and shipped files stay reachable beside the made-up C:.
// Include through support/WinePrefix.h.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/Text.h"
#include "host/Platform.h"
#include "host/WinePlatform.h"
#include "host/WineRegistry.h"

namespace mv::test {

class PrefixDrivesPlatform final : public host::Platform {
public:
    // Lower-case letter -> host folder; shared with the prefix, which adds drives
    // as tests write to them.
    using Drives = std::shared_ptr<const std::map<char, std::filesystem::path>>;

    PrefixDrivesPlatform(std::filesystem::path root, Drives drives, host::EnvironmentList environment)
        : root_(std::move(root)), drives_(std::move(drives)), environment_(std::move(environment)) {
        hostRoots_.push_back(fold(std::filesystem::temp_directory_path().string()));
#ifdef MENUVANE_SOURCE_ROOT
        hostRoots_.push_back(fold(MENUVANE_SOURCE_ROOT));
#endif
    }

    std::optional<std::string> environment(const std::string& name) const override {
        // The Windows folder and the search path are the made-up machine's.
        if (equalsIgnoreCase(name, "windir") || equalsIgnoreCase(name, "path")) {
            if (auto v = sessionVariable(name, 0)) return v;
            if (equalsIgnoreCase(name, "windir")) return sessionVariable("SystemRoot", 0);
            return std::nullopt;
        }
        if (auto v = processVariable(name)) return v;
        return sessionVariable(name, 0);
    }

    bool fileExists(const std::string& windowsPath) const override {
        if (windowsPath.empty() || windowsPath.back() == '\\' || windowsPath.back() == '/') return false;
        std::error_code ec;
        return std::filesystem::is_regular_file(toHostPath(windowsPath), ec);
    }
    bool folderExists(const std::string& windowsPath) const override {
        if (windowsPath.empty()) return false;
        std::error_code ec;
        return std::filesystem::is_directory(toHostPath(windowsPath), ec);
    }

    std::vector<std::pair<char, std::string>> driveFolders() const override {
        std::vector<std::pair<char, std::string>> out;
        for (const auto& [letter, folder] : *drives_)
            out.emplace_back(static_cast<char>(letter - 'a' + 'A'), folder.string());
        return out;
    }

    std::optional<std::string> registryValue(host::RegistryHive hive, const std::string& key,
                                             const std::string& valueName) const override {
        if (hive == host::RegistryHive::LocalMachine) return readValue("system.reg", key, valueName);
        if (hive == host::RegistryHive::CurrentUser) return readValue("user.reg", key, valueName);
        return std::nullopt;
    }

    std::string programFolder() const override {
        return (root_ / "program").string();
    }
    std::string programFileName() const override {
        return "menuvane";
    }

    std::string toHostPath(const std::string& windowsPath) const override {
        if (windowsPath.empty() || windowsPath.front() == '/' || isHostPath(windowsPath)) return windowsPath;
        const bool sep0 = windowsPath[0] == '\\';
        if (sep0 && windowsPath.size() > 1 && (windowsPath[1] == '\\' || windowsPath[1] == '/'))
            return windowsPath;  // no shares on the made-up machine
        std::string full = windowsPath;
        if (sep0)
            full = "C:" + windowsPath;  // the current folder is C:\ .
        else if (windowsPath.size() < 2 || windowsPath[1] != ':')
            full = "C:\\" + windowsPath;
        const auto drive = drives_->find(lower(full[0]));
        if (drive == drives_->end()) return windowsPath;
        std::filesystem::path host = drive->second;
        std::vector<std::string> names;
        std::size_t start = 2;
        for (std::size_t i = 2; i <= full.size(); ++i) {
            if (i < full.size() && full[i] != '\\' && full[i] != '/') continue;
            const std::string part = full.substr(start, i - start);
            start = i + 1;
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                if (!names.empty()) names.pop_back();
                continue;
            }
            names.push_back(part);
        }
        for (const auto& n : names) host /= n;
        return host.string();
    }

    std::string toWindowsPath(const std::string& hostPath) const override {
        const std::string path = fold(hostPath);
        char best = 0;
        std::size_t bestLength = 0;
        for (const auto& [letter, folder] : *drives_) {
            const std::string root = fold(folder.string());
            if (root.size() <= bestLength || path.compare(0, root.size(), root) != 0) continue;
            if (path.size() > root.size() && path[root.size()] != '\\') continue;
            best = letter;
            bestLength = root.size();
        }
        if (!best) {
            // A host path, spelled as the Windows build stores it. Paths from a
            // Linux shell ("/work/...") stay as they are: Wine finds them on Z:.
            if (hostPath.empty() || hostPath.front() == '/') return hostPath;
            std::string out = hostPath;
            for (char& c : out)
                if (c == '/') c = '\\';
            return out;
        }
        std::string rest = hostPath.substr(bestLength);
        for (char& c : rest)
            if (c == '/') c = '\\';
        if (rest.empty() || rest.front() != '\\') rest.insert(rest.begin(), '\\');
        return std::string{static_cast<char>(best - 'a' + 'A'), ':'} + rest;
    }

private:
    static char lower(char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }

    // Lower case, "\" separators, no trailing separator: for comparing paths.
    static std::string fold(std::string_view path) {
        std::string out = toLowerAscii(path);
        for (char& c : out)
            if (c == '/') c = '\\';
        while (out.size() > 3 && out.back() == '\\') out.pop_back();
        return out;
    }

    bool isHostPath(const std::string& path) const {
        const std::string p = fold(path);
        for (const auto& root : hostRoots_)
            if (p.compare(0, root.size(), root) == 0 && (p.size() == root.size() || p[root.size()] == '\\'))
                return true;
        return false;
    }

    std::optional<std::string> readValue(const char* file, const std::string& key,
                                         const std::string& name) const {
        std::ifstream in(root_ / file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return host::readWineRegistryValue(text, key, name);
    }

    std::optional<std::string> processVariable(const std::string& name) const {
        for (const auto& [n, v] : environment_)
            if (equalsIgnoreCase(n, name)) return v;
        return std::nullopt;
    }

    std::optional<std::string> sessionVariable(const std::string& name, int depth) const {
        if (auto v = readValue("system.reg",
                               "System\\CurrentControlSet\\Control\\Session Manager\\Environment", name)) {
            if (depth > 8) return v;
            return ExpandPercentVariables(*v, [&](const std::string& inner) {
                auto value = sessionVariable(inner, depth + 1);
                return value ? value : processVariable(inner);
            });
        }
        if (equalsIgnoreCase(name, "SystemRoot"))
            return readValue("system.reg", "Software\\Microsoft\\Windows NT\\CurrentVersion", "SystemRoot");
        return std::nullopt;
    }

    std::filesystem::path root_;
    Drives drives_;
    host::EnvironmentList environment_;
    std::vector<std::string> hostRoots_;
};

}  // namespace mv::test
