/*
 * Trims, compares and expands text, and reads the number at its start, with no use of the locale.
 * The trimming functions return views into the caller's text, which must outlive them; the
 * functions that build text return strings of their own. ScanLeadingNumber hands radix prefixes to
 * readRadix, and otherwise marks out a decimal number before std::from_chars converts it.
 */
#include "core/Text.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace mv {

std::string_view trimBlanks(std::string_view s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

std::string_view trimRightBlanks(std::string_view s) {
    const auto e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string_view{} : s.substr(0, e + 1);
}

static char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string toLowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lowerAscii(c);
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // ASCII folding never changes the length, so unequal sizes settle the answer and the loop can
    // index both texts.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

bool startsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

std::string TextBeforeChar(std::string_view text, char ch) {
    const auto p = text.find(ch);
    return std::string(trimBlanks(p == std::string_view::npos ? text : text.substr(0, p)));
}

std::string ExpandPercentVariables(
    std::string_view text, const std::function<std::optional<std::string>(const std::string&)>& lookup) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto open = text.find('%', pos);
        const auto close = open == std::string_view::npos ? std::string_view::npos : text.find('%', open + 1);
        // No complete reference is left, so the rest, including a lone "%", is copied unchanged.
        if (close == std::string_view::npos) {
            out += text.substr(pos);
            break;
        }
        out += text.substr(pos, open - pos);
        const std::string name(text.substr(open + 1, close - open - 1));
        const auto value = name.empty() ? std::nullopt : lookup(name);
        if (value) {
            out += *value;
            pos = close + 1;
        } else {
            out += '%' + name;
            // Stays on the closing "%" so that it can open the next reference: in "%A%B%" with A
            // unknown, "%A" is copied and B is looked up next. For "%%" the second "%" is likewise
            // handled on the next round.
            pos = close;
        }
    }
    return out;
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    // A digit outside the base gives -1, which ends the number in readRadix: "&O178" stops at the
    // 8 and reads as 15.
    return v >= 0 && v < base ? v : -1;
}

// The digits after "&H" or "&O", up to the first character that is not one.
ScannedNumber readRadix(std::string_view digits, int base) {
    ScannedNumber number;
    for (char c : digits) {
        const int d = digitValue(c, base);
        if (d < 0) break;
        number.value = number.value * base + d;
        ++number.digits;
    }
    // The range test comes first because converting a double that does not fit the integer type is
    // undefined. "&HFFFFFFFF" becomes -1, while "&H100000000" stays 4294967296.
    if (number.value <= 4294967295.0) {
        const auto bits = static_cast<std::uint32_t>(number.value);
        number.value = static_cast<double>(static_cast<std::int32_t>(bits));
    }
    return number;
}

}  // namespace

ScannedNumber ScanLeadingNumber(std::string_view text, const NumberSyntax& syntax) {
    const std::size_t first = text.find_first_not_of(syntax.blanks);
    text.remove_prefix(first == std::string_view::npos ? text.size() : first);

    if (syntax.radixPrefixes && text.size() >= 2 && text[0] == '&') {
        if (text[1] == 'H' || text[1] == 'h') return readRadix(text.substr(2), 16);
        if (text[1] == 'O' || text[1] == 'o') return readRadix(text.substr(2), 8);
        return {};
    }

    bool negative = false;
    std::size_t p = 0;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    // The number starts after the sign, as std::from_chars accepts no leading "+"; the minus is
    // applied at the end.
    const std::size_t start = p;
    std::size_t digits = 0;
    while (p < text.size() && isDigit(text[p])) ++p, ++digits;
    if (syntax.fraction && p < text.size() && text[p] == '.') {
        ++p;
        while (p < text.size() && isDigit(text[p])) ++p, ++digits;
    }
    // Texts such as "-" or "." end here, so the string built below is never empty.
    if (digits == 0) return {};
    if (syntax.fraction && p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        // A second index looks ahead, and p moves only once an exponent digit is found; "1e+"
        // therefore leaves p after the 1.
        std::size_t q = p + 1;
        if (q < text.size() && (text[q] == '+' || text[q] == '-')) ++q;
        if (q < text.size() && isDigit(text[q])) {
            while (q < text.size() && isDigit(text[q])) ++q;
            p = q;
        }
    }

    std::string number(text.substr(start, p - start));
    if (number.front() == '.') number.insert(number.begin(), '0');
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    // std::from_chars leaves value untouched when out of range, so the result is set here:
    // "1e-400" gives 0 and "1e400" infinity.
    if (ec == std::errc::result_out_of_range) {
        const auto e = number.find_first_of("eE");
        const bool tiny = e != std::string::npos && e + 1 < number.size() && number[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return {negative ? -value : value, digits};
}

}  // namespace mv
