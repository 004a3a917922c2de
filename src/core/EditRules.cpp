/*
 * Turns what a user does to a menu (adding, renaming, dropping, key moves, sorting) into edit
 * values, and judges whether an edit can be stored. The tree itself stays as it is, but making an
 * item uses up a key and may raise the document's counters, even if the edit is never applied.
 * Drops and key moves work out a parent and an index and end in moveTo, which refuses cycles and
 * moves without effect. The checks meet in CheckEdit, which joins the caption and field rules with
 * the nesting limit.
 */
#include "core/EditRules.h"

#include <algorithm>

#include "core/Encoding.h"
#include "core/IniFile.h"
#include "core/Markers.h"
#include "core/Text.h"

namespace mv {

namespace {

std::unique_ptr<MenuNode> newNode(const std::string& key, const std::string& text, std::string_view tag,
                                  std::string_view image) {
    auto n = std::make_unique<MenuNode>();
    n->key = key;
    n->text = text;
    n->tag = std::string(tag);
    n->image = std::string(image);
    return n;
}

ItemRow newRow(const std::string& key, const std::string& menu) {
    const std::string absent(AbsentMarker);
    return ItemRow{key, menu, absent, absent, absent, absent, absent};
}

// True as well when n is top itself, which is how a move of an item into itself gets caught.
bool inSubtree(const MenuNode& top, const MenuNode& n) {
    for (const MenuNode* p = &n; p; p = p->parent)
        if (p == &top) return true;
    return false;
}

std::size_t indexOf(const MenuNode& n) {
    return static_cast<std::size_t>(n.indexInParent());
}
}  // namespace

MenuNode* CurrentMenuOf(MenuNode* selected) {
    if (!selected) return nullptr;
    if (selected->isRoot() || selected->isPopup()) return selected;
    return selected->parent;
}

std::optional<InsertItems> NewItem(MenuDocument& doc, NewItemKind kind, const MenuNode* selected) {
    if (doc.MenuIsFull()) return std::nullopt;
    const bool twoLines = kind == NewItemKind::Menu || kind == NewItemKind::Submenu;
    // Exactly two free lines are still enough: a count of MenuLineBudget - 2 passes and one more
    // is refused. The test comes before any key or number is used up.
    if (twoLines && doc.intMenuKeyCount > MenuLineBudget - 2) return std::nullopt;

    MenuNode* root = doc.RootNode();
    if (!selected || !doc.tree().contains(selected)) selected = root;
    InsertItems insert;
    if (kind == NewItemKind::Menu || selected->isRoot() || selected->isPopup()) {
        const MenuNode* parent = kind == NewItemKind::Menu ? root : selected;
        insert.parentKey = parent->key;
        insert.index = parent->children.size();
    } else {
        insert.parentKey = selected->parent->key;
        insert.index = indexOf(*selected) + 1;
    }

    const std::string key = doc.nextItemKey();
    std::string text, menu;
    switch (kind) {
        case NewItemKind::Menu:
        case NewItemKind::Submenu: {
            const int number = kind == NewItemKind::Menu ? ++doc.intNewMenuCount : ++doc.intNewSubmenuCount;
            text = (kind == NewItemKind::Menu ? "Menu " : "Submenu ") + std::to_string(number);
            // The row keeps the caption as it is written, with the leading dash, while the node
            // gets the bare text: "-Submenu 2" against "Submenu 2".
            menu = "-" + text;
            insert.subtree = newNode(key, text, tags::Popup, images::ClosedMenu);
            break;
        }
        case NewItemKind::Separator:
            menu = "-";
            insert.subtree = newNode(key, text, tags::Separator, images::Separator);
            break;
        case NewItemKind::Command:
            // Commands are numbered by the line count, not by a counter of their own: with 4 lines
            // counted, the new caption ends in 5.
            text = (doc.intProgramMode == StartMenuMode ? "Start Item " : "Directory Item ") +
                   std::to_string(++doc.intMenuKeyCount);
            menu = text;
            insert.subtree = newNode(key, text, tags::Command, images::BrokenLink);
            break;
    }
    insert.rows.push_back(newRow(key, menu));
    return insert;
}

std::vector<InsertItems> AddMeItems(MenuDocument& doc, const std::string& command) {
    std::vector<InsertItems> edits;
    MenuNode* root = doc.RootNode();
    const bool separatorFirst = !root->children.empty() && !root->children.back()->isSeparator();
    if (doc.MenuIsFull()) return edits;
    if (separatorFirst && doc.intMenuKeyCount > MenuLineBudget - 2) {
        // The entry itself would not fit after its separator: neither is added.
        doc.host().message(textNumber(TextId::DirectoryMenuFull) + doc.intProgramMode,
                           MessageIcon::Information);
        return edits;
    }
    // Dereferenced without a test because a separator is refused for a full menu alone, and that
    // was ruled out above.
    if (separatorFirst) edits.push_back(*NewItem(doc, NewItemKind::Separator, root));
    std::optional<InsertItems> entry = NewItem(doc, NewItemKind::Command, root);
    if (!entry) return {};
    // NewItem counted the root's children without the separator, which is not in the tree yet.
    // With 3 items and a separator first, the separator takes index 3 and the entry must take 4.
    entry->index = root->children.size() + edits.size();
    const bool startMenu = doc.intProgramMode == StartMenuMode;
    entry->subtree->text = startMenu ? "Change With Pellox..." : "Tarnwick...";
    entry->subtree->image = std::string(startMenu ? images::ExternalCommand : images::FolderLink);
    // What the command really reaches is looked up once it is in the menu,
    // as for any command read from the file.
    entry->subtree->linkStatusPending = true;
    entry->rows.front().menu = entry->subtree->text;
    entry->rows.front().cmd = command;
    edits.push_back(std::move(*entry));
    return edits;
}

namespace {
// The longest value a read gives back whole.
bool tooLong(std::string_view text) {
    // firstCodePoints gives back the whole view unless it cut something, so a difference in size
    // means the text has more than MaxIniValueLength characters. The limit counts characters, not
    // bytes.
    return encoding::firstCodePoints(text, MaxIniValueLength).size() != text.size();
}

bool oneLineOfText(std::string_view text) {
    // The length 3 is given because the NUL would otherwise end the literal and be left out of the
    // search.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos &&
           encoding::isValidUtf8(text);
}

}  // namespace

int CaptionProblem(std::string_view tag, std::string_view caption) {
    if (tag == tags::Root || tag == tags::Separator) return 0;  // not written as they stand
    if (!oneLineOfText(caption)) return textNumber(TextId::TextNotOneLine);
    if (tag == tags::Popup) {
        if (caption.empty()) return textNumber(TextId::CaptionEmpty);
        if (caption == "-") return textNumber(TextId::SubmenuCaptionDash);
        // The dash takes up one character, so the written form is measured. Comparing bytes first
        // avoids building that string for ordinary captions, as valid text never has more
        // characters than bytes.
        if (caption.size() + 1 > MaxIniValueLength && tooLong("-" + std::string(caption)))
            return textNumber(TextId::TextTooLong);
        return 0;
    }
    // An empty caption reads back as itself (menuN= is a command line).
    if (caption.empty()) return 0;
    if (caption.front() == '-') return textNumber(TextId::CommandCaptionDash);
    if (caption == AbsentMarker) return textNumber(TextId::ReservedCaption);
    if (tooLong(caption)) return textNumber(TextId::TextTooLong);
    return 0;
}

int FieldProblem(RowField field, std::string_view value) {
    if (value == AbsentMarker) return 0;
    if (!oneLineOfText(value)) return textNumber(TextId::TextNotOneLine);
    if (tooLong(field == RowField::Cmd ? WrittenCommand(value) : value))
        return textNumber(TextId::TextTooLong);
    return 0;
}

int SubmenuDepth(const MenuNode& node) {
    int depth = 0;
    for (const MenuNode* n = &node; n; n = n->parent)
        if (n->isPopup()) ++depth;
    return depth;
}

int SubmenuHeight(const MenuNode& node) {
    // Without recursion: a subtree may be as deep as it likes before it is refused.
    int height = 0;
    std::vector<std::pair<const MenuNode*, int>> stack{{&node, 0}};
    while (!stack.empty()) {
        auto [n, above] = stack.back();
        stack.pop_back();
        const int level = above + (n->isPopup() ? 1 : 0);
        height = std::max(height, level);
        for (const auto& c : n->children) stack.emplace_back(c.get(), level);
    }
    return height;
}

// Gives the first problem found, or 0. Keys that the tree does not know are not reported here, and
// kinds of edit without a branch, such as RemoveItems, pass.
int CheckEdit(const MenuDocument& doc, const MenuEdit& edit) {
    const MenuTree& tree = doc.tree();
    if (const auto* e = std::get_if<SetCaption>(&edit)) {
        const MenuNode* node = tree.find(e->key);
        return node ? CaptionProblem(node->tag, e->text) : 0;
    }
    if (const auto* e = std::get_if<SetField>(&edit)) return FieldProblem(e->field, e->value);
    if (const auto* e = std::get_if<MoveItem>(&edit)) {
        const MenuNode* node = tree.find(e->key);
        const MenuNode* parent = tree.find(e->parentKey);
        // The two counts do not overlap: depth covers the new parent and upwards, height the moved
        // item and downwards. A parent at depth 2 taking an item of height 2 makes 4 levels,
        // wherever the item was before.
        if (node && parent && SubmenuDepth(*parent) + SubmenuHeight(*node) > MaxMenuDepth)
            return textNumber(TextId::NestedTooDeep);
        return 0;
    }
    if (const auto* e = std::get_if<InsertItems>(&edit)) {
        if (!e->subtree) return 0;
        const MenuNode* parent = tree.find(e->parentKey);
        if (parent && SubmenuDepth(*parent) + SubmenuHeight(*e->subtree) > MaxMenuDepth)
            return textNumber(TextId::NestedTooDeep);
        int problem = 0;
        std::vector<const MenuNode*> stack{e->subtree.get()};
        while (!stack.empty() && !problem) {
            const MenuNode* n = stack.back();
            stack.pop_back();
            problem = CaptionProblem(n->tag, n->text);
            for (const auto& c : n->children) stack.push_back(c.get());
        }
        for (const ItemRow& row : e->rows) {
            if (problem) break;
            for (RowField f :
                 {RowField::Cmd, RowField::Param, RowField::Path, RowField::Shortcut, RowField::Iconic})
                if ((problem = FieldProblem(f, fieldOf(row, f)))) break;
        }
        return problem;
    }
    return 0;
}

// The order of the repairs matters: the text is made valid before it is cut, since the cut counts
// characters, and a command's leading dashes go first so that they use up no room. CaptionProblem
// has the last word on the result.
std::string FitCaption(std::string_view tag, std::string_view caption) {
    std::string text(caption);
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    if (!encoding::isValidUtf8(text)) text = encoding::sanitizeUtf8(text);
    if (tag == tags::Command) {
        const std::size_t first = text.find_first_not_of('-');
        text.erase(0, first == std::string::npos ? text.size() : first);
    }
    const std::size_t room = tag == tags::Popup ? MaxIniValueLength - 1 : MaxIniValueLength;
    text = std::string(encoding::firstCodePoints(text, room));
    // Catches what the repairs leave, such as "-" for a submenu or the absent marker for a
    // command.
    if (CaptionProblem(tag, text)) return {};
    return text;
}

bool CanRename(const MenuNode& node) {
    return node.isPopup() || node.isCommand();
}

std::optional<SetCaption> Rename(const MenuNode& node, const std::string& text, int* refusal) {
    // Cleared first, so that an empty result together with 0 means there was nothing to rename,
    // not that the text was refused.
    if (refusal) *refusal = 0;
    if (!CanRename(node) || text == node.text) return std::nullopt;
    // The file could hold a command without a caption, but nobody means to make one.
    if (const int problem =
            text.empty() ? textNumber(TextId::CaptionEmpty) : CaptionProblem(node.tag, text)) {
        if (refusal) *refusal = problem;
        return std::nullopt;
    }
    return SetCaption{node.key, text, std::nullopt};
}

const MenuNode* SelectionAfterRemoving(const MenuNode& node) {
    if (!node.parent) return &node;
    const auto& siblings = node.parent->children;
    const std::size_t i = indexOf(node);
    if (i + 1 < siblings.size()) return siblings[i + 1].get();
    if (i > 0) return siblings[i - 1].get();
    return node.parent;
}

namespace {
// The common end of the drops and key moves. index is the place among parent's children once node
// has been taken out, which is why an index equal to the node's present one means no move.
std::optional<MoveItem> moveTo(const MenuNode& node, const MenuNode& parent, std::size_t index) {
    if (!node.parent || node.isRoot() || inSubtree(node, parent)) return std::nullopt;
    if (node.parent == &parent && indexOf(node) == index) return std::nullopt;
    return MoveItem{node.key, parent.key, index};
}
}  // namespace

std::optional<MoveItem> DropOnto(const MenuNode& dragged, const MenuNode& target) {
    if (target.isRoot() || !target.parent || inSubtree(dragged, target)) return std::nullopt;
    if (target.isPopup() && target.children.empty()) return moveTo(dragged, target, 0);
    std::size_t index = indexOf(target);
    // Taking the dragged item out shifts later siblings down by one. In A B C D, A dropped onto C
    // starts from index 2 and moves to 1, giving B A C D; A dropped onto B comes to 0, its own
    // place, and nothing is returned.
    if (dragged.parent == target.parent && indexOf(dragged) < index)
        --index;  // counted without the dragged item
    return moveTo(dragged, *target.parent, index);
}

std::optional<MoveItem> DropAt(const MenuNode& dragged, const MenuNode& menu, std::size_t row) {
    if (!menu.isRoot() && !menu.isPopup()) return std::nullopt;
    std::size_t index = std::min(row, menu.children.size());
    // row counts the dragged item too. In A B C, A dropped at row 3 becomes index 2, the end; rows
    // 0 and 1 both come to 0, its own place.
    if (dragged.parent == &menu && indexOf(dragged) < index) --index;
    return moveTo(dragged, menu, index);
}

std::optional<MoveItem> DropAtEnd(const MenuNode& dragged, const MenuNode& menu) {
    return DropAt(dragged, menu, menu.children.size());
}

std::optional<MoveItem> KeyboardMove(const MenuNode& node, KeyMove move) {
    if (!node.parent) return std::nullopt;
    const MenuNode& parent = *node.parent;
    const std::size_t i = indexOf(node);
    switch (move) {
        case KeyMove::Up:
            if (i == 0) return std::nullopt;
            return moveTo(node, parent, i - 1);
        case KeyMove::Down:
            if (i + 1 >= parent.children.size()) return std::nullopt;
            return moveTo(node, parent, i + 1);
        case KeyMove::Out:
            if (parent.isRoot() || !parent.parent) return std::nullopt;
            // No correction for the node's own slot is needed here or for In, since it is not yet
            // a child of the menu it goes to.
            return moveTo(node, *parent.parent, indexOf(parent) + 1);
        case KeyMove::In: {
            if (i == 0) return std::nullopt;
            const MenuNode& above = *parent.children[i - 1];
            if (!above.isPopup()) return std::nullopt;
            return moveTo(node, above, above.children.size());
        }
    }
    return std::nullopt;
}

// "&Open" and "open" compare as equal, neither being less. Letters outside A to Z are compared as
// they stand, so accented ones are not folded.
bool PlainCaptionLess(const std::string& a, const std::string& b) {
    auto folded = [](const std::string& s) {
        std::string out;
        for (char c : s)
            if (c != '&') out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        return out;
    };
    return folded(a) < folded(b);
}

std::vector<MoveItem> SortMenu(const MenuNode& menu, const CaptionLess& less) {
    std::vector<const MenuNode*> order;
    for (const auto& c : menu.children) order.push_back(c.get());
    auto runStart = order.begin();
    for (auto it = order.begin();; ++it) {
        if (it == order.end() || (*it)->isSeparator()) {
            // A stable sort keeps items with equal captions in their present order, so sorting a
            // sorted menu yields no moves.
            std::stable_sort(runStart, it,
                             [&](const MenuNode* a, const MenuNode* b) { return less(a->text, b->text); });
            if (it == order.end()) break;
            runStart = it + 1;
        }
    }
    // Bring each item to its place from the front: the moves only ever take
    // an item from behind the places already settled.
    std::vector<std::string> current;
    for (const auto& c : menu.children) current.push_back(c->key);
    std::vector<MoveItem> moves;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (current[i] == order[i]->key) continue;
        const auto from =
            std::find(current.begin() + static_cast<std::ptrdiff_t>(i), current.end(), order[i]->key);
        // current mirrors the menu after the moves so far, so each index fits the state in which
        // its move will be applied. C A B gives A to 0 (A C B), then B to 1 (A B C), and C needs
        // no move.
        current.erase(from);
        current.insert(current.begin() + static_cast<std::ptrdiff_t>(i), order[i]->key);
        moves.push_back(MoveItem{order[i]->key, menu.key, i});
    }
    return moves;
}

}  // namespace mv
