/*
 * Checks the export of a menu tree into Totalcmd.inc at three levels: the cm_usermenu lines made
 * from a tree, the bytes of the rewritten file, and the rewrite on disk. The UserMenuList tests
 * build trees from short scripts and compare the numbered lines, in one test against the menu
 * lines a MenuDocument writes. The TotalcmdIncBytes tests pass old bytes and a block of lines to
 * BuildTotalcmdIncBytes, and some feed its result back in, since a repeated export has to give the
 * same bytes. The ExportToTotalcmdInc tests work on files in a temporary folder and look at
 * permissions, errors and leftovers.
 */
#include "tc/ExportInc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/Encoding.h"
#include "core/MenuDocument.h"
#include "support/FakeHost.h"
#include "support/Privileges.h"
#include "support/TempDir.h"
#include "tc/Catalogue.h"

namespace fs = std::filesystem;
using mv::MenuNode;
using mv::MenuTree;
using mv::tc::ExportOptions;
using mv::tc::UserMenuLines;
using Lines = std::vector<std::string>;

namespace {

MenuNode item(std::string_view tag, const std::string& text, const std::string& key) {
    MenuNode n;
    n.key = key;
    n.text = text;
    n.tag = std::string(tag);
    return n;
}

// Adds items to a tree by a small script: "C name" command, "S" separator,
// "[ name" opens a submenu, "]" closes it.
void build(MenuTree& tree, const Lines& script) {
    // The submenu that takes the next entries, at first the root. "]" steps to parent->parent, so
    // a script needs an open "[" before each "]".
    MenuNode* parent = tree.root();
    int key = 0;
    for (const std::string& s : script) {
        // The counter moves on for each entry, also for "]", which adds no node. Keys thus agree
        // with the numbers of the written menu lines, where the end of a submenu takes a line of
        // its own: in "[ Tools", "C Calc", "S", "]", "C Explorer" the last entry gets number 5.
        const std::string k = mv::itemKey(++key);
        if (s == "S")
            tree.addChild(*parent, item(mv::tags::Separator, "----", k));
        else if (s == "]")
            parent = parent->parent;
        else if (s[0] == '[')
            parent = &tree.addChild(*parent, item(mv::tags::Popup, s.substr(2), k));
        else
            tree.addChild(*parent, item(mv::tags::Command, s.substr(2), k));
    }
}

MenuTree exampleMenu() {
    MenuTree tree;
    tree.reset("Start Menu");
    build(tree, {"C Notepad", "[ Tools", "C Calc", "S", "]", "C Explorer"});
    return tree;
}

ExportOptions options(bool commandOnly, bool addCode) {
    return ExportOptions{commandOnly, addCode};
}

}  // namespace

TEST(UserMenuList, ExampleMenu) {
    const MenuTree tree = exampleMenu();
    // A line is built from the position and 700 plus the position. The end of a submenu keeps its
    // own position but repeats the code of its opening: Tools opens at 2 with 702, and its end at
    // 5 carries 702, not 705.
    EXPECT_EQ(
        UserMenuLines(tree, options(false, false)),
        (Lines{"cm_usermenu1=701;Notepad", "cm_usermenu2=702;Submenu Tools", "cm_usermenu3=703;Calc",
               "cm_usermenu4=704;Separator", "cm_usermenu5=702;End Tools", "cm_usermenu6=706;Explorer"}));
    // Left-out lines still use up their positions, so Explorer stays 6 with code 706 although it
    // is the third line written.
    EXPECT_EQ(UserMenuLines(tree, options(true, false)),
              (Lines{"cm_usermenu1=701;Notepad", "cm_usermenu3=703;Calc", "cm_usermenu6=706;Explorer"}));
    EXPECT_EQ(UserMenuLines(tree, options(true, true)),
              (Lines{"cm_usermenu1=701;Notepad    [701]", "cm_usermenu3=703;Calc    [703]",
                     "cm_usermenu6=706;Explorer    [706]"}));
    // The code suffix is for commands only.
    EXPECT_EQ(UserMenuLines(tree, options(false, true))[1], "cm_usermenu2=702;Submenu Tools");
}

