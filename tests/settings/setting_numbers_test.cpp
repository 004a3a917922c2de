/*
 * Pins down how setting texts become numbers and numbers become texts again. ReadNumber turns the
 * start of a text into a double, the To functions round or narrow that double to the setting's
 * type or refuse with nullopt, and the Format functions write it back. Tables of input and
 * expected result carry the parsing and rounding cases, and the last test joins both directions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "settings/SettingNumbers.h"

using namespace mv::settings;

TEST(SettingNumbers, ReadsTheLeadingNumber) {
    // Parsing stops at the first character that does not fit, and text with no leading number
    // gives 0. An incomplete exponent is dropped, so "1e+" is 1. Hex values that fit 32 bits are
    // read as signed: &H80000008 is 2147483656 - 4294967296 = -2147483640, whereas the nine digits
    // of &H100000000 stay positive.
    const std::pair<const char*, double> cases[] = {
        {"1", 1},
        {"0", 0},
        {"", 0},
        {"abc", 0},
        {"   42", 42},
        {"\t7", 7},
        {"-2147483640", -2147483640.0},
        {"+5", 5},
        {"12abc", 12},
        {"12 34", 12},
        {"3.25", 3.25},
        {".5", 0.5},
        {"5.", 5},
        {"-.5", -0.5},
        {"1e3", 1000},
        {"1.5E+2", 150},
        {"2e-1", 0.2},
        {"1e", 1},
        {"1e+", 1},
        {"-", 0},
        {".", 0},
        {"- 5", 0},
        {"&H10", 16},
        {"&hFF", 255},
        {"&H", 0},
        {"&Hxyz", 0},
        {"&H1G", 1},
        {"&O17", 15},
        {"&o8", 0},
        {"&X1", 0},
        {"&H80000008", -2147483640.0},
        {"&HFFFFFFFF", -1},
        {"&H100000000", 4294967296.0},
        {"1,5", 1},  // no thousands or comma decimals
        {"1e400", std::numeric_limits<double>::infinity()},
        {"-1e400", -std::numeric_limits<double>::infinity()},
        {"1e-400", 0},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ReadNumber(text), expected) << '"' << text << '"';
}

TEST(SettingNumbers, RoundsHalfToEven) {
    const std::pair<double, double> cases[] = {
        {0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},   {-0.5, 0}, {-1.5, -2},
        {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7},
    };
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. For -0.5 a negative zero
    // would pass too, as it compares equal to 0.
    for (const auto& [value, expected] : cases) EXPECT_EQ(RoundHalfEven(value), expected) << value;
}

TEST(SettingNumbers, FitsSettingsOrRefuses) {
    EXPECT_EQ(ToInt16(32767), 32767);
    EXPECT_EQ(ToInt16(-32768), -32768);
    // Rounding comes before the range check, which is why 32767.4 still fits.
    EXPECT_EQ(ToInt16(32767.4), 32767);
    EXPECT_EQ(ToInt16(32767.5), std::nullopt);  // rounds to 32768
    EXPECT_EQ(ToInt16(-32769), std::nullopt);
    EXPECT_EQ(ToInt16(16.5), 16);
    EXPECT_EQ(ToInt32(-2147483640.0), -2147483640);
    EXPECT_EQ(ToInt32(2147483647.0), 2147483647);
    EXPECT_EQ(ToInt32(2147483648.0), std::nullopt);
    EXPECT_EQ(ToInt32(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(ToFloat(1234.5), 1234.5f);
    // Finite as a double, but far above the largest float of about 3.4e38.
    EXPECT_EQ(ToFloat(1e300), std::nullopt);
    EXPECT_EQ(ToFloat(-std::numeric_limits<double>::infinity()), std::nullopt);
}

TEST(SettingNumbers, WrittenNumbersReadBackTheSame) {
    EXPECT_EQ(FormatInteger(-2147483640), "-2147483640");
    EXPECT_EQ(FormatInteger(16), "16");
    EXPECT_EQ(FormatFloat(7500.0f), "7500");
    EXPECT_EQ(FormatFloat(-120.5f), "-120.5");
    // Values such as 1/3 have no short decimal form, so the text must carry enough digits to find
    // the very same float again; the comparison is exact, without tolerance.
    for (float f : {0.0f, 1.0f / 3.0f, 4102.5f, -15.0f, 123456.789f, 3.0e7f})
        EXPECT_EQ(ToFloat(ReadNumber(FormatFloat(f))), f) << FormatFloat(f);
}
