// The main window's file commands: open, save, export and import of menus,
// the export to Totalcmd.inc, the recent-files list and the command catalogue.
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
#include "tc/Catalogue.h"
#include "tc/ExportInc.h"
#include "ui/dialogs/RestoreBackupDialog.h"
#include "ui/main/DocumentBridge.h"
#include "ui/support/ItemIcons.h"
#include "ui/main/MainWindow.h"
#include "ui/panel/PropertyPanel.h"
#include "ui/tree/MenuTreeModel.h"
#include "ui/tree/MenuEditor.h"
#include "ui/tree/MenuTreeView.h"
#include "ui/support/Prompt.h"

namespace mv::ui {

namespace {
constexpr int MsgAreYouSure = 3009;
constexpr int MsgSaveChangesTo = 3020;
constexpr int MsgCannotFindTotalcmdInc = 3047;
constexpr int MsgRemember = 3049;
constexpr int MsgExportChanges = 3050;
constexpr int MsgSaveBeforeExport = 3051;
constexpr int MsgSaveNow = 3052;
constexpr int MsgFileNotFound = 3056;
constexpr int MsgCreateFile = 3205;
constexpr int MsgFileRemoved = 3229;
constexpr int MsgCreateWithMenuOnly = 3230;

const QString MenuFileFilter = QStringLiteral("Wincmd.ini (*.ini);;All Files (*.*)");
}  // namespace

// ---------------------------------------------------------------------------
// Reading

bool frmMain::ReadStartMenu(const QString& file) {
    const QString host = hostPath(file);
    useDemoDriveFor(file);
    // %COMMANDER_PATH% and friends, as the file manager sets them, for commands
    // and for a menu kept in another file.
    const std::string installDir = installFolder();
    resolver_->setCommanderContext(resolver_->FolderExists(installDir) ? installDir : std::string(),
                                   file.toStdString());
    auto [ini, status] = IniFile::load(host.toStdString());
    model_->beginTreeReset();
    bool loaded = false;
    if (status) {
        loaded = doc_->ReadStartMenu(ini, file.toStdString());
    } else {
        doc_->ClearMenuTree();
    }
    model_->endTreeReset();
    // What was read is the saved state (unless the reader had to mend it): undo starts from here.
    editor_->startFresh(loaded && doc_->changed());
    if (!status) {
        reportFailure(status);
    } else if (file == strCurrentFile()) {
        diskState_ = FileFingerprint::of(host, std::move(ini));
    }
    expandFromModel();
    setWindowTitleForFile();  // a menu kept in another file is named there
    return loaded;
}

void frmMain::expandFromModel() {
    TreeView1->setUpdatesEnabled(false);
    doc_->tree().forEach([this](MenuNode& n) {
        if (n.expanded) TreeView1->expand(TreeView1->viewIndex(&n));
    });
    TreeView1->setUpdatesEnabled(true);
    // The reader selected its first item while the view was being rebuilt.
    if (MenuNode* selected = doc_->SelectedNode; selected && doc_->tree().contains(selected)) {
        SelectItem(*selected);
        TreeView1->scrollTo(TreeView1->viewIndex(selected));
    }
}

void frmMain::mnuFileOpen_Click() {
    if (AskToSaveChanges() == Answer::Cancel) return;
    openFileWithDialog();
}

bool frmMain::openFileWithDialog() {
    FileDialogRequest request;
    request.title = mnuFileOpen->text().remove(QLatin1Char('&')).remove(QStringLiteral("..."));
    request.filter = MenuFileFilter;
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
    return Settings_.TCInstallDir ? *Settings_.TCInstallDir : std::string(settings::DefaultTCInstallDir);
}

// A folder of this machine that exists: the current file's, else the file
// manager's installation folder, else the user's home. A stored Windows path
// that does not map would otherwise reach the dialog as a file name.
QString frmMain::dialogStartFolder() const {
    const QString current = strCurrentFile();
    const QString candidates[] = {current.isEmpty() ? QString() : QFileInfo(hostPath(current)).absolutePath(),
                                  hostPath(QString::fromStdString(installFolder()))};
    for (const QString& folder : candidates) {
        const QFileInfo info(folder);
        if (!folder.isEmpty() && info.isAbsolute() && info.isDir()) return info.absoluteFilePath();
    }
    return QDir::homePath();
}

// ---------------------------------------------------------------------------
// Saving

frmMain::SaveResult frmMain::SaveMenu() {
    const QString file = strCurrentFile();
    const SaveResult result = writeMenuSection(file);
    if (result != SaveResult::Saved) return result;
    editor_->markSaved();
    doc_->blnMenuLoaded = true;
    AddRecentFile(file);
    return result;
}

frmMain::SaveResult frmMain::writeMenuSection(const QString& file) {
    // The document's writer refuses an empty menu (message 3008) before it reads anything.
    const QString host = hostPath(file);
    const bool edited = QFileInfo(host) == QFileInfo(hostPath(strCurrentFile()));
    bool declined = false;
    MenuDocument::OverwriteCheck mayOverwrite;
    if (edited)
        mayOverwrite = [&](const IniFile& onDisk) {
            declined = !confirmOverwriteChangedFile(host, onDisk);
            return !declined;
        };
    IniFile written;
    const Status status = edited ? doc_->WriteMenuTo(file.toStdString(), mayOverwrite, &written)
                                 : ExportMenu(*doc_, file.toStdString(), mayOverwrite, &written);
    if (declined) return SaveResult::Kept;
    if (!status) return doc_->RootNode()->children.empty() ? SaveResult::NothingToSave : SaveResult::Failed;
    if (edited) diskState_ = FileFingerprint::of(host, std::move(written));
    return SaveResult::Saved;
}

bool frmMain::confirmOverwriteChangedFile(const QString& host, const IniFile& onDisk) {
    if (!diskState_.changedTo(host, onDisk)) return true;
    MessageRequest question;
    if (!onDisk.exists()) {
        // Nothing of the file is left to keep: a save makes a new file of the menu alone.
        question.number = MsgFileRemoved;
        question.text = (message(MsgFileRemoved) + QStringLiteral("\n") + strCurrentFile() + QStringLiteral("\n\n") +
                         message(MsgCreateWithMenuOnly)).toStdString();
        question.icon = MessageIcon::Warning;
        question.buttons = MessageButtons::YesNo;
        question.defaultButton = Answer::No;
        return prompt_.message(this, question) == Answer::Yes;
    }
    question.text = (QStringLiteral(
                        "The file %1 has been changed or removed by another program since it was read.\n\n"
                        "Overwrite it with the menu being edited?\n\n"
                        "Yes: write the menu into the file as it is now on disk (its other settings are kept).\n"
                        "No: keep the file on disk unchanged; the menu is not saved.")
                        .arg(strCurrentFile())).toStdString();
    question.icon = MessageIcon::Warning;
    question.buttons = MessageButtons::YesNo;
    question.defaultButton = Answer::No;
    return prompt_.message(this, question) == Answer::Yes;
}

void frmMain::mnuFileSave_Click() {
    // The command box is committed by the property panel; it is read-only here.
    if (!doc_->changed()) return;
    // No export after a save that did not happen: the block would not match the file.
    if (SaveMenu() != SaveResult::Saved) return;
    if (doc_->intProgramMode != StartMenuMode) return;
    if (Settings_.AlwaysExport) {
        ExportToTotalcmdInc(false);
    } else if (Settings_.AlwaysRemindMe) {
        const MessageRequest ask = messageBox(MsgExportChanges, message(MsgExportChanges), MessageIcon::Question,
                              MessageButtons::YesNo, message(MsgRemember), Answer::None);
        if (prompt_.message(this, ask) == Answer::Yes) ExportToTotalcmdInc(false);
    }
}

Answer frmMain::AskToSaveChanges() {
    if (!doc_->changed()) return Answer::None;
    const MessageRequest ask = messageBox(MsgSaveChangesTo, message(MsgSaveChangesTo) + QStringLiteral("  ") + strCurrentFile() +
                                                QStringLiteral("\n"),
                          MessageIcon::Warning, MessageButtons::YesNoCancel, {}, Answer::None);
    const Answer answer = prompt_.message(this, ask);
    if (answer != Answer::Yes) return answer;
    mnuFileSave_Click();
    // A save that did not happen must not let the caller drop the changes.
    return doc_->changed() ? Answer::Cancel : Answer::Yes;
}

// ---------------------------------------------------------------------------
// Menu exchange files

void frmMain::mnuFileExportMenu_Click() {
    if (exportFolder_.isEmpty()) exportFolder_ = dialogStartFolder();
    FileDialogRequest request;
    request.title = QStringLiteral("Export");
    request.filter = MenuFileFilter;
    request.initialFolder = exportFolder_;
    request.mustExist = false;
    // Only the menu's section of an existing file is replaced: no overwrite warning.
    request.confirmOverwrite = false;
    const QString chosen = prompt_.saveFile(this, request);
    if (chosen.isEmpty()) return;
    // A mistyped name must not silently become a new file.
    if (!QFileInfo::exists(chosen)) {
        const MessageRequest ask = messageBox(MsgCreateFile, QDir::toNativeSeparators(chosen) + QStringLiteral("\n") + message(MsgCreateFile),
                              MessageIcon::Warning, MessageButtons::YesNo, request.title, Answer::No);
        if (prompt_.message(this, ask) != Answer::Yes) return;
    }
    // The document stays as it was: dirty, with its own file and title.
    writeMenuSection(windowsPath(chosen));
}

void frmMain::mnuFileImportMenu_Click() {
    if (importFolder_.isEmpty()) importFolder_ = dialogStartFolder();
    FileDialogRequest request;
    request.title = QStringLiteral("Import");
    request.filter = MenuFileFilter;
    request.initialFolder = importFolder_;
    const QString chosen = prompt_.openFile(this, request);
    if (chosen.isEmpty()) return;
    importMenuFrom(windowsPath(chosen), mnuFileImportMenu);
}

// The copies kept of the file that holds the menu; the chosen one's menu comes
// in as an import, to be saved by the user.
void frmMain::mnuFileRestoreBackup_Click() {
    const QString file = QString::fromStdString(doc_->strMenuFile.empty() ? doc_->strCurrentFile : doc_->strMenuFile);
    const std::vector<BackupInfo> copies = backups_->list(hostPath(file).toStdString());
    if (copies.empty()) {
        prompt_.message(this, messageBox(3207, message(3207), MessageIcon::Information, MessageButtons::Ok, {}, Answer::None));
        return;
    }
    QList<BackupRow> rows;
    for (const BackupInfo& copy : copies) {
        auto [ini, status] = IniFile::load(copy.path);
        rows << BackupRow{QString::fromStdString(copy.time), static_cast<qint64>(copy.size),
                          status ? CountMenuItems(ini, doc_->strSection) : -1, QString::fromStdString(copy.path)};
    }
    const RestoreBackupTexts texts{message(3206).remove(QLatin1Char('&')).remove(QStringLiteral("...")),
                                   message(3208), message(3209), message(3210), languageText(1008),
                                   languageText(1009)};
    frmRestoreBackup dialog(rows, texts, this);
    if (runOwnDialog(dialog) != QDialog::Accepted || dialog.chosenPath().isEmpty()) return;
    importMenuFrom(windowsPath(dialog.chosenPath()), mnuFileRestoreBackup);
}

bool frmMain::importMenuFrom(const QString& file, const QAction* command) {
    MenuImport imported = ReadMenuImport(*doc_, file.toStdString(), [this](const std::string& path) {
        return resolver_->FileExists(path);
    });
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
    if (doc_->changed()) {
        const MessageRequest ask = messageBox(MsgSaveBeforeExport,
                              message(MsgSaveBeforeExport) + QStringLiteral("\n\n") + message(MsgSaveNow),
                              MessageIcon::Question, MessageButtons::YesNo, {}, Answer::No);
        if (prompt_.message(this, ask) != Answer::Yes) return;
        // Exporting a menu that is not on disk would give mismatched entries.
        if (SaveMenu() != SaveResult::Saved) return;
    }
    ExportToTotalcmdInc(true);
}

void frmMain::loadCatalogue() {
    const QString inc = locateTotalcmdInc();
    if (!inc.isEmpty()) LoadTCinternalCommands(hostPath(inc));
}

void frmMain::LoadTCinternalCommands(const QString& host) {
    const tc::Catalogue catalogue = tc::LoadTCinternalCommands(host.toStdString());
    catalogue_.clear();
    for (const tc::CatalogueEntry& entry : catalogue.entries) catalogue_ << QString::fromStdString(entry.text);
    Frame1->setCatalogue(catalogue.entries);
    if (catalogue.error) {
        const std::string text = tc::CatalogueErrorText(*catalogue.error, windowsPath(host).toStdString(),
                                                        [this](int n) { return message(n).toStdString(); });
        prompt_.message(this, messageBox(3015, QString::fromStdString(text), MessageIcon::Error, MessageButtons::Ok, {},
                               Answer::None));
    }
}

// ---------------------------------------------------------------------------
// Recent files

void frmMain::AddRecentFile(const QString& path) {
    settings::PutRecentFileFirst(ctx_.strRecentFiles, path.toStdString());
    RefreshRecentMenus();
    reportSettingsFailure(settings::SaveRecentFiles(ctx_));
}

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
            connect(entry, &QAction::triggered, this, [this, i] {
                OpenRecentFile(QString::fromStdString(ctx_.strRecentFiles[i]), i);
            });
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
    const MessageRequest box = messageBox(3021, QString::fromStdString(settings::MissingRecentFileText(Messages_, path)),
                          MessageIcon::Warning, MessageButtons::Ok, {}, Answer::None);
    prompt_.message(this, box);
    reportSettingsFailure(settings::DropMissingRecentFile(ctx_, position));
    RebuildRecentMenus();
}

void frmMain::mnuFileRecentClearList_Click() {
    const MessageRequest ask = messageBox(MsgAreYouSure, message(MsgAreYouSure), MessageIcon::Question, MessageButtons::YesNo, {},
                          Answer::None);
    if (prompt_.message(this, ask) != Answer::Yes) return;
    reportSettingsFailure(settings::ClearRecentFiles(ctx_));
    showNoRecentFiles();
}

}  // namespace mv::ui
