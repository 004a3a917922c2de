/*
 * Presents the document's tree to Qt views as a one-column model whose single top-level row is the
 * root. Indexes carry the node pointer itself, and the document's observer calls come in pairs
 * around a change, which become Qt's begin and end calls. The selection looks are kept as item
 * keys and looked up when needed, and each change of them repaints both the old and the new nodes.
 * Edits go the other way: renames and drops are handed to callbacks, and the model never changes
 * the tree itself.
 */
#include "ui/tree/MenuTreeModel.h"

#include <QFont>
#include <QMimeData>

#include "core/EditRules.h"
#include "core/ItemGroup.h"
#include "core/Markers.h"

namespace mv::ui {

namespace {
constexpr const char* ItemMime = "application/x-menuvane-item";
}  // namespace

// A value of zero or more is a plain colour with red in the lowest byte: 0x0000FF gives red 255,
// green 0, blue 0. A negative value has the top bit set and names a system colour in the rest:
// 0x80000005 masks to 5 and takes the palette's Base. Numbers not listed fall back to the Window
// colour.
QColor colorFromStored(std::int32_t stored, const QPalette& palette) {
    if (stored >= 0) return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
    // Windows system colour numbers mapped onto the desktop's palette roles.
    switch (static_cast<std::uint32_t>(stored) & 0x7FFFFFFFu) {
        case 5:
            return palette.color(QPalette::Base);  // window background
        case 8:
            return palette.color(QPalette::Text);  // window text
        case 4:
            return palette.color(QPalette::Window);  // menu
        case 7:
            return palette.color(QPalette::WindowText);  // menu text
        case 9:
            return palette.color(QPalette::Text);  // caption text
        case 13:
            return palette.color(QPalette::Highlight);
        case 14:
            return palette.color(QPalette::HighlightedText);
        case 15:
            return palette.color(QPalette::Button);  // button face
        case 16:
            return palette.color(QPalette::Dark);  // button shadow
        case 17:
            return palette.color(QPalette::Disabled, QPalette::Text);  // grey text
        case 18:
            return palette.color(QPalette::ButtonText);
        case 20:
            return palette.color(QPalette::Light);  // button highlight
        case 23:
            return palette.color(QPalette::ToolTipText);
        case 24:
            return palette.color(QPalette::ToolTipBase);
        default:
            return palette.color(QPalette::Window);
    }
}

MenuTreeModel::MenuTreeModel(MenuDocument& document, QObject* parent)
    : QAbstractItemModel(parent), doc_(document), tree_(document.tree()) {
    // From here on the document holds a reference to this model, which detachFromDocument must
    // take back before either of them goes.
    doc_.addObserver(*this);
    scheduleLinkStatus();
}

void MenuTreeModel::scheduleLinkStatus() {
    // No walk over the tree here: this comes with every inserted row, and
    // the scan finds what waits once, when it starts.
    if (attached_) linkStatusScanner_.schedule();
}

MenuTreeModel::~MenuTreeModel() {
    detachFromDocument();
}

// May run twice, as the destructor calls it again after an earlier call: attached_ keeps the
// observer from being removed a second time. The scanner does not start again after its stop, so a
// detached model stays detached.
void MenuTreeModel::detachFromDocument() {
    if (attached_) doc_.removeObserver(*this);
    attached_ = false;
    linkStatusScanner_.stop();
}

void MenuTreeModel::setIconProvider(IconProvider provider) {
    icons_ = std::move(provider);
    allNodesChanged();
}

void MenuTreeModel::setShowIcons(bool show) {
    if (show == showIcons_) return;
    showIcons_ = show;
    allNodesChanged();
}

void MenuTreeModel::setColours(const TreeColours& colours) {
    colours_ = colours;
    allNodesChanged();
}

// ---------------------------------------------------------------------------
// The document's changes

void MenuTreeModel::aboutToInsert(const MenuNode& parent, std::size_t index) {
    // Qt wants this call before the row exists, with the position the new row will have;
    // inserted() must follow to close it.
    beginInsertRows(indexOf(&parent), static_cast<int>(index), static_cast<int>(index));
}
void MenuTreeModel::inserted(const MenuNode&) {
    endInsertRows();
    scheduleLinkStatus();
}

void MenuTreeModel::aboutToRemove(const MenuNode& node) {
    const int row = node.indexInParent();
    // Walks up from the highlighted node to see whether it is the removed one or lies below it.
    // The parent's key is noted now, since the node's links are no use once it is gone. The root
    // has no parent and must not be passed here.
    for (const MenuNode* n = highlighted(); n; n = n->parent)
        if (n == &node) selectAfterRemove_ = node.parent->key;
    beginRemoveRows(indexOf(node.parent), row, row);
}
void MenuTreeModel::removed(const MenuNode&, std::size_t) {
    endRemoveRows();
    if (selectAfterRemove_.empty()) return;
    // Only after endRemoveRows: setHighlight emits dataChanged, which must not happen while the
    // view still waits for the removal to end.
    setHighlight(tree_.find(selectAfterRemove_));
    selectAfterRemove_.clear();
}

void MenuTreeModel::aboutToMove(const MenuNode& node, const MenuNode& newParent, std::size_t index) {
    const int row = node.indexInParent();
    // Qt counts the destination among the rows before the move.
    int destination = static_cast<int>(index);
    // The document's index is the place after the move. Going from row 1 to place 3 under the same
    // parent means before old row 4, so 3 becomes 4; going up from 3 to 1 stays 1. A move to the
    // node's own place must not be announced, as Qt refuses it and endMoveRows would then have no
    // matching begin.
    if (node.parent == &newParent && destination > row) ++destination;
    beginMoveRows(indexOf(node.parent), row, row, indexOf(&newParent), destination);
}
void MenuTreeModel::moved(const MenuNode&) {
    endMoveRows();
}

void MenuTreeModel::changed(const MenuNode& node) {
    nodeChanged(&node);
    if (node.linkStatusPending) scheduleLinkStatus();  // a command edited among many
}

void MenuTreeModel::linkStatusFound(const MenuNode& node) {
    // Its picture and colour only: named, so that an editor open on its
    // caption keeps what is being typed.
    if (resetting_) return;
    const QModelIndex i = indexOf(&node);
    if (i.isValid()) emit dataChanged(i, i, {Qt::DecorationRole, Qt::ForegroundRole});
}

// ---------------------------------------------------------------------------
// Looks of the selection

void MenuTreeModel::setHighlight(const MenuNode* selected) {
    // The old nodes are looked up before the keys are overwritten; afterwards there would be no
    // way to find the rows that must lose their marks.
    const MenuNode* oldSelected = highlighted();
    const MenuNode* oldCurrent = currentMenu();
    const MenuNode* oldParentMark = parentMarked();
    parentMarkKey_.clear();
    selectedKey_ = selected ? selected->key : std::string();
    const MenuNode* current = selected ? CurrentMenuOf(const_cast<MenuNode*>(selected)) : nullptr;
    currentKey_ = current ? current->key : std::string();
    // The same node may appear more than once, which only repeats its signal, and null entries are
    // skipped by nodeChanged.
    for (const MenuNode* n : {oldSelected, oldCurrent, oldParentMark, selected, current}) nodeChanged(n);
}

void MenuTreeModel::setGroupMarks(const std::vector<std::string>& keys) {
    std::unordered_set<std::string> marks(keys.begin(), keys.end());
    if (marks == groupKeys_) return;
    // After the swap marks holds the old keys and groupKeys_ the new ones, so the loop redraws the
    // rows that lose the mark as well as those that gain it. The swap has to come first, because a
    // view may ask data() for the new looks as soon as it gets the signal.
    std::swap(marks, groupKeys_);
    for (const auto* set : {&marks, &groupKeys_})
        for (const std::string& key : *set) nodeChanged(tree_.find(key));
}

void MenuTreeModel::markHighlightedParent() {
    const MenuNode* selected = highlighted();
    // The former mark goes even when nothing is highlighted or the root is, so at most one parent
    // stays marked.
    clearParentMark();
    if (!selected || !selected->parent) return;
    parentMarkKey_ = selected->parent->key;
    nodeChanged(selected->parent);
}

void MenuTreeModel::clearParentMark() {
    // Fetched before the key is cleared and signalled after it, so that a view asking again
    // already sees the row unmarked.
    const MenuNode* old = parentMarked();
    parentMarkKey_.clear();
    nodeChanged(old);
}

MenuNode* MenuTreeModel::parentMarked() const {
    return parentMarkKey_.empty() ? nullptr : tree_.find(parentMarkKey_);
}

void MenuTreeModel::clearCurrentMenu() {
    const MenuNode* old = currentMenu();
    currentKey_.clear();
    nodeChanged(old);
}

MenuNode* MenuTreeModel::highlighted() const {
    return selectedKey_.empty() ? nullptr : tree_.find(selectedKey_);
}
MenuNode* MenuTreeModel::currentMenu() const {
    return currentKey_.empty() ? nullptr : tree_.find(currentKey_);
}

void MenuTreeModel::nodeChanged(const MenuNode* node) {
    if (resetting_ || !node) return;  // the view rebuilds itself at the end of the reset
    const QModelIndex i = indexOf(node);
    // Sent without a list of roles, which Qt takes to mean that all of them may have changed.
    if (i.isValid()) emit dataChanged(i, i);
}

void MenuTreeModel::allNodesChanged() {
    if (resetting_ || !tree_.root()) return;
    // One signal per list of siblings: a view redraws what it shows of them.
    nodeChanged(tree_.root());
    // The root is in no list of siblings and was signalled above; every other node is covered by
    // the range of its parent, from first child to last.
    tree_.forEach([this](const MenuNode& n) {
        if (n.children.empty()) return;
        const int last = static_cast<int>(n.children.size()) - 1;
        emit dataChanged(createIndex(0, 0, n.children.front().get()),
                         createIndex(last, 0, n.children.back().get()));
    });
}

// ---------------------------------------------------------------------------
// Structure

QModelIndex MenuTreeModel::indexOf(const MenuNode* node) const {
    if (!node) return {};
    // A node without a parent is the root or is not part of this tree; only the root gets an
    // index.
    if (!node->parent)
        return node == tree_.root() ? createIndex(0, 0, const_cast<MenuNode*>(node)) : QModelIndex();
    const int row = node->indexInParent();
    return row < 0 ? QModelIndex() : createIndex(row, 0, const_cast<MenuNode*>(node));
}

MenuNode* MenuTreeModel::nodeOf(const QModelIndex& index) const {
    // While the tree is rebuilt every index a view still asks about is stale.
    if (resetting_) return nullptr;
    // The pointer is taken from the index unchecked, so an index kept across a removal must not be
    // used; the begin and end calls let Qt update its persistent ones.
    return index.isValid() ? static_cast<MenuNode*>(index.internalPointer()) : nullptr;
}

QModelIndex MenuTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column != 0) return {};
    // The invisible top of the model has one child, the root, so any other row there is refused.
    if (!parent.isValid()) return row == 0 ? createIndex(0, 0, tree_.root()) : QModelIndex();
    const MenuNode* p = nodeOf(parent);
    if (!p || static_cast<std::size_t>(row) >= p->children.size()) return {};
    return createIndex(row, 0, p->children[static_cast<std::size_t>(row)].get());
}

