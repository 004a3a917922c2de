// The tree model over the menu document: it hears every edit of the
// document, draws the selection's looks, and turns drops into moves.
#include <QAbstractItemModelTester>
#include <QFont>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "core/IniFile.h"
#include "core/Markers.h"
#include "core/MenuDocument.h"
#include "support/MenuNodes.h"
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
    std::string resolveCommandTarget(const std::string& target, bool) override {
        asked.push_back(target);
        return target == "explorer.exe" ? target : std::string(NotFoundMarker);
    }
    std::vector<std::string> asked;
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
    void insertsReachTheViews();
    void removeTakesRowsAndSelection();
    void movesKeepKeysAndRows();
    void refusedEditsTellNothing();
    void selectionLooksAreDrawnNotStored();
    void freshLookMarksTheSelectionsParentUntilTheNextSelection();
    void dropsGoThroughTheMoveHandler();
    void linkStatusIsWorkedOutAfterTheReadNotWhileDrawing();
};

void TestMenuTreeModel::insertsReachTheViews() {
    Fixture f;
    QSignalSpy inserted(&f.model, &QAbstractItemModel::rowsInserted);
    QVERIFY(f.doc.apply(InsertItems{"Key_1", 1, mv::test::newCommand("Key_50", "New"), {}, {}}));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(f.model.indexOf(&f.node("Key_50")).row(), 1);
    QCOMPARE(f.model.indexOf(&f.node("Key_50")).parent(), f.model.indexOf(&f.node("Key_1")));
    QVERIFY(f.doc.items().find("Key_50"));
    QVERIFY(f.doc.apply(InsertItems{"root", 2, mv::test::newCommand("Key_51", "Last"), {}, {}}));
    QCOMPARE(f.model.rowCount(f.model.indexOf(f.doc.RootNode())), 3);
}

void TestMenuTreeModel::removeTakesRowsAndSelection() {
    Fixture f;
    f.model.setHighlight(&f.node("Key_4"));
    const QModelIndex programs = f.model.indexOf(&f.node("Key_1"));
    auto inverse = f.doc.apply(RemoveItems{"Key_3"});
    QVERIFY(inverse);
    QCOMPARE(f.model.rowCount(programs), 1);
    QVERIFY(!f.doc.items().find("Key_3"));
    QVERIFY(!f.doc.items().find("Key_4"));
    // The selected item went with its menu: the selection is its parent now.
    QCOMPARE(f.model.highlighted(), &f.node("Key_1"));
    QCOMPARE(f.model.currentMenu(), &f.node("Key_1"));
    // Back again, rows and all.
    QVERIFY(f.doc.apply(std::move(*inverse)));
    QCOMPARE(f.model.rowCount(programs), 2);
    QCOMPARE(f.model.rowCount(f.model.indexOf(&f.node("Key_3"))), 1);
    QCOMPARE(QString::fromStdString(f.doc.items().find("Key_4")->cmd), QString("calc.exe"));
}

void TestMenuTreeModel::movesKeepKeysAndRows() {
    Fixture f;
    QSignalSpy moved(&f.model, &QAbstractItemModel::rowsMoved);
    // Explorer into Tools, before Calc, then to the end of Tools and back up.
    QVERIFY(f.doc.apply(MoveItem{"Key_7", "Key_3", 0}));
    QCOMPARE(f.node("Key_7").parent, &f.node("Key_3"));
    QCOMPARE(f.model.indexOf(&f.node("Key_7")).row(), 0);
    QVERIFY(f.doc.apply(MoveItem{"Key_7", "Key_3", 1}));
    QCOMPARE(f.model.indexOf(&f.node("Key_7")).row(), 1);
    QVERIFY(f.doc.apply(MoveItem{"Key_7", "Key_3", 0}));
    QCOMPARE(f.model.indexOf(&f.node("Key_7")).row(), 0);
    // A submenu with its items to the top level.
    QVERIFY(f.doc.apply(MoveItem{"Key_3", "root", 0}));
    QCOMPARE(f.model.rowCount(f.model.indexOf(&f.node("Key_3"))), 2);
    QCOMPARE(moved.count(), 4);
    QVERIFY(f.doc.items().find("Key_7"));
}

