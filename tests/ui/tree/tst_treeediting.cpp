// Editing the menu in the main window as a user does: the Edit commands by
// their names, captions typed into the tree, drops through the model's mime
// data, each change one step of undo and redo, the saved state the clean one.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUndoStack>

#include "support/MainWindowMachine.h"
#include "ui/tree/MenuTreeModel.h"
#include "ui/tree/MenuTreeView.h"
#include "ui/tree/UndoableEditor.h"

using namespace mv;
using namespace mv::ui;
using namespace mv::ui::test;

namespace {

// The window's tree, its model and the document's nodes by key.
struct Editing {
    // Members go in reverse order at the end of a test: first the tester, then the window with the
    // model it watches, then the machine the window was started from. Keep the tester last and the
    // machine first.
    Machine m;
    std::unique_ptr<frmMain> w;
    QTreeView* tree = nullptr;
    MenuTreeModel* model = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;

    // Without an argument the machine's own menu file is used. A given text has to be on disk
    // before start(), because the window has its menu loaded when start() returns.
    explicit Editing(const std::string& ini = {}) {
        if (!ini.empty()) writeAll(m.ini(), ini);
        w = m.start();
        tree = w->findChild<QTreeView*>("TreeView1");
        // Taken while no filter is set, when the tree shows the menu model directly. During
        // filtering tree->model() is another object, so tests go through this pointer to reach the
        // real items.
        model = qobject_cast<MenuTreeModel*>(tree->model());
        // Watches the model's signals and indexes through the whole test. In QtTest mode a broken
        // model rule, such as rows removed without notice, fails the running test even if no check
        // in it looks there.
        tester = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    // Gives null for a key that is not in the menu, which is how the tests see that an item was
    // deleted. select() and items() dereference the result, so they need a key that exists.
    MenuNode* node(const char* key) { return w->document().tree().find(key); }
    void select(const char* key) { w->SelectItem(*node(key)); }
    void run(const char* action) { w->findChild<QAction*>(action)->trigger(); }
    QUndoStack& stack() { return w->editor().stack(); }
    // Keys of a menu's items, in order.
    QString items(const char* key) {
        // Direct children only: a submenu shows up as its own key, without what it holds.
        QStringList out;
        for (const auto& c : node(key)->children) out << QString::fromStdString(c->key);
        return out.join(QLatin1Char(','));
    }
    // The text of the menu entry, with the "&" of its access key and any "&" of a caption doubled.
    // stack().undoText() gives the bare name of the step.
    QString undoText() { return w->findChild<QAction*>("mnuEditUndo")->text(); }
};

}  // namespace

// Every test builds its own Editing, so none depends on what another one left behind. A slot
// ending in _data fills the table for the slot of the same name; QtTest pairs them by name, so
// they need not stand together. Tests that end with unsaved changes queue the answer to
// SaveChangesTo as their last line, for the question that comes when the window goes away.
class TestTreeEditing : public QObject {
    Q_OBJECT
private slots:
    void editUndoEverythingRedoSave();
    void budgetRefusesWithoutAStep();
    void deleteAsksForAFullMenuOnly();
    void keypadDelDeletesToo();
    void renameRefusals();
    void keyboardMovesAndSort();
    void refusedKeyMoveKeepsTheSelection_data();
    void refusedKeyMoveKeepsTheSelection();
    void addMeIsOneStep();
    void ampersandInCaptionIsNoAccelerator_data();
    void ampersandInCaptionIsNoAccelerator();
    void undoAfterSaveIsAChangeAgain();
    void emptiedMenuIsNotSaved();
    void filterShowsMatchesWithTheirMenus();
    void filterMatchesCaptionsAsShown_data();
    void filterMatchesCaptionsAsShown();
    void clearingTheFilterStaysOnTheItemChosenWhileFiltering_data();
    void clearingTheFilterStaysOnTheItemChosenWhileFiltering();
    void rightButtonSelectsFirst();
    void typingInOneFieldIsOneStep();
    void dragsStayInsideTheTree();
    void restingOverAnOpenItemKeepsItOpen_data();
    void quickSecondClickDoesNotRename_data();
    void quickSecondClickDoesNotRename();
    void slowSecondClickRenames();
    void restingOverAnOpenItemKeepsItOpen();
};

// One long session: build a submenu, move an item out of it, delete it, undo all, redo all, save.
// The counts further down rely on every edit up to there being exactly one step.
void TestTreeEditing::editUndoEverythingRedoSave() {
    Editing e;
    const std::string original = readAll(e.m.ini());
    // Root: Programs (Key_1: Notepad Key_2), Compare Key_4, separator Key_5, Missing tool Key_6.
    e.select("Key_6");
    // With a command of the top level selected, the submenu becomes its sibling at the end of the
    // menu, not its child.
    e.run("mnuEditAddSubMenu");
    MenuNode* tools = e.node("Key_8");
    QVERIFY(tools);
    QCOMPARE(QString::fromStdString(tools->text), QString("Submenu 1"));
    QCOMPARE(e.w->selectedNode(), tools);
    // Its caption is open for typing at once.
    auto* editor = e.tree->viewport()->findChild<QLineEdit*>();
    // Item views make the editor a child of the viewport, so finding a line edit there means that
    // a caption is being edited.
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "Tools");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(0);  // the view commits the typed caption from its event loop
    QCOMPARE(QString::fromStdString(tools->text), QString("Tools"));
    // The document holds the caption twice: plain in the tree node, and in the item row as the
    // file writes it, where a leading "-" marks a submenu. A rename has to change both.
    QCOMPARE(QString::fromStdString(e.w->document().items().find("Key_8")->menu), QString("-Tools"));
    // The step is named after the caption before the change, so it says "Submenu 1" although the
    // node now reads "Tools".
    QCOMPARE(e.undoText(), QString("&Undo Rename \"Submenu 1\""));

