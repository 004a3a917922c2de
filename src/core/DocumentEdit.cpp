/*
 * Carries out edits on the node tree and the row table, which are tied together by item key.
 * apply() has the edit checked and hands it to the applyOne() for its type. Each of these tests
 * its own conditions before it touches anything, then changes the document, tells the observers
 * and returns the edit that undoes the change. An empty result means that nothing was changed,
 * either because the edit was refused or because it would have made no difference.
 */
#include "core/DocumentEdit.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "core/EditRules.h"
#include "core/MenuDocument.h"

namespace mv {

std::string& fieldOf(ItemRow& row, RowField field) {
    switch (field) {
        case RowField::Cmd:
            return row.cmd;
        case RowField::Param:
            return row.param;
        case RowField::Path:
            return row.path;
        case RowField::Shortcut:
            return row.shortcut;
        case RowField::Iconic:
            break;
    }
    // Iconic leaves the switch to end here, so that every path returns a reference into the row.
    return row.iconic;
}

const std::string& fieldOf(const ItemRow& row, RowField field) {
    // Casting const away is sound because the other overload only picks a member and writes
    // nothing; the result is const again.
    return fieldOf(const_cast<ItemRow&>(row), field);
}

std::string keyOf(const MenuEdit& edit) {
    return std::visit(
        [](const auto& e) -> std::string {
            using T = std::decay_t<decltype(e)>;
            // An insertion has no key of its own, so the top node of its subtree supplies it. Once
            // the subtree has been moved into the tree the answer is an empty string.
            if constexpr (std::is_same_v<T, InsertItems>)
                return e.subtree ? e.subtree->key : std::string();
            else
                return e.key;
        },
        edit);
}

void MenuDocument::addObserver(DocumentObserver& observer) {
    // Only the address is kept: an observer must be removed before it is destroyed.
    observers_.push_back(&observer);
}

void MenuDocument::removeObserver(DocumentObserver& observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer), observers_.end());
}

template <class F>
void MenuDocument::notify(F&& f) {
    // Observers must not be added or removed from within a callback, as that would invalidate this
    // loop's iterators.
    for (DocumentObserver* o : observers_) f(*o);
}

// Taken by value because an insertion gives up its subtree and rows to the document; when it is
// refused, they are destroyed with the edit.
std::optional<MenuEdit> MenuDocument::apply(MenuEdit edit) {
    // Nothing goes into the menu that a save could not write as it stands.
    if (CheckEdit(*this, edit)) return std::nullopt;
    return std::visit([this](auto& e) { return applyOne(e); }, edit);
}

namespace {
bool isContainer(const MenuNode& n) {
    return n.isRoot() || n.isPopup();
}
// Climbs from n to the root; a node counts as part of its own subtree.
bool inSubtree(const MenuNode& top, const MenuNode& n) {
    for (const MenuNode* p = &n; p; p = p->parent)
        if (p == &top) return true;
    return false;
}
}  // namespace

std::optional<MenuEdit> MenuDocument::applyOne(InsertItems& e) {
    MenuNode* parent = tree_.find(e.parentKey);
    // An index equal to the number of children is allowed and appends.
    if (!parent || !isContainer(*parent) || !e.subtree || e.index > parent->children.size())
        return std::nullopt;
    // Every key of the subtree must be free: a node never shares its key.
    bool free = true;
    std::vector<const MenuNode*> stack{e.subtree.get()};
    while (!stack.empty() && free) {
        const MenuNode* n = stack.back();
        stack.pop_back();
        free = !n->key.empty() && !tree_.find(n->key);
        for (const auto& c : n->children) stack.push_back(c.get());
    }
    if (!free) return std::nullopt;

    notify([&](DocumentObserver& o) { o.aboutToInsert(*parent, e.index); });
    MenuNode& added = tree_.attach(*parent, e.index, std::move(e.subtree));
    // Node and row together: the rows that went out with the subtree come back,
    // a new node gets a row with every field absent.
    // Rows that were taken out go back to their places in the row order.
    std::unordered_map<std::string, std::size_t> rowOf;
    rowOf.reserve(e.rows.size());
    // Rows are matched to nodes by key, not by position, so a node without a row among them can be
    // told apart below.
    for (std::size_t i = 0; i < e.rows.size(); ++i) rowOf.emplace(e.rows[i].key, i);
    added.forEachInSubtree([&](const MenuNode& n) {
        // Items read from another file (an import) may still wait for their status.
        if (n.linkStatusPending) pendingLinkStatus_.push_back(n.key);
        const auto given = rowOf.find(n.key);
        if (given == rowOf.end()) {
            AddItemRow(n.key, n.text);
            return;
        }
        const std::size_t at = given->second;
        // An order of 0, also used when none was given, puts the row last.
        const std::uint64_t order = at < e.rowOrders.size() ? e.rowOrders[at] : 0;
        items_.restore(std::move(e.rows[at]), order);
    });
    notify([&](DocumentObserver& o) { o.inserted(added); });
    // The key is enough, since RemoveItems gathers the rows and their orders itself when it is
    // applied.
    return RemoveItems{added.key};
}