QModelIndex MenuTreeModel::parent(const QModelIndex& child) const {
    const MenuNode* n = nodeOf(child);
    return n ? indexOf(n->parent) : QModelIndex();
}

int MenuTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return tree_.root() ? 1 : 0;
    // Qt's convention for trees: only column 0 has children.
    if (parent.column() != 0) return 0;
    const MenuNode* n = nodeOf(parent);
    return n ? static_cast<int>(n->children.size()) : 0;
}

int MenuTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

// Answers from the node and the mark keys on each call, so nothing here has to be refreshed when
// they change beyond the signal to the view. Marks win over the node's own state: a marked
// separator takes the current colours, an unmarked one the separator colour, and a broken link
// shows its colour only when neither applies. The command is an empty string both for a missing
// row and for an absent field, and bold is kept for the current menu, not for a row that is merely
// selected.
QVariant MenuTreeModel::data(const QModelIndex& index, int role) const {
    MenuNode* n = nodeOf(index);
    if (!n) return {};
    const bool current = n->key == currentKey_;
    // The root stands for the whole menu: current, it shows the opened menu
    // but is not drawn as picked.
    const bool marked = (current && !n->isRoot()) || n->key == selectedKey_ || n->key == parentMarkKey_ ||
                        groupKeys_.contains(n->key);
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return QString::fromStdString(ShownCaption(*n, doc_.look));
        case Qt::DecorationRole: {
            if (!showIcons_ || !icons_) return {};
            // The current menu, and the root while it is current, show the opened menu.
            const std::string& image = current ? std::string(images::OpenedMenu) : n->image;
            return icons_(QString::fromStdString(image));
        }
        case Qt::ForegroundRole: {
            std::int32_t colour = colours_.foreground;
            if (marked)
                colour = colours_.currentFore;
            else if (n->isSeparator())
                colour = colours_.separatorFore;
            else if (n->image == images::BrokenLink)
                colour = colours_.brokenLinkFore;
            return colorFromStored(colour, palette_);
        }
        case Qt::BackgroundRole:
            return colorFromStored(marked ? colours_.currentBack : colours_.background, palette_);
        case CommandRole: {
            const ItemRow* row = doc_.items().find(n->key);
            return row && row->cmd != AbsentMarker ? QString::fromStdString(row->cmd) : QString();
        }
        case Qt::FontRole: {
            if (!current || n->isRoot()) return {};
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        default:
            return {};
    }
}

