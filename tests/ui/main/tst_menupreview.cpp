// View > Preview: the menu as the file manager pops it up, in a window that
// stays open and follows every edit.
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "support/MainWindowMachine.h"
#include "ui/main/MainWindow.h"
#include "ui/tree/MenuPreview.h"
#include "ui/tree/UndoableEditor.h"

using namespace mv;
using namespace mv::ui;
using mv::ui::test::child;
using mv::ui::test::Machine;
using mv::ui::test::withUserSection;

class TestMenuPreview : public QObject {
    Q_OBJECT
private slots:
    void showsTheMenuAsTheFileManagerDoes();
    void followsEditsWhileOpen();
    void opensAndClosesByKeyAndRunsNothing();
    void textsInTheChosenLanguage();
    void shortcutTexts();
};

namespace {

// A Start Menu as people keep them: access keys, a literal "&", nested and
// empty submenus, shortcut keys, a broken command and a bare separator last.
const char* const UserMenu =
    "menu1=-&Programs\r\n"
    "menu2=&Notepad\r\ncmd2=%windir%\\notepad.exe\r\nkey2=1\r\n"
    "menu3=-\r\n"
    "menu4=-Program Files (&x86)\r\n"
    "menu5=Missing tool\r\ncmd5=C:\\Nowhere\\tool.exe\r\nkey5=14\r\n"
    "menu6=--\r\n"
    "menu7=--\r\n"
    "menu8=-\r\n"
    "menu9=Compare by content\r\ncmd9=cm_CompareFilesByContent\r\n"
    "menu10=Tom && Jerry\r\ncmd10=cd C:\\windows\r\nkey10=7\r\niconic10=1\r\n"
    "menu11=-Empty\r\n"
    "menu12=--\r\n"
    "menu13=-\r\n";

// The same file with a Directory Menu that needs no look-up on disk: only the
// read itself can bring it into the preview.
std::string withDirMenu() {
    std::string ini = withUserSection(UserMenu);
    ini.erase(ini.find("[DirMenu]\r\n"));
    return ini +
           "[DirMenu]\r\nmenu1=-Network\r\nmenu2=--\r\nmenu3=-\r\n"
           "menu4=Directory hotlist\r\ncmd4=cm_DirectoryHotlist\r\n";
}

// The menu line by line, a submenu's entries indented below it. A separator
// the menu would not draw, a broken mark and a disabled entry show in brackets.
void describe(QMenu& menu, QStringList& lines, const QString& indent = {}) {
    for (QAction* a : menu.actions()) {
        QString line = indent;
        if (a->isSeparator()) {
            line += menu.actionGeometry(a).isEmpty() ? QStringLiteral("[hidden -]") : QStringLiteral("-");
        } else {
            line += a->text();
            if (a->menu()) line += QStringLiteral(" >");
            const bool struck = a->font().strikeOut(), pictured = !a->icon().isNull();
            if (struck || pictured)
                line += struck && pictured ? QStringLiteral(" [broken]") : QStringLiteral(" [?]");
            if (!a->isEnabled()) line += QStringLiteral(" [disabled]");
        }
        lines << line;
        if (a->menu()) describe(*a->menu(), lines, indent + QStringLiteral("  "));
    }
}

QStringList described(MenuPreview& preview) {
    QStringList lines;
    describe(preview.menu(), lines);
    return lines;
}

MenuPreview* openPreview(frmMain& w) {
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    auto* preview = w.findChild<MenuPreview*>(QStringLiteral("MenuPreview"));
    if (!preview || !preview->isVisible()) qWarning("Ctrl+Shift+P showed no preview");
    return preview && preview->isVisible() ? preview : nullptr;
}

QAction* entry(QMenu& menu, const QString& text) {
    for (QAction* a : menu.actions())
        if (a->text() == text) return a;
    return nullptr;
}

}  // namespace

