// Several items at once, as a user picks them: Ctrl and Shift with the mouse
// and the arrows, Ctrl+A; then Delete, the Alt moves, a drop and Move to New
// Submenu act on all of them as one step of undo.
#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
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

// Keys follow the line numbers: Programs Key_1 [Notepad Key_2, Paint Key_3],
// Tools Key_5 [Calc Key_6, Explorer Key_7], Compare Key_9, separator
// Key_10, Last tool Key_11.
const char* const Menu =
    "menu1=-Programs\r\n"
    "menu2=Notepad\r\n"
    "cmd2=%windir%\\notepad.exe\r\n"
    "menu3=Paint\r\n"
    "cmd3=%windir%\\system32\\mspaint.exe\r\n"
    "menu4=--\r\n"
    "menu5=-Tools\r\n"
    "menu6=Calc\r\n"
    "cmd6=%windir%\\system32\\calc.exe\r\n"
    "key6=CA+C\r\n"
    "menu7=Explorer\r\n"
    "cmd7=%windir%\\explorer.exe\r\n"
    "menu8=--\r\n"
    "menu9=Compare by content\r\n"
    "cmd9=cm_CompareFilesByContent\r\n"
    "menu10=-\r\n"
    "menu11=Last tool\r\n"
    "cmd11=C:\\Nowhere\\tool.exe\r\n";

struct Picking {
    Machine m;
    std::unique_ptr<frmMain> w;
    MenuTreeView* tree = nullptr;
    MenuTreeModel* model = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;

    explicit Picking(const std::string& section = Menu) {
        writeAll(m.ini(), withUserSection(section));
        w = m.start();
        tree = w->findChild<MenuTreeView*>("TreeView1");
        model = tree->menuModel();
        tester = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        tree->expandAll();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get())) qWarning("the window did not become active");
    }
    MenuNode* node(const char* key) { return w->document().tree().find(key); }
    QPoint at(const char* key) { return tree->visualRect(tree->viewIndex(node(key))).center(); }
    void click(const char* key, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, mods, at(key));
    }
    QUndoStack& stack() { return w->editor().stack(); }
    // The menu as text: "Key_1[Key_2 Key_3] Key_5[...]".
    QString shape(const MenuNode* n = nullptr) {
        if (!n) n = w->document().RootNode();
        QStringList out;
        for (const auto& c : n->children) {
            QString s = QString::fromStdString(c->key);
            if (c->isPopup()) s += QLatin1Char('[') + shape(c.get()) + QLatin1Char(']');
            out << s;
        }
        return out.join(QLatin1Char(' '));
    }
    QString picked() {
        QStringList keys;
        for (const MenuNode* n : tree->selectedGroup()) keys << QString::fromStdString(n->key);
        return keys.join(QLatin1Char(','));
    }
};

const QString Original = "Key_1[Key_2 Key_3] Key_5[Key_6 Key_7] Key_9 Key_10 Key_11";

}  // namespace

class TestMultiSelect : public QObject {
    Q_OBJECT
private slots:
    void pickAcrossMenusAndWrapThemInANewSubmenu();
    void ctrlASelectsTheMenuOnlyAndASubmenuTakesItsItems();
    void deleteTakesTheGroupInOneStep();
    void altMovesShiftTheGroupOrAreRefusedWhole();
    void aDropMovesTheGroupInMenuOrder();
    void newSubmenuRespectsTheBudget();
};

