/*
 * Checks how readWineRegistryValue looks up one string value in the text of a Wine registry file.
 * Each test builds a small registry text in memory and asks for values by key path and value name,
 * so no Wine installation is needed. A result of nullopt stands for a value that is absent,
 * unreadable or of a type that is not returned as a string.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/WineRegistry.h"

namespace {

const std::string TcKey = "Software\\Ghisler\\Total Commander";

TEST(WineRegistryText, DecodesValuesAsWineWritesThem) {
    // Line ends are mixed on purpose, CRLF and LF, and the hex value runs on to a second line, so
    // the entries after it show that parsing picks up again. InstallDir occurs under two keys to
    // show that a lookup stays within its own section.
    const std::string reg =
        "WINE REGISTRY Version 2\n"
        ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
        "\n#arch=win64\n"
        "\n[Software\\\\Ghisler\\\\Total Commander] 1797167924\r\n"
        "#time=1dd8b047ac57aae\r\n"
        "\"InstallDir\"=\"C:\\\\Tools\\\\TotalCmd\"\r\n"
        "\"IniFileName\"=str(2):\"%APPDATA%\\\\GHISLER\\\\wincmd.ini\"\n"
        "\"Quoted\"=\"say \\\"hi\\\"\"\n"
        "\"Unicode\"=\"d:\\\\\\x424\\x43e\\x442\\x43e\"\n"
        "\"Pair\"=\"\\xd83d\\xde00\"\n"
        "\"Flags\"=dword:00000001\n"
        "\"Blob\"=hex:01,02,\\\n  03,04\n"
        "\"Multi\"=str(7):\"a\\0b\\0\"\n"
        "@=\"default\"\n"
        "\n[Software\\\\Other] 1797167925\n"
        "\"InstallDir\"=\"elsewhere\"\n";

    struct Case {
        std::string key, name;
        std::optional<std::string> expected;
    };
    // Pair checks that two UTF-16 halves become one character: d83d and de00 combine to U+1F600,
    // which is the four UTF-8 bytes F0 9F 98 80. The parent key Software\Ghisler has no section of
    // its own, so a key must match as a whole, not as a prefix.
    const Case cases[] = {
        {TcKey, "InstallDir", "C:\\Tools\\TotalCmd"},
        {"software\\GHISLER\\total commander", "installdir", "C:\\Tools\\TotalCmd"},  // names ignore case
        {"\\" + TcKey + "\\", "InstallDir", "C:\\Tools\\TotalCmd"},
        {TcKey, "IniFileName", "%APPDATA%\\GHISLER\\wincmd.ini"},  // expandable, left unexpanded
        {TcKey, "Quoted", "say \"hi\""},
        {TcKey, "Unicode", "d:\\\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE"},  // d:\Фото in UTF-8
        {TcKey, "Pair", "\xF0\x9F\x98\x80"},
        {TcKey, "Flags", std::nullopt},  // not a string
        {TcKey, "Blob", std::nullopt},
        {TcKey, "Multi", std::nullopt},
        {TcKey, "", "default"},
        {TcKey, "Missing", std::nullopt},
        {"Software\\Ghisler", "InstallDir", std::nullopt},
        {"Software\\Other", "InstallDir", "elsewhere"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mv::host::readWineRegistryValue(reg, c.key, c.name), c.expected)
            << c.key << " / " << c.name;
}

TEST(WineRegistryText, BrokenLinesAreSkipped) {
    // The first header lacks its closing bracket, so the value below it belongs to no key. The bad
    // lines under Ok must not end the section, or B would be lost.
    const std::string reg =
        "[Software\\\\Broken\n"
        "\"A\"=\"never\"\n"
        "[Software\\\\Ok] 1\n"
        "\"Unterminated\"=\"abc\n"
        "\"NoEquals\" \"x\"\n"
        "garbage line\n"
        "\"B\"=\"fine\"\n";
    EXPECT_EQ(mv::host::readWineRegistryValue(reg, "Software\\Broken", "A"), std::nullopt);
    EXPECT_EQ(mv::host::readWineRegistryValue(reg, "Software\\Ok", "Unterminated"), std::nullopt);
    EXPECT_EQ(mv::host::readWineRegistryValue(reg, "Software\\Ok", "B"), "fine");
}

}  // namespace
