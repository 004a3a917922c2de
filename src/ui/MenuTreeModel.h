#pragma once
// Shows the document's MenuTree in a Qt tree view. The model holds no data of
// its own: every row is a MenuNode, and the tree's own order is the row order.
// Changes to the tree go through the begin/end helpers below (or a reset), so
// that views stay in step.
#include <QAbstractItemModel>
#include <QColor>
#include <QIcon>
#include <QPalette>
#include <cstdint>
#include <functional>

#include "core/MenuModel.h"

namespace mv::ui {

// A stored colour (red + 256*green + 65536*blue, or a system colour number
// with the top bit set) as a colour of this desktop.
QColor colorFromStored(std::int32_t stored, const QPalette& palette);

class MenuTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    using IconProvider = std::function<QIcon(const QString& imageKey)>;

    explicit MenuTreeModel(MenuTree& tree, QObject* parent = nullptr);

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

    // Structural edits that keep the view's state.
    MenuNode& insertNode(MenuNode& parent, std::size_t index, MenuNode node);
    void removeNode(MenuNode& node);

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
    MenuTree& tree_;
    IconProvider icons_;
    QPalette palette_;
    bool showIcons_ = true;
    bool resetting_ = false;
};

}  // namespace mv::ui
