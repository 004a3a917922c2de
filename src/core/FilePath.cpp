/*
 * Carries names between UTF-8 strings and std::filesystem::path through char8_t strings, which the
 * library takes as UTF-8 on every platform, and builds file opening and name comparison on that.
 */
#include "core/FilePath.h"

#include <system_error>

namespace mv {

std::filesystem::path pathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string pathToUtf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::FILE* openFile(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return ::_wfopen(path.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

std::string sameFileKey(const std::string& hostPath) {
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(pathFromUtf8(hostPath), ec);
    // weakly_canonical also accepts a path whose last parts do not exist; when it fails, the key
    // comes from the spelling alone.
    return ec ? pathToUtf8(pathFromUtf8(hostPath).lexically_normal()) : pathToUtf8(canonical);
}

}  // namespace mv
