#include <gtest/gtest.h>

#include "core/ItemGroup.h"
#include "support/MenuNodes.h"

namespace mv {
namespace {

using test::makeNode;

// Root: A, Sub[ B, Inner[ C ] ], D
class ItemGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        MenuNode& root = tree.reset("root");
        tree.addChild(root, makeNode("A", tags::Command));
        MenuNode& sub = tree.addChild(root, makeNode("Sub", tags::Popup));
        tree.addChild(sub, makeNode("B", tags::Command));
        MenuNode& inner = tree.addChild(sub, makeNode("Inner", tags::Popup));
        tree.addChild(inner, makeNode("C", tags::Separator));
        tree.addChild(root, makeNode("D", tags::Command));
    }
    std::vector<std::string> roots(const std::vector<std::string>& keys) const {
        std::vector<std::string> out;
        for (const MenuNode* n : GroupRoots(tree, keys)) out.push_back(n->key);
        return out;
    }
    std::vector<MenuNode*> group(const std::vector<std::string>& keys) const {
        return GroupRoots(tree, keys);
    }
    // Applies moves as the document does: taken out, then put at the index.
    void apply(const std::vector<MoveItem>& moves) {
        for (const MoveItem& m : moves) {
            MenuNode* parent = tree.find(m.parentKey);
            ASSERT_NE(parent, nullptr);
            tree.attach(*parent, m.index, tree.detach(*tree.find(m.key)));
        }
    }
    // The tree as text: "A Sub[B Inner[C]] D".
    std::string shape(const MenuNode* node = nullptr) const {
        if (!node) node = tree.root();
        std::string out;
        for (const auto& c : node->children) {
            if (!out.empty()) out += ' ';
            out += c->key;
            if (c->isPopup()) out += '[' + shape(c.get()) + ']';
        }
        return out;
    }
    MenuTree tree;
};

TEST_F(ItemGroupTest, ItemsInsideASelectedSubmenuGoWithIt) {
    const struct {
        std::vector<std::string> keys;
        std::vector<std::string> roots;
    } cases[] = {
        {{"D", "A"}, {"A", "D"}},                          // menu order, not selection order
        {{"C", "Sub", "B"}, {"Sub"}},                      // the submenu takes its items
        {{"Inner", "B", "C"}, {"B", "Inner"}},             // at any depth
        {{"A", "A", "missing", tree.root()->key}, {"A"}},  // once; unknown keys and the root left out
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(roots(c.keys), c.roots);
}

TEST_F(ItemGroupTest, LinesCountSubmenusTwice) {
    EXPECT_EQ(LinesOf(*tree.find("A")), 1);
    EXPECT_EQ(LinesOf(*tree.find("Inner")), 3);
    EXPECT_EQ(LinesOf(*tree.find("Sub")), 6);
    EXPECT_EQ(LinesOf(tree), 8);
}

TEST_F(ItemGroupTest, KeyMovesShiftTheGroupKeepingItsOrder) {
    // Root: A Sub[B Inner[C]] D
    const struct {
        std::vector<std::string> keys;
        KeyMove how;
        std::string after;  // empty: refused, nothing moves
    } cases[] = {
        {{"Sub", "D"}, KeyMove::Up, "Sub[B Inner[C]] D A"},
        {{"A", "D"}, KeyMove::Up, ""},  // the first is at the top already
        {{"A", "Sub"}, KeyMove::Down, "D A Sub[B Inner[C]]"},
        {{"A", "D"}, KeyMove::Down, ""},
        {{"B", "Inner"}, KeyMove::Out, "A Sub[] B Inner[C] D"},
        {{"A", "B"}, KeyMove::Out, ""},  // not one menu
        {{"D"}, KeyMove::In, "A Sub[B Inner[C] D]"},
        {{"A", "D"}, KeyMove::In, ""},  // nothing above A
    };
    for (const auto& c : cases) {
        SetUp();
        const std::vector<MoveItem> moves = GroupKeyMoves(group(c.keys), c.how);
        if (c.after.empty()) {
            EXPECT_TRUE(moves.empty()) << c.keys.front();
            continue;
        }
        apply(moves);
        EXPECT_EQ(shape(), c.after) << c.keys.front();
    }
}

TEST_F(ItemGroupTest, DropsTakeTheGroupInMenuOrder) {
    // Dropped onto C (before it), the items come in menu order, whatever the
    // order they were picked in.
    apply(GroupDropOnto(group({"D", "A"}), *tree.find("C")));
    EXPECT_EQ(shape(), "Sub[B Inner[A D C]]");

    SetUp();
    // Between the items of the top level before Sub's place: A is part of
    // the group, so the next item that is not one is the anchor.
    apply(GroupDropAt(group({"A", "D"}), *tree.root(), 0));
    EXPECT_EQ(shape(), "A D Sub[B Inner[C]]");

    SetUp();
    tree.detach(*tree.find("C"));
    apply(GroupDropOnto(group({"A", "D"}), *tree.find("Inner")));  // an empty submenu takes them in
    EXPECT_EQ(shape(), "Sub[B Inner[A D]]");
}

TEST_F(ItemGroupTest, DropsIntoTheGroupOrWhereNothingMovesAreRefused) {
    EXPECT_TRUE(GroupDropOnto(group({"Sub"}), *tree.find("C")).empty());  // into itself
    EXPECT_TRUE(GroupDropOnto(group({"A", "Sub"}), *tree.find("Sub")).empty());
    EXPECT_TRUE(GroupDropOnto(group({"A"}), *tree.root()).empty());
    EXPECT_TRUE(GroupDropAt(group({"A", "Sub"}), *tree.root(), 0).empty());  // where they are
    EXPECT_TRUE(GroupDropAt(group({"B"}), *tree.find("C"), 0).empty());      // not a menu
}

}  // namespace
}  // namespace mv
