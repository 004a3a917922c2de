// The main window's file commands: open, save, export and import of menus,
// the export to Totalcmd.inc and the recent-files list.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>

#include "core/Backup.h"
#include "core/Exchange.h"
#include "core/IniFile.h"
#include "host/Platform.h"
#include "settings/RecentFiles.h"
#include "tc/ExportInc.h"
#include "ui/dialogs/RestoreBackupDialog.h"
#include "ui/main/BrokenLinksDock.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowFileManager.h"
#include "ui/panel/PropertyPanel.h"
#include "ui/support/ItemIcons.h"
#include "ui/support/Prompt.h"
#include "ui/tree/MenuPreview.h"
#include "ui/tree/MenuTreeModel.h"
#include "ui/tree/MenuTreeView.h"
#include "ui/tree/UndoableEditor.h"

namespace mv::ui {

namespace {

// A file dialog is named after the menu entry that opens it, in the language it shows.
QString dialogTitle(const QAction& entry) {
    return entry.text().remove(QLatin1Char('&')).remove(QStringLiteral("..."));
}
}  // namespace

// ---------------------------------------------------------------------------
// Reading

bool frmMain::ReadStartMenu(const QString& file) {
    fileManager_->useDemoDriveFor(file.toStdString());
    // %COMMANDER_PATH% and friends, as the file manager sets them, for commands
    // and for a menu kept in another file.
    const std::string installDir = installFolder();
    resolver_->setCommanderContext(resolver_->FolderExists(installDir) ? installDir : std::string(),
                                   file.toStdString());
    model_->beginTreeReset();
    const ReadResult read = workspace_->read(file.toStdString());
    model_->endTreeReset();
    if (preview_) preview_->scheduleRebuild();
    // What was read is the saved state (unless the reader had to mend it): undo starts from here.
    editor_->startFresh(read.loaded && read.mended);
    updateActions();
    showAfterRead(read.selectKey);
    setWindowTitleForFile();  // a menu kept in another file is named there
    watchOpenFile();
    return read.loaded;
}

void frmMain::showAfterRead(const std::string& selectKey) {
    // A menu opens with its top level shown.
    TreeView1->expand(TreeView1->viewIndex(doc_->RootNode()));
    MenuNode* selected = doc_->tree().find(selectKey);
    if (!selected) selected = doc_->RootNode();
    SelectItem(*selected);
    TreeView1->scrollTo(TreeView1->viewIndex(selected));
    // Another menu: the list of broken links is that menu's.
    if (brokenLinks_) brokenLinks_->scheduleRefresh();
    showCodePage();
}

void frmMain::mnuFileOpen_Click() {
    if (AskToSaveChanges() == Answer::Cancel) return;
    openFileWithDialog();
}

bool frmMain::openFileWithDialog() {
    FileDialogRequest request;
    request.title = dialogTitle(*mnuFileOpen);
    request.filter = menuFileFilter();
    request.initialFolder = dialogStartFolder();
    const QString chosen = prompt_.openFile(this, request);
    if (chosen.isEmpty()) return false;
    const QString file = windowsPath(chosen);
    doc_->strCurrentFile = file.toStdString();
    Settings_.LastFile = file.toStdString();
    reportSettingsFailure(settings::WriteLastFile(ctx_, file.toStdString()));
    setWindowTitleForFile();
    doc_->resetCounters();
    ReadStartMenu(file);
    return true;
}

std::string frmMain::installFolder() const {
    return fileManager_->installFolder();
}

QString frmMain::menuFileFilter() const {
    return QStringLiteral("Wincmd.ini (*.ini);;%1 (*.*)").arg(message(TextId::AllFiles));
}

// A folder of this machine that exists: the file manager's installation
// folder (TCInstallDir), else the current file's, else the user's home. A
// stored Windows path that does not map would otherwise reach the dialog as a
// file name.
QString frmMain::dialogStartFolder() const {
    const QString current = strCurrentFile();
    const QString candidates[] = {
        hostPath(QString::fromStdString(installFolder())),
        current.isEmpty() ? QString() : QFileInfo(hostPath(current)).absolutePath()};
    for (const QString& folder : candidates) {
        const QFileInfo info(folder);
        if (!folder.isEmpty() && info.isAbsolute() && info.isDir()) return info.absoluteFilePath();
    }
    return QDir::homePath();
}

// ---------------------------------------------------------------------------
// Saving

frmMain::SaveResult frmMain::SaveMenu() {
    writingFile_ = true;
    const SaveResult result =
        workspace_->save([this](const IniFile& onDisk) { return confirmOverwriteChangedFile(onDisk); });
    writingFile_ = false;
    if (result == SaveResult::Saved) {
        editor_->markSaved();
        acceptOwnWrite(strCurrentFile());
    }
    updateActions();
    return result;
}

bool frmMain::confirmOverwriteChangedFile(const IniFile& onDisk) {
    MessageRequest question;
    if (!onDisk.exists()) {
        // Nothing of the file is left to keep: a save makes a new file of the menu alone.
        question.number = textNumber(TextId::FileRemoved);
        question.text = (message(TextId::FileRemoved) + QStringLiteral("\n") + strCurrentFile() +
                         QStringLiteral("\n\n") + message(TextId::CreateWithMenuOnly))
                            .toStdString();
        question.icon = MessageIcon::Warning;
        question.buttons = MessageButtons::YesNo;
        question.defaultButton = Answer::No;
        return prompt_.message(this, question) == Answer::Yes;
    }
    question.number = textNumber(TextId::ChangedSinceRead);
    question.text =
        (message(TextId::ChangedSinceRead) + QStringLiteral("\n") + strCurrentFile() +
         QStringLiteral("\n\n") + message(TextId::OverwriteWithMenu) + QStringLiteral("\n\n") +
         message(TextId::OverwriteYesMeans) + QStringLiteral("\n") + message(TextId::OverwriteNoMeans))
            .toStdString();
    question.icon = MessageIcon::Warning;
    question.buttons = MessageButtons::YesNo;
    question.defaultButton = Answer::No;
    return prompt_.message(this, question) == Answer::Yes;
}

void frmMain::mnuFileSave_Click() {
    // The command box is committed by the property panel; it is read-only here.
    if (!blnChanged()) return;
    // No export after a save that did not happen: the block would not match the file.
    if (SaveMenu() != SaveResult::Saved) return;
    if (doc_->intProgramMode != StartMenuMode) return;
    if (Settings_.AlwaysExport) {
        ExportToTotalcmdInc(false);
    } else if (Settings_.AlwaysRemindMe) {
        const MessageRequest ask =
            messageBox(TextId::ExportChanges, message(TextId::ExportChanges), MessageIcon::Question,
                       MessageButtons::YesNo, message(TextId::Remember), Answer::None);
        if (prompt_.message(this, ask) == Answer::Yes) ExportToTotalcmdInc(false);
    }
}

Answer frmMain::AskToSaveChanges() {
    if (!blnChanged()) return Answer::None;
    const MessageRequest ask = messageBox(
        TextId::SaveChangesTo,
        message(TextId::SaveChangesTo) + QStringLiteral("  ") + strCurrentFile() + QStringLiteral("\n"),
        MessageIcon::Warning, MessageButtons::YesNoCancel, {}, Answer::None);
    const Answer answer = prompt_.message(this, ask);
    if (answer != Answer::Yes) return answer;
    mnuFileSave_Click();
    // A save that did not happen must not let the caller drop the changes.
    return blnChanged() ? Answer::Cancel : Answer::Yes;
}

// ---------------------------------------------------------------------------
// Menu exchange files

void frmMain::mnuFileExportMenu_Click() {
    if (exportFolder_.isEmpty()) exportFolder_ = dialogStartFolder();
    FileDialogRequest request;
    request.title = dialogTitle(*mnuFileExportMenu);
    request.filter = menuFileFilter();
    request.initialFolder = exportFolder_;
    request.mustExist = false;
    // Only the menu's section of an existing file is replaced: no overwrite warning.
    request.confirmOverwrite = false;
    const QString chosen = prompt_.saveFile(this, request);
    if (chosen.isEmpty()) return;
    // A mistyped name must not silently become a new file.
    if (!QFileInfo::exists(chosen)) {
        const MessageRequest ask = messageBox(
            TextId::CreateMissingFile,
            QDir::toNativeSeparators(chosen) + QStringLiteral("\n") + message(TextId::CreateMissingFile),
            MessageIcon::Warning, MessageButtons::YesNo, request.title, Answer::No);
        if (prompt_.message(this, ask) != Answer::Yes) return;
    }
    // The document stays as it was: dirty, with its own file and title.
    const QString target = windowsPath(chosen);
    writingFile_ = true;
    const SaveResult result = workspace_->writeTo(
        target.toStdString(), [this](const IniFile& onDisk) { return confirmOverwriteChangedFile(onDisk); });
    writingFile_ = false;
    // The open file itself may have been named.
    if (result == SaveResult::Saved) acceptOwnWrite(target);
}

void frmMain::mnuFileImportMenu_Click() {
    if (importFolder_.isEmpty()) importFolder_ = dialogStartFolder();
    FileDialogRequest request;
    request.title = dialogTitle(*mnuFileImportMenu);
    request.filter = menuFileFilter();
    request.initialFolder = importFolder_;
    const QString chosen = prompt_.openFile(this, request);
    if (chosen.isEmpty()) return;
    importMenuFrom(windowsPath(chosen), mnuFileImportMenu);
}

// The copies kept of the file that holds the menu; the chosen one's menu comes
// in as an import, to be saved by the user.
void frmMain::mnuFileRestoreBackup_Click() {
    const std::vector<BackupInfo> copies = workspace_->backupsOfMenuFile();
    if (copies.empty()) {
        prompt_.message(this, messageBox(TextId::NoBackups, message(TextId::NoBackups),
                                         MessageIcon::Information, MessageButtons::Ok, {}, Answer::None));
        return;
    }
    QList<BackupRow> rows;
    for (const BackupInfo& copy : copies) {
        auto [ini, status] = IniFile::load(copy.path);
        rows << BackupRow{QString::fromStdString(copy.time), static_cast<qint64>(copy.size),
                          status ? CountMenuItems(ini, doc_->strSection) : -1,
                          QString::fromStdString(copy.path)};
    }
    const RestoreBackupTexts texts{
        message(TextId::RestoreBackup).remove(QLatin1Char('&')).remove(QStringLiteral("...")),
        message(TextId::BackupDate),
        message(TextId::BackupSize),
        message(TextId::BackupItems),
        languageText(1008),
        languageText(1009)};
    frmRestoreBackup dialog(rows, texts, this);
    if (runOwnDialog(dialog) != QDialog::Accepted || dialog.chosenPath().isEmpty()) return;
    importMenuFrom(windowsPath(dialog.chosenPath()), mnuFileRestoreBackup);
}

bool frmMain::importMenuFrom(const QString& file, const QAction* command) {
    MenuImport imported = workspace_->importFrom(
        file.toStdString(), [this](const std::string& path) { return resolver_->FileExists(path); });
    // A file without this menu has been said so and changes nothing.
    if (imported.result != ImportResult::Imported) return false;
    // Imported, not saved: one step, which Undo takes back like any other.
    QString step = command->text();
    step.remove(QLatin1Char('&')).remove(QStringLiteral("..."));
    editor_->pushAll(std::move(imported.edits), step.trimmed(), imported.selectKey);
    if (MenuNode* first = doc_->tree().find(imported.selectKey)) {
        SelectItem(*first);
        TreeView1->scrollTo(TreeView1->viewIndex(first));
    }
    setWindowTitleForFile();
    return true;
}

// ---------------------------------------------------------------------------
// Export to Totalcmd.inc

void frmMain::mnuFileExportToTotalcmdinc_Click() {
    if (blnChanged()) {
        const MessageRequest ask =
            messageBox(TextId::SaveBeforeExport,
                       message(TextId::SaveBeforeExport) + QStringLiteral("\n\n") + message(TextId::SaveNow),
                       MessageIcon::Question, MessageButtons::YesNo, {}, Answer::No);
        if (prompt_.message(this, ask) != Answer::Yes) return;
        // Exporting a menu that is not on disk would give mismatched entries.
        if (SaveMenu() != SaveResult::Saved) return;
    }
    ExportToTotalcmdInc(true);
}

// ---------------------------------------------------------------------------
// Recent files

void frmMain::RefreshRecentMenus() {
    for (int i = 1; i <= settings::RecentFileCount; ++i) {
        const std::string& path = ctx_.strRecentFiles[i];
        if (path.empty()) continue;
        const QString caption = QString::fromStdString(settings::RecentFileCaption(i, path));
        for (QAction* entry : {mnuFileRecentFiles[static_cast<std::size_t>(i - 1)],
                               openDropDownEntries_[static_cast<std::size_t>(i - 1)]}) {
            if (!entry) continue;
            entry->setText(caption);
            entry->setVisible(true);
            entry->setEnabled(true);
        }
        mnuFileRecentClearList->setEnabled(true);
    }
}

void frmMain::showNoRecentFiles() {
    for (std::size_t i = 0; i < 8; ++i) {
        for (QAction* entry : {mnuFileRecentFiles[i], openDropDownEntries_[i]}) {
            if (!entry) continue;
            entry->setVisible(i == 0);
            entry->setEnabled(false);
            if (i == 0) entry->setText(strNoRecentCaption_);
        }
    }
    mnuFileRecentClearList->setEnabled(false);
}

void frmMain::RebuildRecentMenus() {
    if (openDropDown_) {
        openDropDown_->clear();
        for (int i = 1; i <= settings::RecentFileCount; ++i) {
            QAction* entry = openDropDown_->addAction(QString());
            entry->setObjectName(QString::fromStdString(settings::RecentFilesKey(i)));
            connect(entry, &QAction::triggered, this,
                    [this, i] { OpenRecentFile(QString::fromStdString(ctx_.strRecentFiles[i]), i); });
            openDropDownEntries_[static_cast<std::size_t>(i - 1)] = entry;
        }
    }
    showNoRecentFiles();
    RefreshRecentMenus();
}

void frmMain::OpenRecentFile(const QString& path, int position) {
    if (AskToSaveChanges() == Answer::Cancel) return;
    if (!resolver_->FileExists(path.toStdString())) {
        DropMissingRecentFile(position);
        return;
    }
    doc_->strCurrentFile = path.toStdString();
    doc_->resetCounters();
    ReadStartMenu(path);
    setWindowTitleForFile();
}

void frmMain::DropMissingRecentFile(int position) {
    const std::string& path = ctx_.strRecentFiles[position];
    const MessageRequest box = messageBox(
        TextId::CannotFindFile, QString::fromStdString(settings::MissingRecentFileText(Messages_, path)),
        MessageIcon::Warning, MessageButtons::Ok, {}, Answer::None);
    prompt_.message(this, box);
    workspace_->dropRecentFile(position);
    RebuildRecentMenus();
}

void frmMain::mnuFileRecentClearList_Click() {
    const MessageRequest ask = messageBox(TextId::AreYouSure, message(TextId::AreYouSure),
                                          MessageIcon::Question, MessageButtons::YesNo, {}, Answer::None);
    if (prompt_.message(this, ask) != Answer::Yes) return;
    workspace_->clearRecentFiles();
    showNoRecentFiles();
}

}  // namespace mv::ui