TEST(UserMenuList, EmptySubmenuUsesUpItsClosingNumber) {
    MenuTree tree;
    tree.reset("root");
    build(tree, {"C A", "[ S", "]", "C B"});
    // S opens at 2 and closes at 3. With nothing inside, no End line is written, yet 3 is spent
    // and B gets 4 with code 704.
    EXPECT_EQ(UserMenuLines(tree, options(false, false)),
              (Lines{"cm_usermenu1=701;A", "cm_usermenu2=702;Submenu S", "cm_usermenu4=704;B"}));
    EXPECT_EQ(UserMenuLines(tree, options(true, false)), (Lines{"cm_usermenu1=701;A", "cm_usermenu4=704;B"}));
}

TEST(UserMenuList, EmptyMenuAndRebuild) {
    MenuTree empty;
    empty.reset("root");
    // One list serves the three runs below, so each AddUserMenu has to drop the lines and the
    // count of the run before it.
    mv::tc::UserMenuList list(options(false, false));
    list.AddUserMenu(empty);
    EXPECT_TRUE(list.lines().empty());

    // Rebuilding after an option change starts again from 1.
    const MenuTree tree = exampleMenu();
    list.AddUserMenu(tree);
    EXPECT_EQ(list.lines().size(), 6u);
    list.options().ExportCommandOnly = true;
    list.AddUserMenu(tree);
    EXPECT_EQ(list.lines(),
              (Lines{"cm_usermenu1=701;Notepad", "cm_usermenu3=703;Calc", "cm_usermenu6=706;Explorer"}));
    // The counter reports positions, not lines: three lines are left, but the last position is 6.
    EXPECT_EQ(list.intItemNumber(), 6);
}

// Ties two numberings together: number n in an exported line has to mean the line menu<n> that
// MenuDocument writes for the same tree. If they drift apart, exported commands name the wrong
// menu entries.
TEST(UserMenuList, NumbersMatchTheWrittenMenuLines) {
    mv::test::FakeHost host;
    mv::test::FakeLookup lookup;
    mv::MenuDocument doc(host, lookup);
    // The script has nested submenus, an empty one inside another, two that close one after the
    // other, and an empty one at the very end. Its 17 entries take positions 1 to 17, for example
    // 1 Outer, 5 Empty, 6 its end and 9 top.
    build(doc.tree(), {"[ Outer", "[ Inner", "C deep", "]", "[ Empty", "]", "S", "]", "C top", "[ Last",
                       "[ Two", "C x", "]", "]", "S", "[ TrailingEmpty", "]"});
    for (const auto& n : {"Key_3", "Key_9", "Key_13"}) doc.AddItemRow(n, "");

    std::map<int, std::string> menuValues;
    for (const auto& [key, value] : doc.MenuSectionEntries())
        if (key.rfind("menu", 0) == 0) menuValues[std::stoi(key.substr(4))] = value;

    mv::tc::UserMenuList list(options(false, false));
    list.AddUserMenu(doc.tree());
    // The count has to include positions without an exported line, here the ends of the two empty
    // submenus, 6 and 17.
    EXPECT_EQ(list.intItemNumber(), static_cast<int>(menuValues.size()));
    std::map<int, int> openingCodes;  // menu line of an opening -> its code
    // The check runs from exported lines to menu lines and not back, because an empty submenu has
    // an end in the menu but none in the export.
    for (const std::string& line : list.lines()) {
        // "cm_usermenu" has 11 characters, so "cm_usermenu12=712;x" gives number 12, code 712 and
        // description "x"; stoi stops at the semicolon by itself.
        const int number = std::stoi(line.substr(11, line.find('=') - 11));
        const int code = std::stoi(line.substr(line.find('=') + 1));
        const std::string description = line.substr(line.find(';') + 1);
        ASSERT_TRUE(menuValues.count(number)) << line;
        const std::string& written = menuValues[number];
        if (description.rfind("Submenu ", 0) == 0) {
            EXPECT_EQ(written, "-" + description.substr(8)) << line;
            EXPECT_EQ(code, 700 + number);
        } else if (description.rfind("End ", 0) == 0) {
            EXPECT_EQ(written, "--") << line;
            // The opening line of the same submenu carries that code.
            EXPECT_EQ(menuValues[code - 700], "-" + description.substr(4)) << line;
        } else if (description == "Separator") {
            EXPECT_EQ(written, "-") << line;
        } else {
            EXPECT_EQ(written, description) << line;
            EXPECT_EQ(code, 700 + number);
        }
    }
}

