#pragma once
// The platform on Windows itself: the system's environment, file system and
// registry. Paths are Windows paths already; only Qt's "/" separators are
// turned back into "\" for what is stored and shown.
#ifdef _WIN32
#include "host/Platform.h"

namespace mv::host {

class WindowsPlatform final : public Platform {
public:
    std::optional<std::string> environment(const std::string& name) const override;
    bool fileExists(const std::string& windowsPath) const override;
    bool folderExists(const std::string& windowsPath) const override;
    std::optional<std::string> registryValue(RegistryHive hive, const std::string& key,
                                             const std::string& valueName) const override;
    std::string programFolder() const override;
    std::string programFileName() const override;
    std::string toHostPath(const std::string& windowsPath) const override { return windowsPath; }
    std::string toWindowsPath(const std::string& hostPath) const override {
        std::string path = hostPath;
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    }
};

}  // namespace mv::host
#endif
