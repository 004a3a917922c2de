// The main window and the open file's changes on disk: another program's
// write is read again at once when the menu holds nothing unsaved; otherwise a
// bar above the tree offers to read it, and the save asks again at the end.
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <map>
#include <set>
#include <tuple>

#include "ui/main/FileWatch.h"
#include "ui/main/MainWindow.h"
#include "ui/support/LanguageApply.h"
#include "ui/support/WindowFeedback.h"
#include "ui/tree/MenuTreeModel.h"
#include "ui/tree/MenuTreeView.h"

namespace mv::ui {

namespace {

// An item named by the captions from the top down, each with the number of
// earlier siblings of the same kind and caption. Keys are line numbers, which
// shift when another program adds or removes a line above the item; captions
// do not.
struct PathStep {
    std::string tag;
    std::string text;
    int occurrence = 0;
    auto operator<=>(const PathStep&) const = default;
};
using ItemPath = std::vector<PathStep>;

template <class F>
void forEachWithPath(MenuNode& node, ItemPath& path, F&& f) {
    f(node, path);
    std::map<std::pair<std::string, std::string>, int> seen;
    for (const auto& child : node.children) {
        int& occurrence = seen[{child->tag, child->text}];
        path.push_back({child->tag, child->text, occurrence++});
        forEachWithPath(*child, path, f);
        path.pop_back();
    }
}

// A caption being typed in place: its editor is a child of the tree.
bool typingInTreeOf(const QWidget& tree) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus != &tree && tree.isAncestorOf(focus);
}

// Shown long enough to be read, then the status bar is free again.
constexpr int StatusMessageTime = 15000;

}  // namespace

void frmMain::buildFileWatch(QWidget* client) {
    fraChangedOnDisk = new QFrame(client);
    fraChangedOnDisk->setObjectName("fraChangedOnDisk");
    fraChangedOnDisk->setFrameShape(QFrame::StyledPanel);
    fraChangedOnDisk->setAutoFillBackground(true);
    fraChangedOnDisk->setBackgroundRole(QPalette::ToolTipBase);
    lblChangedOnDisk = new QLabel(fraChangedOnDisk);
    lblChangedOnDisk->setObjectName("lblChangedOnDisk");
    lblChangedOnDisk->setForegroundRole(QPalette::ToolTipText);
    lblChangedOnDisk->setWordWrap(true);
    cmdReloadFromDisk = new QPushButton(message(TextId::ReloadFromDisk), fraChangedOnDisk);
    cmdReloadFromDisk->setObjectName("cmdReloadFromDisk");
    setTag(*cmdReloadFromDisk, textNumber(TextId::ReloadFromDisk));
    cmdKeepMine = new QPushButton(message(TextId::KeepMine), fraChangedOnDisk);
    cmdKeepMine->setObjectName("cmdKeepMine");
    setTag(*cmdKeepMine, textNumber(TextId::KeepMine));
    auto* row = new QHBoxLayout(fraChangedOnDisk);
    row->setContentsMargins(6, 3, 6, 3);
    row->addWidget(lblChangedOnDisk, 1);
    row->addWidget(cmdReloadFromDisk);
    row->addWidget(cmdKeepMine);
    fraChangedOnDisk->hide();
    connect(cmdReloadFromDisk, &QPushButton::clicked, this, &frmMain::cmdReloadFromDisk_Click);
    connect(cmdKeepMine, &QPushButton::clicked, this, &frmMain::cmdKeepMine_Click);

    fileWatch_ = new FileWatch(this);
    // Nothing is read under a dialog, during a write of our own or while a caption is typed.
    fileWatch_->setReady([this] {
        return !writingFile_ && !QApplication::activeModalWidget() && !model_->resetting() &&
               !typingInTreeOf(*TreeView1);
    });
    connect(fileWatch_, &FileWatch::changedOnDisk, this, &frmMain::fileChangedOnDisk);
}

void frmMain::watchOpenFile() {
    fraChangedOnDisk->hide();
    Form_Resize();
    QStringList files;
    if (!strCurrentFile().isEmpty()) {
        files << hostPath(strCurrentFile());
        files << hostPath(QString::fromStdString(workspace_->menuFile()));
    }
    fileWatch_->watch(files);
}

