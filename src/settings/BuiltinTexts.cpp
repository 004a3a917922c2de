#include "settings/BuiltinTexts.h"

namespace mv::settings {
// Placeholder until the full table lands.
std::optional<std::string> GetBuiltinText(int number) {
    if (number == 3008) return "There is nothing to save!";
    return std::nullopt;
}
MessageTable BuiltinMessages() {
    MessageTable t;
    for (int i = 0; i < MessageCount; ++i) t[i] = GetBuiltinText(FirstMessageNumber + i).value_or("");
    return t;
}
}  // namespace mv::settings