    // Adding selects the new command, as checked below, so the submenu is selected again for every
    // round. With a submenu selected the new command goes inside it, at the end.
    for (int i = 0; i < 3; ++i) {
        e.select("Key_8");
        e.run("mnuEditAddCommand");
    }
    QCOMPARE(e.items("Key_8"), QString("Key_9,Key_10,Key_11"));
    QCOMPARE(QString::fromStdString(e.node("Key_9")->text), QString("Start Item 9"));
    QCOMPARE(e.w->selectedNode(), e.node("Key_11"));

    // Start Item 10 dragged onto Notepad: right before it, in Programs.
    std::unique_ptr<QMimeData> data(e.model->mimeData({e.model->indexOf(e.node("Key_10"))}));
    // Row -1 is Qt's way of saying "dropped on the parent index itself", not between two rows. On
    // a command this means right before it: Key_10 lands ahead of Key_2.
    QVERIFY(e.model->dropMimeData(data.get(), Qt::MoveAction, -1, 0, e.model->indexOf(e.node("Key_2"))));
    QCOMPARE(e.items("Key_1"), QString("Key_10,Key_2"));
    QCOMPARE(e.w->selectedNode(), e.node("Key_10"));

    // Tools holds two commands: asked first.
    e.select("Key_8");
    // The answer is queued before the command runs, because the question is asked and answered
    // inside run(). Matching the whole text also checks that the message names the submenu by its
    // new caption.
    e.m.prompt.expectMessage(
        [](const MessageRequest& r) { return r.text == "Tools  Menu is not empty\nAre you sure?"; },
        Answer::Yes);
    e.run("mnuEditDelete");
    // Key_10 is left out of this check on purpose: the drop took it to Programs, so deleting Tools
    // must not take it along.
    QVERIFY(!e.node("Key_8") && !e.node("Key_9") && !e.node("Key_11"));
    // The rows of the submenu's commands have to go together with their nodes; a row left behind
    // would belong to no item.
    QVERIFY(!e.w->document().items().find("Key_9"));
    QCOMPARE(e.w->selectedNode(), e.node("Key_6"));  // the previous sibling of the last item
    QCOMPARE(e.undoText(), QString("&Undo Delete \"Tools\""));
    QVERIFY(e.w->blnChanged());
    // Add submenu 1, rename 2, three commands 5, drop 6, delete 7. The loops that undo and redo
    // use the same number.
    QCOMPARE(e.stack().count(), 7);

    // Back to the file's state step by step: clean again.
    for (int i = 0; i < 7; ++i) e.run("mnuEditUndo");
    // Being changed follows the position in the undo stack: back at the position of the loaded
    // file nothing counts as changed, however many steps were made and taken back.
    QVERIFY(!e.w->blnChanged());
    QVERIFY(!e.w->findChild<QAction*>("mnuFileSave")->isEnabled());
    QVERIFY(!e.w->findChild<QAction*>("mnuEditUndo")->isEnabled());
    QCOMPARE(e.items("root"), QString("Key_1,Key_4,Key_5,Key_6"));
    QCOMPARE(e.items("Key_1"), QString("Key_2"));

    // The redone delete brings no question about the full menu, so no answer is queued for it.
    for (int i = 0; i < 7; ++i) e.run("mnuEditRedo");
    QVERIFY(e.w->blnChanged());
    QCOMPARE(e.items("Key_1"), QString("Key_10,Key_2"));
    QVERIFY(!e.node("Key_8"));

    e.m.prompt.expectMessage(TextId::ExportChanges, Answer::No);
    e.run("mnuFileSave");
    QVERIFY(!e.w->blnChanged());
    // The menu's section is written anew, after the others; nothing else changes.
    std::string expected = withUserSection("");
    // Eight characters are "[user]" with its line end. The empty section is cut from its old
    // place, because saving puts it behind the other sections.
    expected.erase(expected.find("[user]\r\n"), 8);
    // Lines are numbered afresh in menu order, so Notepad goes from 2 to 3 and its cmd and param
    // move with it. The "--" that closes Programs uses up number 4. Start Item 10 has no cmd line,
    // as no command was ever given to it.
    expected += "[user]\r\n" +
                std::string(
                    "menu1=-Programs\r\nmenu2=Start Item "
                    "10\r\nmenu3=Notepad\r\ncmd3=%windir%\\notepad.exe\r\nparam3=%P%N\r\n"
                    "menu4=--\r\nmenu5=Compare by content\r\ncmd5=cm_CompareFilesByContent\r\nmenu6=-\r\n"
                    "menu7=Missing tool\r\ncmd7=C:\\Nowhere\\tool.exe\r\n");
    QCOMPARE(QString::fromStdString(readAll(e.m.ini())), QString::fromStdString(expected));
    QVERIFY(original != expected);
    QVERIFY2(e.m.prompt.satisfied(), qPrintable(e.m.prompt.problems()));
}

