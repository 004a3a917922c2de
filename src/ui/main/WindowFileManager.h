#pragma once
// The file-manager setup as the main window uses it: the question for the
// installation folder through the prompt, the command catalogue into the
// property panel's command box (a file that cannot be read is reported), and
// the status bar's word when the user gave no folder that holds it.
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "tc/FileManagerSetup.h"

class QMainWindow;

namespace mv::tc {
struct CatalogueEntry;
}

namespace mv::ui {

class Prompt;

// What the setup needs of the window; every member is set.
struct FileManagerEnvironment {
    QMainWindow* window = nullptr;  // parent of the questions; its status bar
    Prompt* prompt = nullptr;
    const host::Platform* platform = nullptr;  // stored paths to this machine's and back
    settings::Settings* settings = nullptr;
    QString userDataFolder;  // see MainWindowOptions
    QString examplesFolder;
    std::function<QString(int)> text;          // texts by number
    std::function<Feedback&()> feedback;       // the window's messages, once it has them
    std::function<std::string()> currentFile;  // the file being edited (Windows path)
    std::function<void()> saveSettings;        // every setting, once the user named the installation folder
    // The internal commands the property panel's command box offers.
    std::function<void(const std::vector<tc::CatalogueEntry>&)> showCatalogue;
};

class WindowFileManager final : public tc::FileManagerSetup {
public:
    explicit WindowFileManager(FileManagerEnvironment environment);

    // No internal commands in the command box: none read yet, or none in the file.
    bool catalogueEmpty() const { return catalogueEmpty_; }
    // Totalcmd.inc for the file being edited (Windows path), or "": the
    // example's own for the example's copy; else searched for, the user asked
    // for the folder at most once a run.
    QString locateTotalcmdInc();
    // The command box's list from the Totalcmd.inc found by locateTotalcmdInc.
    void loadCatalogue();
    // The same from the example copy's Totalcmd.inc (no installation here).
    void loadExampleCatalogue();
    // Says in the status bar, beside what it already says, that Windows paths
    // cannot be checked when there is no Wine prefix to look in.
    void noteMissingDriveLetters();
    // The note, while the status bar still shows it, in the current language.
    void retranslateNote();
    // The command box's list replaced by the catalogue of the file at hostPath.
    void loadCatalogueFrom(const QString& hostPath);

private:
    FileManagerEnvironment env_;
    bool catalogueEmpty_ = true;
    QString shownNote_;  // the no-prefix note as last shown
};

}  // namespace mv::ui