// Hands the new caption to the rename callback and returns its verdict; without a callback the
// edit is refused. No dataChanged is emitted here, so the redraw relies on the document reporting
// the change through changed().
bool MenuTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    MenuNode* n = nodeOf(index);
    if (!n || role != Qt::EditRole || !rename_) return false;
    return rename_(*n, value.toString());
}

Qt::ItemFlags MenuTreeModel::flags(const QModelIndex& index) const {
    const MenuNode* n = nodeOf(index);
    if (!n) return Qt::ItemIsDropEnabled;  // the space below the items: the end of the top level
    // Each item accepts drops at this stage, as the flags cannot know what is being dragged;
    // canDropMimeData decides per position. The root can be a target but not be dragged.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    if (CanRename(*n)) f |= Qt::ItemIsEditable;
    if (!n->isRoot()) f |= Qt::ItemIsDragEnabled;
    return f;
}

// ---------------------------------------------------------------------------
// Drag and drop, inside this tree only

QStringList MenuTreeModel::mimeTypes() const {
    return {QString::fromLatin1(ItemMime)};
}

QMimeData* MenuTreeModel::mimeData(const QModelIndexList& indexes) const {
    // Which model the items came from (a drag from another window is not
    // ours), then their keys.
    QStringList lines{QString::number(reinterpret_cast<quintptr>(this))};
    for (const QModelIndex& i : indexes)
        if (const MenuNode* n = nodeOf(i); n && !n->isRoot()) lines << QString::fromStdString(n->key);
    // With the address line alone there is nothing to drag, for instance when only the root was
    // picked; null tells the view not to start.
    if (lines.size() < 2) return nullptr;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(ItemMime), lines.join(QLatin1Char('\n')).toUtf8());
    return data;
}