void TestMultiSelect::pickAcrossMenusAndWrapThemInANewSubmenu() {
    Picking p;
    p.click("Key_2");
    QTest::keyClick(p.tree, Qt::Key_Down, Qt::ShiftModifier);
    p.click("Key_6", Qt::ControlModifier);
    p.click("Key_9", Qt::ControlModifier);
    QCOMPARE(p.picked(), QString("Key_2,Key_3,Key_6,Key_9"));
    QCOMPARE(p.w->statusBar()->currentMessage(), QString("4 items selected"));
    // The panel shows the item clicked last.
    QCOMPARE(p.w->selectedNode(), p.node("Key_9"));
    // Every picked row is drawn as selected.
    const QColor marked =
        p.model->data(p.model->indexOf(p.node("Key_9")), Qt::BackgroundRole).value<QColor>();
    QCOMPARE(p.model->data(p.model->indexOf(p.node("Key_3")), Qt::BackgroundRole).value<QColor>(), marked);

    // View > Expand Tree, taken from the menu with the mouse, leaves the rows
    // picked and the count standing.
    auto* bar = p.w->findChild<QMenuBar*>();
    auto* view = p.w->findChild<QMenu*>("mnuView");
    QAction* expand = p.w->findChild<QAction*>("mnuViewExpandAll");
    QVERIFY(bar && view && expand);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(view->menuAction()).center());
    QTRY_VERIFY(view->isVisible());
    QTest::mouseMove(view, view->actionGeometry(expand).center());
    QTest::mouseClick(view, Qt::LeftButton, {}, view->actionGeometry(expand).center());
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(p.picked(), QString("Key_2,Key_3,Key_6,Key_9"));
    QCOMPARE(p.w->statusBar()->currentMessage(), QString("4 items selected"));

    QTest::keyClick(p.tree, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    MenuNode* wrapped = p.w->selectedNode();
    QVERIFY(wrapped && wrapped->isPopup());
    const QString key = QString::fromStdString(wrapped->key);
    const QString after = "Key_1[" + key + "[Key_2 Key_3 Key_6 Key_9]] Key_5[Key_7] Key_10 Key_11";
    QCOMPARE(p.shape(), after);
    QCOMPARE(p.picked(), key);  // the new submenu alone
    // Named in place.
    auto* editor = p.tree->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "Picked");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(0);
    QCOMPARE(QString::fromStdString(wrapped->text), QString("Picked"));
    // Named right after the move: the same step.
    QCOMPARE(p.stack().count(), 1);
    QVERIFY(p.stack().undoText().startsWith("Move to New Submenu"));
    QVERIFY(p.stack().undoText().contains("Picked"));

    // One Ctrl+Z gives back the menu as it was.
    p.tree->setFocus();
    QTest::keyClick(p.tree, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(p.shape(), Original);
    QVERIFY(!p.w->blnChanged());
    QCOMPARE(p.picked(), QString("Key_2,Key_3,Key_6,Key_9"));  // picked as before
    QCOMPARE(p.w->statusBar()->currentMessage(), QString("4 items selected"));
    // Ctrl+Y makes both again.
    QTest::keyClick(p.tree, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(p.shape(), after);
    QCOMPARE(QString::fromStdString(p.w->document().tree().find(key.toStdString())->text), QString("Picked"));
    // A later rename is a step of its own.
    QVERIFY(p.w->editor().rename(*p.w->document().tree().find(key.toStdString()), "Later", "Rename"));
    QCOMPARE(p.stack().count(), 2);
    p.stack().undo();
    // What is saved reads back as shown.
    p.m.prompt.expectMessage(TextId::ExportChanges, Answer::No);
    p.w->findChild<QAction*>("mnuFileSave")->trigger();
    const std::string saved = readAll(p.m.ini());
    QVERIFY(saved.find("menu2=-Picked\r\nmenu3=Notepad\r\n") != std::string::npos);
    QVERIFY(saved.find("key5=CA+C\r\n") != std::string::npos);  // Calc keeps its shortcut
}

void TestMultiSelect::ctrlASelectsTheMenuOnlyAndASubmenuTakesItsItems() {
    Picking p;
    p.click("Key_6");
    QTest::keyClick(p.tree, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(p.picked(), QString("Key_6,Key_7"));
    p.click("Key_9");
    QTest::keyClick(p.tree, Qt::Key_A, Qt::ControlModifier);
    // The top level: a submenu takes its items with it, once.
    QCOMPARE(p.picked(), QString("Key_1,Key_5,Key_9,Key_10,Key_11"));
    p.click("Key_5");
    p.click("Key_7", Qt::ControlModifier);
    QCOMPARE(p.picked(), QString("Key_5"));
    // A plain click makes it one item again.
    p.click("Key_11");
    QCOMPARE(p.picked(), QString("Key_11"));
    QVERIFY(p.w->statusBar()->currentMessage().isEmpty());
}

void TestMultiSelect::deleteTakesTheGroupInOneStep() {
    Picking p;
    p.click("Key_3");
    p.click("Key_5", Qt::ControlModifier);
    p.click("Key_11", Qt::ControlModifier);
    // Tools holds items: asked once, naming it.
    p.m.prompt.expectMessage(
        [](const MessageRequest& r) { return r.text == "Tools  Menu is not empty\nAre you sure?"; },
        Answer::Yes);
    QTest::keyClick(p.tree, Qt::Key_Delete);
    QCOMPARE(p.shape(), QString("Key_1[Key_2] Key_9 Key_10"));
    QCOMPARE(p.stack().count(), 1);
    QCOMPARE(p.stack().undoText(), QString("Delete 3 items"));
    QCOMPARE(p.w->selectedNode(), p.node("Key_10"));  // the one before the last
    p.stack().undo();
    QCOMPARE(p.shape(), Original);
    QCOMPARE(p.picked(), QString("Key_3,Key_5,Key_11"));  // picked again
    QCOMPARE(QString::fromStdString(p.w->document().items().find("Key_6")->shortcut), QString("CA+C"));

    // Answered No: nothing goes.
    p.m.prompt.expectMessage(TextId::MenuNotEmpty, Answer::No);
    QTest::keyClick(p.tree, Qt::Key_Delete);
    QCOMPARE(p.shape(), Original);
    QCOMPARE(p.stack().count(), 1);
}

void TestMultiSelect::altMovesShiftTheGroupOrAreRefusedWhole() {
    Picking p;
    p.click("Key_9");
    p.click("Key_11", Qt::ControlModifier);
    QTest::keyClick(p.tree, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(p.shape(), QString("Key_1[Key_2 Key_3] Key_9 Key_5[Key_6 Key_7] Key_11 Key_10"));
    QTest::keyClick(p.tree, Qt::Key_Right, Qt::AltModifier);  // into Programs, just above Compare
    QCOMPARE(p.shape(), QString("Key_1[Key_2 Key_3 Key_9 Key_11] Key_5[Key_6 Key_7] Key_10"));
    QCOMPARE(p.picked(), QString("Key_9,Key_11"));
    QCOMPARE(p.stack().count(), 2);
    p.stack().undo();
    p.stack().undo();
    QCOMPARE(p.shape(), Original);

    // Items of two menus move no way together: refused, nothing changes.
    p.click("Key_2");
    p.click("Key_6", Qt::ControlModifier);
    QVERIFY(!p.w->findChild<QAction*>("mnuEditMoveDown")->isEnabled());
    QTest::keyClick(p.tree, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(p.shape(), Original);
    QCOMPARE(p.picked(), QString("Key_2,Key_6"));
    QCOMPARE(p.stack().count(), 2);
    // The status bar says why.
    QCOMPARE(p.w->statusBar()->currentMessage(), p.w->message(TextId::MoveNeedsOneMenu));
    QTest::keyClick(p.tree, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(p.w->statusBar()->currentMessage(), p.w->message(TextId::MoveNeedsOneMenu));
}

void TestMultiSelect::aDropMovesTheGroupInMenuOrder() {
    Picking p;
    p.click("Key_11");
    p.click("Key_2", Qt::ControlModifier);
    // What a drag carries is what the view hands over: the selected rows.
    std::unique_ptr<QMimeData> data(p.model->mimeData(p.tree->selectionModel()->selectedRows()));
    QVERIFY(data);
    const QModelIndex explorer = p.model->indexOf(p.node("Key_7"));
    QVERIFY(p.model->canDropMimeData(data.get(), Qt::MoveAction, -1, 0, explorer));
    QVERIFY(p.model->dropMimeData(data.get(), Qt::MoveAction, -1, 0, explorer));
    QCOMPARE(p.shape(), QString("Key_1[Key_3] Key_5[Key_6 Key_2 Key_11 Key_7] Key_9 Key_10"));
    QCOMPARE(p.stack().count(), 1);
    QCOMPARE(p.picked(), QString("Key_2,Key_11"));
    // Into the group's own submenu: refused.
    p.click("Key_5");
    p.click("Key_9", Qt::ControlModifier);
    std::unique_ptr<QMimeData> tools(p.model->mimeData(p.tree->selectionModel()->selectedRows()));
    QVERIFY(!p.model->canDropMimeData(tools.get(), Qt::MoveAction, -1, 0, explorer));
    p.stack().undo();
    QCOMPARE(p.shape(), Original);
}

void TestMultiSelect::newSubmenuRespectsTheBudget() {
    // 198 lines in use: a new submenu needs two.
    std::string section;
    for (int i = 1; i <= 198; ++i)
        section += "menu" + std::to_string(i) + "=Item " + std::to_string(i) + "\r\n";
    Picking p(section);
    p.click("Key_1");
    p.click("Key_2", Qt::ControlModifier);
    p.m.prompt.expectMessage(TextId::StartMenuFull, Answer::Ok);
    QTest::keyClick(p.tree, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(p.stack().count(), 0);
    QCOMPARE(p.w->document().RootNode()->children.size(), std::size_t(198));
}

QTEST_MAIN(TestMultiSelect)
#include "tst_multiselect.moc"
