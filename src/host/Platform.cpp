#include "host/Platform.h"

#include <cstdlib>
#include <filesystem>

namespace mv::host {
namespace {
// Placeholder until the Wine and Windows platforms land.
class PlainPlatform final : public Platform {
public:
    std::optional<std::string> environment(const std::string& name) const override {
        if (const char* v = std::getenv(name.c_str())) return std::string(v);
        return std::nullopt;
    }
    bool fileExists(const std::string& p) const override {
        std::error_code ec;
        return std::filesystem::is_regular_file(p, ec);
    }
    bool folderExists(const std::string& p) const override {
        std::error_code ec;
        return std::filesystem::is_directory(p, ec);
    }
    std::optional<std::string> registryValue(RegistryHive, const std::string&, const std::string&) const override {
        return std::nullopt;
    }
    std::string programFolder() const override { return "."; }
    std::string programFileName() const override { return "menuvane"; }
    std::string toHostPath(const std::string& p) const override { return p; }
    std::string toWindowsPath(const std::string& p) const override { return p; }
};
}  // namespace

std::unique_ptr<Platform> makeSystemPlatform() { return std::make_unique<PlainPlatform>(); }

}  // namespace mv::host
