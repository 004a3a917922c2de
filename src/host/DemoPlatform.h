#pragma once
// The small made-up machine of the bundled example: its C: drive is a folder
// beside the example copy, holding a few folders and empty programs that the
// example's commands name, so that a newcomer sees found and broken links
// alike without a Total Commander installation. The example's file itself
// and every host path are the real machine's.
#include <filesystem>
#include <map>
#include <string>

#include "host/Platform.h"

namespace mv::host {

class DemoPlatform final : public Platform {
public:
    // real: the machine the program runs on; driveC: the folder that is C:.
    DemoPlatform(const Platform& real, std::filesystem::path driveC);

    // Creates the demo drive's folders and empty programs in driveC (missing
    // ones only); false when it cannot be made.
    static bool createDrive(const std::filesystem::path& driveC);

    std::optional<std::string> environment(const std::string& name) const override;
    bool fileExists(const std::string& windowsPath) const override;
    bool folderExists(const std::string& windowsPath) const override;
    std::optional<std::string> registryValue(RegistryHive hive, const std::string& key,
                                             const std::string& valueName) const override;
    std::string programFolder() const override { return real_.programFolder(); }
    std::string programFileName() const override { return real_.programFileName(); }
    std::string toHostPath(const std::string& windowsPath) const override;
    std::string toWindowsPath(const std::string& hostPath) const override {
        return real_.toWindowsPath(hostPath);
    }

private:
    // The host path of a "C:\..." path on the demo drive; empty for others.
    std::filesystem::path onDrive(const std::string& windowsPath) const;

    const Platform& real_;
    std::filesystem::path driveC_;
    std::map<std::string, std::string> variables_;  // by upper-case name
};

}  // namespace mv::host
