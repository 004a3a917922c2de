/*
 * Ties the menu document to its file on disk and keeps the list of recent files up to date.
 * Reading the current file, or writing it, leaves a fingerprint in diskState_; the next save
 * compares the disk with that fingerprint and asks the caller before it replaces a file that has
 * changed in between. Writing to any other path is an export and leaves the fingerprint alone.
 * Recent files are kept only once setRecentFiles() has supplied a settings context.
 */
#include "workspace/MenuWorkspace.h"

#include <filesystem>
#include <system_error>

#include "core/FilePath.h"
#include "host/Platform.h"
#include "settings/RecentFiles.h"

namespace mv {

// The size is asked of the disk while the bytes come from content, so the caller has to pass what
// the file holds at this moment. A missing file gets neither.
FileFingerprint FileFingerprint::of(const std::string& hostPath, IniFile content) {
    FileFingerprint f;
    f.known = true;
    std::error_code error;
    f.exists = std::filesystem::exists(pathFromUtf8(hostPath), error);
    if (f.exists) {
        f.size = std::filesystem::file_size(pathFromUtf8(hostPath), error);
        f.content = std::make_shared<const IniFile>(std::move(content));
    }
    return f;
}

// The cheap tests come first. A file grown from 900 to 901 bytes is changed without a look at its
// content; one altered letter in the same 900 bytes is found by the comparison at the end. With no
// fingerprint taken, no change is reported.
bool FileFingerprint::changedTo(const std::string& hostPath, const IniFile& onDisk) const {
    if (!known) return false;
    std::error_code error;
    const bool existsNow = std::filesystem::exists(pathFromUtf8(hostPath), error);
    if (exists != existsNow) return true;
    if (!exists) return false;
    // A new time stamp alone (a touch, a copy of the same bytes) is no change.
    if (size != std::filesystem::file_size(pathFromUtf8(hostPath), error)) return true;
    if (!content) return true;
    // A file as read is its bytes as read; one as written is put together again.
    const std::string_view now = onDisk.bytesAsRead();
    return content->modified() ? content->toBytes() != now : content->bytesAsRead() != now;
}

MenuWorkspace::MenuWorkspace(Feedback& feedback, const host::Platform& platform, TargetLookup& lookup)
    : feedback_(feedback), platform_(platform), doc_(*this, lookup) {}

std::string MenuWorkspace::toHostPath(const std::string& path) const {
    return platform_.toHostPath(path);
}

std::string MenuWorkspace::hostPath(const std::string& stored) const {
    return toHostPath(stored);
}

// Both paths are brought to host form and then to a key, so the comparison does not rest on how
// they were spelled.
bool MenuWorkspace::isCurrentFile(const std::string& file) const {
    if (currentFile().empty()) return false;
    return sameFileKey(toHostPath(file)) == sameFileKey(toHostPath(currentFile()));
}

void MenuWorkspace::setRecentFiles(settings::SettingsContext* context,
                                   std::function<void(const Status&)> changed) {
    recent_ = context;
    recentChanged_ = std::move(changed);
}

void MenuWorkspace::recentFilesChanged(const Status& status) const {
    if (recentChanged_) recentChanged_(status);
}

ReadResult MenuWorkspace::read(const std::string& file) {
    const std::string host = toHostPath(file);
    auto [ini, loaded] = IniFile::load(host);
    const Status status = NamingStoredPath(std::move(loaded), host, file);
    ReadResult result;
    if (!status) {
        // A file that cannot be loaded leaves an empty tree, and it does not enter the recent
        // files.
        doc_.ClearMenuTree();
        feedback_.message(MessageRequest{0, status.error, MessageIcon::Error, MessageButtons::Ok, {}});
        return result;
    }
    result = doc_.ReadStartMenu(ini, file);
    // Moved only now, as ReadStartMenu() still needed ini.
    if (isCurrentFile(file)) diskState_ = FileFingerprint::of(host, std::move(ini));
    if (result.loaded) addRecentFile(file);
    return result;
}

MenuWorkspace::SaveResult MenuWorkspace::save(const ChangedOnDisk& mayOverwrite) {
    const std::string file = currentFile();
    const SaveResult result = writeTo(file, mayOverwrite);
    if (result != SaveResult::Saved) return result;
    doc_.blnMenuLoaded = true;
    addRecentFile(file);
    return result;
}

MenuWorkspace::SaveResult MenuWorkspace::writeTo(const std::string& file, const ChangedOnDisk& mayOverwrite) {
    // The document's writer refuses an empty menu (NothingToSave) before it reads anything.
    const std::string host = toHostPath(file);
    const bool edited = isCurrentFile(file);
    bool declined = false;
    MenuDocument::OverwriteCheck check;
    if (edited)
        check = [&](const IniFile& onDisk) {
            if (!diskState_.changedTo(host, onDisk)) return true;
            // Without a callback to ask, a changed file is kept.
            declined = !(mayOverwrite && mayOverwrite(onDisk));
            return !declined;
        };
    IniFile written;
    const Status status =
        edited ? doc_.WriteMenuTo(file, check, &written) : ExportMenu(doc_, file, {}, &written);
    // Tested before the status, so that a no from the caller is reported as Kept, whatever the
    // writer returned.
    if (declined) return SaveResult::Kept;
    if (!status) return doc_.RootNode()->children.empty() ? SaveResult::NothingToSave : SaveResult::Failed;
    if (edited) diskState_ = FileFingerprint::of(host, std::move(written));
    return SaveResult::Saved;
}

unsigned MenuWorkspace::codePageOfFile() const {
    const IniFile* file = diskState_.content.get();
    if (!file || file->encoding() != IniEncoding::Ansi) return 0;
    // A file of plain ASCII reads the same in the usual Ansi code pages, so 0 is returned for it.
    // The cast matters where char is signed: the byte 0xE9 would be -23 there and never reach
    // 0x80.
    for (const char c : file->bytesAsRead())
        if (static_cast<unsigned char>(c) >= 0x80) return file->codePage().id();
    return 0;
}

MenuImport MenuWorkspace::importFrom(const std::string& file,
                                     const std::function<bool(const std::string&)>& fileExists) {
    return ReadMenuImport(doc_, file, fileExists);
}

std::vector<BackupInfo> MenuWorkspace::backupsOfMenuFile() const {
    if (!doc_.backups) return {};
    return doc_.backups->list(toHostPath(menuFile()));
}

void MenuWorkspace::addRecentFile(const std::string& file) {
    if (!recent_ || file.empty()) return;
    // The list in memory changes first and is then saved; the outcome, good or bad, goes to
    // recentChanged_.
    settings::PutRecentFileFirst(recent_->strRecentFiles, file);
    recentFilesChanged(settings::SaveRecentFiles(*recent_));
}

void MenuWorkspace::dropRecentFile(int position) {
    if (!recent_) return;
    recentFilesChanged(settings::DropMissingRecentFile(*recent_, position));
}

void MenuWorkspace::clearRecentFiles() {
    if (!recent_) return;
    recentFilesChanged(settings::ClearRecentFiles(*recent_));
}

}  // namespace mv
