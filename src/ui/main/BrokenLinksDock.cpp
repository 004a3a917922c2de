/*
 * Shows the menu items whose targets are known to be broken and offers actions on the selected
 * ones. The panel observes the document; scheduleRefresh gathers requests into one timer shot, and
 * refresh rebuilds the rows from the document. Rows carry item keys, not node pointers, and each
 * action looks its nodes up again, so a row may outlive its item. The changes themselves are left
 * to the caller's hooks, and a hook that is not set is skipped.
 */
#include "ui/main/BrokenLinksDock.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mv::ui {

namespace {
// The order must match the header labels in retranslate and the column count set in the
// constructor.
enum Column { CaptionColumn, MenuColumn, TargetColumn, WhyColumn };
// The item's key is stored under this role in the caption column; all lookups from a row start
// there.
constexpr int KeyRole = Qt::UserRole + 1;

// As the button's default action, the action supplies its text and enabled state, so button and
// context menu change together.
QToolButton* buttonFor(QAction* action, const char* name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}
}  // namespace

// Registers with the document, which is held by reference. The document must outlive the panel
// unless detachFromDocument is called first, because the destructor would otherwise still call
// removeObserver on it.
BrokenLinksDock::BrokenLinksDock(MenuDocument& document, const host::Platform& platform, Hooks hooks,
                                 QWidget* parent)
    : QDockWidget(parent), doc_(document), platform_(platform), hooks_(std::move(hooks)) {
    setObjectName("dckBrokenLinks");
    auto* body = new QWidget(this);
    list_ = new QTreeWidget(body);
    list_->setObjectName("lstBrokenLinks");
    list_->setColumnCount(4);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->header()->setStretchLastSection(true);
    pending_ = new QLabel(body);
    pending_->setObjectName("lblBrokenLinksPending");
    pending_->hide();

    browse_ = new QAction(this);
    browse_->setObjectName("mnuBrokenLinksBrowse");
    replaceFolder_ = new QAction(this);
    replaceFolder_->setObjectName("mnuBrokenLinksReplaceFolder");
    delete_ = new QAction(this);
    delete_->setObjectName("mnuBrokenLinksDelete");
    // Del belongs to the list here, as it belongs to the tree there.
    delete_->setShortcut(QKeySequence(Qt::Key_Delete));
    // With this context the shortcut fires only while a widget holding the action has the focus,
    // so the action is also added to the list itself.
    delete_->setShortcutContext(Qt::WidgetShortcut);
    list_->addAction(delete_);
    menu_ = new QMenu(this);
    menu_->setObjectName("mnuBrokenLinks");
    menu_->addAction(browse_);
    menu_->addAction(replaceFolder_);
    menu_->addAction(delete_);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(buttonFor(browse_, "cmdBrokenLinksBrowse", body));
    buttons->addWidget(buttonFor(replaceFolder_, "cmdBrokenLinksReplaceFolder", body));
    buttons->addWidget(buttonFor(delete_, "cmdBrokenLinksDelete", body));
    buttons->addStretch();
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(pending_);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    setWidget(body);

    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) { activate(row); });
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* row) { activate(row); });
    connect(list_, &QWidget::customContextMenuRequested, this, &BrokenLinksDock::showContextMenu);
    // Keeps the three actions in step with the selection; they start disabled below because an
    // empty list emits no change.
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] {
        const bool any = !list_->selectedItems().isEmpty();
        for (QAction* action : {browse_, replaceFolder_, delete_}) action->setEnabled(any);
    });
    connect(browse_, &QAction::triggered, this, &BrokenLinksDock::browseSelected);
    connect(replaceFolder_, &QAction::triggered, this, &BrokenLinksDock::replaceFolderOfSelected);
    connect(delete_, &QAction::triggered, this, &BrokenLinksDock::deleteSelected);
    for (QAction* action : {browse_, replaceFolder_, delete_}) action->setEnabled(false);

    refreshTimer_.setSingleShot(true);
    connect(&refreshTimer_, &QTimer::timeout, this, &BrokenLinksDock::refresh);
    doc_.addObserver(*this);
    // Comes last because it sets texts on the header and actions created above.
    retranslate();
}

BrokenLinksDock::~BrokenLinksDock() {
    detachFromDocument();
}

// May run more than once, by an early call and again from the destructor: attached_ lets only the
// first one unregister. From then on refresh and scheduleRefresh do nothing.
void BrokenLinksDock::detachFromDocument() {
    if (attached_) doc_.removeObserver(*this);
    attached_ = false;
    refreshTimer_.stop();
}

void BrokenLinksDock::retranslate() {
    const auto text = [this](TextId id) { return hooks_.text ? hooks_.text(id) : QString(); };
    setWindowTitle(text(TextId::BrokenLinksTitle));
    list_->setHeaderLabels({text(TextId::ColumnCaption), text(TextId::ColumnMenu), text(TextId::ColumnTarget),
                            text(TextId::ColumnWhy)});
    browse_->setText(text(TextId::BrowseForNewTarget));
    replaceFolder_->setText(text(TextId::ReplaceFolderPart));
    delete_->setText(text(TextId::DeleteBrokenItems));
    // The reason column holds translated text, so visible rows are rebuilt. A hidden panel is
    // brought up to date by showEvent.
    if (isVisible()) refresh();
}

