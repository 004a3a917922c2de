// Edit > Replace: a folder renamed in every command, parameter and path that
// names it, in one step, with the changes the user unticks left alone.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QUndoStack>

#include "support/MainWindowMachine.h"
#include "ui/main/MainWindow.h"
#include "ui/tree/UndoableEditor.h"

using namespace mv;
using namespace mv::ui;
using mv::ui::test::Machine;
using mv::ui::test::withUserSection;

// Drives the main window's Replace dialog with keys and mouse, then compares the rows it listed,
// the document's fields, the link images and the undo stack. Each test builds a machine with its
// own user menu, starts the window, and registers a handler for "frmReplace" before sending
// Ctrl+H, because the handler has to be waiting when the dialog opens. The handler only collects
// values into captured variables and returns the dialog's result. The comparisons stand after the
// key press, since QCOMPARE leaves its function with a bare return, which a handler returning int
// can't hold.
class TestReplace : public QObject {
    Q_OBJECT
private slots:
    void replacesTickedChangesInOneStep();
    void aChangeTheMenuCannotHoldSaysWhyInItsRow();
};

namespace {

// The result of find is dereferenced at once, so the key must name an item of the loaded menu. The
// number in a key is that of its menu line: "Key_2" is menu2.
std::string fieldOf(frmMain& w, const char* key, RowField field) {
    return mv::fieldOf(*w.document().items().find(key), field);
}

}  // namespace

