// Profile files on disk: loading, atomic saving, the three profile operations,
// and byte-for-byte preservation of a realistic wincmd.ini.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/IniFile.h"
#include "core/Profile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using mv::IniFile;
using mv::test::TempDir;

namespace {

// A wincmd.ini with the odd content real files have. The pieces around the
// menu sections are kept apart so the tests can say what a save must produce.
const std::string head =
    "[Configuration]\r\n"
    "InstallDir=C:\\totalcmd\r\n"
    "SetEncoding=\xE4\xF6.do.not.remove\r\n"
    "UseIniInProgramDir=7\r\n"
    "; settings below are mine\r\n"
    "# so are these\r\n"
    "\r\n"
    "[Layout]   \r\n"
    "ButtonBar=1\t; shows the bar\r\n"
    "DriveBar1=1  \r\n"
    "[Colors]\r\n"
    "BackColor=16777215\r\n"
    "ForeColor=-10000[user]\r\n"
    "menu1=kept in Colors\r\n"
    "[left\r\n"
    "path=c:\\\r\n";
// The header is spelled "User" while the tests ask for "user", and the param2 line ends in a bare
// LF among CRLF lines. The closing blank line belongs to this section, so it disappears when the
// section is replaced.
const std::string userMenu =
    "[User]\r\n"
    "menu1=-Programs\r\n"
    "menu2=Notepad\r\n"
    "cmd2=notepad.exe\r\n"
    "param2=\"\"%P%N\"\"\n"
    "path2=%COMMANDER_PATH%\\..\\Tools\r\n"
    "menu3=--\r\n"
    "menu4=\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87\r\n"
    "cmd4=cd \\\\server\\share\r\n"
    "menu5=Administrator\r\n"
    "cmd5=*%comspec% /c\r\n"
    "\r\n";
// This [Left] is the second one after the unclosed "[left" in head, so its path is not the one a
// read returns. Its path bytes are 8-bit text without a UTF-8 mark and must come through a save
// unchanged.
const std::string middle =
    "[DirMenu]\r\n"
    "menu1=Home\r\n"
    "cmd1=cd %USERPROFILE%\r\n"
    "[Left]\r\n"
    "path=d:\\\xC4\xEE\xEA\xF3\xEC\xE5\xED\xF2\xFB\\\r\n"
    "ShowAllDetails=1\r\n";
// A second copy of the menu section. Reads stop at the first copy, but replacing the section has
// to remove this one too, or the old entries would stay in the file.
const std::string staleUser =
    "[user]\r\n"
    "menu1=stale copy\r\n";
// Mixes CRLF and LF lines and ends without a line break, so a section added at the end would run
// into "Last=1" if no break were written first.
const std::string tail =
    "[Shortcuts]\r\n"
    "C+S=cm_CopyNamesToClip\r\n"
    "[lister]\n"
    "Font1=Courier New,-13,204\n"
    "Last=1";
// The order matters: userMenu must precede staleUser for its menu1 to be the one that is read.
const std::string realistic = head + userMenu + middle + staleUser + tail;

// Names in a folder, to show that no temporary file is left behind.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // directory_iterator returns entries in no specified order, so they are sorted to make the
    // comparison stable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(IniFileRealistic, ReadsTheMenuAndOddLines) {
    const IniFile ini = IniFile::fromBytes(realistic);
    EXPECT_EQ(ini.read("user", "menu1", ""), "-Programs");
    // The file holds ""%P%N"" and one outer pair of quotes is removed, which leaves "%P%N" still
    // quoted.
    EXPECT_EQ(ini.read("user", "param2", ""), "\"%P%N\"");
    EXPECT_EQ(ini.read("user", "menu4", ""), "\u4e2d\u6587");
    EXPECT_EQ(ini.read("user", "cmd5", ""), "*%comspec% /c");
    // The "[user]" at the end of the ForeColor line does not start a line, so it opens no section,
    // and the menu1 below it still belongs to Colors.
    EXPECT_EQ(ini.read("Colors", "menu1", ""), "kept in Colors");
    // The unclosed "[left" counts as a header, and being the first match it wins over the later
    // [Left] with its d: path.
    EXPECT_EQ(ini.read("Left", "path", ""), "c:\\");
    EXPECT_EQ(ini.read("Layout", "ButtonBar", ""), "1\t; shows the bar");
    EXPECT_EQ(ini.read("lister", "Last", ""), "1");
    // Loading and reading must leave the bytes alone, mixed line ends and missing final break
    // included.
    EXPECT_EQ(ini.toBytes(), realistic);
}

