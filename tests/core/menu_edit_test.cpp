// Reversible edits of the menu document and the editing commands built on
// them: every edit undone by its inverse, every rule of the menu kept.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "core/EditRules.h"
#include "core/IniFile.h"
#include "core/Markers.h"
#include "core/MenuDocument.h"
#include "support/FakeHost.h"
#include "support/MenuNodes.h"

namespace mv {
namespace {

// Programs (Notepad, Tools (Calc, Paint)), -, Explorer, Zip.
const char* const Menu =
    "[user]\nmenu1=-Programs\nmenu2=Notepad\ncmd2=notepad.exe\nparam2=%P%N\nmenu3=-Tools\nmenu4=Calc\n"
    "cmd4=calc.exe\nmenu5=Paint\ncmd5=mspaint.exe\nkey5=CTRL+ALT+F5\nmenu6=--\nmenu7=--\nmenu8=-\n"
    "menu9=Explorer\ncmd9=explorer.exe\nmenu10=Zip\ncmd10=7z.exe\n";

// Everything an edit may change: the tree (keys, kinds, captions, images, in
// order and depth) and every row.
std::string snapshot(const MenuDocument& doc) {
    std::ostringstream out;
    std::map<std::string, std::string> rows;
    doc.RootNode()->forEachInSubtree([&](const MenuNode& n) {
        int depth = 0;
        for (const MenuNode* p = n.parent; p; p = p->parent) ++depth;
        out << std::string(static_cast<std::size_t>(depth), ' ') << n.key << '|' << n.tag << '|' << n.text
            << '|' << n.image << '\n';
    });
    for (const ItemRow& r : doc.items().rows())
        rows[r.key] = r.menu + '|' + r.cmd + '|' + r.param + '|' + r.path + '|' + r.shortcut + '|' + r.iconic;
    for (const auto& [key, row] : rows) out << key << '=' << row << '\n';
    return out.str();
}

// Records what observers are told, in order.
struct Recorder : DocumentObserver {
    std::vector<std::string> calls;
    void aboutToInsert(const MenuNode& p, std::size_t i) override {
        calls.push_back("+? " + p.key + " " + std::to_string(i));
    }
    void inserted(const MenuNode& n) override { calls.push_back("+ " + n.key); }
    void aboutToRemove(const MenuNode& n) override { calls.push_back("-? " + n.key); }
    void removed(const MenuNode& p, std::size_t i) override {
        calls.push_back("- " + p.key + " " + std::to_string(i));
    }
    void aboutToMove(const MenuNode& n, const MenuNode& p, std::size_t i) override {
        calls.push_back(">? " + n.key + " " + p.key + " " + std::to_string(i));
    }
    void moved(const MenuNode& n) override { calls.push_back("> " + n.key); }
    void changed(const MenuNode& n) override { calls.push_back("= " + n.key); }
};

struct EditTest : ::testing::Test {
    // The item the window would have selected: where new items go.
    const MenuNode* selected = nullptr;
    test::FakeHost host;
    test::FakeLookup lookup;
    MenuDocument doc{host, lookup};
    Recorder recorder;

    EditTest() {
        doc.ReadStartMenu(IniFile::fromBytes(Menu), "wincmd.ini");
        doc.addObserver(recorder);
    }
    MenuNode& node(const std::string& key) { return *doc.tree().find(key); }
    std::string shape(const std::string& key) {
        std::string out;
        for (const auto& c : node(key).children) out += (out.empty() ? "" : ",") + c->key;
        return out;
    }

