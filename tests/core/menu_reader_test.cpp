/*
 * Feeds small menu texts to the menu document and checks the tree, rows, counters and messages
 * that come out. The fixture's read helper sets the program mode, restarts the counters and hands
 * the text to ReadStartMenu; the tests then reach nodes by child position and rows by key. A fake
 * host records messages and progress, and a fake lookup answers from fixed lists of files and
 * folders while recording what it was asked, so link images depend on no real disk. Later tests
 * put off the lookups, repeat them or change a command, and check that node images and pending
 * flags stay in step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "core/IniFile.h"
#include "core/Markers.h"
#include "core/MenuDocument.h"
#include "core/Text.h"
#include "support/FakeHost.h"

namespace mv {
namespace {

struct ReaderTest : ::testing::Test {
    test::FakeHost host;
    // The first list holds files, the second folders. In the recorded requests the bool beside a
    // path is true when a file was asked for and false for a folder. Host and lookup are declared
    // before the document because it is built from them.
    test::FakeLookup lookup{{"C:\\Windows\\notepad.exe", "C:\\Tools\\x.exe"}, {"C:\\Windows", "D:\\Data"}};
    MenuDocument doc{host, lookup};

    // Tests may call this repeatedly on the one document: the counter reset makes keys start at
    // Key_1 again, so expectations can name fixed keys. The mode must be set before reading, since
    // it decides which section is read and which message a missing menu gives.
    ReadResult read(const std::string& text, int mode = StartMenuMode) {
        doc.setProgramMode(mode);
        doc.resetCounters();
        return doc.ReadStartMenu(IniFile::fromBytes(text), "C:\\tc\\wincmd.ini");
    }
    // Walks down from the root by zero-based child index, so at({0, 0}) is the first item of the
    // first submenu. Closing lines have no node and are not counted, so positions drift from the
    // menu numbers. The checked vector access throws on a missing child, which fails the test
    // instead of reading past the end.
    MenuNode& at(std::initializer_list<int> path) {
        MenuNode* n = doc.RootNode();
        for (int i : path) n = n->children.at(static_cast<std::size_t>(i)).get();
        return *n;
    }
    // The key must have a row, since the result of find is dereferenced unchecked. Tests that
    // expect a missing row call find themselves.
    const ItemRow& row(const std::string& key) { return *doc.items().find(key); }
};

TEST_F(ReaderTest, GapEndsTheMenuAndSetsCounters) {
    ASSERT_TRUE(read("[user]\r\nmenu1=a\r\nmenu2=b\r\nmenu3=c\r\nmenu4=d\r\nmenu5=e\r\nmenu7=g\r\n"));
    EXPECT_EQ(doc.RootNode()->children.size(), 5u);
    EXPECT_EQ(doc.items().find("Key_7"), nullptr);
    ASSERT_FALSE(host.progressShown.empty());
    EXPECT_EQ(host.progressShown[0].first, "Reading Menu ...Please wait.");
    EXPECT_EQ(host.progressShown[0].second, 8);
    // The counter stands at the final probe: the next new item is Key_7.
    EXPECT_EQ(doc.lngKeyCounter, 6);
    EXPECT_EQ(doc.nextItemKey(), "Key_7");
}

// Same rule without a gap: the probe that fails is number 11, the counter stays there, and the
// next key is one higher. Key_11 is therefore skipped.
TEST_F(ReaderTest, TenLinesGiveNextKeyTwelve) {
    std::string text = "[user]\n";
    for (int i = 1; i <= 10; ++i) text += "menu" + std::to_string(i) + "=item\n";
    ASSERT_TRUE(read(text));
    EXPECT_EQ(doc.nextItemKey(), "Key_12");
}

TEST_F(ReaderTest, KindsOfLineAndNesting) {
    ASSERT_TRUE(
        read("[User]\n"
             "MENU1=-Sub\n"
             "menu2=inner\ncmd2=cm_Copy\n"
             "menu3=--\n"
             "menu4=--Dashed\n"
             "menu5=--\n"
             "menu6=- \ncmd6=ignored\n"
             "menu7=\"Quoted caption\"\n"
             "menu8=-Open at end\n"
             "menu9=last\n"));
    MenuNode& sub = at({0});
    EXPECT_EQ(sub.text, "Sub");
    EXPECT_EQ(sub.tag, "popup");
    EXPECT_EQ(sub.image, "closedmenu");
    EXPECT_EQ(at({0, 0}).text, "inner");
    // The closing line has a row but no node.
    EXPECT_NE(doc.items().find("Key_3"), nullptr);
    EXPECT_EQ(doc.tree().find("Key_3"), nullptr);
    // Only a bare "--" closes a submenu. With text after it, the first dash opens a submenu and
    // the second belongs to the caption, so "--Dashed" becomes "-Dashed".
    EXPECT_EQ(at({1}).text, "-Dashed");
    EXPECT_EQ(at({1}).tag, "popup");
    // "- " is trimmed to "-": a separator, whose cmd stays in its row unused.
    EXPECT_EQ(at({2}).tag, "menuitem separator");
    EXPECT_EQ(ShownCaption(at({2}), doc.look), std::string(40, '-'));
    // Rows are numbered by menu line, not by position: the separator is the root's third child but
    // its row is Key_6.
    EXPECT_EQ(row("Key_6").cmd, "ignored");
    EXPECT_EQ(at({3}).text, "Quoted caption");
    // An unclosed submenu holds every later line.
    EXPECT_EQ(at({4, 0}).text, "last");
    // The five are Sub, -Dashed, the separator, the quoted item and the submenu left open; "last"
    // sits inside that one.
    EXPECT_EQ(doc.RootNode()->children.size(), 5u);
}

TEST_F(ReaderTest, ExtraClosingLineAtTopLevelIsIgnored) {
    ASSERT_TRUE(read("[user]\nmenu1=a\nmenu2=--\nmenu3=b\n"));
    // The closing line must neither end the menu nor move the insertion point above the root, so
    // "b" still lands beside "a".
    ASSERT_EQ(doc.RootNode()->children.size(), 2u);
    EXPECT_EQ(at({1}).text, "b");
}

TEST_F(ReaderTest, AMendedMenuStartsChanged) {
    // What the writer would save is numbered differently from the file, so
    // the menu must be saved before its numbers are exported.
    const std::pair<const char*, bool> cases[] = {
        {"[user]\nmenu1=a\nmenu2=--\nmenu3=b\n", true},               // stray closing line dropped
        {"[user]\nmenu1=-Open\nmenu2=a\n", true},                     // submenu left open, closed on save
        {"[user]\nmenu1=-Sub\nmenu2=a\nmenu3=--\nmenu4=b\n", false},  // as the writer writes it
    };
    // In the first case "b" would move from number 3 to 2 on saving; in the second a closing line
    // would be added as number 3. The third already has the numbering the writer produces.
    for (const auto& [text, changed] : cases) {
        SCOPED_TRACE(text);
        const ReadResult result = read(text);
        ASSERT_TRUE(result);
        EXPECT_EQ(result.mended, changed);
    }
}

TEST_F(ReaderTest, AbsurdlyDeepMenusAreRefusedWithAMessage) {
    // Found by trying bad input: 40,000 nested submenus crashed the writer.
    std::string text = "[user]\n";
    // No closing lines are needed: each line opens a submenu inside the one before, so the nesting
    // grows by one per line.
    for (int i = 1; i <= 40000; ++i) text += "menu" + std::to_string(i) + "=-Level\n";
    EXPECT_FALSE(read(text));
    EXPECT_EQ(host.messageNumbers(), std::vector<int>{textNumber(TextId::MenuTooDeep)});
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
    // A refused menu leaves nothing half built: the levels read before the limit was hit are gone
    // too.
    EXPECT_TRUE(doc.RootNode()->children.empty());

    // The deepest menu allowed reads and writes back line for line.
    text = "[user]\n";
    // Counts the lines as they are made. A limit of 3 would give 3 opening lines, 1 leaf and 3
    // closing lines, so 7 in all, numbered without a gap.
    int n = 0;
    for (int i = 0; i < MaxMenuDepth; ++i) text += "menu" + std::to_string(++n) + "=-Level\n";
    text += "menu" + std::to_string(++n) + "=leaf\n";
    for (int i = 0; i < MaxMenuDepth; ++i) text += "menu" + std::to_string(++n) + "=--\n";
    // The refusal above left its message in the shared host, so it is cleared before checking that
    // this read gives none.
    host.messages.clear();
    ASSERT_TRUE(read(text));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(doc.MenuSectionEntries().size(), static_cast<std::size_t>(n));
}

TEST_F(ReaderTest, AValueWithANulByteIsReadUpToIt) {
    // The length must be passed, or the string would end at the first NUL. It adds up as 7 for the
    // section line, 8 for menu1, 12 for menu2, 9 for cmd2 and 8 for menu3, which makes 44.
    ASSERT_TRUE(read(std::string("[user]\nmenu1=a\nmenu2=ab\0cd\ncmd2=x\0y\nmenu3=b\n", 44)));
    EXPECT_EQ(at({1}).text, "ab");
    EXPECT_EQ(row("Key_2").cmd, "x");
    // The cut affects only its own value: the rest of the line is dropped and menu3 is still
    // found.
    EXPECT_EQ(doc.RootNode()->children.size(), 3u);
    // What was read can be written.
    IniFile ini = IniFile::fromBytes("");
    EXPECT_TRUE(doc.ReplaceMenuSection(ini, doc.MenuSectionEntries(), "wincmd.ini"));
}

TEST_F(ReaderTest, CommandsTheFileManagerRunsAreNotBroken) {
    ASSERT_TRUE(
        read("[user]\n"
             "menu1=admin shell\ncmd1=*C:\\Tools\\x.exe /k\n"
             "menu2=web\ncmd2=https://example.org/a/b\n"
             "menu3=computer\ncmd3=cd ::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\n"
             "menu4=registry plugin\ncmd4=cd \\\\\\Registry\n"
             "menu5=admin missing\ncmd5=*C:\\gone.exe\n"
             "menu6=network share\ncmd6=cd \\\\server\\share\n"));
    // Pairs a child index with its image, so index 0 is menu1. Shell namespace names and the
    // three-backslash form count as folders without being looked up, while the two-backslash share
    // is treated like an ordinary folder. The last two are broken because the fixture lists
    // neither target.
    const std::pair<int, const char*> cases[] = {{0, "externalcommand"}, {1, "externalcommand"},
                                                 {2, "folderlink"},      {3, "folderlink"},
                                                 {4, "brokenlink"},      {5, "brokenlink"}};
    for (const auto& [index, image] : cases) {
        SCOPED_TRACE(index);
        EXPECT_EQ(at({index}).image, image);
    }
    // The program is looked up without its "*"; the others never touch the disk.
    const auto& req = lookup.requests;
    // The whole string is compared, so a leftover "*" or "/k" would make this fail.
    EXPECT_NE(std::find(req.begin(), req.end(), std::make_pair(std::string("C:\\Tools\\x.exe"), true)),
              req.end());
    for (const auto& r : req) {
        EXPECT_EQ(r.first.find("::"), std::string::npos);
        EXPECT_EQ(r.first.find("Registry"), std::string::npos);
        EXPECT_EQ(r.first.find("http"), std::string::npos);
    }
    // The row keeps the command as written.
    EXPECT_EQ(row("Key_1").cmd, "*C:\\Tools\\x.exe /k");
}

TEST_F(ReaderTest, EmptyCaptionIsACommandItem) {
    // An empty caption differs from a missing line: menu1 and the blank menu2 both become items
    // and reading goes on to menu3. The second is broken only because it has no command.
    ASSERT_TRUE(read("[user]\nmenu1=\ncmd1=cm_Copy\nmenu2=  \nmenu3=b\n"));
    ASSERT_EQ(doc.RootNode()->children.size(), 3u);
    EXPECT_EQ(at({0}).tag, "command");
    EXPECT_EQ(at({0}).text, "");
    EXPECT_EQ(at({0}).image, "internalcommand");
    EXPECT_EQ(at({1}).tag, "command");
    EXPECT_EQ(at({1}).image, "brokenlink");
    EXPECT_EQ(at({2}).text, "b");
}

TEST_F(ReaderTest, CommandsAreClassified) {
    ASSERT_TRUE(
        read("[user]\n"
             "menu1=internal\ncmd1=CM_SrcComments\n"
             "menu2=no command\n"
             "menu3=folder\ncmd3=CD C:\\Windows\n"
             "menu4=missing folder\ncmd4=cd C:\\Nowhere\n"
             "menu5=program with switch\ncmd5=  C:\\Tools\\x.exe /s /q  \n"
             "menu6=missing program\ncmd6=C:\\gone.exe\n"
             "menu7=empty command\ncmd7=\n"
             "menu8=internal with text\ncmd8=cm_Copy (Copy files)\n"));
    // In the order of the menu lines. The prefixes "cm_" and "cd" match in either case, and an
    // absent command and an empty one both give a broken link.
    const char* images[] = {"internalcommand", "brokenlink", "folderlink", "brokenlink",
                            "externalcommand", "brokenlink", "brokenlink", "internalcommand"};
    for (int index = 0; index < 8; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(at({index}).image, images[index]);
    }
    // The row keeps the full (trimmed) command; only the part before "/" was looked up.
    EXPECT_EQ(row("Key_5").cmd, "C:\\Tools\\x.exe /s /q");
    // The image is the same for both, but the row still tells a command that was never written
    // from one written as empty.
    EXPECT_EQ(row("Key_2").cmd, AbsentMarker);
    EXPECT_EQ(row("Key_7").cmd, "");
    const auto& req = lookup.requests;
    EXPECT_NE(std::find(req.begin(), req.end(), std::make_pair(std::string("C:\\Tools\\x.exe"), true)),
              req.end());
    EXPECT_NE(std::find(req.begin(), req.end(), std::make_pair(std::string("C:\\Windows"), false)),
              req.end());
    // Internal commands and absent commands are never looked up.
    for (const auto& r : req) EXPECT_NE(toLowerAscii(r.first.substr(0, 3)), "cm_");
}

TEST_F(ReaderTest, HostPathsAreLookedUpWhole) {
    // Added before the read, because without on-demand status the lookups happen during it.
    lookup.files.insert("/home/u/bin/tool");
    lookup.folders.insert("/home/u/My Data");
    ASSERT_TRUE(
        read("[user]\n"
             "menu1=tool\ncmd1=/home/u/bin/tool\n"
             "menu2=data\ncmd2=cd /home/u/My Data\n"
             "menu3=gone\ncmd3=/home/u/bin/gone\n"
             "menu4=switch\ncmd4=C:\\Tools\\x.exe/s\n"));
    // The first path shows that a "/" starting a host path does not begin a switch. The last shows
    // that after a drive path it does, even with no space before it.
    const char* images[] = {"externalcommand", "folderlink", "brokenlink", "externalcommand"};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(at({index}).image, images[index]);
    }
    EXPECT_EQ(CommandTargetText(" cd /home/u/My Data "), "cd /home/u/My Data");
    EXPECT_EQ(CommandTargetText("C:\\Tools\\x.exe /s"), "C:\\Tools\\x.exe");
}

TEST_F(ReaderTest, UserCommandsAreInternalCommands) {
    ASSERT_TRUE(
        read("[user]\r\n"
             "menu1=Edit usercmd.ini\r\ncmd1=em_EditUserCmd\r\n"
             "menu2=Pack to 7z\r\ncmd2=EM_pack7z\r\nparam2=%S\r\n"
             "menu3=With a switch\r\ncmd3=em_Backup /quiet\r\n"
             "menu4=Program named em\r\ncmd4=em.exe\r\n"));
    // The underscore decides: "em.exe" is taken for a program, and the fixture has no such file.
    const char* images[] = {"internalcommand", "internalcommand", "internalcommand", "brokenlink"};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(at({index}).image, images[index]);
    }
    for (const auto& r : lookup.requests) EXPECT_NE(toLowerAscii(r.first.substr(0, 3)), "em_");
    // The writer drops a description only after "cm_" commands.
    EXPECT_EQ(WrittenCommand("em_pack7z (Pack)"), "em_pack7z (Pack)");
}

TEST_F(ReaderTest, LinkStatusOnDemandMatchesTheFullRead) {
    const std::string text =
        "[user]\n"
        "menu1=internal\ncmd1=cm_Copy\n"
        "menu2=no command\n"
        "menu3=folder\ncmd3=cd C:\\Windows\n"
        "menu4=missing folder\ncmd4=cd C:\\Nowhere\n"
        "menu5=program\ncmd5=C:\\Tools\\x.exe /s\n"
        "menu6=missing program\ncmd6=C:\\gone.exe\n"
        "menu7=web\ncmd7=https://example.org/\n"
        "menu8=namespace\ncmd8=cd ::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\n"
        "menu9=-Sub\nmenu10=in sub\ncmd10=notepad.exe\nmenu11=--\n";
    ASSERT_TRUE(read(text));
    std::vector<std::string> full;
    // Walks the root and the submenus too, so the later comparison covers the whole tree in the
    // same order.
    doc.tree().forEach([&](const MenuNode& n) { full.push_back(n.image); });

    // A separate lookup, so that its request list starts empty and counts only what the second
    // document asks.
    test::FakeLookup counted{{"C:\\Tools\\x.exe"}, {"C:\\Windows"}};
    MenuDocument lazy(host, counted);
    // Has to be set before the read, which otherwise looks up targets as it goes.
    lazy.setLinkStatusOnDemand(true);
    ASSERT_TRUE(lazy.ReadStartMenu(IniFile::fromBytes(text), "C:\\tc\\wincmd.ini"));
    // Nothing is looked up by the read; what the text alone tells is there already.
    EXPECT_TRUE(counted.requests.empty());
    auto node = [&](const char* key) -> MenuNode& { return *lazy.tree().find(key); };
    // These name a file or folder that only the disk can confirm. Key_10 lies inside the submenu,
    // so nested items are put off as well.
    for (const char* key : {"Key_3", "Key_4", "Key_5", "Key_6", "Key_10"})
        EXPECT_TRUE(node(key).linkStatusPending) << key;
    for (const char* key : {"Key_1", "Key_2", "Key_7", "Key_8"})
        EXPECT_FALSE(node(key).linkStatusPending) << key;
    EXPECT_EQ(node("Key_2").image, "brokenlink");

    // Asked for, one node is looked up, with the settings the read had.
    lazy.look.showFileIcon = true;
    EXPECT_EQ(lazy.ensureLinkStatus(node("Key_6")).image, "brokenlink");
    EXPECT_EQ(counted.requests, (std::vector<std::pair<std::string, bool>>{{"C:\\gone.exe", true}}));
    EXPECT_FALSE(node("Key_6").linkStatusPending);
    // The flag is already cleared, so the second call returns without another request and the
    // count stays at 1.
    lazy.ensureLinkStatus(node("Key_6"));
    EXPECT_EQ(counted.requests.size(), 1u);

    lazy.resolveAllLinkStatus();
    std::vector<std::string> onDemand;
    lazy.tree().forEach([&](const MenuNode& n) {
        EXPECT_FALSE(n.linkStatusPending) << n.key;
        onDemand.push_back(n.image);
    });
    EXPECT_EQ(onDemand, full);
}

// View > Refresh: what changed on disk since the read shows.
TEST_F(ReaderTest, LookingUpAgainFindsWhatChangedOnDisk) {
    // Records the keys in the order the document reports them, which shows both the order and any
    // repeat.
    struct Told : DocumentObserver {
        std::vector<std::string> keys;
        void linkStatusFound(const MenuNode& n) override { keys.push_back(n.key); }
    };
    const std::string menu =
        "[user]\nmenu1=later\ncmd1=cd C:\\Later\nmenu2=-Sub\nmenu3=gone\ncmd3=C:\\Tools\\x.exe\nmenu4=--\n"
        "menu5=internal\ncmd5=cm_Copy\n";
    for (const bool onDemand : {false, true}) {
        SCOPED_TRACE(onDemand);
        test::FakeLookup disk{{"C:\\Tools\\x.exe"}, {}};
        MenuDocument d(host, disk);
        d.setLinkStatusOnDemand(onDemand);
        ASSERT_TRUE(d.ReadStartMenu(IniFile::fromBytes(menu), "C:\\tc\\wincmd.ini"));
        d.resolveAllLinkStatus();
        auto image = [&](const char* key) { return d.tree().find(key)->image; };
        EXPECT_EQ(image("Key_1"), "brokenlink");
        EXPECT_EQ(image("Key_3"), "externalcommand");
        // The folder is made, the program removed, and file icons asked for.
        disk.folders.insert("C:\\Later");
        disk.files.clear();
        d.look.showFileIcon = true;
        Told told;
        d.addObserver(told);
        // Without on-demand status the lookups are finished when this returns. With it, commands
        // are only marked pending and have to be resolved below.
        d.lookUpLinkStatusAgain();
        if (onDemand) {
            EXPECT_TRUE(d.hasPendingLinkStatus());
            // The limit of 100 is well above the three commands, so one call finishes the work and
            // 0 are left pending.
            EXPECT_EQ(d.resolvePendingLinkStatus(100), 0u);
        }
        EXPECT_EQ(image("Key_1"), "folderlink");
        EXPECT_EQ(image("Key_3"), "brokenlink");
        EXPECT_EQ(image("Key_5"), "internalcommand");
        // Top level first, each command told once.
        EXPECT_EQ(told.keys, (std::vector<std::string>{"Key_1", "Key_5", "Key_3"}));
        // The observer is declared after the document and is destroyed before it, so it is taken
        // off first.
        d.removeObserver(told);
    }
}

TEST_F(ReaderTest, ACommandSetBeforeItsStatusWasAskedForIsLookedUpAtOnce) {
    doc.setLinkStatusOnDemand(true);
    ASSERT_TRUE(read("[user]\nmenu1=tool\ncmd1=C:\\gone.exe\n"));
    MenuNode& tool = at({0});
    ASSERT_TRUE(tool.linkStatusPending);
    // Applying an edit hands back the edit that reverses it, or nothing if it was refused. The new
    // command is looked up as part of the edit, so the pending flag left by the read cannot
    // outlive it.
    std::optional<MenuEdit> undo = doc.apply(SetField{"Key_1", RowField::Cmd, "C:\\Tools\\x.exe"});
    ASSERT_TRUE(undo);
    EXPECT_FALSE(tool.linkStatusPending);
    EXPECT_EQ(tool.image, "externalcommand");
    // Undone, the old command's status comes back with it.
    ASSERT_TRUE(doc.apply(std::move(*undo)));
    EXPECT_FALSE(tool.linkStatusPending);
    EXPECT_EQ(tool.image, "brokenlink");
}

TEST_F(ReaderTest, RowsKeepAbsentAndEmptyFieldsApart) {
    // param1 is present but empty and gives "", while iconic1 is not in the text and gives the
    // marker. The key line fills the shortcut field.
    ASSERT_TRUE(read("[user]\nmenu1=x\ncmd1=cm_Copy\nparam1=\npath1=  C:\\  \nkey1=5\n"));
    const ItemRow& r = row("Key_1");
    EXPECT_EQ(r.menu, "x");
    EXPECT_EQ(r.param, "");
    EXPECT_EQ(r.path, "C:\\");
    EXPECT_EQ(r.shortcut, "5");
    EXPECT_EQ(r.iconic, AbsentMarker);
}

TEST_F(ReaderTest, AbsentMarkerAsValueEndsTheMenu) {
    // A value equal to the marker cannot be told from a missing line, so menu2 acts as a gap and
    // menu3 is not read.
    ASSERT_TRUE(read("[user]\nmenu1=a\nmenu2=xxxx_xx_xxxx\nmenu3=c\n"));
    EXPECT_EQ(doc.RootNode()->children.size(), 1u);
}

TEST_F(ReaderTest, AfterAReadTheFirstItemIsToBeSelectedAndTheDocumentClean) {
    const ReadResult result = read("[user]\nmenu1=-Sub\nmenu2=--\n");
    ASSERT_TRUE(result);
    // The opened picture of the current menu is the tree's to draw.
    EXPECT_EQ(at({0}).image, "closedmenu");
    // The submenu is the first item and is selected although it is empty; its closing line
    // matches, so nothing was mended.
    EXPECT_EQ(result.selectKey, "Key_1");
    EXPECT_FALSE(result.mended);
    EXPECT_TRUE(doc.blnMenuLoaded);
    EXPECT_EQ(host.progressHidden, 1);
}

TEST_F(ReaderTest, NoMenuShowsTheModesMessageAndChangesNothingElse) {
    struct Case {
        std::string text;
        int mode;
        int message;
    };
    // The ways to have no menu: numbering that does not start at 1, another section only, an empty
    // file, and a start menu read in directory mode, which uses a different section.
    for (const Case& c :
         std::vector<Case>{{"[user]\nmenu2=gap first\n", StartMenuMode, textNumber(TextId::NoStartMenu)},
                           {"[other]\nmenu1=x\n", StartMenuMode, textNumber(TextId::NoStartMenu)},
                           {"", DirectoryMenuMode, textNumber(TextId::NoDirectoryMenu)},
                           {"[user]\nmenu1=only the start menu\n", DirectoryMenuMode,
                            textNumber(TextId::NoDirectoryMenu)}}) {
        SCOPED_TRACE(c.text);
        host.messages.clear();
        // Reset for each case, so the check below shows that a failed read does not set it.
        doc.blnMenuLoaded = false;
        EXPECT_FALSE(read(c.text, c.mode));
        EXPECT_EQ(host.messageNumbers(), std::vector<int>{c.message});
        EXPECT_EQ(host.messages[0].icon, MessageIcon::Information);
        EXPECT_TRUE(doc.RootNode()->children.empty());
        EXPECT_FALSE(doc.blnMenuLoaded);
    }
}

TEST_F(ReaderTest, SeparatorsAndTheRootAreShownWithTheCaptionsTheSettingsGiveNow) {
    ASSERT_TRUE(read("[user]\nmenu1=-\nmenu2=Item\n"));
    // Changed after the read on purpose: separator and root captions are worked out when shown, so
    // no new read is needed.
    doc.look.separatorCaption = "";
    doc.look.rootCaption = "Mine";
    EXPECT_EQ(ShownCaption(at({0}), doc.look), "");
    EXPECT_EQ(ShownCaption(*doc.RootNode(), doc.look), "Mine");
    doc.look.separatorCaption = "=-";
    // The caption is repeated ten times, so two characters give twenty. An ordinary item keeps its
    // own text.
    EXPECT_EQ(ShownCaption(at({0}), doc.look), "=-=-=-=-=-=-=-=-=-=-");
    EXPECT_EQ(ShownCaption(at({1}), doc.look), "Item");
}

TEST_F(ReaderTest, ShowFileIconAsksForTheFilesIcon) {
    struct IconLookup : test::FakeLookup {
        using FakeLookup::FakeLookup;
        // Returns a key that contains the path, so the image shows both that the lookup was asked
        // and for which file.
        std::string fileIconKey(const std::string& path) override { return "file:" + path; }
    } icons{{"C:\\Windows\\notepad.exe"}};
    MenuDocument d(host, icons);
    // Set before the read, because the image is chosen while reading.
    d.look.showFileIcon = true;
    ASSERT_TRUE(d.ReadStartMenu(IniFile::fromBytes("[user]\nmenu1=n\ncmd1=C:\\Windows\\notepad.exe\n"), "f"));
    EXPECT_EQ(d.RootNode()->children[0]->image, "file:C:\\Windows\\notepad.exe");
}

}  // namespace
}  // namespace mv
