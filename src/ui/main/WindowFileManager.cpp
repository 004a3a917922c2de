/*
 * Finds the Totalcmd.inc that belongs to the file being edited, reads its internal commands and
 * hands them to the window through the callbacks of its environment. locateTotalcmdInc gives a
 * Windows path, which loadCatalogue turns into a host path for loadCatalogueFrom; the example's
 * path goes there unconverted. The base class does the searching and calls back into
 * PromptQuestion when it needs a folder from the user. The status bar is shared with other
 * messages, so the missing-prefix note is remembered as shown and later looked up by its text.
 */
#include "ui/main/WindowFileManager.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <utility>

#include "core/TextId.h"
#include "tc/Catalogue.h"
#include "ui/dialogs/InstallFolderDialog.h"
#include "ui/support/Prompt.h"

namespace mv::ui {

namespace {

// The locator's messages: boxes over the window, in the language's texts.
// The locator's question for the installation folder: typed in or picked.
class PromptQuestion final : public tc::TextQuestion {
public:
    // Keeps only a reference, so the environment must outlive the question; locateTotalcmdInc
    // makes the question on its stack from the window's own member.
    explicit PromptQuestion(const FileManagerEnvironment& env) : env_(env) {}
    std::optional<std::string> askText(int number, const std::string& initial) override {
        frmInstallFolder dialog(
            env_.text(number), QString::fromStdString(initial), env_.text(textNumber(TextId::Browse)),
            [this](const QString& typed) { return pick(typed); }, env_.window);
        dialog.cmdOK->setText(env_.text(1008));
        dialog.cmdCancel->setText(env_.text(1009));
        // A cancelled dialog gives nullopt, which the caller can tell from an accepted but empty
        // folder.
        if (env_.prompt->exec(dialog) != QDialog::Accepted) return std::nullopt;
        return dialog.folder().toStdString();
    }

private:
    // The picker starts at the typed folder when it exists here; the chosen
    // folder comes back as the program stores it.
    QString pick(const QString& typed) const {
        // The typed text is a Windows path and must be converted before the disk is asked. A
        // relative result would be tested against the process's current folder, hence the
        // isAbsolute check below.
        const QFileInfo typedHere(QString::fromStdString(env_.platform->toHostPath(typed.toStdString())));
        const QString start =
            typedHere.isAbsolute() && typedHere.isDir() ? typedHere.absoluteFilePath() : QDir::homePath();
        const QString chosen = env_.prompt->pickFolder(
            env_.window, env_.text(textNumber(TextId::Browse)).remove(QStringLiteral("...")), start);
        // An empty choice means that no folder was picked; it is passed on without conversion.
        return chosen.isEmpty() ? QString()
                                : QString::fromStdString(env_.platform->toWindowsPath(chosen.toStdString()));
    }

    const FileManagerEnvironment& env_;
};

}  // namespace

// The base is built before env_, so it reads the parameter while that is still whole; the move
// comes after. Platform and settings are dereferenced here and must not be null.
WindowFileManager::WindowFileManager(FileManagerEnvironment environment)
    : tc::FileManagerSetup(*environment.platform, *environment.settings,
                           environment.userDataFolder.toStdString(),
                           environment.examplesFolder.toStdString()),
      env_(std::move(environment)) {
    // A Wine prefix's drives are folders the dialogs of the system do not offer.
    QStringList drives;
    for (const auto& [letter, folder] : env_.platform->driveFolders())
        drives << QString::fromStdString(folder);
    env_.prompt->setExtraPlaces(drives);
}

void WindowFileManager::noteMissingDriveLetters() {
    if (!driveLettersUnknown()) return;
    QStatusBar* bar = env_.window->statusBar();
    shownNote_ = env_.text(textNumber(TextId::NoWinePrefix));
    const QString before = bar->currentMessage();
    // showMessage replaces the whole text, so a message already there is put in front: "Ready"
    // becomes "Ready", two spaces, then the note.
    bar->showMessage(before.isEmpty() ? shownNote_ : before + QStringLiteral("  ") + shownNote_);
}

void WindowFileManager::retranslateNote() {
    if (shownNote_.isEmpty()) return;
    QStatusBar* bar = env_.window->statusBar();
    QString shown = bar->currentMessage();
    const QString note = env_.text(textNumber(TextId::NoWinePrefix));
    // Once another message has displaced the note, it must not be brought back by a change of
    // language.
    if (note == shownNote_ || !shown.contains(shownNote_)) return;
    shown.replace(shownNote_, note);
    // The next change of language searches for this text, so it has to match what the bar now
    // shows.
    shownNote_ = note;
    bar->showMessage(shown);
}

QString WindowFileManager::locateTotalcmdInc() {
    // The example's own list is taken first, which avoids both the search and the question.
    if (const std::string inc = exampleTotalcmdInc(env_.currentFile()); !inc.empty())
        return QString::fromStdString(inc);
    PromptQuestion question(env_);
    const std::string found = searchTotalcmdInc(env_.feedback(), question, env_.saveSettings);
    // Once asked, the editor works on without the list and says so.
    if (found.empty() && installFolderAsked()) {
        env_.window->statusBar()->showMessage(env_.text(textNumber(TextId::NoCommandList)));
    } else if (!found.empty() && installFolderAsked()) {
        // statusBar() would make one only to clear it, and it takes room from the panel.
        if (auto* bar = env_.window->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
            bar->clearMessage();
    }
    return QString::fromStdString(found);
}

void WindowFileManager::loadCatalogue() {
    const QString inc = locateTotalcmdInc();
    // When nothing is found, the command box and catalogueEmpty_ keep their former state.
    if (!inc.isEmpty())
        loadCatalogueFrom(QString::fromStdString(env_.platform->toHostPath(inc.toStdString())));
}

void WindowFileManager::loadExampleCatalogue() {
    const std::string inc = prepareExampleCatalogue();
    if (!inc.empty()) loadCatalogueFrom(QString::fromStdString(inc));
}

void WindowFileManager::loadCatalogueFrom(const QString& hostPath) {
    const tc::Catalogue catalogue = tc::LoadTCinternalCommands(hostPath.toStdString());
    catalogueEmpty_ = catalogue.entries.empty();
    // The entries belong to the local catalogue, so the receiver must copy what it wants to keep.
    // This runs even after a read error, and before the message box, so the list and the flag
    // already agree while the box is open.
    env_.showCatalogue(catalogue.entries);
    if (catalogue.error) {
        const std::string text =
            tc::CatalogueErrorText(*catalogue.error, env_.platform->toWindowsPath(hostPath.toStdString()),
                                   [this](int n) { return env_.text(n).toStdString(); });
        env_.prompt->message(env_.window,
                             messageBox(TextId::ErrorInFile, QString::fromStdString(text), MessageIcon::Error,
                                        MessageButtons::Ok, {}, Answer::None));
    }
}

}  // namespace mv::ui
