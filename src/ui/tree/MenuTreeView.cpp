#include "ui/tree/MenuTreeView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>

#include "core/ItemGroup.h"
#include "ui/support/TreeAppearance.h"
#include "ui/tree/MenuTreeModel.h"

namespace mv::ui {

namespace {

// The current-menu colours mark the selection; the view's own highlight would hide them.
class CurrentColoursDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_Selected;
    }
};

// The selected row's branch area takes the current-menu background: its
// expand arrow is drawn in the current-menu text colour to stay visible.
class BranchArrowStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_IndicatorBranch && (option->state & State_Selected)) {
            QStyleOption selected(*option);
            const QColor arrow = option->palette.color(QPalette::HighlightedText);
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                selected.palette.setColor(role, arrow);
            QProxyStyle::drawPrimitive(element, &selected, painter, widget);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// A caption as the menu shows it: "&" marks the access key, "&&" is an "&".
QString withoutAccessKeys(const QString& caption) {
    if (!caption.contains(QLatin1Char('&'))) return caption;
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && ++i >= caption.size()) break;
        out += caption[i];
    }
    return out;
}

// Items whose caption (as shown, without its access-key marks) or command
// holds the text; Qt keeps their menus.
class MenuFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Plain text, not a pattern. The mapping is built afresh for each text.
    void setText(const QString& text) {
        text_ = text;
        invalidate();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        if (!parent.isValid()) return true;  // the root stands for the whole menu
        const QModelIndex i = sourceModel()->index(row, 0, parent);
        return withoutAccessKeys(i.data(Qt::DisplayRole).toString()).contains(text_, Qt::CaseInsensitive) ||
               i.data(MenuTreeModel::CommandRole).toString().contains(text_, Qt::CaseInsensitive);
    }

private:
    QString text_;
};

}  // namespace

void MenuTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.canConvert<QBrush>()) {
        const QBrush brush = background.value<QBrush>();
        if (brush.style() != Qt::NoBrush)
            painter->fillRect(QRect(0, option.rect.y(), viewport()->width(), option.rect.height()), brush);
    }
    QTreeView::drawRow(painter, option, index);
}

MenuTreeView::MenuTreeView(QWidget* parent) : QTreeView(parent) {
    setItemDelegate(new CurrentColoursDelegate(this));
    auto* branchStyle = new BranchArrowStyle;
    branchStyle->setParent(this);
    setStyle(branchStyle);

    // Moves inside this tree only: nothing dragged in from elsewhere is taken.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setAutoExpandDelay(1200);  // a closed submenu under the mouse opens
    openTimer_.setSingleShot(true);
    connect(&openTimer_, &QTimer::timeout, this, [this] {
        if (state() != DraggingState) return;
        const QModelIndex i = indexAt(dragPos_);
        if (i.isValid() && !isExpanded(i)) expand(i);
    });
    // Qt's SelectedClicked renames on a quick second click as well; the slow
    // one is told apart here.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    renameTimer_.setSingleShot(true);
    connect(&renameTimer_, &QTimer::timeout, this, [this] {
        if (renameIndex_.isValid() && renameIndex_ == currentIndex() && state() == NoState)
            edit(renameIndex_);
    });
    // While filtered, every menu is open: that is not the user's choice.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& i) {
        if (const MenuNode* n = filtering_ ? nullptr : nodeAt(i)) openMenus_.insert(n->key);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
        if (const MenuNode* n = filtering_ ? nullptr : nodeAt(i)) openMenus_.erase(n->key);
    });
}

MenuNode* MenuTreeView::selectedNode() const {
    return menu_ ? menu_->highlighted() : nullptr;
}

void MenuTreeView::setMenuModel(MenuTreeModel* model) {
    menu_ = model;
    delete filter_;
    filter_ = new MenuFilter(this);
    filter_->setRecursiveFilteringEnabled(true);
    // Matches are worked out when the text changes only: an edited item that no
    // longer matches stays in view, and the selection with it.
    filter_->setDynamicSortFilter(false);
    filter_->setSourceModel(model);
    filtering_ = false;
    // Another menu read: its keys name other items.
    openMenus_.clear();
    if (model) connect(model, &QAbstractItemModel::modelReset, this, [this] { openMenus_.clear(); });
    showModel(model);
}

