// The frame of the main window: menu bar, toolbar, property panel and layout.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <string>

#include "core/CodePage.h"
#include "ui/main/BrokenLinksDock.h"
#include "ui/main/MainWindow.h"
#include "ui/options/frmOptions.h"
#include "ui/panel/PropertyPanel.h"
#include "ui/support/ItemIcons.h"
#include "ui/support/ProgressPanel.h"
#include "ui/support/TreeImages.h"
#include "ui/tree/MenuPreview.h"
#include "ui/tree/MenuTreeModel.h"
#include "ui/tree/MenuTreeView.h"

namespace mv::ui {

namespace {

// Tooltip numbers of the image buttons, one three-digit number per button.
constexpr const char* ToolTipNumbers = "103,104,122,123,124,135,132,133,150";

QAction* addEntry(QMenu* menu, const char* name, const char* number, const QKeySequence& shortcut = {}) {
    auto* action = menu->addAction(QString::fromLatin1(number));
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

QAction* addEntry(QMenu* menu, const char* name, TextId text, const QKeySequence& shortcut = {}) {
    return addEntry(menu, name, std::to_string(textNumber(text)).c_str(), shortcut);
}

QMenu* addMenu(QMenuBar* bar, const char* name, const char* number) {
    auto* menu = bar->addMenu(QString::fromLatin1(number));
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

}  // namespace

void frmMain::buildMenus() {
    QMenuBar* bar = menuBar();
    mnuFile = addMenu(bar, "mnuFile", "101");
    mnuFileOpen = addEntry(mnuFile, "mnuFileOpen", "103", QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileSave = addEntry(mnuFile, "mnuFileSave", "104", QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFile->addSeparator();
    mnuFileExportMenu = addEntry(mnuFile, "mnuFileExportMenu", "112", QKeySequence(Qt::CTRL | Qt::Key_E));
    mnuFileImportMenu = addEntry(mnuFile, "mnuFileImportMenu", "113", QKeySequence(Qt::CTRL | Qt::Key_I));
    mnuFileRestoreBackup = addEntry(mnuFile, "mnuFileRestoreBackup", TextId::RestoreBackup);
    mnuFilesep1 = mnuFile->addSeparator();
    mnuFilesep1->setObjectName("mnuFilesep1");
    mnuFileExportToTotalcmdinc = addEntry(mnuFile, "mnuFileExportToTotalcmdinc", "111");
    mnuFile->addSeparator();
    mnuFileRecentGroup = mnuFile->addMenu(QStringLiteral("107"));
    mnuFileRecentGroup->setObjectName("mnuFileRecentGroup");
    mnuFileRecentGroup->menuAction()->setObjectName("mnuFileRecentGroup");
    for (int i = 0; i < 8; ++i) {
        QAction* a = mnuFileRecentGroup->addAction(i == 0 ? QStringLiteral("108") : QString());
        a->setObjectName(QStringLiteral("mnuFileRecentFiles(%1)").arg(i + 1));
        a->setVisible(i == 0);
        const int position = i + 1;
        connect(a, &QAction::triggered, this, [this, position] {
            OpenRecentFile(QString::fromStdString(ctx_.strRecentFiles[position]), position);
        });
        mnuFileRecentFiles[static_cast<std::size_t>(i)] = a;
    }
    mnuFileRecentFilesSep1 = mnuFileRecentGroup->addSeparator();
    mnuFileRecentFilesSep1->setObjectName("mnuFileRecentFilesSep1");
    mnuFileRecentClearList = addEntry(mnuFileRecentGroup, "mnuFileRecentClearList", "109");
    mnuFile->addSeparator();
    mnuFileExit = addEntry(mnuFile, "mnuFileExit", "110");

    mnuEdit = addMenu(bar, "mnuEdit", "121");
    // Undo and Redo come from the undo stack and go in front of this separator.
    mnuEdit->addSeparator()->setObjectName("mnuEditsep0");
    mnuEditAddMenu = addEntry(mnuEdit, "mnuEditAddMenu", "122", QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuEditAddSubMenu = addEntry(mnuEdit, "mnuEditAddSubMenu", "123", QKeySequence(Qt::CTRL | Qt::Key_G));
    mnuEditAddseparator = addEntry(mnuEdit, "mnuEditAddseparator", "124", QKeySequence(Qt::CTRL | Qt::Key_L));
    mnuEditAddCommand = addEntry(mnuEdit, "mnuEditAddCommand", "135", QKeySequence(Qt::CTRL | Qt::Key_W));
    mnuEditAddMe = addEntry(mnuEdit, "mnuEditAddMe", "136");
    mnuEdit->addSeparator()->setObjectName("mnuEditsep1");
    // Del belongs to the tree only (it must not eat the key in the text boxes):
    // the menu shows it after a tab instead of owning the shortcut.
    mnuEditDelete = addEntry(mnuEdit, "mnuEditDelete", "132");
    mnuEditRename = addEntry(mnuEdit, "mnuEditRename", "133", QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuEditCut = addEntry(mnuEdit, "mnuEditCut", TextId::EditCut, QKeySequence::Cut);
    mnuEditCopy = addEntry(mnuEdit, "mnuEditCopy", TextId::EditCopy, QKeySequence::Copy);
    mnuEditPaste = addEntry(mnuEdit, "mnuEditPaste", TextId::EditPaste, QKeySequence::Paste);
    mnuEdit->addSeparator()->setObjectName("mnuEditsep2");
    // The moves belong to the tree: Alt and the arrows keep their meaning elsewhere.
    mnuEditMoveUp = addEntry(mnuEdit, "mnuEditMoveUp", "127", QKeySequence(Qt::ALT | Qt::Key_Up));
    mnuEditMoveDown = addEntry(mnuEdit, "mnuEditMoveDown", "128", QKeySequence(Qt::ALT | Qt::Key_Down));
    mnuEditMoveOut = addEntry(mnuEdit, "mnuEditMoveOut", "129", QKeySequence(Qt::ALT | Qt::Key_Left));
    mnuEditMoveIn = addEntry(mnuEdit, "mnuEditMoveIn", "130", QKeySequence(Qt::ALT | Qt::Key_Right));
    for (QAction* move : {mnuEditMoveUp, mnuEditMoveDown, mnuEditMoveOut, mnuEditMoveIn})
        move->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    mnuEditMoveToNewSubmenu = addEntry(mnuEdit, "mnuEditMoveToNewSubmenu", TextId::EditMoveToNewSubmenu,
                                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    mnuEditSortMenu = addEntry(mnuEdit, "mnuEditSortMenu", "131");
    mnuEditReplace =
        addEntry(mnuEdit, "mnuEditReplace", TextId::EditReplace, QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuEdit->addSeparator()->setObjectName("mnuEditsep3");
    mnuEditProperties = addEntry(mnuEdit, "mnuEditProperties", "137", QKeySequence(Qt::CTRL | Qt::Key_P));

    mnuView = addMenu(bar, "mnuView", "141");
    mnuViewToolbar = addEntry(mnuView, "mnuViewToolbar", "142");
    mnuViewToolbar->setCheckable(true);
    mnuView->addSeparator();
    mnuViewExpandAll = addEntry(mnuView, "mnuViewExpandAll", "147");
    mnuViewCollapseAll = addEntry(mnuView, "mnuViewCollapseAll", "148");
    mnuViewRefresh = addEntry(mnuView, "mnuViewRefresh", "151", QKeySequence(Qt::Key_F5));
    mnuViewBrokenLinks = addEntry(mnuView, "mnuViewBrokenLinks", TextId::MenuBrokenLinks);
    mnuViewBrokenLinks->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    mnuViewBrokenLinks->setCheckable(true);
    mnuEditFilter = addEntry(mnuView, "mnuViewFilter", "149", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    mnuViewPreview = addEntry(mnuView, "mnuViewPreview", TextId::MenuPreview,
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    mnuViewPreview->setCheckable(true);
    mnuView->addSeparator();
    mnuViewOptions = addEntry(mnuView, "mnuViewOptions", "150");

    mnuHelp = addMenu(bar, "mnuHelp", "161");
    mnuHelpHelpTopics = addEntry(mnuHelp, "mnuHelpHelpTopics", "162", QKeySequence(Qt::Key_F1));
    mnuHelp->addSeparator();
    mnuHelpDonate = addEntry(mnuHelp, "mnuHelpDonate", "1700");
    mnuHelp->addSeparator();
    mnuHelpAbout = addEntry(mnuHelp, "mnuHelpAbout", "163");

    connect(mnuFileOpen, &QAction::triggered, this, &frmMain::mnuFileOpen_Click);
    connect(mnuFileSave, &QAction::triggered, this, &frmMain::mnuFileSave_Click);
    connect(mnuFileExportMenu, &QAction::triggered, this, &frmMain::mnuFileExportMenu_Click);
    connect(mnuFileImportMenu, &QAction::triggered, this, &frmMain::mnuFileImportMenu_Click);
    connect(mnuFileRestoreBackup, &QAction::triggered, this, &frmMain::mnuFileRestoreBackup_Click);
    connect(mnuFileExportToTotalcmdinc, &QAction::triggered, this,
            &frmMain::mnuFileExportToTotalcmdinc_Click);
    connect(mnuFileRecentClearList, &QAction::triggered, this, &frmMain::mnuFileRecentClearList_Click);
    connect(mnuFileExit, &QAction::triggered, this, &frmMain::mnuFileExit_Click);
    connect(mnuEditAddMenu, &QAction::triggered, this, &frmMain::mnuEditAddMenu_Click);
    connect(mnuEditAddSubMenu, &QAction::triggered, this, &frmMain::mnuEditAddSubMenu_Click);
    connect(mnuEditAddseparator, &QAction::triggered, this, &frmMain::mnuEditAddseparator_Click);
    connect(mnuEditAddCommand, &QAction::triggered, this, &frmMain::mnuEditAddCommand_Click);
    connect(mnuEditAddMe, &QAction::triggered, this, &frmMain::mnuEditAddMe_Click);
    connect(mnuEditDelete, &QAction::triggered, this, &frmMain::mnuEditDelete_Click);
    connect(mnuEditRename, &QAction::triggered, this, &frmMain::mnuEditRename_Click);
    connect(mnuEditSortMenu, &QAction::triggered, this, &frmMain::mnuEditSortMenu_Click);
    connect(mnuViewToolbar, &QAction::triggered, this, &frmMain::mnuViewToolbar_Click);
    connect(mnuViewExpandAll, &QAction::triggered, this, &frmMain::mnuViewExpandAll_Click);
    connect(mnuViewCollapseAll, &QAction::triggered, this, &frmMain::mnuViewCollapseAll_Click);
    connect(mnuViewRefresh, &QAction::triggered, this, &frmMain::mnuViewRefresh_Click);
    connect(mnuViewPreview, &QAction::triggered, this, &frmMain::mnuViewPreview_Click);
    connect(mnuViewOptions, &QAction::triggered, this, &frmMain::mnuViewOptions_Click);
    connect(mnuHelpHelpTopics, &QAction::triggered, this, &frmMain::mnuHelpHelpTopics_Click);
    connect(mnuHelpDonate, &QAction::triggered, this, &frmMain::mnuHelpDonate_Click);
    connect(mnuHelpAbout, &QAction::triggered, this, &frmMain::mnuHelpAbout_Click);
}

void frmMain::buildToolbar() {
    // The toolbar shows the menus' own entries; a tool button is named by its key.
    const struct {
        const char* key;
        QAction* action;
    } buttons[] = {{"Open", mnuFileOpen},
                   {"Save", mnuFileSave},
                   {nullptr, nullptr},
                   {"Add Menu", mnuEditAddMenu},
                   {"Add Submenu", mnuEditAddSubMenu},
                   {"Add Separator", mnuEditAddseparator},
                   {"Add Command", mnuEditAddCommand},
                   {nullptr, nullptr},
                   {"Delete", mnuEditDelete},
                   {"Rename", mnuEditRename},
                   {nullptr, nullptr},
                   {"Options", mnuViewOptions}};
    const QStringList tips = QString::fromLatin1(ToolTipNumbers).split(QLatin1Char(','));
    int image = 0;
    for (const auto& button : buttons) {
        if (!button.action) {
            Toolbar1->addSeparator();
            continue;
        }
        QAction* action = button.action;
        // Set, not derived from the caption: the tip keeps the "..." and is translated on its own.
        action->setToolTip(tips.value(image));
        ++image;
        setToolbarImage(*action, image);
        action->setIconVisibleInMenu(false);
        Toolbar1->addAction(action);
        auto* tool = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(action));
        if (!tool) continue;
        tool->setObjectName(QString::fromLatin1(button.key));
        if (action == mnuFileOpen) {
            // The drop-down belongs to the button: in the File menu, Open stays a plain entry.
            openDropDown_ = new QMenu(Toolbar1);
            openDropDown_->setObjectName(QStringLiteral("OpenDropDown"));
            tool->setMenu(openDropDown_);
            tool->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
}

void frmMain::setToolbarImage(QAction& action, int image) {
    action.setIcon(toolbarIcon(image));
    action.setProperty("image", image);
}

void frmMain::buildCentralWidgets() {
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(24, 24));
    Toolbar1->toggleViewAction()->setVisible(false);
    Toolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, Toolbar1);

    auto* central = new QWidget(this);
    central->setObjectName("frmMainClient");
    setCentralWidget(central);
    // A status bar or a toolbar takes room from the client without resizing the window.
    central->installEventFilter(this);

    TreeView1 = new MenuTreeView(central);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setUniformRowHeights(true);
    TreeView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(TreeView1, &QTreeView::clicked, this, &frmMain::onTreeClicked);
    connect(TreeView1, &QTreeView::activated, this, &frmMain::onTreeClicked);

    txtFilter = new QLineEdit(central);
    txtFilter->setObjectName("txtFilter");
    txtFilter->setClearButtonEnabled(true);
    txtFilter->installEventFilter(this);
    connect(txtFilter, &QLineEdit::textChanged, TreeView1, &MenuTreeView::setFilterText);
    buildFileWatch(central);

    Frame1 = new PropertyPanel(panelEnvironment(), central);
    connect(mnuEditProperties, &QAction::triggered, Frame1, &PropertyPanel::mnuEditProperties_Click);

    cboProgramMode = new QComboBox(this);
    cboProgramMode->setObjectName("cboProgramMode");
    cboProgramMode->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(cboProgramMode, &QComboBox::activated, this, &frmMain::cboProgramMode_Click);

    picProgressBar = new ProgressPanel(this);
}

double frmMain::twipsPerPixel() const {
    const QScreen* s = screen();
    const double dpi = s ? s->logicalDotsPerInch() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

void frmMain::Form_Resize() {
    if (!TreeView1 || !Frame1 || !txtFilter) return;
    QWidget* client = centralWidget();
    const double tpp = twipsPerPixel();
    auto px = [tpp](double twips) { return static_cast<int>(twips / tpp + 0.5); };
    // The toolbar lies outside the client widget, so the height T is already taken off.
    const int clientWidth = client->width();
    const int clientHeight = client->height();

    // The window's outer width less 180 twips leaves 30 twips either side of
    // the client area; that is what the client area gets here.
    const int left = px(30);
    const int panelWidth = std::max(0, clientWidth - 2 * left);
    // The panel lays out its own rows.
    const int panelHeight = Frame1->heightForRows();

    Frame1->setGeometry(left, clientHeight - panelHeight, panelWidth, panelHeight);
    const int filterTop = px(90);
    const int filterHeight = txtFilter->sizeHint().height();
    txtFilter->setGeometry(left, filterTop, panelWidth, filterHeight);
    int treeTop = filterTop + filterHeight + px(30);
    if (fraChangedOnDisk && !fraChangedOnDisk->isHidden()) {
        const int barHeight = fraChangedOnDisk->sizeHint().height();
        fraChangedOnDisk->setGeometry(left, treeTop, panelWidth, barHeight);
        treeTop += barHeight + px(30);
    }
    TreeView1->setGeometry(left, treeTop, panelWidth, std::max(0, Frame1->y() - treeTop));
}

PanelEnvironment frmMain::panelEnvironment() {
    PanelEnvironment env;
    env.prompt = &prompt_;
    env.platform = &platform_;
    env.targets = resolver_.get();
    env.settings = &Settings_;
    env.text = [this](int number) { return message(number); };
    env.settingsFile = [this] { return ctx_.strSettingsFile; };
    env.programMode = [this] { return doc_ ? doc_->intProgramMode : -1; };
    env.twipsPerPixel = [this] { return twipsPerPixel(); };
    env.editMenuTitle = [this] { return mnuEdit ? mnuEdit->title() : QString(); };
    env.select = [this](MenuNode& node) {
        SelectItem(node);
        TreeView1->reveal(&node);
    };
    env.addCommand = [this] { mnuEditAddCommand_Click(); };
    env.focusTree = [this] { TreeView1->setFocus(); };
    env.runDialog = [this](QDialog& dialog) { return runOwnDialog(dialog); };
    env.language = languageHook();
    env.reportFailure = [this](const Status& status) { reportFailure(status); };
    env.showStatus = [this](const QString& text, int timeout) { statusBar()->showMessage(text, timeout); };
    return env;
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
    if (picProgressBar && picProgressBar->isVisible())
        picProgressBar->move((width() - picProgressBar->width()) / 2,
                             (height() - picProgressBar->height()) / 2);
}

void frmMain::mnuViewToolbar_Click() {
    const bool show = (Settings_.ToolbarVisible & 1) == 0;
    Toolbar1->setVisible(show);
    mnuViewToolbar->setChecked(show);
    Settings_.ToolbarVisible = show ? 1 : 0;
    reportSettingsFailure(settings::WriteToolbarVisible(ctx_, show));
    Form_Resize();
}

void frmMain::mnuViewExpandAll_Click() {
    TreeView1->setUpdatesEnabled(false);
    // Menu by menu: QTreeView::expandAll keeps an index for every item, even
    // one without children, and each move of an item then walks them all.
    doc_->RootNode()->forEachInSubtree([this](const MenuNode& n) {
        if (n.isRoot() || n.isPopup()) TreeView1->expand(TreeView1->viewIndex(&n));
    });
    TreeView1->setUpdatesEnabled(true);
    if (MenuNode* selected = selectedNode()) TreeView1->scrollTo(TreeView1->viewIndex(selected));
    TreeView1->setFocus();
}

void frmMain::mnuViewCollapseAll_Click() {
    TreeView1->setUpdatesEnabled(false);
    TreeView1->collapseAll();
    TreeView1->expand(TreeView1->viewIndex(doc_->RootNode()));
    TreeView1->setUpdatesEnabled(true);
    TreeView1->setFocus();
}

void frmMain::mnuViewRefresh_Click() {
    doc_->lookUpLinkStatusAgain();
    model_->scheduleLinkStatus();
    brokenLinks_->scheduleRefresh();
}

void frmMain::mnuViewPreview_Click() {
    if (!mnuViewPreview->isChecked()) {
        if (preview_) preview_->close();
        return;
    }
    if (!preview_) {
        preview_ = new MenuPreview(
            *doc_, [this](const QString& key) { return ilsTreeView_->icon(key); }, this);
        // The key closes the preview also while it has the focus.
        preview_->addAction(mnuViewPreview);
        // Closed, it hands the keys back to the editor.
        connect(preview_, &MenuPreview::closed, this, [this] {
            mnuViewPreview->setChecked(false);
            activateWindow();
        });
        showPreviewTexts();
    }
    // Beside the window, level with the tree.
    preview_->showAt(QPoint(frameGeometry().right() + 8, TreeView1->mapToGlobal(QPoint(0, 0)).y()));
}

void frmMain::showPreviewTexts() {
    if (preview_) preview_->setTexts(message(TextId::MenuPreviewTitle), message(TextId::MenuPreviewEmpty));
}

void frmMain::mnuViewOptions_Click() {
    const unsigned codePage = encoding::activeCodePage()->id();
    frmOptions dialog(optionsEnvironment(), this);
    runOwnDialog(dialog);
    // Another code page: a menu without changes is read again in it; one with
    // changes keeps its text, which the next save writes in the new code page.
    if (applyCodePage() != codePage && !strCurrentFile().isEmpty() && !blnChanged()) reloadFromDisk(true);
    // The root keeps the current colours only as the current menu.
    if (model_->parentMarked() == doc_->RootNode()) model_->clearParentMark();
    // Looks are worked out as rows are drawn: every row again, in the new settings.
    model_->allNodesChanged();
    if (preview_) preview_->scheduleRebuild();
    Form_Resize();
}

void frmMain::mnuHelpHelpTopics_Click() {
    const QString help = QDir(options_.programFolder).filePath(QStringLiteral("Readme.chm"));
    if (QFileInfo::exists(help)) QDesktopServices::openUrl(QUrl::fromLocalFile(help));
}

}  // namespace mv::ui