// The limit is 199 lines. A submenu needs two, its own and the closing "--", so at 198 it would
// make 200 and is refused, while a separator makes 199 and still fits.
void TestTreeEditing::budgetRefusesWithoutAStep() {
    // 198 lines: one more command or separator, no menu.
    std::string section;
    for (int i = 1; i <= 198; ++i)
        section += "menu" + std::to_string(i) + "=Item " + std::to_string(i) + "\r\n";
    Editing e(withUserSection(section));
    e.select("Key_1");
    // Both kinds of menu are refused here, and the two checks that follow show that a refusal
    // leaves neither a step nor a changed mark.
    e.run("mnuEditAddMenu");
    e.run("mnuEditAddSubMenu");
    QCOMPARE(e.stack().count(), 0);
    QVERIFY(!e.w->blnChanged());
    e.run("mnuEditAddseparator");
    QCOMPARE(e.stack().count(), 1);
    // 199 lines: the mode's message, nothing added, no step.
    e.m.prompt.expectMessage(TextId::StartMenuFull, Answer::Ok);
    e.run("mnuEditAddCommand");
    QCOMPARE(e.stack().count(), 1);
    QCOMPARE(e.m.prompt.messages().last().icon, MessageIcon::Information);
    // 198 items and the separator; the refused command is not among them.
    QCOMPARE(e.w->document().RootNode()->children.size(), std::size_t(199));
    QVERIFY2(e.m.prompt.satisfied(), qPrintable(e.m.prompt.problems()));
    // Queued after satisfied() was checked, since this question has not come yet and would still
    // count as open.
    e.m.prompt.expectMessage(TextId::SaveChangesTo, Answer::No);
}

void TestTreeEditing::deleteAsksForAFullMenuOnly() {
    Editing e;
    // A full menu answered No: nothing changes.
    e.select("Key_1");
    e.m.prompt.expectMessage(TextId::MenuNotEmpty, Answer::No);
    e.run("mnuEditDelete");
    QVERIFY(e.node("Key_1"));
    QCOMPARE(e.stack().count(), 0);
    QCOMPARE(e.m.prompt.messages().last().icon, MessageIcon::Question);
    // The root cannot be deleted: its entry is off, the Delete key only reselects it.
    e.w->SelectItem(*e.w->document().RootNode());
    QVERIFY(!e.w->findChild<QAction*>("mnuEditDelete")->isEnabled());
    QVERIFY(!e.w->findChild<QToolButton*>("Delete")->defaultAction()->isEnabled());
    e.tree->setFocus();
    // The key reaches the tree even though the entry is off, so the tree has to cope with Delete
    // on the root by itself.
    QTest::keyClick(e.tree, Qt::Key_Delete);
    QCOMPARE(e.stack().count(), 0);
    QCOMPARE(e.w->selectedNode(), e.w->document().RootNode());
    // A command goes at once, the Delete key in the tree as well; the next item is selected.
    e.select("Key_4");
    QTest::keyClick(e.tree, Qt::Key_Delete);
    QVERIFY(!e.node("Key_4"));
    // The selection goes to the following item. Where the deleted item was the last of its menu,
    // as Tools in the first test, it goes to the one before.
    QCOMPARE(e.w->selectedNode(), e.node("Key_5"));
    QCOMPARE(e.stack().count(), 1);
    QVERIFY2(e.m.prompt.satisfied(), qPrintable(e.m.prompt.problems()));
    e.m.prompt.expectMessage(TextId::SaveChangesTo, Answer::No);
}

void TestTreeEditing::keypadDelDeletesToo() {
    Editing e;
    e.select("Key_4");
    e.tree->setFocus();
    // The Del key of the numeric keypad arrives as the same key with KeypadModifier set, so a test
    // for "no modifiers at all" would miss it.
    QTest::keyClick(e.tree, Qt::Key_Delete, Qt::KeypadModifier);
    QVERIFY(!e.node("Key_4"));
    QCOMPARE(e.w->selectedNode(), e.node("Key_5"));
    QCOMPARE(e.stack().count(), 1);
    e.m.prompt.expectMessage(TextId::SaveChangesTo, Answer::No);
}

void TestTreeEditing::renameRefusals() {
    Editing e;
    const QModelIndex separator = e.model->indexOf(e.node("Key_5"));
    // Without the editable flag the view opens no editor, so a separator and the root cannot be
    // renamed by any key or click.
    QVERIFY(!(e.model->flags(separator) & Qt::ItemIsEditable));
    QVERIFY(!(e.model->flags(e.model->indexOf(e.w->document().RootNode())) & Qt::ItemIsEditable));
    e.select("Key_5");
    QVERIFY(!e.w->findChild<QAction*>("mnuEditRename")->isEnabled());
    // Captions that would read back as other lines are refused, saying why: no step.
    const QModelIndex command = e.model->indexOf(e.node("Key_6"));
    // The answers are used up in this order: first the dash, then the empty caption. A command
    // saved as "-Missing" would read back as the start of a submenu.
    e.m.prompt.expectMessage(TextId::CommandCaptionDash, Answer::Ok)
        .expectMessage(TextId::CaptionEmpty, Answer::Ok);
    QVERIFY(!e.model->setData(command, "-Missing", Qt::EditRole));
    QVERIFY(!e.model->setData(command, "", Qt::EditRole));
    QVERIFY2(e.m.prompt.satisfied(), qPrintable(e.m.prompt.problems()));
    QCOMPARE(e.stack().count(), 0);
    // setData returns true only when the caption was taken, and that is also when a step is made:
    // the two refusals above left the count at 0.
    QVERIFY(e.model->setData(command, "Tool", Qt::EditRole));
    QCOMPARE(QString::fromStdString(e.w->document().items().find("Key_6")->menu), QString("Tool"));
    QCOMPARE(e.stack().count(), 1);
    e.m.prompt.expectMessage(TextId::SaveChangesTo, Answer::No);
}

