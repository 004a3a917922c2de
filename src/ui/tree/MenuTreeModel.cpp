#include "ui/tree/MenuTreeModel.h"

#include <QFont>

namespace mv::ui {

QColor colorFromStored(std::int32_t stored, const QPalette& palette) {
    if (stored >= 0)
        return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
    // Windows system colour numbers mapped onto the desktop's palette roles.
    switch (static_cast<std::uint32_t>(stored) & 0x7FFFFFFFu) {
    case 5:  return palette.color(QPalette::Base);             // window background
    case 8:  return palette.color(QPalette::Text);             // window text
    case 4:  return palette.color(QPalette::Window);           // menu
    case 7:  return palette.color(QPalette::WindowText);       // menu text
    case 9:  return palette.color(QPalette::Text);             // caption text
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);           // button face
    case 16: return palette.color(QPalette::Dark);             // button shadow
    case 17: return palette.color(QPalette::Disabled, QPalette::Text);  // grey text
    case 18: return palette.color(QPalette::ButtonText);
    case 20: return palette.color(QPalette::Light);            // button highlight
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    default: return palette.color(QPalette::Window);
    }
}

MenuTreeModel::MenuTreeModel(MenuDocument& document, QObject* parent)
    : QAbstractItemModel(parent), doc_(document), tree_(document.tree()) {}

void MenuTreeModel::setIconProvider(IconProvider provider) {
    icons_ = std::move(provider);
    allNodesChanged();
}

void MenuTreeModel::setShowIcons(bool show) {
    if (show == showIcons_) return;
    showIcons_ = show;
    allNodesChanged();
}

MenuNode& MenuTreeModel::addItemAsLastChild(MenuNode& parent, MenuNode node) {
    const int row = static_cast<int>(parent.children.size());
    beginInsertRows(indexOf(&parent), row, row);
    MenuNode& added = doc_.addItemAsLastChild(parent, std::move(node));
    endInsertRows();
    return added;
}

MenuNode& MenuTreeModel::addItemAfter(MenuNode& sibling, MenuNode node) {
    if (!sibling.parent) return addItemAsLastChild(sibling, std::move(node));  // after the root: into it
    const int row = sibling.indexInParent() + 1;
    beginInsertRows(indexOf(sibling.parent), row, row);
    MenuNode& added = doc_.addItemAfter(sibling, std::move(node));
    endInsertRows();
    return added;
}

void MenuTreeModel::removeItem(MenuNode& node) {
    if (!node.parent) return;
    const int row = node.indexInParent();
    beginRemoveRows(indexOf(node.parent), row, row);
    doc_.removeItem(node);
    endRemoveRows();
}

bool MenuTreeModel::moveItem(MenuNode& node, MenuNode& newParent, std::size_t index) {
    if (!node.parent || (!newParent.isRoot() && !newParent.isPopup())) return false;
    index = std::min(index, newParent.children.size());
    const int row = node.indexInParent();
    // Refuses a move into the item's own subtree and one to where it already is.
    if (!beginMoveRows(indexOf(node.parent), row, row, indexOf(&newParent), static_cast<int>(index))) return false;
    const bool moved = doc_.moveItem(node, newParent, index);
    endMoveRows();
    return moved;
}

void MenuTreeModel::nodeChanged(const MenuNode* node) {
    if (resetting_) return;  // the view rebuilds itself at the end of the reset
    const QModelIndex i = indexOf(node);
    if (i.isValid()) emit dataChanged(i, i);
}

void MenuTreeModel::allNodesChanged() {
    if (resetting_) return;
    tree_.forEach([this](const MenuNode& n) { nodeChanged(&n); });
}

QModelIndex MenuTreeModel::indexOf(const MenuNode* node) const {
    if (!node) return {};
    if (!node->parent) return node == tree_.root() ? createIndex(0, 0, const_cast<MenuNode*>(node)) : QModelIndex();
    const int row = node->indexInParent();
    return row < 0 ? QModelIndex() : createIndex(row, 0, const_cast<MenuNode*>(node));
}

MenuNode* MenuTreeModel::nodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<MenuNode*>(index.internalPointer()) : nullptr;
}

QModelIndex MenuTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column != 0) return {};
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
    if (parent.column() != 0) return 0;
    const MenuNode* n = nodeOf(parent);
    return n ? static_cast<int>(n->children.size()) : 0;
}

int MenuTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant MenuTreeModel::data(const QModelIndex& index, int role) const {
    const MenuNode* n = nodeOf(index);
    if (!n) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(n->text);
    case Qt::DecorationRole:
        if (!showIcons_ || !icons_) return {};
        return icons_(QString::fromStdString(n->image));
    case Qt::ForegroundRole:
        return colorFromStored(n->foreground, palette_);
    case Qt::BackgroundRole:
        return colorFromStored(n->background, palette_);
    case Qt::FontRole: {
        if (!n->bold) return {};
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::ToolTipRole:
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags MenuTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace mv::ui
