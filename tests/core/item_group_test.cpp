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

}  // namespace
}  // namespace mv
