/*
 * Tests moving a menu between the document being edited and other ini files. The fixture loads a
 * sample wincmd.ini into a document; the tests then export it, import over it, or do both, and
 * compare the tree, the files on disk and the messages shown. Through all of this the document
 * must stay tied to its own file, and a refused import must leave its menu alone. Import also
 * comes in two steps, reading a file into edits and applying them, which is what lets an import be
 * undone.
 */
#include "core/Exchange.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/IniFile.h"
#include "core/Markers.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

// A wincmd.ini as the file manager leaves it: CRLF, the 8-bit marker line,
// both menus and other sections around them.
const std::string WincmdIni =
    "[Configuration]\r\n"
    "InstallDir=C:\\totalcmd\r\n"
    "SetEncoding=\xE4\xF6.do.not.remove\r\n"
    "[user]\r\n"
    "menu1=Notepad\r\n"
    "cmd1=notepad.exe\r\n"
    "param1=%P%N\r\n"
    "menu2=-Tools\r\n"
    "menu3=Calc\r\n"
    "cmd3=calc.exe\r\n"
    "key3=1\r\n"
    "menu4=-\r\n"
    "menu5=-Empty\r\n"
    "menu6=--\r\n"
    "menu7=--\r\n"
    "menu8=Sync dirs\r\n"
    "cmd8=cm_FileSync\r\n"
    "path8=\r\n"
    "iconic8=1\r\n"
    "menu9=Home\r\n"
    "cmd9=cd %USERPROFILE%\r\n"
    "[left]\r\n"
    "path=C:\\\r\n"
    "[DirMenu]\r\n"
    "menu1=Windows\r\n"
    "cmd1=cd C:\\Windows\r\n"
    "[right]\r\n"
    "path=D:\\\r\n";

// One node's content without its key, since an import gives items new keys and menus could not be
// compared by them.
struct Shape {
    std::string text, tag, cmd, param, path, shortcut, iconic;
    int depth;
    bool operator==(const Shape&) const = default;
};

// The tree in pre-order with each node's row fields: what a round trip must keep.
std::vector<Shape> shapeOf(const MenuDocument& doc) {
    std::vector<Shape> out;
    doc.tree().forEach([&](const MenuNode& n) {
        if (n.isRoot()) return;
        int depth = 0;
        // Counts the ancestors below the root: Notepad gets 0, Calc inside Tools gets 1. With
        // pre-order this is enough to tell two tree shapes apart.
        for (const MenuNode* p = n.parent; p && !p->isRoot(); p = p->parent) ++depth;
        // Each node below the root needs a row under its own key; the row is used right away.
        const ItemRow* r = doc.items().find(n.key);
        out.push_back({n.text, n.tag, r->cmd, r->param, r->path, r->shortcut, r->iconic, depth});
    });
    return out;
}

// host and lookup come before doc, which is constructed from them.
struct ExchangeTest : ::testing::Test {
    test::FakeHost host;
    test::FakeLookup lookup;
    MenuDocument doc{host, lookup};
    test::TempDir dir;
    std::string current;

    void SetUp() override {
        current = dir.write("wincmd.ini", WincmdIni);
        doc.strCurrentFile = current;
        ASSERT_TRUE(doc.ReadStartMenu(current));
        // Drops whatever loading reported, so that a test counts just the messages of its own
        // calls.
        host.messages.clear();
    }
};

TEST_F(ExchangeTest, ExportWritesTheSectionIntoAnotherFile) {
    const std::string other =
        dir.write("other.ini", "[left]\r\npath=E:\\\r\n[user]\r\nmenu1=Old\r\nmenu2=Gone\r\n");
    ASSERT_TRUE(ExportMenu(doc, other));

    const IniFile written = IniFile::fromBytes(dir.read("other.ini"));
    EXPECT_EQ(written.read("left", "path", ""), "E:\\");
    EXPECT_EQ(written.read("user", "menu1", ""), "Notepad");
    EXPECT_EQ(written.read("user", "menu9", ""), "Home");
    // The marker as default tells a missing entry from an empty one. Numbering ends at menu9:
    // seven items and two "--" lines that close submenus.
    EXPECT_EQ(written.read("user", "menu10", std::string(AbsentMarker)), AbsentMarker);
    // rfind with position 0 can match at the start alone, so this asks whether the file begins
    // with the old section.
    EXPECT_EQ(dir.read("other.ini").rfind("[left]\r\npath=E:\\\r\n", 0), 0u);  // kept as it was
    EXPECT_EQ(dir.read("wincmd.ini"), WincmdIni);

    // The document is the one being edited still.
    EXPECT_EQ(doc.strCurrentFile, current);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ExchangeTest, ExportCreatesAMissingFile) {
    // dir.file gives a path without creating anything there, unlike dir.write.
    ASSERT_TRUE(ExportMenu(doc, dir.file("new.ini")));
    const IniFile written = IniFile::fromBytes(dir.read("new.ini"));
    EXPECT_EQ(written.read("user", "menu2", ""), "-Tools");
    // The export carries the menu's own section, not the rest of the file the menu was read from.
    EXPECT_FALSE(written.hasSection("DirMenu"));
}