void MenuTreeView::showModel(QAbstractItemModel* model) {
    setModel(model);
    // Qt leaves the old selection model alive and listening to its model, and
    // the header makes one of its own that the view's replaces: each switch of
    // the filter would add two more listeners to every later change.
    for (QObject* owner : {static_cast<QObject*>(this), static_cast<QObject*>(header())})
        for (QItemSelectionModel* s : owner->findChildren<QItemSelectionModel*>(Qt::FindDirectChildrenOnly))
            if (s != selectionModel()) s->deleteLater();
    if (!model) return;
    // A new model comes with a new selection model.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { emit currentNodeChanged(nodeAt(current)); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &MenuTreeView::markGroup);
    markGroup();
}

std::vector<std::string> MenuTreeView::selectedKeys() const {
    std::vector<std::string> keys;
    if (!selectionModel()) return keys;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        if (const MenuNode* n = nodeAt(i)) keys.push_back(n->key);
    return keys;
}

int MenuTreeView::selectedCount() const {
    return selectionModel() ? static_cast<int>(selectionModel()->selectedRows().size()) : 0;
}

void MenuTreeView::markGroup() {
    if (!menu_) return;
    // One row is the selection the model marks already.
    std::vector<std::string> keys = selectedKeys();
    if (keys.size() < 2) keys.clear();
    menu_->setGroupMarks(keys);
    emit groupChanged();
}

std::vector<MenuNode*> MenuTreeView::selectedGroup() const {
    if (!menu_) return {};
    const std::vector<std::string> keys = selectedKeys();
    if (keys.size() > 1) {
        std::vector<MenuNode*> group = GroupRoots(menu_->tree(), keys);
        if (!group.empty()) return group;
    }
    if (MenuNode* n = selectedNode()) return {n};
    return {};
}

void MenuTreeView::selectKeys(const std::vector<std::string>& keys) {
    if (!menu_ || !selectionModel()) return;
    QItemSelection selection;
    for (const std::string& key : keys) {
        const QModelIndex i = viewIndex(menu_->tree().find(key));
        if (i.isValid()) selection.select(i, i);
    }
    if (selection.isEmpty()) return;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The panel shows one of them.
    if (!selectionModel()->isSelected(currentIndex()))
        selectionModel()->setCurrentIndex(selection.indexes().front(), QItemSelectionModel::NoUpdate);
}

