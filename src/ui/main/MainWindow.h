#pragma once
// The editor's main window: it lays out the tree, the property panel, the
// menus and the toolbar, and wires their commands to the open file (the
// workspace) and the undo stack.
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <memory>

#include "core/EditRules.h"
#include "core/MenuDocument.h"
#include "settings/BuiltinTexts.h"
#include "settings/Language.h"
#include "settings/Settings.h"
#include "settings/SettingsContext.h"
#include "tc/TargetResolver.h"
#include "ui/support/LanguageApply.h"
#include "workspace/MenuWorkspace.h"

class QAction;
class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QMenu;
class QToolBar;
class QTreeView;

namespace mv {
class BackupStore;
}

namespace mv::host {
class Platform;
}

namespace mv::ui {

class BrokenLinksDock;
class UndoableEditor;
class MenuPreview;
class MenuTreeModel;
class MenuTreeView;
class FileWatch;
class ProgressPanel;
class PropertyPanel;
class Prompt;
class TreeImageList;
class WindowFeedback;
class WindowFileManager;
struct OptionsEnvironment;
struct PanelEnvironment;

// What the window needs from outside; tests give temporary folders.
struct MainWindowOptions {
    host::Platform* platform = nullptr;  // required
    Prompt* prompt = nullptr;            // required
    QString programFolder;               // host path; the settings file lies here
    QStringList arguments;               // command-line arguments, without the program's name
    bool donationAtStart = true;         // the donation dialog at the first activation
    QString userDataFolder;              // per-user folder for the copy of the bundled example
    QString examplesFolder;              // bundled examples (wincmd.ini, Totalcmd.inc); empty: none
    QString settingsFile;                // host path; empty: chosen beside the program
    QString backupFolder;                // host path; empty: the user's usual folder for backups
};

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(const MainWindowOptions& options, QWidget* parent = nullptr);
    ~frmMain() override;

    // --- program-wide state ------------------------------------------------
    MenuDocument& document() { return *doc_; }
    int intProgramMode() const { return doc_->intProgramMode; }
    const QString& strSettingsFile() const { return strSettingsFile_; }
    const QString& strSettingsSection() const { return strSettingsSection_; }
    const QString& strCommandLine() const { return strCommandLine_; }
    QString strCurrentFile() const { return QString::fromStdString(doc_->strCurrentFile); }
    // The menu differs from the file: the undo stack is away from its clean state.
    bool blnChanged() const;
    settings::Settings& settings() { return Settings_; }
    const settings::MessageTable& Messages() const { return Messages_; }
    QString message(int number) const;
    QString message(TextId id) const { return message(textNumber(id)); }
    // Tells the user why a file operation failed (nothing when it succeeded).
    void reportFailure(const Status& status);
    // Tells the user, once a run, that the settings file cannot be written.
    void reportSettingsFailure(const Status& status);
    bool firstActivationDone() const { return firstActivationDone_; }
    bool singleModeWindow() const;
    const settings::RecentFileList& recentFiles() const { return ctx_.strRecentFiles; }
    settings::SettingsContext& settingsContext() { return ctx_; }
    // ilsTreeView: the tree's images.
    TreeImageList& treeImages() { return *ilsTreeView_; }

    // --- start-up, modes, shutdown ----------------------------------------
    void Form_Activate();
    void ApplyProgramMode();
    void SwitchToStartMenu();
    void SwitchToDirectoryMenu();
    void setWindowTitleForFile();

    // --- document ----------------------------------------------------------
    // Reads the current mode's section of a file (Windows path); the file's
    // state on disk is remembered for the save.
    bool ReadStartMenu(const QString& file);
    using SaveResult = MenuWorkspace::SaveResult;
    SaveResult SaveMenu();
    Answer AskToSaveChanges();
    // The selection routine: the item the commands act on, the current menu,
    // the property panel.
    void SelectItem(MenuNode& node);
    // The item the window shows as selected (the filter may hide it); nullptr: none.
    MenuNode* selectedNode() const;
    // The previous selection and current menu lose their marks (the selection
    // moves without going through SelectItem).
    void ResetHighlight();
    void ResetMenuImages();
    // Every enabled state, from the document and the selection.
    void updateActions();
    // Undo and Redo name their step, its "&" shown as a letter.
    void showUndoCaptions();
    UndoableEditor& editor() { return *editor_; }

    // --- the open file changed on disk ---------------------------------------
    // Watches the file read and the file its menu is kept in.
    void watchOpenFile();
    // Another program changed a watched file: read again, or ask through the bar.
    void fileChangedOnDisk(const QStringList& files);
    // Reads the file again; the selection and the open submenus stay where their items are.
    // A read the user did not ask for says what it found in the status bar, not in a box.
    void reloadFromDisk(bool asked);
    void cmdReloadFromDisk_Click();
    void cmdKeepMine_Click();