TEST(IniFileRealistic, ChangingOneKeyKeepsEveryOtherByte) {
    TempDir dir;
    const std::string path = dir.write("wincmd.ini", realistic);
    auto [ini, status] = IniFile::load(path);
    ASSERT_TRUE(status) << status.error;
    ASSERT_TRUE(ini.write("user", "cmd2", "notepad++.exe"));
    ASSERT_TRUE(ini.write("user", "param2", "%P"));  // a line ending in LF keeps it
    ASSERT_TRUE(ini.save(path));

    // The expected file is a copy of the original with two lines swapped by plain text search, so
    // a stray change anywhere else shows up in the comparison.
    std::string expected = realistic;
    const std::string oldCmd = "cmd2=notepad.exe";
    expected.replace(expected.find(oldCmd), oldCmd.size(), "cmd2=notepad++.exe");
    // The LF is part of the searched text, so the expected line also proves that no CR was added
    // to it.
    const std::string oldParam = "param2=\"\"%P%N\"\"\n";
    expected.replace(expected.find(oldParam), oldParam.size(), "param2=%P\n");
    EXPECT_EQ(dir.read("wincmd.ini"), expected);
}

TEST(IniFileRealistic, ReplacingTheMenuKeepsEveryOtherByte) {
    TempDir dir;
    const std::string path = dir.write("wincmd.ini", realistic);
    auto [ini, status] = IniFile::load(path);
    ASSERT_TRUE(status) << status.error;
    // The last value is not in Windows-1252, so in this 8-bit file it is stored as UTF-8 behind a
    // three-byte mark; the first two are stored as plain text.
    ASSERT_TRUE(
        ini.replaceSection("user", {{"menu1", "Notepad"}, {"cmd1", "notepad.exe"}, {"menu2", "\u4e2d"}}));
    ASSERT_TRUE(ini.save(path));

    // Both copies of the menu go; the new one follows the last line, which
    // first gets the file's usual line break.
    EXPECT_EQ(dir.read("wincmd.ini"), head + middle + tail +
                                          "\r\n[user]\r\nmenu1=Notepad\r\ncmd1=notepad.exe\r\n"
                                          "menu2=\xEF\xBB\xBF\xE4\xB8\xAD\r\n");
    // A single name in the folder shows that the save left no temporary file beside the profile.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"wincmd.ini"});
}

