#pragma once
// The editing commands of the menu as edits: where a new item goes and what
// it looks like, which moves a drop or a key makes, how a menu is sorted.
// Nothing here changes the document; the caller applies what comes back.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/MenuDocument.h"
#include "core/MenuEdit.h"

namespace mv {

enum class NewItemKind { Menu, Submenu, Separator, Command };

// The current menu: the selected submenu or root itself, or the menu that
// holds the selected command or separator.
MenuNode* CurrentMenuOf(MenuNode* selected);

// The new item of an Add command, placed after the selected command or
// separator, or as the last item of the selected menu (a new top-level menu
// always goes last). Raises the key and caption counters. Nothing when the
// menu is full: MenuIsFull has said so, or, for a menu or submenu, which
// needs two lines, the 198th line is in use (silently).
std::optional<InsertItems> NewItem(MenuDocument& doc, NewItemKind kind);

// The entry that starts this editor (`command`), at the end of the top level,
// after a separator unless the last top-level item is one or there is none.
// Both or nothing: empty, after the budget's message, when they do not fit.
std::vector<InsertItems> AddMeItems(MenuDocument& doc, const std::string& command);

// Captions of the root and of separators are not edited; a caption that
// would read back as another kind of line (empty, or a command's starting
// with "-") is refused too.
bool CanRename(const MenuNode& node);
std::optional<SetCaption> Rename(const MenuNode& node, const std::string& text);

// The item to select once `node` is removed: its next sibling, else its
// previous one, else its parent.
const MenuNode* SelectionAfterRemoving(const MenuNode& node);

// Dropping `dragged` onto `target`: into an empty submenu as its only item,
// otherwise right before the target. Refused onto the root, onto the item
// itself or into its own subtree, and when nothing would move.
std::optional<MoveItem> DropOnto(const MenuNode& dragged, const MenuNode& target);
// Dropping between the items of `menu`: right before its item `row`, or at
// its end (row past the last item).
std::optional<MoveItem> DropAt(const MenuNode& dragged, const MenuNode& menu, std::size_t row);
// Dropping below the last item of `menu`: to the end of that menu.
std::optional<MoveItem> DropAtEnd(const MenuNode& dragged, const MenuNode& menu);

enum class KeyMove { Up, Down, Out, In };
// Up/Down among the siblings; Out to right after the submenu that holds the
// item; In as the last item of the submenu just above it.
std::optional<MoveItem> KeyboardMove(const MenuNode& node, KeyMove move);

// Less-than of two captions for sorting.
using CaptionLess = std::function<bool(const std::string&, const std::string&)>;
// ASCII letter case and "&" ignored.
bool PlainCaptionLess(const std::string& a, const std::string& b);
// The moves that sort the items of `menu` by caption, each run between
// separators on its own (separators keep their places). Apply them in order.
std::vector<MoveItem> SortMenu(const MenuNode& menu, const CaptionLess& less = PlainCaptionLess);

}  // namespace mv