// The old text has a line for each rule. Spaces at both ends go, tabs stay; lines starting with
// cm_usermenu in upper or lower case go wherever they stand, as does the old heading; a bare line
// feed and a missing last line end both come out as CR LF. The blank line is kept.
TEST(TotalcmdIncBytes, ReplacesTheOldBlockAndTrims) {
    const std::string old =
        "  [___Misc___]=0  \r\n"
        "cm_Foo=1;foo   \r\n"
        "\r\n"
        "CM_USERMENU7=707;old upper case line in the middle\r\n"
        "   cm_UserMenu1=701;Start first menu item in Start menu\r\n"
        "[____User____]=0\r\n"
        "[________USERMENU________]=0\r\n"
        "cm_usermenu1=701;Old\r\n"
        "cm_usermenus_like=1;dropped too, by its prefix\r\n"
        "\tcm_usermenu2=702;a tab is not trimmed\n"
        "last line without line end";
    const std::string expected =
        "[___Misc___]=0\r\n"
        "cm_Foo=1;foo\r\n"
        "\r\n"
        "[____User____]=0\r\n"
        "\tcm_usermenu2=702;a tab is not trimmed\r\n"
        "last line without line end\r\n"
        "[________UserMenu________]=0\r\n"
        "cm_usermenu1=701;Notepad\r\n";
    const std::string once = mv::tc::BuildTotalcmdIncBytes(old, {"cm_usermenu1=701;Notepad"});
    EXPECT_EQ(once, expected);
    // Exporting again leaves one block.
    EXPECT_EQ(mv::tc::BuildTotalcmdIncBytes(once, {"cm_usermenu1=701;Notepad"}), expected);
    // An empty menu writes the kept lines and the heading.
    EXPECT_EQ(mv::tc::BuildTotalcmdIncBytes("cm_A=1;a\r\ncm_usermenu1=701;x\r\n", {}),
              "cm_A=1;a\r\n[________UserMenu________]=0\r\n");
    EXPECT_EQ(mv::tc::BuildTotalcmdIncBytes("", {}), "[________UserMenu________]=0\r\n");
}

TEST(TotalcmdIncBytes, CaptionsAreWrittenInTheCodePage) {
    // 8-bit bytes of kept lines stay as they were; captions go from UTF-8 to
    // Windows-1252, what it cannot hold becoming "?", and stay on one line.
    const std::string bytes = mv::tc::BuildTotalcmdIncBytes(
        "cm_X=1;caf\xE9\r\n",
        {"cm_usermenu1=701;Caf\xC3\xA9 \xE2\x80\x93 \xE4\xB8\xAD", "cm_usermenu2=702;a\r\nb"});
    // The en dash E2 80 93 becomes the single byte 96, the Chinese character becomes one "?", and
    // CR and LF each become a space, which leaves two between a and b.
    EXPECT_EQ(bytes,
              "cm_X=1;caf\xE9\r\n[________UserMenu________]=0\r\ncm_usermenu1=701;Caf\xE9 \x96 ?\r\n"
              "cm_usermenu2=702;a  b\r\n");
}

