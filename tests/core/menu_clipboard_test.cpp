#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "core/EditRules.h"
#include "core/Encoding.h"
#include "core/Exchange.h"
#include "core/IniFile.h"
#include "core/ItemGroup.h"
#include "core/Markers.h"
#include "core/MenuClipboard.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

namespace mv {
namespace {

// A wincmd.ini as the file manager leaves it: CRLF, Windows-1252, both menus.
// The Start Menu holds every kind of item and field: a command with all
// five fields, an empty parameter, a submenu with a separator, an empty
// submenu and an internal command with its description, and a separator
// line carrying a key of its own.
const std::string WincmdIni =
    "[Configuration]\r\n"
    "InstallDir=C:\\totalcmd\r\n"
    "[user]\r\n"
    "menu1=Notepad\r\n"
    "cmd1=notepad.exe\r\n"
    "param1=%P%N\r\n"
    "path1=%COMMANDER_PATH%\r\n"
    "key1=5\r\n"
    "iconic1=1\r\n"
    "menu2=-Gr\xF6\xDF"
    "e & \xDC"
    "bersicht\r\n"
    "menu3=Calc\r\n"
    "cmd3=calc.exe\r\n"
    "param3=\r\n"
    "menu4=-\r\n"
    "cmd4=left over\r\n"
    "menu5=-Empty\r\n"
    "menu6=--\r\n"
    "menu7=Sync dirs\r\n"
    "cmd7=cm_FileSync (Synchronize directories)\r\n"
    "menu8=--\r\n"
    "menu9=-\r\n"
    "menu10=Home\r\n"
    "cmd10=cd %USERPROFILE%\r\n"
    "path10=D:\\\r\n"
    "[DirMenu]\r\n"
    "menu1=Windows\r\n"
    "cmd1=cd C:\\Windows\r\n"
    "path1=C:\\Temp\r\n"
    "menu2=-Projects\r\n"
    "menu3=Src\r\n"
    "cmd3=cd D:\\src\r\n"
    "menu4=--\r\n";

// Keys of the Start Menu items, by the line each was read from.
const std::string Notepad = "Key_1", Tools = "Key_2", Calc = "Key_3", InnerSeparator = "Key_4",
                  Empty = "Key_5", Sync = "Key_7", Separator = "Key_9", Home = "Key_10";

struct Item {
    int depth;
    std::string tag, text, menu, cmd, param, path, shortcut, iconic;
    bool operator==(const Item&) const = default;
};

// A subtree in pre-order with every field of every row, keys left out.
std::vector<Item> itemsOf(const MenuDocument& doc, const MenuNode& top) {
    std::vector<Item> out;
    std::vector<std::pair<const MenuNode*, int>> stack{{&top, 0}};
    while (!stack.empty()) {
        auto [n, depth] = stack.back();
        stack.pop_back();
        const ItemRow* r = doc.items().find(n->key);
        EXPECT_NE(r, nullptr) << n->key;
        if (r)
            out.push_back(
                {depth, n->tag, n->text, r->menu, r->cmd, r->param, r->path, r->shortcut, r->iconic});
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            stack.emplace_back(it->get(), depth + 1);
    }
    return out;
}

// Everything a document holds: the tree with keys and images, and every row in row order.
std::string snapshot(const MenuDocument& doc) {
    std::string out;
    doc.tree().forEach([&](const MenuNode& n) {
        out += n.key + "|" + (n.parent ? n.parent->key : "") + "|" + n.tag + "|" + n.text + "|" + n.image +
               (n.linkStatusPending ? "|pending" : "") + "\n";
    });
    for (const ItemRow& r : doc.items().rows())
        out += r.key + "|" + r.menu + "|" + r.cmd + "|" + r.param + "|" + r.path + "|" + r.shortcut + "|" +
               r.iconic + "\n";
    return out;
}

std::vector<MenuEdit> applyAll(MenuDocument& doc, std::vector<MenuEdit> edits) {
    std::vector<MenuEdit> inverses;
    for (MenuEdit& edit : edits) {
        auto inverse = doc.apply(std::move(edit));
        EXPECT_TRUE(inverse.has_value());
        if (inverse) inverses.push_back(std::move(*inverse));
    }
    return inverses;
}

void undoAll(MenuDocument& doc, std::vector<MenuEdit> inverses) {
    for (auto it = inverses.rbegin(); it != inverses.rend(); ++it) EXPECT_TRUE(doc.apply(std::move(*it)));
}

std::set<std::string> keysOf(const MenuDocument& doc) {
    std::set<std::string> keys;
    doc.tree().forEach([&](const MenuNode& n) { keys.insert(n.key); });
    return keys;
}

struct MenuClipboardTest : ::testing::Test {
    test::FakeHost host;
    test::FakeLookup lookup;
    MenuDocument doc{host, lookup};
    test::TempDir dir;