// Starts from Key_1, Key_4, Key_5, Key_6, with Key_2 inside Key_1. Up, down, in and out bring
// Key_4 back to where it began, yet they remain four steps.
void TestTreeEditing::keyboardMovesAndSort() {
    Editing e;
    e.select("Key_4");
    e.run("mnuEditMoveUp");
    QCOMPARE(e.items("root"), QString("Key_4,Key_1,Key_5,Key_6"));
    // Key_4 is first now. The entries are switched with the position of the selected item, not
    // just with its kind.
    QVERIFY(!e.w->findChild<QAction*>("mnuEditMoveUp")->isEnabled());
    e.run("mnuEditMoveDown");
    e.run("mnuEditMoveIn");  // into Programs, above it, as its last item
    QCOMPARE(e.items("Key_1"), QString("Key_2,Key_4"));
    QCOMPARE(e.w->selectedNode(), e.node("Key_4"));
    e.run("mnuEditMoveOut");  // right after Programs again
    QCOMPARE(e.items("root"), QString("Key_1,Key_4,Key_5,Key_6"));
    QCOMPARE(e.stack().count(), 4);
    // Alt+Up in the tree is the same command.
    e.tree->setFocus();
    QTest::keyClick(e.tree, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(e.items("root"), QString("Key_4,Key_1,Key_5,Key_6"));
    // The four moves by command and the one by key.
    for (int i = 0; i < 5; ++i) e.run("mnuEditUndo");
    QVERIFY(!e.w->blnChanged());

    // Sorting the top level: Programs and Compare change places, the separator stays.
    e.select("Key_6");
    // Sorting takes the menu that holds the selected item, and each stretch between separators by
    // itself: Compare goes before Programs, while Missing tool stays behind the separator although
    // "M" comes before "P".
    e.run("mnuEditSortMenu");
    QCOMPARE(e.items("root"), QString("Key_4,Key_1,Key_5,Key_6"));
    // The five undone steps could still be redone until now; a new step pushed below them drops
    // them, which leaves one.
    QCOMPARE(e.stack().count(), 1);
    e.run("mnuEditUndo");
    QCOMPARE(e.items("root"), QString("Key_1,Key_4,Key_5,Key_6"));
    QVERIFY(!e.w->blnChanged());
}

// Each row gives an item at an edge where the move has nowhere to go, the arrow pressed with Alt,
// and the menu entry that stands for the same move.
void TestTreeEditing::refusedKeyMoveKeepsTheSelection_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<QString>("entry");
    QTest::newRow("down from a menu's last item") << "Key_2" << int(Qt::Key_Down) << "mnuEditMoveDown";
    QTest::newRow("down from the last item") << "Key_6" << int(Qt::Key_Down) << "mnuEditMoveDown";
    QTest::newRow("up from the first item") << "Key_1" << int(Qt::Key_Up) << "mnuEditMoveUp";
    QTest::newRow("up from a menu's only item") << "Key_2" << int(Qt::Key_Up) << "mnuEditMoveUp";
    QTest::newRow("out of the top level") << "Key_4" << int(Qt::Key_Left) << "mnuEditMoveOut";
    QTest::newRow("in with no menu above") << "Key_1" << int(Qt::Key_Right) << "mnuEditMoveIn";
    QTest::newRow("down from the root") << "root" << int(Qt::Key_Down) << "mnuEditMoveDown";
}

// While an entry is off, its shortcut does not take the key, which then reaches the tree as an
// ordinary arrow key and could move the selection. The test holds that a refused move leaves the
// current row alone.
void TestTreeEditing::refusedKeyMoveKeepsTheSelection() {
    QFETCH(QString, key);
    QFETCH(int, arrow);
    QFETCH(QString, entry);
    Editing e;
    MenuNode* node = e.node(qPrintable(key));
    QVERIFY(node);
    e.w->SelectItem(*node);
    e.tree->setFocus();
    const QModelIndex before = e.tree->currentIndex();
    QCOMPARE(before, e.model->indexOf(node));
    // Makes sure that the row really is a refused move; with the entry on, the checks below would
    // be about something else.
    QVERIFY(!e.w->findChild<QAction*>(entry)->isEnabled());
    QTest::keyClick(e.tree, Qt::Key(arrow), Qt::AltModifier);
    QCOMPARE(e.tree->currentIndex(), before);
    QCOMPARE(e.w->selectedNode(), node);
    QCOMPARE(e.stack().count(), 0);
    QVERIFY(!e.w->blnChanged());
}

// The command adds a separator and the entry for this program: 4 items become 6, and one undo
// takes both away again.
void TestTreeEditing::addMeIsOneStep() {
    Editing e;
    e.run("mnuEditAddMe");
    const MenuNode* root = e.w->document().RootNode();
    QCOMPARE(root->children.size(), std::size_t(6));
    QVERIFY(root->children[4]->isSeparator());
    const MenuNode* me = root->children[5].get();
    QCOMPARE(QString::fromStdString(me->text), QString("Change With Pellox..."));
#ifdef Q_OS_WIN
    QVERIFY(QString::fromStdString(e.w->document().items().find(me->key)->cmd).endsWith(".exe /s"));
#else
    // Under Wine the file manager starts this program through start.exe; the
    // test's prefix has none, so the entry is no live link.
    QCOMPARE(QString::fromStdString(e.w->document().items().find(me->key)->cmd),
             "%windir%\\system32\\start.exe /unix " + QApplication::applicationFilePath() + " /s");
    // The image is settled some time after the command has returned, so the check has to keep the
    // event loop running until it fits.
    QTRY_COMPARE(me->image, std::string(images::BrokenLink));
#endif
    QCOMPARE(e.w->selectedNode(), me);
    QCOMPARE(e.stack().count(), 1);
    e.run("mnuEditUndo");
    QCOMPARE(root->children.size(), std::size_t(4));
    QVERIFY(!e.w->blnChanged());
#ifndef Q_OS_WIN
    // Where the prefix has start.exe, the entry is live.
    e.m.wine.writeFile("C:\\windows\\system32\\start.exe", "MZ");
    e.run("mnuEditAddMe");
    // back() is read anew on every try, after the second Add; the entry of the first one went with
    // the undo.
    QTRY_COMPARE(root->children.back()->image, std::string(images::ExternalCommand));
#endif
}

