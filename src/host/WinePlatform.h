#pragma once
// The platform as a Windows program sees it when it runs in a Wine prefix:
// drive letters through <prefix>/dosdevices, names matched without regard to
// letter case, the registry from the prefix's system.reg and user.reg, and the
// Windows search path from the prefix rather than from the Linux shell.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/Platform.h"
#include "host/WineRegistry.h"

namespace mv::host {

using EnvironmentList = std::vector<std::pair<std::string, std::string>>;
// Yields the process environment (name, value) whenever it is asked.
using EnvironmentSource = std::function<EnvironmentList()>;

// The environment of this process.
EnvironmentList processEnvironment();

class WinePlatform final : public Platform {
public:
    WinePlatform(std::filesystem::path prefix, EnvironmentSource environment,
                 std::filesystem::path programFolder, std::string programFileName = "menuvane");
    WinePlatform(std::filesystem::path prefix, EnvironmentList environment,
                 std::filesystem::path programFolder, std::string programFileName = "menuvane");
    ~WinePlatform() override;

    // The prefix of this user: WINEPREFIX, else ~/.wine.
    static std::filesystem::path defaultPrefix(const EnvironmentList& environment);

    const std::filesystem::path& prefix() const { return prefix_; }

    // Relative paths are taken relative to this folder; unset: the process's
    // current folder.
    void setCurrentFolder(std::filesystem::path folder) { currentFolder_ = std::move(folder); }

    std::optional<std::string> environment(const std::string& name) const override;
    bool fileExists(const std::string& windowsPath) const override;
    bool folderExists(const std::string& windowsPath) const override;
    // The prefix exists (its drive links or its drive C:).
    bool hasDriveLetters() const override;
    // The prefix's drive links (".../dosdevices/c:"), so that a dialog shows
    // them by letter and what is picked through them maps back to the letter.
    std::vector<std::pair<char, std::string>> driveFolders() const override;
    std::optional<std::string> registryValue(RegistryHive hive, const std::string& key,
                                             const std::string& valueName) const override;
    std::string programFolder() const override;
    std::string programFileName() const override { return programFileName_; }
    std::string toHostPath(const std::string& windowsPath) const override;
    std::string toWindowsPath(const std::string& hostPath) const override;

private:
    struct Caches;
    const WineRegistryData& machineRegistry() const;
    const WineRegistryData& userRegistry() const;
    std::filesystem::path currentFolder() const;
    std::optional<std::filesystem::path> mapPath(const std::string& windowsPath) const;
    std::optional<std::string> processVariable(const std::string& name) const;
    std::optional<std::string> userFolderVariable(const std::string& name) const;
    std::optional<std::string> sessionVariable(const std::string& name, int depth) const;
    std::string expandVariables(const std::string& text, int depth) const;

    std::filesystem::path prefix_;
    EnvironmentSource environment_;
    std::filesystem::path programFolder_;
    std::string programFileName_;
    std::optional<std::filesystem::path> currentFolder_;
    std::unique_ptr<Caches> caches_;  // parsed system.reg and user.reg, folder listings
};

}  // namespace mv::host