    void SetUp() override { read(doc, StartMenuMode, WincmdIni); }

    void read(MenuDocument& into, int mode, const std::string& bytes) {
        into.setProgramMode(mode);
        into.resetCounters();
        ASSERT_TRUE(into.ReadStartMenu(IniFile::fromBytes(bytes), "wincmd.ini"));
        host.messages.clear();
    }
    MenuNode& node(const std::string& key) { return *doc.tree().find(key); }
    // The pasted item an edit of the plan puts in, once applied.
    const MenuNode& pasted(const PastePlan& plan, std::size_t i) {
        return *doc.tree().find(keyOf(plan.edits.at(i)));
    }
};

TEST_F(MenuClipboardTest, CopyThenPasteKeepsEveryFieldAndTheShapeUnderNewKeys) {
    // The submenu, the command with all its fields and a separator; the
    // command inside the submenu goes with it and is not copied twice.
    const ClipboardItems copied = CopyItems(doc, {Home, Tools, Calc, Notepad, Separator});
    ASSERT_FALSE(copied.data.empty());
    const std::vector<std::string> originals{Notepad, Tools, Separator, Home};
    std::vector<std::vector<Item>> expected;
    for (const std::string& key : originals) expected.push_back(itemsOf(doc, node(key)));
    const std::set<std::string> before = keysOf(doc);
    const std::size_t lookupsBefore = lookup.requests.size();

    std::set<std::string> seen = before;
    for (int round = 0; round < 2; ++round) {
        PastePlan plan = PlanPaste(doc, &copied.data, &copied.text, &node(Home));
        ASSERT_TRUE(plan) << static_cast<int>(plan.problem);
        EXPECT_TRUE(plan.dropped.empty());
        ASSERT_EQ(plan.edits.size(), originals.size());
        EXPECT_EQ(plan.selectKey, keyOf(plan.edits.front()));
        applyAll(doc, std::move(plan.edits));
        const MenuNode* first = doc.tree().find(plan.selectKey);
        ASSERT_NE(first, nullptr);
        for (std::size_t i = 0; i < originals.size(); ++i) {
            // In order, right after the current item.
            const MenuNode& copy =
                *doc.RootNode()->children.at(static_cast<std::size_t>(first->indexInParent()) + i);
            EXPECT_EQ(itemsOf(doc, copy), expected[i]) << originals[i];
            copy.forEachInSubtree(
                [&](const MenuNode& n) { EXPECT_TRUE(seen.insert(n.key).second) << n.key; });
        }
    }
    // Link status as for a new item: what the command's text tells at once,
    // the rest left for a look at the disk.
    const MenuNode& notepad = *doc.RootNode()->children.at(4);
    EXPECT_TRUE(notepad.linkStatusPending);
    const MenuNode& sync = *doc.RootNode()->children.at(5)->children.at(3);
    EXPECT_EQ(sync.image, images::InternalCommand);
    EXPECT_FALSE(sync.linkStatusPending);
    EXPECT_EQ(lookup.requests.size(), lookupsBefore);
    // The command's description and the separator's own key came along: the
    // exchange text would have dropped both.
    EXPECT_EQ(expected[1][4].cmd, "cm_FileSync (Synchronize directories)");
    EXPECT_EQ(expected[1][2].cmd, "left over");
}

TEST_F(MenuClipboardTest, TextIsTheSectionExportWritesForTheItems) {
    // The whole menu: Export of the same items into a file of their own.
    std::vector<std::string> all;
    for (const auto& item : doc.RootNode()->children) all.push_back(item->key);
    const std::string text = CopyItems(doc, all).text;
    const std::string utf8File = dir.write("utf8.ini", encoding::Utf8Bom);
    ASSERT_TRUE(ExportMenu(doc, utf8File));
    EXPECT_EQ(std::string(encoding::Utf8Bom) + text, test::TempDir::readFile(utf8File));
    // A new file is written in Windows-1252: the same text in other bytes.
    const std::string newFile = dir.file("new.ini");
    ASSERT_TRUE(ExportMenu(doc, newFile));
    EXPECT_EQ(text, encoding::ansiToUtf8(test::TempDir::readFile(newFile)));

    // Part of the menu is numbered from 1; the internal command is written
    // bare, and the separator's own key is not written.
    EXPECT_EQ(CopyItems(doc, {Tools}).text,
              "[user]\r\n"
              "menu1=-Gr\u00f6\u00dfe & \u00dcbersicht\r\n"
              "menu2=Calc\r\n"
              "cmd2=calc.exe\r\n"
              "param2=\r\n"
              "menu3=-\r\n"
              "menu4=-Empty\r\n"
              "menu5=--\r\n"
              "menu6=Sync dirs\r\n"
              "cmd6=cm_FileSync\r\n"
              "menu7=--\r\n");
    // Blanks at either end of a value are quoted, as in the file.
    ASSERT_TRUE(doc.apply(SetField{Home, RowField::Param, " spaced "}));
    EXPECT_EQ(CopyItems(doc, {Home}).text,
              "[user]\r\nmenu1=Home\r\ncmd1=cd %USERPROFILE%\r\nparam1=\" spaced \"\r\npath1=D:\\\r\n");

    MenuDocument dirMenu{host, lookup};
    read(dirMenu, DirectoryMenuMode, WincmdIni);
    EXPECT_EQ(CopyItems(dirMenu, {"Key_1"}).text,
              "[DirMenu]\r\nmenu1=Windows\r\ncmd1=cd C:\\Windows\r\npath1=C:\\Temp\r\n");
    EXPECT_TRUE(CopyItems(doc, {}).empty());
    EXPECT_TRUE(CopyItems(doc, {"Key_99", "root"}).empty());
}

TEST_F(MenuClipboardTest, PastesTextTakenFromAWincmdIni) {
    // What a user copies out of a text editor: other sections around it,
    // blank lines before it, UTF-8 with umlauts, either line end.
    const std::string fragment =
        "\r\n\r\n"
        "[Configuration]\r\n"
        "InstallDir=C:\\totalcmd\r\n"
        "[user]\r\n"
        "menu1=Gr\u00f6\u00dfe \u00e4ndern\r\n"
        "cmd1=%COMMANDER_PATH%\\Tools\\resize.exe\r\n"
        "param1=\"%P%N\"\r\n"
        "menu2=-M\u00fcll\r\n"
        "menu3=Papierkorb\r\n"
        "cmd3=cd ::{645FF040-5081-101B-9F08-00AA002F954E}\r\n"
        "menu4=--\r\n"
        "menu6=after a gap\r\n"
        "[left]\r\n"
        "path=C:\\\r\n";
    std::string lf = fragment;
    for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);

