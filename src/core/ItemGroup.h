#pragma once
// Several items taken as one group (a multiple selection): each item counts
// once, and an item whose submenu is in the group goes with that submenu.
#include <string>
#include <vector>

#include "core/DocumentEdit.h"
#include "core/EditRules.h"
#include "core/MenuModel.h"

namespace mv {

// The items of `keys` that are not inside another of them, in menu order;
// unknown keys and the root are left out.
std::vector<MenuNode*> GroupRoots(const MenuTree& tree, const std::vector<std::string>& keys);

// Menu lines the item needs with everything below it: a command or a
// separator one, a submenu two (its opening and closing lines) and its items'.
int LinesOf(const MenuNode& node);
// Menu lines the whole tree needs (the root needs none).
int LinesOf(const MenuTree& tree);

// The moves that put the group (GroupRoots, in menu order) right before
// `anchor`, an item of `menu`, or at its end when anchor is null, keeping
// their order. Apply them in order. Empty when refused: into the group
// itself, `menu` not a menu, or nothing would move.
std::vector<MoveItem> GroupMovesTo(const std::vector<MenuNode*>& group, const MenuNode& menu,
                                   const MenuNode* anchor);
// The Alt+arrow moves of a group whose items share one menu: Up and Down
// shift each one place, Out puts them right after their submenu, In at the
// end of the submenu just above the first. Empty when one of them cannot go.
std::vector<MoveItem> GroupKeyMoves(const std::vector<MenuNode*>& group, KeyMove how);
// Where a drop of the group makes it go: onto `target` (into an empty
// submenu, otherwise before it), or between the items of `menu` before its
// item `row` (row past the last: its end). Items of the group itself are no
// place to go before: the next item that is not one is taken.
std::vector<MoveItem> GroupDropOnto(const std::vector<MenuNode*>& group, const MenuNode& target);
std::vector<MoveItem> GroupDropAt(const std::vector<MenuNode*>& group, const MenuNode& menu, std::size_t row);

}  // namespace mv
