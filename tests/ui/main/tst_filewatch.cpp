// The open file changed by another program while the editor has it open: read
// again when nothing is unsaved, a bar to choose when something is, and the
// editor's own saves are no change.
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <fstream>

#include "support/MainWindowMachine.h"
#include "ui/main/FileWatch.h"
#include "ui/main/MainWindow.h"
#include "ui/tree/MenuTreeView.h"

using namespace mv;
using namespace mv::ui;
using mv::ui::test::child;
using mv::ui::test::editFirstCaption;
using mv::ui::test::Machine;
using mv::ui::test::readAll;
using mv::ui::test::withUserSection;
using mv::ui::test::writeAll;

namespace {

// A submenu with two programs, a separator and a command after it.
const std::string Menu =
    "menu1=-Programs\r\n"
    "menu2=Notepad\r\n"
    "cmd2=%windir%\\notepad.exe\r\n"
    "menu3=Paint\r\n"
    "cmd3=%windir%\\mspaint.exe\r\n"
    "menu4=--\r\n"
    "menu5=-\r\n"
    "menu6=Compare by content\r\n"
    "cmd6=cm_CompareFilesByContent\r\n";

// The same menu with one command more at the top: every key below it moves.
const std::string MenuWithCalculator =
    "menu1=Calculator\r\n"
    "cmd1=%windir%\\system32\\calc.exe\r\n"
    "menu2=-Programs\r\n"
    "menu3=Notepad\r\n"
    "cmd3=%windir%\\notepad.exe\r\n"
    "menu4=Paint\r\n"
    "cmd4=%windir%\\mspaint.exe\r\n"
    "menu5=--\r\n"
    "menu6=-\r\n"
    "menu7=Compare by content\r\n"
    "cmd7=cm_CompareFilesByContent\r\n";

// ...and one more at the end.
const std::string MenuWithCalculatorAndEditor = MenuWithCalculator +
                                                "menu8=Editor\r\n"
                                                "cmd8=C:\\Tools\\editor.exe\r\n";

MenuNode* itemNamed(frmMain& w, const std::string& caption) {
    MenuNode* found = nullptr;
    w.document().tree().forEach([&](MenuNode& n) {
        if (!found && n.text == caption) found = &n;
    });
    return found;
}

// The way the file manager writes its settings: a new file renamed over the old one.
void replaceFile(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".tmp";
    writeAll(temporary, bytes);
    std::filesystem::rename(temporary, path);
}

QFrame* bar(frmMain& w) {
    return child<QFrame>(w, "fraChangedOnDisk");
}

void click(frmMain& w, const QString& button) {
    QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
}

// Opens the submenu and selects its second program, with the keys a user presses.
void selectPaint(frmMain& w) {
    auto* tree = child<MenuTreeView>(w, "TreeView1");
    MenuNode* programs = itemNamed(w, "Programs");
    QVERIFY(programs);
    const QRect row = tree->visualRect(tree->viewIndex(programs));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(w.selectedNode(), programs);
    QTest::keyClick(tree, Qt::Key_Right);
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down);
    QVERIFY(tree->isExpanded(tree->viewIndex(programs)));
    QCOMPARE(QString::fromStdString(w.selectedNode()->text), QStringLiteral("Paint"));
}

}  // namespace

class TestFileWatch : public QObject {
    Q_OBJECT
private slots:
    void unchangedMenuIsReadAgain();
    void unsavedChangesAreOfferedABar();
    void barTakesTheNoteOfAnEarlierRead();
    void saveStillAsksAndEndsTheBar();
    void replacedFileIsWatchedAgain_data();
    void replacedFileIsWatchedAgain();
    void ownSaveIsNoChange();
    void barAndMessageInTheChosenLanguage();
    void unaskedReadNeitherAsksNorTakesTheFocus();
};

