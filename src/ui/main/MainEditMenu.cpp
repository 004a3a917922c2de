// The main window's Edit commands and its selection: each command goes to
// the tree's editor, which applies it to the document as one undoable step;
// the enabled states of every command follow the document and the selection.
#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <algorithm>

#include "core/ItemGroup.h"
#include "host/Platform.h"
#include "ui/dialogs/ReplaceDialog.h"
#include "ui/main/MainWindow.h"
#include "ui/panel/PropertyPanel.h"
#include "ui/tree/MenuTreeModel.h"
#include "ui/tree/MenuTreeView.h"
#include "ui/tree/UndoableEditor.h"

namespace mv::ui {

void frmMain::buildEditing() {
    UndoableEditor::Hooks hooks;
    hooks.selectItem = [this](MenuNode& node) { SelectItem(node); };
    hooks.text = [this](int number) { return message(number); };
    hooks.beep = [] { QApplication::beep(); };
    editor_ = new UndoableEditor(*doc_, *TreeView1, prompt_, this, hooks, this);
    Frame1->attach(*doc_, *editor_);
    QUndoStack& stack = editor_->stack();
    connect(&stack, &QUndoStack::indexChanged, this, [this] { updateActions(); });
    connect(&stack, &QUndoStack::cleanChanged, this, [this] { updateActions(); });
    mnuEditUndo = stack.createUndoAction(mnuEdit, message(125));
    mnuEditUndo->setObjectName("mnuEditUndo");
    mnuEditUndo->setShortcut(QKeySequence::Undo);
    mnuEditRedo = stack.createRedoAction(mnuEdit, message(126));
    mnuEditRedo->setObjectName("mnuEditRedo");
    mnuEditRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    mnuEdit->insertActions(mnuEdit->actions().value(0), {mnuEditUndo, mnuEditRedo});
    // After the stack's own captions, which take the step's "&" for an access key.
    connect(&stack, &QUndoStack::undoTextChanged, this, &frmMain::showUndoCaptions);
    connect(&stack, &QUndoStack::redoTextChanged, this, &frmMain::showUndoCaptions);
    connect(mnuEditReplace, &QAction::triggered, this, &frmMain::mnuEditReplace_Click);
    connect(mnuEditMoveToNewSubmenu, &QAction::triggered, this,
            [this] { editor_->moveToNewSubmenu(mnuEditMoveToNewSubmenu->text()); });
    connect(TreeView1, &MenuTreeView::groupChanged, this, &frmMain::groupChanged);
    // Ctrl+X, C and V belong to the tree: in a text box they keep their meaning.
    for (QAction* action : {mnuEditCut, mnuEditCopy, mnuEditPaste}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        TreeView1->addAction(action);
    }
    connect(mnuEditCut, &QAction::triggered, this, [this] { editor_->cutSelected(mnuEditCut->text()); });
    connect(mnuEditCopy, &QAction::triggered, this, [this] { editor_->copySelected(); });
    connect(mnuEditPaste, &QAction::triggered, this, [this] { editor_->paste(mnuEditPaste->text()); });

    model_->setRenameHandler([this](MenuNode& node, const QString& text) {
        return editor_->rename(node, text, mnuEditRename->text());
    });
    model_->setMoveHandler([this](std::vector<MoveItem> moves) {
        // The drop highlight goes: the selection moves with the items, or
        // stays where it was when nothing moved.
        MenuNode* before = selectedNode();
        ResetHighlight();
        const bool moved = moves.size() == 1 ? editor_->move(std::move(moves.front()), message(134))
                                             : editor_->moveGroup(std::move(moves), message(134));
        if (moved) return true;
        if (before) SelectItem(*before);
        return false;
    });

    const std::pair<QAction*, KeyMove> moves[] = {{mnuEditMoveUp, KeyMove::Up},
                                                  {mnuEditMoveDown, KeyMove::Down},
                                                  {mnuEditMoveOut, KeyMove::Out},
                                                  {mnuEditMoveIn, KeyMove::In}};
    for (const auto& [action, how] : moves) {
        TreeView1->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, action, how] { editor_->keyMove(how, action->text()); });
    }
    connect(TreeView1, &MenuTreeView::deleteRequested, this, &frmMain::mnuEditDelete_Click);
    connect(TreeView1, &MenuTreeView::editRefused, this, [] { QApplication::beep(); });
    connect(TreeView1, &MenuTreeView::moveRefused, this, [this] {
        QApplication::beep();
        // Items picked in several menus move only by dragging: the key says why it does nothing.
        const std::vector<MenuNode*> group = TreeView1->selectedGroup();
        const bool oneMenu = std::all_of(group.begin(), group.end(), [&](const MenuNode* n) {
            return n->parent == group.front()->parent;
        });
        if (!oneMenu) statusBar()->showMessage(message(TextId::MoveNeedsOneMenu), 15000);
    });
    connect(TreeView1, &MenuTreeView::contextMenuRequested, this, &frmMain::showEditMenuAt);
    connect(mnuEditFilter, &QAction::triggered, this, [this] {
        txtFilter->setFocus();
        txtFilter->selectAll();
    });
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize) Form_Resize();
    if (watched == txtFilter && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        txtFilter->clear();
        TreeView1->setFocus();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::showEditMenuAt(const QPoint& globalPos) {
    mnuEdit->exec(globalPos);
}

void frmMain::mnuEditAddMenu_Click() {
    editor_->addItem(NewItemKind::Menu, mnuEditAddMenu->text());
}
void frmMain::mnuEditAddSubMenu_Click() {
    editor_->addItem(NewItemKind::Submenu, mnuEditAddSubMenu->text());
}
void frmMain::mnuEditAddseparator_Click() {
    editor_->addItem(NewItemKind::Separator, mnuEditAddseparator->text());
}
void frmMain::mnuEditAddCommand_Click() {
    editor_->addItem(NewItemKind::Command, mnuEditAddCommand->text());
}

void frmMain::mnuEditAddMe_Click() {
    // This program, started in the current mode.
    const QString mode =
        doc_->intProgramMode == StartMenuMode ? QStringLiteral(" /s") : QStringLiteral(" /d");
#ifdef Q_OS_WIN
    const QFileInfo program(QApplication::applicationFilePath());
    const QString folder = windowsPath(program.absolutePath());
    const QString command = folder + (folder.endsWith(QLatin1Char('\\')) ? QString() : QStringLiteral("\\")) +
                            program.completeBaseName() + QStringLiteral(".exe") + mode;
#else
    // The file manager runs under Wine: its start.exe starts a program of this
    // machine by its own path (the /unix switch).
    QString program = QApplication::applicationFilePath();
    if (program.contains(QLatin1Char(' '))) program = QLatin1Char('"') + program + QLatin1Char('"');
    const QString command = QStringLiteral("%windir%\\system32\\start.exe /unix ") + program + mode;
#endif
    // The selection moves to the new entry without SelectItem's own unmarking;
    // refused, it goes back where it was.
    MenuNode* before = selectedNode();
    ResetHighlight();
    ResetMenuImages();
    editor_->addMe(command.toStdString(), mnuEditAddMe->text());
    if (!selectedNode() && before) SelectItem(*before);
}

void frmMain::mnuEditDelete_Click() {
    editor_->deleteSelected(mnuEditDelete->text());
}
void frmMain::mnuEditRename_Click() {
    MenuNode* node = selectedNode();
    if (!node || !CanRename(*node)) {
        QApplication::beep();
        return;
    }
    editor_->renameSelected();
}

void frmMain::mnuEditSortMenu_Click() {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    editor_->sortCurrentMenu(mnuEditSortMenu->text(), [collator](const std::string& a, const std::string& b) {
        auto plain = [](const std::string& s) { return QString::fromStdString(s).remove(QLatin1Char('&')); };
        return collator.compare(plain(a), plain(b)) < 0;
    });
}

void frmMain::showUndoCaptions() {
    if (!editor_) return;
    const QUndoStack& stack = editor_->stack();
    auto stepCaption = [this](int number, const QString& step) {
        const QString base = message(number);
        // A caption's "&" is a letter here, not the entry's accelerator.
        return step.isEmpty()
                   ? base
                   : base + QLatin1Char(' ') + QString(step).replace(QLatin1Char('&'), QStringLiteral("&&"));
    };
    mnuEditUndo->setText(stepCaption(125, stack.undoText()));
    mnuEditRedo->setText(stepCaption(126, stack.redoText()));
}

void frmMain::updateActions() {
    if (!editor_ || !doc_) return;
    MenuNode* selected = selectedNode();
    const bool changed = blnChanged();
    const bool command = selected && selected->isCommand();
    mnuFileSave->setEnabled(changed);
    const std::vector<MenuNode*> group = TreeView1->selectedGroup();
    const bool several = group.size() > 1;
    mnuEditDelete->setEnabled(several || (selected && !selected->isRoot()));
    const bool items = !group.empty() && !group.front()->isRoot();
    mnuEditMoveToNewSubmenu->setEnabled(items);
    mnuEditCut->setEnabled(items);
    mnuEditCopy->setEnabled(items);
    mnuEditRename->setEnabled(selected && CanRename(*selected));
    mnuEditProperties->setEnabled(command);
    // The stack keeps Undo and Redo enabled; their captions follow the language too.
    showUndoCaptions();

    const std::pair<QAction*, KeyMove> moves[] = {{mnuEditMoveUp, KeyMove::Up},
                                                  {mnuEditMoveDown, KeyMove::Down},
                                                  {mnuEditMoveOut, KeyMove::Out},
                                                  {mnuEditMoveIn, KeyMove::In}};
    for (const auto& [action, how] : moves)
        action->setEnabled(several ? !GroupKeyMoves(group, how).empty()
                                   : selected && KeyboardMove(*selected, how).has_value());
    const MenuNode* menu = CurrentMenuOf(selected ? selected : doc_->RootNode());
    mnuEditSortMenu->setEnabled(menu && menu->children.size() > 1);
}

// ---------------------------------------------------------------------------
// Selection, and whether the menu differs from the file

void frmMain::onTreeClicked(const QModelIndex& index) {
    if (MenuNode* node = TreeView1->nodeAt(index)) SelectItem(*node);
}

void frmMain::SelectItem(MenuNode& node) {
    if (!model_ || !editor_) return;
    // The marks of the selection and the current menu follow it when drawn.
    model_->setHighlight(&node);
    if (model_->resetting()) return;  // shown once the reader has finished
    const QModelIndex index = TreeView1->viewIndex(&node);
    if (index.isValid() && TreeView1->currentIndex() != index) TreeView1->setCurrentIndex(index);
    Frame1->showItem(&node);
    updateActions();
}

MenuNode* frmMain::selectedNode() const {
    return TreeView1->selectedNode();
}

bool frmMain::blnChanged() const {
    return editor_ && !editor_->stack().isClean();
}

void frmMain::ResetHighlight() {
    model_->setHighlight(nullptr);
}

void frmMain::ResetMenuImages() {
    model_->clearCurrentMenu();
}

void frmMain::groupChanged() {
    const int count = TreeView1->selectedCount();
    const QString text = message(TextId::ItemsSelected).arg(count);
    if (count > 1) {
        statusBar()->showMessage(text);
        groupNote_ = text;
    } else if (!groupNote_.isEmpty()) {
        // Only our own note goes; another may have taken its place.
        if (statusBar()->currentMessage() == groupNote_) statusBar()->clearMessage();
        groupNote_.clear();
    }
    updateActions();
}

bool frmMain::event(QEvent* event) {
    // A menu or toolbar entry left by the mouse clears the status bar: the
    // count of picked items stands again instead, while they are picked.
    if (event->type() == QEvent::StatusTip && !groupNote_.isEmpty() &&
        static_cast<QStatusTipEvent*>(event)->tip().isEmpty()) {
        statusBar()->showMessage(groupNote_);
        return true;
    }
    return QMainWindow::event(event);
}

// Every ticked change is made in one step; the selection stays where it is.
void frmMain::mnuEditReplace_Click() {
    frmReplace dialog(
        *doc_, [this](int number) { return message(number); }, this);
    if (runOwnDialog(dialog) != QDialog::Accepted) return;
    const std::vector<ReplaceChange> chosen = dialog.chosenChanges();
    if (chosen.empty()) return;
    std::vector<MenuEdit> edits;
    for (const ReplaceChange& change : chosen) edits.push_back(EditOf(change));
    const MenuNode* selected = selectedNode();
    const QString step = message(TextId::ReplaceStep) + QStringLiteral(" \"%1\"").arg(dialog.findText());
    editor_->pushAll(std::move(edits), step, selected ? selected->key : chosen.front().key);
}

}  // namespace mv::ui
