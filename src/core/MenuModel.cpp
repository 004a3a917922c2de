/*
 * Holds a menu in two parts that share nothing but key strings: a tree of owned nodes, and an
 * ordered list of rows with the command fields. Each part has its own index from key to entry, and
 * neither updates the other, so the caller has to add and remove rows alongside nodes. Nodes enter
 * the tree below the root through adopt, which sets the parent and registers keys. Subtrees are
 * walked with explicit stacks instead of recursion, so deep nesting does not use up the call
 * stack.
 */
#include "core/MenuModel.h"

#include <algorithm>
#include <cassert>

namespace mv {

std::string itemKey(long number) {
    return "Key_" + std::to_string(number);
}

// Searches the siblings by address, so the cost grows with their number. A detached node also
// gives -1, because detach clears its parent.
int MenuNode::indexInParent() const {
    if (!parent) return -1;
    const auto& siblings = parent->children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

MenuNode* MenuNode::nextSibling() const {
    const int i = indexInParent();
    // The test for a negative index must come first: -1 cast to size_t and raised by one wraps to
    // 0, and parent may be null here.
    if (i < 0 || static_cast<std::size_t>(i) + 1 >= parent->children.size()) return nullptr;
    return parent->children[static_cast<std::size_t>(i) + 1].get();
}

MenuTree::MenuTree() {
    reset("");
}

MenuTree::~MenuTree() {
    dismantle(std::move(root_));
}

void MenuTree::dismantle(std::unique_ptr<MenuNode> node) {
    std::vector<std::unique_ptr<MenuNode>> pending;
    if (node) pending.push_back(std::move(node));
    while (!pending.empty()) {
        std::unique_ptr<MenuNode> n = std::move(pending.back());
        pending.pop_back();
        // Children are moved out before n is destroyed at the end of the pass, so its destructor
        // finds only empty pointers.
        for (auto& c : n->children) pending.push_back(std::move(c));
    }
}

MenuNode& MenuTree::reset(const std::string& rootCaption) {
    // The index holds raw pointers into the old tree, so it is emptied before those nodes go.
    // Pointers to the old root are invalid afterwards too.
    index_.clear();
    dismantle(std::move(root_));
    root_ = std::make_unique<MenuNode>();
    root_->key = std::string(RootKey);
    root_->text = rootCaption;
    root_->tag = std::string(tags::Root);
    root_->image = std::string(images::Root);
    index_.emplace(root_->key, root_.get());
    return *root_;
}

MenuNode* MenuTree::find(std::string_view key) const {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : it->second;
}

bool MenuTree::contains(const MenuNode* node) const {
    // Reads the key through the pointer, so the node must still be alive; a detached one gives
    // false.
    return node && find(node->key) == node;
}

MenuNode& MenuTree::adopt(MenuNode& parent, std::size_t index, std::unique_ptr<MenuNode> node) {
    assert(parent.isRoot() || parent.isPopup());
    // A key may already be registered only for this very node, which is the case when move calls,
    // as it leaves the index entries in place.
    assert(!node->key.empty() && (!find(node->key) || find(node->key) == node.get()));
    node->parent = &parent;
    index = std::min(index, parent.children.size());
    MenuNode& ref = *node;
    index_[ref.key] = &ref;
    // A moved subtree keeps its keys: re-register them all.
    if (!ref.children.empty()) {
        std::vector<MenuNode*> stack{&ref};
        while (!stack.empty()) {
            MenuNode* n = stack.back();
            stack.pop_back();
            index_[n->key] = n;
            for (auto& c : n->children) stack.push_back(c.get());
        }
    }
    parent.children.insert(parent.children.begin() + static_cast<std::ptrdiff_t>(index), std::move(node));
    return ref;
}

MenuNode& MenuTree::addChild(MenuNode& parent, MenuNode node) {
    return insertAt(parent, parent.children.size(), std::move(node));
}

MenuNode& MenuTree::insertAfter(MenuNode& sibling, MenuNode node) {
    assert(sibling.parent);
    return insertAt(*sibling.parent, static_cast<std::size_t>(sibling.indexInParent()) + 1, std::move(node));
}

MenuNode& MenuTree::insertAt(MenuNode& parent, std::size_t index, MenuNode node) {
    // Children would keep parent pointers to the argument, which is about to be moved to a new
    // address, so a new node always starts without any.
    node.children.clear();
    return adopt(parent, index, std::make_unique<MenuNode>(std::move(node)));
}

std::vector<std::string> MenuTree::remove(MenuNode& node) {
    std::vector<std::string> keys;
    if (node.isRoot() || !node.parent) return keys;
    std::vector<MenuNode*> stack{&node};
    while (!stack.empty()) {
        MenuNode* n = stack.back();
        stack.pop_back();
        keys.push_back(n->key);
        index_.erase(n->key);
        // Pushed in reverse so that the first child is popped first: A holding B and C gives the
        // keys A, B, C.
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(it->get());
    }
    auto& siblings = node.parent->children;
    const auto at = siblings.begin() + node.indexInParent();
    std::unique_ptr<MenuNode> owned = std::move(*at);
    siblings.erase(at);
    // The caller's reference to the node dangles from here on.
    dismantle(std::move(owned));
    return keys;
}

bool MenuTree::move(MenuNode& node, MenuNode& newParent, std::size_t index) {
    if (node.isRoot() || !node.parent) return false;
    if (!newParent.isRoot() && !newParent.isPopup()) return false;
    // Climbing from the new parent to the root also catches the node being its own target.
    for (const MenuNode* p = &newParent; p; p = p->parent)
        if (p == &node) return false;
    MenuNode& oldParent = *node.parent;
    const auto oldIndex = static_cast<std::size_t>(node.indexInParent());
    std::unique_ptr<MenuNode> owned = std::move(oldParent.children[oldIndex]);
    oldParent.children.erase(oldParent.children.begin() + static_cast<std::ptrdiff_t>(oldIndex));
    // The index counts places before the removal. With A B C D, moving A to 2 means before C,
    // which now stands at 1, giving B A C D.
    if (&oldParent == &newParent && index > oldIndex) --index;
    adopt(newParent, index, std::move(owned));
    return true;
}

std::unique_ptr<MenuNode> MenuTree::detach(MenuNode& node) {
    if (node.isRoot() || !node.parent) return nullptr;
    std::vector<MenuNode*> stack{&node};
    while (!stack.empty()) {
        MenuNode* n = stack.back();
        stack.pop_back();
        index_.erase(n->key);
        for (auto& c : n->children) stack.push_back(c.get());
    }
    auto& siblings = node.parent->children;
    const auto at = siblings.begin() + node.indexInParent();
    std::unique_ptr<MenuNode> owned = std::move(*at);
    siblings.erase(at);
    owned->parent = nullptr;
    return owned;
}

MenuNode& MenuTree::attach(MenuNode& parent, std::size_t index, std::unique_ptr<MenuNode> node) {
    return adopt(parent, index, std::move(node));
}

void ItemTable::clear() {
    rows_.clear();
    index_.clear();
    // Numbering starts over, so an order obtained before a clear no longer applies.
    nextOrder_ = 1;
}

ItemRow& ItemTable::add(ItemRow row) {
    if (auto* existing = find(row.key)) return *existing;
    rows_.push_back(std::move(row));
    auto it = std::prev(rows_.end());
    // List iterators stay valid while other rows come and go, so the index can keep them.
    index_.emplace(it->key, Entry{it, nextOrder_++});
    return *it;
}

ItemRow& ItemTable::restore(ItemRow row, std::uint64_t order) {
    // An order of 0 or one not yet handed out has no former place, so the row is appended with a
    // new number.
    if (order == 0 || order >= nextOrder_) return add(std::move(row));
    if (auto* existing = find(row.key)) return *existing;
    // Rows come back near the end as a rule: search from there.
    auto at = rows_.end();
    while (at != rows_.begin()) {
        auto before = std::prev(at);
        // With orders 1, 2, 4, 5, restoring 3 steps back over 5 and 4 and stops at 2. A row's key
        // must not be changed through rows(), or at() throws here.
        if (index_.at(before->key).order < order) break;
        at = before;
    }
    auto it = rows_.insert(at, std::move(row));
    index_.emplace(it->key, Entry{it, order});
    return *it;
}

ItemRow* ItemTable::find(std::string_view key) {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &*it->second.row;
}

const ItemRow* ItemTable::find(std::string_view key) const {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &*it->second.row;
}

std::uint64_t ItemTable::orderOf(std::string_view key) const {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? 0 : it->second.order;
}

bool ItemTable::remove(std::string_view key) {
    auto it = index_.find(std::string(key));
    if (it == index_.end()) return false;
    // The key passed in may view the row's own string, so after this the entry is erased by
    // iterator, not by key.
    rows_.erase(it->second.row);
    index_.erase(it);
    return true;
}

}  // namespace mv
