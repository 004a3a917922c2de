// What the editor saves reads back as the menu the user saw: captions the
// file cannot carry are refused with the reason, automatic captions are made
// to fit, imports are steps of Undo, and what a read leaves out is told.
#include <QApplication>
#include <QLineEdit>
#include <QStatusBar>
#include <QTreeView>
#include <QUndoStack>

#include "settings/BuiltinTexts.h"
#include "support/MainWindowMachine.h"
#include "ui/tree/UndoableEditor.h"

using namespace mv;
using namespace mv::ui;
using namespace mv::ui::test;

namespace {

// Looks the tree up by its object name, so the tests reach it without the window exposing it.
// findChild gives null when nothing matches, and the callers here use the result unchecked.
QTreeView* treeOf(frmMain& w) {
    return w.findChild<QTreeView*>("TreeView1");
}

// Types a caption into the tree's editor as a user renames in place: F2, the text, Enter.
void renameByKeys(frmMain& w, const QString& text) {
    QTreeView* tree = treeOf(w);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F2);
    // The editor that has just opened (closed ones linger until deleted later).
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // In a helper, QVERIFY returns from the helper only: after a failure here the calling test
    // still runs its next lines.
    QVERIFY(editor);
    editor->selectAll();
    // Typing replaces the selected caption, but an empty text sends no keys at all and would leave
    // the old one in place, so Delete clears it.
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets events posted while Return was handled run before the caller checks the outcome.
    QApplication::processEvents();
}

}  // namespace

// Every test builds its own Machine and starts its own window, so edits, undo steps and expected
// messages do not carry over from one test to the next.
class TestReadsBack : public QObject {
    Q_OBJECT
private slots:
    void refusedRenamesSayWhy();
    void pickedProgramStartingWithADash();
    void importIsOneStepOfUndo();
    void importOfAFileWithoutTheMenuChangesNothing();
    void linesAfterAGapAreToldAtOpen();
    void deletedFileIsNamedAsSuch();
    void panelFieldsHoldWhatAReadGivesBack();
};