    // Applies an edit, its inverse and the inverse of that: the document
    // goes to the edited state, back to the start, and to the edited state
    // again (and, unless it is to stay edited, back to the start).
    std::string roundTrip(MenuEdit edit, bool stayEdited = true) {
        const std::string before = snapshot(doc);
        std::optional<MenuEdit> inverse = doc.apply(std::move(edit));
        if (!inverse) return "refused";
        const std::string after = snapshot(doc);
        std::optional<MenuEdit> redo = doc.apply(std::move(*inverse));
        if (!redo) {
            ADD_FAILURE() << "the inverse was refused";
            return "inverse refused";
        }
        EXPECT_EQ(snapshot(doc), before);
        std::optional<MenuEdit> undo = doc.apply(std::move(*redo));
        if (!undo) {
            ADD_FAILURE() << "the inverse of the inverse was refused";
            return "inverse of the inverse refused";
        }
        EXPECT_EQ(snapshot(doc), after);
        if (!stayEdited && undo) doc.apply(std::move(*undo));
        return after;
    }
};

TEST_F(EditTest, EveryEditIsUndoneByItsInverse) {
    struct Case {
        const char* name;
        std::function<MenuEdit()> edit;
        std::function<void(EditTest&)> check;
    };
    const Case cases[] = {
        {"insert into a submenu",
         [&] {
             return MenuEdit(InsertItems{"Key_3", 1, test::newCommand("Key_20", "New"), {}, {}});
         },
         [](EditTest& t) {
             EXPECT_EQ(t.shape("Key_3"), "Key_4,Key_20,Key_5");
             ASSERT_TRUE(t.doc.items().find("Key_20"));
             EXPECT_EQ(t.doc.items().find("Key_20")->cmd, AbsentMarker);
         }},
        {"remove a submenu with descendants", [] { return MenuEdit(RemoveItems{"Key_1"}); },
         [](EditTest& t) {
             EXPECT_EQ(t.shape("root"), "Key_8,Key_9,Key_10");
             for (const char* k : {"Key_1", "Key_2", "Key_3", "Key_4", "Key_5"})
                 EXPECT_FALSE(t.doc.items().find(k));
         }},
        {"move a submenu with descendants to the top level",
         [] {
             return MenuEdit(MoveItem{"Key_3", "root", 4});
         },
         [](EditTest& t) {
             EXPECT_EQ(t.shape("root"), "Key_1,Key_8,Key_9,Key_10,Key_3");
             EXPECT_EQ(t.shape("Key_3"), "Key_4,Key_5");
             EXPECT_EQ(t.doc.items().find("Key_5")->shortcut, "CTRL+ALT+F5");
             EXPECT_EQ(t.doc.tree().find("Key_5")->parent, t.doc.tree().find("Key_3"));
         }},
        {"move down within a menu",
         [] {
             return MenuEdit(MoveItem{"Key_8", "root", 2});
         },
         [](EditTest& t) { EXPECT_EQ(t.shape("root"), "Key_1,Key_9,Key_8,Key_10"); }},
        {"caption of a submenu",
         [] {
             return MenuEdit(SetCaption{"Key_3", "Utilities", std::nullopt});
         },
         [](EditTest& t) {
             EXPECT_EQ(t.node("Key_3").text, "Utilities");
             EXPECT_EQ(t.doc.items().find("Key_3")->menu, "-Utilities");
         }},
        {"caption of a command",
         [] {
             return MenuEdit(SetCaption{"Key_9", "Files", std::nullopt});
         },
         [](EditTest& t) { EXPECT_EQ(t.doc.items().find("Key_9")->menu, "Files"); }},
        {"one field",
         [] {
             return MenuEdit(SetField{"Key_2", RowField::Param, std::string(AbsentMarker)});
         },
         [](EditTest& t) { EXPECT_EQ(t.doc.items().find("Key_2")->param, AbsentMarker); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = snapshot(doc);
        ASSERT_NE(roundTrip(c.edit()), "refused");
        c.check(*this);
        // Back to the file's state for the next case.
        doc.resetCounters();
        doc.ReadStartMenu(IniFile::fromBytes(Menu), "wincmd.ini");
        EXPECT_EQ(snapshot(doc), before);
    }
}

TEST_F(EditTest, RefusedEditsChangeNothing) {
    const std::string before = snapshot(doc);
    auto popup = std::make_unique<MenuNode>();
    popup->key = "Key_2";  // taken
    popup->tag = std::string(tags::Popup);
    MenuEdit refused[] = {
        RemoveItems{"root"},
        RemoveItems{"Key_99"},
        MoveItem{"Key_1", "Key_3", 0},   // into its own subtree
        MoveItem{"Key_1", "Key_1", 0},   // into itself
        MoveItem{"Key_9", "Key_10", 0},  // into a command
        MoveItem{"Key_9", "root", 2},    // where it is
        MoveItem{"Key_9", "root", 9},    // past the end
        MoveItem{"root", "Key_1", 0},
        InsertItems{"root", 0, std::move(popup), {}, {}},
        InsertItems{"Key_2", 0, nullptr, {}, {}},
        SetCaption{"Key_9", "Explorer", std::nullopt},  // unchanged
        SetField{"Key_9", RowField::Cmd, "explorer.exe"},
    };
    for (MenuEdit& e : refused) EXPECT_FALSE(doc.apply(std::move(e)));
    EXPECT_EQ(snapshot(doc), before);
    EXPECT_TRUE(recorder.calls.empty());
}

// A new command shows at once whether its target exists; undoing brings
// the old look back.
TEST_F(EditTest, CommandChangeRecomputesLinkStatus) {
    lookup.files = {"D:\\Apps\\tool.exe"};
    lookup.folders = {"D:\\Data"};
    const struct {
        const char* cmd;
        const char* image;
    } cases[] = {
        {"D:\\Apps\\tool.exe /x", "externalcommand"},
        {"cd D:\\Data", "folderlink"},
        {"cm_SrcComments (Source: Show comments)", "internalcommand"},
        {"D:\\Gone.exe", "brokenlink"},
        {"xxxx_xx_xxxx", "brokenlink"},
    };
    const std::string before = node("Key_9").image;
    for (const auto& c : cases) {
        std::optional<MenuEdit> inverse = doc.apply(SetField{"Key_9", RowField::Cmd, c.cmd});
        ASSERT_TRUE(inverse) << c.cmd;
        EXPECT_EQ(node("Key_9").image, c.image) << c.cmd;
        doc.apply(std::move(*inverse));
        EXPECT_EQ(node("Key_9").image, before);
    }
    // Other fields leave the look alone.
    doc.apply(SetField{"Key_9", RowField::Param, "%P"});
    EXPECT_EQ(node("Key_9").image, before);
}

TEST_F(EditTest, ObserversHearEachChangeAroundIt) {
    auto inverse = doc.apply(MoveItem{"Key_10", "Key_3", 0});
    ASSERT_TRUE(inverse);
    doc.apply(std::move(*inverse));
    inverse = doc.apply(RemoveItems{"Key_3"});
    ASSERT_TRUE(inverse);
    doc.apply(std::move(*inverse));
    doc.apply(SetCaption{"Key_4", "Calculator", std::nullopt});
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{">? Key_10 Key_3 0", "> Key_10", ">? Key_10 root 3", "> Key_10",
                                        "-? Key_3", "- Key_1 1", "+? Key_1 1", "+ Key_3", "= Key_4"}));
    doc.removeObserver(recorder);
    doc.apply(SetCaption{"Key_4", "Calc", std::nullopt});
    EXPECT_EQ(recorder.calls.size(), 9u);
}

TEST_F(EditTest, ARemovedSubmenuComesBackWithItsRows) {
    auto inverse = doc.apply(RemoveItems{"Key_3"});
    ASSERT_TRUE(inverse);
    EXPECT_EQ(doc.items().find("Key_4"), nullptr);
    doc.apply(std::move(*inverse));
    EXPECT_EQ(doc.items().find("Key_4")->cmd, "calc.exe");
}

TEST_F(EditTest, NewItemsGoWhereTheSelectionSays) {
    // A command selected: right after it; a menu selected: its last item.
    selected = &node("Key_4");
    auto sub = NewItem(doc, NewItemKind::Submenu, selected);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->parentKey, "Key_3");
    EXPECT_EQ(sub->index, 1u);
    EXPECT_EQ(sub->subtree->text, "Submenu 1");
    EXPECT_EQ(sub->subtree->key, "Key_12");  // the counter stands at 11 after reading ten lines
    EXPECT_EQ(sub->rows.front().menu, "-Submenu 1");
    ASSERT_TRUE(doc.apply(std::move(*sub)));

