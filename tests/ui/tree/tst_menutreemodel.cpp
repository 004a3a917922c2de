// The tree model over the menu document: every structural edit made through
// it keeps the document's rows and selection right and tells the views.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "core/IniFile.h"
#include "core/Markers.h"
#include "core/MenuDocument.h"
#include "ui/tree/MenuTreeModel.h"

using namespace mv;
using namespace mv::ui;

namespace {

class QuietHost : public DocumentHost {
public:
    std::string text(int) const override { return {}; }
    Answer message(const MessageRequest&) override { return Answer::Ok; }
};

class NoTargets : public TargetLookup {
public:
    std::string resolveCommandTarget(const std::string&, bool) override { return std::string(NotFoundMarker); }
};

// Programs (Notepad, Tools (Calc)), Explorer.
struct Fixture {
    QuietHost host;
    NoTargets lookup;
    MenuDocument doc{host, lookup};
    MenuTreeModel model{doc};
    QTreeView view;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};

    Fixture() {
        doc.ReadStartMenu(IniFile::fromBytes("[user]\nmenu1=-Programs\nmenu2=Notepad\ncmd2=notepad.exe\n"
                                             "menu3=-Tools\nmenu4=Calc\ncmd4=calc.exe\nmenu5=--\nmenu6=--\n"
                                             "menu7=Explorer\ncmd7=explorer.exe\n"),
                          "wincmd.ini");
        view.setModel(&model);
        view.expandAll();
    }
    MenuNode& node(const char* key) { return *doc.tree().find(key); }
};

}  // namespace

class TestMenuTreeModel : public QObject {
    Q_OBJECT
private slots:
    void addKeepsRowsAndViews();
    void removeTakesRowsAndSelection();
    void moveKeepsKeysAndRows();
    void refusedMovesChangeNothing();
};

void TestMenuTreeModel::addKeepsRowsAndViews() {
    Fixture f;
    MenuNode item;
    item.key = "Key_50";
    item.text = "New";
    item.tag = std::string(tags::Command);
    MenuNode& added = f.model.addItemAfter(f.node("Key_2"), std::move(item));
    QCOMPARE(f.model.indexOf(&added).row(), 1);
    QVERIFY(f.doc.items().find("Key_50"));
    QVERIFY(f.doc.changed());

    MenuNode last;
    last.key = "Key_51";
    last.tag = std::string(tags::Command);
    MenuNode& end = f.model.addItemAsLastChild(*f.doc.RootNode(), std::move(last));
    QCOMPARE(f.model.rowCount(f.model.indexOf(f.doc.RootNode())), 3);
    QCOMPARE(f.model.indexOf(&end).row(), 2);
    QVERIFY(f.doc.items().find("Key_51"));
}

void TestMenuTreeModel::removeTakesRowsAndSelection() {
    Fixture f;
    f.doc.SelectedNode = &f.node("Key_4");
    const QModelIndex programs = f.model.indexOf(&f.node("Key_1"));
    f.model.removeItem(f.node("Key_3"));
    QCOMPARE(f.model.rowCount(programs), 1);
    QVERIFY(!f.doc.items().find("Key_3"));
    QVERIFY(!f.doc.items().find("Key_4"));
    // The selected item went with its menu: the selection is its parent now.
    QCOMPARE(f.doc.SelectedNode, &f.node("Key_1"));
    QVERIFY(f.doc.changed());

    // The root stays.
    f.model.removeItem(*f.doc.RootNode());
    QCOMPARE(f.model.rowCount(), 1);
}

void TestMenuTreeModel::moveKeepsKeysAndRows() {
    Fixture f;
    QSignalSpy moved(&f.model, &QAbstractItemModel::rowsMoved);
    // Explorer into Tools, before Calc.
    QVERIFY(f.model.moveItem(f.node("Key_7"), f.node("Key_3"), 0));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(f.node("Key_7").parent, &f.node("Key_3"));
    QCOMPARE(f.model.indexOf(&f.node("Key_7")).row(), 0);
    QVERIFY(f.doc.items().find("Key_7"));
    // Within one menu, to its end: the index counts the rows before the move.
    QVERIFY(f.model.moveItem(f.node("Key_7"), f.node("Key_3"), 2));
    QCOMPARE(f.model.indexOf(&f.node("Key_7")).row(), 1);
    QVERIFY(f.doc.changed());
}

void TestMenuTreeModel::refusedMovesChangeNothing() {
    Fixture f;
    QSignalSpy moved(&f.model, &QAbstractItemModel::rowsMoved);
    QVERIFY(!f.model.moveItem(f.node("Key_1"), f.node("Key_3"), 0));  // into its own subtree
    QVERIFY(!f.model.moveItem(f.node("Key_7"), f.node("Key_2"), 0));  // into a command
    QVERIFY(!f.model.moveItem(*f.doc.RootNode(), f.node("Key_1"), 0));
    QVERIFY(!f.model.moveItem(f.node("Key_2"), f.node("Key_1"), 0));  // where it is
    QCOMPARE(moved.count(), 0);
    QVERIFY(!f.doc.changed());
}

QTEST_MAIN(TestMenuTreeModel)
#include "tst_menutreemodel.moc"