TEST(TotalcmdIncBytes, ExportNeverChangesHowTheEncodingIsDetected) {
    // Found by fuzzing: once the old block is dropped, a line starting with the
    // bytes of a byte-order mark came first, and the next export read the
    // whole file as UTF-8 or UTF-16.
    const Lines block = {"cm_usermenu1=701;N"};
    for (const std::string& first : {std::string("\xEF\xBB\xBFx"), std::string("\xFF\xFEx", 3)}) {
        // The bare CR ends the cm_UserMenu line. That line is dropped, so without the blank line
        // expected below, the bytes of the mark would open the file.
        const std::string old = "cm_UserMenu\r" + first + "\r\ncm_A=1;a\r\n";
        const std::string once = mv::tc::BuildTotalcmdIncBytes(old, block);
        EXPECT_EQ(mv::tc::DecodeIncBytes(once).encoding, mv::tc::IncEncoding::Ansi);
        // The blank line put in front is an ordinary kept line the next time, so no second one is
        // added.
        EXPECT_EQ(mv::tc::BuildTotalcmdIncBytes(once, block), once);
        EXPECT_EQ(once,
                  "\r\n" + first + "\r\ncm_A=1;a\r\n[________UserMenu________]=0\r\ncm_usermenu1=701;N\r\n");
    }
}

TEST(TotalcmdIncBytes, FilesWithAByteOrderMarkKeepTheirEncoding) {
    const std::string old = "[___Misc___]=0\r\n  cm_X=1;caf\xC3\xA9\r\ncm_usermenu1=701;old\r\n";
    const std::string expected =
        "[___Misc___]=0\r\ncm_X=1;caf\xC3\xA9\r\n[________UserMenu________]=0\r\n"
        "cm_usermenu1=701;\xE4\xB8\xAD \xC3\xA9\r\n";
    const Lines block = {"cm_usermenu1=701;\xE4\xB8\xAD \xC3\xA9"};
    // UTF-8 with its mark: captions are written in UTF-8.
    EXPECT_EQ(mv::tc::BuildTotalcmdIncBytes("\xEF\xBB\xBF" + old, block), "\xEF\xBB\xBF" + expected);
    // UTF-16 LE with its mark: every line stays UTF-16, none is cut in half.
    const std::string wide = std::string("\xFF\xFE", 2) + mv::encoding::utf8ToUtf16Le(old);
    EXPECT_EQ(mv::tc::BuildTotalcmdIncBytes(wide, block),
              std::string("\xFF\xFE", 2) + mv::encoding::utf8ToUtf16Le(expected));

    // The catalogue reads both.
    for (const std::string& bytes :
         {"\xEF\xBB\xBF" + expected, std::string("\xFF\xFE", 2) + mv::encoding::utf8ToUtf16Le(expected)}) {
        // The four entries are the Misc heading, cm_X, the new heading and cm_usermenu1. Headings
        // lose their "=0", and a command is shown as its name with the description in brackets, in
        // UTF-8 whatever the file's encoding was.
        const mv::tc::Catalogue c = mv::tc::ParseTCinternalCommands(bytes);
        ASSERT_FALSE(c.error);
        ASSERT_EQ(c.entries.size(), 4u);
        EXPECT_EQ(c.entries[0].text, "[___Misc___]");
        EXPECT_EQ(c.entries[1].text, "cm_X (caf\xC3\xA9)");
        EXPECT_EQ(c.entries[3].text, "cm_usermenu1 (\xE4\xB8\xAD \xC3\xA9)");
    }
}