TEST_F(ExchangeTest, ExportOfAnEmptyMenuTouchesNothing) {
    doc.ClearMenuTree();
    const std::string existing = dir.write("existing.ini", "[user]\r\nmenu1=Keep\r\n");
    // The time stamp would reveal a rewrite that left the same bytes.
    const auto stamp = fs::last_write_time(existing);

    // Both kinds of target matter: a file that exists must not be emptied, and one that does not
    // must not be created.
    for (const std::string& target : {existing, dir.file("absent.ini")}) {
        host.messages.clear();
        EXPECT_FALSE(ExportMenu(doc, target));
        EXPECT_EQ(host.messageNumbers(), std::vector<int>{textNumber(TextId::NothingToSave)});
        EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
        EXPECT_EQ(doc.strCurrentFile, current);
    }
    EXPECT_EQ(dir.read("existing.ini"), "[user]\r\nmenu1=Keep\r\n");
    EXPECT_EQ(fs::last_write_time(existing), stamp);
    EXPECT_FALSE(fs::exists(dir.file("absent.ini")));
}

TEST_F(ExchangeTest, FailedExportSaysWhyAndRestoresTheCurrentFile) {
    // A folder under the target's name makes the write fail.
    fs::create_directory(dir.file("folder.ini"));
    const Status status = ExportMenu(doc, dir.file("folder.ini"));
    EXPECT_FALSE(status);
    EXPECT_FALSE(status.error.empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(doc.strCurrentFile, current);
    EXPECT_TRUE(fs::is_directory(dir.file("folder.ini")));
}

TEST_F(ExchangeTest, RoundTripKeepsTheMenu) {
    const std::vector<Shape> before = shapeOf(doc);
    ASSERT_TRUE(ExportMenu(doc, dir.file("menu.ini")));

    doc.ClearMenuTree();
    // Moves the counter well past the keys of the sample's seven items. The import must go on with
    // Key_58 and end at Key_64; one that restarted the numbering would give low keys again.
    doc.lngKeyCounter = 57;
    EXPECT_EQ(ImportMenu(doc, dir.file("menu.ini")), ImportResult::Imported);
    EXPECT_EQ(shapeOf(doc), before);
    // Keys go on from the counter: the items taken out may come back by Undo.
    EXPECT_NE(doc.tree().find("Key_58"), nullptr);
    EXPECT_EQ(doc.tree().find("Key_9"), nullptr);
    EXPECT_EQ(doc.lngKeyCounter, 57 + 7);  // one key an item; closing lines have none
    EXPECT_EQ(doc.RootNode()->firstChild()->text, "Notepad");

    EXPECT_EQ(doc.strCurrentFile, current);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ExchangeTest, DirectoryMenuExportIsNoStartMenu) {
    // The mode decides which section is read and written, so it is set before the menu is read
    // again.
    doc.setProgramMode(DirectoryMenuMode);
    doc.resetCounters();
    ASSERT_TRUE(doc.ReadStartMenu(current));
    ASSERT_TRUE(ExportMenu(doc, dir.file("dirmenu.ini")));
    EXPECT_TRUE(IniFile::fromBytes(dir.read("dirmenu.ini")).hasSection("DirMenu"));
    EXPECT_FALSE(IniFile::fromBytes(dir.read("dirmenu.ini")).hasSection("user"));

    // A file without the menu of the mode is said so and changes nothing.
    doc.setProgramMode(StartMenuMode);
    // Switching the mode back does not reload anything: the tree still holds the directory menu,
    // and that is what the refused import must leave in place.
    const std::vector<Shape> before = shapeOf(doc);
    host.messages.clear();
    EXPECT_EQ(ImportMenu(doc, dir.file("dirmenu.ini")), ImportResult::NoMenu);
    EXPECT_EQ(host.messageNumbers(), std::vector<int>{textNumber(TextId::NoStartMenu)});
    EXPECT_EQ(shapeOf(doc), before);
}

TEST_F(ExchangeTest, ImportIsEditsThatUndoBackToTheMenuBefore) {
    dir.write("other.ini", "[user]\r\nmenu1=-Games\r\nmenu2=Chess\r\ncmd2=chess.exe\r\nmenu3=--\r\n");
    const std::vector<Shape> before = shapeOf(doc);
    // shapeOf sees just the rows that belong to nodes in the tree; the row count also catches rows
    // left behind by removed items.
    const std::size_t rowsBefore = doc.items().size();
    MenuImport imported = ReadMenuImport(doc, dir.file("other.ini"));
    ASSERT_EQ(imported.result, ImportResult::Imported);
    EXPECT_EQ(shapeOf(doc), before);  // read, not applied
    std::vector<MenuEdit> undo;
    for (MenuEdit& edit : imported.edits) {
        // Applying an edit consumes it and returns its inverse, or nothing if it was refused.
        std::optional<MenuEdit> inverse = doc.apply(std::move(edit));
        ASSERT_TRUE(inverse);
        undo.push_back(std::move(*inverse));
    }
    ASSERT_EQ(doc.RootNode()->children.size(), 1u);
    // selectKey names the first top-level item of the imported menu, here Games.
    EXPECT_EQ(doc.RootNode()->firstChild()->key, imported.selectKey);
    EXPECT_EQ(doc.RootNode()->firstChild()->firstChild()->text, "Chess");
    EXPECT_EQ(doc.items().find(doc.RootNode()->firstChild()->firstChild()->key)->cmd, "chess.exe");
    // Inverses run last to first, because each one fits the state its own edit left behind.
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) ASSERT_TRUE(doc.apply(std::move(*it)));
    EXPECT_EQ(shapeOf(doc), before);
    EXPECT_EQ(doc.items().size(), rowsBefore);
}