    // --- recent files ------------------------------------------------------
    void RefreshRecentMenus();
    void RebuildRecentMenus();
    void OpenRecentFile(const QString& path, int position);
    void DropMissingRecentFile(int position);

    // --- layout ------------------------------------------------------------
    void Form_Resize();
    // Twips of this screen (15 per pixel at 96 dots per inch).
    double twipsPerPixel() const;

signals:
    // The start-up found no file and the user cancelled the open dialog: the
    // program ends without the closing steps.
    void programEndRequested();

public slots:
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileExportMenu_Click();
    void mnuFileImportMenu_Click();
    void mnuFileRestoreBackup_Click();
    void mnuFileExportToTotalcmdinc_Click();
    void mnuFileRecentClearList_Click();
    void mnuFileExit_Click();
    void mnuViewToolbar_Click();
    void mnuViewExpandAll_Click();
    void mnuViewCollapseAll_Click();
    // Every target looked up again: what changed on disk since shows.
    void mnuViewRefresh_Click();
    // The menu as the file manager shows it, in a window that follows the edits.
    void mnuViewPreview_Click();
    // Shows or hides the list of broken links.
    void mnuViewBrokenLinks_Click(bool show);
    void mnuViewOptions_Click();
    void mnuHelpHelpTopics_Click();
    void mnuHelpDonate_Click();
    void mnuHelpAbout_Click();
    void mnuEditAddMenu_Click();
    void mnuEditAddSubMenu_Click();
    void mnuEditAddseparator_Click();
    void mnuEditAddCommand_Click();
    void mnuEditAddMe_Click();
    void mnuEditDelete_Click();
    void mnuEditRename_Click();
    void mnuEditSortMenu_Click();
    void mnuEditReplace_Click();
    // Several items selected, or no longer: the status bar says how many.
    void groupChanged();
    void cboProgramMode_Click(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Form_Load and its parts.
    void Form_Load();
    void buildMenus();
    void buildCentralWidgets();
    // What the property panel needs of the window.
    PanelEnvironment panelEnvironment();
    // The toolbar's buttons: entries of the menus, each with its tip and image.
    void buildToolbar();
    void setToolbarImage(QAction& action, int image);
    void SetStartMenuMode();
    void SetDirectoryMenuMode();
    // Changes the mode, remembers it and reads the other section of the same file.
    void switchMode(int mode);
    void placeWindow();
    void Form_Unload();
    void ApplyLanguage();
    void ApplyTreeAppearance();
    // Sizes and refills the tree's images for the current settings.
    void PrepareTreeIcons();
    void LoadSettings();
    // Makes the code page of the settings the one 8-bit files are read in;
    // returns it, and the status bar says it.
    unsigned applyCodePage();
    void showCodePage();
    void SaveSettings();

    // First activation helpers.
    // Runs one of the program's own dialogs; returning from it activates the
    // main window, which looks for Totalcmd.inc again while the catalogue is empty.
    int runOwnDialog(QDialog& dialog);
    void showDonationDialog();
    QString languageText(int number) const;
    QString languageText(TextId id) const { return languageText(textNumber(id)); }
    LanguageHook languageHook();
    // What the options dialog needs of the window; Apply goes through it.
    OptionsEnvironment optionsEnvironment();
    // Puts a newly chosen language onto the window at once.
    void retranslate();
    void showLanguage();
    void showPreviewTexts();

    // Document helpers.
    // The menu just read: its top level open, its first item selected.
    void showAfterRead(const std::string& selectKey);
    void onTreeClicked(const QModelIndex& index);
    void buildEditing();
    // The dock of broken links and what its commands do to the menu.
    void buildBrokenLinks();
    void browseForNewTarget(MenuNode& node);
    void deleteItems(const std::vector<std::string>& keys);
    void showEditMenuAt(const QPoint& globalPos);
    // Asked when another program changed the edited file since it was read or saved.
    bool confirmOverwriteChangedFile(const IniFile& onDisk);
    void ExportToTotalcmdInc(bool showDialog);
    bool openFileWithDialog();
    std::string installFolder() const;
    QString dialogStartFolder() const;
    // The kinds of file the menu's file dialogs offer.
    QString menuFileFilter() const;
    // Replaces the menu by the current mode's menu of another file (Windows
    // path), as File > Import does; the document is then changed.
    // The menu of a file replaces the menu being edited, as one undoable step.
    bool importMenuFrom(const QString& file, const QAction* command);
    void showNoRecentFiles();
    // The watch on the open file and the bar that tells of a change under unsaved edits.
    void buildFileWatch(QWidget* client);
    void retranslateChangedOnDiskBar();
    // What this program wrote (a stored path) is no change by another program.
    void acceptOwnWrite(const QString& file);
    QString hostPath(const QString& windowsPath) const;
    QString windowsPath(const QString& hostPath) const;

    MainWindowOptions options_;
    host::Platform& platform_;
    Prompt& prompt_;
    // The file-manager setup: the machine target lookups see, the bundled
    // example, Totalcmd.inc and wincmd.ini, the command catalogue.
    std::unique_ptr<WindowFileManager> fileManager_;
    std::unique_ptr<TreeImageList> ilsTreeView_;
    std::unique_ptr<tc::TargetResolver> resolver_;
    std::unique_ptr<WindowFeedback> feedback_;
    std::unique_ptr<MenuWorkspace> workspace_;
    MenuDocument* doc_ = nullptr;  // the workspace's document
    UndoableEditor* editor_ = nullptr;
    std::unique_ptr<BackupStore> backups_;
    settings::Settings Settings_;
    settings::MessageTable Messages_;

    std::unique_ptr<settings::LanguageTexts> language_;
    QString commandLineFile_;  // a file named on the command line (Windows path)
    QString strSettingsFile_;
    QString strSettingsSection_;
    QString strCommandLine_;
    QString strTitlePrefix_;
    QString strNoRecentCaption_;
    settings::SettingsContext ctx_;
    bool firstActivationDone_ = false;
    bool settingsFailureReported_ = false;
    bool activationPending_ = false;
    bool ending_ = false;
    bool unloaded_ = false;
    int ShowFileIconInEffect_ = 0;
    QString exportFolder_, importFolder_;

    // Widgets and actions named as the document names them.
    MenuTreeModel* model_ = nullptr;
    MenuPreview* preview_ = nullptr;  // made when first shown
    MenuTreeView* TreeView1 = nullptr;
    QLineEdit* txtFilter = nullptr;
    // Above the tree while the file changed on disk under unsaved changes.
    QFrame* fraChangedOnDisk = nullptr;
    QLabel* lblChangedOnDisk = nullptr;
    QLabel* lblCodePage = nullptr;  // in the status bar
    QPushButton* cmdReloadFromDisk = nullptr;
    QPushButton* cmdKeepMine = nullptr;
    FileWatch* fileWatch_ = nullptr;
    bool writingFile_ = false;  // a save or export of this program is running
    QString changedFileName_;   // the file another program changed last
    QString readAgainNote_;     // the status bar's note of the last read of such a change
    PropertyPanel* Frame1 = nullptr;
    ProgressPanel* picProgressBar = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QComboBox* cboProgramMode = nullptr;
    QAction* cboProgramModeAction = nullptr;
    QAction* lastsep = nullptr;
    QMenu* openDropDown_ = nullptr;
    std::array<QAction*, 8> openDropDownEntries_{};

    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuHelp = nullptr;
    QMenu* mnuFileRecentGroup = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileExportMenu = nullptr;
    QAction* mnuFileImportMenu = nullptr;
    QAction* mnuFileRestoreBackup = nullptr;
    QAction* mnuFilesep1 = nullptr;
    QAction* mnuFileExportToTotalcmdinc = nullptr;
    std::array<QAction*, 8> mnuFileRecentFiles{};
    QAction* mnuFileRecentFilesSep1 = nullptr;
    QAction* mnuFileRecentClearList = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuEditUndo = nullptr;
    QAction* mnuEditRedo = nullptr;
    QAction* mnuEditAddMenu = nullptr;
    QAction* mnuEditAddSubMenu = nullptr;
    QAction* mnuEditAddseparator = nullptr;
    QAction* mnuEditAddCommand = nullptr;
    QAction* mnuEditAddMe = nullptr;
    QAction* mnuEditDelete = nullptr;
    QAction* mnuEditRename = nullptr;
    QAction* mnuEditMoveUp = nullptr;
    QAction* mnuEditMoveDown = nullptr;
    QAction* mnuEditMoveOut = nullptr;
    QAction* mnuEditMoveIn = nullptr;
    QAction* mnuEditSortMenu = nullptr;
    QAction* mnuEditReplace = nullptr;
    QAction* mnuEditMoveToNewSubmenu = nullptr;
    QAction* mnuEditCut = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditPaste = nullptr;
    QString groupNote_;  // the status bar's count of selected items, while shown
    QAction* mnuEditFilter = nullptr;
    QAction* mnuEditProperties = nullptr;
    QAction* mnuViewToolbar = nullptr;
    QAction* mnuViewExpandAll = nullptr;
    QAction* mnuViewCollapseAll = nullptr;
    QAction* mnuViewRefresh = nullptr;
    QAction* mnuViewPreview = nullptr;
    QAction* mnuViewBrokenLinks = nullptr;
    BrokenLinksDock* brokenLinks_ = nullptr;
    QAction* mnuViewOptions = nullptr;
    QAction* mnuHelpHelpTopics = nullptr;
    QAction* mnuHelpDonate = nullptr;
    QAction* mnuHelpAbout = nullptr;
};

}  // namespace mv::ui
