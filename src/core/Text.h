#pragma once
// Small text helpers shared by the layers.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mv {

// Leading and trailing blanks (spaces) removed, as the profile and menu rules mean.
std::string_view trimBlanks(std::string_view s);
std::string_view trimRightBlanks(std::string_view s);

// ASCII-only case folding, as the file manager compares names.
std::string toLowerAscii(std::string_view s);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
bool startsWithIgnoreCase(std::string_view s, std::string_view prefix);

// Characters of text before the first occurrence of ch (all of it when ch
// does not occur), blanks trimmed.
std::string TextBeforeChar(std::string_view text, char ch);

// %NAME% references replaced by what lookup gives for NAME. Unknown names and
// "%%" stay as written, as Windows leaves them; the closing "%" of an unknown
// name may open the next reference.
std::string ExpandPercentVariables(std::string_view text,
                                   const std::function<std::optional<std::string>(const std::string&)>& lookup);

}  // namespace mv
