#pragma once
// The open file and its menu: the document, the file it came from and how that
// file looked on disk, and every action that reads or writes a file (read,
// save, menu export and import, the backups, the recent files). It knows no
// toolkit: the editor gives it a way to talk to the user and the machine's paths.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Backup.h"
#include "core/Exchange.h"
#include "core/MenuDocument.h"
#include "settings/SettingsContext.h"

namespace mv::host {
class Platform;
}

namespace mv {

// What the edited file looked like on disk when it was last read or saved, so
// that a save can tell whether another program (the file manager rewrites
// wincmd.ini when it closes) changed it in between.
struct FileFingerprint {
    bool known = false;  // false: nothing read or saved yet
    bool exists = false;
    std::uintmax_t size = 0;
    // The file as read or written. Kept whole and compared byte for byte when
    // a save asks, so that a read makes no further pass over a large file.
    std::shared_ptr<const IniFile> content;

    // The state of a file whose contents are given (as just read or written).
    static FileFingerprint of(const std::string& hostPath, IniFile content);
    // True when the file now on disk, just read as onDisk, differs from this one.
    bool changedTo(const std::string& hostPath, const IniFile& onDisk) const;
};

class MenuWorkspace final : private DocumentHost {
public:
    MenuWorkspace(Feedback& feedback, const host::Platform& platform, TargetLookup& lookup);
    MenuWorkspace(const MenuWorkspace&) = delete;
    MenuWorkspace& operator=(const MenuWorkspace&) = delete;

    MenuDocument& document() { return doc_; }
    const MenuDocument& document() const { return doc_; }

    // The file being edited (a stored, Windows-style path); empty: none.
    const std::string& currentFile() const { return doc_.strCurrentFile; }
    void setCurrentFile(const std::string& file) { doc_.strCurrentFile = file; }
    // The file that holds the menu: the one its section sends it to, else the current file.
    const std::string& menuFile() const {
        return doc_.strMenuFile.empty() ? doc_.strCurrentFile : doc_.strMenuFile;
    }
    bool isCurrentFile(const std::string& file) const;
    std::string hostPath(const std::string& stored) const;

    // Where copies of files go before their first save in a run; none when null.
    void setBackups(BackupStore* store) { doc_.backups = store; }
    // The recent-files list kept in the settings file; none when null. After
    // every change of the list the handler hears how writing it went.
    void setRecentFiles(settings::SettingsContext* context, std::function<void(const Status&)> changed);

    // Reads the current mode's menu of a file. The current file's state on
    // disk is remembered for the save, and a file whose menu was read goes
    // first in the recent files once the read is over.
    ReadResult read(const std::string& file);

    enum class SaveResult { Saved, NothingToSave, Kept, Failed };
    // Asked, with the file as it is now on disk, when another program changed
    // the edited file since it was read or saved; false keeps the file as it is.
    using ChangedOnDisk = std::function<bool(const IniFile& onDisk)>;
    // Writes the menu into the current file (the one save of the program): one
    // read, one atomic write; the file goes first in the recent files.
    SaveResult save(const ChangedOnDisk& mayOverwrite);
    // Writes the menu into the mode's section of another file, as a menu
    // export does; the current file, when named, is saved without the recent files.
    SaveResult writeTo(const std::string& file, const ChangedOnDisk& mayOverwrite);

    // The code page the current file's text was read in, where it matters: an
    // 8-bit file holding bytes outside ASCII, as last read or saved; else 0.
    unsigned codePageOfFile() const;

    // The menu of another file (or of a backup) as edits replacing this one.
    MenuImport importFrom(const std::string& file, const std::function<bool(const std::string&)>& fileExists);
    // The backups of the file that holds the menu, newest first.
    std::vector<BackupInfo> backupsOfMenuFile() const;

    // --- recent files --------------------------------------------------------
    void addRecentFile(const std::string& file);
    void dropRecentFile(int position);
    void clearRecentFiles();

private:
    // DocumentHost: what the document asks goes to the editor's feedback.
    std::string text(int number) const override { return feedback_.text(number); }
    Answer message(const MessageRequest& request) override { return feedback_.message(request); }
    using Feedback::message;
    void showProgress(const std::string& caption, int maximum) override {
        feedback_.showProgress(caption, maximum);
    }
    void setProgress(int value) override { feedback_.setProgress(value); }
    void hideProgress() override { feedback_.hideProgress(); }
    std::string toHostPath(const std::string& path) const override;

    void recentFilesChanged(const Status& status) const;

    Feedback& feedback_;
    const host::Platform& platform_;
    MenuDocument doc_;
    FileFingerprint diskState_;  // the current file as last read or saved
    settings::SettingsContext* recent_ = nullptr;
    std::function<void(const Status&)> recentChanged_;
};

}  // namespace mv