TEST(ExportToTotalcmdInc, RewritesARealFileAndTheCatalogueShowsTheBlock) {
    mv::test::TempDir dir;
    const std::string original =
        mv::test::TempDir::readFile(std::string(MENUVANE_TEST_DATA) + "/Totalcmd.inc");
    const std::string path = dir.write("TOTALCMD.INC", original);
    const Lines block = UserMenuLines(exampleMenu(), options(false, false));

    ASSERT_TRUE(mv::tc::ExportToTotalcmdInc(path, block));
    const std::string first = dir.read("TOTALCMD.INC");
    ASSERT_TRUE(mv::tc::ExportToTotalcmdInc(path, block));
    EXPECT_EQ(dir.read("TOTALCMD.INC"), first);

    // The stock user-menu lines went with the old block; everything else stayed.
    EXPECT_EQ(first.find("cm_UserMenu1="), std::string::npos);
    std::string kept;
    // Relies on CR LF after each line of the test data, the last one included, because "at" moves
    // past those two bytes.
    for (std::size_t at = 0; at < original.size();) {
        const std::size_t end = original.find("\r\n", at);
        const std::string line = original.substr(at, end - at);
        at = end + 2;
        if (line.rfind("cm_UserMenu", 0) == 0) continue;
        kept += line.substr(0, line.find_last_not_of(' ') + 1) + "\r\n";
    }
    EXPECT_EQ(first.substr(0, kept.size()), kept);
    EXPECT_EQ(first.substr(kept.size()),
              "[________UserMenu________]=0\r\ncm_usermenu1=701;Notepad\r\n"
              "cm_usermenu2=702;Submenu Tools\r\ncm_usermenu3=703;Calc\r\n"
              "cm_usermenu4=704;Separator\r\ncm_usermenu5=702;End Tools\r\n"
              "cm_usermenu6=706;Explorer\r\n");

    const mv::tc::Catalogue c = mv::tc::LoadTCinternalCommands(path);
    ASSERT_FALSE(c.error);
    // The block is the heading and six commands, so the heading is seventh from the end.
    EXPECT_EQ(c.entries[c.entries.size() - 7].text, "[________UserMenu________]");
    EXPECT_EQ(c.entries[c.entries.size() - 2].text, "cm_usermenu5 (End Tools)");
    EXPECT_EQ(c.entries.back().text, "cm_usermenu6 (Explorer)");
}

TEST(ExportToTotalcmdInc, ReadOnlyFileIsRewrittenAndStaysReadOnly) {
    mv::test::TempDir dir;
    const std::string path = dir.write("Totalcmd.inc", "cm_A=1;a\r\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
    ASSERT_TRUE(mv::tc::readFileAttributes(path).readOnly);

    ASSERT_TRUE(mv::tc::ExportToTotalcmdInc(path, {"cm_usermenu1=701;N"}));
    EXPECT_EQ(dir.read("Totalcmd.inc"), "cm_A=1;a\r\n[________UserMenu________]=0\r\ncm_usermenu1=701;N\r\n");
    // The attribute has to be cleared for the write and put back afterwards; the whole mode is
    // compared, not just the owner's bits.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

#ifndef _WIN32  // Windows has a read-only attribute, no other permission bits
    // A writable file stays writable, other permission bits untouched.
    const std::string writable = dir.write("w.inc", "");
    fs::permissions(writable, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write,
                    fs::perm_options::replace);
    ASSERT_TRUE(mv::tc::ExportToTotalcmdInc(writable, {}));
    EXPECT_EQ(fs::status(writable).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write);
#endif
}

#ifdef _WIN32
TEST(ExportToTotalcmdInc, HiddenReadOnlyFileIsBothAgain) {
    mv::test::TempDir dir;
    const std::string path = dir.write("Totalcmd.inc", "cm_A=1;a\r\n");
    for (const mv::tc::FileAttributes noted :
         {mv::tc::FileAttributes{true, true}, mv::tc::FileAttributes{false, true}}) {
        // The second pass starts from the file the first one left hidden and read-only, so this
        // also has to take read-only away again.
        ASSERT_TRUE(mv::tc::setFileAttributes(path, noted));
        ASSERT_TRUE(mv::tc::ExportToTotalcmdInc(path, {"cm_usermenu1=701;N"}));
        const mv::tc::FileAttributes after = mv::tc::readFileAttributes(path);
        EXPECT_EQ(after.readOnly, noted.readOnly);
        EXPECT_TRUE(after.hidden);
    }
    ASSERT_TRUE(mv::tc::setFileAttributes(path, {}));
}
#endif

TEST(ExportToTotalcmdInc, MissingOrUnreadableFileIsNotCreatedOrChanged) {
    mv::test::TempDir dir;
    const mv::Status missing = mv::tc::ExportToTotalcmdInc(dir.file("Totalcmd.inc"), {"cm_usermenu1=701;N"});
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.error.empty());
    EXPECT_FALSE(fs::exists(dir.file("Totalcmd.inc")));

    fs::create_directory(dir.file("folder.inc"));
    EXPECT_FALSE(mv::tc::ExportToTotalcmdInc(dir.file("folder.inc"), {}));
    EXPECT_TRUE(fs::is_directory(dir.file("folder.inc")));
}

