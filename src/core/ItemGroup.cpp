#include "core/ItemGroup.h"

#include <unordered_set>

namespace mv {

std::vector<MenuNode*> GroupRoots(const MenuTree& tree, const std::vector<std::string>& keys) {
    const std::unordered_set<std::string> wanted(keys.begin(), keys.end());
    std::vector<MenuNode*> roots;
    MenuNode* root = tree.root();
    if (!root || wanted.empty()) return roots;
    // Pre-order without recursion; a wanted item's subtree is not entered.
    std::vector<MenuNode*> stack;
    for (auto it = root->children.rbegin(); it != root->children.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        MenuNode* node = stack.back();
        stack.pop_back();
        if (wanted.count(node->key)) {
            roots.push_back(node);
            continue;
        }
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) stack.push_back(it->get());
    }
    return roots;
}

int LinesOf(const MenuNode& node) {
    int lines = 0;
    std::vector<const MenuNode*> stack{&node};
    while (!stack.empty()) {
        const MenuNode* n = stack.back();
        stack.pop_back();
        if (!n->isRoot()) lines += n->isPopup() ? 2 : 1;
        for (const auto& c : n->children) stack.push_back(c.get());
    }
    return lines;
}

int LinesOf(const MenuTree& tree) {
    return tree.root() ? LinesOf(*tree.root()) : 0;
}

}  // namespace mv