std::vector<MenuNode*> MenuTreeModel::draggedNodes(const QMimeData* data) const {
    if (!data || !data->hasFormat(QString::fromLatin1(ItemMime))) return {};
    const QStringList lines =
        QString::fromUtf8(data->data(QString::fromLatin1(ItemMime))).split(QLatin1Char('\n'));
    // Needs the address line and at least one key, and the address must be this model's. A copy of
    // the data from another model therefore yields no nodes, even where its keys also exist in
    // this tree.
    if (lines.size() < 2 || lines[0] != QString::number(reinterpret_cast<quintptr>(this))) return {};
    std::vector<std::string> keys;
    for (qsizetype i = 1; i < lines.size(); ++i) keys.push_back(lines[i].toStdString());
    return GroupRoots(tree_, keys);
}

// Turns a drop position into the moves it means, and an empty result means the drop is not
// allowed. Qt gives row -1 for a drop on the parent item itself and a row from 0 up for a gap
// between its children. Without a target, -1 is the empty space and appends to the root, while a
// gap beside the root is refused. A single item and a group go through separate rules, though both
// end as a list of moves.
std::vector<MoveItem> MenuTreeModel::dropMoves(const QMimeData* data, int row,
                                               const QModelIndex& parent) const {
    const std::vector<MenuNode*> dragged = draggedNodes(data);
    if (dragged.empty()) return {};
    const MenuNode* target = nodeOf(parent);
    if (dragged.size() == 1) {
        // One item keeps the rules of a single move.
        std::optional<MoveItem> move;
        if (!target)
            move = row < 0 ? DropAtEnd(*dragged.front(), *tree_.root()) : std::nullopt;  // below every item
        else if (row < 0)
            move = DropOnto(*dragged.front(), *target);
        else
            move = DropAt(*dragged.front(), *target, static_cast<std::size_t>(row));
        if (!move) return {};
        return {std::move(*move)};
    }
    if (!target) return row < 0 ? GroupMovesTo(dragged, *tree_.root(), nullptr) : std::vector<MoveItem>{};
    if (row < 0) return GroupDropOnto(dragged, *target);
    return GroupDropAt(dragged, *target, static_cast<std::size_t>(row));
}

bool MenuTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                    const QModelIndex& parent) const {
    // Asks the same function that carries out the drop, so the view offers only places where
    // dropMimeData would find moves to make.
    return action == Qt::MoveAction && !dropMoves(data, row, parent).empty();
}

bool MenuTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                 const QModelIndex& parent) {
    if (action != Qt::MoveAction || !move_) return false;
    std::vector<MoveItem> moves = dropMoves(data, row, parent);
    // The callback runs only with at least one move, takes the list over, and its result tells Qt
    // whether the drop was accepted.
    return !moves.empty() && move_(std::move(moves));
}

}  // namespace mv::ui
