#pragma once
// The program's English texts by number, and the message table.
//
// Every caption, tool tip and message of the user interface has a number;
// a language file may replace the text of any number (see Language.h).
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/TextId.h"

namespace mv::settings {

// One entry of the built-in string table.
struct BuiltinText {
    int number;
    std::string_view text;
};

// The whole built-in table, sorted by number.
std::span<const BuiltinText> BuiltinTextTable();

// The built-in text of a number; nullopt when the number has none.
std::optional<std::string> GetBuiltinText(int number);
inline std::optional<std::string> GetBuiltinText(TextId id) {
    return GetBuiltinText(textNumber(id));
}

inline constexpr int FirstMessageNumber = 3000;
inline constexpr int MessageCount = 101;

// Texts of the numbers 3000 to 3100, entry i holding number 3000 + i.
using MessageTable = std::array<std::string, MessageCount>;

// The table filled from the built-in texts (numbers without text: empty).
MessageTable BuiltinMessages();

// Text of message `number` (3000..3100) in a table; empty outside that range.
const std::string& MessageText(const MessageTable& table, int number);
inline const std::string& MessageText(const MessageTable& table, TextId id) {
    return MessageText(table, textNumber(id));
}

// Shown when the chosen language file is missing. It is fixed English text:
// the message table cannot be trusted before a language has been applied.
inline constexpr std::string_view LanguageFileMissingText = "Cannot find language file!";

}  // namespace mv::settings
