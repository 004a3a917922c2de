#pragma once
// The rules of editing: where a new item goes and what it looks like, which
// moves a drop or a key makes, how a menu is sorted, and what a menu section
// can hold (CheckEdit). Nothing here changes the document; the caller applies
// the edits that come back.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DocumentEdit.h"
#include "core/MenuDocument.h"

namespace mv {

enum class NewItemKind { Menu, Submenu, Separator, Command };

// The current menu: the selected submenu or root itself, or the menu that
// holds the selected command or separator.
MenuNode* CurrentMenuOf(MenuNode* selected);

// The new item of an Add command, placed after the selected command or
// separator, or as the last item of the selected menu (a new top-level menu
// always goes last); with nothing selected, as the last item of the root. Raises the key and caption
// counters. Nothing when the menu is full: MenuIsFull has said so, or, for a menu or submenu, which needs two
// lines, the 198th line is in use (silently).
std::optional<InsertItems> NewItem(MenuDocument& doc, NewItemKind kind, const MenuNode* selected);

// The entry that starts this editor (`command`), at the end of the top level,
// after a separator unless the last top-level item is one or there is none.
// Its link status is left for later (linkStatusPending).
// Both or nothing: empty, after the budget's message, when they do not fit.
std::vector<InsertItems> AddMeItems(MenuDocument& doc, const std::string& command);

// --- What a menu section can hold ------------------------------------------
// Every edit goes through CheckEdit (MenuDocument::apply refuses what it
// refuses), so that what a save writes reads back as the same menu. Each
// check gives 0 or the number of the text that says why the edit is refused
// (textNumber of CaptionEmpty ... NestedTooDeep).

// A caption of an item of that kind (tag). A submenu is written as "-" and
// its caption, so "" would read back as a separator and "-" as the end of a
// submenu; a command's caption starting with "-" would read back as a
// submenu; the absent marker would end the menu. Blanks at either end are
// kept (the writer quotes them). Whatever the reader makes passes.
int CaptionProblem(std::string_view tag, std::string_view caption);
// A field value: one line of valid text no longer than a read gives back.
// The absent marker stands for "no such key" and is allowed.
int FieldProblem(RowField field, std::string_view value);
// The whole edit: captions and fields of what it puts in, and the depth of
// submenus it makes (MaxMenuDepth).
int CheckEdit(const MenuDocument& doc, const MenuEdit& edit);

// Submenus from the root down to node, node included when it is one.
int SubmenuDepth(const MenuNode& node);
// Levels of submenus in node's subtree, node included when it is one.
int SubmenuHeight(const MenuNode& node);

// A caption the program makes up (a file, folder or catalogue name) fitted to
// what the item can carry: line breaks as blanks, leading "-" dropped from a
// command's, cut to the longest value. Empty when nothing usable is left.
std::string FitCaption(std::string_view tag, std::string_view caption);

// Captions of the root and of separators are not edited.
bool CanRename(const MenuNode& node);
// The edit of a rename; nothing when the caption is unchanged or refused,
// and then `refusal` (when given) receives the reason (CaptionProblem, and
// an empty caption, which is refused here although a file may hold one).
std::optional<SetCaption> Rename(const MenuNode& node, const std::string& text, int* refusal = nullptr);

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