std::optional<MenuEdit> MenuDocument::applyOne(RemoveItems& e) {
    MenuNode* node = tree_.find(e.key);
    if (!node || node->isRoot() || !node->parent) return std::nullopt;
    MenuNode& parent = *node->parent;
    const auto index = static_cast<std::size_t>(node->indexInParent());
    // Parent, index, rows and row orders are all recorded before the node is detached, while they
    // can still be read from the document.
    InsertItems inverse{parent.key, index, nullptr, {}, {}};
    node->forEachInSubtree([&](const MenuNode& n) {
        if (const ItemRow* row = items_.find(n.key)) {
            // Row and order are added in pairs, so the same index in both lists means the same
            // node when they are put back.
            inverse.rows.push_back(*row);
            inverse.rowOrders.push_back(items_.orderOf(n.key));
        }
    });

    notify([&](DocumentObserver& o) { o.aboutToRemove(*node); });
    // The inverse now owns the nodes; dropping it destroys them.
    inverse.subtree = tree_.detach(*node);
    for (const ItemRow& row : inverse.rows) items_.remove(row.key);
    notify([&](DocumentObserver& o) { o.removed(parent, index); });
    return inverse;
}

std::optional<MenuEdit> MenuDocument::applyOne(MoveItem& e) {
    MenuNode* node = tree_.find(e.key);
    MenuNode* newParent = tree_.find(e.parentKey);
    if (!node || !newParent || node->isRoot() || !node->parent || !isContainer(*newParent))
        return std::nullopt;
    // A node moved below itself would be cut off from the root along with its new parent.
    if (inSubtree(*node, *newParent)) return std::nullopt;
    MenuNode& oldParent = *node->parent;
    const auto oldIndex = static_cast<std::size_t>(node->indexInParent());
    // The index counts places with the node already taken out. Among A, B and C under one parent
    // there is room for 2, so moving A to the end is index 2, not 3.
    const std::size_t room = newParent->children.size() - (&oldParent == newParent ? 1 : 0);
    if (e.index > room) return std::nullopt;
    if (&oldParent == newParent && e.index == oldIndex) return std::nullopt;  // it is there already

    notify([&](DocumentObserver& o) { o.aboutToMove(*node, *newParent, e.index); });
    // The node is detached before attach() runs, so the index fits the shortened list. The new
    // parent stays in the tree meanwhile, as it lies outside the moved subtree.
    MenuNode& moved = tree_.attach(*newParent, e.index, tree_.detach(*node));
    notify([&](DocumentObserver& o) { o.moved(moved); });
    // oldIndex needs no correction, because it too is the place with the node out: B, C, A goes
    // back to A, B, C with index 0.
    return MoveItem{moved.key, oldParent.key, oldIndex};
}

std::optional<MenuEdit> MenuDocument::applyOne(SetCaption& e) {
    MenuNode* node = tree_.find(e.key);
    ItemRow* row = items_.find(e.key);
    if (!node || !row) return std::nullopt;
    // Without a given value, a popup captioned "File" gets "-File" and any other item gets "File".
    const std::string menu = e.menu ? *e.menu : (node->isPopup() ? "-" + e.text : e.text);
    if (node->text == e.text && row->menu == menu) return std::nullopt;
    // The old menu value is passed on explicitly, so undoing also restores one that does not
    // follow this rule.
    SetCaption inverse{e.key, node->text, row->menu};
    node->text = e.text;
    row->menu = menu;
    notify([&](DocumentObserver& o) { o.changed(*node); });
    return inverse;
}

std::optional<MenuEdit> MenuDocument::applyOne(SetField& e) {
    MenuNode* node = tree_.find(e.key);
    ItemRow* row = items_.find(e.key);
    if (!node || !row) return std::nullopt;
    std::string& field = fieldOf(*row, e.field);
    if (field == e.value) return std::nullopt;
    // The lookup choice is kept, so undoing an edit that left its status for later does not look
    // it up at once either.
    SetField inverse{e.key, e.field, field, e.lookUpNow};
    field = e.value;
    // Of the fields, only the command decides the link status. The row already holds the new value
    // here, because field refers into it.
    if (e.field == RowField::Cmd && node->isCommand()) {
        // Without on-demand statuses nothing would come back for a pending one.
        if (e.lookUpNow || !linkStatusOnDemand_) {
            const LinkStatus status = ClassifyCommand(row->cmd, lookup_, look.showFileIcon);
            node->image = status.image;
            // Clears a wait left by an earlier edit, now that the status is known.
            node->linkStatusPending = false;
        } else {
            LeaveLinkStatusPending(*node, row->cmd);
        }
    }
    notify([&](DocumentObserver& o) { o.changed(*node); });
    return inverse;
}

}  // namespace mv
