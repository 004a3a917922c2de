// The main window driven as a user drives it: a Wine-style prefix holding the
// file manager's files, a temporary program folder for the settings, and the
// scripted prompt answering every dialog.
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Profile.h"
#include "support/FakePrompt.h"
#include "support/MainWindowMachine.h"
#include "support/TempDir.h"
#include "support/WinePrefix.h"
#include "ui/main/MainWindow.h"
#include "ui/support/ProgressPanel.h"
#include "ui/tree/MenuTreeModel.h"

using namespace mv;
using namespace mv::ui;
using mv::ui::test::FakePrompt;
using namespace mv::ui::test;

// Drives a real main window against a throwaway machine and checks what the user would see and
// what ends up on disk. A test prepares the machine's files, registry values and arguments,
// creates the window, then triggers its actions or edits the tree through shared helpers. Dialogs
// are answered by the machine's scripted prompt, so the expected question and its answer are
// queued before the action that raises it. Results are read back from the title, the widgets, the
// settings file and the menu files. Tests share no state, as each builds its own machine; a second
// start on the same machine stands for the next run of the program.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs these slots in the order they are declared, and a slot ending in _data supplies
    // the rows for the test of the same name. A test function that is not listed here as a private
    // slot is not run.
    void startUpModesAndTitles_data();
    void startUpModesAndTitles();
    void fileNamedOnTheCommandLine();
    void missingFileNamedOnTheCommandLine();
    void unreadableFileKeepsTheRootCaptionOfTheMode_data();
    void unreadableFileKeepsTheRootCaptionOfTheMode();
    void missingWincmdIniAsksThenEnds();
    void missingWincmdIniOpenChosen();
    void noInstallationOpensExampleCopy();
    void noInstallationTakesTheFolderGivenWhenAsked();
    void modeSwitchAnswers();
    void openAndSave();
    void saveAsksWhenFileChangedOnDisk();
    void failedSaveKeepsChanges();
    void redirectedSectionIsFollowed();
    void exportAndImportMenu();
    void exportIntoEditedFileAsksWhenChangedOnDisk();
    void importMissingFile();
    void exportToTotalcmdIncThroughDialog();
    void saveWithUnsavedChangesBeforeExport();
    void recentFiles();
    void recentFileCaptionKeepsAmpersand();
    void toolbarToggleAndLayout();
    void directoryModeLayout();
    void shutdownWritesGeometry();
    void closeCancelKeepsWindow();
    void languageFileChangesMenuCaption();
    void menusAndToolbarAsDesigned();
    void donationAtFirstActivation();
    void totalcmdIncAskedForWhenNotFound();
    void toolbarButtonsRunTheirCommands();
    void helpAndViewCommands();
    void messageDuringReadShowsNoStaleRows();
    void catalogueReloadKeepsShownCommand();
    void catalogueSearchAfterOwnDialogsOnly();
};

// A row gives the arguments, the mode number (1 is the Start Menu, 0 the Directory Menu), the
// start of the title, whether the mode list is offered and the first caption in the tree. The
// first caption shows which menu section was really read, which the mode number alone would not
// prove.
void TestMainWindow::startUpModesAndTitles_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("modeListShown");
    QTest::addColumn<QString>("firstCaption");
    QTest::newRow("none") << QStringList{} << 1 << "Veltrix Menuvane " << true << "Programs";
    QTest::newRow("s without slash") << QStringList{"s"} << 1 << "Veltrix Menuvane " << true << "Programs";
    QTest::newRow("/D upper case") << QStringList{"/D"} << 0 << "Veltrix Menuvane " << true << "Tools";
    // The trailing "o" ties the window to one menu: the title names that editor and the mode list
    // is hidden. Compare "/D", which selects the same mode as "/do" but leaves the list available.
    QTest::newRow("/so single") << QStringList{"/so"} << 1 << "Veltrix Start Menu Editor " << false
                                << "Programs";
    QTest::newRow("/do single") << QStringList{"/do"} << 0 << "Veltrix Directory Menu Editor " << false
                                << "Tools";
    // Any first word starting with "/d" or "/s" selects the mode.
    QTest::newRow("/dir") << QStringList{"/dir"} << 0 << "Veltrix Menuvane " << true << "Tools";
    QTest::newRow("/start") << QStringList{"/Start"} << 1 << "Veltrix Menuvane " << true << "Programs";
}

// Runs once for each row above on a new machine. It also checks that starting up leaves the
// document unchanged, so that Save stays disabled until something is edited.
void TestMainWindow::startUpModesAndTitles() {
    QFETCH(QStringList, arguments);
    QFETCH(int, mode);
    QFETCH(QString, prefix);
    QFETCH(bool, modeListShown);
    QFETCH(QString, firstCaption);
    Machine m;
    // The arguments have to be in place before start(), because the mode is already decided when
    // the window comes back from it.
    m.arguments = arguments;
    auto w = m.start();
    QCOMPARE(w->intProgramMode(), mode);
    QCOMPARE(w->windowTitle(), prefix + "4.00  -    " + IniWin);
    QCOMPARE(caption(*w, 0), firstCaption);
    QCOMPARE(child<QComboBox>(*w, "cboProgramMode")->isVisibleTo(w.get()), modeListShown);
    QCOMPARE(child<QAction>(*w, "lastsep")->isVisible(), modeListShown);
    // The list order is the reverse of the mode numbers: index 0 is the Start Menu, mode 1, and
    // index 1 is the Directory Menu, mode 0. Code that passes the index on as the mode would swap
    // the two menus.
    QCOMPARE(child<QComboBox>(*w, "cboProgramMode")->currentIndex(), mode == 1 ? 0 : 1);
    QCOMPARE(child<QAction>(*w, "mnuFileExportToTotalcmdinc")->isVisible(), mode == 1);
    // The mode of the command line is not remembered.
    QCOMPARE(m.setting("Common", "ProgramMode"), std::string("<none>"));
    QVERIFY(!w->blnChanged());
    QVERIFY(!child<QAction>(*w, "mnuFileSave")->isEnabled());
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// A file named after the mode switch is opened in place of the configured one. Its caption
// "Elsewhere" occurs only in the temporary file, so finding it in the tree proves which file was
// read.
void TestMainWindow::fileNamedOnTheCommandLine() {
    Machine m;
    mv::test::TempDir elsewhere;
    const std::string other =
        elsewhere.write("menus/other.ini", "[DirMenu]\r\nmenu1=Elsewhere\r\ncmd1=cd C:\\\r\n");
    m.arguments = {"/d", QString::fromStdString(other)};
    auto w = m.start();
    QCOMPARE(w->intProgramMode(), 0);
    QCOMPARE(caption(*w, 0), QString("Elsewhere"));
    // The stored command line keeps the switch only; the file name is held in strCurrentFile.
    QCOMPARE(w->strCommandLine(), QString("/d"));
    // The window holds the path in Windows form while the temporary folder is a host path.
    // Converting it back and asking whether both name the same file avoids comparing two spellings
    // of one path.
    QVERIFY(std::filesystem::equivalent(m.platform->toHostPath(w->strCurrentFile().toStdString()), other));
    QVERIFY(w->windowTitle().endsWith(w->strCurrentFile()));
}

void TestMainWindow::unreadableFileKeepsTheRootCaptionOfTheMode_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("rootCaption");
    QTest::newRow("Directory Menu") << "/d"
                                    << "Total Commander Directory Menu";
    QTest::newRow("Start Menu") << "/s"
                                << "Total Commander Start Menu";
}

