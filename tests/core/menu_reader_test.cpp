#include <gtest/gtest.h>

#include "core/IniFile.h"
#include <algorithm>

#include "core/Markers.h"
#include "core/Text.h"
#include "core/MenuDocument.h"
#include "support/FakeHost.h"

namespace mv {
namespace {

struct ReaderTest : ::testing::Test {
    test::FakeHost host;
    test::FakeLookup lookup{{"C:\\Windows\\notepad.exe", "C:\\Tools\\x.exe"}, {"C:\\Windows", "D:\\Data"}};
    MenuDocument doc{host, lookup};

    bool read(const std::string& text, int mode = StartMenuMode) {
        doc.setProgramMode(mode);
        doc.resetCounters();
        return doc.ReadStartMenu(IniFile::fromBytes(text), "C:\\tc\\wincmd.ini");
    }
    MenuNode& at(std::initializer_list<int> path) {
        MenuNode* n = doc.RootNode();
        for (int i : path) n = n->children.at(static_cast<std::size_t>(i)).get();
        return *n;
    }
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

TEST_F(ReaderTest, TenLinesGiveNextKeyTwelve) {
    std::string text = "[user]\n";
    for (int i = 1; i <= 10; ++i) text += "menu" + std::to_string(i) + "=item\n";
    ASSERT_TRUE(read(text));
    EXPECT_EQ(doc.nextItemKey(), "Key_12");
}

TEST_F(ReaderTest, KindsOfLineAndNesting) {
    ASSERT_TRUE(read("[User]\n"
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
    EXPECT_EQ(sub.selectedImage, "openedmenu");
    EXPECT_EQ(at({0, 0}).text, "inner");
    // The closing line has a row but no node.
    EXPECT_NE(doc.items().find("Key_3"), nullptr);
    EXPECT_EQ(doc.tree().find("Key_3"), nullptr);
    EXPECT_EQ(at({1}).text, "-Dashed");
    EXPECT_EQ(at({1}).tag, "popup");
    // "- " is trimmed to "-": a separator, whose cmd stays in its row unused.
    EXPECT_EQ(at({2}).tag, "menuitem separator");
    EXPECT_EQ(at({2}).text, std::string(40, '-'));
    EXPECT_EQ(row("Key_6").cmd, "ignored");
    EXPECT_EQ(at({3}).text, "Quoted caption");
    // An unclosed submenu holds every later line.
    EXPECT_EQ(at({4, 0}).text, "last");
    EXPECT_EQ(doc.RootNode()->children.size(), 5u);
}

TEST_F(ReaderTest, ExtraClosingLineAtTopLevelIsIgnored) {
    ASSERT_TRUE(read("[user]\nmenu1=a\nmenu2=--\nmenu3=b\n"));
    ASSERT_EQ(doc.RootNode()->children.size(), 2u);
    EXPECT_EQ(at({1}).text, "b");
}

TEST_F(ReaderTest, EmptyCaptionIsACommandItem) {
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
    ASSERT_TRUE(read("[user]\n"
                     "menu1=internal\ncmd1=CM_SrcComments\n"
                     "menu2=no command\n"
                     "menu3=folder\ncmd3=CD C:\\Windows\n"
                     "menu4=missing folder\ncmd4=cd C:\\Nowhere\n"
                     "menu5=program with switch\ncmd5=  C:\\Tools\\x.exe /s /q  \n"
                     "menu6=missing program\ncmd6=C:\\gone.exe\n"
                     "menu7=empty command\ncmd7=\n"
                     "menu8=internal with text\ncmd8=cm_Copy (Copy files)\n"));
    struct Case {
        int index;
        std::string image;
        std::int32_t colour;
    };
    const std::int32_t normal = doc.look.foregroundColor, broken = doc.look.brokenLinkForeColor;
    for (const Case& c : std::vector<Case>{{0, "internalcommand", normal},
                                            {1, "brokenlink", broken},
                                            {2, "folderlink", normal},
                                            {3, "brokenlink", broken},
                                            {4, "externalcommand", normal},
                                            {5, "brokenlink", broken},
                                            {6, "brokenlink", broken},
                                            {7, "internalcommand", normal}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(at({c.index}).image, c.image);
        EXPECT_EQ(at({c.index}).foreground, c.colour);
    }
    // The row keeps the full (trimmed) command; only the part before "/" was looked up.
    EXPECT_EQ(row("Key_5").cmd, "C:\\Tools\\x.exe /s /q");
    EXPECT_EQ(row("Key_2").cmd, AbsentMarker);
    EXPECT_EQ(row("Key_7").cmd, "");
    const auto& req = lookup.requests;
    EXPECT_NE(std::find(req.begin(), req.end(), std::make_pair(std::string("C:\\Tools\\x.exe"), true)), req.end());
    EXPECT_NE(std::find(req.begin(), req.end(), std::make_pair(std::string("C:\\Windows"), false)), req.end());
    // Internal commands and absent commands are never looked up.
    for (const auto& r : req) EXPECT_NE(toLowerAscii(r.first.substr(0, 3)), "cm_");
}

TEST_F(ReaderTest, RowsKeepAbsentAndEmptyFieldsApart) {
    ASSERT_TRUE(read("[user]\nmenu1=x\ncmd1=cm_Copy\nparam1=\npath1=  C:\\  \nkey1=5\n"));
    const ItemRow& r = row("Key_1");
    EXPECT_EQ(r.menu, "x");
    EXPECT_EQ(r.param, "");
    EXPECT_EQ(r.path, "C:\\");
    EXPECT_EQ(r.shortcut, "5");
    EXPECT_EQ(r.iconic, AbsentMarker);
}

TEST_F(ReaderTest, AbsentMarkerAsValueEndsTheMenu) {
    ASSERT_TRUE(read("[user]\nmenu1=a\nmenu2=xxxx_xx_xxxx\nmenu3=c\n"));
    EXPECT_EQ(doc.RootNode()->children.size(), 1u);
}

TEST_F(ReaderTest, AfterAReadTheFirstItemIsSelectedAndTheDocumentClean) {
    doc.setChanged(true);
    ASSERT_TRUE(read("[user]\nmenu1=-Sub\nmenu2=--\n"));
    EXPECT_EQ(doc.SelectedNode, &at({0}));
    EXPECT_EQ(at({0}).image, "openedmenu");
    EXPECT_EQ(host.selectedKeys.back(), "Key_1");
    EXPECT_EQ(host.recentFiles, (std::vector<std::string>{"C:\\tc\\wincmd.ini"}));
    EXPECT_FALSE(doc.changed());
    EXPECT_TRUE(doc.blnMenuLoaded);
    EXPECT_EQ(host.progressHidden, 1);
}

TEST_F(ReaderTest, NoMenuShowsTheModesMessageAndChangesNothingElse) {
    struct Case {
        std::string text;
        int mode;
        int message;
    };
    for (const Case& c : std::vector<Case>{{"[user]\nmenu2=gap first\n", StartMenuMode, 3062},
                                            {"[other]\nmenu1=x\n", StartMenuMode, 3062},
                                            {"", DirectoryMenuMode, 3061},
                                            {"[user]\nmenu1=only the start menu\n", DirectoryMenuMode, 3061}}) {
        SCOPED_TRACE(c.text);
        host.messages.clear();
        host.recentFiles.clear();
        doc.setChanged(true);
        doc.blnMenuLoaded = false;
        EXPECT_FALSE(read(c.text, c.mode));
        EXPECT_EQ(host.messageNumbers(), std::vector<int>{c.message});
        EXPECT_EQ(host.messages[0].icon, MessageIcon::Information);
        EXPECT_TRUE(doc.RootNode()->children.empty());
        EXPECT_TRUE(doc.changed());
        EXPECT_FALSE(doc.blnMenuLoaded);
        EXPECT_TRUE(host.recentFiles.empty());
    }
}

TEST_F(ReaderTest, LooksComeFromTheSettings) {
    doc.look.separatorCaption = "";
    doc.look.separatorLineForecolor = 255;
    doc.look.backgroundColor = 0x102030;
    ASSERT_TRUE(read("[user]\nmenu1=-\n"));
    EXPECT_EQ(at({0}).text, "");
    EXPECT_EQ(at({0}).foreground, 255);
    EXPECT_EQ(at({0}).background, 0x102030);
}

TEST_F(ReaderTest, ShowFileIconAsksForTheFilesIcon) {
    struct IconLookup : test::FakeLookup {
        using FakeLookup::FakeLookup;
        std::string fileIconKey(const std::string& path) override { return "file:" + path; }
    } icons{{"C:\\Windows\\notepad.exe"}};
    MenuDocument d(host, icons);
    d.look.showFileIcon = true;
    ASSERT_TRUE(d.ReadStartMenu(IniFile::fromBytes("[user]\nmenu1=n\ncmd1=C:\\Windows\\notepad.exe\n"), "f"));
    EXPECT_EQ(d.RootNode()->children[0]->image, "file:C:\\Windows\\notepad.exe");
}

}  // namespace
}  // namespace mv
