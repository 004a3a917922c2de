#include "core/Encoding.h"

namespace mv::encoding {
// Placeholder until the encoding tables land.
std::string ansiToUtf8(std::string_view bytes) { return std::string(bytes); }
bool utf8ToAnsi(std::string_view utf8, std::string& out) { out = std::string(utf8); return true; }
std::string utf16LeToUtf8(std::string_view bytes) { return std::string(bytes); }
std::string utf8ToUtf16Le(std::string_view utf8) { return std::string(utf8); }
}  // namespace mv::encoding
