// Cut, copy and paste as a user does them: Ctrl+X, C and V in the tree,
// between two windows and two menus, text from a text editor and back, each
// paste or cut one step of undo.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QUndoStack>

#include "core/Markers.h"
#include "core/MenuClipboard.h"
#include "support/MainWindowMachine.h"
#include "ui/tree/MenuTreeModel.h"
#include "ui/tree/MenuTreeView.h"
#include "ui/tree/UndoableEditor.h"

using namespace mv;
using namespace mv::ui;
using namespace mv::ui::test;

namespace {

// Drives the main window with simulated clicks and keys, then checks the menu document, the undo
// stack and the clipboard. Window starts a frmMain on a Machine and finds its tree; m is declared
// before w so that the window is destroyed first. A test clicks an item and presses a key, and a
// paste shows up in the document, the selection and one undo step. The clipboard is shared by the
// whole application, which lets two Windows exchange items and is why init() clears it before each
// test. Expected messages are registered before the key press that raises them.
struct Window {
    Machine m;
    std::unique_ptr<frmMain> w;
    MenuTreeView* tree = nullptr;

    explicit Window(const std::string& ini = WincmdIni) : m(true, ini) {
        w = m.start();
        tree = w->findChild<MenuTreeView*>("TreeView1");
        // Rows inside a closed submenu have no rectangle on screen, so click() could not hit them.
        tree->expandAll();
        activate();
    }
    // Brings this window to the front and gives its tree the keyboard. Needed again whenever
    // another window or widget has taken the focus. A window that fails to become active only
    // gives a warning, and the test goes on.
    void activate() {
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get())) qWarning("the window did not become active");
        tree->setFocus();
    }
    // Gives null when no item has the key, which the cut test uses to see that items are gone.
    MenuNode* node(const char* key) { return w->document().tree().find(key); }
    MenuNode* named(const std::string& caption) {
        MenuNode* found = nullptr;
        w->document().tree().forEach([&](const MenuNode& n) {
            // forEach visits every node without stopping, so the test on found keeps the first
            // match when captions repeat. The cast is needed because the visitor gets const nodes.
            if (!found && n.text == caption) found = const_cast<MenuNode*>(&n);
        });
        return found;
    }
    void click(MenuNode* n, Qt::KeyboardModifiers mods = {}) {
        // Item views take mouse events on their viewport, and visualRect is in viewport
        // coordinates, so the click goes there.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, mods,
                          tree->visualRect(tree->viewIndex(n)).center());
    }
    // Ctrl is the default modifier, so key(Qt::Key_C) means Ctrl+C.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::ControlModifier) { QTest::keyClick(tree, k, mods); }
    QUndoStack& stack() { return w->editor().stack(); }
    // The lookup is dereferenced unchecked, so the node must have a row in the document.
    const ItemRow& row(const MenuNode* n) { return *w->document().items().find(n->key); }
    // Lists direct children only; a separator appears as an empty caption.
    QStringList captions(const MenuNode* menu) {
        QStringList out;
        for (const auto& c : menu->children) out << QString::fromStdString(c->text);
        return out;
    }
};

QString clipboardText() {
    return QApplication::clipboard()->text();
}

}  // namespace

class TestClipboard : public QObject {
    Q_OBJECT
private slots:
    void init() { QApplication::clipboard()->clear(); }
    void submenuCopiedIntoTheDirectoryMenuOfAnotherFile();
    void textFromATextEditorAndBack();
    void cutAndPasteElsewhereAreOneStepEach();
    void whatIsNoMenuOrTooMuchIsRefused();
    void textBoxesKeepTheirOwnCopyAndPaste();
};

