#pragma once
// Reversible changes of the menu document, addressed by item key. Applying an
// edit gives back its inverse, so undoing is applying what came back; a
// removed subtree lives on in the inverse that would put it back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/MenuModel.h"

namespace mv {

// The command fields of a row that an edit can set one at a time.
enum class RowField { Cmd, Param, Path, Shortcut, Iconic };
std::string& fieldOf(ItemRow& row, RowField field);
const std::string& fieldOf(const ItemRow& row, RowField field);

// Puts a subtree (its nodes and their rows) at child `index` of the parent.
struct InsertItems {
    std::string parentKey;
    std::size_t index = 0;
    std::unique_ptr<MenuNode> subtree;
    std::vector<ItemRow> rows;  // the rows of the subtree's nodes, in tree order
    // Where each of `rows` stood in the row order (ItemTable::orderOf) when it
    // was taken out; empty or 0 for a new row, which goes last.
    std::vector<std::uint64_t> rowOrders;
};

// Takes an item and everything below it, nodes and rows, out of the menu.
struct RemoveItems {
    std::string key;
};

// Moves an item with its subtree; `index` is its place under the new parent
// once it has been taken out of the old one. Keys and rows stay as they are.
struct MoveItem {
    std::string key;
    std::string parentKey;
    std::size_t index = 0;
};

// The caption of an item and the `menu` field of its row.
struct SetCaption {
    std::string key;
    std::string text;
    std::optional<std::string> menu;  // empty: "-" + text for menus, the text itself otherwise
};

struct SetField {
    std::string key;
    RowField field = RowField::Cmd;
    std::string value;
    // A changed command's status is looked up at once, so the tree shows
    // straight away whether the new target exists; edits of many items at
    // a time leave it to the background scan instead (a thousand looks at
    // the disk would hold up the window).
    bool lookUpNow = true;
};

using MenuEdit = std::variant<InsertItems, RemoveItems, MoveItem, SetCaption, SetField>;

// The item an edit concerns (the new item of an insertion).
std::string keyOf(const MenuEdit& edit);

// What views need to stay in step with the document. Each "about to" call
// comes before the tree changes, its partner right after.
class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;
    virtual void aboutToInsert(const MenuNode& /*parent*/, std::size_t /*index*/) {}
    virtual void inserted(const MenuNode& /*node*/) {}
    virtual void aboutToRemove(const MenuNode& /*node*/) {}
    virtual void removed(const MenuNode& /*parent*/, std::size_t /*index*/) {}
    // `index` as in MoveItem: the place under newParent once the node is out.
    virtual void aboutToMove(const MenuNode& /*node*/, const MenuNode& /*newParent*/, std::size_t /*index*/) {
    }
    virtual void moved(const MenuNode& /*node*/) {}
    // Caption or fields of an item.
    virtual void changed(const MenuNode& /*node*/) {}
    // The link status of an item left for later has been worked out: its
    // picture, nothing the user typed.
    virtual void linkStatusFound(const MenuNode& /*node*/) {}
};

}  // namespace mv
