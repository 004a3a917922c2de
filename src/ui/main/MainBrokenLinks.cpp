// The window's side of View > Broken Links: the dock, and its commands done
// the way the window's own commands do them.
#include <QAction>
#include <QFileInfo>
#include <QTreeView>

#include "core/DocumentEdit.h"
#include "core/Markers.h"
#include "core/Text.h"
#include "tc/BrokenLinks.h"
#include "ui/dialogs/ReplaceFolderDialog.h"
#include "ui/main/BrokenLinksDock.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowFileManager.h"
#include "ui/panel/PropertyPanel.h"
#include "ui/support/Prompt.h"
#include "ui/tree/MenuTreeView.h"
#include "ui/tree/UndoableEditor.h"

namespace mv::ui {

void frmMain::buildBrokenLinks() {
    BrokenLinksDock::Hooks hooks;
    hooks.text = [this](TextId id) { return languageText(id); };
    hooks.select = [this](MenuNode& node) {
        SelectItem(node);
        TreeView1->scrollTo(TreeView1->viewIndex(&node));
    };
    hooks.browse = [this](MenuNode& node) { browseForNewTarget(node); };
    hooks.remove = [this](const std::vector<std::string>& keys) { deleteItems(keys); };
    hooks.replaceFolder = [this](const std::vector<std::string>& keys) {
        const ItemRow* first = doc_->items().find(keys.front());
        const tc::TargetFolderFields found = tc::FieldsNamingTargetFolder(*doc_, keys);
        frmReplaceFolder dialog(
            QString::fromStdString(first ? tc::TargetFolder(first->cmd) : std::string()),
            {found.cmd, found.param, found.path}, [this](int number) { return message(number); },
            [this](const QString& current) {
                // The folder typed, where this machine has it; else where the dialogs start.
                const QString host = hostPath(current.trimmed());
                const QString start =
                    !current.trimmed().isEmpty() && QFileInfo(host).isDir() ? host : dialogStartFolder();
                const QString picked =
                    prompt_.pickFolder(this, languageText(TextId::NewFolderForTargets), start);
                return picked.isEmpty() ? QString() : windowsPath(picked);
            },
            this);
        if (runOwnDialog(dialog) != QDialog::Accepted || dialog.folder().isEmpty()) return;
        const frmReplaceFolder::Fields ticked = dialog.fields();
        std::vector<MenuEdit> edits = tc::ReplaceTargetFolder(*doc_, keys, dialog.folder().toStdString(),
                                                              {ticked.cmd, ticked.param, ticked.path});
        const QString title = dialog.windowTitle();
        if (edits.empty() || !editor_->pushAll(std::move(edits), title, keys.front())) return;
        if (MenuNode* node = doc_->tree().find(keys.front())) SelectItem(*node);
    };
    // The reasons are those of the machine the lookups see (the example's demo drive too).
    brokenLinks_ = new BrokenLinksDock(*doc_, fileManager_->lookupPlatform(), std::move(hooks), this);
    addDockWidget(Qt::BottomDockWidgetArea, brokenLinks_);
    brokenLinks_->hide();
    connect(mnuViewBrokenLinks, &QAction::toggled, this, &frmMain::mnuViewBrokenLinks_Click);
    // Closed by its own button, the dock unchecks the entry.
    connect(brokenLinks_, &QDockWidget::visibilityChanged, this,
            [this] { mnuViewBrokenLinks->setChecked(!brokenLinks_->isHidden()); });
}

void frmMain::mnuViewBrokenLinks_Click(bool show) {
    brokenLinks_->setVisible(show);
    // A few rows are enough to start with: the tree keeps most of the window.
    if (show && !brokenLinks_->isFloating())
        resizeDocks({brokenLinks_}, {qMax(120, height() / 4)}, Qt::Vertical);
}

void frmMain::browseForNewTarget(MenuNode& node) {
    SelectItem(node);
    const ItemRow* row = doc_->items().find(node.key);
    std::string_view cmd = row && row->cmd != AbsentMarker ? trimBlanks(row->cmd) : std::string_view();
    if (cmd.starts_with('*')) cmd = trimBlanks(cmd.substr(1));
    // A fixed target keeps the caption the item has.
    if (startsWithIgnoreCase(cmd, "cd "))
        Frame1->BrowseForFolderLink(PropertyPanel::Pick::FixesTarget);
    else
        Frame1->BrowseForProgram(PropertyPanel::Pick::FixesTarget);
}

void frmMain::deleteItems(const std::vector<std::string>& keys) {
    if (keys.size() == 1) {
        // One item goes exactly as Edit > Delete takes it.
        if (MenuNode* node = doc_->tree().find(keys.front())) {
            SelectItem(*node);
            mnuEditDelete_Click();
        }
        return;
    }
    std::vector<MenuEdit> edits;
    std::string parentKey;
    for (const std::string& key : keys) {
        const MenuNode* node = doc_->tree().find(key);
        if (!node || node->isRoot()) continue;
        if (parentKey.empty()) parentKey = node->parent->key;
        edits.emplace_back(RemoveItems{key});
    }
    if (edits.empty()) return;
    if (editor_->pushAll(std::move(edits), mnuEditDelete->text().remove(QLatin1Char('&')), parentKey))
        if (MenuNode* parent = doc_->tree().find(parentKey)) SelectItem(*parent);
}

}  // namespace mv::ui
