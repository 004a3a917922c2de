// Link status in the window: the tree shows what the disk holds, and View >
// Refresh (F5) looks again after something changed there.
#include <QAction>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>

#include "support/MainWindowMachine.h"
#include "ui/main/MainWindow.h"
#include "ui/tree/MenuTreeModel.h"

using namespace mv;
using namespace mv::ui;
using mv::ui::test::child;
using mv::ui::test::Machine;
using mv::ui::test::withUserSection;

class TestLinkStatus : public QObject {
    Q_OBJECT
private slots:
    void refreshLooksEveryTargetUpAgain();
    void withoutAPrefixTheStatusBarSaysWhy();
};

namespace {

MenuNode* itemNamed(frmMain& w, const std::string& caption) {
    MenuNode* found = nullptr;
    w.document().tree().forEach([&](MenuNode& n) {
        if (!found && n.text == caption) found = &n;
    });
    return found;
}

}  // namespace

void TestLinkStatus::refreshLooksEveryTargetUpAgain() {
    Machine m(true, withUserSection("menu1=Later\r\ncmd1=cd C:\\Later\r\n"
                                    "menu2=-Tools\r\n"
                                    "menu3=Tool\r\ncmd3=C:\\Tools\\tool.exe\r\n"
                                    "menu4=--\r\n"));
    m.wine.writeFile("C:\\Tools\\tool.exe", "MZ");
    auto w = m.start();
    MenuNode* later = itemNamed(*w, "Later");
    MenuNode* tool = itemNamed(*w, "Tool");
    QVERIFY(later && tool);
    QTRY_VERIFY(!w->document().hasPendingLinkStatus());
    QCOMPARE(later->image, std::string(images::BrokenLink));
    QCOMPARE(tool->image, std::string(images::ExternalCommand));

    // The folder is made and the program removed while the menu is open.
    m.wine.makeFolder("C:\\Later");
    std::filesystem::remove(m.wine.hostPath("C:\\Tools\\tool.exe"));
    auto* model = qobject_cast<MenuTreeModel*>(child<QTreeView>(*w, "TreeView1")->model());
    QVERIFY(model);
    // Later is selected and drawn in the selection's colours; Tool is not.
    const QModelIndex toolRow = model->indexOf(tool);
    const QColor liveColour = toolRow.data(Qt::ForegroundRole).value<QColor>();
    QVERIFY(child<QAction>(*w, "mnuViewRefresh")->isEnabled());
    QCOMPARE(child<QAction>(*w, "mnuViewRefresh")->shortcut(), QKeySequence(Qt::Key_F5));
    QTest::keyClick(child<QTreeView>(*w, "TreeView1"), Qt::Key_F5);
    QTRY_COMPARE(later->image, std::string(images::FolderLink));
    QTRY_COMPARE(tool->image, std::string(images::BrokenLink));
    QVERIFY(toolRow.data(Qt::ForegroundRole).value<QColor>() != liveColour);
    // Looking again is no edit.
    QVERIFY(!w->blnChanged());
    // A prefix is there: nothing to explain.
    auto* bar = w->findChild<QStatusBar*>();
    QVERIFY(!bar || !bar->currentMessage().contains(QStringLiteral("Wine")));
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestLinkStatus::withoutAPrefixTheStatusBarSaysWhy() {
    Machine m(false);
    m.platform = std::make_unique<host::WinePlatform>(m.user.path() / "no-prefix", host::EnvironmentList{},
                                                      m.program.path());
    const std::string ini =
        m.user.write("wincmd.ini", withUserSection("menu1=Notepad\r\ncmd1=C:\\Windows\\notepad.exe\r\n"));
    m.arguments = {QStringLiteral("/s"), QString::fromStdString(ini)};
    auto w = m.start();
    QVERIFY(w->document().RootNode()->firstChild());
    auto* bar = w->findChild<QStatusBar*>();
    QVERIFY(bar);
    QVERIFY2(bar->currentMessage().contains(QStringLiteral("No Wine prefix ($WINEPREFIX or ~/.wine)")),
             qPrintable(bar->currentMessage()));
    // The panel stays whole above it.
    QWidget* client = w->centralWidget();
    auto* shortcut = child<QWidget>(*w, "cboShortcutKeys");
    QTRY_VERIFY(client->rect().contains(QRect(shortcut->mapTo(client, QPoint(0, 0)), shortcut->size())));
    QTRY_VERIFY(client->geometry().bottom() < bar->geometry().top());
}

QTEST_MAIN(TestLinkStatus)
#include "tst_linkstatus.moc"