void TestMenuTreeModel::refusedEditsTellNothing() {
    Fixture f;
    QSignalSpy moved(&f.model, &QAbstractItemModel::rowsMoved);
    QSignalSpy removed(&f.model, &QAbstractItemModel::rowsRemoved);
    QVERIFY(!f.doc.apply(MoveItem{"Key_1", "Key_3", 0}));  // into its own subtree
    QVERIFY(!f.doc.apply(MoveItem{"Key_7", "Key_2", 0}));  // into a command
    QVERIFY(!f.doc.apply(MoveItem{"root", "Key_1", 0}));
    QVERIFY(!f.doc.apply(MoveItem{"Key_2", "Key_1", 0}));  // where it is
    QVERIFY(!f.doc.apply(RemoveItems{"root"}));
    QCOMPARE(moved.count(), 0);
    QCOMPARE(removed.count(), 0);
}

void TestMenuTreeModel::selectionLooksAreDrawnNotStored() {
    Fixture f;
    f.model.setColours({0, 0xFFFFFF, 0x00FFFF, 0x800000, 255, 0x808080});
    f.model.setHighlight(&f.node("Key_4"));
    const QModelIndex calc = f.model.indexOf(&f.node("Key_4"));
    const QModelIndex tools = f.model.indexOf(&f.node("Key_3"));
    QCOMPARE(calc.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 128));
    QCOMPARE(tools.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 128));
    QVERIFY(tools.data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!calc.data(Qt::FontRole).isValid());
    // Nothing of it is in the document.
    QCOMPARE(f.node("Key_3").image, std::string(images::ClosedMenu));
    f.model.setHighlight(&f.node("Key_7"));
    QVERIFY(!tools.data(Qt::FontRole).isValid());
    QCOMPARE(tools.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    QCOMPARE(calc.data(Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));  // a broken link
    // An item of the top level: the root is its current menu, but not drawn as picked.
    QCOMPARE(f.model.currentMenu(), f.doc.RootNode());
    const QModelIndex root = f.model.indexOf(f.doc.RootNode());
    QCOMPARE(root.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    QCOMPARE(root.data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
    // Picked itself, it is.
    f.model.setHighlight(f.doc.RootNode());
    QCOMPARE(root.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 128));
}

void TestMenuTreeModel::freshLookMarksTheSelectionsParentUntilTheNextSelection() {
    Fixture f;
    f.model.setColours({0, 0xFFFFFF, 0x00FFFF, 0x800000, 255, 0x808080});
    const QModelIndex programs = f.model.indexOf(&f.node("Key_1"));
    const QModelIndex tools = f.model.indexOf(&f.node("Key_3"));
    f.model.setHighlight(&f.node("Key_3"));  // a submenu: the current menu is itself
    QCOMPARE(programs.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    f.model.markHighlightedParent();
    QCOMPARE(programs.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 128));
    QCOMPARE(programs.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 255, 0));
    QVERIFY(!programs.data(Qt::FontRole).isValid());  // not the current menu: not bold
    QVERIFY(tools.data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(f.model.parentMarked(), &f.node("Key_1"));
    // The next selection leaves no mark behind.
    f.model.setHighlight(&f.node("Key_7"));
    QCOMPARE(programs.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    QCOMPARE(programs.data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
    QVERIFY(!f.model.parentMarked());
    // The root has no parent; a selected command's parent is its current menu anyway.
    f.model.setHighlight(f.doc.RootNode());
    f.model.markHighlightedParent();
    QVERIFY(!f.model.parentMarked());
}

void TestMenuTreeModel::dropsGoThroughTheMoveHandler() {
    Fixture f;
    std::vector<MoveItem> asked;
    f.model.setMoveHandler([&](std::vector<MoveItem> moves) {
        bool moved = false;
        for (MoveItem& m : moves) {
            asked.push_back(m);
            moved = f.doc.apply(m).has_value() || moved;
        }
        return moved;
    });
    const QModelIndex explorer = f.model.indexOf(&f.node("Key_7"));
    std::unique_ptr<QMimeData> data(f.model.mimeData({explorer}));
    QVERIFY(data);
    // Onto Calc: right before it, in Tools.
    const QModelIndex calc = f.model.indexOf(&f.node("Key_4"));
    QVERIFY(f.model.canDropMimeData(data.get(), Qt::MoveAction, -1, 0, calc));
    QVERIFY(f.model.dropMimeData(data.get(), Qt::MoveAction, -1, 0, calc));
    QCOMPARE(f.node("Key_7").parent, &f.node("Key_3"));
    QCOMPARE(f.node("Key_7").indexInParent(), 0);
    // Below the last item of Programs: its end.
    const QModelIndex programs = f.model.indexOf(&f.node("Key_1"));
    QVERIFY(f.model.dropMimeData(data.get(), Qt::MoveAction, 2, 0, programs));
    QCOMPARE(f.node("Key_7").parent, &f.node("Key_1"));
    QCOMPARE(f.node("Key_7").indexInParent(), 2);
    // Into its own subtree, onto the root, or data from elsewhere: refused.
    std::unique_ptr<QMimeData> tools(f.model.mimeData({f.model.indexOf(&f.node("Key_3"))}));
    QVERIFY(!f.model.canDropMimeData(tools.get(), Qt::MoveAction, -1, 0, calc));
    QVERIFY(!f.model.canDropMimeData(data.get(), Qt::MoveAction, -1, 0, f.model.indexOf(f.doc.RootNode())));
    QMimeData foreign;
    foreign.setText("Key_2");
    QVERIFY(!f.model.canDropMimeData(&foreign, Qt::MoveAction, -1, 0, calc));
    QVERIFY(!f.model.mimeData({f.model.indexOf(f.doc.RootNode())}));
    QCOMPARE(asked.size(), std::size_t(2));
}

void TestMenuTreeModel::linkStatusIsWorkedOutAfterTheReadNotWhileDrawing() {
    QuietHost host;
    NoTargets lookup;
    MenuDocument doc{host, lookup};
    doc.setLinkStatusOnDemand(true);
    doc.ReadStartMenu(
        IniFile::fromBytes("[user]\nmenu1=-Tools\nmenu2=Calc\ncmd2=calc.exe\nmenu3=Paint\ncmd3=mspaint.exe\n"
                           "menu4=--\nmenu5=Notepad\ncmd5=notepad.exe\nmenu6=Explorer\ncmd6=explorer.exe\n"),
        "wincmd.ini");
    MenuTreeModel model{doc};
    model.setColours({0, 0xFFFFFF, 0x00FFFF, 0x800000, 255, 0x808080});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const MenuNode& notepad = *doc.tree().find("Key_5");
    const QModelIndex notepadRow = model.indexOf(&notepad);
    // Drawing asks nothing of the disk: a row waiting for its status shows what it most likely is.
    QCOMPARE(notepadRow.data(Qt::DisplayRole).toString(), QString("Notepad"));
    QCOMPARE(notepadRow.data(MenuTreeModel::CommandRole).toString(), QString("notepad.exe"));
    QCOMPARE(notepadRow.data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
    notepadRow.data(Qt::DecorationRole);
    QVERIFY(lookup.asked.empty());
    QVERIFY(notepad.linkStatusPending);
    QCOMPARE(notepad.image, std::string(images::ExternalCommand));
    // A command typed before its status was worked out is looked up at once.
    QVERIFY(doc.apply(SetField{"Key_3", RowField::Cmd, "explorer.exe"}));
    QVERIFY(!doc.tree().find("Key_3")->linkStatusPending);
    QCOMPARE(doc.tree().find("Key_3")->image, std::string(images::ExternalCommand));
    // Then, while the program waits, the rest: the top level first, each once, each row told.
    QTRY_VERIFY(!doc.hasPendingLinkStatus());
    QCOMPARE(lookup.asked,
             (std::vector<std::string>{"explorer.exe", "notepad.exe", "explorer.exe", "calc.exe"}));
    QCOMPARE(notepad.image, std::string(images::BrokenLink));
    QCOMPARE(notepadRow.data(Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));
    QCOMPARE(changed.count(), 1 + 3);
    // Items put in later (an import, an undone delete) that still wait get theirs too.
    auto waiting = mv::test::newCommand("Key_50", "Gone");
    waiting->image = std::string(images::ExternalCommand);
    waiting->linkStatusPending = true;
    QVERIFY(doc.apply(InsertItems{"root", 0, std::move(waiting), {}, {}}));
    QTRY_COMPARE(doc.tree().find("Key_50")->image, std::string(images::BrokenLink));
}

QTEST_MAIN(TestMenuTreeModel)
#include "tst_menutreemodel.moc"
