/*
 * Turns a multiple selection into an ordered list of single-item moves, without touching the tree
 * itself. GroupRoots reduces selected keys to nodes in menu order, and the other functions rely on
 * that order. Drops and the Out and In keys pick a menu and an anchor, then hand over to
 * GroupMovesTo; Up and Down work out their own moves. Both ways replay each move on a list of
 * keys, so each index holds only once the moves before it have been applied. An empty result means
 * that there is nothing to do or that the whole group is refused.
 */
#include "core/ItemGroup.h"

#include <algorithm>
#include <unordered_set>

namespace mv {

std::vector<MenuNode*> GroupRoots(const MenuTree& tree, const std::vector<std::string>& keys) {
    const std::unordered_set<std::string> wanted(keys.begin(), keys.end());
    std::vector<MenuNode*> roots;
    MenuNode* root = tree.root();
    if (!root || wanted.empty()) return roots;
    // Pre-order without recursion; a wanted item's subtree is not entered.
    std::vector<MenuNode*> stack;
    // Pushed in reverse so that the first child is popped first, which gives menu order.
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

// Walks with its own stack; the order of visits does not matter to a sum. A submenu holding two
// commands gives 2 + 1 + 1 = 4.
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

namespace {

bool inGroup(const std::vector<MenuNode*>& group, const MenuNode* node) {
    return std::find(group.begin(), group.end(), node) != group.end();
}

// The node or one of the menus holding it is in the group.
bool insideGroup(const std::vector<MenuNode*>& group, const MenuNode* node) {
    // Starts at the node itself, so a submenu can go neither into itself nor into anything below
    // it.
    for (; node; node = node->parent)
        if (inGroup(group, node)) return true;
    return false;
}

std::vector<std::string> childKeys(const MenuNode& menu) {
    std::vector<std::string> keys;
    for (const auto& c : menu.children) keys.push_back(c->key);
    return keys;
}

}  // namespace

std::vector<MoveItem> GroupMovesTo(const std::vector<MenuNode*>& group, const MenuNode& menu,
                                   const MenuNode* anchor) {
    if (group.empty() || !(menu.isRoot() || menu.isPopup()) || insideGroup(group, &menu)) return {};
    // The anchor has to stay in the list while group items are taken out, or the searches below
    // would not find it.
    if (anchor && (anchor->parent != &menu || inGroup(group, anchor))) return {};
    // The menu's items as they will stand after each move: each item is
    // taken out, then put right before the anchor, after the ones before it.
    const std::vector<std::string> before = childKeys(menu);
    std::vector<std::string> keys = before;
    std::vector<MoveItem> moves;
    bool allHere = true;
    for (const MenuNode* node : group) {
        if (node->isRoot()) return {};
        allHere = allHere && node->parent == &menu;
        if (node->parent == &menu) keys.erase(std::find(keys.begin(), keys.end(), node->key));
        const auto at = anchor ? std::find(keys.begin(), keys.end(), anchor->key) : keys.end();
        // Counted with the item already taken out. In A B C D, moving A and C before D gives A
        // index 2 (B C A D), then C index 2 (B A C D).
        const auto index = static_cast<std::size_t>(at - keys.begin());
        keys.insert(at, node->key);
        moves.push_back(MoveItem{node->key, menu.key, index});
    }
    // Items from another menu always count as a change, so only a group wholly from this menu can
    // end up where it began.
    if (allHere && keys == before) return {};
    return moves;
}

std::vector<MoveItem> GroupKeyMoves(const std::vector<MenuNode*>& group, KeyMove how) {
    if (group.empty()) return {};
    MenuNode* menu = group.front()->parent;
    if (!menu) return {};
    for (const MenuNode* node : group)
        if (node->parent != menu) return {};
    switch (how) {
        case KeyMove::Out:
            if (menu->isRoot() || !menu->parent) return {};
            // When the submenu is the last in its parent, the null sibling puts the group at the
            // parent's end.
            return GroupMovesTo(group, *menu->parent, menu->nextSibling());
        case KeyMove::In: {
            const int first = group.front()->indexInParent();
            if (first <= 0) return {};
            const MenuNode& above = *menu->children[static_cast<std::size_t>(first - 1)];
            if (!above.isPopup()) return {};
            return GroupMovesTo(group, above, nullptr);
        }
        case KeyMove::Up:
        case KeyMove::Down: {
            const bool up = how == KeyMove::Up;
            std::vector<std::string> keys = childKeys(*menu);
            std::vector<MoveItem> moves;
            // Down starts with the last, so that none passes another.
            std::vector<MenuNode*> order = group;
            // For B and C in A B C D, moving C first gives A B D C, then A D B C. Moving B first
            // would give A C B D, and C's step would then undo it.
            if (!up) std::reverse(order.begin(), order.end());
            for (const MenuNode* node : order) {
                const auto at = std::find(keys.begin(), keys.end(), node->key);
                const auto index = static_cast<std::size_t>(at - keys.begin());
                // One item at the edge refuses the whole group, dropping moves already collected;
                // for Up this also keeps index - 1 from wrapping below zero.
                if (up ? index == 0 : index + 1 >= keys.size()) return {};
                keys.erase(at);
                const std::size_t to = up ? index - 1 : index + 1;
                keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(to), node->key);
                moves.push_back(MoveItem{node->key, menu->key, to});
            }
            return moves;
        }
    }
    return {};
}

std::vector<MoveItem> GroupDropOnto(const std::vector<MenuNode*>& group, const MenuNode& target) {
    if (target.isRoot() || !target.parent) return {};
    if (target.isPopup() && target.children.empty()) return GroupMovesTo(group, target, nullptr);
    // If only group items follow the target, the anchor ends up null and the group goes to the end
    // of the menu.
    const MenuNode* anchor = &target;
    while (anchor && inGroup(group, anchor)) anchor = anchor->nextSibling();
    return GroupMovesTo(group, *target.parent, anchor);
}

std::vector<MoveItem> GroupDropAt(const std::vector<MenuNode*>& group, const MenuNode& menu,
                                  std::size_t row) {
    // The row counts the items as they stand before the move, group included. Dropping A at row 2
    // of A B C anchors on C, and the resulting index is 1.
    const MenuNode* anchor = row < menu.children.size() ? menu.children[row].get() : nullptr;
    while (anchor && inGroup(group, anchor)) anchor = anchor->nextSibling();
    return GroupMovesTo(group, menu, anchor);
}

}  // namespace mv
