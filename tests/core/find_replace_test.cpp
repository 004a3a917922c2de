/*
 * Checks text replacement in two stages: first on plain strings through ReplaceAll, then on a
 * small start menu loaded into a MenuDocument. For the menu, FindReplacements returns a list of
 * proposed changes, EditOf turns one of them into an edit, and doc.apply carries that out and
 * hands back its inverse. The fixture reloads the same menu before each test, so edits made in one
 * test don't reach the next.
 */
#include <gtest/gtest.h>

#include "core/FindReplace.h"
#include "core/IniFile.h"
#include "core/MenuDocument.h"
#include "core/TextId.h"
#include "support/FakeHost.h"

namespace mv {
namespace {

// One row of the table: the three texts go to ReplaceAll, the two flags into its options, and the
// last two members hold the expected text and number of replacements.
struct ReplaceCase {
    const char* text;
    const char* find;
    const char* with;
    bool matchCase;
    bool wholeNames;
    const char* expected;
    int count;
};

TEST(FindReplace, ReplacesWholeNamesOfPaths) {
    // A match counts as a whole name when no name character touches either end. In "C:\Toolset"
    // the "e" after the match continues the name, and so does the "." in "C:\Tools.old"; "MyTools"
    // fails at its front, which leaves 2 hits of 3 in that row. The scan goes left to right
    // without overlap: "aaa" with "aa" to "b" uses up two letters and leaves "ba", count 1. An
    // empty find matches nothing.
    const ReplaceCase cases[] = {
        {"C:\\Tools\\x.exe", "C:\\Tools", "D:\\Apps", false, true, "D:\\Apps\\x.exe", 1},
        {"C:\\Toolset\\x.exe", "C:\\Tools", "D:\\Apps", false, true, "C:\\Toolset\\x.exe", 0},
        {"C:\\Tools.old\\x.exe", "C:\\Tools", "D:\\Apps", false, true, "C:\\Tools.old\\x.exe", 0},
        {"C:\\Toolset\\x.exe", "C:\\Tools", "D:\\Apps", false, false, "D:\\Appset\\x.exe", 1},
        {"cd c:\\tools", "C:\\Tools", "D:\\Apps", false, true, "cd D:\\Apps", 1},
        {"cd c:\\tools", "C:\\Tools", "D:\\Apps", true, true, "cd c:\\tools", 0},
        {"\"C:\\Tools\\a b.exe\" /s", "C:\\Tools", "D:\\Apps", false, true, "\"D:\\Apps\\a b.exe\" /s", 1},
        {"\"%P%N\" \"C:\\Tools\\in.txt\";C:\\Tools", "C:\\Tools", "D:\\Apps", false, true,
         "\"%P%N\" \"D:\\Apps\\in.txt\";D:\\Apps", 2},
        {"%COMMANDER_PATH%\\Tools\\MyTools\\Tools", "Tools", "Apps", false, true,
         "%COMMANDER_PATH%\\Apps\\MyTools\\Apps", 2},
        // A find that itself ends in "\" may be followed by anything.
        {"C:\\Tools\\x.exe", "C:\\Tools\\", "D:\\Apps\\", false, true, "D:\\Apps\\x.exe", 1},
        // Non-ASCII letters are part of a name.
        {"D:\\Fotos\xc3\xa4\\a", "D:\\Fotos", "E:\\Bilder", false, true, "D:\\Fotos\xc3\xa4\\a", 0},
        {"aaa", "aa", "b", false, false, "ba", 1},
        {"", "x", "y", false, true, "", 0},
        {"unchanged", "", "y", false, true, "unchanged", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.find);
        ReplaceOptions options;
        options.matchCase = c.matchCase;
        options.wholeNames = c.wholeNames;
        // Starts at -1 so that a call that leaves the count unset fails even in the rows that
        // expect 0.
        int count = -1;
        EXPECT_EQ(ReplaceAll(c.text, c.find, c.with, options, &count), c.expected);
        EXPECT_EQ(count, c.count);
    }
}

// The document is built from host and lookup, so both must be declared before it: members are
// constructed in declaration order and destroyed in reverse.
struct MenuReplaceTest : ::testing::Test {
    test::FakeHost host;
    test::FakeLookup lookup;
    MenuDocument doc{host, lookup};

