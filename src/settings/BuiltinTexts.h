#pragma once
// The program's English texts by number, and the message table.
#include <array>
#include <optional>
#include <string>

namespace mv::settings {

// The built-in text of a number; nullopt when the number has none.
std::optional<std::string> GetBuiltinText(int number);

inline constexpr int FirstMessageNumber = 3000;
inline constexpr int MessageCount = 101;

// Texts of the numbers 3000 to 3100, entry i holding number 3000 + i.
using MessageTable = std::array<std::string, MessageCount>;

// The table filled from the built-in texts (numbers without text: empty).
MessageTable BuiltinMessages();

}  // namespace mv::settings