void TestTreeEditing::ampersandInCaptionIsNoAccelerator_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("step");
    QTest::newRow("delete") << "delete"
                            << "Delete \"Comp&are\"";
    QTest::newRow("rename") << "rename"
                            << "Rename \"Comp&are\"";
}

void TestTreeEditing::ampersandInCaptionIsNoAccelerator() {
    QFETCH(QString, edit);
    QFETCH(QString, step);
    Editing e(
        withUserSection("menu1=Comp&are\r\ncmd1=cm_CompareFilesByContent\r\nmenu2=Other\r\ncmd2=x.exe\r\n"));
    e.select("Key_1");
    // Both ways leave a step named after the caption as it was before, "Comp&are", also where the
    // rename has made it "Compare".
    if (edit == "delete") {
        e.tree->setFocus();
        QTest::keyClick(e.tree, Qt::Key_Delete);
        QVERIFY(!e.node("Key_1"));
    } else {
        QVERIFY(e.model->setData(e.model->indexOf(e.node("Key_1")), "Compare", Qt::EditRole));
    }
    // The step itself reads as the caption; the menu entry shows the "&" as it is.
    QCOMPARE(e.stack().undoText(), step);
    QString shown = step;
    // In the text of an action a single "&" marks the next letter as access key and is not drawn;
    // doubled it shows as one "&". Without this the entry would read "Compare" with an underlined
    // "a".
    shown.replace("&", "&&");
    QCOMPARE(e.undoText(), "&Undo " + shown);
    e.run("mnuEditUndo");
    QCOMPARE(e.w->findChild<QAction*>("mnuEditRedo")->text(), "R&edo " + shown);
    e.m.prompt.answerUnexpectedMessages(Answer::No);
}

// Saving moves the clean position, it does not empty the stack. After one edit and a save,
// position 1 is clean, so undo to 0 is a change and redo to 1 is none.
void TestTreeEditing::undoAfterSaveIsAChangeAgain() {
    Editing e;
    e.select("Key_6");
    e.run("mnuEditAddCommand");
    e.m.prompt.expectMessage(TextId::ExportChanges, Answer::No);
    e.run("mnuFileSave");
    QVERIFY(!e.w->blnChanged());
    e.run("mnuEditUndo");
    QVERIFY(e.w->blnChanged());
    QVERIFY(e.w->findChild<QAction*>("mnuFileSave")->isEnabled());
    e.run("mnuEditRedo");
    QVERIFY(!e.w->blnChanged());
    // A read starts afresh: nothing to undo.
    e.m.prompt.expectOpenFile(QString::fromStdString(e.m.ini()));
    // The file is read without a question about changes, because the redo above brought the stack
    // back to the saved position.
    e.run("mnuFileOpen");
    QVERIFY(!e.w->findChild<QAction*>("mnuEditUndo")->isEnabled());
    QVERIFY2(e.m.prompt.satisfied(), qPrintable(e.m.prompt.problems()));
}

void TestTreeEditing::emptiedMenuIsNotSaved() {
    Editing e;
    const std::string before = readAll(e.m.ini());
    // One answer is enough: Programs is the first item and the one that holds something. The two
    // commands and the separator after it go without asking.
    e.m.prompt.expectMessage(TextId::MenuNotEmpty, Answer::Yes);
    // Each round has to remove the front item or the loop does not end, which is why the question
    // above is answered Yes.
    while (!e.w->document().RootNode()->children.empty()) {
        e.w->SelectItem(*e.w->document().RootNode()->children.front());
        e.run("mnuEditDelete");
    }
    // Said once; nothing was saved, so nothing is exported either.
    e.m.prompt.expectMessage(TextId::NothingToSave, Answer::Ok);
    e.run("mnuFileSave");
    QCOMPARE(e.m.prompt.messageNumbers().count(textNumber(TextId::NothingToSave)), 1);
    QCOMPARE(e.m.prompt.messageNumbers().count(textNumber(TextId::ExportChanges)), 0);
    QCOMPARE(readAll(e.m.ini()), before);
    // A save that wrote nothing must not mark the document as saved.
    QVERIFY(e.w->blnChanged());
    QVERIFY2(e.m.prompt.satisfied(), qPrintable(e.m.prompt.problems()));
    e.m.prompt.expectMessage(TextId::SaveChangesTo, Answer::No);
}

// While the filter has text the tree shows a different model that leaves out what does not match.
// Indexes of e.model do not fit the tree then, so this test walks shown instead.
void TestTreeEditing::filterShowsMatchesWithTheirMenus() {
    Editing e;
    auto* filter = e.w->findChild<QLineEdit*>("txtFilter");
    e.run("mnuViewFilter");
    filter->setText("NOTEPAD.exe");  // the command matches, in any letter case
    QAbstractItemModel* shown = e.tree->model();
    QVERIFY(shown != e.model);
    const QModelIndex root = shown->index(0, 0);
    // Programs does not match itself; it stays because Notepad below it does, and it is opened so
    // that the match can be seen.
    QCOMPARE(shown->rowCount(root), 1);
    const QModelIndex programs = shown->index(0, 0, root);
    QCOMPARE(programs.data().toString(), QString("Programs"));
    QCOMPARE(shown->rowCount(programs), 1);
    QVERIFY(e.tree->isExpanded(programs));

    // Commands act on the real items.
    e.tree->setCurrentIndex(shown->index(0, 0, programs));
    // The current index belongs to the filtering model, and the window has to map it back to the
    // node of the document before commands can act on it.
    QCOMPARE(e.w->selectedNode(), e.node("Key_2"));
    e.run("mnuEditDelete");
    QVERIFY(!e.node("Key_2"));
    QCOMPARE(e.stack().count(), 1);

    // Escape clears the filter: the whole menu again.
    QTest::keyClick(filter, Qt::Key_Escape);
    QVERIFY(filter->text().isEmpty());
    QCOMPARE(e.tree->model(), static_cast<QAbstractItemModel*>(e.model));
    // All four items of the top level are back, Programs too, although it is empty now.
    QCOMPARE(e.model->rowCount(e.model->indexOf(e.w->document().RootNode())), 4);
    // Each switch of the model left the selection before it behind, listening
    // to every later change of the menu: moves grew slower the more one filtered.
    for (const char* text : {"a", "b"}) {
        QTest::keyClicks(filter, text);
        QTest::keyClick(filter, Qt::Key_Escape);
    }
    // A view makes a new selection model for every model it is given and does not delete the one
    // before, which stays its child. One direct child is the selection in use. The old ones may go
    // only when the event loop runs, hence the retry.
    QTRY_COMPARE(e.tree->findChildren<QItemSelectionModel*>(Qt::FindDirectChildrenOnly).size(), 1);
    QTRY_COMPARE(e.tree->header()->findChildren<QItemSelectionModel*>().size(), 0);
    e.m.prompt.expectMessage(TextId::SaveChangesTo, Answer::No);
}

