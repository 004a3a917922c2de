#pragma once
// Several items taken as one group (a multiple selection): each item counts
// once, and an item whose submenu is in the group goes with that submenu.
#include <string>
#include <vector>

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

}  // namespace mv
