#pragma once
// Numbers in the settings file: reading them the forgiving way the file has
// always been read, and writing them back in a form that reads the same.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mv::settings {

// The longest leading number of a text: leading blanks skipped, then an
// optional sign, digits, an optional point with digits and an optional
// exponent; "&H" + hexadecimal or "&O" + octal digits. A text that does not
// begin with a number reads as 0. A hexadecimal or octal value that fits in
// 32 bits is taken as a signed 32-bit pattern, so "&H80000008" stands for
// the system colour it names (-2147483640).
double ReadNumber(std::string_view text);

// Nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

// The number rounded to fit a 16-bit or 32-bit setting; nullopt when it does
// not fit (the caller then uses the key's value for a missing key).
std::optional<std::int16_t> ToInt16(double value);
std::optional<std::int32_t> ToInt32(double value);
// The number as a 32-bit float; nullopt when it is out of range.
std::optional<float> ToFloat(double value);

// Plain decimal text: a minus sign for negatives, no blanks, no separators,
// a point as decimal separator whatever the user's locale.
std::string FormatInteger(std::int64_t value);
std::string FormatFloat(float value);

}  // namespace mv::settings