void TestReplace::replacesTickedChangesInOneStep() {
    // Item 2 matches in three fields and item 3 in one, written in lower case, which makes four
    // rows. Item 5 begins with the same letters but goes on with "er", so it must not be listed.
    Machine m(true, withUserSection("menu1=-Tools\r\n"
                                    "menu2=Old tool\r\n"
                                    "cmd2=C:\\Old\\tool.exe\r\n"
                                    "param2=\"C:\\Old\\tool.ini\" %P%N\r\n"
                                    "path2=C:\\Old\r\n"
                                    "menu3=Old folder\r\n"
                                    "cmd3=cd c:\\old\r\n"
                                    "menu4=--\r\n"
                                    "menu5=Older\r\n"
                                    "cmd5=C:\\Older\\x.exe\r\n"));
    // Only the new target exists on disk, so the image of Key_2 tells which path the command
    // holds: broken before the replacement, live after it.
    m.wine.writeFile("C:\\New\\tool.exe", "MZ");
    auto w = m.start();
    // Link states arrive from a scan that runs after start-up; the image means nothing until none
    // is pending.
    QTRY_VERIFY(!w->document().hasPendingLinkStatus());
    QCOMPARE(w->document().tree().find("Key_2")->image, std::string(images::BrokenLink));
    // Counted before the dialog opens, so the later check measures only what Replace pushed.
    const int steps = w->editor().stack().count();

    QStringList listed;
    QString count;
    m.prompt.expectDialog("frmReplace", [&](QDialog& d) {
        d.show();
        // Focus and key presses need a window on screen. Giving up here leaves the list of rows
        // empty, and the comparison below then fails.
        if (!QTest::qWaitForWindowExposed(&d)) return int(QDialog::Rejected);
        QTest::keyClicks(d.findChild<QLineEdit*>("txtFind"), "C:\\Old");
        QTest::keyClicks(d.findChild<QLineEdit*>("txtReplaceWith"), "C:\\New");
        auto* list = d.findChild<QTreeWidget*>("lstChanges");
        // Column 1 names the field and column 3 shows the value as it would become. The rows are
        // read straight after typing, with no button pressed in between.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            listed << list->topLevelItem(i)->text(1) + ": " + list->topLevelItem(i)->text(3);
        // The path is left as it was.
        list->setFocus();
        // Row 2 is the path of Key_2. Space toggles the current row, which takes the count from 4
        // ticked to 3.
        list->setCurrentItem(list->topLevelItem(2));
        QTest::keyClick(list, Qt::Key_Space);
        count = d.findChild<QLabel*>("lblCount")->text();
        QTest::mouseClick(d.findChild<QPushButton*>("cmdReplace"), Qt::LeftButton);
        return d.result();
    });
    QTest::keyClick(w.get(), Qt::Key_H, Qt::ControlModifier);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    // "C:\Older" is another name; the folder command matches without regard to case.
    QCOMPARE(listed, QStringList({"Command: C:\\New\\tool.exe", "Parameters: \"C:\\New\\tool.ini\" %P%N",
                                  "Path: C:\\New", "Command: cd C:\\New"}));
    QCOMPARE(count, QString("3 of 4 changes ticked"));
    QCOMPARE(fieldOf(*w, "Key_2", RowField::Cmd), std::string("C:\\New\\tool.exe"));
    QCOMPARE(fieldOf(*w, "Key_2", RowField::Param), std::string("\"C:\\New\\tool.ini\" %P%N"));
    QCOMPARE(fieldOf(*w, "Key_2", RowField::Path), std::string("C:\\Old"));
    // The replacement goes in as typed, so the lower-case "c:\old" comes back as "C:\New".
    QCOMPARE(fieldOf(*w, "Key_3", RowField::Cmd), std::string("cd C:\\New"));
    QCOMPARE(fieldOf(*w, "Key_5", RowField::Cmd), std::string("C:\\Older\\x.exe"));
    // The program now exists where the command points.
    QTRY_COMPARE(w->document().tree().find("Key_2")->image, std::string(images::ExternalCommand));

    // One step, undone and redone as a whole.
    QUndoStack& stack = w->editor().stack();
    // Three changes over two items add a single entry to the stack.
    QCOMPARE(stack.count(), steps + 1);
    QCOMPARE(stack.undoText(), QString("Replace \"C:\\Old\""));
    // The shown dialog took the activation; shortcuts work in the active window.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    auto* tree = w->findChild<QTreeView*>("TreeView1");
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fieldOf(*w, "Key_2", RowField::Cmd), std::string("C:\\Old\\tool.exe"));
    QCOMPARE(fieldOf(*w, "Key_3", RowField::Cmd), std::string("cd c:\\old"));
    // With its only new step undone, the document counts as unchanged again.
    QVERIFY(!w->blnChanged());
    // The old target is gone again, and the tree says so once the scan has looked.
    QTRY_COMPARE(w->document().tree().find("Key_2")->image, std::string(images::BrokenLink));
    QVERIFY(!w->document().hasPendingLinkStatus());
    QTest::keyClick(tree, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(fieldOf(*w, "Key_3", RowField::Cmd), std::string("cd C:\\New"));

    // Cancelled, nothing changes.
    m.prompt.expectDialog("frmReplace", [](QDialog& d) {
        // Set directly, without showing the dialog, as only the cancelled result matters here.
        d.findChild<QLineEdit*>("txtFind")->setText("C:\\New");
        return int(QDialog::Rejected);
    });
    QTest::keyClick(w.get(), Qt::Key_H, Qt::ControlModifier);
    // The redone step is still the last one; a cancelled dialog adds none.
    QCOMPARE(stack.count(), steps + 1);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestReplace::aChangeTheMenuCannotHoldSaysWhyInItsRow() {
    Machine m(true, withUserSection("menu1=Old tool\r\ncmd1=C:\\Old\\tool.exe\r\n"));
    auto w = m.start();
    QStringList why;
    QList<bool> enabled;
    QString header;
    m.prompt.expectDialog("frmReplace", [&](QDialog& d) {
        // Captions are searched only with this box ticked; without it the first row would be
        // missing.
        QTest::mouseClick(d.findChild<QCheckBox*>("chkCaptions"), Qt::LeftButton);
        QTest::keyClicks(d.findChild<QLineEdit*>("txtFind"), "Old");
        QTest::keyClicks(d.findChild<QLineEdit*>("txtReplaceWith"), "-Old");
        auto* list = d.findChild<QTreeWidget*>("lstChanges");
        header = list->headerItem()->text(4);
        // A refused change stays in the list as a disabled row instead of being dropped, so its
        // reason can be read.
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            why << list->topLevelItem(i)->text(4);
            enabled << !list->topLevelItem(i)->isDisabled();
        }
        return int(QDialog::Rejected);
    });
    QTest::keyClick(w.get(), Qt::Key_H, Qt::ControlModifier);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    // The caption would read back as a submenu: refused, and the row says so.
    QCOMPARE(header, QStringLiteral("Why"));
    // Row 0 is the caption, which would become "-Old tool". Row 1 is the command,
    // "C:\-Old\tool.exe", where a dash does no harm and the reason stays empty.
    QCOMPARE(why, QStringList({w->message(TextId::CommandCaptionDash), QString()}));
    QCOMPARE(enabled, QList<bool>({false, true}));
}

QTEST_MAIN(TestReplace)
#include "tst_replace.moc"
