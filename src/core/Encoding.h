#pragma once
#include <string>
#include <string_view>

namespace mv::encoding {

// Windows-1252 bytes to UTF-8; the five unassigned bytes map to the C1
// code points of the same value, so every byte round-trips.
std::string ansiToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252; false when a character has no byte in the code page.
bool utf8ToAnsi(std::string_view utf8, std::string& out);

std::string utf16LeToUtf8(std::string_view bytes);
std::string utf8ToUtf16Le(std::string_view utf8);

}  // namespace mv::encoding
