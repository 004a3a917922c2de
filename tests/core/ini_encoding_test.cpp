// Encodings of profile files: 8-bit Windows-1252 (every byte round-trips),
// UTF-8 marked values inside 8-bit files, UTF-16 LE and UTF-8 files with a mark.
#include <gtest/gtest.h>

#include <string>

#include "core/Encoding.h"
#include "core/IniFile.h"
#include "support/TempDir.h"

using mv::IniEncoding;
using mv::IniFile;
namespace enc = mv::encoding;

namespace {

const std::string bom8 = "\xEF\xBB\xBF";
const std::string photoFolder = "d:\\\u0424\u043e\u0442\u043e\\";  // d:\Фото\ (Cyrillic)

// UTF-16 LE bytes of ASCII-free or mixed text written in UTF-8 here.
std::string wide(const std::string& utf8) {
    return enc::utf8ToUtf16Le(utf8);
}

TEST(Windows1252, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = enc::ansiToUtf8(all);
    EXPECT_TRUE(enc::isValidUtf8(utf8));
    std::string back;
    ASSERT_TRUE(enc::utf8ToAnsi(utf8, back));
    EXPECT_EQ(back, all);
}

TEST(Windows1252, KnownCharacters) {
    EXPECT_EQ(enc::ansiToUtf8("\x80\xE9\x9F"), "\u20ac\u00e9\u0178");
    // The five unassigned bytes stand for the C1 code points of the same value.
    EXPECT_EQ(enc::ansiToUtf8("\x81\x8D\x8F\x90\x9D"), "\u0081\u008d\u008f\u0090\u009d");
    std::string out;
    EXPECT_FALSE(enc::utf8ToAnsi("\u0424", out));  // Cyrillic is not in the code page
    EXPECT_FALSE(enc::utf8ToAnsi("\u0080", out));  // 0x80 is the euro sign, not U+0080
    EXPECT_FALSE(enc::utf8ToAnsi("\xC3", out));    // broken UTF-8
}

TEST(Utf16, SurrogatesAndBrokenInput) {
    const std::string text = "a\u00e9\u4e2d\U0001F600";
    EXPECT_EQ(enc::utf16LeToUtf8(enc::utf8ToUtf16Le(text)), text);
    EXPECT_EQ(enc::utf16LeToUtf8(std::string("\x00\xD8"
                                             "a\x00",
                                             4)),
              "\ufffd"
              "a");  // unpaired high surrogate
    EXPECT_EQ(enc::utf16LeToUtf8(std::string("a\x00"
                                             "b",
                                             3)),
              "a\ufffd");  // odd last byte
}

TEST(Utf8Helpers, CutAndSanitize) {
    EXPECT_EQ(enc::firstCodePoints("\u00e9\u00e9\u00e9", 2), "\u00e9\u00e9");
    EXPECT_EQ(enc::firstCodePoints("ab", 5), "ab");
    EXPECT_EQ(enc::sanitizeUtf8("ok\u00e9"), "ok\u00e9");
    EXPECT_EQ(enc::sanitizeUtf8("a\xE9z"), "a\u00e9z");
}

TEST(AnsiFile, Windows1252TextReadsAndWrites) {
    IniFile ini = IniFile::fromBytes("[user]\r\nmenu1=Caf\xE9 \x80\r\n");
    EXPECT_EQ(ini.encoding(), IniEncoding::Ansi);
    EXPECT_EQ(ini.read("user", "menu1", ""), "Caf\u00e9 \u20ac");
    ASSERT_TRUE(ini.write("user", "menu2", "na\u00efve \u00fc"));
    EXPECT_EQ(ini.toBytes(), "[user]\r\nmenu1=Caf\xE9 \x80\r\nmenu2=na\xEFve \xFC\r\n");
}

TEST(AnsiFile, C1BytesRoundTrip) {
    const std::string before = "[s]\r\nk=\x81\x8D\x8F\x90\x9D\r\n";
    IniFile ini = IniFile::fromBytes(before);
    const std::string value = ini.read("s", "k", "");
    EXPECT_EQ(value, "\u0081\u008d\u008f\u0090\u009d");
    ASSERT_TRUE(ini.write("s", "k", value));
    EXPECT_EQ(ini.toBytes(), before);
}

TEST(AnsiFile, Windows1251BytesSurviveByteForByte) {
    // "Привет" and "Фото" as a Russian user's file holds them (Windows-1251).
    const std::string hello = "\xCF\xF0\xE8\xE2\xE5\xF2";
    const std::string before =
        "[user]\r\nmenu1=" + hello + "\r\ncmd1=c:\\\xD4\xEE\xF2\xEE\\a.exe\r\n[" + hello + "]\r\nx=1\r\n";
    IniFile ini = IniFile::fromBytes(before);
    // Read as Windows-1252 ...
    const std::string caption = ini.read("user", "menu1", "");
    EXPECT_EQ(caption, "\u00cf\u00f0\u00e8\u00e2\u00e5\u00f2");
    EXPECT_EQ(ini.read(enc::ansiToUtf8(hello), "x", ""), "1");
    // ... and written back as the same bytes.
    ASSERT_TRUE(ini.replaceSection("user", {{"menu1", caption}, {"cmd1", ini.read("user", "cmd1", "")}}));
    const std::string after = ini.toBytes();
    EXPECT_EQ(after, "[" + hello + "]\r\nx=1\r\n[user]\r\nmenu1=" + hello +
                         "\r\ncmd1=c:\\\xD4\xEE\xF2\xEE\\a.exe\r\n");
}

TEST(AnsiFile, SetEncodingLineSurvives) {
    const std::string marker = "SetEncoding=\xE4\xF6.do.not.remove";
    const std::string before = "[Configuration]\r\n" + marker + "\r\nUseIniInProgramDir=7\r\n";
    IniFile ini = IniFile::fromBytes(before);
    EXPECT_EQ(ini.read("Configuration", "SetEncoding", ""), "\u00e4\u00f6.do.not.remove");
    ASSERT_TRUE(ini.write("Configuration", "UseIniInProgramDir", "1"));
    ASSERT_TRUE(ini.write("Configuration", "New", "x"));
    EXPECT_EQ(ini.toBytes(), "[Configuration]\r\n" + marker + "\r\nUseIniInProgramDir=1\r\nNew=x\r\n");
}

TEST(AnsiFile, Utf8MarkedValues) {
    const std::string before = "[DirMenu]\r\n17=" + bom8 + photoFolder + "\r\nmenu1=" + bom8 +
                               "\u4e2d\u6587\r\nbroken=" + bom8 + "\xE9\r\n";
    IniFile ini = IniFile::fromBytes(before);
    EXPECT_EQ(ini.read("DirMenu", "17", ""), photoFolder);
    EXPECT_EQ(ini.read("DirMenu", "menu1", ""), "\u4e2d\u6587");
    // Not UTF-8 after the mark: the whole value is 8-bit text.
    EXPECT_EQ(ini.read("DirMenu", "broken", ""), "\u00ef\u00bb\u00bf\u00e9");

    // Values the code page holds are plain 8-bit text; others get the mark.
    ASSERT_TRUE(ini.write("DirMenu", "plain", "Caf\u00e9"));
    ASSERT_TRUE(ini.write("DirMenu", "wide", photoFolder));
    // A value whose 8-bit bytes would start with the mark is marked, so it reads back the same.
    ASSERT_TRUE(ini.write("DirMenu", "tricky", "\u00ef\u00bb\u00bfx"));
    EXPECT_EQ(ini.toBytes(), before + "plain=Caf\xE9\r\nwide=" + bom8 + photoFolder + "\r\ntricky=" + bom8 +
                                 "\u00ef\u00bb\u00bfx\r\n");
    EXPECT_EQ(ini.read("DirMenu", "tricky", ""), "\u00ef\u00bb\u00bfx");
    EXPECT_EQ(ini.read("DirMenu", "wide", ""), photoFolder);
}

TEST(AnsiFile, MarkNotFollowedByUtf8IsWrittenBackAsItWas) {
    // The value reads as 8-bit text (the mark's three bytes included); writing
    // that text back, as a menu save does, must give the same bytes.
    const std::string before = "[user]\r\nmenu1=" + bom8 + "\xE9t\xE9\r\n";
    IniFile ini = IniFile::fromBytes(before);
    const std::string value = ini.read("user", "menu1", "");
    ASSERT_EQ(value, "\u00ef\u00bb\u00bf\u00e9t\u00e9");
    ASSERT_TRUE(ini.write("user", "menu1", value));
    EXPECT_EQ(ini.toBytes(), before);
    ASSERT_TRUE(ini.replaceSection("user", {{"menu1", value}}));
    EXPECT_EQ(ini.toBytes(), before);
}

TEST(AnsiFile, NamesOutsideTheCodePageAreRefused) {
    IniFile ini = IniFile::fromBytes("[s]\r\n");
    EXPECT_FALSE(ini.write("s", "\u0424", "v"));
    EXPECT_FALSE(ini.write("\u0424", "k", "v"));
    EXPECT_EQ(ini.toBytes(), "[s]\r\n");
    EXPECT_TRUE(ini.write("s", "k\u00e9", "v"));
    EXPECT_EQ(ini.toBytes(), "[s]\r\nk\xE9=v\r\n");
}

TEST(Utf16File, RoundTripKeepsMarkAndUnchangedLines) {
    const std::string before = "\xFF\xFE" + wide(
                                                "[Configuration]\r\nLang=\u0420\u0443\u0441\r\n[user]\r\n"
                                                "menu1=\u4e2d\U0001F600\r\ncmd1=a.exe\r\n[Other]\nx=1");
    IniFile ini = IniFile::fromBytes(before);
    EXPECT_EQ(ini.encoding(), IniEncoding::Utf16Le);
    EXPECT_EQ(ini.toBytes(), before);
    EXPECT_EQ(ini.read("USER", "MENU1", ""), "\u4e2d\U0001F600");
    EXPECT_EQ(ini.read("configuration", "lang", ""), "\u0420\u0443\u0441");
    EXPECT_EQ(ini.read("Other", "x", ""), "1");

    ASSERT_TRUE(ini.write("user", "cmd1", photoFolder));
    ASSERT_TRUE(ini.write("New", "k", "v"));
    EXPECT_EQ(ini.toBytes(), "\xFF\xFE" + wide("[Configuration]\r\nLang=\u0420\u0443\u0441\r\n[user]\r\n"
                                               "menu1=\u4e2d\U0001F600\r\ncmd1=" +
                                               photoFolder + "\r\n[Other]\nx=1\r\n[New]\r\nk=v\r\n"));
    ini.deleteSection("user");
    EXPECT_EQ(ini.toBytes(), "\xFF\xFE" + wide("[Configuration]\r\nLang=\u0420\u0443\u0441\r\n"
                                               "[Other]\nx=1\r\n[New]\r\nk=v\r\n"));
}

TEST(Utf16File, LfFileAndBrokenUnits) {
    // An unpaired surrogate in an unchanged line is kept as it was.
    const std::string odd = std::string("\x00\xD8", 2);
    const std::string before = "\xFF\xFE" + wide("[s]\n") + odd + wide("=x\nk=1\n");
    IniFile ini = IniFile::fromBytes(before);
    EXPECT_EQ(ini.read("s", "k", ""), "1");
    ASSERT_TRUE(ini.write("s", "k", "2"));
    ASSERT_TRUE(ini.write("s", "n", "3"));
    EXPECT_EQ(ini.toBytes(), "\xFF\xFE" + wide("[s]\n") + odd + wide("=x\nk=2\nn=3\n"));
}

TEST(Utf16File, OddLastByteDoesNotShiftWhatIsAdded) {
    // A file cut in the middle of its last character: what is added after it
    // must still start on a character boundary, or the menu written there
    // would read as garbage.
    const std::string before = "\xFF\xFE" + wide("[a]\r\nx=1\r\n") + "y";
    IniFile ini = IniFile::fromBytes(before);
    ASSERT_TRUE(ini.replaceSection("user", {{"menu1", "Notepad"}}));
    const IniFile reread = IniFile::fromBytes(ini.toBytes());
    EXPECT_EQ(reread.read("user", "menu1", ""), "Notepad");
    EXPECT_EQ(reread.read("a", "x", ""), "1");
    EXPECT_EQ(ini.toBytes().substr(0, before.size()), before);
}

TEST(Utf8BomFile, ReadsAndWritesUtf8KeepingTheMark) {
    const std::string before = bom8 + "[user]\r\nmenu1=\u0424\u043e\u0442\u043e\r\nbad=\xE9\r\n";
    IniFile ini = IniFile::fromBytes(before);
    EXPECT_EQ(ini.encoding(), IniEncoding::Utf8Bom);
    EXPECT_EQ(ini.read("user", "menu1", ""), "\u0424\u043e\u0442\u043e");
    EXPECT_EQ(ini.read("user", "bad", ""), "\u00e9");  // stray 8-bit byte read as Windows-1252
    ASSERT_TRUE(ini.write("user", "menu2", "\u4e2d"));
    ASSERT_TRUE(ini.write("\u0424", "k", "v"));  // any name fits UTF-8
    EXPECT_EQ(ini.toBytes(), before + "menu2=\u4e2d\r\n[\u0424]\r\nk=v\r\n");
}

}  // namespace

// A big-endian file would be read as 8-bit text, and a save would append
// 8-bit lines to it: it is refused, and the file stays as it is.
TEST(IniEncoding, Utf16BigEndianIsRefusedNotMisread) {
    mv::test::TempDir dir;
    std::string bytes("\xFE\xFF", 2);
    for (char c : std::string("[user]\r\nmenu1=A\r\n")) bytes += std::string{'\0', c};
    const std::string path = dir.write("wincmd.ini", bytes);
    auto [ini, status] = mv::IniFile::load(path);
    EXPECT_FALSE(status);
    EXPECT_NE(status.error.find("UTF-16 big-endian"), std::string::npos) << status.error;
    EXPECT_EQ(dir.read("wincmd.ini"), bytes);
}
