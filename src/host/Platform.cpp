#include "host/Platform.h"

#ifdef _WIN32
#include "host/WindowsPlatform.h"
#else
#include <filesystem>
#include <system_error>

#include "host/WinePlatform.h"
#endif

namespace mv::host {

#ifdef _WIN32

std::unique_ptr<Platform> makeSystemPlatform() {
    return std::make_unique<WindowsPlatform>();
}

#else

// The Wine prefix of this user, the live process environment and the folder
// of the running executable.
std::unique_ptr<Platform> makeSystemPlatform() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path folder = ec ? std::filesystem::current_path(ec) : exe.parent_path();
    const std::string name = exe.empty() ? std::string("menuvane") : exe.filename().string();
    return std::make_unique<WinePlatform>(WinePlatform::defaultPrefix(processEnvironment()),
                                          EnvironmentSource(processEnvironment), folder, name);
}

#endif

}  // namespace mv::host