// When reading fails, the tree must still have a root, and its caption has to fit the mode asked
// for. Both modes are tried, because a caption left at one fixed default would pass in one of
// them.
void TestMainWindow::unreadableFileKeepsTheRootCaptionOfTheMode() {
    QFETCH(QString, mode);
    QFETCH(QString, rootCaption);
    Machine m;
    mv::test::TempDir elsewhere;
    // Found, but not a file this program reads.
    const std::string other = elsewhere.write("menus/other.ini", std::string("\xFE\xFF\0[\0D", 6));
    m.arguments = {mode, QString::fromStdString(other)};
    m.prompt.expectMessageContaining("UTF-16 big-endian", Answer::Ok);
    auto w = m.start();
    auto* model = qobject_cast<MenuTreeModel*>(child<QTreeView>(*w, "TreeView1")->model());
    QVERIFY(w->document().RootNode());
    QCOMPARE(model->indexOf(w->document().RootNode()).data().toString(), rootCaption);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// A file that does not exist is reported, then another may be picked; declining that as well ends
// the program. The window must not take on the name of the file it could not open.
void TestMainWindow::missingFileNamedOnTheCommandLine() {
    Machine m;
    mv::test::TempDir elsewhere;
    const QString given = QString::fromStdString(elsewhere.file("typo.ini"));
    m.arguments = {"/d", given};
    // make() is used here instead of start(), since the handler below needs the window while the
    // first message is open and the spy has to be connected before the window is shown.
    auto w = m.make();
    // Filled in by the handler, so that the root caption is checked as it stood while the message
    // was on screen, not as it is after the program has been told to end.
    QString rootShown;
    m.prompt.expectMessage(
        [&](const MessageRequest& r) {
            auto* model = qobject_cast<MenuTreeModel*>(w->findChild<QTreeView*>("TreeView1")->model());
            rootShown = model->indexOf(w->document().RootNode()).data().toString();
            return r.number == textNumber(TextId::FileNotFound) &&
                   QString::fromStdString(r.text).contains(given);
        },
        Answer::Ok);
    // An empty file name stands for a cancelled file dialog.
    m.prompt.expectOpenFile({});
    // Connected before show(), as the request to end may come at any point of the first activation
    // and a spy created later would miss it.
    QSignalSpy ended(w.get(), &frmMain::programEndRequested);
    w->show();
    // Waits in steps of 10 ms, 200 times at most, so about two seconds, and stops as soon as the
    // signal arrives. The events processed while waiting are what let the first activation run.
    for (int i = 0; i < 200 && ended.isEmpty(); ++i) QTest::qWait(10);
    QCOMPARE(ended.size(), 1);
    QVERIFY(!w->windowTitle().contains(QStringLiteral("typo")));
    QVERIFY(w->strCurrentFile().isEmpty());
    QCOMPARE(rootShown, QString("Total Commander Directory Menu"));
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// The registry names a settings file that is not there. The user is told, offered a file dialog
// and, on cancelling it, the program ends before its first activation is complete.
void TestMainWindow::missingWincmdIniAsksThenEnds() {
    Machine m;
    m.wine.setUserValue(TcKey, "IniFileName", "C:\\Tools\\TotalCmd\\gone.ini");
    auto w = m.make();
    // Nothing read yet: nothing to save.
    bool saveEnabled = true;
    m.prompt
        .expectMessage(
            [&](const MessageRequest& r) {
                saveEnabled = w->findChild<QToolButton*>("Save")->defaultAction()->isEnabled() ||
                              w->findChild<QAction*>("mnuFileSave")->isEnabled();
                return r.number == textNumber(TextId::WincmdIniNotFound);
            },
            Answer::Ok)
        .expectOpenFile({});
    QSignalSpy ended(w.get(), &frmMain::programEndRequested);
    w->show();
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(!saveEnabled);
    QVERIFY(!w->firstActivationDone());
    QVERIFY(!w->isVisible());
    QCOMPARE(m.prompt.messages().first().icon, MessageIcon::Warning);
    // With no file open the title stops after the separator. A file name here would mean that the
    // missing file had been taken as current.
    QCOMPARE(w->windowTitle(), QString("Veltrix Menuvane 4.00  -    "));
    // Ended without the closing steps: no window geometry stored.
    QCOMPARE(m.setting("StartMenuSettings", "MainWindowMaxmized"), std::string("0"));
    // The stored width is still the 7500 expected for a run that skipped the closing steps;
    // closing normally writes the real size, as shutdownWritesGeometry checks.
    QCOMPARE(m.setting("StartMenuSettings", "MainWindowWidth"), std::string("7500"));
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// The same missing file, but this time the user picks an existing one. Start-up then carries on as
// usual, and the chosen file is remembered as the last file.
void TestMainWindow::missingWincmdIniOpenChosen() {
    Machine m;
    m.wine.setUserValue(TcKey, "IniFileName", "C:\\Tools\\TotalCmd\\gone.ini");
    m.prompt.expectMessage(TextId::WincmdIniNotFound, Answer::Ok)
        .expectOpenFile(QString::fromStdString(m.ini()));
    auto w = m.start();
    QCOMPARE(caption(*w, 0), QString("Programs"));
    // Records are kept in the order the prompts appeared: number 0 is the message about the
    // missing file and number 1 the file dialog whose filter is checked.
    QCOMPARE(m.prompt.records().at(1).file.filter, QString("Wincmd.ini (*.ini);;All Files (*.*)"));
    QCOMPARE(m.setting("Common", "LastFile"), w->strCurrentFile().toStdString());
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// With nothing installed and no folder given, the editor works on a copy of the bundled example in
// the user's folder. The test follows that copy through start-up, an export and a second start,
// and checks that the bundled Totalcmd.inc gains no user commands.
void TestMainWindow::noInstallationOpensExampleCopy() {
    Machine m(false);
    m.examples = QStringLiteral(MENUVANE_EXAMPLES);
    const std::string bundled = readAll((m.examples + "/wincmd.ini").toStdString());
    // Guards the comparison with the copy further down: had the bundled file not been found, two
    // empty texts would count as equal.
    QVERIFY(!bundled.empty());
    // The file manager's folder is asked for first; the example only when none is given.
    m.prompt.expectDialog("frmInstallFolder", FakePrompt::click("cmdCancel"))
        .expectMessage(TextId::TotalcmdIncNotFound, Answer::Ok);
    auto w = m.start();
    const std::string copy = m.user.file("example/wincmd.ini");
    QVERIFY(std::filesystem::equivalent(m.platform->toHostPath(w->strCurrentFile().toStdString()), copy));
    QCOMPARE(readAll(copy), bundled);
    QVERIFY(w->document().RootNode()->children.size() > 0);
    QVERIFY(child<QComboBox>(*w, "cboCommandList")->count() > 0);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));

    // Exporting the example's Start Menu goes to the example's Totalcmd.inc, without asking.
    const std::string incCopy = m.user.file("example/Totalcmd.inc");
    m.prompt.expectDialog("frmExport", FakePrompt::click("cmdOk"));
    child<QAction>(*w, "mnuFileExportToTotalcmdinc")->trigger();
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    QVERIFY(readAll(incCopy).find("cm_usermenu11=711;Compare by content\r\n") != std::string::npos);
    QCOMPARE(readAll((m.examples + "/Totalcmd.inc").toStdString()).find("cm_usermenu"), std::string::npos);

    // A copy the user has edited is kept on the next start.
    w.reset();
    // The window of the first run is already gone, so this edit happens between two runs. The
    // second start must find the copy present and leave it alone; copying the example again would
    // bring back the bundled captions instead of "Mine".
    writeAll(copy, "[user]\r\nmenu1=Mine\r\n");
    Machine* same = &m;
    m.prompt.expectDialog("frmInstallFolder", FakePrompt::click("cmdCancel"))
        .expectMessage(TextId::TotalcmdIncNotFound, Answer::Ok);
    auto again = same->start();
    QCOMPARE(caption(*again, 0), QString("Mine"));
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// Nothing of the file manager on this machine, and its folder given when
// asked: that folder is used, not the example.
void TestMainWindow::noInstallationTakesTheFolderGivenWhenAsked() {
    Machine m(false);
    m.examples = QStringLiteral(MENUVANE_EXAMPLES);
    m.wine.writeFile("C:\\Apps\\TC\\Totalcmd.inc", TotalcmdInc);
    m.prompt
        .expectDialog("frmInstallFolder",
                      [](QDialog& d) {
                          auto* folder = d.findChild<QLineEdit*>("txtFolder");
                          folder->selectAll();
                          QTest::keyClicks(folder, "C:\\Apps\\TC");
                          QTest::mouseClick(d.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
                          return d.result();
                      })
        .expectMessage(TextId::WincmdIniNotFound, Answer::Ok)
        .expectOpenFile({});
    auto w = m.start();
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    // The folder holds Totalcmd.inc but no settings file. The command list is therefore filled
    // from the folder given, although the question about Wincmd.ini was still raised and its file
    // dialog cancelled.
    QVERIFY(child<QComboBox>(*w, "cboCommandList")->count() > 0);
    QCOMPARE(m.setting("Common", "TCInstallDir"), std::string("C:\\Apps\\TC"));
    QVERIFY(!std::filesystem::exists(m.user.file("example/wincmd.ini")));
}

// Tries each answer to the save question when the mode is changed with unsaved edits. Cancel must
// leave everything as it was, No drops the edit and Yes writes it; only the last two change the
// mode.
void TestMainWindow::modeSwitchAnswers() {
    Machine m;
    auto w = m.start();
    auto* modes = child<QComboBox>(*w, "cboProgramMode");
    // The tree model stays consistent through every reread below.
    QAbstractItemModelTester tester(child<QTreeView>(*w, "TreeView1")->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);

    editFirstCaption(*w, "Changed");
    m.prompt.expectMessage(TextId::SaveChangesTo, Answer::Cancel);
    // Setting the index from code does not emit activated(), which Qt reserves for a choice made
    // by the user. The test therefore emits the signal itself, after moving the index as a real
    // click would.
    modes->setCurrentIndex(1);
    emit modes->activated(1);
    QCOMPARE(w->intProgramMode(), 1);
    // On Cancel the list has already moved to index 1, so the window has to put it back to 0.
    // Otherwise it would show the Directory Menu above a Start Menu tree.
    QCOMPARE(modes->currentIndex(), 0);
    QVERIFY(w->blnChanged());
    QCOMPARE(caption(*w, 0), QString("Changed"));

    m.prompt.expectMessage(TextId::SaveChangesTo, Answer::No);
    modes->setCurrentIndex(1);
    emit modes->activated(1);
    QCOMPARE(w->intProgramMode(), 0);
    QCOMPARE(caption(*w, 0), QString("Tools"));
    QVERIFY(!w->blnChanged());
    // A switch made in the list is stored for the next run, unlike a mode given on the command
    // line.
    QCOMPARE(m.setting("Common", "ProgramMode"), std::string("0"));
    QVERIFY(!child<QAction>(*w, "mnuFileExportToTotalcmdinc")->isVisible());
    QVERIFY(readAll(m.ini()).find("Changed") == std::string::npos);

    editFirstCaption(*w, "Dir changed");
    m.prompt.expectMessage(TextId::SaveChangesTo, Answer::Yes);
    modes->setCurrentIndex(0);
    emit modes->activated(0);
    QCOMPARE(w->intProgramMode(), 1);
    QCOMPARE(caption(*w, 0), QString("Programs"));
    // The edit goes into the file before the other menu is read. This entry is written without the
    // leading "-" that marks a submenu, which is why the text differs from the "menu1=-" checks
    // elsewhere.
    QVERIFY(readAll(m.ini()).find("menu1=Dir changed") != std::string::npos);
    QCOMPARE(m.setting("Common", "ProgramMode"), std::string("1"));
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// Opens a second file, changes one caption and saves. The file has plain line feeds and a foreign
// section, and both must survive the save unchanged.
void TestMainWindow::openAndSave() {
    Machine m;
    auto w = m.start();
    mv::test::TempDir elsewhere;
    const std::string other =
        elsewhere.write("other.ini", "[Layout]\nX=1\n[user]\nmenu1=First\nmenu2=Second\n");
    m.prompt.expectOpenFile(QString::fromStdString(other));
    child<QAction>(*w, "mnuFileOpen")->trigger();
    // The second caption is checked, because it tells that the whole menu was read and not only
    // its first line.
    QCOMPARE(caption(*w, 1), QString("Second"));
    QVERIFY(w->windowTitle().endsWith(w->strCurrentFile()));
    QCOMPARE(m.setting("Common", "LastFile"), w->strCurrentFile().toStdString());

    editFirstCaption(*w, "Renamed");
    QVERIFY(child<QAction>(*w, "mnuFileSave")->isEnabled());
    QVERIFY(child<QToolButton>(*w, "Save")->defaultAction()->isEnabled());
    m.prompt.expectMessage(TextId::ExportChanges, Answer::No);
    child<QAction>(*w, "mnuFileSave")->trigger();
    QCOMPARE(m.prompt.messages().last().title, std::string("Remember"));
    // The panel is hidden once the save is over but keeps its last caption and maximum, so both
    // can be examined afterwards.
    auto* progress = child<ProgressPanel>(*w, "picProgressBar");
    QCOMPARE(progress->caption(), QString("   Saving Menu ...Please wait."));
    QCOMPARE(progress->maximum(), 3 + 2);
    QVERIFY(!progress->isVisible());
    QCOMPARE(m.prompt.messages().last().buttons, MessageButtons::YesNo);
    // The complete file is compared, not just the renamed line: the [Layout] section, the order of
    // the entries and the line feeds have to be exactly as before.
    QCOMPARE(readAll(other), std::string("[Layout]\nX=1\n[user]\nmenu1=Renamed\nmenu2=Second\n"));
    QVERIFY(!w->blnChanged());
    QVERIFY(!child<QAction>(*w, "mnuFileSave")->isEnabled());
    // Positions in the recent list count from 1, with the newest file first.
    QCOMPARE(QString::fromStdString(w->recentFiles()[1]), w->strCurrentFile());

    // Saving without changes asks nothing.
    child<QAction>(*w, "mnuFileSave")->trigger();
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// Another program may write the same file while it is open here. Saving then needs consent, and
// even with consent only the menu is replaced, so that the other program's section is kept.
void TestMainWindow::saveAsksWhenFileChangedOnDisk() {
    Machine m;
    auto w = m.start();
    // The file manager rewrites its settings when it closes.
    std::string external = readAll(m.ini()) + "[Shutdown]\r\nWritten=1\r\n";
    // The order matters: the file is altered after the window has read it, so its content on disk
    // no longer matches what the editor knows.
    writeAll(m.ini(), external);
    editFirstCaption(*w, "Mine");

    m.prompt.expectMessageContaining(ChangedOnDisk, Answer::No);
    child<QAction>(*w, "mnuFileSave")->trigger();
    // Refusing leaves the disk untouched and the edit pending, so the user can still decide later.
    // The question about exporting is not expected here, as nothing was saved.
    QCOMPARE(readAll(m.ini()), external);
    QVERIFY(w->blnChanged());

    m.prompt.expectMessageContaining(ChangedOnDisk, Answer::Yes)
        .expectMessage(TextId::ExportChanges, Answer::No);
    child<QAction>(*w, "mnuFileSave")->trigger();
    const std::string saved = readAll(m.ini());
    // The first entry is a submenu, so its caption is stored with a leading "-": "Mine" in the
    // tree becomes "menu1=-Mine" in the file.
    QVERIFY(saved.find("menu1=-Mine") != std::string::npos);
    QVERIFY(saved.find("[Shutdown]\r\nWritten=1") != std::string::npos);
    QVERIFY(!w->blnChanged());

    // Once saved, our own write is not a change by someone else.
    editFirstCaption(*w, "Again");
    m.prompt.expectMessage(TextId::ExportChanges, Answer::No);
    child<QAction>(*w, "mnuFileSave")->trigger();
    QVERIFY(readAll(m.ini()).find("menu1=-Again") != std::string::npos);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// A save that fails must not mark the document as saved, or closing the window would lose the edit
// without a word. Both ways to a save are tried: the menu entry and the Yes on closing.
void TestMainWindow::failedSaveKeepsChanges() {
    Machine m;
    auto w = m.start();
    // Pointing the document at a folder that does not exist makes the file look removed and also
    // makes creating a new one fail. One assignment so produces both messages expected below.
    w->document().strCurrentFile = "C:\\No such folder\\wincmd.ini";
    editFirstCaption(*w, "Lost?");
    // The file read is not there any more: asked whether to make a new one, then the write fails.
    m.prompt.expectMessage(TextId::FileRemoved, Answer::Yes)
        .expectMessage([](const MessageRequest& r) { return r.icon == MessageIcon::Error; }, Answer::Ok);
    child<QAction>(*w, "mnuFileSave")->trigger();
    QVERIFY(w->blnChanged());
    QVERIFY(child<QAction>(*w, "mnuFileSave")->isEnabled());

    // Closing then asks again; Yes with a failing save keeps the window open.
    m.prompt.expectMessage(TextId::SaveChangesTo, Answer::Yes)
        .expectMessage(TextId::FileRemoved, Answer::Yes)
        .expectMessage([](const MessageRequest& r) { return r.icon == MessageIcon::Error; }, Answer::Ok);
    // close() returns false when the window refuses to close. After Yes the save runs into the
    // same two messages, and the failure has to stop the closing too.
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    // The edit is still unsaved when the test ends. The window is destroyed before the machine,
    // being declared after it, so the answer for a last question is queued here, behind the final
    // check of the prompts.
    m.prompt.expectMessage(TextId::SaveChangesTo, Answer::No);
}

// Saving must follow the same pointer as reading: the new caption goes to the file pointed to, and
// the file holding the pointer stays byte for byte as it was.
void TestMainWindow::redirectedSectionIsFollowed() {
    Machine m;
    // The file manager keeps this menu in another file: the section only points there.
    std::string redirected = WincmdIni;
    // The 8 is the length of "[user]" plus the carriage return and line feed, so the new line
    // lands directly below the section header. The old entries stay behind it and must be ignored
    // in favour of the other file.
    redirected.insert(redirected.find("[user]\r\n") + 8, "RedirectSection=%COMMANDER_PATH%\\menus.ini\r\n");
    writeAll(m.ini(), redirected);
    m.wine.writeFile("C:\\Tools\\TotalCmd\\menus.ini", "[user]\r\nmenu1=Elsewhere\r\ncmd1=cm_Copy\r\n");
    auto w = m.start();
    QCOMPARE(caption(*w, 0), QString("Elsewhere"));
    // The title names both files, since the one being edited differs from the one that was opened.
    QVERIFY2(w->windowTitle().endsWith(IniWin + "  (menu in C:\\Tools\\TotalCmd\\menus.ini)"),
             qPrintable(w->windowTitle()));
    editFirstCaption(*w, "Changed there");
    m.prompt.expectMessage(TextId::ExportChanges, Answer::No);
    child<QAction>(*w, "mnuFileSave")->trigger();
    QCOMPARE(readAll(m.ini()), redirected);
    QCOMPARE(readAll(m.wine.hostPath("C:\\Tools\\TotalCmd\\menus.ini").string()),
             std::string("[user]\r\nmenu1=Changed there\r\ncmd1=cm_Copy\r\n"));
    QVERIFY(!w->blnChanged());
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// Writes the menu to another file and reads it back. Neither direction changes which file is being
// edited: an export leaves the document clean, while an import replaces the tree and so counts as
// an edit.
void TestMainWindow::exportAndImportMenu() {
    Machine m;
    auto w = m.start();
    mv::test::TempDir out;
    // The target already has a section of its own, which shows that exporting adds to an existing
    // file instead of replacing it.
    const std::string target = out.write("exported.ini", "[Other]\r\nKeep=1\r\n");
    m.prompt.expectSaveFile(QString::fromStdString(target));
    child<QAction>(*w, "mnuFileExportMenu")->trigger();
    const auto& request = m.prompt.records().last().file;
    QCOMPARE(request.title, QString("Export"));
    QCOMPARE(
        request.initialFolder,
        QDir::fromNativeSeparators(QString::fromStdString(m.wine.hostPath("C:\\Tools\\TotalCmd").string())));
    const std::string exported = readAll(target);
    // rfind with position 0 can only match at the very start, so this tests for a prefix: first
    // the old section, then the exported one directly behind it.
    QVERIFY(exported.rfind("[Other]\r\nKeep=1\r\n[user]\r\nmenu1=-Programs\r\n", 0) == 0);
    QVERIFY(exported.find("cmd4=cm_CompareFilesByContent") != std::string::npos);
    QVERIFY(!w->blnChanged());

    // Import it back in Start Menu mode: same tree, marked changed, title and recent list kept.
    const QString title = w->windowTitle();
    const auto recent = w->recentFiles();
    m.prompt.expectOpenFile(QString::fromStdString(target));
    child<QAction>(*w, "mnuFileImportMenu")->trigger();
    QCOMPARE(m.prompt.records().last().file.title, QString("Import"));
    QCOMPARE(caption(*w, 0), QString("Programs"));
    // Entry 2 is the separator, which the tree shows as a row of 40 dashes.
    QCOMPARE(caption(*w, 2), QString(40, QLatin1Char('-')));
    QVERIFY(w->blnChanged());
    QCOMPARE(w->windowTitle(), title);
    QVERIFY(w->recentFiles() == recent);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    // The import left unsaved changes, so an answer is queued for the window going away at the end
    // of the test.
    m.prompt.expectMessage(TextId::SaveChangesTo, Answer::No);
}

// Choosing the edited file as the export target must not get round the question that a save would
// ask. No leaves the other program's text alone; Yes writes the menu and keeps the foreign
// section.
void TestMainWindow::exportIntoEditedFileAsksWhenChangedOnDisk() {
    Machine m;
    auto w = m.start();
    const std::string external = readAll(m.ini()) + "[Shutdown]\r\nWritten=1\r\n";
    writeAll(m.ini(), external);
    editFirstCaption(*w, "Exported");

    // Exporting into the file being edited writes it as a save would: not over
    // another program's changes without asking.
    m.prompt.expectSaveFile(QString::fromStdString(m.ini()))
        .expectMessageContaining(ChangedOnDisk, Answer::No);
    child<QAction>(*w, "mnuFileExportMenu")->trigger();
    QCOMPARE(readAll(m.ini()), external);

    m.prompt.expectSaveFile(QString::fromStdString(m.ini()))
        .expectMessageContaining(ChangedOnDisk, Answer::Yes);
    child<QAction>(*w, "mnuFileExportMenu")->trigger();
    QVERIFY(readAll(m.ini()).find("menu1=-Exported") != std::string::npos);
    QVERIFY(readAll(m.ini()).find("[Shutdown]\r\nWritten=1") != std::string::npos);
    // Even an export into the same file is not a save, so the document still counts as changed and
    // Save remains available.
    QVERIFY(w->blnChanged());

    // Our own export is no change by someone else.
    m.prompt.expectMessage(TextId::ExportChanges, Answer::No);
    child<QAction>(*w, "mnuFileSave")->trigger();
    QVERIFY(!w->blnChanged());
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// A failed import must keep the current tree and must not mark it as changed, or the user would be
// asked to save an edit that was not made.
void TestMainWindow::importMissingFile() {
    Machine m;
    auto w = m.start();
    m.prompt.expectOpenFile("/no/such/menu.ini").expectMessage(TextId::FileNotFound, Answer::Ok);
    child<QAction>(*w, "mnuFileImportMenu")->trigger();
    QCOMPARE(caption(*w, 0), QString("Programs"));
    QVERIFY(!w->blnChanged());
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// Exports the menu commands to Totalcmd.inc through the dialog, first confirmed and then
// cancelled. The new entries are appended, so the original text must still stand at the beginning
// of the file.
void TestMainWindow::exportToTotalcmdIncThroughDialog() {
    Machine m;
    auto w = m.start();
    // The fixture supplies three commands. The count is fixed before the export so that the growth
    // checked afterwards can only come from the export.
    QVERIFY(child<QComboBox>(*w, "cboCommandList")->count() == 3);
    m.prompt.expectDialog("frmExport", FakePrompt::click("cmdOk"));
    child<QAction>(*w, "mnuFileExportToTotalcmdinc")->trigger();
    const std::string inc = readAll(m.inc());
    QVERIFY(inc.rfind(TotalcmdInc, 0) == 0);
    // Commands only (the default): Notepad is line 2, the internal command line 4.
    QVERIFY(inc.find("[________UserMenu________]=0\r\ncm_usermenu2=702;Notepad\r\n"
                     "cm_usermenu4=704;Compare by content\r\ncm_usermenu6=706;Missing tool\r\n") !=
            std::string::npos);
    // The catalogue now holds the new commands too.
    QCOMPARE(child<QComboBox>(*w, "cboCommandList")->count(), 3 + 4);

    // Cancel leaves the file alone.
    m.prompt.expectDialog("frmExport", FakePrompt::click("cmdCancel"));
    child<QAction>(*w, "mnuFileExportToTotalcmdinc")->trigger();
    QCOMPARE(readAll(m.inc()), inc);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// Exporting with unsaved edits first asks to save. No gives up the export as well, so no export
// dialog is expected; Yes saves and then goes on to the dialog.
void TestMainWindow::saveWithUnsavedChangesBeforeExport() {
    Machine m;
    auto w = m.start();
    editFirstCaption(*w, "Saved first");
    m.prompt.expectMessage(TextId::SaveBeforeExport, Answer::No);
    child<QAction>(*w, "mnuFileExportToTotalcmdinc")->trigger();
    // No is the default button, so pressing Enter without reading writes nothing.
    QCOMPARE(m.prompt.messages().last().defaultButton, Answer::No);
    QVERIFY(QString::fromStdString(m.prompt.messages().last().text).contains("Save changes now?"));
    QVERIFY(w->blnChanged());

    m.prompt.expectMessage(TextId::SaveBeforeExport, Answer::Yes)
        .expectDialog("frmExport", FakePrompt::click("cmdOk"));
    child<QAction>(*w, "mnuFileExportToTotalcmdinc")->trigger();
    QVERIFY(!w->blnChanged());
    QVERIFY(readAll(m.ini()).find("menu1=-Saved first") != std::string::npos);
    QVERIFY(readAll(m.inc()).find("cm_usermenu2=702;Notepad") != std::string::npos);

    // AlwaysExport exports after a save without asking.
    w->settings().AlwaysExport = 1;
    editFirstCaption(*w, "Third");
    // Puts the file back as it was before any export, so that the entry found below must come from
    // the export that follows the save.
    writeAll(m.inc(), TotalcmdInc);
    // Changing the node directly does not go through the editing commands; the caption edit above
    // is what makes the document count as changed. The line end in the check below matters, as
    // "Compare" is also the beginning of the old caption "Compare by content".
    w->document().RootNode()->children.at(1)->text = "Compare";
    child<QAction>(*w, "mnuFileSave")->trigger();
    QVERIFY(readAll(m.inc()).find("cm_usermenu4=704;Compare\r\n") != std::string::npos);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// Follows the list of eight recent files through being filled, reopened, shortened and cleared. It
// appears twice, in the File menu and in the drop-down of the Open button, and both have to stay
// in step.
void TestMainWindow::recentFiles() {
    Machine m;
    auto w = m.start();
    mv::test::TempDir folder;
    std::vector<std::string> files;
    // Nine files are one more than the list holds, so the oldest has to drop out.
    for (int i = 1; i <= 9; ++i)
        files.push_back(
            folder.write("f" + std::to_string(i) + ".ini", "[user]\nmenu1=File " + std::to_string(i) + "\n"));
    for (const std::string& f : files) {
        m.prompt.expectOpenFile(QString::fromStdString(f));
        child<QAction>(*w, "mnuFileOpen")->trigger();
    }
    // Files are numbered from 1 here but stored from 0, so win(9) is files[8]. The result is the
    // Windows form of the path, which is how the list keeps it.
    auto win = [&](int i) { return m.platform->toWindowsPath(files[static_cast<std::size_t>(i - 1)]); };
    QCOMPARE(w->recentFiles()[1], win(9));
    // After nine openings the order is 9, 8, 7, 6, 5, 4, 3, 2, and file 1 has fallen off the end.
    QCOMPARE(w->recentFiles()[8], win(2));
    QCOMPARE(m.setting("StartMenuSettings", "RecentFiles1"), win(9));
    auto* entry1 = child<QAction>(*w, "mnuFileRecentFiles(1)");
    QCOMPARE(entry1->text(), QString::fromStdString("&1 " + win(9)));
    QVERIFY(child<QAction>(*w, "RecentFiles8")->isVisible());
    QCOMPARE(child<QAction>(*w, "RecentFiles8")->text(), QString::fromStdString("&8 " + win(2)));

    // Reopen through the Open button's drop-down.
    child<QAction>(*w, "RecentFiles4")->trigger();
    // Position 4 held file 6. Opening it moves it to the front instead of listing it twice, which
    // gives 6, 9, 8, 7, 5, 4, 3, 2.
    QCOMPARE(caption(*w, 0), QString("File 6"));
    QCOMPARE(w->recentFiles()[1], win(6));

    // Position 3 now holds file 8; it disappears from the disk.
    QCOMPARE(w->recentFiles()[3], win(8));
    // File 8 is stored at index 7.
    std::filesystem::remove(files[7]);
    m.prompt.expectMessage(TextId::CannotFindFile, Answer::Ok);
    child<QAction>(*w, "mnuFileRecentFiles(3)")->trigger();
    QVERIFY(QString::fromStdString(m.prompt.messages().last().text).contains(QString::fromStdString(win(8))));
    QVERIFY(QString::fromStdString(m.prompt.messages().last().text).contains("Please verify"));
    // The file open before stays open when the chosen one is missing.
    QCOMPARE(caption(*w, 0), QString("File 6"));
    // Taking out file 8 moves the rest up to 6, 9, 7, 5, 4, 3, 2. Position 3 is now file 7,
    // position 8 is empty, and its entry is hidden in both menus.
    QCOMPARE(w->recentFiles()[3], win(7));
    QCOMPARE(w->recentFiles()[8], std::string());
    QVERIFY(!child<QAction>(*w, "mnuFileRecentFiles(8)")->isVisible());
    QVERIFY(!child<QAction>(*w, "RecentFiles8")->isVisible());

    // Clear List: No keeps, Yes empties both menus and the mode's section.
    m.prompt.expectMessage(TextId::AreYouSure, Answer::No);
    child<QAction>(*w, "mnuFileRecentClearList")->trigger();
    QCOMPARE(w->recentFiles()[1], win(6));
    m.prompt.expectMessage(TextId::AreYouSure, Answer::Yes);
    child<QAction>(*w, "mnuFileRecentClearList")->trigger();
    // The first entry of each menu stays visible as a disabled placeholder, so that neither menu
    // is left empty; the other entries are hidden.
    for (QAction* a : {entry1, child<QAction>(*w, "RecentFiles1")}) {
        QCOMPARE(a->text(), QString("No Recent Files"));
        QVERIFY(!a->isEnabled());
        QVERIFY(a->isVisible());
    }
    QVERIFY(!child<QAction>(*w, "mnuFileRecentFiles(2)")->isVisible());
    QVERIFY(!child<QAction>(*w, "mnuFileRecentClearList")->isEnabled());
    QCOMPARE(m.setting("StartMenuSettings", "RecentFiles1"), std::string("<none>"));
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// In a menu text a single "&" marks the access key and is not shown. One that belongs to a path
// has to be doubled, while the "&1" in front stays single so that the key 1 works.
void TestMainWindow::recentFileCaptionKeepsAmpersand() {
    Machine m;
    auto w = m.start();
    mv::test::TempDir folder;
    const std::string f = folder.write("Tom & Jerry/wincmd.ini", "[user]\nmenu1=A\n");
    m.prompt.expectOpenFile(QString::fromStdString(f));
    child<QAction>(*w, "mnuFileOpen")->trigger();
    QVERIFY(child<QAction>(*w, "mnuFileRecentFiles(1)")->text().contains("Tom && Jerry"));
    QVERIFY(child<QAction>(*w, "RecentFiles1")->text().startsWith("&1 "));
}

// Checks that the filter box, the tree and the lower panel fill the window without gaps or
// overlap, both with and without the toolbar, and that the choice lasts until the next start.
void TestMainWindow::toolbarToggleAndLayout() {
    Machine m;
    auto w = m.start();
    w->resize(640, 480);
    // Lets the pending resize and layout events run before positions are read. Without it the
    // geometry could still be that of the old size.
    QTest::qWait(0);
    auto* toolbar = child<QToolBar>(*w, "Toolbar1");
    auto* tree = child<QTreeView>(*w, "TreeView1");
    auto* frame = child<QWidget>(*w, "Frame1");
    const double tpp = w->twipsPerPixel();
    // Distances are given in twips and rounded to the nearest pixel by adding 0.5. At 15 twips to
    // the pixel, 90 twips are 6 pixels and the 30 used below are 2.
    const int gap = static_cast<int>(90 / tpp + 0.5);
    QVERIFY(toolbar->isVisible());
    QVERIFY(child<QAction>(*w, "mnuViewToolbar")->isChecked());
    // The filter box above the tree.
    auto* filter = child<QWidget>(*w, "txtFilter");
    // QRect::bottom() is the last row inside the rectangle, so the next free row is one further,
    // hence the "+ 1" here and below. The filter box is mapped to window coordinates because the
    // toolbar's geometry is relative to the window.
    QCOMPARE(filter->mapTo(w.get(), QPoint(0, 0)).y(), toolbar->geometry().bottom() + 1 + gap);
    QCOMPARE(tree->geometry().top(), filter->geometry().bottom() + 1 + static_cast<int>(30 / tpp + 0.5));
    QCOMPARE(tree->geometry().bottom() + 1, frame->geometry().top());
    QCOMPARE(frame->geometry().bottom() + 1, w->centralWidget()->height());

    child<QAction>(*w, "mnuViewToolbar")->trigger();
    QTest::qWait(0);
    QVERIFY(!toolbar->isVisible());
    QVERIFY(!child<QAction>(*w, "mnuViewToolbar")->isChecked());
    // The setting is written when the toolbar is switched, not only when the window closes.
    QCOMPARE(m.setting("StartMenuSettings", "ToolbarVisible"), std::string("0"));
    // With the toolbar gone the menu bar is the upper neighbour, and the filter box has to move up
    // to it with the same gap.
    QCOMPARE(filter->mapTo(w.get(), QPoint(0, 0)).y(), w->menuBar()->geometry().bottom() + 1 + gap);
    QCOMPARE(tree->geometry().bottom() + 1, frame->geometry().top());

    // The next start keeps the toolbar hidden.
    w.reset();
    auto again = m.start();
    QVERIFY(!child<QToolBar>(*again, "Toolbar1")->isVisible());
}

// The Directory Menu has no parameters and no shortcut key, so its panel is two rows lower. One
// label also changes its wording with the mode.
void TestMainWindow::directoryModeLayout() {
    Machine m;
    m.arguments = {"/d"};
    auto w = m.start();
    QVERIFY(!child<QWidget>(*w, "txtParameters")->isVisible());
    QVERIFY(!child<QWidget>(*w, "cboShortcutKeys")->isVisible());
    QVERIFY(child<QWidget>(*w, "txtStartPath")->isVisible());
    QCOMPARE(child<QLabel>(*w, "Label2(2)")->text(), QString("Target Path :"));
    const int row = child<QWidget>(*w, "cboCommandList")->height();
    const double tpp = w->twipsPerPixel();
    // Two rows plus 400 twips for the borders, rounded: at 15 twips to the pixel that is 26.67, so
    // 27 pixels. The row height is taken from a real box because it depends on font and style.
    QCOMPARE(child<QWidget>(*w, "Frame1")->height(), 2 * row + static_cast<int>(400 / tpp + 0.5));

    // A second machine shows the Start Menu for comparison. Its panel has four rows, measured with
    // the row height and scale found above.
    Machine s;
    auto start = s.start();
    QCOMPARE(child<QLabel>(*start, "Label2(2)")->text(), QString("Start Path :"));
    QCOMPARE(child<QWidget>(*start, "Frame1")->height(), 4 * row + static_cast<int>(400 / tpp + 0.5));
}

// Closing stores position and size in twips and the next start restores them. A maximised window
// stores only that fact and keeps the earlier normal size, so that restoring it later gives a
// sensible window.
void TestMainWindow::shutdownWritesGeometry() {
    Machine m;
    auto w = m.start();
    w->showNormal();
    w->setGeometry(100, 80, 700, 520);
    QTest::qWait(0);
    const double tpp = w->twipsPerPixel();
    // pos() includes the window frame while setGeometry() places the area inside it. The corner is
    // read back after the move instead of assuming 100 and 80.
    const QPoint corner = w->pos();
    QVERIFY(w->close());
    // The stored text is turned into a number before comparing, so its notation does not matter.
    // At 15 twips to the pixel, 700 pixels would be stored as 10500.
    QCOMPARE(std::stod(m.setting("StartMenuSettings", "MainWindowWidth")), 700 * tpp);
    QCOMPARE(std::stod(m.setting("StartMenuSettings", "MainWindowHeight")), 520 * tpp);
    QCOMPARE(std::stod(m.setting("StartMenuSettings", "MainWindowLeft")), corner.x() * tpp);
    QCOMPARE(std::stod(m.setting("StartMenuSettings", "MainWindowTop")), corner.y() * tpp);
    QCOMPARE(m.setting("StartMenuSettings", "MainWindowMaxmized"), std::string("0"));

    // The next start opens there; closed maximised, the normal size stays.
    w.reset();
    auto again = m.start();
    QCOMPARE(again->size(), QSize(700, 520));
    again->showMaximized();
    QTest::qWait(0);
    QVERIFY(again->close());
    QCOMPARE(m.setting("StartMenuSettings", "MainWindowMaxmized"), std::string("1"));
    // The width is still the normal one, not that of the maximised window.
    QCOMPARE(std::stod(m.setting("StartMenuSettings", "MainWindowWidth")), 700 * tpp);
}

// Cancel on the save question keeps the window open with its edit, and No closes it without
// writing anything to the file.
void TestMainWindow::closeCancelKeepsWindow() {
    Machine m;
    auto w = m.start();
    editFirstCaption(*w, "Unsaved");
    m.prompt.expectMessage(TextId::SaveChangesTo, Answer::Cancel);
    QVERIFY(!w->close());
    QCOMPARE(m.prompt.messages().last().icon, MessageIcon::Warning);
    QCOMPARE(m.prompt.messages().last().buttons, MessageButtons::YesNoCancel);
    // The message ends with the Windows path of the file, after two spaces and before a line feed.
    QVERIFY(QString::fromStdString(m.prompt.messages().last().text)
                .endsWith("Save changes to  " + IniWin + "\n"));
    m.prompt.expectMessage(TextId::SaveChangesTo, Answer::No);
    QVERIFY(w->close());
    QVERIFY(readAll(m.ini()).find("Unsaved") == std::string::npos);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// The language file translates a single text. The File menu must take it, and the Edit menu, for
// which there is no entry, must fall back to its built-in caption.
void TestMainWindow::languageFileChangesMenuCaption() {
    Machine m;
    const std::string lng = m.program.write("French.lng", "[UserLanguage]\r\n101=&Fichier\r\n");
    // Written before start(), because the language is chosen while the window is built. Both
    // settings are needed: the path of the file and the switch that turns off the default
    // language.
    writeAll(m.settingsFile(),
             "[Common]\r\nLanguageFile=" + lng + "\r\n[StartMenuSettings]\r\nUseDefaultLanguage=0\r\n");
    auto w = m.start();
    QCOMPARE(child<QMenu>(*w, "mnuFile")->title(), QString("&Fichier"));
    QCOMPARE(child<QMenu>(*w, "mnuEdit")->title(), QString("&Edit"));
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// Pins down captions, shortcuts, order, icons and colours in one place. Adding or moving a command
// means changing the matching list here.
void TestMainWindow::menusAndToolbarAsDesigned() {
    Machine m;
    auto w = m.start();
    struct Entry {
        const char* name;
        const char* text;
        QKeySequence shortcut;
    };
    // An empty pair of braces means that the action has no shortcut. Delete is a special case: the
    // "Del" behind the tab is only shown as text, and the action itself claims no key.
    const Entry entries[] = {
        {"mnuFileOpen", "&Open...", QKeySequence("Ctrl+O")},
        {"mnuFileSave", "&Save", QKeySequence("Ctrl+S")},
        {"mnuFileExportMenu", "E&xport...", QKeySequence("Ctrl+E")},
        {"mnuFileImportMenu", "&Import...", QKeySequence("Ctrl+I")},
        {"mnuFileExportToTotalcmdinc", "&Export To Totalcmd.inc...", {}},
        {"mnuFileRecentClearList", "Clear List", {}},
        {"mnuFileExit", "Exit", {}},
        {"mnuEditAddMenu", "Add &Menu", QKeySequence("Ctrl+F")},
        {"mnuEditAddSubMenu", "Add &Submenu", QKeySequence("Ctrl+G")},
        {"mnuEditAddseparator", "Add Se&parator", QKeySequence("Ctrl+L")},
        {"mnuEditAddCommand", "Add &Command", QKeySequence("Ctrl+W")},
        {"mnuEditAddMe", "&Add Me", {}},
        {"mnuEditDelete", "&Delete\tDel", {}},
        {"mnuEditRename", "&Rename", QKeySequence("Ctrl+R")},
        {"mnuEditCut", "Cu&t", QKeySequence("Ctrl+X")},
        {"mnuEditCopy", "&Copy", QKeySequence("Ctrl+C")},
        {"mnuEditPaste", "&Paste", QKeySequence("Ctrl+V")},
        {"mnuEditUndo", "&Undo", QKeySequence("Ctrl+Z")},
        {"mnuEditRedo", "R&edo", QKeySequence("Ctrl+Y")},
        {"mnuEditMoveUp", "Mo&ve Up", QKeySequence("Alt+Up")},
        {"mnuEditMoveDown", "Move Dow&n", QKeySequence("Alt+Down")},
        {"mnuEditMoveOut", "Move Out of Su&bmenu", QKeySequence("Alt+Left")},
        {"mnuEditMoveIn", "Move &Into Submenu Above", QKeySequence("Alt+Right")},
        {"mnuEditMoveToNewSubmenu", "Move to &New Submenu", QKeySequence("Ctrl+Shift+G")},
        {"mnuEditSortMenu", "Sor&t Menu", {}},
        {"mnuViewFilter", "F&ilter", QKeySequence("Ctrl+Shift+F")},
        {"mnuEditProperties", "Pr&operties", QKeySequence("Ctrl+P")},
        {"mnuViewToolbar", "&Toolbar", {}},
        {"mnuViewExpandAll", "&Expand Tree", {}},
        {"mnuViewCollapseAll", "Colla&pse Tree", {}},
        {"mnuViewOptions", "&Options...", {}},
        {"mnuHelpHelpTopics", "Help &Topics", QKeySequence("F1")},
        {"mnuHelpDonate", "Donate...", {}},
        {"mnuHelpAbout", "&About...", {}},
    };
    for (const Entry& e : entries) {
        auto* a = child<QAction>(*w, e.name);
        QVERIFY2(a, e.name);
        QCOMPARE(a->text(), QString::fromUtf8(e.text));
        QCOMPARE(a->shortcut(), e.shortcut);
    }
    QCOMPARE(child<QMenu>(*w, "mnuFileRecentGroup")->title(), QString("&Recent Files"));
    // The parameters menu may exist, but it must not show in the menu bar: either its action is
    // hidden or it is not among the bar's actions.
    QVERIFY(!child<QMenu>(*w, "mnuParameters")->menuAction()->isVisible() ||
            !w->menuBar()->actions().contains(child<QMenu>(*w, "mnuParameters")->menuAction()));

    // Separators of the File menu: after Save, Import, Export To Totalcmd.inc, Recent Files.
    QStringList shape;
    // Separators without a name are noted as "-", while a named one such as mnuFilesep1 appears by
    // name, because the window addresses it separately.
    for (QAction* a : child<QMenu>(*w, "mnuFile")->actions())
        shape << (a->isSeparator() && a->objectName().isEmpty() ? "-" : a->objectName());
    QCOMPARE(shape, (QStringList{"mnuFileOpen", "mnuFileSave", "-", "mnuFileExportMenu", "mnuFileImportMenu",
                                 "mnuFileRestoreBackup", "mnuFilesep1", "mnuFileExportToTotalcmdinc", "-",
                                 "mnuFileRecentGroup", "-", "mnuFileExit"}));
    shape.clear();
    for (QAction* a : child<QMenu>(*w, "mnuEdit")->actions()) shape << a->objectName();
    QCOMPARE(shape,
             (QStringList{
                 "mnuEditUndo",       "mnuEditRedo",         "mnuEditsep0",       "mnuEditAddMenu",
                 "mnuEditAddSubMenu", "mnuEditAddseparator", "mnuEditAddCommand", "mnuEditAddMe",
                 "mnuEditsep1",       "mnuEditDelete",       "mnuEditRename",     "mnuEditCut",
                 "mnuEditCopy",       "mnuEditPaste",        "mnuEditsep2",       "mnuEditMoveUp",
                 "mnuEditMoveDown",   "mnuEditMoveOut",      "mnuEditMoveIn",     "mnuEditMoveToNewSubmenu",
                 "mnuEditSortMenu",   "mnuEditReplace",      "mnuEditsep3",       "mnuEditProperties"}));

    // The toolbar: keys, tooltips, the drop-down of Open, the last separator.
    QStringList keys, tips;
    auto* toolbar = child<QToolBar>(*w, "Toolbar1");
    // Buttons are noted by their object names and unnamed separators as "|". Other widgets, such
    // as the mode list, are not tool buttons and are passed over.
    for (QAction* a : toolbar->actions()) {
        if (a->isSeparator())
            keys << (a->objectName().isEmpty() ? "|" : a->objectName());
        else if (auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(a))) {
            QCOMPARE(button->defaultAction(), a);
            keys << button->objectName();
            tips << a->toolTip();
        }
    }
    // Only the first 13 entries are compared: nine buttons, three plain separators and lastsep.
    // What follows on the toolbar is left open here.
    QCOMPARE(keys.mid(0, 13),
             (QStringList{"Open", "Save", "|", "Add Menu", "Add Submenu", "Add Separator", "Add Command", "|",
                          "Delete", "Rename", "|", "Options", "lastsep"}));
    // Tips show no access keys.
    QCOMPARE(tips, (QStringList{"Open...", "Save", "Add Menu", "Add Submenu", "Add Separator", "Add Command",
                                "Delete", "Rename", "Options..."}));
    QVERIFY(child<QToolButton>(*w, "Open")->menu());
    // The buttons are the menus' own entries; Open's drop-down stays off the File menu.
    QCOMPARE(child<QToolButton>(*w, "Save")->defaultAction(), child<QAction>(*w, "mnuFileSave"));
    QCOMPARE(child<QToolButton>(*w, "Options")->defaultAction(), child<QAction>(*w, "mnuViewOptions"));
    // The drop-down has to belong to the button. Qt would turn the action itself into a submenu
    // wherever it appears, and Open in the File menu could no longer be chosen directly.
    QVERIFY(!child<QAction>(*w, "mnuFileOpen")->menu());
    QVERIFY(!child<QToolButton>(*w, "Save")->defaultAction()->isEnabled());
    QCOMPARE(child<QComboBox>(*w, "cboProgramMode")->itemText(0), QString("Start Menu"));
    QCOMPARE(child<QComboBox>(*w, "cboProgramMode")->itemText(1), QString("Directory Menu"));
    QCOMPARE(child<QComboBox>(*w, "cboShortcutKeys")->count(), 25);
    QCOMPARE(child<QComboBox>(*w, "cboShortcutKeys")->itemText(24), QString("CTRL+ALT+SHIFT+F12"));
    QCOMPARE(child<QComboBox>(*w, "cboWindowState")->itemText(2), QString("Run Maximized"));
    // Each window state has a picture of its own.
    QList<QImage> states;
    // Icons cannot be compared with each other, so each is drawn at 16 by 16 pixels and the images
    // are compared. The null check keeps a missing picture from passing as a different one.
    for (int i = 0; i < 3; ++i) {
        states << child<QComboBox>(*w, "cboWindowState")->itemIcon(i).pixmap(16, 16).toImage();
        QVERIFY(!states.last().isNull());
    }
    QVERIFY(states[0] != states[1] && states[1] != states[2] && states[0] != states[2]);

    // The tree: current colours on the selected submenu, bold, broken links grey.
    auto* model = qobject_cast<MenuTreeModel*>(child<QTreeView>(*w, "TreeView1")->model());
    // The cast gives null if the tree uses another model, and everything below depends on it.
    QVERIFY(model);
    const MenuNode* first = w->document().RootNode()->children.front().get();
    // This index is kept to the end of the test, to show that the same row loses its marks when
    // another one is selected.
    const QModelIndex index = model->indexOf(first);
    QCOMPARE(index.data(Qt::ForegroundRole).value<QColor>(), QColor(0, 255, 255));
    QCOMPARE(index.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 160));
    QVERIFY(index.data(Qt::FontRole).value<QFont>().bold());
    const QModelIndex broken = model->indexOf(w->document().RootNode()->children.at(3).get());
    QCOMPARE(broken.data(Qt::DisplayRole).toString(), QString("Missing tool"));
    // Its status comes once the menu is shown.
    QTRY_COMPARE(broken.data(Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));
    QVERIFY(!broken.data(Qt::DecorationRole).value<QIcon>().isNull());

    // Clicking the internal command moves the marks to it and its menu (the root).
    QTest::qWait(0);
    const QModelIndex internal = model->indexOf(w->document().RootNode()->children.at(1).get());
    // Emitting clicked() by hand runs the window's handler without working out where the row lies
    // on screen.
    emit child<QTreeView>(*w, "TreeView1")->clicked(internal);
    QCOMPARE(index.data(Qt::ForegroundRole).value<QColor>(),
             child<QTreeView>(*w, "TreeView1")->palette().color(QPalette::Text));
    QVERIFY(!index.data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(internal.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 160));
    QCOMPARE(child<QComboBox>(*w, "cboCommandList")->currentText(), QString("cm_CompareFilesByContent"));
    // Selecting an entry fills the boxes below the tree, and filling them must not count as an
    // edit.
    QVERIFY(!w->blnChanged());
}

// The donation dialog comes up at the first activation and stays away once its box is ticked, even
// though the dialog is then rejected instead of accepted.
void TestMainWindow::donationAtFirstActivation() {
    Machine m;
    int shown = 0;
    m.prompt.expectDialog("frmDonate", [&](QDialog& d) {
        ++shown;
        d.findChild<QCheckBox*>("chkDontShowAgain")->setChecked(true);
        d.reject();
        return int(QDialog::Rejected);
    });
    // These options are filled in by hand because donationAtStart has to be set. Both windows
    // below use the same program folder, so the second one reads what the first has stored.
    MainWindowOptions o;
    o.platform = m.platform.get();
    o.prompt = &m.prompt;
    o.programFolder = QString::fromStdString(m.program.path().string());
    o.donationAtStart = true;
    {
        // The inner block destroys the first window before the second is created, as two separate
        // runs of the program would.
        frmMain w(o);
        w.show();
        QTRY_VERIFY(w.firstActivationDone());
        QCOMPARE(shown, 1);
        QCOMPARE(m.setting("StartMenuSettings", "ShowDonation"), std::string("0"));
        QVERIFY(w.close());
    }
    // Switched off by its check box: not shown on the next start.
    frmMain again(o);
    again.show();
    QTRY_VERIFY(again.firstActivationDone());
    // The handler counts its calls; still 1 means that the second start did not show the dialog.
    QCOMPARE(shown, 1);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// The settings file is there but the command file is missing. The window must ask once, remain
// usable with an empty list, keep its panel fully visible above the status bar and not repeat the
// question later.
void TestMainWindow::totalcmdIncAskedForWhenNotFound() {
    Machine m;
    // Removed before start(), since the command list is read during start-up.
    std::filesystem::remove(m.inc());
    m.prompt.expectDialog("frmInstallFolder", FakePrompt::click("cmdCancel"))
        .expectMessage(TextId::TotalcmdIncNotFound, Answer::Ok);
    auto w = m.start();
    QCOMPARE(child<QComboBox>(*w, "cboCommandList")->count(), 0);
    QCOMPARE(caption(*w, 0), QString("Programs"));
    // Asked once a run: the editor works on without the list and says so.
    QCOMPARE(w->statusBar()->currentMessage(), w->message(TextId::NoCommandList));
    // The status bar came after the panel was laid out; it hides no row of it.
    QTest::qWait(0);
    QWidget* client = w->centralWidget();
    auto* shortcut = child<QWidget>(*w, "cboShortcutKeys");
    QVERIFY(shortcut->isVisible());
    // The shortcut box is brought into the coordinates of the central widget, so that its
    // rectangle can be tested against the visible area. If it does not fit, the message gives both
    // heights.
    const QRect shown(shortcut->mapTo(client, QPoint(0, 0)), shortcut->size());
    QVERIFY2(client->rect().contains(shown), qPrintable(QStringLiteral("box %1..%2, client height %3")
                                                            .arg(shown.top())
                                                            .arg(shown.bottom())
                                                            .arg(client->height())));
    QVERIFY(client->geometry().bottom() < w->statusBar()->geometry().top());
    // Closing this dialog makes the window look for the command file again. The search fails once
    // more, but no second folder question is queued, because it must stay silent this time.
    m.prompt.expectDialog("frmAbout", FakePrompt::click("cmdOk"));
    child<QAction>(*w, "mnuHelpAbout")->trigger();
    // The export finds nothing either and says so, without asking again.
    m.prompt.expectMessage(TextId::TotalcmdIncNotFound, Answer::Ok);
    child<QAction>(*w, "mnuFileExportToTotalcmdinc")->trigger();
    QCOMPARE(m.prompt.messages().last().icon, MessageIcon::Error);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// Toolbar buttons are tried through their default actions: Open must reach the file dialog, and
// Save must write the file and then become disabled like its menu entry.
void TestMainWindow::toolbarButtonsRunTheirCommands() {
    Machine m;
    auto w = m.start();
    auto* toolbar = child<QToolBar>(*w, "Toolbar1");
    m.prompt.expectOpenFile({});
    child<QToolButton>(*w, "Open")->defaultAction()->trigger();
    // The dialog is cancelled, so nothing changes in the window; the record of its kind is the
    // only sign that the button worked.
    QCOMPARE(m.prompt.records().last().kind, mv::ui::test::PromptKind::OpenFile);

    editFirstCaption(*w, "By toolbar");
    QVERIFY(child<QToolButton>(*w, "Save")->defaultAction()->isEnabled());
    m.prompt.expectMessage(TextId::ExportChanges, Answer::No);
    child<QToolButton>(*w, "Save")->defaultAction()->trigger();
    QVERIFY(readAll(m.ini()).find("menu1=-By toolbar") != std::string::npos);
    QVERIFY(!child<QToolButton>(*w, "Save")->defaultAction()->isEnabled());
    QCOMPARE(child<QToolButton>(*w, "Add Command")->defaultAction()->property("image").toInt(), 6);
    QVERIFY(toolbar->isVisible());
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// Runs the commands that only show something. The dialogs must open and close without further
// questions, and the tree commands must expand and collapse as their captions say.
void TestMainWindow::helpAndViewCommands() {
    Machine m;
    auto w = m.start();
    // No help file beside the program: nothing happens, nothing is asked.
    child<QAction>(*w, "mnuHelpHelpTopics")->trigger();
    m.prompt.expectDialog("frmAbout", FakePrompt::click("cmdOk"));
    child<QAction>(*w, "mnuHelpAbout")->trigger();
    m.prompt.expectDialog("frmDonate", FakePrompt::click("cmdClose"));
    child<QAction>(*w, "mnuHelpDonate")->trigger();

    auto* tree = child<QTreeView>(*w, "TreeView1");
    auto* model = qobject_cast<MenuTreeModel*>(tree->model());
    const QModelIndex programs = model->indexOf(w->document().RootNode()->children.front().get());
    child<QAction>(*w, "mnuViewExpandAll")->trigger();
    QVERIFY(tree->isExpanded(programs));
    child<QAction>(*w, "mnuViewCollapseAll")->trigger();
    QVERIFY(!tree->isExpanded(programs));
    // Collapsing stops below the root. With the root closed too, the tree would show a single row
    // and hide the whole menu.
    QVERIFY(tree->isExpanded(model->indexOf(w->document().RootNode())));
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// A file without a menu for the current mode raises a message in the middle of reading. At that
// moment the old nodes are gone, so a row still pointing to one of them would be used when the
// tree is painted.
void TestMainWindow::messageDuringReadShowsNoStaleRows() {
    Machine m;
    auto w = m.start();
    auto* tree = child<QTreeView>(*w, "TreeView1");
    auto* model = qobject_cast<MenuTreeModel*>(tree->model());
    // Expanding and painting the old menu first gives the view as many rows as possible that could
    // be left over.
    tree->expandAll();
    QTest::qWait(0);
    mv::test::TempDir elsewhere;
    const std::string other = elsewhere.write("dir-only.ini", "[DirMenu]\nmenu1=Only here\n");
    int stale = 0;
    m.prompt.expectOpenFile(QString::fromStdString(other))
        .expectMessage(
            [&](const MessageRequest& r) {
                // A real message box runs the event loop: the tree may be painted.
                QApplication::processEvents();
                // Samples the view every 4 pixels, 60 pixels from its left edge, and counts rows
                // whose node is not part of the current document. Empty space gives no node and is
                // skipped.
                for (int y = 0; y < tree->viewport()->height(); y += 4) {
                    const MenuNode* n = model->nodeOf(tree->indexAt(QPoint(60, y)));
                    if (n && !w->document().tree().contains(n)) ++stale;
                }
                // repaint() draws at once, so a node that no longer exists would be touched here
                // and not at some later time.
                if (tree->isVisible()) tree->viewport()->repaint();
                return r.number == textNumber(TextId::NoStartMenu);
            },
            Answer::Ok);
    child<QAction>(*w, "mnuFileOpen")->trigger();
    QCOMPARE(stale, 0);
    QCOMPARE(w->document().RootNode()->children.size(), std::size_t(0));
    QVERIFY(tree->isVisible());
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// Refilling the command box would by itself clear it or jump to some other entry. The text must
// stay, because it belongs to the selected menu entry and not to the catalogue.
void TestMainWindow::catalogueReloadKeepsShownCommand() {
    Machine m;
    auto w = m.start();
    auto* box = child<QComboBox>(*w, "cboCommandList");
    // Notepad is the first entry inside the first submenu. Its command is a program path and not
    // one of the internal commands in the list.
    MenuNode* notepad = w->document().RootNode()->children.front()->children.front().get();
    w->SelectItem(*notepad);
    QCOMPARE(box->currentText(), QString("%windir%\\notepad.exe"));
    // The export reloads the catalogue; the box still shows the selected command.
    m.prompt.expectDialog("frmExport", FakePrompt::click("cmdOk"));
    child<QAction>(*w, "mnuFileExportToTotalcmdinc")->trigger();
    // The larger count proves that the box was really refilled; without it the unchanged text
    // below would say nothing.
    QCOMPARE(box->count(), 3 + 4);
    QCOMPARE(box->currentText(), QString("%windir%\\notepad.exe"));
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// The window looks for the command file again after one of its own dialogs, not whenever it
// becomes active. Otherwise any message box closing over it would bring up the folder question
// once more.
void TestMainWindow::catalogueSearchAfterOwnDialogsOnly() {
    Machine m;
    std::filesystem::remove(m.inc());
    m.prompt.expectDialog("frmInstallFolder", FakePrompt::click("cmdCancel"))
        .expectMessage(TextId::TotalcmdIncNotFound, Answer::Ok);
    auto w = m.start();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // A message box closing gives the window its activation back: that is
    // no reason to ask for the file manager's folder again.
    {
        // A plain dialog takes the activation away and is destroyed at the end of the block, which
        // stands in for a message box.
        QDialog box(w.get());
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
    }
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // Gives a search that might have been put off until after the activation time to run, so that
    // an unwanted question would appear before the prompts are checked.
    QTest::qWait(20);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));

    // Coming back from one of the program's own dialogs looks again.
    m.wine.writeFile("C:\\Tools\\TotalCmd\\TOTALCMD.INC", TotalcmdInc);
    m.prompt.expectDialog("frmAbout", FakePrompt::click("cmdOk"));
    child<QAction>(*w, "mnuHelpAbout")->trigger();
    // There is no waiting here: the list has to be filled by the time the command that showed the
    // dialog returns.
    QCOMPARE(child<QComboBox>(*w, "cboCommandList")->count(), 3);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// Supplies main() with the application object and runs the slots of the class. The moc file is
// included below because a class with Q_OBJECT that is declared in a .cpp file needs its generated
// code in the same unit.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