void MenuTreeView::selectMenuItems() {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !selectionModel()) return;
    // The root stands for the top level.
    const QModelIndex menu = current.parent().isValid() ? current.parent() : current;
    const int rows = model()->rowCount(menu);
    if (rows == 0) return;
    const QItemSelection all(model()->index(0, 0, menu), model()->index(rows - 1, 0, menu));
    selectionModel()->select(all, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QModelIndex MenuTreeView::viewIndex(const MenuNode* node) const {
    if (!menu_) return {};
    const QModelIndex source = menu_->indexOf(node);
    return filtering_ ? filter_->mapFromSource(source) : source;
}

MenuNode* MenuTreeView::nodeAt(const QModelIndex& index) const {
    if (!menu_ || !index.isValid()) return nullptr;
    return menu_->nodeOf(filtering_ ? filter_->mapToSource(index) : index);
}

void MenuTreeView::reveal(const MenuNode* node) {
    if (!node) return;
    for (const MenuNode* p = node->parent; p; p = p->parent) expand(viewIndex(p));
    scrollTo(viewIndex(node));
}

void MenuTreeView::setFilterText(const QString& text) {
    if (!menu_) return;
    // The window's selection, which may be hidden by the filter (Enter in the
    // panel moves on to the next command whether shown or not).
    const MenuNode* current = menu_->highlighted();
    if (!current) current = currentNode();
    const bool filter = !text.isEmpty();
    // The filter follows the menu only while it is shown: left attached with
    // its mapping of a big menu, it would rebuild it for every item moved.
    if (filter && filter_->sourceModel() != menu_) filter_->setSourceModel(menu_);
    static_cast<MenuFilter*>(filter_)->setText(text);
    if (filter != filtering_) {
        filtering_ = filter;
        showModel(filter ? static_cast<QAbstractItemModel*>(filter_) : menu_);
    }
    if (!filter && filter_->sourceModel()) filter_->setSourceModel(nullptr);
    setUpdatesEnabled(false);
    if (filtering_) {
        expandAll();
    } else {
        // The menus open as the user left them.
        const std::unordered_set<std::string> open = openMenus_;
        if (const MenuNode* root = menu_->nodeOf(menu_->index(0, 0))) {
            root->forEachInSubtree([&](const MenuNode& n) {
                if (open.contains(n.key)) expand(viewIndex(&n));
            });
        }
    }
    setUpdatesEnabled(true);
    if (const QModelIndex i = viewIndex(current); i.isValid()) {
        setCurrentIndex(i);
        scrollTo(i);
    }
}

void MenuTreeView::keyPressEvent(QKeyEvent* event) {
    // The keypad's Del is the same key, only flagged as coming from the keypad.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->matches(QKeySequence::SelectAll)) {
        selectMenuItems();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        emit deleteRequested();
        return;
    }
    // Alt and an arrow are the Edit menu's moves; one that reaches the tree was
    // refused (its entry is off) and must not move the selection instead.
    if (modifiers == Qt::AltModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                                         event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        emit moveRefused();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool MenuTreeView::event(QEvent* event) {
    // Keys the window's shortcuts take (Ctrl+Z) come by here first.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) renameTimer_.stop();
    return QTreeView::event(event);
}

void MenuTreeView::mouseReleaseEvent(QMouseEvent* event) {
    const bool pressedOnCurrent = pressOnCurrent_;
    pressOnCurrent_ = false;
    QTreeView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex i = indexAt(event->position().toPoint());
    // A click on the expand arrow opens or closes the menu, nothing more.
    if (!i.isValid() || i != pressIndex_ || !visualRect(i).contains(event->position().toPoint())) return;
    // Wall time: the clicks' own time stamps are not always real ones.
    const int interval = QApplication::doubleClickInterval();
    const bool slow = i != lastClickIndex_ || !lastClick_.isValid() || lastClick_.elapsed() >= interval;
    lastClickIndex_ = i;
    lastClick_.restart();
    if (pressedOnCurrent && slow && (model()->flags(i) & Qt::ItemIsEditable)) {
        renameIndex_ = i;
        renameTimer_.start(interval);
    }
}

void MenuTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    renameTimer_.stop();
    QTreeView::mouseDoubleClickEvent(event);
}

void MenuTreeView::focusOutEvent(QFocusEvent* event) {
    renameTimer_.stop();
    QTreeView::focusOutEvent(event);
}

void MenuTreeView::mousePressEvent(QMouseEvent* event) {
    renameTimer_.stop();
    pressIndex_ = indexAt(event->position().toPoint());
    pressOnCurrent_ = event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier &&
                      pressIndex_.isValid() && pressIndex_ == currentIndex();
    // The context menu acts on the item the user pointed at, or on the
    // group when it is one of them.
    if (event->button() == Qt::RightButton) {
        const QModelIndex i = indexAt(event->position().toPoint());
        if (i.isValid() && i != currentIndex()) {
            if (selectionModel()->isSelected(i))
                selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
            else
                setCurrentIndex(i);
        }
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void MenuTreeView::contextMenuEvent(QContextMenuEvent* event) {
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard && currentIndex().isValid())
        at = viewport()->mapToGlobal(visualRect(currentIndex()).center());
    emit contextMenuRequested(at);
    event->accept();
}

bool MenuTreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool asked = trigger == AllEditTriggers || trigger == EditKeyPressed;
    if (asked && index.isValid() && !(model()->flags(index) & Qt::ItemIsEditable)) {
        emit editRefused();
        return false;
    }
    return QTreeView::edit(index, trigger, event);
}

void MenuTreeView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                               const QList<int>& roles) {
    // Qt puts the item's caption back into an open editor on any change of
    // the item; a new picture (a link status found) must not undo the typing.
    if (state() == EditingState && !roles.isEmpty() && !roles.contains(Qt::DisplayRole) &&
        !roles.contains(Qt::EditRole)) {
        viewport()->update();
        return;
    }
    QTreeView::dataChanged(topLeft, bottomRight, roles);
}

void MenuTreeView::dragMoveEvent(QDragMoveEvent* event) {
    // Qt's own opening toggles the item under the mouse: resting on an open
    // submenu would close it, on the root the whole tree, and with them every
    // place to drop on. This timer only ever opens.
    if (autoExpandDelay() >= 0) {
        dragPos_ = event->position().toPoint();
        openTimer_.start(autoExpandDelay());
    }
    QAbstractItemView::dragMoveEvent(event);
}

void MenuTreeView::dragLeaveEvent(QDragLeaveEvent* event) {
    openTimer_.stop();
    QTreeView::dragLeaveEvent(event);
}

void MenuTreeView::dropEvent(QDropEvent* event) {
    openTimer_.stop();
    QTreeView::dropEvent(event);
}

// The lines between levels (when the settings ask for them) under the expand arrows.
void MenuTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    drawTreeLines(*painter, rect, index, *this);
    QTreeView::drawBranches(painter, rect, index);
}

}  // namespace mv::ui