    for (const std::string& text : {fragment, lf}) {
        SCOPED_TRACE(text == lf ? "LF" : "CRLF");
        read(doc, StartMenuMode, WincmdIni);
        PastePlan plan = PlanPaste(doc, nullptr, &text, nullptr);
        ASSERT_TRUE(plan);
        ASSERT_EQ(plan.edits.size(), 2u);
        applyAll(doc, std::move(plan.edits));
        const auto& top = doc.RootNode()->children;
        ASSERT_EQ(top.size(), 6u);
        EXPECT_EQ(top[4]->key, plan.selectKey);
        EXPECT_EQ(itemsOf(doc, *top[4]),
                  (std::vector<Item>{{0, "command", "Gr\u00f6\u00dfe \u00e4ndern",
                                      "Gr\u00f6\u00dfe \u00e4ndern", "%COMMANDER_PATH%\\Tools\\resize.exe",
                                      "%P%N", "xxxx_xx_xxxx", "xxxx_xx_xxxx", "xxxx_xx_xxxx"}}));
        EXPECT_TRUE(top[4]->linkStatusPending);
        ASSERT_EQ(top[5]->children.size(), 1u);
        EXPECT_EQ(top[5]->text, "M\u00fcll");
        // A shell folder needs no look at the disk.
        EXPECT_EQ(top[5]->children[0]->image, images::FolderLink);
        EXPECT_FALSE(top[5]->children[0]->linkStatusPending);
        EXPECT_TRUE(host.messages.empty());
    }