    void SetUp() override {
        // Entry menuN becomes the item "Key_N", which is how the tests address the items. Key_4 is
        // the near miss ("Toolset"), and Key_6 differs from the search text in case.
        ASSERT_TRUE(doc.ReadStartMenu(IniFile::fromBytes("[user]\r\n"
                                                         "menu1=-Tools\r\n"
                                                         "menu2=Tools editor\r\n"
                                                         "cmd2=C:\\Tools\\editor.exe\r\n"
                                                         "param2=\"C:\\Tools\\conf.ini\" %P%N\r\n"
                                                         "path2=C:\\Tools\r\n"
                                                         "menu3=--\r\n"
                                                         "menu4=Toolset\r\n"
                                                         "cmd4=C:\\Toolset\\run.exe\r\n"
                                                         "menu5=-\r\n"
                                                         "menu6=Go to tools\r\n"
                                                         "cmd6=cd C:\\TOOLS\r\n"),
                                      "C:\\tc\\wincmd.ini"));
    }
    // The key must exist in the document, since the result of find is dereferenced unchecked.
    std::string field(const char* key, RowField f) { return fieldOf(*doc.items().find(key), f); }
};

TEST_F(MenuReplaceTest, ListsEveryTickedFieldInTreeOrder) {
    // The default options ignore case and want whole names. Key_2 therefore gives its command,
    // parameter and path, Key_6 gives its command, and Key_4 with "C:\Toolset" gives nothing: 4
    // changes.
    const auto changes = FindReplacements(doc, "C:\\Tools", "D:\\Apps", ReplaceOptions{});
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].key, "Key_2");
    EXPECT_EQ(changes[0].field, ReplaceField::Cmd);
    EXPECT_EQ(changes[0].after, "D:\\Apps\\editor.exe");
    EXPECT_EQ(changes[1].field, ReplaceField::Param);
    EXPECT_EQ(changes[1].after, "\"D:\\Apps\\conf.ini\" %P%N");
    EXPECT_EQ(changes[2].field, ReplaceField::Path);
    EXPECT_EQ(changes[3].key, "Key_6");
    EXPECT_EQ(changes[3].before, "cd C:\\TOOLS");
    EXPECT_EQ(changes[3].after, "cd D:\\Apps");
    for (const auto& c : changes) EXPECT_EQ(c.problem, 0);

    ReplaceOptions commandsOnly;
    // With the other fields unticked, the commands of Key_2 and Key_6 remain.
    commandsOnly.param = commandsOnly.path = commandsOnly.caption = false;
    EXPECT_EQ(FindReplacements(doc, "C:\\Tools", "D:\\Apps", commandsOnly).size(), 2u);
}

TEST_F(MenuReplaceTest, CaptionsKeepTheirKindAndRefusalsAreNamed) {
    ReplaceOptions captions;
    captions.cmd = captions.param = captions.path = false;
    const auto changes = FindReplacements(doc, "Tools", "-Apps", captions);
    // The submenu "Tools" and the command "Tools editor"; "Toolset" is another
    // name and "Go to tools" matches without regard to case.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].key, "Key_1");
    EXPECT_EQ(changes[0].problem, 0);  // a submenu's caption may start with "-"
    EXPECT_EQ(changes[1].key, "Key_2");
    EXPECT_EQ(changes[1].after, "-Apps editor");
    // The change is still listed, but it carries a text number as its problem: a command's caption
    // may not start with "-", as that marks a submenu in the file.
    EXPECT_EQ(changes[1].problem, textNumber(TextId::CommandCaptionDash));
    EXPECT_EQ(changes[2].after, "Go to -Apps");

    // Applied, the submenu stays a submenu and the file line keeps its "-".
    ASSERT_TRUE(doc.apply(EditOf(FindReplacements(doc, "Tools", "Apps", captions)[0])));
    // The tree holds the caption as shown, while the item holds the text of the file line with its
    // leading "-".
    EXPECT_EQ(doc.tree().find("Key_1")->text, "Apps");
    EXPECT_EQ(doc.items().find("Key_1")->menu, "-Apps");
}

TEST_F(MenuReplaceTest, EachChangeIsAnEditThatUndoes) {
    auto changes = FindReplacements(doc, "c:\\tools", "D:\\Apps", ReplaceOptions{});
    std::vector<MenuEdit> inverses;
    for (const auto& c : changes) {
        auto inverse = doc.apply(EditOf(c));
        // Must stop the test here on failure, because the next line dereferences the inverse.
        ASSERT_TRUE(inverse);
        inverses.push_back(std::move(*inverse));
    }
    EXPECT_EQ(field("Key_2", RowField::Path), "D:\\Apps");
    EXPECT_EQ(field("Key_4", RowField::Cmd), "C:\\Toolset\\run.exe");
    EXPECT_TRUE(FindReplacements(doc, "C:\\Tools", "D:\\Apps", ReplaceOptions{}).empty());
    // Undone last to first, so each inverse meets the document in the state its edit left behind.
    for (auto it = inverses.rbegin(); it != inverses.rend(); ++it) ASSERT_TRUE(doc.apply(std::move(*it)));
    EXPECT_EQ(field("Key_2", RowField::Param), "\"C:\\Tools\\conf.ini\" %P%N");
    EXPECT_EQ(field("Key_6", RowField::Cmd), "cd C:\\TOOLS");
}

}  // namespace
}  // namespace mv