void TestClipboard::submenuCopiedIntoTheDirectoryMenuOfAnotherFile() {
    Window from;
    // Programs [Notepad: %windir%\notepad.exe, parameters %P%N]
    from.click(from.node("Key_1"));
    from.key(Qt::Key_C);
    // Only the start is compared, as the parameter line and the rest follow it. The leading "-" in
    // menu1 marks a submenu, and lines end in CR LF.
    QVERIFY(clipboardText().startsWith(
        "[user]\r\nmenu1=-Programs\r\nmenu2=Notepad\r\ncmd2=%windir%\\notepad.exe\r\n"));
    // The copy carries the program's own format beside the plain text.
    QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(MenuItemsMimeType.data())));
    QCOMPARE(from.stack().count(), 0);  // a copy changes nothing

    Window to;
    auto* modes = to.w->findChild<QComboBox*>("cboProgramMode");
    modes->setFocus();
    QTest::keyClick(modes, Qt::Key_Down);
    QCOMPARE(to.w->intProgramMode(), 0);
    // The mode switch fills the tree with another menu, so its rows are opened again before one is
    // clicked.
    to.tree->expandAll();
    to.activate();
    // Directory Menu: Tools, Windows. Pasted after Tools.
    to.click(to.named("Tools"));
    to.m.prompt.expectMessageContaining("they were left out", Answer::Ok);
    to.key(Qt::Key_V);
    const MenuNode* root = to.w->document().RootNode();
    QCOMPARE(to.captions(root), (QStringList{"Tools", "Programs", "Windows"}));
    // Looked up only after the paste, since the node did not exist before. The pointer is not used
    // past the undo below, which takes the node out again.
    MenuNode* programs = to.named("Programs");
    QVERIFY(programs->isPopup());
    MenuNode* notepad = programs->children.at(0).get();
    QCOMPARE(to.row(notepad).cmd, std::string("%windir%\\notepad.exe"));
    // The missing parameter is stored as the absent marker, not as an empty text; this loss is
    // what the message above reports.
    QCOMPARE(to.row(notepad).param, std::string(AbsentMarker));  // the Directory Menu keeps no parameters
    QCOMPARE(to.w->selectedNode(), programs);
    // The submenu and the item inside it go in as one step, so a single undo removes both.
    QCOMPARE(to.stack().count(), 1);
    QVERIFY(to.stack().undoText().startsWith("Paste \"Programs\""));
    to.stack().undo();
    QCOMPARE(to.captions(root), (QStringList{"Tools", "Windows"}));
    to.stack().redo();
    QCOMPARE(to.captions(root), (QStringList{"Tools", "Programs", "Windows"}));
}

void TestClipboard::textFromATextEditorAndBack() {
    Window win;
    // What a user copies out of a wincmd.ini in a text editor (LF line ends).
    QApplication::clipboard()->setText(
        "[user]\nmenu1=-Packers\nmenu2=7-Zip\ncmd2=C:\\Program Files\\7-Zip\\7zFM.exe\nkey2=CA+Z\n"
        "menu3=--\nmenu4=Größe\ncmd4=cm_CompareDirs\n");
    win.click(win.node("Key_4"));  // Compare by content
    win.key(Qt::Key_V);
    // "menu3=--" closes Packers, so Größe lands beside it at the top level. Both follow the
    // clicked item, and the empty caption is the separator that was there before.
    QCOMPARE(win.captions(win.w->document().RootNode()),
             (QStringList{"Programs", "Compare by content", "Packers", "Größe", "", "Missing tool"}));
    const MenuNode* packers = win.named("Packers");
    QCOMPARE(win.row(packers->children.at(0).get()).shortcut, std::string("CA+Z"));
    QCOMPARE(win.stack().count(), 1);
    // Three captions were pasted, but 7-Zip came inside Packers, so the step counts two items.
    QCOMPARE(win.stack().undoText(), QString("Paste 2 items"));
    // Both pasted items are picked, and a copy gives them back as text.
    QCOMPARE(win.tree->selectedGroup().size(), std::size_t(2));
    win.key(Qt::Key_C);
    // The text went in with LF and comes out with CR LF; the numbering matches because the copy
    // starts again at menu1.
    QCOMPARE(clipboardText(),
             QString("[user]\r\nmenu1=-Packers\r\nmenu2=7-Zip\r\ncmd2=C:\\Program Files\\7-Zip\\7zFM.exe\r\n"
                     "key2=CA+Z\r\nmenu3=--\r\nmenu4=Größe\r\ncmd4=cm_CompareDirs\r\n"));
}