    selected = &node("Key_1");
    auto cmd = NewItem(doc, NewItemKind::Command, selected);
    EXPECT_EQ(cmd->parentKey, "Key_1");
    EXPECT_EQ(cmd->index, 2u);
    EXPECT_EQ(cmd->subtree->image, images::BrokenLink);
    EXPECT_EQ(cmd->subtree->text, "Start Item 13");  // 12 lines in use, 13th new
    EXPECT_EQ(cmd->rows.front().cmd, AbsentMarker);

    // Add Menu ignores the selection; its counter is not lowered by deletions.
    auto menu = NewItem(doc, NewItemKind::Menu, selected);
    EXPECT_EQ(menu->parentKey, "root");
    EXPECT_EQ(menu->index, 4u);
    EXPECT_EQ(menu->subtree->text, "Menu 1");
    EXPECT_EQ(NewItem(doc, NewItemKind::Menu, selected)->subtree->text, "Menu 2");

    doc.look.separatorCaption = "";
    selected = doc.RootNode();
    auto sep = NewItem(doc, NewItemKind::Separator, selected);
    EXPECT_EQ(sep->subtree->text, "");
    EXPECT_EQ(sep->rows.front().menu, "-");
    EXPECT_EQ(sep->index, 4u);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(EditTest, BudgetRefusesAdditions) {
    doc.ClearMenuTree();
    doc.resetCounters();
    // 99 empty submenus: 198 lines. A command fits, a submenu does not (silently).
    for (int i = 0; i < 99; ++i) {
        selected = doc.RootNode();
        auto e = NewItem(doc, NewItemKind::Menu, selected);
        ASSERT_TRUE(e);
        ASSERT_TRUE(doc.apply(std::move(*e)));
    }
    EXPECT_FALSE(NewItem(doc, NewItemKind::Submenu, selected));
    EXPECT_FALSE(NewItem(doc, NewItemKind::Menu, selected));
    EXPECT_TRUE(host.messages.empty());
    // Add Me needs a separator and its entry here: neither is added.
    EXPECT_TRUE(AddMeItems(doc, "C:\\menuvane.exe /s").empty());
    EXPECT_EQ(host.messageNumbers(), std::vector<int>{textNumber(TextId::StartMenuFull)});
    auto last = NewItem(doc, NewItemKind::Command, selected);
    ASSERT_TRUE(last);
    ASSERT_TRUE(doc.apply(std::move(*last)));
    // 199 lines: every addition refused with the mode's message.
    doc.setProgramMode(DirectoryMenuMode);
    for (NewItemKind k : {NewItemKind::Command, NewItemKind::Separator, NewItemKind::Menu})
        EXPECT_FALSE(NewItem(doc, k, selected));
    EXPECT_EQ(
        host.messageNumbers(),
        (std::vector<int>{textNumber(TextId::StartMenuFull), textNumber(TextId::DirectoryMenuFull),
                          textNumber(TextId::DirectoryMenuFull), textNumber(TextId::DirectoryMenuFull)}));
}

// A menu or submenu takes two lines: it fits while 197 lines are in use, not at 198.
TEST_F(EditTest, TwoLineItemsFitUpToTheLastTwoLines) {
    for (int used : {196, 197, 198}) {
        doc.ClearMenuTree();
        doc.resetCounters();
        for (int line = 0; line < used; ++line) {
            selected = doc.RootNode();
            std::optional<InsertItems> e = NewItem(doc, NewItemKind::Separator, selected);
            ASSERT_TRUE(e) << used;
            ASSERT_TRUE(doc.apply(std::move(*e)));
        }
        selected = doc.RootNode();
        EXPECT_EQ(NewItem(doc, NewItemKind::Submenu, selected).has_value(), used < 198) << used;
        EXPECT_EQ(NewItem(doc, NewItemKind::Menu, selected).has_value(), used < 198) << used;
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(EditTest, AddMeAddsItsEntryAfterASeparator) {
    // Last top-level item a command: a separator first.
    auto edits = AddMeItems(doc, "C:\\Menuvane\\menuvane.exe /s");
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_TRUE(edits[0].subtree->isSeparator());
    EXPECT_EQ(edits[1].index, 5u);
    EXPECT_EQ(edits[1].subtree->text, "Change With Pellox...");
    EXPECT_EQ(edits[1].subtree->image, images::ExternalCommand);
    EXPECT_TRUE(edits[1].subtree->linkStatusPending);
    EXPECT_EQ(edits[1].rows.front().cmd, "C:\\Menuvane\\menuvane.exe /s");
    for (auto& e : edits) ASSERT_TRUE(doc.apply(std::move(e)));
    EXPECT_EQ(shape("root"), "Key_1,Key_8,Key_9,Key_10,Key_12,Key_13");

    // Last item a separator: only the entry. Empty top level: only the entry.
    selected = doc.RootNode();
    auto sep = NewItem(doc, NewItemKind::Separator, selected);
    ASSERT_TRUE(sep);
    doc.apply(std::move(*sep));
    doc.setProgramMode(DirectoryMenuMode);
    edits = AddMeItems(doc, "menuvane.exe /d");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].subtree->text, "Tarnwick...");
    EXPECT_EQ(edits[0].subtree->image, images::FolderLink);
    doc.ClearMenuTree();
    edits = AddMeItems(doc, "menuvane.exe /d");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].index, 0u);
}