// A save writes the file as pieces (the unchanged runs of lines and the new
// ones): what lands on disk must be exactly the bytes the file holds.
TEST(IniFileSave, WritesTheSameBytesAsTheFileHolds) {
    const std::string utf16Bom("\xFF\xFE", 2);
    // Widens ASCII to UTF-16 LE by adding a zero byte after each character: "[" becomes 5B 00. It
    // is not valid for characters beyond ASCII.
    auto utf16 = [](std::string_view ascii) {
        std::string out;
        for (char c : ascii) out += std::string{c, '\0'};
        return out;
    };
    const std::string cases[] = {
        "[user]\r\nmenu1=a\r\n[Layout]\r\nx=1",                        // no final line break
        "\xEF\xBB\xBF[Layout]\nx=1\n[user]\nmenu1=a\n[Other]\ny=2\n",  // UTF-8 mark, LF
        utf16Bom + utf16("[user]\r\nmenu1=a\r\n[Layout]\r\nx=1\r\n"),  // UTF-16 with its mark
        "",                                                            // empty file
        "; only a comment\r\n",
    };
    for (const std::string& bytes : cases) {
        TempDir dir;
        const std::string path = dir.write("wincmd.ini", bytes);
        auto [ini, status] = IniFile::load(path);
        ASSERT_TRUE(status) << status.error;
        // Replacing moves [user] to the end of the file, and the next write then changes or
        // creates [Layout] x. Together they break the content into old and new pieces: in the
        // first row the old x=1 line is replaced as well, and in the empty file there are no old
        // lines at all.
        ASSERT_TRUE(ini.replaceSection("user", {{"menu1", "New"}, {"cmd1", "notepad.exe"}}));
        ASSERT_TRUE(ini.write("Layout", "x", "2"));
        ASSERT_TRUE(ini.save(path));
        EXPECT_EQ(dir.read("wincmd.ini"), ini.toBytes());
        // Loads the saved file afresh, so the values are checked from disk and not from the object
        // that wrote them.
        auto [again, reread] = IniFile::load(path);
        EXPECT_EQ(again.read("user", "cmd1", ""), "notepad.exe");
        EXPECT_EQ(again.read("Layout", "x", ""), "2");
    }
}

TEST(IniFileLoad, MissingFileIsAnEmptyDocument) {
    TempDir dir;
    auto [ini, status] = IniFile::load(dir.file("wincmd.ini"));
    EXPECT_TRUE(status);
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.read("user", "menu1", "def"), "def");

    // A missing parent folder is treated like a missing file: loading succeeds and exists() is
    // false.
    auto [nested, nestedStatus] = IniFile::load(dir.file("no/such/folder/wincmd.ini"));
    EXPECT_TRUE(nestedStatus);
    EXPECT_FALSE(nested.exists());

    const std::string path = dir.write("wincmd.ini", "[a]\r\n");
    auto [present, presentStatus] = IniFile::load(path);
    EXPECT_TRUE(presentStatus);
    EXPECT_TRUE(present.exists());
}

TEST(IniFileLoad, UnreadableFileFails) {
    TempDir dir;
    // A folder in place of the file makes reading fail on any platform without depending on access
    // rights. Unlike a missing file, this must be an error, or a later save would start from an
    // empty document.
    fs::create_directory(dir.file("wincmd.ini"));
    auto [ini, status] = IniFile::load(dir.file("wincmd.ini"));
    EXPECT_FALSE(status);
    EXPECT_NE(status.error.find(dir.file("wincmd.ini")), std::string::npos) << status.error;
}

TEST(IniFileSave, CreatesAMissingFile) {
    TempDir dir;
    const std::string path = dir.file("new.ini");
    auto [ini, status] = IniFile::load(path);
    ASSERT_TRUE(status);
    ASSERT_TRUE(ini.write("user", "menu1", "Notepad"));
    ASSERT_TRUE(ini.save(path));
    // A file that did not exist before gets CRLF line ends and no encoding mark.
    EXPECT_EQ(dir.read("new.ini"), "[user]\r\nmenu1=Notepad\r\n");
}

TEST(IniFileSave, FailureNamesThePathAndChangesNothing) {
    TempDir dir;
    IniFile ini = IniFile::fromBytes(realistic);
    ASSERT_TRUE(ini.write("user", "menu1", "x"));

    // The folder does not exist.
    const mv::Status noFolder = ini.save(dir.file("missing/wincmd.ini"));
    EXPECT_FALSE(noFolder);
    EXPECT_NE(noFolder.error.find("missing"), std::string::npos) << noFolder.error;
    // Saving does not create the missing folder on the way to failing.
    EXPECT_FALSE(fs::exists(dir.file("missing")));

    // A folder stands where the file should be: it and its contents stay.
    dir.write("wincmd.ini/inside.txt", "keep");
    // The folder is not empty, so a save that cleared the way by deleting it would be noticed
    // through inside.txt.
    const mv::Status blocked = ini.save(dir.file("wincmd.ini"));
    EXPECT_FALSE(blocked);
    EXPECT_NE(blocked.error.find("wincmd.ini"), std::string::npos) << blocked.error;
    EXPECT_EQ(dir.read("wincmd.ini/inside.txt"), "keep");
    // The failed saves must not leave a temporary file behind either.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"wincmd.ini"});
}

