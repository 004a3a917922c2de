/*
 * Turns setting text into range-checked numbers and numbers back into text; both integer
 * conversions round first and test the range afterwards.
 */
#include "settings/SettingNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/Text.h"

namespace mv::settings {

double ReadNumber(std::string_view text) {
    return ScanLeadingNumber(text, {.blanks = " \t", .radixPrefixes = true}).value;
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double down = std::floor(value);
    const double fraction = value - down;
    if (fraction < 0.5) return down;
    if (fraction > 0.5) return down + 1;
    // A tie goes by the parity of the floor: 2.5 has floor 2 and stays 2, -2.5 has floor -3 and
    // goes up to -2.
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

std::optional<std::int16_t> ToInt16(double value) {
    const double r = RoundHalfEven(value);
    // The negated test makes NaN fail too. 32767.4 rounds to 32767 and fits; 32767.5 rounds to
    // 32768 and does not.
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

std::string FormatInteger(std::int64_t value) {
    return std::to_string(value);
}

std::string FormatFloat(float value) {
    char buffer[64];
    // Without a precision, to_chars gives the shortest digits that read back as the same float.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

}  // namespace mv::settings