void TestMenuPreview::showsTheMenuAsTheFileManagerDoes() {
    Machine m(true, withUserSection(UserMenu));
    auto w = m.start();
    QTRY_VERIFY(!w->document().hasPendingLinkStatus());
    MenuPreview* preview = openPreview(*w);
    QVERIFY(preview);
    QCOMPARE(preview->windowTitle(), QStringLiteral("Menu Preview"));
    const QStringList expected = {
        "&Programs >",
        "  &Notepad\tCTRL+ALT+F1",
        "  -",
        "  Program Files (&x86) >",
        "    Missing tool\tCTRL+ALT+SHIFT+F2 [broken]",
        "-",
        "Compare by content",
        "Tom && Jerry\tCTRL+ALT+F7",
        "Empty >",
        "  (empty) [disabled]",
        "-",
    };
    QCOMPARE(described(*preview), expected);
    // "&" is the access key and "&&" a plain "&", as the menu shows them.
    QMenu& top = preview->menu();
    QCOMPARE(QKeySequence::mnemonic(entry(top, "&Programs")->text()), QKeySequence(Qt::ALT | Qt::Key_P));
    QVERIFY(QKeySequence::mnemonic(entry(top, "Tom && Jerry\tCTRL+ALT+F7")->text()).isEmpty());
    // The shortcut keys are the file manager's: this window does not take them.
    QAction* tom = entry(top, "Tom && Jerry\tCTRL+ALT+F7");
    QVERIFY(tom->shortcut().isEmpty());
    // The access key opens the submenu as in the file manager.
    preview->activateWindow();
    top.setFocus();
    QTest::keyClick(&top, Qt::Key_P);
    QTRY_VERIFY(entry(top, "&Programs")->menu()->isVisible());
    QTest::keyClick(entry(top, "&Programs")->menu(), Qt::Key_Escape);
    QTRY_VERIFY(!entry(top, "&Programs")->menu()->isVisible());
    QVERIFY(preview->isVisible());
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestMenuPreview::followsEditsWhileOpen() {
    Machine m(true, withDirMenu());
    auto w = m.start();
    QTRY_VERIFY(!w->document().hasPendingLinkStatus());
    MenuPreview* preview = openPreview(*w);
    QVERIFY(preview);
    const QStringList before = described(*preview);
    MenuTree& tree = w->document().tree();

    // An edit while a submenu is open waits until it closes: nothing is pulled
    // away under the mouse.
    QMenu& top = preview->menu();
    preview->activateWindow();
    top.setFocus();
    QTest::keyClick(&top, Qt::Key_P);
    const QPointer<QMenu> programs = entry(top, "&Programs")->menu();
    QTRY_VERIFY(programs->isVisible());
    QVERIFY(w->editor().rename(*tree.find("Key_2"), QStringLiteral("&Editor"), QStringLiteral("Rename")));
    QTest::qWait(50);
    QVERIFY(programs);
    QVERIFY(programs->isVisible());
    QTest::keyClick(programs, Qt::Key_Escape);
    QTRY_COMPARE(described(*preview).value(1), QStringLiteral("  &Editor\tCTRL+ALT+F1"));

    // A rename, a shortcut key given and a submenu deleted, each one step of Undo.
    QVERIFY(
        w->editor().rename(*tree.find("Key_9"), QStringLiteral("Compare &files"), QStringLiteral("Rename")));
    QVERIFY(w->editor().push(SetField{"Key_9", RowField::Shortcut, "24"}, QStringLiteral("Key")));
    QVERIFY(w->editor().push(RemoveItems{"Key_1"}, QStringLiteral("Delete")));
    const QStringList edited = {
        "-",
        "Compare &files\tCTRL+ALT+SHIFT+F12",
        "Tom && Jerry\tCTRL+ALT+F7",
        "Empty >",
        "  (empty) [disabled]",
        "-",
    };
    QTRY_COMPARE(described(*preview), edited);
    QVERIFY(preview->isVisible());

    // A command whose target goes away shows as broken once it is looked up.
    QVERIFY(w->editor().push(SetField{"Key_10", RowField::Cmd, "cd C:\\Gone"}, QStringLiteral("Command")));
    QTRY_COMPARE(described(*preview).value(2), QStringLiteral("Tom && Jerry\tCTRL+ALT+F7 [broken]"));

    // Undone, the menu is back as it was.
    while (w->editor().stack().canUndo()) w->editor().stack().undo();
    QTRY_COMPARE(described(*preview), before);

    // A read replaces the whole menu: the Directory Menu shows the user's own
    // items only, as the document knows no fixed entries of the file manager.
    w->SwitchToDirectoryMenu();
    QTRY_COMPARE(described(*preview),
                 (QStringList{"Network >", "  (empty) [disabled]", "-", "Directory hotlist"}));
    QVERIFY(preview->isVisible());
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestMenuPreview::opensAndClosesByKeyAndRunsNothing() {
    Machine m(true, withUserSection(UserMenu));
    auto w = m.start();
    // Every target looked up: the menu is not built again under the clicks.
    QTRY_VERIFY(!w->document().hasPendingLinkStatus());
    auto* action = child<QAction>(*w, "mnuViewPreview");
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("Pre&view"));
    QVERIFY(!action->isChecked());
    MenuPreview* preview = openPreview(*w);
    QVERIFY(preview);
    QVERIFY(action->isChecked());

    // A click on a command neither runs nor changes anything, and the preview stays.
    QMenu& top = preview->menu();
    QAction* compare = entry(top, "Compare by content");
    QVERIFY(compare);
    QSignalSpy triggered(&top, &QMenu::triggered);
    QTest::mouseMove(&top, top.actionGeometry(compare).center());
    QTest::mouseClick(&top, Qt::LeftButton, {}, top.actionGeometry(compare).center());
    QCOMPARE(triggered.count(), 1);  // the click reached the menu
    QVERIFY(preview->isVisible());
    QVERIFY(top.isVisible());
    QVERIFY(!w->blnChanged());
    // A command in a submenu closes the submenu, as a menu does; the top level stays.
    QAction* programs = entry(top, "&Programs");
    QTest::mouseClick(&top, Qt::LeftButton, {}, top.actionGeometry(programs).center());
    QMenu* sub = programs->menu();
    QTRY_VERIFY(sub->isVisible());
    QAction* notepad = entry(*sub, "&Notepad\tCTRL+ALT+F1");
    QVERIFY(notepad);
    QTest::mouseMove(sub, sub->actionGeometry(notepad).center());
    QTest::mouseClick(sub, Qt::LeftButton, {}, sub->actionGeometry(notepad).center());
    QTRY_VERIFY(!sub->isVisible());
    QVERIFY(top.isVisible());
    QVERIFY(preview->isVisible());
    QVERIFY(!w->blnChanged());

    // Escape closes it as it closes a menu; the key opens it again and closes it.
    QTest::keyClick(&top, Qt::Key_Escape);
    QVERIFY(!preview->isVisible());
    QVERIFY(!action->isChecked());
    QTRY_VERIFY(w->isActiveWindow());
    // What changed while it was closed shows when it opens again.
    QVERIFY(w->editor().rename(*w->document().tree().find("Key_9"), QStringLiteral("Compare"),
                               QStringLiteral("Rename")));
    QCOMPARE(openPreview(*w), preview);
    QVERIFY(action->isChecked());
    QVERIFY(entry(preview->menu(), QStringLiteral("Compare")));
    QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!preview->isVisible());
    QVERIFY(!action->isChecked());
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestMenuPreview::textsInTheChosenLanguage() {
    Machine m(true, withUserSection("menu1=-Archiv\r\nmenu2=--\r\n"));
    mv::ui::test::writeAll(
        m.settingsFile(),
        "[Common]\r\nLanguageFile=" + m.platform->toWindowsPath(MENUVANE_SOURCE_ROOT "/lang/Deutsch.lng") +
            "\r\n[StartMenuSettings]\r\nUseDefaultLanguage=0\r\n");
    auto w = m.start();
    QCOMPARE(child<QAction>(*w, "mnuViewPreview")->text(), QStringLiteral("&Vorschau"));
    MenuPreview* preview = openPreview(*w);
    QVERIFY(preview);
    QCOMPARE(preview->windowTitle(), QStringLiteral("Menüvorschau"));
    QCOMPARE(described(*preview), (QStringList{"Archiv >", "  (leer) [disabled]"}));
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
}

void TestMenuPreview::shortcutTexts() {
    const struct {
        const char* field;
        const char* shown;
    } cases[] = {{"xxxx_xx_xxxx", ""},
                 {"0", ""},
                 {"1", "CTRL+ALT+F1"},
                 {"12", "CTRL+ALT+F12"},
                 {"13", "CTRL+ALT+SHIFT+F1"},
                 {"24", "CTRL+ALT+SHIFT+F12"},
                 {"25", ""},
                 {"-3", ""},
                 {"7 ", "CTRL+ALT+F7"},
                 {"F5", ""},
                 {"99999999999999999999", ""}};
    for (const auto& c : cases) QCOMPARE(MenuPreview::shortcutText(c.field), QString::fromLatin1(c.shown));
}

QTEST_MAIN(TestMenuPreview)
#include "tst_menupreview.moc"