    // The current mode's menu first; the other's when it is the only one.
    const std::string both = "[user]\r\nmenu1=Start item\r\n[DirMenu]\r\nmenu1=Dir item\r\n";
    const std::string dirOnly = "[DirMenu]\r\nmenu1=Dir item\r\npath1=C:\\\r\n";
    for (const auto& [mode, text, caption] :
         {std::tuple{StartMenuMode, both, "Start item"}, std::tuple{DirectoryMenuMode, both, "Dir item"},
          std::tuple{StartMenuMode, dirOnly, "Dir item"}}) {
        MenuDocument target{host, lookup};
        read(target, mode, WincmdIni);
        PastePlan plan = PlanPaste(target, nullptr, &text, nullptr);
        ASSERT_TRUE(plan);
        applyAll(target, std::move(plan.edits));
        EXPECT_EQ(target.tree().find(plan.selectKey)->text, caption);
    }
}

TEST_F(MenuClipboardTest, PlacesThePasteByTheCurrentItem) {
    const ClipboardItems copied = CopyItems(doc, {Notepad, Separator});
    struct Case {
        const char* name;
        const char* current;  // nullptr: nothing current
        std::string parent;
        std::size_t index;
    };
    const Case cases[] = {
        {"after a command in a submenu", "Key_3", Tools, 1},
        {"after a separator", "Key_4", Tools, 2},
        {"into an empty submenu", "Key_5", Empty, 0},
        {"after a submenu that has items", "Key_2", "root", 2},
        {"after the last item", "Key_10", "root", 4},
        {"the root: at the end", "root", "root", 4},
        {"nothing: at the end", nullptr, "root", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        read(doc, StartMenuMode, WincmdIni);
        const MenuNode* current = c.current ? doc.tree().find(c.current) : nullptr;
        PastePlan plan = PlanPaste(doc, &copied.data, nullptr, current);
        ASSERT_TRUE(plan);
        ASSERT_EQ(plan.edits.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& insert = std::get<InsertItems>(plan.edits[i]);
            EXPECT_EQ(insert.parentKey, c.parent);
            EXPECT_EQ(insert.index, c.index + i);
        }
        applyAll(doc, std::move(plan.edits));
        const MenuNode& parent = *doc.tree().find(c.parent);
        EXPECT_EQ(parent.children.at(c.index)->text, "Notepad");
        EXPECT_TRUE(parent.children.at(c.index + 1)->isSeparator());
    }
}

TEST_F(MenuClipboardTest, PastesAllOrNothingWithinTheLineBudget) {
    // A menu of 197 commands, and pastes of one, two and three lines.
    std::string lines;
    for (int n = 1; n <= 197; ++n)
        lines += "menu" + std::to_string(n) + "=Item " + std::to_string(n) + "\r\n";
    const std::string file = "[user]\r\n" + lines + "[DirMenu]\r\n" + lines;
    const std::string one = "[user]\r\nmenu1=One\r\n";
    const std::string two = "[user]\r\nmenu1=-Two lines\r\nmenu2=--\r\n";
    const std::string three = "[user]\r\nmenu1=-Three lines\r\nmenu2=Inside\r\nmenu3=--\r\n";
    for (const int mode : {StartMenuMode, DirectoryMenuMode}) {
        SCOPED_TRACE(mode);
        read(doc, mode, file);
        for (const std::string* text : {&three, &one}) {
            const long keys = doc.lngKeyCounter;
            const std::string before = snapshot(doc);
            PastePlan refused = PlanPaste(doc, nullptr, text, nullptr);
            EXPECT_EQ(refused.problem, PasteProblem::MenuFull);
            EXPECT_EQ(refused.message, mode == StartMenuMode ? 3054 : 3053);
            EXPECT_TRUE(refused.edits.empty());
            EXPECT_EQ(doc.lngKeyCounter, keys);
            EXPECT_EQ(snapshot(doc), before);
            // 197 + 2 fits; after it, not even one more.
            if (text == &three) {
                PastePlan fits = PlanPaste(doc, nullptr, &two, nullptr);
                ASSERT_TRUE(fits);
                applyAll(doc, std::move(fits.edits));
                EXPECT_EQ(LinesOf(doc.tree()), 199);
            }
        }
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST_F(MenuClipboardTest, StartMenuFieldsPastedIntoTheDirectoryMenuAreLeftOut) {
    MenuDocument dirMenu{host, lookup};
    read(dirMenu, DirectoryMenuMode, WincmdIni);
    const ClipboardItems copied = CopyItems(doc, {Notepad, Tools, Home});
    // Both forms say where they come from.
    for (const std::string* data : {&copied.data, static_cast<const std::string*>(nullptr)}) {
        SCOPED_TRACE(data ? "private form" : "text");
        read(dirMenu, DirectoryMenuMode, WincmdIni);
        PastePlan plan = PlanPaste(dirMenu, data, &copied.text, nullptr);
        ASSERT_TRUE(plan);
        // A start path (a working folder) is no target path (a folder opened
        // in the other panel): it goes too.
        EXPECT_EQ(plan.dropped, (std::vector<RowField>{RowField::Param, RowField::Path, RowField::Shortcut,
                                                       RowField::Iconic}));
        applyAll(dirMenu, std::move(plan.edits));
        const ItemRow& notepad = *dirMenu.items().find(plan.selectKey);
        EXPECT_EQ(notepad.cmd, "notepad.exe");
        for (const std::string* f : {&notepad.param, &notepad.path, &notepad.shortcut, &notepad.iconic})
            EXPECT_EQ(*f, AbsentMarker);
        // Saved, the Directory Menu holds none of them.
        for (const auto& [key, value] : dirMenu.MenuSectionEntries())
            EXPECT_TRUE(!key.starts_with("param") && !key.starts_with("key") && !key.starts_with("iconic") &&
                        (!key.starts_with("path") || value == "C:\\Temp"))
                << key;
    }
    EXPECT_EQ(DroppedFieldsText(host, {RowField::Param, RowField::Path, RowField::Iconic}, DirectoryMenuMode),
              "The Directory Menu does not keep these fields of the pasted items; they were left out:\n"
              "  Parameters\n  Start path\n  Window state");

    // Only the path, the other way round: a target path is no start path.
    const ClipboardItems ownDirItems = CopyItems(dirMenu, {"Key_1", "Key_2"});
    PastePlan intoStartMenu = PlanPaste(doc, &ownDirItems.data, nullptr, nullptr);
    ASSERT_TRUE(intoStartMenu);
    EXPECT_EQ(intoStartMenu.dropped, std::vector<RowField>{RowField::Path});
    applyAll(doc, std::move(intoStartMenu.edits));
    EXPECT_EQ(doc.items().find(intoStartMenu.selectKey)->path, AbsentMarker);
    EXPECT_EQ(DroppedFieldsText(host, intoStartMenu.dropped, StartMenuMode),
              host.text(TextId::PasteLeftOutOfStartMenu) + "\n  Target path");
    // Within one mode, nothing is left out.
    EXPECT_TRUE(PlanPaste(doc, &copied.data, nullptr, nullptr).dropped.empty());
    const ClipboardItems sameMode = CopyItems(dirMenu, {"Key_1"});
    EXPECT_TRUE(PlanPaste(dirMenu, &sameMode.data, nullptr, nullptr).dropped.empty());
}

TEST_F(MenuClipboardTest, WhatHoldsNoMenuIsNotPasted) {
    const std::string data = CopyItems(doc, {Notepad, Tools}).data;
    std::vector<std::string> badData{
        "",
        "menuvane-items 2" + data.substr(16),           // a later version
        data.substr(0, data.size() - 4) + "end\nmore",  // something after the end
        std::string(MaxClipboardBytes + 1, 'x'),        // huge
        data + std::string(MaxClipboardBytes, '\n'),    // huge behind a sound start
        std::string("\xEF\xBB\xBF") + data,             // not quite the form
    };
    // Each number, count or length one off, and each field made unusable.
    auto changed = [&](const std::string& from, const std::string& to) {
        std::string out = data;
        const auto at = out.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? std::string() : out.replace(at, from.size(), to);
    };
    badData.push_back(changed("mode 1", "mode 2"));
    badData.push_back(changed("items 6", "items 7"));
    badData.push_back(changed("items 6", "items 5"));
    badData.push_back(changed("items 6", "items 06"));
    badData.push_back(changed("items 6", "items 99999999999"));
    badData.push_back(changed("7:Notepad", "8:Notepad"));
    badData.push_back(changed("7:Notepad", "6:Notepad"));
    badData.push_back(changed("7:Notepad", "7:Not\npad"));
    badData.push_back(changed("7:Notepad", "7:-Notepa"));  // would read back as a submenu
    badData.push_back(changed("7:Notepad",
                              "7:Note\xFF\xFE"
                              "d"));                       // not UTF-8
    badData.push_back(changed("1 command", "2 command"));  // below a command
    badData.push_back(changed("1 command", "1 program"));
    badData.push_back(changed("0 popup", "0 command"));  // a command holding items
    // Cut off anywhere.
    for (std::size_t size = 0; size < data.size(); ++size) badData.push_back(data.substr(0, size));

    const std::vector<std::string> badText{
        "",
        "Notepad",
        "[user]\r\n",
        "[user]\r\nfoo=bar\r\n",
        "[Configuration]\r\nmenu1=Notepad\r\n",
        "menu1=Notepad\r\ncmd1=notepad.exe\r\n",
        "[user]\r\nmenu1=--\r\nmenu2=--\r\n",
        "[user]\r\nmenu2=after a gap\r\n",
        std::string("\x00\x01\xFF\xFE[\x80\r\n", 8),
        "[user]\r\n" + std::string(MaxClipboardBytes, ' ') + "\r\nmenu1=Huge\r\n",
        // The clipboard does not send the reader to another file.
        "[user]\r\nRedirectSection=" + dir.write("other.ini", "[user]\r\nmenu1=Elsewhere\r\n") + "\r\n",
        // Nor does a second such line, in any spelling.
        "[user]\r\nRedirectSection=\r\nredirectsection = " + dir.file("other.ini") + "\r\n",
        "[user]\r\nRedirectSection=x.ini\r\n REDIRECTSECTION=" + dir.file("other.ini") + "\r\n",
    };

    const std::string before = snapshot(doc);
    const long keys = doc.lngKeyCounter;
    std::size_t i = 0;
    for (const std::string& bad : badData) {
        const PastePlan plan = PlanPaste(doc, &bad, nullptr, &node(Notepad));
        EXPECT_EQ(plan.problem, PasteProblem::NotAMenu) << "data " << i++;
        EXPECT_EQ(plan.message, 3340);
        EXPECT_TRUE(plan.edits.empty());
    }
    i = 0;
    for (const std::string& bad : badText) {
        const PastePlan plan = PlanPaste(doc, &badData[i % badData.size()], &bad, &node(Notepad));
        EXPECT_EQ(plan.problem, PasteProblem::NotAMenu) << "text " << i++;
        EXPECT_TRUE(plan.edits.empty());
    }
    EXPECT_EQ(PlanPaste(doc, nullptr, nullptr, nullptr).problem, PasteProblem::NotAMenu);
    EXPECT_EQ(snapshot(doc), before);
    EXPECT_EQ(doc.lngKeyCounter, keys);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.text(3340), "The clipboard holds no menu items.");

    // A clipboard may pad its block with zeros.
    const std::string padded = data + std::string(3, '\0');
    EXPECT_TRUE(PlanPaste(doc, &padded, nullptr, nullptr));
    // Unusable data with a usable text: the text is pasted.
    const std::string text = CopyItems(doc, {Notepad}).text;
    const PastePlan plan = PlanPaste(doc, &badData[1], &text, nullptr);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan.edits.size(), 1u);
}

TEST_F(MenuClipboardTest, UndoingAPasteOrACutRestoresTheDocument) {
    const std::string before = snapshot(doc);
    const auto entries = doc.MenuSectionEntries();
    const ClipboardItems copied = CopyItems(doc, {Tools, Home, Notepad});
    for (const char* current : {"Key_3", "Key_5", "root"}) {
        SCOPED_TRACE(current);
        PastePlan plan = PlanPaste(doc, &copied.data, &copied.text, doc.tree().find(current));
        ASSERT_TRUE(plan);
        std::vector<MenuEdit> inverses = applyAll(doc, std::move(plan.edits));
        EXPECT_NE(snapshot(doc), before);
        undoAll(doc, std::move(inverses));
        EXPECT_EQ(snapshot(doc), before);
    }

    // A cut takes each group root once, the last first.
    const std::vector<RemoveItems> cut = CutEdits(doc, {Calc, Notepad, Tools, Home, "Key_99"});
    std::vector<std::string> cutKeys;
    for (const RemoveItems& r : cut) cutKeys.push_back(r.key);
    EXPECT_EQ(cutKeys, (std::vector<std::string>{Home, Tools, Notepad}));
    std::vector<MenuEdit> removals(cut.begin(), cut.end());
    std::vector<MenuEdit> inverses = applyAll(doc, std::move(removals));
    ASSERT_EQ(doc.RootNode()->children.size(), 1u);
    // Put back where they were: each inverse stands at the item's own place.
    EXPECT_EQ(std::get<InsertItems>(inverses[0]).index, 3u);
    EXPECT_EQ(std::get<InsertItems>(inverses[1]).index, 1u);
    EXPECT_EQ(std::get<InsertItems>(inverses[2]).index, 0u);
    undoAll(doc, std::move(inverses));
    EXPECT_EQ(snapshot(doc), before);
    EXPECT_EQ(doc.MenuSectionEntries(), entries);
}

TEST_F(MenuClipboardTest, SubmenusNestedTooDeepAreNotPasted) {
    // Submenus 63 deep, the innermost empty: a submenu fits in it, two nested do not.
    std::string deep = "[user]\r\n";
    int n = 0;
    for (int level = 0; level < MaxMenuDepth - 1; ++level)
        deep += "menu" + std::to_string(++n) + "=-Level\r\n";
    for (int level = 0; level < MaxMenuDepth - 1; ++level) deep += "menu" + std::to_string(++n) + "=--\r\n";
    read(doc, StartMenuMode, deep);
    const MenuNode* innermost = doc.RootNode();
    while (!innermost->children.empty()) innermost = innermost->firstChild();
    ASSERT_EQ(SubmenuDepth(*innermost), MaxMenuDepth - 1);

    const std::string one = "[user]\r\nmenu1=-One\r\nmenu2=--\r\n";
    const std::string two = "[user]\r\nmenu1=-One\r\nmenu2=-Two\r\nmenu3=--\r\nmenu4=--\r\n";
    const long keys = doc.lngKeyCounter;
    const PastePlan tooDeep = PlanPaste(doc, nullptr, &two, innermost);
    EXPECT_EQ(tooDeep.problem, PasteProblem::TooDeep);
    EXPECT_EQ(tooDeep.message, textNumber(TextId::NestedTooDeep));
    EXPECT_TRUE(tooDeep.edits.empty());
    EXPECT_EQ(doc.lngKeyCounter, keys);
    PastePlan fits = PlanPaste(doc, nullptr, &one, innermost);
    ASSERT_TRUE(fits);
    applyAll(doc, std::move(fits.edits));
    EXPECT_EQ(doc.tree().find(fits.selectKey)->parent, innermost);

    // Deeper than any menu may be, from the clipboard alone.
    std::string tooDeepText = "[user]\r\n";
    n = 0;
    for (int level = 0; level <= MaxMenuDepth; ++level)
        tooDeepText += "menu" + std::to_string(++n) + "=-Level\r\n";
    EXPECT_EQ(PlanPaste(doc, nullptr, &tooDeepText, nullptr).problem, PasteProblem::TooDeep);
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace mv
