#pragma once
// The loaded menu: a tree of nodes (structure, captions, kinds, link status) and a
// table of rows keyed like the nodes (the command fields).
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mv {

namespace tags {
inline constexpr std::string_view Root = "rootnode";
inline constexpr std::string_view Popup = "popup";
inline constexpr std::string_view Command = "command";
inline constexpr std::string_view Separator = "menuitem separator";
}  // namespace tags

namespace images {
inline constexpr std::string_view Root = "root";
inline constexpr std::string_view ClosedMenu = "closedmenu";
inline constexpr std::string_view OpenedMenu = "openedmenu";
inline constexpr std::string_view Separator = "separator";
inline constexpr std::string_view InternalCommand = "internalcommand";
inline constexpr std::string_view FolderLink = "folderlink";
inline constexpr std::string_view ExternalCommand = "externalcommand";
inline constexpr std::string_view BrokenLink = "brokenlink";
}  // namespace images

inline constexpr std::string_view RootKey = "root";
inline constexpr int MenuLineBudget = 199;

inline constexpr std::int32_t SystemWindowText = -2147483640;        // system colour 8
inline constexpr std::int32_t SystemWindowBackground = -2147483643;  // system colour 5

// "Key_" followed by the number.
std::string itemKey(long number);

struct MenuNode {
    std::string key;
    std::string text;
    std::string tag;
    // What the item is, for its picture: a kind of item, or for a command
    // its link status (a kind of target, a broken link, a program's icon).
    std::string image;
    // A command whose link status is still to be worked out from its target
    // (MenuDocument::ensureLinkStatus).
    bool linkStatusPending = false;

    MenuNode* parent = nullptr;
    std::vector<std::unique_ptr<MenuNode>> children;

    bool isRoot() const { return tag == tags::Root; }
    bool isPopup() const { return tag == tags::Popup; }
    bool isCommand() const { return tag == tags::Command; }
    bool isSeparator() const { return tag == tags::Separator; }
    int indexInParent() const;  // -1 for the root
    MenuNode* nextSibling() const;
    MenuNode* firstChild() const { return children.empty() ? nullptr : children.front().get(); }
    // Pre-order walk of this node and everything below it.
    template <class F>
    void forEachInSubtree(F&& f) const {
        f(*this);
        for (const auto& c : children) c->forEachInSubtree(f);
    }
};

class MenuTree {
public:
    MenuTree();
    ~MenuTree();
    MenuTree(const MenuTree&) = delete;
    MenuTree& operator=(const MenuTree&) = delete;
    MenuTree(MenuTree&&) = default;
    MenuTree& operator=(MenuTree&&) = default;

    // Empties the tree and makes a new root with the given caption.
    MenuNode& reset(const std::string& rootCaption);

    MenuNode* root() const { return root_.get(); }
    MenuNode* find(std::string_view key) const;
    bool contains(const MenuNode* node) const;

    // Adds a new node as the last child of parent (which must be the root or a popup).
    MenuNode& addChild(MenuNode& parent, MenuNode node);
    // Adds a new node right after sibling, under the same parent.
    MenuNode& insertAfter(MenuNode& sibling, MenuNode node);
    // Adds a new node as child `index` of parent.
    MenuNode& insertAt(MenuNode& parent, std::size_t index, MenuNode node);
    // Removes a node and its whole subtree; returns the keys removed (node first).
    std::vector<std::string> remove(MenuNode& node);
    // Moves a node (with its subtree) to child `index` of newParent, keeping
    // its key. Refuses (returns false) moving the root, into a non-container,
    // or into its own subtree.
    bool move(MenuNode& node, MenuNode& newParent, std::size_t index);
    // Takes a node with its subtree out of the tree, keys and all (not the root).
    std::unique_ptr<MenuNode> detach(MenuNode& node);
    // Puts a detached subtree back as child `index` of parent, under its own keys.
    MenuNode& attach(MenuNode& parent, std::size_t index, std::unique_ptr<MenuNode> node);

    // Pre-order walk, root first.
    template <class F>
    void forEach(F&& f) const {
        walk(*root_, f);
    }
    std::size_t size() const { return index_.size(); }

private:
    // Without recursion: no depth of nesting exhausts the stack.
    template <class F>
    static void walk(MenuNode& root, F& f) {
        std::vector<MenuNode*> stack{&root};
        while (!stack.empty()) {
            MenuNode* n = stack.back();
            stack.pop_back();
            f(*n);
            for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(it->get());
        }
    }
    MenuNode& adopt(MenuNode& parent, std::size_t index, std::unique_ptr<MenuNode> node);
    // Destroys a subtree a node at a time (a node's own destructor would
    // recurse once per level).
    static void dismantle(std::unique_ptr<MenuNode> node);
    std::unique_ptr<MenuNode> root_;
    std::unordered_map<std::string, MenuNode*> index_;
};

struct ItemRow {
    std::string key;
    std::string menu;
    std::string cmd;
    std::string param;
    std::string path;
    std::string shortcut;  // the "key" column
    std::string iconic;
};

// Rows in insertion order with lookup by key. Each row keeps its place in
// that order, so that a row taken out and put back (a delete undone) returns
// to it rather than to the end.
class ItemTable {
public:
    void clear();
    ItemRow& add(
        ItemRow row);  // replaces nothing: a key that exists is a caller error (returns the existing row)
    // Puts a row back at the place `order` (from orderOf) in the row order.
    ItemRow& restore(ItemRow row, std::uint64_t order);
    ItemRow* find(std::string_view key);
    const ItemRow* find(std::string_view key) const;
    // The row's place in the order (0 when there is no such row).
    std::uint64_t orderOf(std::string_view key) const;
    bool remove(std::string_view key);
    std::size_t size() const { return rows_.size(); }
    const std::list<ItemRow>& rows() const { return rows_; }
    std::list<ItemRow>& rows() { return rows_; }

private:
    struct Entry {
        std::list<ItemRow>::iterator row;
        std::uint64_t order = 0;
    };
    std::list<ItemRow> rows_;
    std::unordered_map<std::string, Entry> index_;
    std::uint64_t nextOrder_ = 1;
};

}  // namespace mv
