// The editor and the user's files: what a save, an export and a restore may
// and may not do, driven through the window as a user drives it.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/Profile.h"
#include "support/MainWindowMachine.h"
#include "ui/dialogs/RestoreBackupDialog.h"
#include "ui/main/MainWindow.h"

using namespace mv;
using namespace mv::ui;
using mv::ui::test::child;
using mv::ui::test::editFirstCaption;
using mv::ui::test::FakePrompt;
using mv::ui::test::readAll;
using mv::ui::test::writeAll;

namespace {

// Runs the main window against real files in temporary places and checks what reaches the disk,
// which questions come up and where the file dialogs open. A test sets up the machine's files and
// settings, queues the expected answers in the order they are needed, starts the window and
// triggers its menu actions. It then reads the files back and looks at the prompt's record of what
// was asked. Questions that belong to the start must be queued before start() is called. This text
// is the default configuration: an installation folder, a menu of two items and a foreign section.
const char* const SafetyIni =
    "[Configuration]\r\n"
    "InstallDir=C:\\Tools\\TotalCmd\r\n"
    "[user]\r\n"
    "menu1=Notepad\r\n"
    "cmd1=%windir%\\notepad.exe\r\n"
    "menu2=Compare by content\r\n"
    "cmd2=cm_CompareFilesByContent\r\n"
    "[left]\r\n"
    "path=C:\\\r\n";

// The shared machine with this file's wincmd.ini.
struct Machine : mv::ui::test::Machine {
    // The arguments are in the reverse order of the base's, so that a test can give just its own
    // file text. Without arguments it is an installed machine with the two-item menu.
    explicit Machine(const std::string& ini = SafetyIni, bool installed = true)
        : mv::ui::test::Machine(installed, ini) {}
};

}  // namespace

class TestFileSafety : public QObject {
    Q_OBJECT
private slots:
    void nothingToSaveExportsNothing();
    void exportAsksBeforeCreatingAFile();
    void fileDialogsStartInAFolderThatExists();
    void firstSaveKeepsABackupThatCanBeRestored();
    void settingsThatCannotBeWrittenAreReportedOnce();
    void exampleShowsLiveAndBrokenLinksOnItsDemoDrive();
    void installationFolderCanBePicked();
    void messagesInTheChosenLanguage();
};

// What the editor composes itself, and why the file layers refuse a file,
// in the language of the window.
void TestFileSafety::messagesInTheChosenLanguage() {
    // Writes the language choice, with the path in Windows form. It must run before start(). The
    // stream is a temporary, so the file is flushed and closed when the statement ends.
    auto german = [](Machine& machine) {
        std::ofstream(machine.settingsFile(), std::ios::binary)
            << "[StartMenuSettings]\r\nUseDefaultLanguage=0\r\n[Common]\r\nLanguageFile="
            << machine.platform->toWindowsPath(MENUVANE_SOURCE_ROOT "/lang/Deutsch.lng") << "\r\n";
    };
    {
        // The question for the installation folder.
        Machine first;
        german(first);
        // Without this file in the configured folder the start asks where the installation is.
        std::filesystem::remove(first.wine.hostPath("C:\\Tools\\TotalCmd\\TOTALCMD.INC"));
        QStringList buttons;
        // The button texts are read inside the callback, while the dialog exists; it runs during
        // start() below.
        first.prompt.expectDialog("frmInstallFolder", [&](QDialog& d) {
            buttons << child<QPushButton>(d, "cmdOK")->text() << child<QPushButton>(d, "cmdCancel")->text();
            return FakePrompt::click("cmdCancel")(d);
        });
        // Cancelling may bring further messages during the start. They are not what this block
        // tests, so they get a plain OK.
        first.prompt.answerUnexpectedMessages(Answer::Ok);
        auto window = first.start();
        QCOMPARE(buttons, (QStringList{"OK", "Abbrechen"}));
    }
    Machine m;
    german(m);
    auto w = m.start();
    QCOMPARE(child<QAction>(*w, "mnuFileExportMenu")->text(), QString("E&xportieren..."));

    // The file dialogs are named after their menu entries.
    m.prompt.expectSaveFile(QString());
    child<QAction>(*w, "mnuFileExportMenu")->trigger();
    // The title is the menu entry "E&xportieren..." without the mnemonic sign and the dots.
    QCOMPARE(m.prompt.records().last().file.title, QString("Exportieren"));
    m.prompt.expectOpenFile(QString());
    child<QAction>(*w, "mnuFileImportMenu")->trigger();
    QCOMPARE(m.prompt.records().last().file.title, QString("Importieren"));

    // A save over a file another program has changed.
    writeAll(m.ini(), readAll(m.ini()) + "[Shutdown]\r\nWritten=1\r\n");
    editFirstCaption(*w, "Changed");
    m.prompt.expectMessageContaining(QString::fromUtf8("von einem anderen Programm geändert"), Answer::No);
    child<QAction>(*w, "mnuFileSave")->trigger();
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    // The expected fragment covers the first part of the message; the question that follows it is
    // checked here on the recorded text.
    QString shown = QString::fromStdString(m.prompt.messages().last().text);
    QVERIFY2(shown.contains(QString::fromUtf8("Soll sie mit dem bearbeiteten Menü überschrieben werden?")),
             qPrintable(shown));

    // A file this program cannot read.
    mv::test::TempDir out;
    const std::string bigEndian = out.file("menu.ini");
    // The length is given because the text holds zero bytes: 2 bytes of byte order mark and 6
    // characters of 2 bytes make 14. Without it the string would end before the first zero.
    writeAll(bigEndian, std::string("\xFE\xFF\0[\0u\0s\0e\0r\0]", 14));
    m.prompt.expectOpenFile(QString::fromStdString(bigEndian));
    m.prompt.expectMessageContaining(
        QString::fromUtf8("kann nicht gelesen werden: sie ist in UTF-16 Big-Endian"), Answer::Ok);
    child<QAction>(*w, "mnuFileImportMenu")->trigger();
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    // The save was declined, so the edit is still unsaved; a question about it at the end of the
    // test is answered with No.
    m.prompt.answerUnexpectedMessages(Answer::No);
}

