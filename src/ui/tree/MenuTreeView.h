#pragma once
// The menu tree as the main window shows it: the current-menu colours stand
// in for the view's own selection highlight; items are moved by dragging
// inside this tree only, a closed submenu under the mouse opens after a
// while; Delete, the right button and the menu key ask for the Edit commands;
// a filter shows only the items that match, with their menus.
#include <QElapsedTimer>
#include <QPersistentModelIndex>
#include <QTimer>
#include <QTreeView>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/MenuModel.h"

class QSortFilterProxyModel;

namespace mv::ui {

class MenuTreeModel;

class MenuTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit MenuTreeView(QWidget* parent = nullptr);

    // The model shown; the view keeps its own filter on top of it.
    void setMenuModel(MenuTreeModel* model);
    using QTreeView::edit;
    MenuTreeModel* menuModel() const { return menu_; }

    // The view's index of a node (through the filter while it is on) and back.
    QModelIndex viewIndex(const MenuNode* node) const;
    MenuNode* nodeAt(const QModelIndex& viewIndex) const;
    MenuNode* currentNode() const { return nodeAt(currentIndex()); }
    // The item marked as selected, which the filter may hide; nullptr: none.
    MenuNode* selectedNode() const;
    // The items the Edit commands act on: every selected row when several
    // are, else the item marked as selected; an item inside a selected
    // submenu goes with it. In menu order.
    std::vector<MenuNode*> selectedGroup() const;
    // How many rows are selected.
    int selectedCount() const;
    // These items selected, the current one kept (a group after a step).
    void selectKeys(const std::vector<std::string>& keys);
    // Every item of the menu that holds the current one.
    void selectMenuItems();

    // Shows a node: its menus opened, scrolled to.
    void reveal(const MenuNode* node);

    // Only the items whose caption or command holds the text, with their menus.
    void setFilterText(const QString& text);
    bool filtering() const { return filtering_; }

signals:
    void currentNodeChanged(mv::MenuNode* node);
    void deleteRequested();
    void contextMenuRequested(const QPoint& globalPos);
    // An edit was asked for where captions cannot be edited.
    void editRefused();
    // A move by Alt and an arrow that cannot be made.
    void moveRefused();
    // More or fewer rows selected.
    void groupChanged();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // A row's own background (the selection's and the current menu's colours)
    // spans the whole row, indentation and branch area included, so that
    // marked rows are full bars that line up.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    // The lines between levels (when the settings ask for them) under the expand arrows.
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

private:
    void showModel(QAbstractItemModel* model);
    std::vector<std::string> selectedKeys() const;
    void markGroup();

    MenuTreeModel* menu_ = nullptr;
    QSortFilterProxyModel* filter_ = nullptr;
    bool filtering_ = false;
    // Submenus the user opened (by key), opened again when the filter goes.
    std::unordered_set<std::string> openMenus_;
    // Opens the closed submenu the mouse rests on during a drag.
    QTimer openTimer_;
    QPoint dragPos_;
    // A slow second click on the selected item renames it, once the time for
    // a double click has passed without one; a key or another click first
    // cancels it.
    QTimer renameTimer_;
    QPersistentModelIndex renameIndex_;
    QPersistentModelIndex pressIndex_;
    bool pressOnCurrent_ = false;
    QPersistentModelIndex lastClickIndex_;
    QElapsedTimer lastClick_;
};

}  // namespace mv::ui