void frmMain::acceptOwnWrite(const QString& file) {
    // The open file names its menu's file; the write went there.
    const bool open = workspace_->isCurrentFile(file.toStdString());
    fileWatch_->acceptCurrentState(hostPath(open ? QString::fromStdString(workspace_->menuFile()) : file));
    if (!open || fraChangedOnDisk->isHidden()) return;
    // What was saved is now on disk: nothing is left to read.
    fraChangedOnDisk->hide();
    Form_Resize();
}

void frmMain::fileChangedOnDisk(const QStringList& files) {
    changedFileName_ = QFileInfo(files.value(0)).fileName();
    if (!blnChanged()) {
        reloadFromDisk(false);
        return;
    }
    // Edits not saved are never dropped without the user's word, and nothing
    // modal comes up while the user types. A note of an earlier read is out of date.
    if (!readAgainNote_.isEmpty() && statusBar()->currentMessage() == readAgainNote_)
        statusBar()->clearMessage();
    readAgainNote_.clear();
    fraChangedOnDisk->show();
    retranslateChangedOnDiskBar();
    Form_Resize();
}

void frmMain::retranslateChangedOnDiskBar() {
    // The buttons carry their numbers; the rest is composed.
    if (!fraChangedOnDisk || fraChangedOnDisk->isHidden()) return;
    lblChangedOnDisk->setText(message(TextId::ChangedByAnotherProgram).arg(changedFileName_));
    cmdReloadFromDisk->setToolTip(message(TextId::ReloadFromDiskTip));
    cmdKeepMine->setToolTip(message(TextId::KeepMineTip));
}

void frmMain::cmdReloadFromDisk_Click() {
    reloadFromDisk(true);
    TreeView1->setFocus();
}

void frmMain::cmdKeepMine_Click() {
    // The save still asks before it overwrites the file.
    fraChangedOnDisk->hide();
    Form_Resize();
    TreeView1->setFocus();
}

void frmMain::reloadFromDisk(bool asked) {
    std::set<ItemPath> open;
    ItemPath selectedPath;
    const MenuNode* selected = selectedNode();
    const bool hadSelection = selected != nullptr;
    const std::string selectedKey = selected ? selected->key : std::string();
    ItemPath walk;
    forEachWithPath(*doc_->RootNode(), walk, [&](const MenuNode& node, const ItemPath& path) {
        if (&node == selected) selectedPath = path;
        if ((node.isRoot() || node.isPopup()) && TreeView1->isExpanded(TreeView1->viewIndex(&node)))
            open.insert(path);
    });

    selected = nullptr;  // the read replaces every item
    // As File > Open reads: the items are numbered from the first line again.
    doc_->resetCounters();
    QStringList notes;
    if (!asked) feedback_->setQuiet([&notes](const QString& note) { notes << note.simplified(); });
    ReadStartMenu(strCurrentFile());
    feedback_->setQuiet({});

    MenuNode* reselect = nullptr;
    const bool filtering = !txtFilter->text().isEmpty();
    forEachWithPath(*doc_->RootNode(), walk, [&](MenuNode& node, const ItemPath& path) {
        if (hadSelection && path == selectedPath) reselect = &node;
        if (!filtering && (node.isRoot() || node.isPopup()))
            TreeView1->setExpanded(TreeView1->viewIndex(&node), open.contains(path));
    });
    // The filter shows every menu that holds a match.
    if (filtering) TreeView1->setFilterText(txtFilter->text());
    // An item renamed or removed by the other program: what now stands in its place.
    if (!reselect && hadSelection) reselect = doc_->tree().find(selectedKey);
    if (reselect) {
        SelectItem(*reselect);
        TreeView1->scrollTo(TreeView1->viewIndex(reselect));
    }
    notes.prepend(message(TextId::ReadAgainFromDisk).arg(changedFileName_));
    readAgainNote_ = notes.join(QStringLiteral("  "));
    statusBar()->showMessage(readAgainNote_, notes.size() > 1 ? 0 : StatusMessageTime);
}

}  // namespace mv::ui