// In the file a leading dash carries meaning: a submenu is written as "-" plus its caption and
// closed by "--". A submenu captioned "-" would therefore be written as "--" and read as an end
// mark, and a command captioned "-x" would read as a submenu named "x".
void TestReadsBack::refusedRenamesSayWhy() {
    Machine m;
    auto w = m.start();
    struct Case {
        const char* key;
        QString text;
        int reason;
    };
    // Programs is a submenu, "Missing tool" a command.
    for (const Case& c : {Case{"Key_1", "-", textNumber(TextId::SubmenuCaptionDash)},
                          Case{"Key_1", "", textNumber(TextId::CaptionEmpty)},
                          Case{"Key_6", "-x", textNumber(TextId::CommandCaptionDash)},
                          Case{"Key_6", "xxxx_xx_xxxx", textNumber(TextId::ReservedCaption)}}) {
        MenuNode* node = w->document().tree().find(c.key);
        const std::string before = node->text;
        w->SelectItem(*node);
        // Has to be set before the keys are sent, because the message comes up while the rename is
        // being handled.
        m.prompt.expectMessage(c.reason, Answer::Ok);
        renameByKeys(*w, c.text);
        QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
        QCOMPARE(QString::fromStdString(node->text), QString::fromStdString(before));
        // The window is shared by all the cases, so the count must stay at 0 throughout: a refused
        // rename leaves no step of Undo behind.
        QCOMPARE(w->editor().stack().count(), 0);
    }
    // Blanks around a caption are kept, and saved so that they come back.
    w->SelectItem(*w->document().tree().find("Key_6"));
    // Accepted although "-x" was refused: the first character is a blank, not a dash. The quotes
    // in the saved line keep both blanks.
    renameByKeys(*w, " -x ");
    QCOMPARE(QString::fromStdString(w->document().tree().find("Key_6")->text), QString(" -x "));
    // Answering No here does not hold back the save, as the file read below already has the new
    // caption.
    m.prompt.expectMessage(TextId::ExportChanges, Answer::No);
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(readAll(m.ini()).find("menu6=\" -x \"\r\n") != std::string::npos);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestReadsBack::pickedProgramStartingWithADash() {
    Machine m;
    m.wine.writeFile("D:\\Setup\\-setup.exe", "MZ");
    auto w = m.start();
    w->SelectItem(*w->document().tree().find("Key_6"));
    // The dialog hands back a path of the host system, while the command is stored as the Windows
    // path checked below.
    m.prompt.expectOpenFile(QString::fromStdString(m.wine.hostPath("D:\\Setup\\-setup.exe").string()));
    w->findChild<QAction*>("Toolbar2_1")->trigger();
    QCOMPARE(QString::fromStdString(w->document().items().find("Key_6")->cmd),
             QString("D:\\Setup\\-setup.exe"));
    // The caption a command cannot start with "-": the program's name without it.
    QCOMPARE(QString::fromStdString(w->document().tree().find("Key_6")->text), QString("setup.exe"));
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    // The test ends with an unsaved change, and w is destroyed before m, so a question asked on
    // closing still finds its answer.
    m.prompt.answerUnexpectedMessages(Answer::No);
}

void TestReadsBack::importIsOneStepOfUndo() {
    Machine m;
    auto w = m.start();
    mv::test::TempDir dir;
    const std::string other =
        dir.write("other.ini", "[user]\r\nmenu1=-Games\r\nmenu2=Chess\r\ncmd2=chess.exe\r\nmenu3=--\r\n");
    // An edit before the import stays in the history below it.
    w->SelectItem(*w->document().tree().find("Key_6"));
    renameByKeys(*w, "Tool");
    QCOMPARE(w->editor().stack().count(), 1);

    m.prompt.expectOpenFile(QString::fromStdString(other));
    w->findChild<QAction*>("mnuFileImportMenu")->trigger();
    // One top-level entry is right: Chess lies inside Games, which "menu3=--" closes.
    QCOMPARE(w->document().RootNode()->children.size(), std::size_t{1});
    QCOMPARE(caption(*w, 0), QString("Games"));
    // One step for the rename and one for the import, however many entries the import replaced.
    QCOMPARE(w->editor().stack().count(), 2);
    QVERIFY(w->blnChanged());
    QCOMPARE(w->selectedNode(), w->document().RootNode()->firstChild());

    treeOf(*w)->setFocus();
    // The first undo takes back the import alone, so "Tool" is still there. The second takes back
    // the rename and reaches the state as loaded, which counts as unchanged again.
    QTest::keyClick(treeOf(*w), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w->document().RootNode()->children.size(), std::size_t{4});
    QCOMPARE(caption(*w, 0), QString("Programs"));
    QCOMPARE(caption(*w, 3), QString("Tool"));
    QTest::keyClick(treeOf(*w), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(caption(*w, 3), QString("Missing tool"));
    QVERIFY(!w->blnChanged());
    QTest::keyClick(treeOf(*w), Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(treeOf(*w), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(caption(*w, 0), QString("Games"));
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    m.prompt.expectMessage(TextId::SaveChangesTo, Answer::No);
}

void TestReadsBack::importOfAFileWithoutTheMenuChangesNothing() {
    Machine m;
    auto w = m.start();
    mv::test::TempDir dir;
    const std::string other = dir.write("dirmenu.ini", "[DirMenu]\r\nmenu1=Only a directory menu\r\n");
    // The file has no [user] section. The expectations follow the order of events: first the file
    // is picked, then the message refuses it.
    m.prompt.expectOpenFile(QString::fromStdString(other)).expectMessage(TextId::NoStartMenu, Answer::Ok);
    w->findChild<QAction*>("mnuFileImportMenu")->trigger();
    QCOMPARE(caption(*w, 0), QString("Programs"));
    QCOMPARE(w->document().RootNode()->children.size(), std::size_t{4});
    QCOMPARE(w->editor().stack().count(), 0);
    QVERIFY(!w->blnChanged());
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestReadsBack::linesAfterAGapAreToldAtOpen() {
    Machine m(true, withUserSection(
                        "menu1=One\r\ncmd1=cm_About\r\nmenu2=Two\r\nmenu4=After the gap\r\nmenu5=Too\r\n"));
    // Set before start(), since the message appears during the start. The numbering breaks at the
    // absent menu3, so menu4 and menu5 make up the 2 lines, and the menu keeps One and Two.
    m.prompt.expectMessageContaining("Lines after a gap in the numbering: 2", Answer::Ok);
    auto w = m.start();
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    QCOMPARE(w->document().RootNode()->children.size(), std::size_t{2});
    QVERIFY(!w->blnChanged());
}

void TestReadsBack::deletedFileIsNamedAsSuch() {
    Machine m;
    auto w = m.start();
    w->SelectItem(*w->document().tree().find("Key_6"));
    renameByKeys(*w, "Tool");
    // The file goes away between the edit and the save, so the save finds nothing to update.
    std::remove(m.ini().c_str());
    // No: nothing is written.
    m.prompt.expectMessage(
        [](const MessageRequest& r) {
            return r.number == textNumber(TextId::FileRemoved) && r.buttons == MessageButtons::YesNo &&
                   r.text.find("Create a new file that holds only this menu?") != std::string::npos;
        },
        Answer::No);
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!QFileInfo::exists(QString::fromStdString(m.ini())));
    QVERIFY(w->blnChanged());
    // Yes: a new file holding the menu alone.
    m.prompt.expectMessage(TextId::FileRemoved, Answer::Yes).expectMessage(TextId::ExportChanges, Answer::No);
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    // rfind with position 0 can match only at the very start, so this checks that nothing precedes
    // the [user] section.
    QVERIFY(readAll(m.ini()).rfind("[user]\r\nmenu1=-Programs\r\n", 0) == 0);
    QVERIFY(!w->blnChanged());
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestReadsBack::panelFieldsHoldWhatAReadGivesBack() {
    Machine m;
    auto w = m.start();
    w->SelectItem(*w->document().tree().find("Key_2"));
    auto* params = child<QLineEdit>(*w, "txtParameters");
    params->setFocus();
    // 4093 characters leave room for two more: "x" makes 4094, "y" makes 4095, and "z" is turned
    // away with a note in the status bar.
    params->setText(QString(4093, QLatin1Char('p')));
    params->end(false);
    QTest::keyClicks(params, "xyz");
    QCOMPARE(w->document().items().find("Key_2")->param, std::string(4093, 'p') + "xy");
    QCOMPARE(w->statusBar()->currentMessage(),
             QString::fromStdString(*settings::GetBuiltinText(TextId::TextTooLong)));
    m.prompt.answerUnexpectedMessages(Answer::No);
}

QTEST_MAIN(TestReadsBack)
#include "tst_readsback.moc"
