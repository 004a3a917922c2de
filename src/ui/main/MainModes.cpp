// The main window's two program modes, the Start Menu and the Directory Menu:
// what each shows, and the switch from one to the other (the other section of
// the same file).
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>

#include "settings/Settings.h"
#include "settings/SettingsContext.h"
#include "ui/main/MainWindow.h"
#include "ui/panel/PropertyPanel.h"
#include "ui/support/ItemIcons.h"
#include "ui/support/ProgressPanel.h"
#include "ui/tree/MenuTreeModel.h"
#include "ui/tree/MenuTreeView.h"

namespace mv::ui {

// Switches the main window between its two program modes and reloads what depends on the mode. A
// choice in the mode list passes through the save question to switchMode, which sets the
// document's mode, stores it, rebuilds the window and reads the open file again. ApplyProgramMode
// takes the mode from the document, so it must be set there first, as start-up also does.
void frmMain::ApplyProgramMode() {
    Frame1->hide();
    if (doc_->intProgramMode == StartMenuMode) {
        strSettingsSection_ =
            QString::fromLatin1(settings::StartMenuSettingsSection.data(),
                                static_cast<int>(settings::StartMenuSettingsSection.size()));
        SetStartMenuMode();
        strTitlePrefix_ = QStringLiteral("Veltrix Start Menu Editor ");
    } else {
        strSettingsSection_ =
            QString::fromLatin1(settings::DirectoryMenuSettingsSection.data(),
                                static_cast<int>(settings::DirectoryMenuSettingsSection.size()));
        SetDirectoryMenuMode();
        strTitlePrefix_ = QStringLiteral("Veltrix Directory Menu Editor ");
    }
    // Loads by the document's mode, so it follows the branch above; the language, file icon and
    // tree steps below use the loaded values.
    LoadSettings();
    // Each mode has a language of its own.
    ApplyLanguage();
    showLanguage();
    ShowFileIconInEffect_ = Settings_.ShowFileIcon;

    TreeView1->hide();
    picProgressBar->HideProgressPanel();
    PrepareTreeIcons();
    model_->allNodesChanged();

    // True when the switches end in "o": "/so" keeps the Start Menu title and hides the mode list,
    // while "/s" gets the shared title.
    if (singleModeWindow()) {
        lastsep->setVisible(false);
        if (cboProgramModeAction) cboProgramModeAction->setVisible(false);
    } else {
        strTitlePrefix_ = QStringLiteral("Veltrix Menuvane ");
    }
    // Reads strTitlePrefix_, so it must come after the last change to it.
    setWindowTitleForFile();
    RebuildRecentMenus();
    ApplyTreeAppearance();
    TreeView1->show();
    Frame1->show();
}

void frmMain::SetStartMenuMode() {
    mnuFileExportToTotalcmdinc->setVisible(true);
    mnuFilesep1->setVisible(true);
    setToolbarImage(*mnuEditAddCommand, 6);
    doc_->setProgramMode(StartMenuMode);
    Frame1->showModeRows();
    doc_->resetCounters();
}

void frmMain::SetDirectoryMenuMode() {
    mnuFileExportToTotalcmdinc->setVisible(false);
    mnuFilesep1->setVisible(false);
    setToolbarImage(*mnuEditAddCommand, 10);
    doc_->setProgramMode(DirectoryMenuMode);
    Frame1->showModeRows();
    doc_->resetCounters();
}

void frmMain::cboProgramMode_Click(int index) {
    // List positions follow the order Form_Load adds them: 0 is the Start Menu, 1 the Directory
    // Menu.
    const int current = doc_->intProgramMode == StartMenuMode ? 0 : 1;
    if (index == current) {
        TreeView1->setFocus();
        return;
    }
    // Asked before anything changes, because the switch reads the file again and replaces the
    // items.
    if (AskToSaveChanges() == Answer::Cancel) {
        // The list already shows the new choice; Cancel puts it back to the mode still in use.
        cboProgramMode->setCurrentIndex(current);
        TreeView1->setFocus();
        return;
    }
    if (index == 0)
        SwitchToStartMenu();
    else
        SwitchToDirectoryMenu();
}

void frmMain::SwitchToStartMenu() {
    switchMode(StartMenuMode);
}

void frmMain::SwitchToDirectoryMenu() {
    switchMode(DirectoryMenuMode);
}

void frmMain::switchMode(int mode) {
    doc_->setProgramMode(mode);
    // Form_Load reads this at the next start, unless a "/s" or "/d" switch overrides it.
    reportSettingsFailure(settings::WriteProgramMode(ctx_.strSettingsFile, mode));
    ApplyProgramMode();
    ReadStartMenu(strCurrentFile());  // the other section of the same file
    Form_Resize();
}

}  // namespace mv::ui