// The expected captions are the raw ones, "&" included, since that is what the tree's data gives;
// what is typed follows the caption as a menu draws it.
void TestTreeEditing::filterMatchesCaptionsAsShown_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("access key inside a word") << "cygwin" << QStringList{"Cy&gwin here"};
    QTest::newRow("access key first") << "winmerge" << QStringList{"Compare (&WinMerge)"};
    QTest::newRow("a literal &") << "tom & j" << QStringList{"Tom && Jerry"};
    // "Cy&gwin here" and "Compare (&WinMerge)" are not found here: their "&" marks an access key
    // and is not drawn, while "&&" shows as one.
    QTest::newRow("& alone") << "&" << QStringList{"Tom && Jerry"};
    QTest::newRow("no access key") << "plain" << QStringList{"Plain"};
}

// The filter matches a caption as the menu shows it: "&" marks an access key.
void TestTreeEditing::filterMatchesCaptionsAsShown() {
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    Editing e(
        withUserSection("menu1=Cy&gwin here\r\ncmd1=C:\\cygwin\\bin\\bash.exe\r\n"
                        "menu2=Compare (&WinMerge)\r\ncmd2=winmerge.exe\r\n"
                        "menu3=Tom && Jerry\r\ncmd3=cartoon.exe\r\nmenu4=Plain\r\ncmd4=x.exe\r\n"));
    auto* filter = e.w->findChild<QLineEdit*>("txtFilter");
    e.run("mnuViewFilter");
    QTest::keyClicks(filter, typed);
    // Read after typing, since the filter changes which model the tree shows.
    QAbstractItemModel* shown = e.tree->model();
    const QModelIndex root = shown->index(0, 0);
    QStringList captions;
    for (int i = 0; i < shown->rowCount(root); ++i) captions << shown->index(i, 0, root).data().toString();
    QCOMPARE(captions, found);
}

// The three cases end with the chosen item hidden by the filter, each in its own way: its command
// changed, its caption changed, or the selection moved to an item that never matched.
void TestTreeEditing::clearingTheFilterStaysOnTheItemChosenWhileFiltering_data() {
    QTest::addColumn<QString>("filterText");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("edited");  // the item the panel is on at the end
    const struct {
        const char* name;
        const char* filterText;
        const char* edit;
        const char* edited;
    } cases[] = {
        // Beta is chosen in the filtered tree, then changed so that it no longer matches.
        {"command typed", "tools", "command", "Key_2"},
        {"caption renamed", "eta", "caption", "Key_2"},
        // Enter in a field moves on to a command the filter hides.
        {"Enter to a hidden command", "tools", "enter", "Key_3"},
    };
    for (const auto& c : cases)
        QTest::newRow(c.name) << QString(c.filterText) << QString(c.edit) << QString(c.edited);
}

