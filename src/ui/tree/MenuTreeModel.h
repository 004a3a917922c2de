#pragma once
// Shows the document's MenuTree in a Qt tree view. The model holds no data of
// its own: every row is a MenuNode, and the tree's own order is the row order.
// Changes to the tree go through the edits below (or a reset), so that views
// stay in step and every node keeps its row of the document.
#include <QAbstractItemModel>
#include <QColor>
#include <QIcon>
#include <QPalette>
#include <cstdint>
#include <functional>

#include "core/MenuDocument.h"

namespace mv::ui {

// A stored colour (red + 256*green + 65536*blue, or a system colour number
// with the top bit set) as a colour of this desktop.
QColor colorFromStored(std::int32_t stored, const QPalette& palette);

class MenuTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    using IconProvider = std::function<QIcon(const QString& imageKey)>;

    explicit MenuTreeModel(MenuDocument& document, QObject* parent = nullptr);

    void setIconProvider(IconProvider provider);
    void setPalette(const QPalette& palette) { palette_ = palette; }
    void setShowIcons(bool show);

    // Whole-tree changes (a read, a clear): wrap them in these two.
    void beginTreeReset() {
        beginResetModel();
        resetting_ = true;
    }
    void endTreeReset() {
        resetting_ = false;
        endResetModel();
    }
    bool resetting() const { return resetting_; }

    // The document's structural edits (rows kept with their nodes, the
    // selection moved off a removed item, the document marked changed),
    // announced to the views so that they keep their state.
    MenuNode& addItemAsLastChild(MenuNode& parent, MenuNode node);
    MenuNode& addItemAfter(MenuNode& sibling, MenuNode node);
    void removeItem(MenuNode& node);
    // False, with nothing changed, for a move the document refuses or one
    // that leaves the item where it is; `index` counts the rows before the move.
    bool moveItem(MenuNode& node, MenuNode& newParent, std::size_t index);

    // A node's caption, image, colours or bold look changed.
    void nodeChanged(const MenuNode* node);
    // Every node may have changed its looks.
    void allNodesChanged();

    QModelIndex indexOf(const MenuNode* node) const;
    MenuNode* nodeOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    MenuDocument& doc_;
    MenuTree& tree_;
    IconProvider icons_;
    QPalette palette_;
    bool showIcons_ = true;
    bool resetting_ = false;
};

}  // namespace mv::ui