void TestFileSafety::installationFolderCanBePicked() {
    Machine m;
    std::filesystem::remove(m.wine.hostPath("C:\\Tools\\TotalCmd\\TOTALCMD.INC"));
    // A second installation whose command list has one entry, which is the count the combo box
    // must show after the start.
    m.wine.writeFile("C:\\Other\\TC\\TOTALCMD.INC", "cm_Exit=24340;Exit\r\n");
    // Browse fills in the folder from the picker queued below, then OK accepts it, and the result
    // of OK is the dialog's result.
    m.prompt.expectDialog("frmInstallFolder", [](QDialog& d) {
        FakePrompt::click("cmdBrowse")(d);
        return FakePrompt::click("cmdOK")(d);
    });
    m.prompt.expectFolder(QString::fromStdString(m.wine.hostPath("C:\\Other\\TC").string()));
    auto w = m.start();
    QCOMPARE(child<QComboBox>(*w, "cboCommandList")->count(), 1);
    // The picker gave a host path; the settings must hold it in Windows form.
    QCOMPARE(QString::fromStdString(*w->settings().TCInstallDir), QString("C:\\Other\\TC"));
    // Found in the end: no status bar, which would take the panel's last row.
    QVERIFY(!w->findChild<QStatusBar*>());
    m.prompt.expectDialog("frmExport", FakePrompt::click("cmdOk"));
    child<QAction>(*w, "mnuFileExportToTotalcmdinc")->trigger();
    // A successful export must not bring the status bar up either.
    QVERIFY(!w->findChild<QStatusBar*>());
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestFileSafety::exampleShowsLiveAndBrokenLinksOnItsDemoDrive() {
    Machine m({}, false);
    // Set before start(), which falls back to the example when no installation is found.
    m.examples = QStringLiteral(MENUVANE_EXAMPLES);
    // No folder given for the file manager: the example.
    m.prompt.expectDialog("frmInstallFolder", mv::ui::test::FakePrompt::click("cmdCancel"))
        .expectMessage(TextId::TotalcmdIncNotFound, Answer::Ok);
    auto w = m.start();
    QVERIFY2(w->windowTitle().endsWith(QStringLiteral("[Example]")), qPrintable(w->windowTitle()));
    // The demo drive must lie under the user's own folder, so the window works on a copy and not
    // on the shipped example.
    QVERIFY(
        QFileInfo(QDir(QString::fromStdString(m.user.path().string())).filePath("example/drive_c/Windows"))
            .isDir());
    // Image names by caption. A caption that is not in the menu yields an empty name below, so the
    // compare fails instead of reading something invalid.
    std::map<std::string, std::string> images;
    // The link status is asked for explicitly per item, so the result does not depend on which
    // rows the window has drawn.
    w->document().tree().forEach(
        [&](MenuNode& n) { images[n.text] = w->document().ensureLinkStatus(n).image; });
    QCOMPARE(QString::fromStdString(images["Notepad"]), QString("externalcommand"));
    QCOMPARE(QString::fromStdString(images["Calculator"]), QString("externalcommand"));
    QCOMPARE(QString::fromStdString(images["Command prompt here"]), QString("externalcommand"));
    QCOMPARE(QString::fromStdString(images["Portable tools folder"]), QString("folderlink"));
    QCOMPARE(QString::fromStdString(images["Project website"]), QString("externalcommand"));
    // Kept broken on purpose.
    QCOMPARE(QString::fromStdString(images["Old editor (removed)"]), QString("brokenlink"));
    QCOMPARE(QString::fromStdString(images["Item without a command"]), QString("brokenlink"));
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestFileSafety::settingsThatCannotBeWrittenAreReportedOnce() {
    Machine m;
    // An ordinary file stands where the settings path needs a folder, so creating the settings
    // file below it must fail.
    const std::string blocker = m.program.write("not-a-folder", "");
    m.settingsFileOverride = QString::fromStdString(blocker + "/veltrix editors.ini");
    // The first failed write (the toolbar's state, at start) says why; later ones stay quiet.
    m.prompt.expectMessage(
        [](const MessageRequest& r) {
            // Both the number and the text are matched: the message has to name the path that
            // failed, not merely say that saving did not work.
            return r.number == textNumber(TextId::SettingsNotSaved) &&
                   QString::fromStdString(r.text).contains("not-a-folder");
        },
        Answer::Ok);
    auto w = m.start();
    child<QAction>(*w, "mnuViewToolbar")->trigger();
    child<QAction>(*w, "mnuViewToolbar")->trigger();
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    // The list covers the whole run, so a second report from either toolbar switch would show up
    // here.
    QCOMPARE(m.prompt.messageNumbers(), QList<int>{textNumber(TextId::SettingsNotSaved)});
}

void TestFileSafety::nothingToSaveExportsNothing() {
    // A menu of only a stray closing line reads as empty and changed.
    Machine m("[user]\r\nmenu1=--\r\n");
    // Taken before the start, so the compare below would also catch a write during the start.
    const std::string inc = readAll(m.wine.hostPath("C:\\Tools\\TotalCmd\\TOTALCMD.INC").string());
    auto w = m.start();
    // No edit was made; the menu counts as changed from reading alone, which is what lets Save be
    // triggered at all.
    QVERIFY(w->blnChanged());
    // NothingToSave, and then no export question (ExportChanges) and no export.
    m.prompt.expectMessage(TextId::NothingToSave, Answer::Ok);
    child<QAction>(*w, "mnuFileSave")->trigger();
    QCOMPARE(readAll(m.wine.hostPath("C:\\Tools\\TotalCmd\\TOTALCMD.INC").string()), inc);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    m.prompt.answerUnexpectedMessages(Answer::No);
}

void TestFileSafety::exportAsksBeforeCreatingAFile() {
    Machine m;
    auto w = m.start();
    mv::test::TempDir out;
    // The folder is new and empty, so the name surely refers to no file.
    const QString typo = QString::fromStdString(out.file("exportd.ini"));
    m.prompt.expectSaveFile(typo);
    m.prompt.expectMessage(
        [&](const MessageRequest& r) {
            return r.number == textNumber(TextId::CreateMissingFile) &&
                   QString::fromStdString(r.text).contains("exportd.ini");
        },
        Answer::No);
    child<QAction>(*w, "mnuFileExportMenu")->trigger();
    // After No nothing may be left behind, not even an empty file.
    QVERIFY(!QFileInfo::exists(typo));

    // The same name once more, now with Yes: the first refusal must not be remembered.
    m.prompt.expectSaveFile(typo);
    m.prompt.expectMessage(TextId::CreateMissingFile, Answer::Yes);
    child<QAction>(*w, "mnuFileExportMenu")->trigger();
    QVERIFY(readAll(typo.toStdString()).find("menu1=Notepad") != std::string::npos);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestFileSafety::fileDialogsStartInAFolderThatExists() {
    Machine m;
    m.wine.writeFile("C:\\Other\\wincmd.ini", "[user]\r\nmenu1=Elsewhere\r\n");
    auto w = m.start();
    // A file of another folder is open: Open, Import and Export start in the
    // file manager's folder (TCInstallDir) all the same.
    w->document().strCurrentFile = "C:\\Other\\wincmd.ini";
    // Qt names folders with forward slashes, so the expected path is brought into that form before
    // the compare.
    const QString installed =
        QDir::fromNativeSeparators(QString::fromStdString(m.wine.hostPath("C:\\Tools\\TotalCmd").string()));
    m.prompt.expectOpenFile({});
    child<QAction>(*w, "mnuFileImportMenu")->trigger();
    // The last record is the picker that the trigger just opened, so it has to be read before the
    // next action.
    QCOMPARE(m.prompt.records().last().file.initialFolder, installed);
    m.prompt.expectSaveFile({});
    child<QAction>(*w, "mnuFileExportMenu")->trigger();
    QCOMPARE(m.prompt.records().last().file.initialFolder, installed);
    m.prompt.expectOpenFile({});
    child<QAction>(*w, "mnuFileOpen")->trigger();
    QCOMPARE(m.prompt.records().last().file.initialFolder, installed);

    // No file and an installation folder that does not exist: the home folder,
    // never the Windows path itself.
    w->document().strCurrentFile.clear();
    // No such folder exists on this machine, which leaves neither the open file nor the setting to
    // start from.
    w->settings().TCInstallDir = "C:\\Program Files\\Totalcmd\\";
    m.prompt.expectOpenFile({});
    child<QAction>(*w, "mnuFileOpen")->trigger();
    QCOMPARE(m.prompt.records().last().file.initialFolder, QDir::homePath());
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestFileSafety::firstSaveKeepsABackupThatCanBeRestored() {
    Machine m;
    auto w = m.start();
    // No copy yet.
    m.prompt.expectMessage(TextId::NoBackups, Answer::Ok);
    child<QAction>(*w, "mnuFileRestoreBackup")->trigger();

    editFirstCaption(*w, "Renamed");
    // Asked after the menu has been written; No keeps the export out of this test.
    m.prompt.expectMessage(TextId::ExportChanges, Answer::No);
    child<QAction>(*w, "mnuFileSave")->trigger();
    QVERIFY(readAll(m.ini()).find("menu1=Renamed") != std::string::npos);
    editFirstCaption(*w, "Again");
    m.prompt.expectMessage(TextId::ExportChanges, Answer::No);
    child<QAction>(*w, "mnuFileSave")->trigger();
    // Two saves but one copy: the file is copied at the first save, when it still held the
    // original menu, and not again at the second.
    QCOMPARE(QDir(QString::fromStdString(m.backups.path().string())).entryList(QDir::Files).size(), 1);

    // The copy lists with its items; taking it back is an import: nothing written.
    const std::string saved = readAll(m.ini());
    m.prompt.expectDialog("frmRestoreBackup", [](QDialog& d) {
        auto* list = d.findChild<QTreeWidget*>("lstBackups");
        // Column 2 holds the number of items, 2 for Notepad and Compare by content. On a mismatch
        // 0 rejects the dialog, nothing is restored and the caption compare after it fails.
        if (!list || list->topLevelItemCount() != 1 || list->topLevelItem(0)->text(2) != QLatin1String("2"))
            return 0;
        d.accept();
        return int(QDialog::Accepted);
    });
    child<QAction>(*w, "mnuFileRestoreBackup")->trigger();
    // The caption from before both edits, neither Renamed nor Again.
    QCOMPARE(QString::fromStdString(w->document().RootNode()->children.front()->text), QString("Notepad"));
    QVERIFY(w->blnChanged());
    // The restored menu is in the window alone until the next save; the disk still holds the text
    // taken before the dialog.
    QCOMPARE(readAll(m.ini()), saved);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));

    m.prompt.expectMessage(TextId::ExportChanges, Answer::No);
    // This save puts the restored menu into the file, and it raises no question about a change by
    // another program.
    child<QAction>(*w, "mnuFileSave")->trigger();
    // The section is written anew at the end of the file, holding the old menu.
    QVERIFY(readAll(m.ini()).find("[user]\r\nmenu1=Notepad\r\ncmd1=%windir%\\notepad.exe\r\n"
                                  "menu2=Compare by content\r\n") != std::string::npos);
}

QTEST_MAIN(TestFileSafety)
#include "tst_filesafety.moc"