// Key_1 is selected before filtering and Key_2 during it. Clearing the filter must keep the later
// choice; if the tree fell back to Key_1 while the panel still held other values, those could end
// up in the wrong item.
void TestTreeEditing::clearingTheFilterStaysOnTheItemChosenWhileFiltering() {
    QFETCH(QString, filterText);
    QFETCH(QString, edit);
    QFETCH(QString, edited);
    Editing e(
        withUserSection("menu1=Alpha\r\ncmd1=C:\\Tools\\a.exe\r\nmenu2=Beta\r\ncmd2=C:\\Tools\\b.exe\r\n"
                        "menu3=Other\r\ncmd3=x.exe\r\n"));
    // viewIndex gives a node's index in the model the tree shows at the moment, filtered or not,
    // which visualRect needs.
    auto* view = static_cast<MenuTreeView*>(e.tree);
    auto* filter = e.w->findChild<QLineEdit*>("txtFilter");
    QLineEdit* command = e.w->findChild<QComboBox*>("cboCommandList")->lineEdit();
    auto* params = e.w->findChild<QLineEdit*>("txtParameters");
    e.select("Key_1");
    e.tree->setFocus();
    QTest::keyClick(e.tree, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(filter->hasFocus());
    QTest::keyClicks(filter, filterText);
    const QModelIndex beta = view->viewIndex(e.node("Key_2"));
    QVERIFY(beta.isValid());
    QTest::mouseClick(e.tree->viewport(), Qt::LeftButton, {}, e.tree->visualRect(beta).center());
    QCOMPARE(e.w->selectedNode(), e.node("Key_2"));

    if (edit == "command") {
        // Beta's command held "Tools" in its path; "D:\b.exe" does not, so from here on the filter
        // no longer matches it.
        QTest::mouseClick(command, Qt::LeftButton);
        QTest::keyClick(command, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(command, "D:\\b.exe");
    } else if (edit == "caption") {
        QTest::keyClick(e.tree, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && e.tree->isAncestorOf(editor));
        // No select-all is needed: the text typed after F2 replaces the old caption, as the check
        // for "Zed" at the end shows.
        QTest::keyClicks(editor, "Zed");
        QTest::keyClick(editor, Qt::Key_Return);
    } else {
        QTest::mouseClick(params, Qt::LeftButton);
        QTest::keyClicks(params, "%P");
        // Return stores "%P" in Beta and moves on to the next command, Other, whose "x.exe" does
        // not contain "tools".
        QTest::keyClick(params, Qt::Key_Return);
    }
    MenuNode* target = e.node(qPrintable(edited));
    const ItemRow& row = *e.w->document().items().find(target->key);
    // Nothing moves under the user while the filter is on.
    QCOMPARE(e.w->selectedNode(), target);

    filter->setFocus();
    QTest::keyClick(filter, Qt::Key_Escape);
    QVERIFY(filter->text().isEmpty());
    QCOMPARE(e.w->selectedNode(), target);
    // An index of e.model can be current only when the tree is back on the unfiltered model, so
    // this checks the switch and the selection together.
    QCOMPARE(e.tree->currentIndex(), e.model->indexOf(target));
    // The panel has to show the command of the item that is selected, and the item from before the
    // filter must be untouched.
    QCOMPARE(command->text(), QString::fromStdString(row.cmd));
    QCOMPARE(e.w->document().items().find("Key_1")->cmd, std::string("C:\\Tools\\a.exe"));
    QCOMPARE(e.node("Key_1")->text, std::string("Alpha"));
    if (edit == "command") QCOMPARE(row.cmd, std::string("D:\\b.exe"));
    if (edit == "caption") QCOMPARE(target->text, std::string("Zed"));
    if (edit == "enter") QCOMPARE(e.w->document().items().find("Key_2")->param, std::string("%P"));
    e.m.prompt.answerUnexpectedMessages(Answer::No);
}

void TestTreeEditing::rightButtonSelectsFirst() {
    Editing e;
    e.select("Key_1");
    // The Edit menu opens as a context menu; it is closed again at once.
    QTimer::singleShot(100, [] {
        // Set up before the click, because an open context menu can hold the click in an event
        // loop of its own until it closes. If no menu is open by then, nothing happens.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    const QRect compare = e.tree->visualRect(e.model->indexOf(e.node("Key_4")));
    QTest::mouseClick(e.tree->viewport(), Qt::RightButton, {}, compare.center());
    QCOMPARE(e.w->selectedNode(), e.node("Key_4"));
}

// The last argument of push lets a step join the one before it. Three values for the same field of
// the same item become one step; a different field starts a new one.
void TestTreeEditing::typingInOneFieldIsOneStep() {
    Editing e;
    UndoableEditor& editor = e.w->editor();
    for (const char* typed : {"%P", "%P%N", "%P%N %T"})
        QVERIFY(editor.push(SetField{"Key_2", RowField::Param, typed}, "Parameters", true));
    QCOMPARE(e.stack().count(), 1);
    // Another field, or the same value again, is a step of its own or none.
    QVERIFY(editor.push(SetField{"Key_2", RowField::Path, "C:\\"}, "Start Path", true));
    // push returns false when the value is already there, and no step is made.
    QVERIFY(!editor.push(SetField{"Key_2", RowField::Path, "C:\\"}, "Start Path", true));
    QCOMPARE(e.stack().count(), 2);
    e.run("mnuEditUndo");
    e.run("mnuEditUndo");
    // The first undo takes back Start Path, the second all the typing in Parameters at once, down
    // to the "%P%N" of the file. One redo then gives the last typed value.
    QCOMPARE(QString::fromStdString(e.w->document().items().find("Key_2")->param), QString("%P%N"));
    QVERIFY(!e.w->blnChanged());
    e.run("mnuEditRedo");
    QCOMPARE(QString::fromStdString(e.w->document().items().find("Key_2")->param), QString("%P%N %T"));
    e.m.prompt.expectMessage(TextId::SaveChangesTo, Answer::No);
}

void TestTreeEditing::dragsStayInsideTheTree() {
    Editing e;
    QCOMPARE(e.tree->dragDropMode(), QAbstractItemView::InternalMove);
    QCOMPARE(e.tree->defaultDropAction(), Qt::MoveAction);
    QCOMPARE(e.tree->autoExpandDelay(), 1200);  // a closed submenu under the mouse opens
    // Data of another window of this program are not taken.
    Editing other;
    std::unique_ptr<QMimeData> data(other.model->mimeData({other.model->indexOf(other.node("Key_4"))}));
    // Both windows have an item Key_4, so the key alone would find a node here too. The data must
    // be told apart by the window they come from.
    QVERIFY(!e.model->canDropMimeData(data.get(), Qt::MoveAction, -1, 0, e.model->indexOf(e.node("Key_6"))));
    QVERIFY(!e.model->dropMimeData(data.get(), Qt::MoveAction, -1, 0, e.model->indexOf(e.node("Key_6"))));
    QCOMPARE(e.stack().count(), 0);
}

void TestTreeEditing::restingOverAnOpenItemKeepsItOpen_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("openBefore");
    QTest::newRow("closed submenu opens") << "Key_1" << false;
    QTest::newRow("open submenu stays open") << "Key_1" << true;
    QTest::newRow("the root stays open") << "root" << true;
}

// The delayed opening of a tree view toggles the row under the mouse, so an item that is already
// open would close. The test covers both states and rests twice.
void TestTreeEditing::restingOverAnOpenItemKeepsItOpen() {
    QFETCH(QString, target);
    QFETCH(bool, openBefore);
    Editing e;
    const QModelIndex root = e.model->indexOf(e.w->document().RootNode());
    const QModelIndex programs = e.model->indexOf(e.node("Key_1"));
    // The root is opened first; Programs has no row on screen, and no place for the mouse, while
    // the root is closed.
    e.tree->expand(root);
    e.tree->setExpanded(programs, openBefore);
    const QModelIndex over = e.model->indexOf(e.node(qPrintable(target)));
    QCOMPARE(e.tree->isExpanded(over), openBefore);

    // Compare by content dragged; the mouse rests over the target past the delay.
    std::unique_ptr<QMimeData> data(e.model->mimeData({e.model->indexOf(e.node("Key_4"))}));
    QWidget* viewport = e.tree->viewport();
    // Offscreen has no real drag, so the events carry no source: the view's
    // check that a move comes from itself is lifted while they are sent.
    e.tree->setDragDropMode(QAbstractItemView::DragDrop);
    const QPoint at = e.tree->visualRect(over).center();
    // When the delay is over the view looks at the real cursor, not at the position in the last
    // drag event, so the cursor has to be there as well.
    QCursor::setPos(viewport->mapToGlobal(at));
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    // The delay of 1200 ms plus 400 ms to spare, so that the timer has fired for certain before
    // the check.
    QTest::qWait(e.tree->autoExpandDelay() + 400);
    QVERIFY(e.tree->isExpanded(over));
    QVERIFY(e.tree->isExpanded(root));
    // A second rest changes nothing either.
    QApplication::sendEvent(viewport, &move);
    QTest::qWait(e.tree->autoExpandDelay() + 400);
    QVERIFY(e.tree->isExpanded(over));
    // Ends the drag for the view before its usual drop mode is put back.
    QDragLeaveEvent leave;
    QApplication::sendEvent(viewport, &leave);
    e.tree->setDragDropMode(QAbstractItemView::InternalMove);
    QCOMPARE(e.stack().count(), 0);
}

void TestTreeEditing::quickSecondClickDoesNotRename_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("then");
    QTest::newRow("Del on a command") << "Key_2"
                                      << "delete";
    QTest::newRow("Del on a full menu") << "Key_1"
                                        << "delete";
    QTest::newRow("Ctrl+Z") << "Key_4"
                            << "undo";
}

// A second click on a selected item leads to a rename after a delay. A key pressed within that
// delay must act on the item and call the rename off, so that no editor opens later.
void TestTreeEditing::quickSecondClickDoesNotRename() {
    QFETCH(QString, key);
    QFETCH(QString, then);
    Editing e;
    // Gives Ctrl+Z a step to undo. It also explains the numbers below: a delete makes 2 steps, the
    // undo goes back to position 0.
    QVERIFY(e.model->setData(e.model->indexOf(e.node("Key_6")), "Tool", Qt::EditRole));
    // With the root selected, the first click on the item is what selects it, and the second falls
    // on an item already selected.
    e.w->SelectItem(*e.w->document().RootNode());
    e.tree->expandAll();
    e.tree->setFocus();
    const QPoint at = e.tree->visualRect(e.model->indexOf(e.node(qPrintable(key)))).center();
    QTest::mouseClick(e.tree->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(e.w->selectedNode(), e.node(qPrintable(key)));
    QTest::mouseClick(e.tree->viewport(), Qt::LeftButton, {}, at);
    // The key comes a moment later, past the time for a double click.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    // The key goes to whatever has the focus, as with a real keyboard. Had an editor opened by
    // now, it would take Delete or Ctrl+Z for its own text and the item would stay as it was.
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    if (then == "delete") {
        if (key == "Key_1") e.m.prompt.expectMessage(TextId::MenuNotEmpty, Answer::Yes);
        QTest::keyClick(focus, Qt::Key_Delete);
        QVERIFY(!e.node(qPrintable(key)));
        QCOMPARE(e.stack().count(), 2);
    } else {
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.node("Key_6")->text, std::string("Missing tool"));
        QCOMPARE(e.stack().index(), 0);
    }
    // Long enough for a rename that was still pending to show itself, which the next check would
    // catch.
    QTest::qWait(2 * QApplication::doubleClickInterval() + 100);
    QVERIFY(!e.tree->viewport()->findChild<QLineEdit*>());
    QVERIFY(e.tree->hasFocus());
    QVERIFY2(e.m.prompt.satisfied(), qPrintable(e.m.prompt.problems()));
    e.m.prompt.answerUnexpectedMessages(Answer::No);
}

// The counterpart: with enough time between the clicks and no key after them, the second one does
// open the editor, while the first one alone does not.
void TestTreeEditing::slowSecondClickRenames() {
    Editing e;
    e.w->SelectItem(*e.w->document().RootNode());
    e.tree->setFocus();
    const QPoint at = e.tree->visualRect(e.model->indexOf(e.node("Key_4"))).center();
    QTest::mouseClick(e.tree->viewport(), Qt::LeftButton, {}, at);
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QVERIFY(!e.tree->viewport()->findChild<QLineEdit*>());
    QTest::mouseClick(e.tree->viewport(), Qt::LeftButton, {}, at);
    // The editor opens after the double click time, when no further click has come, so the check
    // has to wait for it.
    QTRY_VERIFY(e.tree->viewport()->findChild<QLineEdit*>());
    auto* editor = e.tree->viewport()->findChild<QLineEdit*>();
    QCOMPARE(editor->text(), QString("Compare by content"));
    // Escape drops the edit, so no step is made and no question about unsaved changes has to be
    // answered.
    QTest::keyClick(editor, Qt::Key_Escape);
}

// Makes the application object the windows need and runs the slots. The moc file is included below
// because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TestTreeEditing)
#include "tst_treeediting.moc"
