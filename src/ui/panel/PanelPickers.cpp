// Picking a command's target instead of typing it: a program, a folder link,
// the start path; then moving on. And the properties of the target.
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include "core/EditRules.h"
#include "core/Markers.h"
#include "core/MenuDocument.h"
#include "core/Text.h"
#include "settings/Settings.h"
#include "tc/TargetResolver.h"
#include "ui/panel/PropertiesDialog.h"
#include "ui/panel/PropertyPanel.h"
#include "ui/support/Prompt.h"
#include "ui/tree/UndoableEditor.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>
#endif

namespace mv::ui {

namespace {
constexpr int TextChangeCommand = 306;

// The blank is part of the test, so a program such as "cdplayer.exe" is no folder link. Callers
// cut exactly these three characters to get the folder.
bool startsWithCd(const QString& text) {
    return text.startsWith(QLatin1String("cd "), Qt::CaseInsensitive);
}

// The resolver reports a miss with a marker text; turned into an empty string, it cannot be taken
// for a path by the callers, which test for empty only.
std::string found(const std::string& path) {
    return path == NotFoundMarker ? std::string() : path;
}
}  // namespace

// Tries the given folder, then the root of C:, then the home directory. The result is a host path,
// ready for the dialog, while the folder passed in is a Windows path.
QString PropertyPanel::pickerStart(const std::string& folder) const {
    // A folder that is not there would open the dialog somewhere else, with
    // its name taken for a file name.
    // Lookups may see another machine (the example's demo drive) than the
    // dialog does: the folder must also be there as this machine maps it.
    for (const std::string& candidate : {folder, std::string("C:\\")}) {
        if (candidate.empty() || !env_.targets->FolderExists(candidate)) continue;
        const QString host = hostPath(QString::fromStdString(candidate));
        if (QFileInfo(host).isDir()) return host;
    }
    return QDir::homePath();
}

// Takes and returns Windows paths; only the dialog in between works with host paths. An empty
// result means the user cancelled.
QString PropertyPanel::PickFolder(const QString& title, const QString& initialFolder) {
    const QString start = pickerStart(initialFolder.toStdString());
    const QString picked = env_.prompt->pickFolder(window(), title, start);
    return picked.isEmpty() ? QString() : windowsPath(picked);
}

// Finds a folder to start in, lets the user pick, and stores the command and perhaps a caption
// together. Nothing is stored if no command is shown, the dialog is cancelled or the duplicate
// check stops the pick.
void PropertyPanel::BrowseForProgram(Pick pick) {
    MenuNode* node = selectedCommand();
    if (!node) return;
    const QString text = cboCommandList->currentText();
    const std::string cmd = CommandTargetText(text.toStdString());
    const QString qcmd = QString::fromStdString(cmd);
    // For a folder link the start is the folder itself, "C:\Tools" for "cd C:\Tools"; for other
    // commands it is the folder of the command in the box.
    const std::string fallback =
        startsWithCd(qcmd) ? cmd.substr(3) : tc::GetFolderPath(strCommandPath_.toStdString());
    std::string initial;
    // The cases go from the most to the least certain: an internal command has no file of its own
    // and starts from the windir variable, then comes a file that exists as written, then one the
    // resolver finds, and last the fallback.
    if (doc_->ensureLinkStatus(*node).image == images::InternalCommand)
        initial = tc::GetFolderPath(env_.targets->variable("windir").value_or(std::string()));
    else if (env_.targets->FileExists(cmd))
        initial = tc::GetFolderPath(cmd);
    else if (const std::string path = found(env_.targets->ResolveCommandTarget(cmd, true)); !path.empty())
        initial = tc::GetFolderPath(path);
    else
        initial = fallback;

    FileDialogRequest request;
    request.filter = QStringLiteral("%1 (*.*);;%2 (*.EXE;*.COM;*.BAT;*.PIF)")
                         .arg(message(TextId::AllFiles), message(TextId::ProgramFiles));
    request.title = message(TextId::PickProgram);
    request.initialFolder = pickerStart(initial);
    request.mustExist = true;
    request.confirmOverwrite = false;
    const QString picked = env_.prompt->openFile(window(), request);
    if (picked.isEmpty()) return;
    const QString file = windowsPath(picked);
    // Checked before any edit is built, so a pick that is turned down leaves both the document and
    // the box as they were.
    if (CheckDuplicateCommand(file)) return;

    const std::string key = node->key;
    std::vector<MenuEdit> edits;
    edits.emplace_back(SetField{key, RowField::Cmd, file.toStdString()});
    // A pick that does not set the caption never moves on. One that does moves on unless
    // extensions are to be removed and the file has none: "C:\Tools\edit.exe" gives the caption
    // "edit" and advances, "C:\Tools\README" keeps the old caption and stays. With AutoChangeTitle
    // off the caption is left alone, but the panel still advances.
    bool advance = pick == Pick::SetsCaption;
    if (env_.settings->AutoChangeTitle && pick == Pick::SetsCaption) {
        std::string caption = tc::GetFileName(file.toStdString());
        if (env_.settings->RemoveExtension) {
            // No extension to remove: the caption stays and nothing moves on.
            const std::optional<std::string> stem = tc::StripExtension(caption);
            advance = stem.has_value();
            if (stem) caption = *stem;
        }
        if (advance) {
            // "-setup.exe" would read back as a submenu: the caption loses the dash.
            caption = FitCaption(tags::Command, caption);
            // If nothing is left after fitting, the old caption stays and only the command is
            // stored.
            if (!caption.empty()) edits.emplace_back(SetCaption{key, caption, std::nullopt});
        }
    }
    pushAll(std::move(edits), panelStepText(TextChangeCommand), key);
    // While pushAll() runs, storing_ keeps changed() from refilling the panel, so the box has to
    // be given the new command here. This comes before AutoAdvance(), which may show another item.
    showCommandText(file);
    if (advance) AutoAdvance();
}

void PropertyPanel::BrowseForFolderLink(Pick pick) {
    MenuNode* node = selectedCommand();
    if (!node) return;
    const QString text = cboCommandList->currentText();
    std::string start =
        startsWithCd(text) ? text.mid(3).toStdString() : tc::GetFolderPath(strCommandPath_.toStdString());
    // Resolved as a folder, not as a program. A miss leaves the start empty, which pickerStart()
    // skips in favour of C:.
    start = found(env_.targets->ResolveCommandTarget(start, false));
    const QString qstart = QString::fromStdString(start);
    const QString folder = PickFolder(message(TextId::PickFolderForCommand), qstart);
    if (folder.isEmpty()) return;
    const QString command = QStringLiteral("cd ") + folder;
    if (CheckDuplicateCommand(command)) return;

    const std::string key = node->key;
    std::vector<MenuEdit> edits;
    edits.emplace_back(SetField{key, RowField::Cmd, command.toStdString()});
    if (env_.settings->AutoChangeTitle && pick == Pick::SetsCaption) {
        std::string name = folder.toStdString();
        // With its closing backslash the path would have no last name to take; "C:\Tools\" becomes
        // "C:\Tools" and gives the caption "Tools".
        if (!name.empty() && name.back() == '\\') name.pop_back();
        name = FitCaption(tags::Command, tc::GetFileName(name));
        if (!name.empty()) edits.emplace_back(SetCaption{key, name, std::nullopt});
    }
    pushAll(std::move(edits), panelStepText(TextChangeCommand), key);
    showCommandText(command);
    // Kept without the "cd ", the same form the command box's textChanged handler stores.
    strCommandPath_ = folder;
    // A fixed target leaves the user on the item fixed.
    if (pick == Pick::SetsCaption) AutoAdvance();
}

// Moves on to the next sibling, whatever its kind, and adds a new command after the last one. It
// starts from the item shown, so it has to run after the edits for that item are pushed.
void PropertyPanel::AutoAdvance() {
    if (!env_.settings->AutoCreateCommand) return;
    MenuNode* node = shownNode();
    if (!node) return;
    if (MenuNode* next = node->nextSibling())
        env_.select(*next);
    else
        env_.addCommand();
}

// A path already in the box is where the dialog starts; only an empty box makes the command's own
// folder the start.
void PropertyPanel::cmdBrowseForFolder_Click() {
    MenuNode* node = selectedCommand();
    if (!node) return;
    QString start = txtStartPath->text();
    if (start.isEmpty()) {
        // The command's folder; a command found through a variable or the
        // search path starts where it was found.
        std::string folder = tc::GetFolderPath(strCommandPath_.toStdString());
        if (!env_.targets->FolderExists(folder)) {
            const std::string cmd = CommandTargetText(strCommandPath_.toStdString());
            const std::string target = found(env_.targets->ResolveCommandTarget(cmd, true));
            if (!target.empty()) folder = tc::GetFolderPath(target);
        }
        start = QString::fromStdString(folder);
    }
    // Titled as its row is labelled (Start Path, or Target Path for a folder menu).
    const QString title = Label2[2]->text().remove(QLatin1Char(':')).trimmed();
    const QString folder = PickFolder(title, start);
    if (!folder.isEmpty()) {
        txtStartPath->setText(folder);
        // setText() does not emit textEdited, so the handler that stores typed paths is not run
        // and the picked folder has to be pushed here.
        push(SetField{node->key, RowField::Path, folder.toStdString()}, panelStepText(pathStepName()));
    }
    // Also reached after a cancelled dialog: the focus goes to the path box either way.
    txtStartPath->setCursorPosition(static_cast<int>(txtStartPath->text().size()));
    txtStartPath->setFocus();
}

// Works from the command stored in the item's row, not from the text in the box. A target that
// cannot be resolved ends in a message that names a folder or a file, depending on the kind of
// command.
void PropertyPanel::mnuEditProperties_Click() {
    MenuNode* node = selectedCommand();
    const ItemRow* row = node ? doc_->items().find(node->key) : nullptr;
    if (!row) return;
    const std::string cmd = CommandTargetText(row->cmd);
    const bool folder = startsWithCd(QString::fromStdString(cmd));
    const std::string target =
        found(env_.targets->ResolveCommandTarget(folder ? cmd.substr(3) : cmd, !folder));
    if (target.empty()) {
        const int number = textNumber(folder ? TextId::FolderNotFound : TextId::FileNotFound);
        env_.prompt->message(window(), messageBox(number, message(number), MessageIcon::Error,
                                                  MessageButtons::Ok, {}, Answer::None));
        return;
    }
    const QString windows = QString::fromStdString(target);
#ifdef _WIN32
    // The shell's own properties sheet.
    const std::wstring path = windows.toStdWString();
    // Zeroed first, so that members not set below are null. SEE_MASK_INVOKEIDLIST is what makes
    // the "properties" verb available, and SEE_MASK_FLAG_NO_UI keeps the shell from showing an
    // error box. The structure points into path, which has to live until the call returns.
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.hwnd = reinterpret_cast<HWND>(window()->winId());
    info.lpVerb = L"properties";
    info.lpFile = folder ? nullptr : path.c_str();
    info.lpDirectory = folder ? path.c_str() : nullptr;
    info.nShow = 0;
    // SEE_MASK_NOCLOSEPROCESS leaves a returned process handle to the caller to close. The call
    // can succeed without giving one, hence the second test.
    if (ShellExecuteExW(&info) && info.hProcess) CloseHandle(info.hProcess);
#else
    frmProperties dialog(hostPath(windows), windows, env_.language, window());
    env_.runDialog(dialog);
#endif
}

}  // namespace mv::ui
