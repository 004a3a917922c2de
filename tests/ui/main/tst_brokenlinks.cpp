// View > Broken Links: the dock lists every command whose target is missing
// and why, follows the disk and the edits, and acts on its rows.
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDockWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QUndoStack>

#include "support/MainWindowMachine.h"
#include "ui/main/MainWindow.h"

using namespace mv;
using namespace mv::ui;
using mv::ui::test::child;
using mv::ui::test::Machine;
using mv::ui::test::withUserSection;
using mv::ui::test::writeAll;

// Tests the Broken Links dock by running the main window on a test machine and sending it keys and
// clicks. A test builds a Machine from a menu text, starts the window, waits for the dock's list
// to fill, acts on its rows, then compares the document, the undo stack and the list. Picker and
// dialog answers are queued on the machine before the click that needs them, because the dialog
// runs to its end inside that click. The machine is declared before the window, so the window is
// destroyed first.
class TestBrokenLinks : public QObject {
    Q_OBJECT
private slots:
    void listsEveryBrokenLinkAndFollowsTheDisk();
    void doubleClickSelectsTheItem();
    void deleteTakesTheRowsOutInOneStep();
    void browsingGivesANewTarget();
    void replacesTheFolderPartOfTheSelection();
    void theFolderPartGoesWhereverTheItemNamesIt();
    void speaksTheChosenLanguage();
};

namespace {

// A Start Menu as people keep one; Notepad is there, the rest is not.
const std::string Menu = withUserSection(
    "menu1=Notepad\r\ncmd1=%windir%\\notepad.exe\r\n"
    "menu2=-Packing\r\n"
    "menu3=7-Zip\r\ncmd3=C:\\Program Files\\7-Zip\\7zFM.exe\r\n"
    "menu4=-Later\r\n"
    "menu5=Archives\r\ncmd5=cd D:\\Archives\r\n"
    "menu6=--\r\n"
    "menu7=--\r\n"
    "menu8=Downloads\r\ncmd8=cd C:\\users\\me\\Downloads\r\n"
    "menu9=Copy\r\ncmd9=cm_Copy\r\n"
    "menu10=Item without a command\r\n");

QTreeWidget* listOf(frmMain& w) {
    return child<QTreeWidget>(w, "lstBrokenLinks");
}

QTreeView* treeOf(frmMain& w) {
    return child<QTreeView>(w, "TreeView1");
}

// Every row as "caption | menu | target | why".
QStringList rows(frmMain& w) {
    // The list is read anew on each call, so a retrying compare sees rows that come or go between
    // its tries.
    QStringList out;
    QTreeWidget* list = listOf(w);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        out << QStringList{row->text(0), row->text(1), row->text(2), row->text(3)}.join(" | ");
    }
    return out;
}

// Finds a row by its exact caption in column 0 and gives the first match, or null when there is
// none. Callers look a row up when they need it and do not hold it across a change of the list.
QTreeWidgetItem* rowCaptioned(frmMain& w, const QString& caption) {
    const QList<QTreeWidgetItem*> found = listOf(w)->findItems(caption, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.front();
}

// Clicks the middle of a row. The rectangle is in viewport coordinates, so the event must go to
// the viewport and not to the list itself. A missing row is recorded as a failure, but the check
// returns from this helper alone and the calling test runs on.
void click(frmMain& w, const QString& caption, Qt::KeyboardModifiers modifiers = {}) {
    QTreeWidget* list = listOf(w);
    QTreeWidgetItem* row = rowCaptioned(w, caption);
    QVERIFY2(row, qPrintable(caption));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(row).center());
}

// Gives the first item with this caption in the tree's walking order, or null. The walk cannot be
// stopped from the callback, so the test on found keeps later items of the same name from
// replacing the first.
MenuNode* itemNamed(frmMain& w, const std::string& caption) {
    MenuNode* found = nullptr;
    w.document().tree().forEach([&](MenuNode& n) {
        if (!found && n.text == caption) found = &n;
    });
    return found;
}

// The window started on Menu, the dock opened with its key.
std::unique_ptr<frmMain> startWithDock(Machine& m) {
    auto w = m.start();
    // The key toggles the dock, and the dock is hidden after a start, so one press opens it.
    QTest::keyClick(w.get(), Qt::Key_B, Qt::ControlModifier);
    return w;
}

}  // namespace

