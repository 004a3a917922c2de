// Reading keys: the Windows profile rules, on files given as bytes.
#include <gtest/gtest.h>

#include <string>

#include "core/IniFile.h"
#include "core/Markers.h"

using mv::IniFile;

namespace {

// The file content is a std::string and not a char pointer so that rows can hold NUL bytes, with
// the length given explicitly.
struct ReadCase {
    const char* name;
    std::string file;
    std::string section;
    std::string key;
    std::string defaultValue;
    std::string expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. It makes a failing row show its name instead of a dump of the structure.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class IniRead : public testing::TestWithParam<ReadCase> {};

// Serves as the default in rows where an empty result is expected, so that a found empty value
// can't be mistaken for a missing key. It has to be defined above the table, whose initializers
// copy it.
const std::string absent(mv::AbsentMarker);

// The rows fix the order of the steps: the value is cut at a NUL, blanks around it are trimmed,
// then one matching pair of quotes is removed. Blanks inside the quotes therefore survive: two
// blanks, " a ", two blanks gives " a ". With a NUL inside the quotes, the closing quote is lost
// in the cut, so the opening one no longer has a partner and stays: "a. The lengths 13 and 14
// count the NUL and the final CRLF.
const ReadCase readCases[] = {
    {"empty value is not the default", "[user]\r\nmenu1=\r\n", "user", "menu1", absent, ""},
    {"missing key gives the default", "[user]\r\nmenu1=a\r\n", "user", "cmd1", absent, absent},
    {"missing key with empty default", "[user]\r\nmenu1=a\r\n", "user", "cmd1", "", ""},
    {"missing section", "[other]\r\nmenu1=a\r\n", "user", "menu1", "def", "def"},
    {"empty file", "", "user", "menu1", "def", "def"},
    {"default loses trailing blanks only", "", "user", "k", "  def  ", "  def"},
    {"value trimmed", "[s]\r\nk=  two blanks  \r\n", "s", "k", "", "two blanks"},
    {"blanks around the equals sign", "[s]\r\n  k   =  v\r\n", "s", "k", "", "v"},
    {"key in capitals", "[user]\r\nMENU1=Notepad\r\n", "user", "menu1", "", "Notepad"},
    {"header in capitals", "[USER]\r\nmenu1=Notepad\r\n", "user", "menu1", "", "Notepad"},
    {"asked in capitals", "[User]\r\nmenu1=Notepad\r\n", "USER", "MENU1", "", "Notepad"},
    {"double quotes removed", "[s]\r\nk=\"a b \"\r\n", "s", "k", "", "a b "},
    {"single quotes removed", "[s]\r\nk='x'\r\n", "s", "k", "", "x"},
    {"only one pair removed", "[s]\r\nk=\"\"x\"\"\r\n", "s", "k", "", "\"x\""},
    {"quotes of different kinds kept", "[s]\r\nk=\"x'\r\n", "s", "k", "", "\"x'"},
    {"unbalanced quote kept", "[s]\r\nk=\"C:\\a b\\\" /p\r\n", "s", "k", "", "\"C:\\a b\\\" /p"},
    {"lone quote kept", "[s]\r\nk=\"\r\n", "s", "k", "", "\""},
    {"empty quotes give empty text", "[s]\r\nk=\"\"\r\n", "s", "k", absent, ""},
    {"quotes inside blanks", "[s]\r\nk=  \" a \"  \r\n", "s", "k", "", " a "},
    {"text after the first equals sign", "[s]\r\nk=a=b\r\n", "s", "k", "", "a=b"},
    {"tab comment is part of the value", "[s]\r\nk=value\t;comment  \r\n", "s", "k", "", "value\t;comment"},
    {"first of duplicate keys", "[s]\r\nk=1\r\nK=2\r\n", "s", "k", "", "1"},
    {"first of duplicate sections", "[s]\r\nk=1\r\n[s]\r\nk=2\r\n", "s", "k", "", "1"},
    {"key only in a later duplicate section", "[s]\r\na=1\r\n[S]\r\nk=2\r\n", "s", "k", "def", "def"},
    {"semicolon comment is no key", "[s]\r\n;k=1\r\n", "s", ";k", "def", "def"},
    {"hash comment is no key", "[s]\r\n#k=1\r\n", "s", "#k", "def", "def"},
    {"commented key does not hide the real one", "[s]\r\n; k=1\r\nk=2\r\n", "s", "k", "", "2"},
    {"line without equals sign is no key", "[s]\r\nk\r\n", "s", "k", "def", "def"},
    {"keys before any section belong to none", "k=1\r\n[s]\r\n", "s", "k", "def", "def"},
    {"header trimmed", "[  user  ]\r\nmenu1=a\r\n", "user", "menu1", "", "a"},
    {"indented header", "   [user]\r\nmenu1=a\r\n", "user", "menu1", "", "a"},
    {"text after the bracket ignored", "[user] ; start menu\r\nmenu1=a\r\n", "user", "menu1", "", "a"},
    {"header without closing bracket", "[a]\r\nx=1\r\n[Left\r\npath=c:\\\r\n", "left", "path", "", "c:\\"},
    {"unclosed header ends the section before", "[a]\r\nx=1\r\n[Left\r\npath=c:\\\r\n", "a", "path", "def",
     "def"},
    {"glued header is part of the line", "[a]\r\nx=0000[user]\r\nmenu1=m\r\n", "user", "menu1", "def", "def"},
    {"keys after a glued header stay in its section", "[a]\r\nx=0000[user]\r\nmenu1=m\r\n", "a", "menu1", "",
     "m"},
    {"glued header value", "[a]\r\nx=0000[user]\r\n", "a", "x", "", "0000[user]"},
    {"LF line ends", "[s]\nk=v\n", "s", "k", "", "v"},
    {"mixed line ends", "[s]\r\na=1\nk=v\r\n", "s", "k", "", "v"},
    {"no line break at the end", "[s]\r\nk=v", "s", "k", "", "v"},
    {"lone CR is text", "[s]\r\nk=a\rb\r\n", "s", "k", "", "a\rb"},
    // The value ends at a NUL byte, so that it can be written back.
    {"NUL byte in a value", std::string("[s]\r\nk=a \0b\r\n", 13), "s", "k", "", "a"},
    {"NUL byte in a quoted value", std::string("[s]\r\nk=\"a\0b\"\r\n", 14), "s", "k", "", "\"a"},
    {"trailing blanks after a header", "[s]   \r\nk=v\r\n", "s", "k", "", "v"},
    {"empty section name", "[]\r\nk=v\r\n", "", "k", "", "v"},
};

TEST_P(IniRead, FollowsTheProfileRules) {
    const ReadCase& c = GetParam();
    const IniFile ini = IniFile::fromBytes(c.file);
    // The default passes through read as well, which is why a row can expect "  def  " to come
    // back without its trailing blanks.
    EXPECT_EQ(ini.read(c.section, c.key, c.defaultValue), c.expected);
}

// Runs the test above once for each row of the table.
INSTANTIATE_TEST_SUITE_P(Cases, IniRead, testing::ValuesIn(readCases));

TEST(IniReadLimits, LongValuesAreCutTo4095Characters) {
    const std::string longValue(5000, 'a');
    IniFile ini = IniFile::fromBytes("[s]\r\nk=" + longValue + "\r\n");
    // 5000 characters go in and the first 4095 come back, without any error.
    EXPECT_EQ(ini.read("s", "k", ""), longValue.substr(0, 4095));

    // Characters, not bytes: "é" is one character (E9 in the file, two bytes of UTF-8).
    ini = IniFile::fromBytes("[s]\r\nk=" + std::string(5000, '\xE9') + "\r\n");
    // Built from whole characters: 4095 of them make 8190 bytes, so a limit counted in bytes would
    // return about half of this.
    std::string expected;
    for (int i = 0; i < 4095; ++i) expected += "\u00e9";
    EXPECT_EQ(ini.read("s", "k", ""), expected);

    // The cut comes after the quotes are removed, and applies to the default too.
    ini = IniFile::fromBytes("[s]\r\nk=\"" + longValue + "\"\r\n");
    // If the cut came first, the closing quote would be gone, and the result would be the opening
    // quote followed by 4094 letters.
    EXPECT_EQ(ini.read("s", "k", ""), longValue.substr(0, 4095));
    EXPECT_EQ(ini.read("s", "missing", longValue), longValue.substr(0, 4095));
}

TEST(IniReadLimits, OddBytesNeverCrash) {
    std::string bytes;
    // Puts each byte value next to its neighbours four times over, NUL, CR, LF, brackets and the
    // equals sign among them.
    for (int round = 0; round < 4; ++round)
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    // Adds malformed lines: an unclosed header, lone brackets, and equals signs with no key before
    // them. After them comes a real key with a value far beyond the read limit.
    bytes += "\r\n[s\r\n=\r\n[\r\n]\r\n==\r\n[s]\r\nk=" + std::string(100000, '\xFF');
    // The prefix selects the decoder: none gives 8-bit text, FF FE gives UTF-16 LE and EF BB BF
    // gives UTF-8, so the same bytes go through three readers.
    for (const std::string& prefix : {std::string(), std::string("\xFF\xFE"), std::string("\xEF\xBB\xBF")}) {
        IniFile ini = IniFile::fromBytes(prefix + bytes);
        (void)ini.read("s", "k", "");
        (void)ini.read("", "", "");
        // The values read are of no interest here; what counts is that content which can't be
        // decoded is still written back byte for byte.
        EXPECT_EQ(ini.toBytes(), prefix + bytes);
    }
}

TEST(IniReadLimits, ValueAndHasSection) {
    const IniFile ini = IniFile::fromBytes("[user]\r\nmenu1=\r\n[empty]\r\n");
    // Unlike read, value takes no default: an empty entry gives an empty string, while a missing
    // key or section gives std::nullopt.
    EXPECT_EQ(ini.value("user", "menu1"), std::optional<std::string>(""));
    EXPECT_EQ(ini.value("user", "cmd1"), std::nullopt);
    EXPECT_EQ(ini.value("nope", "menu1"), std::nullopt);
    EXPECT_TRUE(ini.hasSection("USER"));
    // A header without keys is enough for the section to exist.
    EXPECT_TRUE(ini.hasSection("empty"));
    EXPECT_FALSE(ini.hasSection("DirMenu"));
}

}  // namespace

namespace {

TEST(IniReadLarge, EveryKeyOfABigSectionIsFound) {
    // The menu1 in [Other] comes first, so a search that ignored section borders would return
    // "elsewhere" for the first item.
    std::string bytes = "[Other]\r\nmenu1=elsewhere\r\n[user]\r\n";
    for (int n = 1; n <= 5000; ++n) {
        const std::string num = std::to_string(n);
        // Odd numbers are written "menu" and even ones "MENU", while the lookups below use other
        // spellings, so matching has to ignore case throughout the section.
        bytes += (n % 2 ? "menu" : "MENU") + num + "=Item " + num + "\r\n";
        bytes += "cmd" + num + "=c" + num + "\r\n";
        // Every tenth item gets a second entry: after "MENU10=Item 10" comes "Menu10=duplicate".
        // The earlier one must win, so an index of the keys may not let later lines overwrite
        // earlier ones.
        if (n % 10 == 0) bytes += "Menu" + num + "=duplicate\r\n";
    }
    bytes += "\xE9t\xE9=caf\xE9\r\n";
    const IniFile ini = IniFile::fromBytes(bytes);
    for (int n = 1; n <= 5000; ++n) {
        const std::string num = std::to_string(n);
        ASSERT_EQ(ini.read("user", "menu" + num, "?"), "Item " + num);
        ASSERT_EQ(ini.read("USER", "Cmd" + num, "?"), "c" + num);
        // No param key was written, so each of these lookups must miss and return the default,
        // even with thousands of similar names around.
        ASSERT_EQ(ini.read("user", "param" + num, "?"), "?");
    }
    // The key is stored as 8-bit bytes but asked for in UTF-8, so names have to be converted
    // before they are compared. It is also the last line of the section.
    EXPECT_EQ(ini.read("user", "\u00e9t\u00e9", ""), "caf\u00e9");
    EXPECT_EQ(ini.read("Other", "menu1", ""), "elsewhere");
}

}  // namespace