void TestFileWatch::unchangedMenuIsReadAgain() {
    Machine m(true, withUserSection(Menu));
    auto w = m.start();
    selectPaint(*w);
    auto* tree = child<MenuTreeView>(*w, "TreeView1");

    const std::string written = withUserSection(MenuWithCalculator);
    writeAll(m.ini(), written);
    QTRY_VERIFY(itemNamed(*w, "Calculator"));

    // The same items, although every key moved by one line.
    QCOMPARE(QString::fromStdString(w->selectedNode()->text), QStringLiteral("Paint"));
    QVERIFY(tree->isExpanded(tree->viewIndex(itemNamed(*w, "Programs"))));
    QVERIFY(tree->isExpanded(tree->viewIndex(w->document().RootNode())));
    QVERIFY(!w->blnChanged());
    QVERIFY(bar(*w)->isHidden());
    QCOMPARE(w->statusBar()->currentMessage(),
             QStringLiteral("wincmd.ini was changed by another program and has been read again."));
    // Reading writes nothing.
    QCOMPARE(readAll(m.ini()), written);

    // A submenu the user closed stays closed; the selection inside it stays.
    QTest::keyClick(tree, Qt::Key_Up);
    QTest::keyClick(tree, Qt::Key_Up);
    QTest::keyClick(tree, Qt::Key_Left);
    QVERIFY(!tree->isExpanded(tree->viewIndex(itemNamed(*w, "Programs"))));
    writeAll(m.ini(), withUserSection(MenuWithCalculatorAndEditor));
    QTRY_VERIFY(itemNamed(*w, "Editor"));
    QCOMPARE(QString::fromStdString(w->selectedNode()->text), QStringLiteral("Programs"));
    QVERIFY(!tree->isExpanded(tree->viewIndex(itemNamed(*w, "Programs"))));

    // The selected item renamed there: the item in its place stays selected.
    std::string renamed = withUserSection(MenuWithCalculatorAndEditor);
    renamed.replace(renamed.find("menu2=-Programs"), 15, "menu2=-Apps");
    writeAll(m.ini(), renamed);
    QTRY_VERIFY(itemNamed(*w, "Apps"));
    QCOMPARE(QString::fromStdString(w->selectedNode()->text), QStringLiteral("Apps"));
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestFileWatch::unsavedChangesAreOfferedABar() {
    Machine m(true, withUserSection(Menu));
    auto w = m.start();
    editFirstCaption(*w, "Mine");

    writeAll(m.ini(), withUserSection(MenuWithCalculator));
    QTRY_VERIFY(bar(*w)->isVisible());
    QCOMPARE(child<QLabel>(*w, "lblChangedOnDisk")->text(),
             QStringLiteral("wincmd.ini was changed by another program."));
    // The bar lies above the tree, which makes room for it.
    auto* tree = child<QTreeView>(*w, "TreeView1");
    QVERIFY(bar(*w)->geometry().bottom() < tree->geometry().top());
    // Nothing was read: the edit is still there, and still unsaved.
    QVERIFY(!itemNamed(*w, "Calculator"));
    QVERIFY(itemNamed(*w, "Mine"));
    QVERIFY(w->blnChanged());

    click(*w, "cmdKeepMine");
    QVERIFY(bar(*w)->isHidden());
    QVERIFY(itemNamed(*w, "Mine"));
    QVERIFY(w->blnChanged());

    // Another change asks again.
    const std::string written = withUserSection(MenuWithCalculatorAndEditor);
    writeAll(m.ini(), written);
    QTRY_VERIFY(bar(*w)->isVisible());
    QVERIFY(itemNamed(*w, "Mine"));

    click(*w, "cmdReloadFromDisk");
    QVERIFY(bar(*w)->isHidden());
    QVERIFY(itemNamed(*w, "Calculator"));
    QVERIFY(itemNamed(*w, "Editor"));
    QVERIFY(!itemNamed(*w, "Mine"));
    // The menu is the file's: unchanged, and the edits cannot come back by Undo.
    QVERIFY(!w->blnChanged());
    QVERIFY(!child<QAction>(*w, "mnuEditUndo")->isEnabled());
    QVERIFY(!child<QAction>(*w, "mnuFileSave")->isEnabled());
    QCOMPARE(readAll(m.ini()), written);
    // Never a question in between.
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// A note that the file was read again is out of date once a later change is
// not read: neither the bar nor Keep mine leaves it standing.
void TestFileWatch::barTakesTheNoteOfAnEarlierRead() {
    Machine m(true, withUserSection(Menu));
    auto w = m.start();
    writeAll(m.ini(), withUserSection(MenuWithCalculator));
    QTRY_VERIFY(itemNamed(*w, "Calculator"));
    QVERIFY(w->statusBar()->currentMessage().contains(QStringLiteral("has been read again")));

    editFirstCaption(*w, "Mine");
    writeAll(m.ini(), withUserSection(MenuWithCalculatorAndEditor));
    QTRY_VERIFY(bar(*w)->isVisible());
    QVERIFY(!w->statusBar()->currentMessage().contains(QStringLiteral("has been read again")));
    click(*w, "cmdKeepMine");
    QVERIFY(bar(*w)->isHidden());
    QVERIFY(!w->statusBar()->currentMessage().contains(QStringLiteral("has been read again")));
    QVERIFY(itemNamed(*w, "Mine"));
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    m.prompt.expectMessage(TextId::SaveChangesTo, Answer::No);
}

void TestFileWatch::saveStillAsksAndEndsTheBar() {
    Machine m(true, withUserSection(Menu));
    auto w = m.start();
    editFirstCaption(*w, "Mine");
    writeAll(m.ini(), withUserSection(MenuWithCalculator));
    QTRY_VERIFY(bar(*w)->isVisible());

    // Keep mine is no answer to the save's own question.
    click(*w, "cmdKeepMine");
    m.prompt.expectMessageContaining(mv::ui::test::ChangedOnDisk, Answer::No);
    child<QAction>(*w, "mnuFileSave")->trigger();
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    QVERIFY(w->blnChanged());
    QCOMPARE(readAll(m.ini()), withUserSection(MenuWithCalculator));

    // A save over the change, with the bar showing, leaves nothing to read.
    writeAll(m.ini(), withUserSection(MenuWithCalculatorAndEditor));
    QTRY_VERIFY(bar(*w)->isVisible());
    m.prompt.expectMessageContaining(mv::ui::test::ChangedOnDisk, Answer::Yes);
    m.prompt.expectMessage(TextId::ExportChanges, Answer::No);
    child<QAction>(*w, "mnuFileSave")->trigger();
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    QVERIFY(!w->blnChanged());
    QVERIFY(bar(*w)->isHidden());
    QVERIFY(readAll(m.ini()).find("menu1=-Mine\r\n") != std::string::npos);
}

void TestFileWatch::replacedFileIsWatchedAgain_data() {
    QTest::addColumn<bool>("redirected");
    QTest::newRow("wincmd.ini") << false;
    // The menu kept in a file of another folder (RedirectSection).
    QTest::newRow("menu file") << true;
}

void TestFileWatch::replacedFileIsWatchedAgain() {
    QFETCH(bool, redirected);
    Machine m(true, redirected ? withUserSection("RedirectSection=C:\\Menus\\start.ini\r\n")
                               : withUserSection(Menu));
    const std::string menuFile = redirected ? m.wine.hostPath("C:\\Menus\\start.ini").string() : m.ini();
    if (redirected) writeAll(menuFile, "[user]\r\n" + Menu);
    const std::string mainFile = readAll(m.ini());
    auto w = m.start();
    QVERIFY(itemNamed(*w, "Paint"));
    auto content = [&](const std::string& menu) {
        return redirected ? "[user]\r\n" + menu : withUserSection(menu);
    };

    replaceFile(menuFile, content(MenuWithCalculator));
    QTRY_VERIFY(itemNamed(*w, "Calculator"));
    QVERIFY(!itemNamed(*w, "Editor"));
    // Once more: the watch follows the new file.
    replaceFile(menuFile, content(MenuWithCalculatorAndEditor));
    QTRY_VERIFY(itemNamed(*w, "Editor"));
    QVERIFY(!w->blnChanged());
    // A file written in place after that is seen as well.
    writeAll(menuFile, content(Menu));
    QTRY_VERIFY(!itemNamed(*w, "Calculator"));
    QVERIFY(itemNamed(*w, "Paint"));
    // Gone for a while: the menu stays, and the file is seen when it comes back.
    std::filesystem::remove(menuFile);
    QTest::qWait(1000);  // the watcher's time to find it gone
    QVERIFY(itemNamed(*w, "Paint"));
    writeAll(menuFile, content(MenuWithCalculator));
    QTRY_VERIFY(itemNamed(*w, "Calculator"));
    if (redirected) QCOMPARE(readAll(m.ini()), mainFile);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestFileWatch::ownSaveIsNoChange() {
    Machine m(true, withUserSection(Menu));
    auto w = m.start();
    auto* watch = w->findChild<FileWatch*>();
    QVERIFY(watch);
    QSignalSpy told(watch, &FileWatch::changedOnDisk);
    editFirstCaption(*w, "Mine");
    editFirstCaption(*w, "Mine again");
    m.prompt.expectMessage(TextId::ExportChanges, Answer::No);
    child<QAction>(*w, "mnuFileSave")->trigger();
    QVERIFY(!w->blnChanged());
    // The next edit is unsaved while the save's own signals come in.
    editFirstCaption(*w, "Mine once more");
    // The file manager writes other files beside it: no change of this one.
    m.wine.writeFile("C:\\Tools\\TotalCmd\\wcx_ftp.ini", "[connections]\r\n");
    // Time for the watcher to look at the save, not a measure of its speed.
    QTest::qWait(1500);
    QCOMPARE(told.count(), 0);
    QVERIFY(bar(*w)->isHidden());
    QVERIFY(itemNamed(*w, "Mine once more"));
    // Nothing was read either: the steps before the save can still be undone.
    QVERIFY(child<QAction>(*w, "mnuEditUndo")->isEnabled());

    // The save replaced the file; the watch went with it.
    writeAll(m.ini(), withUserSection(MenuWithCalculator));
    QTRY_VERIFY(bar(*w)->isVisible());
    QCOMPARE(told.count(), 1);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestFileWatch::barAndMessageInTheChosenLanguage() {
    Machine m(true, withUserSection(Menu));
    std::ofstream(m.settingsFile(), std::ios::binary)
        << "[StartMenuSettings]\r\nUseDefaultLanguage=0\r\n[Common]\r\nLanguageFile="
        << m.platform->toWindowsPath(MENUVANE_SOURCE_ROOT "/lang/Deutsch.lng") << "\r\n";
    auto w = m.start();
    editFirstCaption(*w, "Mine");
    writeAll(m.ini(), withUserSection(MenuWithCalculator));
    QTRY_VERIFY(bar(*w)->isVisible());
    QCOMPARE(child<QLabel>(*w, "lblChangedOnDisk")->text(),
             QString::fromUtf8("wincmd.ini wurde von einem anderen Programm geändert."));
    QCOMPARE(child<QPushButton>(*w, "cmdReloadFromDisk")->text(), QStringLiteral("&Neu einlesen"));
    QCOMPARE(child<QPushButton>(*w, "cmdKeepMine")->text(), QStringLiteral("&Meine behalten"));

    click(*w, "cmdReloadFromDisk");
    QVERIFY(itemNamed(*w, "Calculator"));
    QCOMPARE(w->statusBar()->currentMessage(),
             QString::fromUtf8("wincmd.ini wurde von einem anderen Programm geändert und neu eingelesen."));
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// A file with keys the menu does not use: said once in a box at the open, then
// only in the status bar when another program's change is read.
void TestFileWatch::unaskedReadNeitherAsksNorTakesTheFocus() {
    auto withUnusedKey = [](std::string menu) {
        return withUserSection(menu.insert(menu.find("menu2="), "cmd1=cm_Nothing\r\n"));
    };
    Machine m(true, withUnusedKey(Menu));
    m.prompt.expectMessage(TextId::NotPartOfMenu, Answer::Ok);
    auto w = m.start();
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    selectPaint(*w);
    auto* params = child<QLineEdit>(*w, "txtParameters");
    QTest::mouseClick(params, Qt::LeftButton);
    QTRY_VERIFY(params->hasFocus());

    writeAll(m.ini(), withUnusedKey(MenuWithCalculator));
    QTRY_VERIFY(itemNamed(*w, "Calculator"));
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    const QString shown = w->statusBar()->currentMessage();
    QVERIFY2(shown.startsWith(
                 QStringLiteral("wincmd.ini was changed by another program and has been read again.")),
             qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("Keys the menu does not use: 1")), qPrintable(shown));
    QVERIFY(params->hasFocus());
    QCOMPARE(QString::fromStdString(w->selectedNode()->text), QStringLiteral("Paint"));
}

QTEST_MAIN(TestFileWatch)
#include "tst_filewatch.moc"