TEST_F(EditTest, RenameRefusesWhatWouldReadBackAsAnotherLine) {
    EXPECT_FALSE(Rename(*doc.RootNode(), "Top"));
    EXPECT_FALSE(Rename(node("Key_8"), "Line"));
    EXPECT_FALSE(Rename(node("Key_9"), ""));
    EXPECT_FALSE(Rename(node("Key_9"), "-Explorer"));
    EXPECT_FALSE(Rename(node("Key_9"), "Explorer"));
    EXPECT_TRUE(Rename(node("Key_3"), "-Tools-"));
    EXPECT_TRUE(Rename(node("Key_9"), "Files"));
}

TEST_F(EditTest, SelectionAfterRemovingPrefersTheNextSibling) {
    EXPECT_EQ(SelectionAfterRemoving(node("Key_4"))->key, "Key_5");
    EXPECT_EQ(SelectionAfterRemoving(node("Key_5"))->key, "Key_4");
    EXPECT_EQ(SelectionAfterRemoving(node("Key_2"))->key, "Key_3");
    doc.apply(RemoveItems{"Key_2"});
    EXPECT_EQ(SelectionAfterRemoving(node("Key_3"))->key, "Key_1");
}

TEST_F(EditTest, DropsFollowTheirRules) {
    struct Case {
        const char* dragged;
        const char* target;
        const char* expected;  // parent:index, or "refused"
    };
    // An empty submenu to drop into.
    auto empty = NewItem(doc, NewItemKind::Menu, selected);
    ASSERT_TRUE(empty);
    doc.apply(std::move(*empty));  // Key_12, last at the top level
    const Case cases[] = {
        {"Key_9", "Key_4", "Key_3:0"},    // onto a command of another submenu: right before it
        {"Key_9", "Key_12", "Key_12:0"},  // onto an empty submenu: its only item
        {"Key_9", "Key_3", "Key_1:1"},    // onto a submenu with items: before it, in its menu
        {"Key_2", "Key_5", "Key_3:1"},
        {"Key_8", "Key_10", "root:2"},  // later in the same menu: counted without itself
        {"Key_10", "Key_8", "root:1"},
        {"Key_9", "Key_10", "refused"},  // right before its next sibling: where it is
        {"Key_1", "Key_4", "refused"},   // into its own subtree
        {"Key_1", "Key_1", "refused"},
        {"Key_4", "root", "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dragged) + " onto " + c.target);
        auto move = DropOnto(node(c.dragged), node(c.target));
        EXPECT_EQ(move ? move->parentKey + ":" + std::to_string(move->index) : "refused", c.expected);
        if (move) {
            EXPECT_NE(roundTrip(*move, false), "refused");
        }
    }
    // Between items: before the item of that row, however the menu is opened.
    EXPECT_EQ(DropAt(node("Key_10"), node("Key_3"), 0)->index, 0u);
    EXPECT_EQ(DropAt(node("Key_8"), *doc.RootNode(), 3)->index, 2u);
    EXPECT_FALSE(DropAt(node("Key_8"), *doc.RootNode(), 2));  // right before its next sibling
    EXPECT_FALSE(DropAt(node("Key_1"), node("Key_3"), 0));
    EXPECT_FALSE(DropAt(node("Key_9"), node("Key_10"), 0));  // a command holds no items
    // Below the last item: the end of that menu.
    EXPECT_EQ(DropAtEnd(node("Key_2"), node("Key_3"))->index, 2u);
    EXPECT_EQ(DropAtEnd(node("Key_4"), node("Key_3"))->index, 1u);
    EXPECT_FALSE(DropAtEnd(node("Key_5"), node("Key_3")));
    EXPECT_FALSE(DropAtEnd(node("Key_1"), node("Key_3")));
}

TEST_F(EditTest, KeyboardMovesKeepTheItemTogether) {
    struct Case {
        const char* key;
        KeyMove move;
        const char* expected;
    };
    const Case cases[] = {
        {"Key_5", KeyMove::Up, "Key_3:0"},   {"Key_4", KeyMove::Up, "refused"},
        {"Key_4", KeyMove::Down, "Key_3:1"}, {"Key_5", KeyMove::Down, "refused"},
        {"Key_4", KeyMove::Out, "Key_1:2"},  {"Key_1", KeyMove::Out, "refused"},
        {"Key_8", KeyMove::In, "Key_1:2"},   {"Key_9", KeyMove::In, "refused"},  // a separator above
        {"Key_2", KeyMove::In, "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto move = KeyboardMove(node(c.key), c.move);
        EXPECT_EQ(move ? move->parentKey + ":" + std::to_string(move->index) : "refused", c.expected);
        if (move) {
            EXPECT_NE(roundTrip(*move, false), "refused");
        }
    }
}

TEST_F(EditTest, SortKeepsSeparatorsInPlace) {
    // Top level: Zeta, b&eta, -, Gamma, alpha, -, Delta
    doc.ClearMenuTree();
    doc.resetCounters();
    for (const char* caption : {"Zeta", "b&eta", "-", "Gamma", "alpha", "-", "Delta"}) {
        selected = doc.RootNode();
        auto e = NewItem(doc, caption[0] == '-' ? NewItemKind::Separator : NewItemKind::Command, selected);
        ASSERT_TRUE(e);
        e->subtree->text = caption;
        doc.apply(std::move(*e));
    }
    auto captions = [&] {
        std::string out;
        for (const auto& c : doc.RootNode()->children)
            out += (c->isSeparator() ? std::string("-") : c->text) + " ";
        return out;
    };
    std::vector<MenuEdit> undo;
    for (MoveItem& m : SortMenu(*doc.RootNode())) {
        std::optional<MenuEdit> inverse = doc.apply(m);
        ASSERT_TRUE(inverse);
        undo.push_back(std::move(*inverse));
    }
    EXPECT_EQ(captions(), "b&eta Zeta - alpha Gamma - Delta ");
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) doc.apply(std::move(*it));
    EXPECT_EQ(captions(), "Zeta b&eta - Gamma alpha - Delta ");
    // A sorted menu needs no moves.
    for (MoveItem& m : SortMenu(*doc.RootNode())) doc.apply(m);
    EXPECT_TRUE(SortMenu(*doc.RootNode()).empty());
}

// The default comparison ignores "&" and ASCII letter case.
TEST(CaptionOrder, AccessKeysAndLetterCaseDoNotCount) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    for (const Case& c :
         {Case{"Alpha", "&Zulu", true}, Case{"&Zulu", "Alpha", false}, Case{"&beta", "Alpha", false},
          Case{"Pro&gram", "Progress", true}, Case{"b", "A", false}, Case{"a&", "A", false}})
        EXPECT_EQ(PlainCaptionLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

}  // namespace
}  // namespace mv