void TestClipboard::cutAndPasteElsewhereAreOneStepEach() {
    Window win;
    win.click(win.node("Key_2"));  // Notepad, in Programs
    // Ctrl+click adds to the selection, so items from two different menus are cut together.
    win.click(win.node("Key_6"), Qt::ControlModifier);
    win.key(Qt::Key_X);
    // The items leave the document at the cut itself, not when they are pasted later.
    QVERIFY(!win.node("Key_2") && !win.node("Key_6"));
    QCOMPARE(win.stack().count(), 1);
    QCOMPARE(win.stack().undoText(), QString("Cut 2 items"));
    win.click(win.node("Key_4"));
    win.key(Qt::Key_V);
    // Items cut from different menus arrive side by side after the clicked one, in the order they
    // had.
    QCOMPARE(win.captions(win.w->document().RootNode()),
             (QStringList{"Programs", "Compare by content", "Notepad", "Missing tool", ""}));
    // Within the same kind of menu the parameters survive cut and paste.
    QCOMPARE(win.row(win.named("Notepad")).param, std::string("%P%N"));
    QCOMPARE(win.stack().count(), 2);
    // The first undo takes back the paste and the second the cut, which returns Notepad to
    // Programs and leaves no unsaved change.
    win.stack().undo();
    win.stack().undo();
    QVERIFY(!win.w->blnChanged());
    QCOMPARE(win.captions(win.node("Key_1")), QStringList{"Notepad"});
    QCOMPARE(win.captions(win.w->document().RootNode()),
             (QStringList{"Programs", "Compare by content", "", "Missing tool"}));
}

void TestClipboard::whatIsNoMenuOrTooMuchIsRefused() {
    Window win;
    win.click(win.node("Key_4"));
    QApplication::clipboard()->setText("just some words\r\nfrom an e-mail");
    win.m.prompt.expectMessage(TextId::ClipboardNoMenu, Answer::Ok);
    win.key(Qt::Key_V);
    QCOMPARE(win.stack().count(), 0);

    // 199 lines in use: nothing more fits, and nothing of it is pasted.
    std::string section;
    // Each pass adds one top-level line, numbered from 1 without gaps.
    for (int i = 1; i <= 199; ++i)
        section += "menu" + std::to_string(i) + "=Item " + std::to_string(i) + "\r\n";
    Window full(withUserSection(section));
    full.click(full.node("Key_1"));
    full.key(Qt::Key_C);
    full.m.prompt.expectMessage(TextId::StartMenuFull, Answer::Ok);
    full.key(Qt::Key_V);
    QCOMPARE(full.stack().count(), 0);
    // The count must still be 199, so the refusal came before anything was inserted.
    QCOMPARE(full.w->document().RootNode()->children.size(), std::size_t(199));
}

void TestClipboard::textBoxesKeepTheirOwnCopyAndPaste() {
    Window win;
    win.click(win.node("Key_2"));
    auto* parameters = win.w->findChild<QLineEdit*>("txtParameters");
    QVERIFY(parameters);
    // The focus decides who handles Ctrl+C: here it is the text box, not the tree.
    parameters->setFocus();
    parameters->selectAll();
    QTest::keyClick(parameters, Qt::Key_C, Qt::ControlModifier);
    // The box's text was copied, not the selected menu item, which would have begun with "[user]".
    QCOMPARE(clipboardText(), QString("%P%N"));
    // End drops the selection and moves the cursor behind the text. Without it the paste would
    // replace "%P%N" with itself, and the doubled text below would not appear.
    QTest::keyClick(parameters, Qt::Key_End);
    QTest::keyClick(parameters, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(parameters->text(), QString("%P%N%P%N"));
    QCOMPARE(win.captions(win.node("Key_1")), QStringList{"Notepad"});  // no item pasted
    win.m.prompt.expectMessage(TextId::SaveChangesTo, Answer::No);
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
