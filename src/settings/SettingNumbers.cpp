#include "settings/SettingNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace mv::settings {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v >= 0 && v < base ? v : -1;
}

// "&H..." or "&O..." after the ampersand's letter; digits up to the first
// character that is not one.
double readRadix(std::string_view digits, int base) {
    double value = 0;
    for (char c : digits) {
        const int d = digitValue(c, base);
        if (d < 0) break;
        value = value * base + d;
    }
    if (value <= 4294967295.0) {
        const auto bits = static_cast<std::uint32_t>(value);
        return static_cast<double>(static_cast<std::int32_t>(bits));
    }
    return value;
}

}  // namespace

double ReadNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    text.remove_prefix(i);

    if (text.size() >= 2 && text[0] == '&') {
        if (text[1] == 'H' || text[1] == 'h') return readRadix(text.substr(2), 16);
        if (text[1] == 'O' || text[1] == 'o') return readRadix(text.substr(2), 8);
        return 0;
    }

    bool negative = false;
    std::size_t p = 0;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    const std::size_t start = p;
    std::size_t mantissaDigits = 0;
    while (p < text.size() && isDigit(text[p])) ++p, ++mantissaDigits;
    if (p < text.size() && text[p] == '.') {
        ++p;
        while (p < text.size() && isDigit(text[p])) ++p, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return 0;
    // An exponent counts only when it has digits: "1e" reads as 1.
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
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
    if (ec == std::errc::result_out_of_range) {
        // Too large is infinite (it then fits no setting); too small is zero.
        const auto e = number.find_first_of("eE");
        const bool tiny = e != std::string::npos && e + 1 < number.size() && number[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double down = std::floor(value);
    const double fraction = value - down;
    if (fraction < 0.5) return down;
    if (fraction > 0.5) return down + 1;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

std::optional<std::int16_t> ToInt16(double value) {
    const double r = RoundHalfEven(value);
    if (!(r >= -32768.0 && r <= 32767.0)) return std::nullopt;
    return static_cast<std::int16_t>(r);
}

std::optional<std::int32_t> ToInt32(double value) {
    const double r = RoundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

std::optional<float> ToFloat(double value) {
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(value);
}

std::string FormatInteger(std::int64_t value) { return std::to_string(value); }

std::string FormatFloat(float value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

}  // namespace mv::settings
