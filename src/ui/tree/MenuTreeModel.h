#pragma once
// Shows the document's MenuTree in a Qt tree view. The model holds no data of
// its own: every row is a MenuNode, and the tree's own order is the row order.
// It listens to the document, so every edit reaches the views; the looks of
// the selection (current-menu colours, bold, opened-menu image) are worked out
// here when drawn, from the selected item and the colour settings.
#include <QAbstractItemModel>
#include <QColor>
#include <QIcon>
#include <QPalette>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

#include "core/MenuDocument.h"
#include "ui/tree/LinkStatusScanner.h"

namespace mv::ui {

// A stored colour (red + 256*green + 65536*blue, or a system colour number
// with the top bit set) as a colour of this desktop.
QColor colorFromStored(std::int32_t stored, const QPalette& palette);

// The colour roles of the tree's items, as stored in the settings.
struct TreeColours {
    std::int32_t foreground = SystemWindowText;
    std::int32_t background = SystemWindowBackground;
    std::int32_t currentFore = 16776960;  // cyan
    std::int32_t currentBack = 10485760;  // dark blue
    std::int32_t separatorFore = 255;
    std::int32_t brokenLinkFore = 8421504;
};

class MenuTreeModel : public QAbstractItemModel, private DocumentObserver {
    Q_OBJECT
public:
    // The item's command, for the filter.
    static constexpr int CommandRole = Qt::UserRole + 1;

    using IconProvider = std::function<QIcon(const QString& imageKey)>;
    // Asked for every caption typed into the tree; false when it was refused.
    using RenameHandler = std::function<bool(MenuNode& node, const QString& text)>;
    // Asked for the moves a drop makes (several for a group, in order);
    // false when nothing moved.
    using MoveHandler = std::function<bool(std::vector<MoveItem> moves)>;

    explicit MenuTreeModel(MenuDocument& document, QObject* parent = nullptr);
    ~MenuTreeModel() override;

    // The document is going away: the model stops listening to it.
    void detachFromDocument();

    void setIconProvider(IconProvider provider);
    void setPalette(const QPalette& palette) { palette_ = palette; }
    void setShowIcons(bool show);
    void setColours(const TreeColours& colours);
    void setRenameHandler(RenameHandler handler) { rename_ = std::move(handler); }
    void setMoveHandler(MoveHandler handler) { move_ = std::move(handler); }

    // Whole-tree changes (a read, a clear): wrap them in these two.
    void beginTreeReset() {
        beginResetModel();
        resetting_ = true;
    }
    void endTreeReset() {
        resetting_ = false;
        endResetModel();
        scheduleLinkStatus();
    }
    bool resetting() const { return resetting_; }

    // The item drawn as selected and, from it, the current menu; nullptr: none.
    // Kept by key, so that it outlives a filter that hides it; when it goes
    // with a removed submenu, that submenu's menu is selected instead.
    void setHighlight(const MenuNode* selected);
    // The current menu alone loses its marks (the selection keeps its own).
    void clearCurrentMenu();
    MenuNode* highlighted() const;
    MenuNode* currentMenu() const;
    // A fresh look also gives the selection's parent the current colours (for a
    // selected submenu that is the menu holding it); the next selection drops it.
    void markHighlightedParent();
    void clearParentMark();
    MenuNode* parentMarked() const;

    // Items selected together with the highlighted one, drawn as it is.
    void setGroupMarks(const std::vector<std::string>& keys);

    const MenuTree& tree() const { return tree_; }

    // Every node may have changed its looks.
    void allNodesChanged();
    // Looks the link statuses the document left for later up on a thread of
    // their own, so that neither drawing a row nor the user waits for the disk.
    void scheduleLinkStatus();

    QModelIndex indexOf(const MenuNode* node) const;
    MenuNode* nodeOf(const QModelIndex& index) const;

    // The moves a drop of these data would make at (row, parent), in order;
    // empty when it is refused.
    std::vector<MoveItem> dropMoves(const QMimeData* data, int row, const QModelIndex& parent) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    void aboutToInsert(const MenuNode& parent, std::size_t index) override;
    void inserted(const MenuNode& node) override;
    void aboutToRemove(const MenuNode& node) override;
    void removed(const MenuNode& parent, std::size_t index) override;
    void aboutToMove(const MenuNode& node, const MenuNode& newParent, std::size_t index) override;
    void moved(const MenuNode& node) override;
    void changed(const MenuNode& node) override;
    void linkStatusFound(const MenuNode& node) override;

    void nodeChanged(const MenuNode* node);
    std::vector<MenuNode*> draggedNodes(const QMimeData* data) const;

    MenuDocument& doc_;
    MenuTree& tree_;
    IconProvider icons_;
    RenameHandler rename_;
    MoveHandler move_;
    QPalette palette_;
    TreeColours colours_;
    std::string selectedKey_;
    std::string currentKey_;
    std::string parentMarkKey_;
    std::unordered_set<std::string> groupKeys_;
    // The parent that takes the selection once the rows being removed are gone.
    std::string selectAfterRemove_;
    bool showIcons_ = true;
    bool resetting_ = false;
    bool attached_ = true;
    LinkStatusScanner linkStatusScanner_{doc_, [this] { return !resetting_; }};
};

}  // namespace mv::ui