#ifndef _WIN32  // folder permissions and file owners
TEST(ExportToTotalcmdInc, ReadOnlyFileInAReadOnlyFolderIsWrittenAndStaysReadOnly) {
    // The installation folder often refuses new files; the export writes the
    // file itself and gives back its read-only attribute.
    mv::test::TempDir dir;
    const std::string path = dir.write("tc/Totalcmd.inc", "cm_A=1;a\r\n");
    // Both folders and the file change owner first, so that the unprivileged user may change the
    // file's mode; the modes are tightened after that.
    for (const auto& p : {dir.path().string(), dir.file("tc"), path}) mv::test::giveToUnprivileged(p);
    fs::permissions(path, fs::perms::owner_read, fs::perm_options::replace);
    // Read and enter but no write: the user can reach the file but cannot create a second one
    // beside it, so writing a new file and renaming it is ruled out.
    fs::permissions(dir.file("tc"), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    const bool ok = mv::test::runUnprivileged([&] {
        const mv::Status status = mv::tc::ExportToTotalcmdInc(path, {"cm_usermenu1=701;N"});
        if (!status) std::fprintf(stderr, "%s\n", status.error.c_str());
        return bool(status);
    });
    fs::permissions(dir.file("tc"), fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_TRUE(ok);
    EXPECT_EQ(dir.read("tc/Totalcmd.inc"),
              "cm_A=1;a\r\n[________UserMenu________]=0\r\ncm_usermenu1=701;N\r\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read);
    // One entry means that no temporary or backup file was left beside Totalcmd.inc.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("tc")), fs::directory_iterator{}), 1);
}

TEST(ExportToTotalcmdInc, FailedWriteLeavesTheFileAsItWas) {
    // Somebody else's read-only file: its attribute cannot be cleared, so the
    // write fails and says so.
    if (!mv::test::runningAsRoot())
        GTEST_SKIP() << "needs root to make a file another user owns; the check then runs as user 65534";
    mv::test::TempDir dir;
    const std::string path = dir.write("tc/Totalcmd.inc", "cm_A=1;a\r\n");
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_exec, fs::perm_options::replace);
    // This folder takes new files from anyone, so replacing the file by a rename would be
    // possible. The expected failure shows that another user's read-only file is not swapped that
    // way.
    fs::permissions(dir.file("tc"), fs::perms::all, fs::perm_options::replace);
    // Others can read the file, so the export gets as far as the write; root stays the owner,
    // which keeps user 65534 from changing the mode.
    fs::permissions(path, fs::perms::owner_read | fs::perms::others_read, fs::perm_options::replace);
    const bool ok = mv::test::runUnprivileged([&] {
        const mv::Status status = mv::tc::ExportToTotalcmdInc(path, {"cm_usermenu1=701;N"});
        if (status || status.error.find("Totalcmd.inc") == std::string::npos) {
            std::fprintf(stderr, "unexpected: %s\n", status.error.c_str());
            return false;
        }
        return true;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(dir.read("tc/Totalcmd.inc"), "cm_A=1;a\r\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::others_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("tc")), fs::directory_iterator{}), 1);
}
#endif