TEST(ProfileOperations, ReadWriteDelete) {
    TempDir dir;
    const std::string path = dir.file("wincmd.ini");
    EXPECT_EQ(mv::ReadIniKey("user", "menu1", "xxxx_xx_xxxx", path), "xxxx_xx_xxxx");

    // Removing a key of a missing file creates no file.
    EXPECT_TRUE(mv::WriteIniKey("user", "menu1", std::nullopt, path));
    // Deleting from a missing file counts as success, since there is nothing to remove.
    EXPECT_TRUE(mv::DeleteIniSection("user", path));
    EXPECT_FALSE(fs::exists(path));

    ASSERT_TRUE(mv::WriteIniKey("user", "menu1", "Notepad", path));
    EXPECT_EQ(dir.read("wincmd.ini"), "[user]\r\nmenu1=Notepad\r\n");
    // An empty text is a value, unlike std::nullopt, which removes the key: the line "x=" is
    // written and later reads back as "" and not as the default.
    ASSERT_TRUE(mv::WriteIniKey("Other", "x", "", path));
    ASSERT_TRUE(mv::WriteIniKey("user", "cmd1", "notepad.exe", path));
    EXPECT_EQ(mv::ReadIniKey("USER", "CMD1", "", path), "notepad.exe");
    EXPECT_EQ(mv::ReadIniKey("Other", "x", "def", path), "");

    ASSERT_TRUE(mv::DeleteIniSection("user", path));
    // The deleted section is created again at the end of the file, so [Other] now comes first.
    ASSERT_TRUE(mv::WriteIniKey("user", "menu1", "Again", path));
    EXPECT_EQ(dir.read("wincmd.ini"), "[Other]\r\nx=\r\n[user]\r\nmenu1=Again\r\n");

    ASSERT_TRUE(mv::WriteIniKey("user", "menu1", std::nullopt, path));
    // Removing the last key leaves the empty [user] header in place.
    EXPECT_EQ(dir.read("wincmd.ini"), "[Other]\r\nx=\r\n[user]\r\n");
}

TEST(ProfileOperations, FailuresAreReported) {
    TempDir dir;
    const std::string path = dir.write("wincmd.ini", "[user]\r\nmenu1=a\r\n");
    // A line break in a value would end its line and turn the rest into a section header, so the
    // write is refused and the file keeps its bytes.
    EXPECT_FALSE(mv::WriteIniKey("user", "menu1", "a\r\n[evil]", path));
    EXPECT_EQ(dir.read("wincmd.ini"), "[user]\r\nmenu1=a\r\n");

    const mv::Status noFolder = mv::WriteIniKey("user", "menu1", "x", dir.file("missing/wincmd.ini"));
    EXPECT_FALSE(noFolder);
    EXPECT_NE(noFolder.error.find(dir.file("missing/wincmd.ini")), std::string::npos) << noFolder.error;

    fs::create_directory(dir.file("folder.ini"));
    // Both calls load the file first, so a failed load has to be passed on. Taken for a missing
    // file, the folder would make the delete report success.
    EXPECT_FALSE(mv::WriteIniKey("user", "menu1", "x", dir.file("folder.ini")));
    EXPECT_FALSE(mv::DeleteIniSection("user", dir.file("folder.ini")));
    // A file that cannot be read reads like a missing one.
    EXPECT_EQ(mv::ReadIniKey("user", "menu1", "def", dir.file("folder.ini")), "def");
}

}  // namespace
