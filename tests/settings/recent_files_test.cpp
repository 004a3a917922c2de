/*
 * Exercises the list of recently opened files: its in-memory rules first, then its storage in the
 * ini file, then the texts shown for an entry. The plain tests build a list, change it and compare
 * all eight positions, so the empty tail is checked as well. The fixture tests point a context at
 * an ini file in a temporary folder, go through the context calls and then look at both the list
 * in memory and the bytes or keys on disk.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Profile.h"
#include "settings/RecentFiles.h"
#include "support/TempDir.h"

using namespace mv;
using namespace mv::settings;

namespace {

// Copies from begin to end, so unused positions arrive as empty strings and expected vectors must
// name all eight.
std::vector<std::string> entries(const RecentFileList& list) {
    return {list.begin(), list.end()};
}

// The list counts from 1, hence the shift: paths[0] goes to position 1. Positions past the given
// paths stay empty, and callers must pass at most eight.
RecentFileList listOf(std::vector<std::string> paths) {
    RecentFileList list;
    for (std::size_t i = 0; i < paths.size(); ++i) list[static_cast<int>(i) + 1] = paths[i];
    return list;
}

class RecentFilesFile : public ::testing::Test {
protected:
    test::TempDir dir;
    SettingsContext ctx;
    void SetUp() override { ctx.strSettingsFile = dir.file("veltrix editors.ini"); }
    // Reads the file itself rather than ctx, so a change that stayed in memory shows up as a
    // difference. "<missing>" keeps an absent key apart from one stored empty.
    std::vector<std::string> stored(const std::string& section) const {
        std::vector<std::string> out;
        for (int i = 1; i <= 8; ++i)
            out.push_back(ReadIniKey(section, RecentFilesKey(i), "<missing>", ctx.strSettingsFile));
        return out;
    }
};

}  // namespace

TEST(RecentFileList, NineFilesLeaveTheLastEight) {
    RecentFileList list;
    // f1 goes in first and is pushed down by each later file; the ninth insertion drops it off the
    // end, leaving f9 to f2.
    for (int i = 1; i <= 9; ++i) PutRecentFileFirst(list, "C:\\f" + std::to_string(i) + ".ini");
    EXPECT_EQ(entries(list),
              (std::vector<std::string>{"C:\\f9.ini", "C:\\f8.ini", "C:\\f7.ini", "C:\\f6.ini", "C:\\f5.ini",
                                        "C:\\f4.ini", "C:\\f3.ini", "C:\\f2.ini"}));
}

TEST(RecentFileList, KnownFileMovesUpWithItsNewLetterCase) {
    RecentFileList list = listOf({"a", "b", "c", "d", "C:\\TC\\Wincmd.ini", "f", "g", "h"});
    // The match ignores letter case: position 5 is taken out, entries 1 to 4 move down one, and
    // "f" to "h" stay where they were. The new spelling replaces the old one.
    PutRecentFileFirst(list, "c:\\tc\\WINCMD.INI");
    EXPECT_EQ(entries(list),
              (std::vector<std::string>{"c:\\tc\\WINCMD.INI", "a", "b", "c", "d", "f", "g", "h"}));

    RecentFileList partly = listOf({"a", "b"});
    PutRecentFileFirst(partly, "A");
    EXPECT_EQ(entries(partly), (std::vector<std::string>{"A", "b", "", "", "", "", "", ""}));
    // An empty path is ignored; inserting it would push "A" down and leave a hole at the top.
    PutRecentFileFirst(partly, "");
    EXPECT_EQ(entries(partly), (std::vector<std::string>{"A", "b", "", "", "", "", "", ""}));
}

TEST(RecentFileList, RemovingClosesTheGap) {
    RecentFileList list = listOf({"a", "b", "c", "d", "e"});
    RemoveRecentFile(list, 3);
    EXPECT_EQ(entries(list), (std::vector<std::string>{"a", "b", "d", "e", "", "", "", ""}));
    RemoveRecentFile(list, 1);
    EXPECT_EQ(entries(list), (std::vector<std::string>{"b", "d", "e", "", "", "", "", ""}));
    RemoveRecentFile(list, 9);  // no such position
    EXPECT_EQ(entries(list), (std::vector<std::string>{"b", "d", "e", "", "", "", "", ""}));
}

TEST_F(RecentFilesFile, EveryChangeIsWrittenAtOnceToTheModeSection) {
    // The other mode's section is filled beforehand, so the load further down proves that the two
    // adds did not touch it.
    dir.write("veltrix editors.ini", "[DirectoryMenuSettings]\r\nRecentFiles1=D:\\dir.ini\r\n");
    ASSERT_TRUE(AddRecentFile(ctx, "C:\\one.ini"));
    ASSERT_TRUE(AddRecentFile(ctx, "C:\\two.ini"));
    EXPECT_EQ(stored("StartMenuSettings"),
              (std::vector<std::string>{"C:\\two.ini", "C:\\one.ini", "", "", "", "", "", ""}));

    // Mode 0 selects DirectoryMenuSettings. Loading replaces the whole list, so one.ini and
    // two.ini must not linger behind the single stored entry.
    ctx.setProgramMode(0);
    ASSERT_TRUE(LoadRecentFiles(ctx));
    EXPECT_EQ(entries(ctx.strRecentFiles),
              (std::vector<std::string>{"D:\\dir.ini", "", "", "", "", "", "", ""}));
}

TEST_F(RecentFilesFile, DroppingAMissingEntryStoresTheClosedList) {
    ctx.strRecentFiles = listOf({"a", "b", "gone", "d", "e"});
    ASSERT_TRUE(DropMissingRecentFile(ctx, 3));
    EXPECT_EQ(entries(ctx.strRecentFiles), (std::vector<std::string>{"a", "b", "d", "e", "", "", "", ""}));
    EXPECT_EQ(stored("StartMenuSettings"), entries(ctx.strRecentFiles));
}

TEST_F(RecentFilesFile, ClearListRemovesTheWholeModeSection) {
    // FontSize shows that the section goes as a whole, not just its RecentFiles keys, while the
    // sections before and after it keep their exact bytes.
    dir.write("veltrix editors.ini",
              "[Common]\r\nLastFile=x\r\n[StartMenuSettings]\r\nFontSize=9\r\nRecentFiles1=a\r\n"
              "[DirectoryMenuSettings]\r\nRecentFiles1=b\r\n");
    ctx.strRecentFiles = listOf({"a"});
    ASSERT_TRUE(ClearRecentFiles(ctx));
    EXPECT_EQ(entries(ctx.strRecentFiles), std::vector<std::string>(8));
    EXPECT_EQ(dir.read("veltrix editors.ini"),
              "[Common]\r\nLastFile=x\r\n[DirectoryMenuSettings]\r\nRecentFiles1=b\r\n");
}

TEST_F(RecentFilesFile, AFailedWriteIsReported) {
    // The parent folder does not exist, so the file cannot be created there.
    ctx.strSettingsFile = dir.file("missing folder/veltrix editors.ini");
    EXPECT_FALSE(AddRecentFile(ctx, "C:\\one.ini"));
    EXPECT_EQ(ctx.strRecentFiles[1], "C:\\one.ini");  // the list in memory still has it
}

TEST(RecentFileTexts, CaptionAndMissingFileMessage) {
    EXPECT_EQ(RecentFileCaption(3, "C:\\menus\\a.ini"), "&3 C:\\menus\\a.ini");
    // An ampersand inside the path is doubled so that a menu shows it literally; the one before
    // the number stays single and marks the shortcut digit.
    EXPECT_EQ(RecentFileCaption(1, "C:\\R&D\\a.ini"), "&1 C:\\R&&D\\a.ini");
    EXPECT_EQ(
        MissingRecentFileText(BuiltinMessages(), "C:\\x.ini"),
        "Cannot find this file \nC:\\x.ini\n\nPlease verify that the correct path and file name are given.");
}