TEST_F(ExchangeTest, ImportOfAMissingFileChangesNothing) {
    const std::vector<Shape> before = shapeOf(doc);
    // Keys are handed out from this counter, so a failed import must not use any up.
    const long counter = doc.lngKeyCounter;
    EXPECT_EQ(ImportMenu(doc, dir.file("missing.ini")), ImportResult::FileNotFound);
    EXPECT_EQ(host.messageNumbers(), std::vector<int>{textNumber(TextId::FileNotFound)});
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(shapeOf(doc), before);
    EXPECT_EQ(doc.lngKeyCounter, counter);

    // A folder is not a menu file either.
    host.messages.clear();
    fs::create_directory(dir.file("folder.ini"));
    EXPECT_EQ(ImportMenu(doc, dir.file("folder.ini")), ImportResult::FileNotFound);
    EXPECT_EQ(host.messageNumbers(), std::vector<int>{textNumber(TextId::FileNotFound)});
}

TEST_F(ExchangeTest, ImportMapsThePath) {
    // Stands in for the host's path translation: one Windows path leads to the temporary file,
    // others pass unchanged.
    host.hostPath = [&](const std::string& p) { return p == "C:\\menus\\a.ini" ? dir.file("a.ini") : p; };
    // The upper-case header checks that the section is found whatever its case.
    dir.write("a.ini", "[USER]\r\nmenu1=Only\r\ncmd1=cm_About\r\n");
    EXPECT_EQ(ImportMenu(doc, "C:\\menus\\a.ini"), ImportResult::Imported);
    ASSERT_EQ(doc.RootNode()->children.size(), 1u);
    EXPECT_EQ(doc.RootNode()->firstChild()->text, "Only");
}

TEST_F(ExchangeTest, ImportFollowsTheEditorsRuleForWhetherTheFileExists) {
    // With network paths off, the editor counts "\\\\server\\..." files as absent: so does the import.
    host.hostPath = [&](const std::string& p) {
        return p == "\\\\server\\menus\\a.ini" ? dir.file("a.ini") : p;
    };
    dir.write("a.ini", "[user]\r\nmenu1=Remote\r\n");
    // Answers whether a path counts as existing: false for those starting with two backslashes. It
    // has to be asked about the path as given; the mapped one is a local file and would pass.
    const auto noNetwork = [](const std::string& p) { return p.rfind("\\\\", 0) != 0; };
    EXPECT_EQ(ImportMenu(doc, "\\\\server\\menus\\a.ini", noNetwork), ImportResult::FileNotFound);
    EXPECT_EQ(host.messageNumbers(), std::vector<int>{textNumber(TextId::FileNotFound)});
    // Without the predicate the same path is mapped, found and imported.
    EXPECT_EQ(ImportMenu(doc, "\\\\server\\menus\\a.ini"), ImportResult::Imported);
    EXPECT_EQ(doc.RootNode()->firstChild()->text, "Remote");
}

TEST_F(ExchangeTest, ExportKeepsWhereTheEditedMenuLives) {
    // RedirectSection sends the section to another file, so the export must follow it and write
    // kept.ini in the same folder, which does not exist yet.
    dir.write("other.ini", "[user]\r\nRedirectSection=kept.ini\r\n");
    // A recognisable value: following the target's redirect must not leave the edited menu
    // pointing at kept.ini.
    doc.strMenuFile = "somewhere.ini";
    EXPECT_TRUE(ExportMenu(doc, dir.file("other.ini")));
    EXPECT_EQ(dir.read("kept.ini").rfind("[user]\r\nmenu1=Notepad", 0), 0u);
    EXPECT_EQ(doc.strMenuFile, "somewhere.ini");
}

}  // namespace
}  // namespace mv
