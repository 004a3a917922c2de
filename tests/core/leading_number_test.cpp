// The one reading of a number at the start of a text, in the syntax of each
// of its callers: settings::ReadNumber (the settings file), tc::LenientNumber
// (Totalcmd.inc) and ui::LeadingNumber (the property panel's fields).
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>

#include "core/Text.h"

namespace mv {
namespace {

// Blanks and tabs skipped; "&H" and "&O" numbers.
const NumberSyntax SettingsFile{.blanks = " \t", .radixPrefixes = true};
// Nothing skipped (the caller trims the value).
const NumberSyntax IncFile{};
// Blanks skipped; whole numbers only. The panel turns more than 10 digits into -100.
const NumberSyntax PanelField{.blanks = " ", .fraction = false};

// Expected where the number is too large for a double, as in "1e400". Infinity compares equal to
// itself, so these rows need no special check.
constexpr double Infinity = std::numeric_limits<double>::infinity();

struct Case {
    // Only for the failure message, to tell apart rows that share a text, such as "&H10", which
    // gives 16 in one syntax and 0 in the others.
    const char* syntaxName;
    // A reference to one of the constants above, so rows with the same syntax share one object.
    const NumberSyntax& syntax;
    std::string text;
    double value;
    // Counts the digits of the number itself, leading zeros included, but not the sign, the point,
    // the prefix or the exponent: "0025" has 4, "1.5E+2" has 2 and "&H10" has 2. Zero digits is
    // how a caller tells "no number" from a real 0, as the value is 0 for both "abc" and "0".
    std::size_t digits;
};

// Reading stops at the first character that doesn't fit and keeps what came before: "1e+" has no
// exponent digits and stays 1, and "0x10" is the number 0 with one digit. Radix numbers that fit
// in 32 bits are taken as signed: &H80000008 is 2147483656, less 4294967296 gives -2147483640. One
// digit more, as in &H100000000, and the value stays positive.
const Case cases[] = {
    {"settings", SettingsFile, "1", 1, 1},
    {"settings", SettingsFile, "0", 0, 1},
    {"settings", SettingsFile, "", 0, 0},
    {"settings", SettingsFile, "abc", 0, 0},
    {"settings", SettingsFile, "   42", 42, 2},
    {"settings", SettingsFile, "\t7", 7, 1},
    {"settings", SettingsFile, "-2147483640", -2147483640.0, 10},
    {"settings", SettingsFile, "+5", 5, 1},
    {"settings", SettingsFile, "12abc", 12, 2},
    {"settings", SettingsFile, "12 34", 12, 2},
    {"settings", SettingsFile, "3.25", 3.25, 3},
    {"settings", SettingsFile, ".5", 0.5, 1},
    {"settings", SettingsFile, "5.", 5, 1},
    {"settings", SettingsFile, "-.5", -0.5, 1},
    {"settings", SettingsFile, "1e3", 1000, 1},
    {"settings", SettingsFile, "1.5E+2", 150, 2},
    {"settings", SettingsFile, "2e-1", 0.2, 1},
    {"settings", SettingsFile, "1e", 1, 1},
    {"settings", SettingsFile, "1e+", 1, 1},
    {"settings", SettingsFile, "-", 0, 0},
    {"settings", SettingsFile, ".", 0, 0},
    {"settings", SettingsFile, "- 5", 0, 0},
    {"settings", SettingsFile, "&H10", 16, 2},
    {"settings", SettingsFile, "&hFF", 255, 2},
    {"settings", SettingsFile, "&H", 0, 0},
    {"settings", SettingsFile, "&Hxyz", 0, 0},
    {"settings", SettingsFile, "&H1G", 1, 1},
    {"settings", SettingsFile, "&O17", 15, 2},
    {"settings", SettingsFile, "&o8", 0, 0},
    {"settings", SettingsFile, "&X1", 0, 0},
    {"settings", SettingsFile, "&H80000008", -2147483640.0, 8},
    {"settings", SettingsFile, "&HFFFFFFFF", -1, 8},
    {"settings", SettingsFile, "&H100000000", 4294967296.0, 9},
    {"settings", SettingsFile, "1,5", 1, 1},
    {"settings", SettingsFile, "1e400", Infinity, 1},
    {"settings", SettingsFile, "-1e400", -Infinity, 1},
    {"settings", SettingsFile, "1e-400", 0, 1},

    {"inc", IncFile, "12", 12, 2},
    {"inc", IncFile, "12abc", 12, 2},
    {"inc", IncFile, "-3", -3, 1},
    {"inc", IncFile, "+4", 4, 1},
    {"inc", IncFile, "1.5x", 1.5, 2},
    {"inc", IncFile, ".5", 0.5, 1},
    {"inc", IncFile, "2e3", 2000, 1},
    {"inc", IncFile, "2e", 2, 1},
    {"inc", IncFile, "1e-99999", 0, 1},
    {"inc", IncFile, "1e999999", Infinity, 1},
    {"inc", IncFile, "abc", 0, 0},
    {"inc", IncFile, "", 0, 0},
    {"inc", IncFile, "-", 0, 0},
    {"inc", IncFile, "0x10", 0, 1},
    {"inc", IncFile, " 5", 0, 0},    // no blanks skipped
    {"inc", IncFile, "&H10", 0, 0},  // no "&H" numbers

    {"panel", PanelField, "3", 3, 1},
    {"panel", PanelField, "  25", 25, 2},
    {"panel", PanelField, "\t3", 0, 0},  // only blanks skipped
    {"panel", PanelField, "-1", -1, 1},
    {"panel", PanelField, "+2", 2, 1},
    {"panel", PanelField, "0025", 25, 4},
    {"panel", PanelField, "2.5", 2, 1},  // no decimal part
    {"panel", PanelField, "1e3", 1, 1},  // no exponent
    {"panel", PanelField, "abc", 0, 0},
    {"panel", PanelField, "", 0, 0},
    {"panel", PanelField, "-", 0, 0},
    {"panel", PanelField, "&H10", 0, 0},
    {"panel", PanelField, "1234567890", 1234567890.0, 10},
    {"panel", PanelField, "-1234567890", -1234567890.0, 10},
    {"panel", PanelField, "12345678901", 12345678901.0, 11},  // the panel's -100
};

// The rows run in one test with EXPECT, so a single run reports each row that fails.
TEST(ScanLeadingNumber, EachCallersSyntax) {
    for (const Case& c : cases) {
        const ScannedNumber number = ScanLeadingNumber(c.text, c.syntax);
        // Compared exactly, without a tolerance: "2e-1" has to give the same double as the literal
        // 0.2.
        EXPECT_EQ(number.value, c.value) << c.syntaxName << ": \"" << c.text << '"';
        EXPECT_EQ(number.digits, c.digits) << c.syntaxName << ": \"" << c.text << '"';
    }
}

}  // namespace
}  // namespace mv
