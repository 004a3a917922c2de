// Link status in the window: the tree shows what the disk holds, and View >
// Refresh (F5) looks again after something changed there.
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include "support/MainWindowMachine.h"
#include "ui/main/MainWindow.h"
#include "ui/panel/PropertyPanel.h"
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
    void withoutAPrefixHostPathsWork();
    void dialogsOfferThePrefixDrives();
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
    // Nothing names the file manager's folder: asked for it, the user gives none.
    m.prompt.expectDialog("frmInstallFolder", mv::ui::test::FakePrompt::click("cmdCancel"));
    m.prompt.expectMessage(3047, Answer::Ok);
    auto w = m.start();
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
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

// Without a prefix the only paths that can be checked are the host's own:
// they are found, named by their file and shown by Properties, and the note
// on the prefix follows a change of language.
void TestLinkStatus::withoutAPrefixHostPathsWork() {
#ifdef _WIN32
    QSKIP("a Linux build without a Wine prefix; Windows has no such machine");
#endif
    Machine m(false);
    m.platform = std::make_unique<host::WinePlatform>(m.user.path() / "no-prefix", host::EnvironmentList{},
                                                      m.program.path());
    const std::string tool = m.user.write("bin/tool", "#!/bin/sh\n");
    const std::string other = m.user.write("bin/other", "#!/bin/sh\n");
    std::filesystem::create_directories(m.user.path() / "My Data");
    const std::string data = (m.user.path() / "My Data").string();
    const std::string ini = m.user.write(
        "wincmd.ini", withUserSection("menu1=Tool\r\ncmd1=" + tool + "\r\nmenu2=Data\r\ncmd2=cd " + data +
                                      "\r\nmenu3=Notepad\r\ncmd3=C:\\Windows\\notepad.exe\r\n"));
    std::filesystem::create_directories(m.program.path() / "lang");
    std::filesystem::copy_file(MENUVANE_SOURCE_ROOT "/lang/Deutsch.lng",
                               m.program.path() / "lang" / "Deutsch.lng");
    m.arguments = {QStringLiteral("/s"), QString::fromStdString(ini)};
    m.prompt.expectDialog("frmInstallFolder", mv::ui::test::FakePrompt::click("cmdCancel"));
    m.prompt.expectMessage(3047, Answer::Ok);
    auto w = m.start();
    MenuNode* toolItem = itemNamed(*w, "Tool");
    MenuNode* dataItem = itemNamed(*w, "Data");
    MenuNode* notepad = itemNamed(*w, "Notepad");
    QVERIFY(toolItem && dataItem && notepad);
    QTRY_VERIFY(!w->document().hasPendingLinkStatus());
    QCOMPARE(toolItem->image, std::string(images::ExternalCommand));
    QCOMPARE(dataItem->image, std::string(images::FolderLink));
    QCOMPARE(notepad->image, std::string(images::BrokenLink));

    // German: the note, while it is shown, is told again in the new language.
    auto* bar = w->findChild<QStatusBar*>();
    QVERIFY(bar && bar->currentMessage().contains(QStringLiteral("No Wine prefix")));
    QString noteAfterwards;
    m.prompt.expectDialog("frmOptions", [&](QDialog& d) {
        d.show();  // clicks reach only a shown dialog
        d.findChild<QTabWidget*>("tbsOptions")->setCurrentIndex(4);
        if (!QTest::qWaitForWindowExposed(&d)) return int(QDialog::Rejected);
        auto* other = d.findChild<QRadioButton*>("optUseOtheLanguage");
        QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(8, other->height() / 2));  // on its round
        auto* list = d.findChild<QListWidget*>("lstLanguageFiles");
        if (!list || list->count() != 1) return int(QDialog::Rejected);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTest::mouseClick(d.findChild<QWidget*>("cmdOK"), Qt::LeftButton);
        noteAfterwards = bar->currentMessage();
        return d.result();
    });
    // The command list is looked for again after the dialog, without asking
    // a second time in a run.
    w->findChild<QAction*>("mnuViewOptions")->trigger();
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    QVERIFY2(noteAfterwards.contains(QStringLiteral("Kein Wine-Präfix")), qPrintable(noteAfterwards));
    QVERIFY(!noteAfterwards.contains(QStringLiteral("No Wine prefix")));
    // A picked host program keeps its path and gives its file name as caption.
    w->SelectItem(*notepad);
    m.prompt.expectOpenFile(QString::fromStdString(other));
    w->findChild<PropertyPanel*>()->BrowseForProgram();
    QCOMPARE(QString::fromStdString(w->document().items().find(notepad->key)->cmd),
             QString::fromStdString(other));
    QCOMPARE(QString::fromStdString(notepad->text), QString("other"));
    QTRY_COMPARE(notepad->image, std::string(images::ExternalCommand));

    // Properties shows the host folder, not "not found".
    w->SelectItem(*dataItem);
    QString shown;
    m.prompt.expectDialog("frmProperties", [&](QDialog& d) {
        shown = d.findChild<QLabel*>("txtWindowsPath")->text();
        return int(QDialog::Accepted);
    });
    w->findChild<QAction*>("mnuEditProperties")->trigger();
    QCOMPARE(shown, QString::fromStdString(data));
}

// A Wine prefix's drives are offered in every file and folder dialog.
void TestLinkStatus::dialogsOfferThePrefixDrives() {
#ifdef _WIN32
    QSKIP("Wine prefixes are seen from Linux only; Windows dialogs show the drives themselves");
#endif
    Machine m;
    auto w = m.start();
    const QStringList places = m.prompt.extraPlaces();
    QVERIFY2(places.contains(QString::fromStdString((m.wine.root() / "dosdevices" / "c:").string())),
             qPrintable(places.join(',')));
    Machine none(false);
    none.platform = std::make_unique<host::WinePlatform>(none.user.path() / "no-prefix",
                                                         host::EnvironmentList{}, none.program.path());
    auto bare = none.make();
    QVERIFY(none.prompt.extraPlaces().isEmpty());
}

QTEST_MAIN(TestLinkStatus)
#include "tst_linkstatus.moc"
