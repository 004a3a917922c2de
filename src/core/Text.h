#pragma once
// Small text helpers shared by the layers.
#include <cstddef>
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
std::string ExpandPercentVariables(
    std::string_view text, const std::function<std::optional<std::string>(const std::string&)>& lookup);

// How the number at the start of a text may be written. Always: an optional
// sign, then digits.
struct NumberSyntax {
    std::string_view blanks;     // characters skipped before the number
    bool fraction = true;        // a point with digits and an exponent ("e-3") may follow
    bool radixPrefixes = false;  // "&H" + hexadecimal or "&O" + octal digits, a value that
                                 // fits in 32 bits taken as a signed 32-bit pattern
};

struct ScannedNumber {
    double value = 0;        // 0 when the text does not begin with a number
    std::size_t digits = 0;  // how many digits were read
};

// The longest number at the start of text. The exponent counts only when it
// has digits ("1e" reads as 1). A number too large for a double reads as
// infinite, one too small as 0.
ScannedNumber ScanLeadingNumber(std::string_view text, const NumberSyntax& syntax);

}  // namespace mv
