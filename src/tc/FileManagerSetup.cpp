/*
 * Connects the editor's settings, the bundled example and the machine's own installation, so that
 * the window can ask which files to open. The searches build a TcLocator from the settings and
 * test files through the lookup handed out by makeTargetLookup, which therefore has to be called
 * first. That lookup sees its machine through lookupPlatform_, which useDemoDriveFor switches
 * between the real one and the example's demo drive. Paths inside the example's copy are host
 * paths until toWindowsPath converts them for the settings' and lookup's side.
 */
#include "tc/FileManagerSetup.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "core/FilePath.h"
#include "host/DemoPlatform.h"
#include "settings/Settings.h"

namespace mv::tc {

namespace fs = std::filesystem;

namespace {

// name inside folder, joined as the window's toolkit joins them.
std::string joinPath(const std::string& folder, const char* name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + '/' + name;
}

// The error_code form does not throw; a path that cannot be examined counts as absent.
bool exists(const std::string& hostPath) {
    std::error_code ec;
    return fs::exists(pathFromUtf8(hostPath), ec);
}

// Notes whether the user was asked.
class NotedQuestion final : public TextQuestion {
public:
    explicit NotedQuestion(TextQuestion& question) : question_(question) {}
    std::optional<std::string> askText(int number, const std::string& initial) override {
        // Set before the question is passed on, so a dismissed one counts as asked too.
        asked = true;
        return question_.askText(number, initial);
    }
    bool asked = false;

private:
    TextQuestion& question_;
};

// After the user has been asked once: no question, and the locator's own
// "not found" messages kept back (the window says it another way).
class QuietSearch final : public Feedback, public TextQuestion {
public:
    explicit QuietSearch(Feedback& texts) : texts_(texts) {}
    std::string text(int number) const override { return texts_.text(number); }
    Answer message(const MessageRequest&) override { return Answer::Ok; }
    // No answer reaches the locator as an empty folder name, which ends its search without a
    // result.
    std::optional<std::string> askText(int, const std::string&) override { return std::nullopt; }

private:
    Feedback& texts_;
};

}  // namespace

FileManagerSetup::FileManagerSetup(const host::Platform& platform, settings::Settings& settings,
                                   std::string userDataFolder, std::string examplesFolder)
    : platform_(platform),
      settings_(settings),
      userDataFolder_(std::move(userDataFolder)),
      examplesFolder_(std::move(examplesFolder)),
      lookupPlatform_(platform) {}

// Defined here because the header only forward-declares DemoPlatform, and unique_ptr needs the
// complete type to delete it.
FileManagerSetup::~FileManagerSetup() = default;

std::unique_ptr<TargetResolver> FileManagerSetup::makeTargetLookup(IconNamingLookup::IconKeyOf iconKey) {
    auto lookup = std::make_unique<IconNamingLookup>(lookupPlatform_, std::move(iconKey));
    // Only a plain pointer stays here, since the caller owns the object. It is valid just as long
    // as the caller keeps the lookup, and a second call would move the searches to the newer one.
    lookup_ = lookup.get();
    return lookup;
}

std::string FileManagerSetup::installFolder() const {
    // The default stands in only for a setting that is not there; one that is set but empty is
    // returned as it is.
    return settings_.TCInstallDir ? *settings_.TCInstallDir : std::string(settings::DefaultTCInstallDir);
}

// Each source can settle the question alone. A registry value counts by its mere presence, while
// the remembered folder and the last file count only if the file is found through lookup_.
bool FileManagerSetup::installationMissing() const {
    if (auto v = platform_.environment("Commander_Path"); v && !v->empty()) return false;
    const std::string key = "Software\\Ghisler\\Total Commander";
    for (auto hive : {host::RegistryHive::LocalMachine, host::RegistryHive::CurrentUser})
        for (const char* value : {"InstallDir", "IniFileName"})
            if (platform_.registryValue(hive, key, value)) return false;
    if (lookup_->FileExists(AddBackslash(installFolder()) + TotalcmdIncName)) return false;
    const std::string& lastFile = settings::TextOf(settings_.LastFile);
    return lastFile.empty() || !lookup_->FileExists(lastFile);
}

// ---------------------------------------------------------------------------
// The bundled example's private copy

std::string FileManagerSetup::exampleCopyFolder() const {
    if (userDataFolder_.empty() || examplesFolder_.empty()) return {};
    return joinPath(userDataFolder_, "example");
}

std::string FileManagerSetup::inExampleCopy(const char* name) const {
    return joinPath(exampleCopyFolder(), name);
}

bool FileManagerSetup::isExampleCopy(const std::string& file) const {
    // The comparison is exact, letter case included, so file must be spelled as toWindowsPath
    // writes it.
    return !exampleCopyFolder().empty() && !file.empty() &&
           file == platform_.toWindowsPath(inExampleCopy("wincmd.ini"));
}

std::string FileManagerSetup::prepareExampleCopy() {
    const std::string folder = exampleCopyFolder();
    if (folder.empty()) return {};
    std::error_code ec;
    fs::create_directories(pathFromUtf8(folder), ec);
    // The outcome is judged by the folder being there, not by the error code of the call before.
    if (!fs::is_directory(pathFromUtf8(folder), ec)) return {};
    // An existing copy holds the user's own edits: it is never replaced.
    for (const char* name : {"wincmd.ini", "Totalcmd.inc"}) {
        const std::string copy = joinPath(folder, name);
        const std::string source = joinPath(examplesFolder_, name);
        if (!exists(copy) && exists(source)) {
            fs::copy_file(pathFromUtf8(source), pathFromUtf8(copy), ec);
            // copy_file can carry over a read-only mode from the bundled file; without write
            // permission the user could not save edits to the copy.
            fs::permissions(pathFromUtf8(copy), fs::perms::owner_write, fs::perm_options::add, ec);
        }
    }
    const std::string ini = joinPath(folder, "wincmd.ini");
    // Errors while copying are not reported one by one. Only wincmd.ini decides the result, so a
    // copy without Totalcmd.inc still counts as prepared.
    return exists(ini) ? platform_.toWindowsPath(ini) : std::string();
}

std::string FileManagerSetup::prepareExampleCatalogue() {
    if (prepareExampleCopy().empty()) return {};
    const std::string inc = inExampleCopy("Totalcmd.inc");
    if (!exists(inc)) return {};
    // The member keeps the Windows path for exampleTotalcmdInc, whereas the caller gets the host
    // path.
    exampleTotalcmdInc_ = platform_.toWindowsPath(inc);
    return inc;
}

void FileManagerSetup::useDemoDriveFor(const std::string& file) {
    if (!isExampleCopy(file)) {
        lookupPlatform_.use(nullptr);
        return;
    }
    if (!demoPlatform_) {
        const fs::path drive = pathFromUtf8(inExampleCopy("drive_c"));
        // Without a drive the lookups stay on the real machine, and demoPlatform_ stays null so
        // that the next call tries again.
        if (!host::DemoPlatform::createDrive(drive)) return;
        demoPlatform_ = std::make_unique<host::DemoPlatform>(platform_, drive);
    }
    // The demo platform is kept when another file switches the lookups back, so returning to the
    // example does not create the drive again.
    lookupPlatform_.use(demoPlatform_.get());
}

// ---------------------------------------------------------------------------
// Searches

TcLocator FileManagerSetup::locator() const {
    // The locator works on copies: what a search changes in it reaches the settings only if the
    // caller copies it back, as searchTotalcmdInc does.
    TcLocator where(platform_, *lookup_);
    where.TCInstallDir = installFolder();
    where.LastFile = settings::TextOf(settings_.LastFile);
    return where;
}

std::string FileManagerSetup::exampleTotalcmdInc(const std::string& file) const {
    // The example's wincmd.ini goes with the example's Totalcmd.inc: no
    // installation to look for, and the user is not asked for one.
    return !exampleTotalcmdInc_.empty() && isExampleCopy(file) ? exampleTotalcmdInc_ : std::string();
}

std::string FileManagerSetup::searchTotalcmdInc(Feedback& feedback, TextQuestion& question,
                                                const std::function<void()>& saveSettings) {
    TcLocator where = locator();
    where.saveSettings = [this, &saveSettings](const std::string& installDir) {
        // This runs inside LocateTotalcmdInc, before the assignment at the end of the search, so
        // the folder must be stored here for saveSettings to see it.
        settings_.TCInstallDir = installDir;
        saveSettings();
    };
    // The user is asked for the folder once a run at most.
    std::string found;
    if (!installFolderAsked_) {
        NotedQuestion noted(question);
        found = where.LocateTotalcmdInc(feedback, noted);
        // A search settled by the environment, the registry or the remembered folder asks nothing,
        // which leaves the question available to a later search.
        installFolderAsked_ = noted.asked;
    } else {
        QuietSearch quiet(feedback);
        found = where.LocateTotalcmdInc(quiet, quiet);
    }
    // A folder found through the environment or the registry does not pass through the callback;
    // it enters the settings here, without a save.
    settings_.TCInstallDir = where.TCInstallDir;
    return found;
}

StartFile FileManagerSetup::startFile(const std::string& commandLineFile, bool noInstallation) {
    StartFile start;
    if (!commandLineFile.empty()) {
        start.path = commandLineFile;
    } else {
        TcLocator where = locator();
        if (where.LocateWincmdIni() != IniFileNotFound) start.path = where.strCurrentFile;
    }
    // A command-line file that is missing keeps its path with readable false, so the caller can
    // still name it; the example does not replace it.
    start.readable = !start.path.empty() && start.path != IniFileNotFound && lookup_->FileExists(start.path);
    // Nothing of the file manager on this machine: the example's copy, rather
    // than a question for a wincmd.ini.
    if (!start.readable && noInstallation && commandLineFile.empty()) {
        if (std::string example = prepareExampleCopy(); !example.empty()) {
            start.path = std::move(example);
            // No lookup is needed: prepareExampleCopy has just seen the file on the host.
            start.readable = true;
        }
    }
    return start;
}

}  // namespace mv::tc
