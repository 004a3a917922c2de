#pragma once
// What the editor sets up of the file manager, without any toolkit: the
// machine its target lookups see, the bundled example's private copy and demo
// drive for a machine without an installation, and the searches for
// Totalcmd.inc and wincmd.ini with the settings they read and change. The
// window adds the dialogs (ui/main/WindowFileManager).
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Feedback.h"
#include "host/Platform.h"
#include "tc/Locate.h"
#include "tc/TargetResolver.h"

namespace mv::host {
class DemoPlatform;
}
namespace mv::settings {
struct Settings;
}

namespace mv::tc {

// The machine a target lookup sees: the real one, or another one (the bundled
// example's demo drive) while that is in use.
class SwitchablePlatform final : public host::Platform {
public:
    explicit SwitchablePlatform(const host::Platform& real) : real_(real), active_(&real) {}
    // null: the real machine again.
    void use(const host::Platform* platform) { active_ = platform ? platform : &real_; }
    bool usesReal() const { return active_.load() == &real_; }

    std::optional<std::string> environment(const std::string& name) const override {
        return active_.load()->environment(name);
    }
    bool fileExists(const std::string& path) const override { return active_.load()->fileExists(path); }
    bool folderExists(const std::string& path) const override { return active_.load()->folderExists(path); }
    bool hasDriveLetters() const override { return active_.load()->hasDriveLetters(); }
    std::optional<std::string> registryValue(host::RegistryHive hive, const std::string& key,
                                             const std::string& valueName) const override {
        return active_.load()->registryValue(hive, key, valueName);
    }
    std::string programFolder() const override { return active_.load()->programFolder(); }
    std::string programFileName() const override { return active_.load()->programFileName(); }
    std::string toHostPath(const std::string& path) const override {
        return active_.load()->toHostPath(path);
    }
    std::string toWindowsPath(const std::string& path) const override {
        return active_.load()->toWindowsPath(path);
    }

private:
    const host::Platform& real_;
    std::atomic<const host::Platform*> active_;  // a link-status scan reads it from its thread
};

// A target lookup that names the image of a found program's own icon through
// a callback (the editor's tree images), given the program's host path.
class IconNamingLookup final : public TargetResolver {
public:
    using IconKeyOf = std::function<std::string(const std::string& hostPath)>;
    IconNamingLookup(const host::Platform& platform, IconKeyOf iconKey)
        : TargetResolver(platform), iconKey_(std::move(iconKey)) {}
    std::string fileIconKey(const std::string& path) override { return iconKey_(platform_.toHostPath(path)); }

private:
    IconKeyOf iconKey_;
};

// The file the first activation edits.
struct StartFile {
    std::string path;       // Windows path; empty when none was found
    bool readable = false;  // it is there to be read
};

class FileManagerSetup {
public:
    // settings: the editor's own, which the searches read (TCInstallDir,
    // LastFile) and change (TCInstallDir). userDataFolder keeps the example's
    // copy, examplesFolder holds the bundled wincmd.ini and Totalcmd.inc: host
    // paths with "/" between names; either empty: no example.
    FileManagerSetup(const host::Platform& platform, settings::Settings& settings, std::string userDataFolder,
                     std::string examplesFolder);
    ~FileManagerSetup();
    FileManagerSetup(const FileManagerSetup&) = delete;
    FileManagerSetup& operator=(const FileManagerSetup&) = delete;

    // The lookup of command targets, made once before anything else is asked
    // of the setup: it sees the machine useDemoDriveFor chose and names file
    // icons through iconKey. The caller keeps it and lets it go before the
    // setup; the setup's own searches look files up through it.
    std::unique_ptr<TargetResolver> makeTargetLookup(IconNamingLookup::IconKeyOf iconKey);

    // The installation folder as the settings give it (TCInstallDir, else the default).
    std::string installFolder() const;
    // Nothing shows an installation of the file manager: no COMMANDER_PATH, no
    // value of its registry keys, no Totalcmd.inc in the remembered folder and
    // no last file that is still there.
    bool installationMissing() const;

    // --- the bundled example's private copy --------------------------------
    // Its folder (host path); empty when there is no example.
    std::string exampleCopyFolder() const;
    // Whether file (a Windows path) is the copy's wincmd.ini.
    bool isExampleCopy(const std::string& file) const;
    // Copies the example's files where the copy lacks them (an existing copy
    // holds the user's own edits: it is never replaced). The copy's wincmd.ini
    // as a Windows path, or "" when there is none.
    std::string prepareExampleCopy();
    // The copy prepared, its Totalcmd.inc is the one of the copy's wincmd.ini
    // from now on (see exampleTotalcmdInc): its host path, or "" when there is none.
    std::string prepareExampleCatalogue();
    // Target lookups see the example's demo drive (made at its first use)
    // while file is the copy, this machine otherwise.
    void useDemoDriveFor(const std::string& file);
    bool usesDemoDrive() const { return !lookupPlatform_.usesReal(); }
    // Target lookups cannot check any Windows path: every command on a drive
    // letter shows as broken, for want of a Wine prefix.
    bool driveLettersUnknown() const { return !lookupPlatform_.hasDriveLetters(); }
    // The machine target lookups see (this one, or the example's demo drive).
    const host::Platform& lookupPlatform() const { return lookupPlatform_; }

    // --- searches -----------------------------------------------------------
    // The locator, with the settings copied in.
    TcLocator locator() const;
    // The example's Totalcmd.inc (Windows path) while file is the copy and the
    // example's catalogue was prepared; "" otherwise.
    std::string exampleTotalcmdInc(const std::string& file) const;
    // The installation's Totalcmd.inc (Windows path), or "". Until the user has
    // been asked for the folder once, question asks and feedback tells why an
    // answer does not do; later searches neither ask nor tell. A folder the user
    // names that holds the file goes into the settings, then saveSettings runs.
    std::string searchTotalcmdInc(Feedback& feedback, TextQuestion& question,
                                  const std::function<void()>& saveSettings);
    // The user was asked for the installation folder in this run.
    bool installFolderAsked() const { return installFolderAsked_; }
    // The file named on the command line (a Windows path; "" when none), else
    // the wincmd.ini the file manager uses, else, when there is no installation,
    // the example's copy.
    StartFile startFile(const std::string& commandLineFile, bool noInstallation);

private:
    std::string inExampleCopy(const char* name) const;

    const host::Platform& platform_;
    settings::Settings& settings_;
    std::string userDataFolder_;
    std::string examplesFolder_;
    SwitchablePlatform lookupPlatform_;
    std::unique_ptr<host::DemoPlatform> demoPlatform_;  // made at the example's first read
    TargetResolver* lookup_ = nullptr;                  // see makeTargetLookup
    std::string exampleTotalcmdInc_;                    // Windows path, once prepared
    bool installFolderAsked_ = false;                   // at most once a run
};

}  // namespace mv::tc
