#include <gtest/gtest.h>

#include "core/Markers.h"
#include "core/MenuDocument.h"
#include "core/Text.h"
#include "support/FakeHost.h"
#include "support/MenuNodes.h"

namespace mv {
namespace {

using test::makeNode;

struct ModelTest : ::testing::Test {
    test::FakeHost host;
    test::FakeLookup lookup;
    MenuDocument doc{host, lookup};
};

TEST_F(ModelTest, ClearMenuTreeMakesTheRootWithAnAbsentRow) {
    doc.look.rootCaption = "My Start Menu";
    doc.ClearMenuTree();
    MenuNode* root = doc.RootNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->key, "root");
    EXPECT_EQ(root->tag, "rootnode");
    EXPECT_EQ(root->image, "root");
    EXPECT_EQ(ShownCaption(*root, doc.look), "My Start Menu");
    const ItemRow* row = doc.items().find("root");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->menu, "My Start Menu");
    for (const std::string* f : {&row->cmd, &row->param, &row->path, &row->shortcut, &row->iconic})
        EXPECT_EQ(*f, AbsentMarker);
}

TEST_F(ModelTest, BudgetCountsTwoLinesPerSubmenu) {
    // Empty menu: 0 lines.
    EXPECT_FALSE(doc.MenuIsFull());
    EXPECT_EQ(doc.intMenuKeyCount, 0);

    // 99 empty submenus need 198 lines: one more command fits, another submenu does not.
    for (int i = 1; i <= 99; ++i) doc.tree().addChild(*doc.RootNode(), makeNode(itemKey(i), tags::Popup));
    EXPECT_FALSE(doc.MenuIsFull());
    EXPECT_EQ(doc.intMenuKeyCount, 198);
    EXPECT_GT(doc.intMenuKeyCount, 197);  // what the submenu operations refuse on, silently
    EXPECT_TRUE(host.messages.empty());

    // 199 lines: every addition is refused with the mode's message.
    doc.tree().addChild(*doc.RootNode(), makeNode(itemKey(100), tags::Command));
    doc.setProgramMode(StartMenuMode);
    EXPECT_TRUE(doc.MenuIsFull());
    doc.setProgramMode(DirectoryMenuMode);
    EXPECT_TRUE(doc.MenuIsFull());
    EXPECT_EQ(host.messageNumbers(),
              (std::vector<int>{textNumber(TextId::StartMenuFull), textNumber(TextId::DirectoryMenuFull)}));
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(doc.intMenuKeyCount, 198);  // kept from the last successful count
}

TEST_F(ModelTest, TreeOperationsKeepKeysAndRefuseBadMoves) {
    MenuTree& t = doc.tree();
    MenuNode& a = t.addChild(*doc.RootNode(), makeNode("Key_1", tags::Popup, "A"));
    MenuNode& b = t.addChild(a, makeNode("Key_2", tags::Popup, "B"));
    t.addChild(b, makeNode("Key_3", tags::Command, "c"));
    MenuNode& d = t.insertAfter(a, makeNode("Key_4", tags::Command, "d"));
    EXPECT_EQ(d.indexInParent(), 1);

    // Into its own subtree, into a command, or the root: refused, nothing changes.
    EXPECT_FALSE(t.move(a, b, 0));
    EXPECT_FALSE(t.move(a, d, 0));
    EXPECT_FALSE(t.move(*doc.RootNode(), a, 0));
    EXPECT_EQ(b.parent, &a);

    // Moving a subtree keeps every key findable and the node the same object.
    ASSERT_TRUE(t.move(b, *doc.RootNode(), 2));
    EXPECT_EQ(t.find("Key_2"), &b);
    EXPECT_EQ(t.find("Key_3")->parent, &b);
    EXPECT_EQ(b.parent, doc.RootNode());
    EXPECT_TRUE(a.children.empty());

    // Moving down within the same parent lands where asked.
    ASSERT_TRUE(t.move(a, *doc.RootNode(), 3));
    EXPECT_EQ(doc.RootNode()->children.back().get(), &a);

    const auto removed = t.remove(b);
    EXPECT_EQ(removed, (std::vector<std::string>{"Key_2", "Key_3"}));
    EXPECT_EQ(t.find("Key_3"), nullptr);
    EXPECT_EQ(t.size(), 3u);  // root, a, d
}

TEST_F(ModelTest, ItemTableKeepsInsertionOrderAndRemoves) {
    doc.AddItemRow("Key_5", "five");
    doc.AddItemRow("Key_2", "two");
    doc.AddItemRow("Key_9", "nine");
    ASSERT_TRUE(doc.items().remove("Key_2"));
    std::vector<std::string> keys;
    for (const auto& r : doc.items().rows()) keys.push_back(r.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"root", "Key_5", "Key_9"}));
    EXPECT_EQ(doc.items().find("Key_9")->menu, "nine");
    EXPECT_FALSE(doc.items().remove("Key_2"));
}

TEST(MenuText, SeparatorTextAndTextBeforeChar) {
    EXPECT_EQ(MakeSeparatorText("----"), std::string(40, '-'));
    EXPECT_EQ(MakeSeparatorText(""), "");
    EXPECT_EQ(TextBeforeChar("  C:\\Tools\\x.exe /s /q ", '/'), "C:\\Tools\\x.exe");
    EXPECT_EQ(TextBeforeChar("cm_Copy (copy files)", '('), "cm_Copy");
    EXPECT_EQ(TextBeforeChar("no slash ", '/'), "no slash");
}

}  // namespace
}  // namespace mv

namespace mv {
namespace {

TEST_F(ModelTest, DocumentEditsKeepNodesAndRowsTogether) {
    auto add = [&](const std::string& parent, std::size_t index, std::string_view tag,
                   const std::string& text) {
        const std::string key = doc.nextItemKey();
        auto n = std::make_unique<MenuNode>(makeNode(key, tag, text));
        EXPECT_TRUE(doc.apply(InsertItems{parent, index, std::move(n), {}, {}}));
        return doc.tree().find(key);
    };
    MenuNode& sub = *add("root", 0, tags::Popup, "Sub");
    MenuNode& inner = *add(sub.key, 0, tags::Command, "Inner");
    MenuNode& after = *add("root", 1, tags::Command, "After");
    ASSERT_NE(doc.items().find(inner.key), nullptr);
    EXPECT_EQ(doc.items().find(inner.key)->cmd, AbsentMarker);
    EXPECT_EQ(after.indexInParent(), 1);

    // Moving keeps the key and the row; an impossible move changes nothing.
    EXPECT_FALSE(doc.apply(MoveItem{sub.key, sub.key, 0}));
    ASSERT_TRUE(doc.apply(MoveItem{inner.key, "root", 0}));
    EXPECT_EQ(doc.tree().find("Key_2"), &inner);
    EXPECT_EQ(doc.items().find("Key_2")->menu, "Inner");

    // Removing a subtree removes its rows.
    ASSERT_TRUE(doc.apply(MoveItem{inner.key, sub.key, 0}));
    ASSERT_TRUE(doc.apply(RemoveItems{sub.key}));
    EXPECT_EQ(doc.items().find("Key_1"), nullptr);
    EXPECT_EQ(doc.items().find("Key_2"), nullptr);
    EXPECT_NE(doc.items().find("Key_3"), nullptr);
    EXPECT_EQ(doc.tree().size(), 2u);
    // Keys are never reused while the menu is loaded.
    EXPECT_EQ(doc.nextItemKey(), "Key_4");
}

}  // namespace
}  // namespace mv