void BrokenLinksDock::scheduleRefresh() {
    // Statuses come in batches: one list for each.
    if (!attached_ || isHidden()) return;
    // A zero timeout fires once control is back in the event loop. Fifty calls in one batch start
    // it once and cause a single refresh.
    if (!refreshTimer_.isActive()) refreshTimer_.start(0);
}

void BrokenLinksDock::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    // Needed because scheduleRefresh ignores requests while the panel is hidden, so the rows may
    // be out of date.
    refresh();
}

// Rebuilds the list while keeping the selection and the current row. Both are remembered by key,
// as clearing the list deletes the row objects.
void BrokenLinksDock::refresh() {
    if (!attached_) return;
    // This run also covers a refresh still waiting on the timer.
    refreshTimer_.stop();
    std::vector<std::string> selected;
    for (const QTreeWidgetItem* row : list_->selectedItems())
        selected.push_back(row->data(CaptionColumn, KeyRole).toString().toStdString());
    const QTreeWidgetItem* current = list_->currentItem();
    const std::string currentKey =
        current ? current->data(CaptionColumn, KeyRole).toString().toStdString() : "";

    entries_ = tc::KnownBrokenLinks(doc_, platform_);
    // While some targets are still being looked up the list may be incomplete, so the label above
    // it says how many are outstanding.
    if (const std::size_t waiting = doc_.pendingLinkStatusCount(); waiting > 0 && hooks_.text) {
        pending_->setText(hooks_.text(TextId::TargetsStillLookedUp).arg(waiting));
        pending_->show();
    } else {
        pending_->hide();
    }
    list_->clear();
    for (const tc::BrokenLink& b : entries_) {
        auto* row = new QTreeWidgetItem(list_);
        row->setText(CaptionColumn, QString::fromStdString(b.caption));
        row->setText(MenuColumn, QString::fromStdString(b.menuPath));
        row->setText(TargetColumn, QString::fromStdString(b.target));
        row->setText(WhyColumn, hooks_.text ? hooks_.text(tc::reasonText(b.reason)) : QString());
        row->setData(CaptionColumn, KeyRole, QString::fromStdString(b.key));
        // NoUpdate moves the current row without selecting it; the selection is restored
        // separately in the next step. A plain call would select the row even if the user had
        // deselected it.
        if (b.key == currentKey) list_->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
        if (std::find(selected.begin(), selected.end(), b.key) != selected.end()) row->setSelected(true);
    }
}

// Returns the selected items with the current one first, if it is selected. With rows A, B and C
// selected and C current, C comes first and then A and B. Rows whose key is no longer in the tree
// are dropped.
std::vector<MenuNode*> BrokenLinksDock::selectedNodes() const {
    std::vector<MenuNode*> nodes;
    auto add = [&](const QTreeWidgetItem* row) {
        if (!row || !row->isSelected()) return;
        MenuNode* node = doc_.tree().find(row->data(CaptionColumn, KeyRole).toString().toStdString());
        // The current row turns up again among the selected ones, so repeats are filtered out.
        if (node && std::find(nodes.begin(), nodes.end(), node) == nodes.end()) nodes.push_back(node);
    };
    add(list_->currentItem());
    for (const QTreeWidgetItem* row : list_->selectedItems()) add(row);
    return nodes;
}

// The key is looked up anew, so a row whose item has gone does nothing.
void BrokenLinksDock::activate(QTreeWidgetItem* row) {
    if (!row || !hooks_.select) return;
    if (MenuNode* node = doc_.tree().find(row->data(CaptionColumn, KeyRole).toString().toStdString()))
        hooks_.select(*node);
}

void BrokenLinksDock::showContextMenu(const QPoint& pos) {
    if (list_->selectedItems().isEmpty()) return;
    // For a scrolling list the signal's position is relative to the viewport, not the whole
    // widget, whose origin lies above the header.
    menu_->popup(list_->viewport()->mapToGlobal(pos));
}

void BrokenLinksDock::browseSelected() {
    // One picker at a time: the item the list points at.
    const std::vector<MenuNode*> nodes = selectedNodes();
    // The front node is the current row when that is selected, otherwise the first selected one
    // still in the tree.
    if (!nodes.empty() && hooks_.browse) hooks_.browse(*nodes.front());
}

void BrokenLinksDock::replaceFolderOfSelected() {
    std::vector<std::string> keys;
    // Copies the keys, so the hook's list stays valid when the menu changes underneath.
    for (const MenuNode* node : selectedNodes()) keys.push_back(node->key);
    if (!keys.empty() && hooks_.replaceFolder) hooks_.replaceFolder(keys);
}

// Passes all keys in one call. Node pointers would dangle as soon as the hook removed their items,
// for instance a child deleted along with its submenu.
void BrokenLinksDock::deleteSelected() {
    std::vector<std::string> keys;
    for (const MenuNode* node : selectedNodes()) keys.push_back(node->key);
    if (!keys.empty() && hooks_.remove) hooks_.remove(keys);
}

}  // namespace mv::ui
