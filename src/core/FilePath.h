#pragma once
// File names inside the program are UTF-8. On Windows a std::filesystem::path
// made from a narrow string would read it in the ANSI code page, and fopen
// cannot open names outside it; these helpers go through the wide-character
// calls there and are plain conversions elsewhere.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace mv {

std::filesystem::path pathFromUtf8(std::string_view utf8);
std::string pathToUtf8(const std::filesystem::path& path);

// One spelling of a host path for telling whether two names are one file.
std::string sameFileKey(const std::string& hostPath);

// std::fopen for a UTF-8 name (mode as for fopen, e.g. "rb", "wbx").
std::FILE* openFile(const std::filesystem::path& path, const char* mode);

}  // namespace mv