void TestBrokenLinks::listsEveryBrokenLinkAndFollowsTheDisk() {
    Machine m(true, Menu);
    auto w = m.start();
    auto* dock = child<QDockWidget>(*w, "dckBrokenLinks");
    QAction* entry = child<QAction>(*w, "mnuViewBrokenLinks");
    QVERIFY(dock && entry);
    // The dock must start hidden, or the key press below would close it.
    QVERIFY(!dock->isVisible());
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    QCOMPARE(entry->text(), QStringLiteral("&Broken Links"));

    QTest::keyClick(w.get(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(dock->isVisible());
    QVERIFY(entry->isChecked());
    QCOMPARE(dock->windowTitle(), QStringLiteral("Broken Links"));
    QTreeWidget* list = listOf(*w);
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("Caption"));
    QCOMPARE(list->headerItem()->text(3), QStringLiteral("Why"));
    // The second column is the path of submenus: Archives follows -Packing and -Later with no
    // closing line between, which gives "Packing > Later". Notepad exists and Copy is an internal
    // command, so neither has a row. The rows stand in menu order.
    const QStringList expected{
        "7-Zip | Packing | C:\\Program Files\\7-Zip\\7zFM.exe | no such file",
        "Archives | Packing > Later | D:\\Archives | drive not mapped in the Wine prefix",
        "Downloads |  | C:\\users\\me\\Downloads | no such folder",
        "Item without a command |  |  | no command",
    };
    // The list may fill after the key press has returned, so the compare is retried while events
    // are processed.
    QTRY_COMPARE(rows(*w), expected);

    // The folder is made while the menu is open: F5 looks again and the row goes.
    m.wine.makeFolder("C:\\users\\me\\Downloads");
    // The key goes to the tree, which shows that F5 works without the focus in the dock. Of the
    // four rows the third, Downloads, drops out.
    QTest::keyClick(treeOf(*w), Qt::Key_F5);
    QTRY_COMPARE(rows(*w), (QStringList{expected[0], expected[1], expected[3]}));

    // An edit that breaks a link shows at once: Notepad's program is renamed.
    MenuNode* notepad = itemNamed(*w, "Notepad");
    QVERIFY(notepad);
    // The edit goes through the editor's undo stack rather than straight into the document, so
    // that Ctrl+Z below can take it back.
    QVERIFY(w->editor().push(SetField{notepad->key, RowField::Cmd, "%windir%\\notepad2.exe"}, "Change"));
    QTRY_COMPARE(rows(*w).size(), 4);
    // Notepad is the menu's first item, so its new row comes before the three that were there.
    QCOMPARE(rows(*w).front(), QStringLiteral("Notepad |  | %windir%\\notepad2.exe | no such file"));
    QTest::keyClick(treeOf(*w), Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(rows(*w).size(), 3);

    // The key closes it again.
    QTest::keyClick(w.get(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!dock->isVisible());
    QVERIFY(!entry->isChecked());
    // The one edit was undone, and neither looking at the disk nor toggling the dock counts as a
    // change of the menu.
    QVERIFY(!w->blnChanged());
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestBrokenLinks::doubleClickSelectsTheItem() {
    Machine m(true, Menu);
    auto w = startWithDock(m);
    // Row positions mean nothing until the list is filled, so wait for the four rows before taking
    // one.
    QTRY_COMPARE(listOf(*w)->topLevelItemCount(), 4);
    QTreeWidget* list = listOf(*w);
    // Archives sits in a closed submenu of a closed submenu.
    QTreeWidgetItem* row = rowCaptioned(*w, "Archives");
    QVERIFY(row);
    // As the mouse gives it: a click, then the second press as a double-click.
    const QPoint at = list->visualItemRect(row).center();
    // The point was worked out before the first click, so both presses land on the same spot.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    MenuNode* archives = itemNamed(*w, "Archives");
    QCOMPARE(w->selectedNode(), archives);
    // Selecting the item has to open its parent as well, or the current row would stay out of
    // sight.
    QVERIFY(treeOf(*w)->isExpanded(treeOf(*w)->currentIndex().parent()));
    QCOMPARE(treeOf(*w)->currentIndex().data().toString(), QStringLiteral("Archives"));
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestBrokenLinks::deleteTakesTheRowsOutInOneStep() {
    Machine m(true, Menu);
    auto w = startWithDock(m);
    QTRY_COMPARE(listOf(*w)->topLevelItemCount(), 4);
    QUndoStack& stack = w->editor().stack();
    // Later counts are taken relative to this one, so the test does not depend on what the start
    // put on the stack.
    const int steps = stack.count();

    // One row, with Del in the list: as Edit > Delete takes it.
    click(*w, "Downloads");
    QTest::keyClick(listOf(*w), Qt::Key_Delete);
    QVERIFY(!itemNamed(*w, "Downloads"));
    QCOMPARE(stack.count(), steps + 1);
    QTRY_COMPARE(listOf(*w)->topLevelItemCount(), 3);

    // Two rows, with the button: one step for both.
    click(*w, "7-Zip");
    // Ctrl adds this row to the selection; a plain click would drop 7-Zip from it.
    click(*w, "Item without a command", Qt::ControlModifier);
    QTest::mouseClick(child<QToolButton>(*w, "cmdBrokenLinksDelete"), Qt::LeftButton);
    QVERIFY(!itemNamed(*w, "7-Zip"));
    QVERIFY(!itemNamed(*w, "Item without a command"));
    // Archives lies in the same submenu as 7-Zip but was not selected, so it must survive.
    QVERIFY(itemNamed(*w, "Archives"));
    // One step for Downloads and one for the pair: three items gone, two steps.
    QCOMPARE(stack.count(), steps + 2);
    QTRY_COMPARE(rows(*w).size(), 1);

    // Undo brings both back, at their places, and their rows with them.
    QTest::keyClick(treeOf(*w), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(itemNamed(*w, "7-Zip") && itemNamed(*w, "Item without a command"));
    // 7-Zip must return into its submenu and not to the root.
    QCOMPARE(itemNamed(*w, "7-Zip")->parent->text, std::string("Packing"));
    QTRY_COMPARE(rows(*w).size(), 3);
    QTest::keyClick(treeOf(*w), Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(rows(*w).size(), 4);
    // Both steps are undone, so the menu equals the file again and counts as unchanged.
    QVERIFY(!w->blnChanged());
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestBrokenLinks::browsingGivesANewTarget() {
    Machine m(true, Menu);
    m.wine.writeFile("C:\\Tools\\7-Zip\\7zFM.exe", "MZ");
    m.wine.makeFolder("C:\\users\\me\\Desktop");
    auto w = startWithDock(m);
    QTRY_COMPARE(listOf(*w)->topLevelItemCount(), 4);
    // The keys are kept rather than the node pointers: the items are looked up again by key after
    // their targets change.
    const std::string zipKey = itemNamed(*w, "7-Zip")->key;
    const std::string downloadsKey = itemNamed(*w, "Downloads")->key;

    // A program for a program.
    m.prompt.expectOpenFile(QString::fromStdString(m.wine.hostPath("C:\\Tools\\7-Zip\\7zFM.exe").string()));
    click(*w, "7-Zip");
    QTest::mouseClick(child<QToolButton>(*w, "cmdBrokenLinksBrowse"), Qt::LeftButton);
    QCOMPARE(w->document().items().find(zipKey)->cmd, std::string("C:\\Tools\\7-Zip\\7zFM.exe"));
    // A fixed target keeps the caption, whatever the picker does for new items.
    QVERIFY(w->settings().AutoChangeTitle);
    QCOMPARE(w->document().tree().find(zipKey)->text, std::string("7-Zip"));
    QCOMPARE(w->selectedNode()->key, zipKey);
    QTRY_COMPARE(listOf(*w)->topLevelItemCount(), 3);

    // A folder for a folder link.
    m.prompt.expectFolder(QString::fromStdString(m.wine.hostPath("C:\\users\\me\\Desktop").string()));
    click(*w, "Downloads");
    QTest::mouseClick(child<QToolButton>(*w, "cmdBrokenLinksBrowse"), Qt::LeftButton);
    // The command stays a folder link: "cd " remains in front and the path after it is replaced.
    QCOMPARE(w->document().items().find(downloadsKey)->cmd, std::string("cd C:\\users\\me\\Desktop"));
    QCOMPARE(w->document().tree().find(downloadsKey)->text, std::string("Downloads"));
    QCOMPARE(w->selectedNode()->key, downloadsKey);
    // Both new targets exist on the machine, so the list has gone from four rows to three to two.
    QTRY_COMPARE(listOf(*w)->topLevelItemCount(), 2);
    QVERIFY(w->blnChanged());
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestBrokenLinks::replacesTheFolderPartOfTheSelection() {
    Machine m(true, Menu);
    // Both new targets are made beforehand, so that the replaced links are whole and their rows
    // can go.
    m.wine.writeFile("C:\\Moved\\7zFM.exe", "MZ");
    m.wine.makeFolder("C:\\Moved\\Archives");
    auto w = startWithDock(m);
    QTRY_COMPARE(listOf(*w)->topLevelItemCount(), 4);
    const std::string zipKey = itemNamed(*w, "7-Zip")->key;
    const std::string archivesKey = itemNamed(*w, "Archives")->key;
    QUndoStack& stack = w->editor().stack();
    const int steps = stack.count();

    // Cancelled: nothing changes. The box offers the folder of the row the list points at.
    QString offered;
    m.prompt.expectDialog("frmReplaceFolder", [&](QDialog& d) {
        d.show();
        // If the dialog does not appear it is rejected and offered stays empty, which the compare
        // further down reports.
        if (!QTest::qWaitForWindowExposed(&d)) return int(QDialog::Rejected);
        offered = d.findChild<QLineEdit*>("txtNewFolder")->text();
        QTest::mouseClick(d.findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
        return d.result();
    });
    click(*w, "7-Zip");
    QTest::mouseClick(child<QToolButton>(*w, "cmdBrokenLinksReplaceFolder"), Qt::LeftButton);
    // Cancel must not leave even an empty step on the undo stack.
    QCOMPARE(stack.count(), steps);
    // The folder part runs up to and including the last backslash of C:\Program
    // Files\7-Zip\7zFM.exe.
    QCOMPARE(offered, QStringLiteral("C:\\Program Files\\7-Zip\\"));

    // The folder picked with Browse.
    QString browsed;
    m.prompt.expectDialog("frmReplaceFolder", [&](QDialog& d) {
        d.show();
        if (!QTest::qWaitForWindowExposed(&d)) return int(QDialog::Rejected);
        QTest::mouseClick(d.findChild<QPushButton*>("cmdBrowseNewFolder"), Qt::LeftButton);
        browsed = d.findChild<QLineEdit*>("txtNewFolder")->text();
        QTest::mouseClick(d.findChild<QPushButton*>("cmdReplace"), Qt::LeftButton);
        return d.result();
    });
    // Queued after the dialog, because Browse opens this picker from inside it.
    m.prompt.expectFolder(QString::fromStdString(m.wine.hostPath("C:\\Moved").string()));
    // 7-Zip is still selected from the cancelled try, so Ctrl makes the selection these two rows.
    click(*w, "Archives", Qt::ControlModifier);
    QTest::mouseClick(child<QToolButton>(*w, "cmdBrokenLinksReplaceFolder"), Qt::LeftButton);
    QCOMPARE(browsed, QStringLiteral("C:\\Moved"));
    QCOMPARE(w->document().items().find(zipKey)->cmd, std::string("C:\\Moved\\7zFM.exe"));
    QCOMPARE(w->document().items().find(archivesKey)->cmd, std::string("cd C:\\Moved\\Archives"));
    QCOMPARE(stack.count(), steps + 1);
    QTRY_COMPARE(rows(*w).size(), 2);

    // The shown dialog took the activation; shortcuts work in the active window.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(treeOf(*w), Qt::Key_Z, Qt::ControlModifier);
    // One undo takes back both replacements, as they were one step.
    QCOMPARE(w->document().items().find(archivesKey)->cmd, std::string("cd D:\\Archives"));
    QTRY_COMPARE(rows(*w).size(), 4);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestBrokenLinks::theFolderPartGoesWhereverTheItemNamesIt() {
    Machine m(true,
              withUserSection("menu1=Tool\r\ncmd1=C:\\Old\\tool.exe\r\nparam1=/ini=\"C:\\Old\\tool.ini\"\r\n"
                              "path1=C:\\Old\r\nmenu2=Other\r\ncmd2=C:\\Old\\other.exe\r\n"
                              "path2=C:\\Work\r\n"));
    auto w = startWithDock(m);
    QTRY_COMPARE(listOf(*w)->topLevelItemCount(), 2);
    const std::string toolKey = itemNamed(*w, "Tool")->key;
    QList<bool> ticked;
    int width = 0;
    m.prompt.expectDialog("frmReplaceFolder", [&](QDialog& d) {
        d.show();
        if (!QTest::qWaitForWindowExposed(&d)) return int(QDialog::Rejected);
        // The order of the names fixes the order of the values in ticked.
        for (const char* name : {"chkCommands", "chkParameters", "chkPaths"})
            ticked << d.findChild<QCheckBox*>(name)->isChecked();
        auto* folder = d.findChild<QLineEdit*>("txtNewFolder");
        width = folder->width();
        // The box already holds the offered folder, so it is selected first and the typing
        // replaces it.
        folder->selectAll();
        QTest::keyClicks(folder, "D:\\Apps\\New");
        QTest::mouseClick(d.findChild<QPushButton*>("cmdReplace"), Qt::LeftButton);
        return d.result();
    });
    click(*w, "Tool");
    QTest::mouseClick(child<QToolButton>(*w, "cmdBrokenLinksReplaceFolder"), Qt::LeftButton);
    // Checked before the values: without the dialog, ticked and width would still hold their
    // initial values and the failures below would mislead.
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    // Ticked where the item names the folder; the box holds a long path.
    QCOMPARE(ticked, QList<bool>({true, true, true}));
    QVERIFY(width >= 400);
    const ItemRow& tool = *w->document().items().find(toolKey);
    // C:\Old is replaced in three fields: before tool.exe in the command, inside the quotes of the
    // parameter, and as the whole of the start path, which gets no trailing backslash.
    QCOMPARE(tool.cmd, std::string("D:\\Apps\\New\\tool.exe"));
    QCOMPARE(tool.param, std::string("/ini=\"D:\\Apps\\New\\tool.ini\""));
    QCOMPARE(tool.path, std::string("D:\\Apps\\New"));
    // Three fields changed, yet it is a single step.
    QCOMPARE(w->editor().stack().count(), 1);
}

void TestBrokenLinks::speaksTheChosenLanguage() {
    Machine m(true, Menu);
    const std::string lng = std::string(MENUVANE_SOURCE_ROOT) + "/lang/Deutsch.lng";
    // The settings must be on disk before the window starts, since its texts are expected in
    // German from the start.
    writeAll(m.settingsFile(),
             "[Common]\r\nLanguageFile=" + lng + "\r\n[StartMenuSettings]\r\nUseDefaultLanguage=0\r\n");
    auto w = startWithDock(m);
    QCOMPARE(child<QDockWidget>(*w, "dckBrokenLinks")->windowTitle(),
             QString::fromUtf8("Defekte Verkn\xC3\xBCpfungen"));
    QCOMPARE(listOf(*w)->headerItem()->text(3), QStringLiteral("Grund"));
    QTRY_COMPARE(listOf(*w)->topLevelItemCount(), 4);
    QCOMPARE(rowCaptioned(*w, "Downloads")->text(3), QStringLiteral("Ordner nicht vorhanden"));
    // The bytes C3 B6 are the UTF-8 form of ö. The escape ends at the s, which is no hexadecimal
    // digit; a letter from a to f there would be read as part of it.
    QCOMPARE(child<QAction>(*w, "mnuBrokenLinksDelete")->text(), QString::fromUtf8("&L\xC3\xB6schen"));
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

// The test class is declared in this source file, so its generated meta-object code has to be
// included below, or the program does not link.
QTEST_MAIN(TestBrokenLinks)
#include "tst_brokenlinks.moc"
