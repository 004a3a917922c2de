// 8-bit code pages as the system's converters give them: every byte sequence
// read and written back unchanged, double-byte characters never split, and
// profile files read and written in the code page they are in.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/CodePage.h"
#include "core/Encoding.h"
#include "core/IniFile.h"
#include "host/CodePages.h"

namespace mv {
namespace {

using encoding::CodePage;
using encoding::CodePageRef;

CodePageRef page(unsigned id) {
    CodePageRef p = host::loadCodePage(id);
    EXPECT_TRUE(p) << "the system has no converter for code page " << id;
    return p;
}

class EveryCodePage : public ::testing::TestWithParam<unsigned> {};

TEST_P(EveryCodePage, AnyBytesReadAndWrittenBackAreTheSameBytes) {
    const CodePageRef cp = page(GetParam());
    ASSERT_TRUE(cp);
    std::mt19937 random(GetParam());
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::vector<std::string> samples = {all};
    // Random runs of high bytes: lead bytes before every kind of second byte,
    // and lead bytes at the end.
    for (int i = 0; i < 300; ++i) {
        std::string s;
        const int n = 1 + static_cast<int>(random() % 12);
        for (int k = 0; k < n; ++k)
            s += static_cast<char>(random() % 3 ? 0x80 + random() % 128 : random() % 128);
        samples.push_back(s);
    }
    for (const std::string& bytes : samples) {
        const std::string utf8 = cp->toUtf8(bytes);
        EXPECT_TRUE(encoding::isValidUtf8(utf8));
        std::string back;
        ASSERT_TRUE(cp->fromUtf8(utf8, back));
        EXPECT_EQ(back, bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(CodePages, EveryCodePage,
                         ::testing::Values(874u, 1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u,
                                           1258u, 932u, 936u, 949u, 950u));

TEST(CodePages, KnownCharactersOfEachScript) {
    struct Case {
        unsigned id;
        std::string bytes, utf8;
    };
    const Case cases[] = {
        {1251, "\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB", "Программы"},
        {1250, "Za\xBF\xF3\xB3\xE6", "Zażółć"},
        {1253, "\xC5\xF1\xE3\xE1\xEB\xE5\xDF\xE1", "Εργαλεία"},
        {1254, "\xDE\xFD\xF0", "Şığ"},
        {932, "\x95\x5C\x83\x5C\x94\x5C", "表ソ能"},
        {936, "\xBC\xC6\xCB\xE3\xBB\xFA", "计算机"},
        {949, "\xC7\xD1\xB1\xB9", "한국"},
        {950, "\xA4\xA4\xA4\xE5", "中文"},
        {874, "\xE4\xB7\xC2", "ไทย"},
    };
    for (const Case& c : cases) {
        const CodePageRef cp = page(c.id);
        ASSERT_TRUE(cp);
        EXPECT_EQ(cp->toUtf8(c.bytes), c.utf8) << c.id;
        std::string bytes;
        EXPECT_TRUE(cp->fromUtf8(c.utf8, bytes)) << c.id;
        EXPECT_EQ(bytes, c.bytes) << c.id;
    }
    // What a code page lacks has no bytes in it.
    std::string out;
    EXPECT_FALSE(page(1251)->fromUtf8("表", out));
    EXPECT_FALSE(page(932)->fromUtf8("Ŝ", out));
    // 1252's undefined bytes read as C1 controls, as Windows reads them.
    EXPECT_EQ(page(1252)->toUtf8("\x81\x8D"), "\u0081\u008d");
}

TEST(CodePages, SecondBytesAreNeverTakenForCharactersOfTheirOwn) {
    const CodePageRef sjis = page(932);
    ASSERT_TRUE(sjis);
    // ゾ is 83 5D, ー is 81 5B: the "]" of the header comes after them.
    EXPECT_EQ(sjis->find("\x83\x5D\x81\x5B]", ']'), 4u);
    EXPECT_EQ(sjis->find("a]", ']'), 1u);
    // A first byte before a byte that makes no character with it is a byte of its own.
    EXPECT_EQ(sjis->find("\x81\x7F]", ']'), 2u);
    EXPECT_EQ(sjis->find("\x81]", ']'), std::string::npos);  // 81 5D is a dash
    EXPECT_EQ(page(1251)->find("\xDD]", ']'), 1u);

    // A first byte that stood alone, with text put after it that would pair
    // with it, has no bytes that read back as it: a profile marks it UTF-8.
    std::string alone;
    encoding::appendUtf8(alone, CodePage::escapeOf(0x81));
    std::string bytes;
    EXPECT_TRUE(sjis->fromUtf8(alone + "\x7F", bytes));
    EXPECT_FALSE(sjis->fromUtf8(alone + "A", bytes));
    IniFile ini = IniFile::fromBytes("[user]\r\n", sjis);
    ASSERT_TRUE(ini.write("user", "menu1", alone + "A"));
    EXPECT_EQ(IniFile::fromBytes(ini.toBytes(), sjis).read("user", "menu1", ""), alone + "A");
}

TEST(CodePages, WineTakesTheCodePageFromTheLocaleName) {
    const std::pair<const char*, unsigned> cases[] = {
        {"ru_RU.UTF-8", 1251},
        {"uk_UA.UTF-8", 1251},
        {"ja_JP.UTF-8", 932},
        {"ja_JP.eucJP", 932},
        {"zh_CN.UTF-8", 936},
        {"zh_TW.UTF-8", 950},
        {"zh_HK.UTF-8", 950},
        {"ko_KR.UTF-8", 949},
        {"pl_PL.UTF-8", 1250},
        {"cs_CZ", 1250},
        {"el_GR.UTF-8", 1253},
        {"tr_TR.UTF-8", 1254},
        {"he_IL.UTF-8", 1255},
        {"ar_EG.UTF-8", 1256},
        {"lt_LT.UTF-8", 1257},
        {"vi_VN", 1258},
        {"th_TH.UTF-8", 874},
        {"sr_RS@latin", 1250},
        {"sr_RS", 1251},
        {"de_DE.UTF-8", 1252},
        {"en_US.UTF-8", 1252},
        {"C", 1252},
        {"C.UTF-8", 1252},
        {"POSIX", 1252},
        {"", 1252},
    };
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(host::codePageForLocale(locale), expected) << locale;
}

TEST(CodePages, FontScriptsNameTheirCodePages) {
    EXPECT_EQ(host::codePageForCharset(204), 1251u);
    EXPECT_EQ(host::codePageForCharset(128), 932u);
    EXPECT_EQ(host::codePageForCharset(0), 1252u);
    EXPECT_EQ(host::codePageForCharset(1), std::nullopt);  // the default set names none
}

// Profile files in a double-byte code page: a header is split at its own
// "]", not at a second byte; names and values read and write in the file's
// code page; a value the code page cannot hold is marked UTF-8.
TEST(CodePageProfiles, ShiftJisHeadersKeysAndValues) {
    const CodePageRef sjis = page(932);
    ASSERT_TRUE(sjis);
    const std::string bytes =
        "[\x83\x5D\x81\x5B\x83\x93]\r\n"  // [ゾーン]
        "\x95\x5C\x8E\xA6=\x94\x5C\r\n"   // 表示=能
        "[user]\r\n"
        "menu1=\x95\x5C\r\n";  // 表
    IniFile ini = IniFile::fromBytes(bytes, sjis);
    EXPECT_TRUE(ini.hasSection("ゾーン"));
    EXPECT_EQ(ini.read("ゾーン", "表示", ""), "能");
    EXPECT_EQ(ini.read("user", "menu1", ""), "表");

    ASSERT_TRUE(ini.write("user", "menu2", "ソフト"));
    ASSERT_TRUE(ini.write("user", "menu3", "Ŝ"));
    const std::string written = ini.toBytes();
    EXPECT_NE(written.find("menu2=\x83\x5C\x83\x74\x83\x67\r\n"), std::string::npos);
    EXPECT_NE(written.find("menu3=\xEF\xBB\xBF\xC5\x9C\r\n"), std::string::npos);
    const IniFile back = IniFile::fromBytes(written, sjis);
    EXPECT_EQ(back.read("user", "menu2", ""), "ソフト");
    EXPECT_EQ(back.read("user", "menu3", ""), "Ŝ");
    // The same bytes in Windows-1252 are other text, but the same bytes.
    const IniFile western = IniFile::fromBytes(bytes, CodePage::windows1252());
    EXPECT_EQ(western.read("user", "menu1", ""), "\u2022\\");
    EXPECT_EQ(western.toBytes(), bytes);
}

TEST(CodePageProfiles, FilesTakeTheActiveCodePageWhenTheyAreRead) {
    struct Restore {
        ~Restore() { encoding::setActiveCodePage(nullptr); }
    } restore;
    encoding::setActiveCodePage(page(1251));
    const IniFile ini = IniFile::fromBytes("[user]\r\nmenu1=\xC1\xEB\xEE\xEA\xED\xEE\xF2\r\n");
    EXPECT_EQ(ini.codePage().id(), 1251u);
    EXPECT_EQ(ini.read("user", "menu1", ""), "Блокнот");
    EXPECT_EQ(encoding::ansiToUtf8("\xC1"), "Б");
    // A file keeps the code page it was read in.
    encoding::setActiveCodePage(nullptr);
    EXPECT_EQ(ini.read("user", "menu1", ""), "Блокнот");
    EXPECT_EQ(encoding::ansiToUtf8("\xC1"), "Á");
}

}  // namespace
}  // namespace mv
