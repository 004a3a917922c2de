// The property panel as a user works it: fields typed, catalogue entries and
// placeholders picked, targets browsed, shortcut keys moved; every change one
// step of undo, every selection none, and the file holding what was chosen.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QWheelEvent>

#include "core/IniFile.h"
#include "core/Markers.h"
#include "settings/Settings.h"
#include "support/MainWindowMachine.h"
#include "tc/TargetResolver.h"
#include "ui/panel/EditParamList.h"
#include "ui/panel/PropertyPanel.h"
#include "ui/tree/MenuTreeModel.h"
#include "ui/tree/MenuTreeView.h"
#include "ui/tree/UndoableEditor.h"

using namespace mv;
using namespace mv::ui;
using namespace mv::ui::test;

namespace {

// Root: Programs (Key_1: Notepad Key_2), Compare by content (Key_4),
// a separator (Key_5), Missing tool (Key_6).
struct Panel {
    // Declared before w, so w is destroyed first and the window goes while the machine it was
    // started on still exists.
    Machine m;
    std::unique_ptr<frmMain> w;

    // `expect` scripts what the start shows, before it starts.
    explicit Panel(const std::string& ini = {}, const std::function<void(FakePrompt&)>& expect = {}) {
        // An empty ini writes nothing, and the start then shows the menu sketched above the
        // struct. Both this file and the scripted prompts have to be in place before start(),
        // because the start reads the menu and may already ask something.
        if (!ini.empty()) m.wine.writeFile("C:\\Tools\\TotalCmd\\wincmd.ini", ini);
        if (expect) expect(m.prompt);
        w = m.start();
    }
    // select() and image() dereference the result without a check, so they need a key that is in
    // the tree at the time of the call. Look a node up again after a step that may have removed
    // it.
    MenuNode* node(const char* key) { return w->document().tree().find(key); }
    // Returns a reference into the document, not a copy: it shows later edits too. A test that
    // compares before with after has to copy the row first, as the wheel test does.
    const ItemRow& row(const char* key) { return *w->document().items().find(key); }
    // Goes through fieldOf, so a field without a value reads as Absent, which differs from a
    // stored "0".
    QString field(const char* key, RowField f) { return QString::fromStdString(fieldOf(row(key), f)); }
    void select(const char* key) { w->SelectItem(*node(key)); }
    void run(const char* action) { w->findChild<QAction*>(action)->trigger(); }
    QUndoStack& stack() { return w->editor().stack(); }
    PropertyPanel* panel() { return w->findChild<PropertyPanel*>(); }
    QComboBox* commandBox() { return child<QComboBox>(*w, "cboCommandList"); }
    QLineEdit* params() { return child<QLineEdit>(*w, "txtParameters"); }
    QLineEdit* startPath() { return child<QLineEdit>(*w, "txtStartPath"); }
    QComboBox* keys() { return child<QComboBox>(*w, "cboShortcutKeys"); }
    QComboBox* states() { return child<QComboBox>(*w, "cboWindowState"); }
    // Picks an entry of a list box as a click does.
    static void pick(QComboBox* box, int index) {
        // setCurrentIndex alone does not send activated, the signal Qt keeps for a choice made by
        // the user, so it is sent by hand. It is also sent when the index is the current one
        // already, as in a click on the entry shown.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Searches the item data, not the shown text, because entries are shown indented under their
    // headings. The first match wins: "cm_SrcComments" finds "cm_SrcComments (Source: Show
    // comments)", and "[" finds the first heading. Callers check for -1 where the entry itself is
    // in question.
    int catalogueIndex(const QString& name) {
        for (int i = 0; i < commandBox()->count(); ++i)
            if (commandBox()->itemData(i).toString().startsWith(name)) return i;
        return -1;
    }
    // The tab after the placeholder makes the match exact: "%P" finds "%P\tsource" but not a
    // longer placeholder that merely starts with %P. The actions are read from the popup at each
    // call, since the popup is rebuilt when its list is edited. Returns null if nothing matches.
    QAction* paramItem(const QString& placeholder) {
        for (QAction* a : child<QMenu>(*w, "mnuParameters")->actions())
            if (a->text().startsWith(placeholder + QLatin1Char('\t'))) return a;
        return nullptr;
    }
    // One notch of a real mouse wheel over the middle of the widget; down is towards the user.
    static void wheel(QWidget* target, bool down) {
        // The event needs the position twice, in the widget's own coordinates and on the screen.
        // Qt counts the angle in eighths of a degree, so 120 is one notch of 15 degrees, negative
        // when turned towards the user. sendEvent handles it before returning, so the event may
        // live on the stack and the caller can check the result at once.
        const QPointF at = QPointF(target->rect().center());
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }
    // The pickers deal in paths of the host, the menu in Windows paths. A test answers a picker
    // with host("D:\\Apps\\Editor.exe") and expects "D:\\Apps\\Editor.exe" in the field.
    QString host(const char* windows) { return QString::fromStdString(m.wine.hostPath(windows).string()); }
    // As the tree draws the item's row.
    QString image(const char* key) {
        // Goes through ensureLinkStatus at the moment of the call, so after an edit the image
        // belongs to the command as it is now.
        return QString::fromStdString(w->document().ensureLinkStatus(*node(key)).image);
    }
};

// What field() gives for a field that has no value. It keeps "not set" apart from a stored value:
// picking "(none)" as shortcut key stores "0", whereas a key taken away from an item reads as
// Absent. Built from the pointer alone, so the text ends at the first null character.
const QString Absent = QString::fromLatin1(AbsentMarker.data());

// Gives the document empty texts and answers Ok to its messages without recording them. What the
// document itself reports therefore needs no script in LonePanel and does not show up in the fake
// prompt.
class QuietHost : public DocumentHost {
public:
    std::string text(int) const override { return {}; }
    Answer message(const MessageRequest&) override { return Answer::Ok; }
};

// The panel without the main window: a tree, the undo stack with Ctrl+Z and
// Ctrl+Y, and nothing that selects an item again after an undo.
struct LonePanel {
    // The members are built in this order and later ones take earlier ones: targets uses the
    // machine's platform, doc the host and the targets, model the doc, editor the doc, the tree
    // and the window. Moving a line up past something it uses would hand over an object that is
    // not built yet.
    Machine m;
    QuietHost host;
    tc::TargetResolver targets{*m.platform};
    MenuDocument doc{host, targets};
    settings::Settings settings;
    MenuTreeModel model{doc};
    QWidget window;
    // Owned by the window as its child, so it is not deleted here. The editor, which is given the
    // tree, is declared after the window and therefore destroyed before window and tree.
    MenuTreeView* tree = new MenuTreeView(&window);
    UndoableEditor editor{doc, *tree, m.prompt, &window, {}};
    PropertyPanel* panel = nullptr;

    LonePanel() {
        // Two commands at the root, which get the keys Key_1 and Key_2. Alpha has parameters and
        // Beta has none, so a panel that shows the wrong item is noticed in two boxes.
        doc.ReadStartMenu(IniFile::fromBytes("[user]\nmenu1=Alpha\ncmd1=C:\\a.exe\nparam1=%P\n"
                                             "menu2=Beta\ncmd2=C:\\b.exe\n"),
                          "C:\\wincmd.ini");
        tree->setMenuModel(&model);
        // The environment stands in for the main window. Its select, addCommand, reportFailure and
        // showStatus do nothing, so whatever the panel shows after an undo can have come only from
        // the document it is attached to.
        PanelEnvironment env;
        env.prompt = &m.prompt;
        env.platform = m.platform.get();
        env.targets = &targets;
        env.settings = &settings;
        // Each text is its own number, 42 giving "42". That is enough to build the panel, but
        // labels cannot be compared with real wording in this fixture.
        env.text = [](int number) { return QString::number(number); };
        env.settingsFile = [this] { return m.settingsFile(); };
        env.programMode = [] { return int(StartMenuMode); };
        env.twipsPerPixel = [] { return 15.0; };
        env.editMenuTitle = [] { return QString("Edit"); };
        env.select = [](MenuNode&) {};
        env.addCommand = [] {};
        env.focusTree = [this] { tree->setFocus(); };
        // Answers each dialog as if it had been cancelled, without opening it, so no test hangs in
        // a modal loop.
        env.runDialog = [](QDialog&) { return int(QDialog::Rejected); };
        env.reportFailure = [](const Status&) {};
        env.showStatus = [](const QString&, int) {};
        panel = new PropertyPanel(env, &window);
        panel->attach(doc, editor);
        // The action is added to the window so that its shortcut works whichever child has the
        // focus, the tree included. Such a shortcut needs the window to be active, hence the wait
        // in the test that uses it.
        auto key = [this](QKeySequence::StandardKey keys, void (QUndoStack::*step)()) {
            auto* action = new QAction(&window);
            action->setShortcut(keys);
            window.addAction(action);
            QObject::connect(action, &QAction::triggered, &editor.stack(), step);
        };
        key(QKeySequence::Undo, &QUndoStack::undo);
        key(QKeySequence::Redo, &QUndoStack::redo);
        window.resize(600, 400);
        // There is no layout: the tree takes the upper 200 pixels and the panel starts right below
        // at 200, as high as it asks for.
        tree->setGeometry(0, 0, 600, 200);
        panel->setGeometry(0, 200, 600, panel->heightForRows());
    }
    // The editor is destroyed before the window, and the window deletes the panel. Without
    // detaching here the panel would outlive the editor it is attached to.
    ~LonePanel() { panel->detach(); }
    // Reads the document, not the box, so a test can check both sides of an edit. The key has to
    // exist.
    QString param(const char* key) { return QString::fromStdString(doc.items().find(key)->param); }
};

}  // namespace

// Each slot is one test and builds its own objects, so nothing carries over from one to the next.
// A slot ending in _data only fills the table for the slot of the same name, which then runs once
// for each row and gets its values with QFETCH.
class TestPropertyPanel : public QObject {
    Q_OBJECT
private slots:
    void selectingShowsAndNeverEdits();
    void typingIsOneStepAndFollowsUndo();
    void lineBreaksBecomeBlanks();
    void enterMovesToTheNextCommand();
    void catalogueEntryPickedAndCompleted();
    void enterInTheCompleterListPicksForThisItemOnly_data();
    void enterInTheCompleterListPicksForThisItemOnly();
    void wheelOverAnUnfocusedBoxPicksNothing_data();
    void wheelOverAnUnfocusedBoxPicksNothing();
    void duplicateCommandIsAskedWithoutCase();
    void duplicateCommandLooksAtCommandsNotCaptions_data();
    void duplicateCommandLooksAtCommandsNotCaptions();
    void shortcutKeyMovesAfterTheQuestion();
    void shortcutIsCheckedEachTimeItsBoxIsLeft();
    void fieldsASubmenuKeptAreSeenByNoCheck();
    void windowStatesAndUnknownValues();
    void programAndFolderPickers();
    void startPathBrowseAndProperties();
    void pathStepNamedAsItsLabel_data();
    void pathStepNamedAsItsLabel();
    void placeholdersFromThePopup();
    void placeholderPickedByMouseAndKeysReplacesTheSelection();
    void parameterListEditor();
    void parameterListEditorFromThePopup();
    void wholeMenuFilledInAndSaved();
    void panelFollowsTheDocumentItShows();
};

void TestPropertyPanel::selectingShowsAndNeverEdits() {
    Panel p;
    p.select("Key_2");
    QCOMPARE(p.commandBox()->currentText(), QString("%windir%\\notepad.exe"));
    QCOMPARE(p.params()->text(), QString("%P%N"));
    QVERIFY(p.params()->isEnabled());
    QVERIFY(!p.params()->isReadOnly());
    // Key_1 is a submenu: it has no command, so the boxes are emptied and the parameters disabled.
    // What Notepad showed a moment ago must not remain.
    p.select("Key_1");
    QVERIFY(!p.params()->isEnabled());
    QVERIFY(p.commandBox()->currentText().isEmpty());
    QCOMPARE(p.keys()->currentIndex(), 0);
    p.select("Key_4");
    p.select("Key_6");
    // Showing an item fills the boxes from code. If the panel took that for typing, one of the
    // four selections above would have left a step or marked the menu as changed.
    QCOMPARE(p.stack().count(), 0);
    QVERIFY(!p.w->blnChanged());
}

void TestPropertyPanel::typingIsOneStepAndFollowsUndo() {
    Panel p;
    p.select("Key_4");
    p.params()->setFocus();
    // Five keystrokes make one step, because typing is merged as long as the field keeps the
    // focus. The focus is set first so that the typing starts with a proper visit to the field.
    QTest::keyClicks(p.params(), "%P %N");
    QCOMPARE(p.field("Key_4", RowField::Param), QString("%P %N"));
    QCOMPARE(p.stack().count(), 1);
    QVERIFY(p.w->findChild<QAction*>("mnuEditUndo")->text().contains("Change Parameters"));
    // Coming back to the field starts a new step.
    p.w->findChild<QWidget*>("TreeView1")->setFocus();
    p.params()->setFocus();
    QTest::keyClicks(p.params(), "!");
    QCOMPARE(p.stack().count(), 2);
    p.run("mnuEditUndo");
    QCOMPARE(p.params()->text(), QString("%P %N"));
    QTest::keyClicks(p.startPath(), "C:\\");
    // Still 2, though a third text was typed: the undo left one step in force and one to redo, and
    // the new step drops the one to redo. The three characters of the path are again merged into
    // one.
    QCOMPARE(p.stack().count(), 2);
    // Blanks only are no value.
    p.startPath()->selectAll();
    QTest::keyClicks(p.startPath(), "  ");
    QCOMPARE(p.field("Key_4", RowField::Path), Absent);

    // The path and the blanks typed over it are one step. Were they two, this undo would bring
    // back "C:\\" instead of the unset field, and the next one would not reach the parameters.
    p.run("mnuEditUndo");
    QCOMPARE(p.field("Key_4", RowField::Path), Absent);  // never set before
    QCOMPARE(p.startPath()->text(), QString());
    p.run("mnuEditUndo");
    QCOMPARE(p.field("Key_4", RowField::Param), Absent);
    QCOMPARE(p.params()->text(), QString());
    // Back at the start of the stack the menu counts as unchanged, even though there are steps
    // left to redo.
    QVERIFY(!p.w->blnChanged());
    p.run("mnuEditRedo");
    QCOMPARE(p.params()->text(), QString("%P %N"));
    // Typing the command changes its link status at once.
    p.select("Key_6");
    QCOMPARE(p.image("Key_6"), QString("brokenlink"));
    QLineEdit* command = p.commandBox()->lineEdit();
    command->selectAll();
    QTest::keyClicks(command, "C:\\windows\\notepad.exe");
    // Nothing selects the item again between the last keystroke and this check, so a status kept
    // from the old command would show here. A single undo below takes back the whole typed path
    // and the status with it.
    QCOMPARE(p.image("Key_6"), QString("externalcommand"));
    p.run("mnuEditUndo");
    QCOMPARE(p.image("Key_6"), QString("brokenlink"));
    QCOMPARE(p.commandBox()->currentText(), QString("C:\\Nowhere\\tool.exe"));
    // From here on a message that no test line scripted is answered No, for instance one the
    // window may raise while it closes with unsaved changes. Set at the top, it would also answer
    // questions that the steps above are not meant to raise.
    p.m.prompt.answerUnexpectedMessages(Answer::No);
}

void TestPropertyPanel::lineBreaksBecomeBlanks() {
    Panel p;
    p.select("Key_4");
    // Holds both kinds of line break, CR LF and a lone LF. The checks ask that neither character
    // reaches the field; how many blanks replace them is left open.
    QApplication::clipboard()->setText("%P\r\n%N\nend");
    p.params()->paste();
    QVERIFY(!p.params()->text().contains('\n'));
    QVERIFY(!p.field("Key_4", RowField::Param).contains('\n'));
    QVERIFY(!p.field("Key_4", RowField::Param).contains('\r'));
    // Whatever the box did with the pasted lines, the field holds one line.
    emit p.startPath()->textEdited("C:\\a\nb");
    // The signal was sent by hand with a raw line feed in it, past anything the line edit does to
    // pasted text. So it is the panel's own conversion that is seen here, and it has to reach the
    // box as well as the field.
    QCOMPARE(p.field("Key_4", RowField::Path), QString("C:\\a b"));
    QCOMPARE(p.startPath()->text(), QString("C:\\a b"));
    // A caption typed into the tree too.
    QVERIFY(p.w->editor().rename(*p.node("Key_4"), "two\nlines", "Rename"));
    QCOMPARE(QString::fromStdString(p.node("Key_4")->text), QString("two lines"));
    p.m.prompt.answerUnexpectedMessages(Answer::No);
}

void TestPropertyPanel::enterMovesToTheNextCommand() {
    Panel p;
    p.select("Key_4");
    QTest::keyClicks(p.params(), "x");
    QTest::keyClick(p.params(), Qt::Key_Return);
    // The separator is passed over.
    QCOMPARE(p.w->selectedNode(), p.node("Key_6"));
    QTest::keyClick(p.params(), Qt::Key_Return);
    QCOMPARE(p.w->selectedNode(), p.node("Key_6"));  // the last command: nothing moves
    QLineEdit* command = p.commandBox()->lineEdit();
    p.select("Key_4");
    // Enter in the command box with nothing typed just moves on. It must not count as picking the
    // matching catalogue entry, which would store "cm_CompareFilesByContent (Compare by content)"
    // in place of the plain name.
    QTest::keyClick(command, Qt::Key_Return);
    QCOMPARE(p.w->selectedNode(), p.node("Key_6"));
    QCOMPARE(p.field("Key_4", RowField::Cmd), QString("cm_CompareFilesByContent"));
    p.m.prompt.answerUnexpectedMessages(Answer::No);
}

void TestPropertyPanel::catalogueEntryPickedAndCompleted() {
    Panel p;
    QCompleter* completer = p.commandBox()->completer();
    QVERIFY(completer);
    QCOMPARE(completer->filterMode(), Qt::MatchContains);
    QCOMPARE(completer->caseSensitivity(), Qt::CaseInsensitive);
    // The prefix is found inside the entry and in another case: "show COMM" matches the "Show
    // comm" of "cm_SrcComments (Source: Show comments)". A completer that matches from the start
    // of the text would find nothing.
    completer->setCompletionPrefix("show COMM");
    QCOMPARE(completer->currentCompletion(), QString("cm_SrcComments (Source: Show comments)"));

    p.select("Key_6");
    const int entry = p.catalogueIndex("cm_SrcComments");
    QVERIFY(entry >= 0);
    QVERIFY(p.commandBox()->itemText(entry).startsWith(' '));  // indented under its heading
    Panel::pick(p.commandBox(), entry);
    // The field takes the whole entry, the caption only the name before the description. The
    // caption is held twice, in the tree node and in the item's row, and both have to change.
    QCOMPARE(p.field("Key_6", RowField::Cmd), QString("cm_SrcComments (Source: Show comments)"));
    QCOMPARE(QString::fromStdString(p.node("Key_6")->text), QString("cm_SrcComments"));
    QCOMPARE(QString::fromStdString(p.row("Key_6").menu), QString("cm_SrcComments"));
    QCOMPARE(p.image("Key_6"), QString("internalcommand"));
    // Command and caption change in one step, so the single undo below restores both and the link
    // status along with them.
    QCOMPARE(p.stack().count(), 1);
    p.run("mnuEditUndo");
    QCOMPARE(QString::fromStdString(p.node("Key_6")->text), QString("Missing tool"));
    QCOMPARE(p.image("Key_6"), QString("brokenlink"));
    QCOMPARE(p.commandBox()->currentText(), QString("C:\\Nowhere\\tool.exe"));
    // A heading yields its own text.
    const int heading = p.catalogueIndex("[");
    QVERIFY(heading >= 0);
    QVERIFY(!p.commandBox()->itemText(heading).startsWith(' '));
    Panel::pick(p.commandBox(), heading);
    // A heading has no description to cut off, so the caption takes all of its text, unlike that
    // of an entry.
    const QString headingText = p.commandBox()->itemData(heading).toString();
    QVERIFY(headingText.contains("Source"));
    QCOMPARE(p.field("Key_6", RowField::Cmd), headingText);
    QCOMPARE(QString::fromStdString(p.node("Key_6")->text), headingText);
    p.run("mnuEditUndo");
    QCOMPARE(p.field("Key_6", RowField::Cmd), QString("C:\\Nowhere\\tool.exe"));
    // Typed and chosen from the completer's list: the same pick.
    QLineEdit* command = p.commandBox()->lineEdit();
    command->setFocus();
    command->selectAll();
    QTest::keyClicks(command, "show comm");
    // The list opens while events are processed, so the test waits for it. From then on the keys
    // go to the popup, which has the keyboard while it is open: Down takes the first match, Return
    // picks it.
    QTRY_VERIFY(completer->popup()->isVisible());
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    // Key_6 is the last command, so the Enter that picked the entry has nowhere to move on to. The
    // boxes still show this item, and the box can be compared with the field below.
    QCOMPARE(p.image("Key_6"), QString("internalcommand"));
    QCOMPARE(QString::fromStdString(p.node("Key_6")->text), QString("cm_SrcComments"));
    QCOMPARE(p.commandBox()->currentText(), QString("cm_SrcComments (Source: Show comments)"));
    QCOMPARE(p.field("Key_6", RowField::Cmd), QString("cm_SrcComments (Source: Show comments)"));
    p.m.prompt.answerUnexpectedMessages(Answer::No);
}

void TestPropertyPanel::enterInTheCompleterListPicksForThisItemOnly_data() {
    // The key travels as an int, a type QTest's table knows without registration, and is cast back
    // where it is sent.
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void TestPropertyPanel::enterInTheCompleterListPicksForThisItemOnly() {
    QFETCH(int, key);
    Panel p(withUserSection(
        "menu1=Alpha\r\ncmd1=notepad.exe\r\nmenu2=Beta\r\ncmd2=C:\\Nowhere\\tool.exe\r\nparam2=%P\r\n"));
    p.select("Key_1");
    QCompleter* completer = p.commandBox()->completer();
    QLineEdit* command = p.commandBox()->lineEdit();
    command->setFocus();
    command->selectAll();
    QTest::keyClicks(command, "cm_");
    QTRY_VERIFY(completer->popup()->isVisible());
    // Two Downs reach the second match for "cm_". Had the test taken the first, it could not tell
    // a pick of the marked row from one that falls back to the top of the list.
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    // Read before Enter is sent, since Enter closes the list.
    const QString entry = completer->popup()->currentIndex().data().toString();
    QCOMPARE(entry, QString("cm_CompareFilesByContent (Compare by content)"));  // not the list's first
    QTest::keyClick(completer->popup(), Qt::Key(key));
    QVERIFY(!completer->popup()->isVisible());

    // The entry goes to the item being edited, its caption too, as a mouse pick does.
    QCOMPARE(p.field("Key_1", RowField::Cmd), entry);
    QCOMPARE(QString::fromStdString(p.node("Key_1")->text), QString("cm_CompareFilesByContent"));
    QCOMPARE(p.image("Key_1"), QString("internalcommand"));
    // Then Enter moves on as it does in the box; the next item stays as it was.
    QCOMPARE(p.w->selectedNode(), p.node("Key_2"));
    QCOMPARE(QString::fromStdString(p.node("Key_2")->text), QString("Beta"));
    QCOMPARE(p.field("Key_2", RowField::Cmd), QString("C:\\Nowhere\\tool.exe"));
    QCOMPARE(p.field("Key_2", RowField::Param), QString("%P"));
    QCOMPARE(p.commandBox()->currentText(), QString("C:\\Nowhere\\tool.exe"));

    // The text typed to find the entry and the pick are one step.
    QCOMPARE(p.stack().count(), 1);
    // Goes straight back to "notepad.exe" and not to the "cm_" typed in between, because the
    // typing and the pick share a step.
    p.run("mnuEditUndo");
    QCOMPARE(p.field("Key_1", RowField::Cmd), QString("notepad.exe"));
    QCOMPARE(QString::fromStdString(p.node("Key_1")->text), QString("Alpha"));
    QCOMPARE(p.field("Key_2", RowField::Cmd), QString("C:\\Nowhere\\tool.exe"));
    QVERIFY(!p.w->blnChanged());
    QVERIFY2(p.m.prompt.satisfied(), qPrintable(p.m.prompt.problems()));
}

void TestPropertyPanel::wheelOverAnUnfocusedBoxPicksNothing_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("command") << QString("cboCommandList");
    QTest::newRow("shortcut key") << QString("cboShortcutKeys");
    QTest::newRow("window state") << QString("cboWindowState");
}

void TestPropertyPanel::wheelOverAnUnfocusedBoxPicksNothing() {
    QFETCH(QString, box);
    // Alpha holds the first key: moving it to Beta would ask.
    Panel p(withUserSection(
        "menu1=Alpha\r\ncmd1=cm_SrcComments\r\nkey1=1\r\nmenu2=Beta\r\ncmd2=notepad.exe\r\n"));
    p.select("Key_2");
    auto* target = child<QComboBox>(*p.w, box);
    QVERIFY(target);
    QWidget* tree = child<QWidget>(*p.w, "TreeView1");
    tree->setFocus();
    QTRY_VERIFY(tree->hasFocus());
    // A copy on purpose: row() returns a reference, which would change along with the item and
    // make the comparison below pass whatever happened.
    const ItemRow before = p.row("Key_2");
    const int shown = target->currentIndex();
    // Three notches down and one up, so a box that did react would not end where it began: from
    // entry 0 the shortcut box would go to 3 and back to 2. It also tries both directions.
    for (bool down : {true, true, true, false}) Panel::wheel(target, down);
    for (RowField f : {RowField::Cmd, RowField::Shortcut, RowField::Iconic})
        QCOMPARE(p.field("Key_2", f), QString::fromStdString(fieldOf(before, f)));
    QCOMPARE(QString::fromStdString(p.node("Key_2")->text), QString("Beta"));
    QCOMPARE(target->currentIndex(), shown);
    QCOMPARE(p.stack().count(), 0);
    // Key 1 belongs to Alpha, so even one notch that took effect on the shortcut box would have
    // raised a question.
    QVERIFY(p.m.prompt.records().isEmpty());
    QVERIFY(tree->hasFocus());  // the wheel gives no focus either
    // The box the user is in still takes the wheel (a question, if any, is answered Yes).
    if (target->isEditable())
        QTest::mouseClick(target->lineEdit(), Qt::LeftButton);
    else
        target->setFocus();
    QVERIFY(target->hasFocus());
    // Set before the wheel turns: in the shortcut box the first notch goes from 0 to 1, Alpha's
    // key, and asks at once.
    p.m.prompt.answerUnexpectedMessages(Answer::Yes);
    Panel::wheel(target, true);
    Panel::wheel(target, true);
    // Only asks for some step. How many there are depends on the box and on whether its notches
    // merge.
    QVERIFY(p.stack().count() > 0);
}

void TestPropertyPanel::duplicateCommandIsAskedWithoutCase() {
    Panel p(
        withUserSection("menu1=-Tools\r\nmenu2=Compare\r\ncmd2=CM_COMPAREFILESBYCONTENT\r\nmenu3=--\r\n"
                        "menu4=Other\r\ncmd4=notepad.exe\r\n"));
    // The command in the file differs from the catalogue entry in case and lacks the description,
    // yet it counts as the same. The question names the submenu that holds it, Tools, not the
    // caption of the item.
    p.select("Key_4");
    const int entry = p.catalogueIndex("cm_CompareFilesByContent");
    // Scripted before the pick, because the question comes while the pick runs and its answer has
    // to be waiting. The test function also compares the wording, so a wrong menu name fails.
    p.m.prompt.expectMessage(
        [](const MessageRequest& r) {
            return r.number == textNumber(TextId::AlreadyIn) &&
                   r.text ==
                       "cm_CompareFilesByContent\nis already exist in :\n[Tools]\n"
                       "Do you want to add it again?";
        },
        Answer::No);
    Panel::pick(p.commandBox(), entry);
    QVERIFY2(p.m.prompt.satisfied(), qPrintable(p.m.prompt.problems()));
    // pick() has already moved the box to the entry when the question comes. After No the panel
    // therefore has to put the old text back, besides leaving the field alone.
    QCOMPARE(p.field("Key_4", RowField::Cmd), QString("notepad.exe"));
    QCOMPARE(p.commandBox()->currentText(), QString("notepad.exe"));
    // The picture beside the box goes back with the text: no catalogue entry's.
    QCOMPARE(p.commandBox()->currentIndex(), -1);
    QCOMPARE(p.stack().count(), 0);
    // Yes uses it again; the item's own command is no duplicate.
    p.m.prompt.expectMessage(TextId::AlreadyIn, Answer::Yes);
    Panel::pick(p.commandBox(), entry);
    QCOMPARE(p.image("Key_4"), QString("internalcommand"));
    QCOMPARE(p.commandBox()->currentIndex(), entry);
    // Typed over, it is no longer the entry: the picture goes, the text and the caret stay.
    QLineEdit* typed = p.commandBox()->lineEdit();
    typed->setFocus();
    typed->end(false);
    QTest::keyClick(typed, Qt::Key_Backspace);
    // Setting an editable combo box to no entry also empties its line edit. So the shortened text
    // has to survive the loss of the picture, and the caret has to stay behind the last character
    // for the next keystroke.
    QCOMPARE(p.commandBox()->currentIndex(), -1);
    QCOMPARE(typed->text(), p.commandBox()->itemData(entry).toString().chopped(1));
    QCOMPARE(typed->cursorPosition(), typed->text().size());
    p.select("Key_4");
    // A program picked over it takes the entry's picture away (shown where it was picked).
    p.w->settings().AutoCreateCommand = 0;
    p.m.wine.writeFile("D:\\Apps\\Editor.exe", "MZ");
    p.m.prompt.expectOpenFile(p.host("D:\\Apps\\Editor.exe"));
    p.panel()->BrowseForProgram();
    QCOMPARE(p.commandBox()->currentText(), QString("D:\\Apps\\Editor.exe"));
    QCOMPARE(p.w->selectedNode(), p.node("Key_4"));
    QCOMPARE(p.commandBox()->currentIndex(), -1);
    // Key_4 now holds the editor, so Key_2 is the one item left with this command, and it is the
    // selected one. The check has to pass over the item being edited and report no duplicate,
    // without asking.
    p.select("Key_2");
    QVERIFY(!p.panel()->CheckDuplicateCommand("cm_CompareFilesByContent"));
    QVERIFY2(p.m.prompt.satisfied(), qPrintable(p.m.prompt.problems()));
    p.m.prompt.answerUnexpectedMessages(Answer::No);
}

void TestPropertyPanel::duplicateCommandLooksAtCommandsNotCaptions_data() {
    // The item being edited is always the last one, "Other" (notepad.exe).
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("menuNamed");  // empty: no question
    // The caption reads like the command, but the command is another program: no duplicate, so
    // nothing is asked.
    QTest::newRow("caption only")
        << QString(
               "menu1=-Tools\r\nmenu2=cm_CompareFilesByContent\r\ncmd2=notepad.exe\r\n"
               "iconic2=1\r\nmenu3=--\r\nmenu4=Other\r\ncmd4=notepad.exe\r\n")
        << QString();
    // The item with the misleading caption comes first. The search has to go on past it and name
    // Compare, the menu of the real match, and not Tools.
    QTest::newRow("caption before the command")
        << QString(
               "menu1=-Tools\r\nmenu2=cm_CompareFilesByContent\r\ncmd2=notepad.exe\r\nmenu3=--\r\n"
               "menu4=-Compare\r\nmenu5=By "
               "content\r\ncmd5=cm_CompareFilesByContent\r\niconic5=1\r\nmenu6=--\r\n"
               "menu7=Other\r\ncmd7=notepad.exe\r\n")
        << QString("Compare");
    // The window state differs, the command does not: it is still a duplicate and asks.
    QTest::newRow("same command, other window state")
        << QString(
               "menu1=-Compare\r\nmenu2=Minimized\r\ncmd2=cm_CompareFilesByContent\r\niconic2=1\r\nmenu3=--"
               "\r\n"
               "menu4=Other\r\ncmd4=notepad.exe\r\n")
        << QString("Compare");
}

void TestPropertyPanel::duplicateCommandLooksAtCommandsNotCaptions() {
    QFETCH(QString, section);
    QFETCH(QString, menuNamed);
    Panel p(withUserSection(section.toStdString()));
    MenuNode* last = p.w->document().RootNode()->children.back().get();
    QVERIFY(last);
    // Copied so that the item can be looked up again by its key after the pick, without relying on
    // the pointer.
    const std::string key = last->key;
    p.w->SelectItem(*last);
    // With an empty menuNamed nothing is scripted, and the pick has to go through without a
    // question.
    if (!menuNamed.isEmpty())
        p.m.prompt.expectMessage(
            [menuNamed](const MessageRequest& r) {
                return r.number == textNumber(TextId::AlreadyIn) &&
                       QString::fromStdString(r.text) ==
                           "cm_CompareFilesByContent\nis already exist in :\n[" + menuNamed +
                               "]\nDo you want to add it again?";
            },
            Answer::No);
    QCompleter* completer = p.commandBox()->completer();
    QLineEdit* command = p.commandBox()->lineEdit();
    command->setFocus();
    command->selectAll();
    // Typing the full name of a used command asks nothing by itself. The one scripted question
    // belongs to the pick that follows.
    QTest::keyClicks(command, "cm_CompareFilesByContent");
    QTRY_VERIFY(completer->popup()->isVisible());
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    QVERIFY2(p.m.prompt.satisfied(), qPrintable(p.m.prompt.problems()));
    // Declined, the pick changes nothing: what was typed stays, the caption too.
    const QString cmd = p.field(key.c_str(), RowField::Cmd);
    if (menuNamed.isEmpty()) {
        QCOMPARE(cmd, QString("cm_CompareFilesByContent (Compare by content)"));
        QCOMPARE(QString::fromStdString(p.node(key.c_str())->text), QString("cm_CompareFilesByContent"));
    } else {
        QCOMPARE(cmd, QString("cm_CompareFilesByContent"));
        QCOMPARE(QString::fromStdString(p.node(key.c_str())->text), QString("Other"));
    }
}

void TestPropertyPanel::shortcutKeyMovesAfterTheQuestion() {
    Panel p(withUserSection(
        "menu1=Alpha\r\ncmd1=cm_SrcComments\r\nkey1=5\r\nmenu2=Beta\r\ncmd2=cm_SrcComments\r\n"
        "menu3=Beta\r\ncmd3=cm_SrcComments\r\nkey3=7\r\n"));
    // The index in the list is the number stored in the file. 0 is "(none)", 1 to 12 are CTRL+ALT
    // with F1 to F12, and 13 to 24 the same with SHIFT: 1 + 12 + 12 = 25.
    QCOMPARE(p.keys()->count(), 25);
    QCOMPARE(p.keys()->itemText(5), QString("CTRL+ALT+F5"));
    QCOMPARE(p.keys()->itemText(13), QString("CTRL+ALT+SHIFT+F1"));
    p.select("Key_2");
    // No: nothing changes, the box shows "(none)".
    p.m.prompt.expectMessage(
        [](const MessageRequest& r) {
            return r.number == textNumber(TextId::ShortcutTaken) &&
                   r.text ==
                       "This shortcut is already assigned to :\nAlpha\n\n"
                       "Do you want assign it to :\nBeta";
        },
        Answer::No);
    Panel::pick(p.keys(), 5);
    QCOMPARE(p.keys()->currentIndex(), 0);
    // Absent and not "0": the box falls back to "(none)" after a refusal, but that is shown only
    // and not stored.
    QCOMPARE(p.field("Key_2", RowField::Shortcut), Absent);
    QCOMPARE(p.stack().count(), 0);
    // Yes: the key moves, in one step.
    p.m.prompt.expectMessage(TextId::ShortcutTaken, Answer::Yes);
    Panel::pick(p.keys(), 5);
    // Alpha loses the field altogether, it is not set to 0. Both items change in one step, so the
    // undo below gives the key back to Alpha and takes it from Beta together.
    QCOMPARE(p.field("Key_1", RowField::Shortcut), Absent);
    QCOMPARE(p.field("Key_2", RowField::Shortcut), QString("5"));
    QCOMPARE(p.stack().count(), 1);
    p.run("mnuEditUndo");
    QCOMPARE(p.field("Key_1", RowField::Shortcut), QString("5"));
    QCOMPARE(p.field("Key_2", RowField::Shortcut), Absent);
    QCOMPARE(p.w->selectedNode(), p.node("Key_2"));
    // An item of the same caption is not asked about; "(none)" stores 0.
    Panel::pick(p.keys(), 7);
    QCOMPARE(p.field("Key_2", RowField::Shortcut), QString("7"));
    Panel::pick(p.keys(), 0);
    QCOMPARE(p.field("Key_2", RowField::Shortcut), QString("0"));
    Panel::pick(p.keys(), 13);
    QCOMPARE(p.field("Key_2", RowField::Shortcut), QString("13"));
    QVERIFY2(p.m.prompt.satisfied(), qPrintable(p.m.prompt.problems()));
    p.m.prompt.answerUnexpectedMessages(Answer::No);
}

// Two items of the file hold the same key: leaving the box asks, every time,
// although no entry was picked.
void TestPropertyPanel::shortcutIsCheckedEachTimeItsBoxIsLeft() {
    Panel p(
        withUserSection("menu1=Alpha\r\ncmd1=cm_SrcComments\r\nkey1=5\r\n"
                        "menu2=Beta\r\ncmd2=cm_SrcComments\r\nkey2=5\r\n"));
    p.select("Key_2");
    QCOMPARE(p.keys()->currentIndex(), 5);
    // A real click and Tab keys, so that the box is entered and left the way a user does it. A
    // QVERIFY that fails in here ends only the lambda: the failure is recorded, and the test goes
    // on with its next line.
    auto passThroughKeys = [&] {
        QTest::mouseClick(p.startPath(), Qt::LeftButton);
        QTest::keyClick(p.startPath(), Qt::Key_Tab);
        QVERIFY(p.keys()->hasFocus());
        QTest::keyClick(p.keys(), Qt::Key_Tab);
        QVERIFY(!p.keys()->hasFocus());
    };
    // No: Beta keeps its key, the box shows "(none)".
    p.m.prompt.expectMessage(TextId::ShortcutTaken, Answer::No);
    passThroughKeys();
    QCOMPARE(p.keys()->currentIndex(), 0);
    // Box and field differ on purpose after the refusal: the box shows 0, the field keeps the 5
    // from the file.
    QCOMPARE(p.field("Key_2", RowField::Shortcut), QString("5"));
    QCOMPARE(p.stack().count(), 0);
    passThroughKeys();  // "(none)" shown after the refusal is not stored either
    QCOMPARE(p.field("Key_2", RowField::Shortcut), QString("5"));
    QCOMPARE(p.stack().count(), 0);
    // Asked again on the next visit; Yes takes the key from Alpha.
    p.select("Key_2");
    p.m.prompt.expectMessage(TextId::ShortcutTaken, Answer::Yes);
    passThroughKeys();
    QCOMPARE(p.field("Key_1", RowField::Shortcut), Absent);
    QCOMPARE(p.field("Key_2", RowField::Shortcut), QString("5"));
    // Beta held the key already, so the step consists of taking it from Alpha.
    QCOMPARE(p.stack().count(), 1);
    // Nothing left to ask, nothing to store: a visit changes nothing.
    passThroughKeys();
    QCOMPARE(p.stack().count(), 1);
    QVERIFY2(p.m.prompt.satisfied(), qPrintable(p.m.prompt.problems()));
    p.m.prompt.answerUnexpectedMessages(Answer::No);
}

// A submenu line of the file may carry command keys; they are no fields of
// the menu, and neither check asks about them.
void TestPropertyPanel::fieldsASubmenuKeptAreSeenByNoCheck() {
    // The notice about the extra keys comes while the menu is opened, which happens in the
    // constructor. So it is scripted through the second argument; after the constructor it would
    // be too late.
    Panel p(withUserSection("menu1=-Sub\r\ncmd1=C:\\Tools\\notepad.exe\r\nkey1=5\r\nmenu2=Inner\r\n"
                            "cmd2=calc.exe\r\nmenu3=--\r\nmenu4=Beta\r\ncmd4=cm_SrcComments\r\n"),
            [](FakePrompt& prompt) { prompt.expectMessage(TextId::NotPartOfMenu, Answer::Ok); });
    p.m.wine.writeFile("C:\\Tools\\notepad.exe", "MZ");
    // Key_4 is the last item: without this the program pick would go on to a newly added command.
    p.w->settings().AutoCreateCommand = 0;
    p.select("Key_1");
    QCOMPARE(p.keys()->currentIndex(), 0);
    QVERIFY(p.commandBox()->currentText().isEmpty());
    p.select("Key_4");
    // Key 5 stands on the submenu's line in the file. If it counted, this pick would ask whether
    // to take it from there; the program picked below tests the same for the command.
    Panel::pick(p.keys(), 5);
    QCOMPARE(p.field("Key_4", RowField::Shortcut), QString("5"));
    p.m.prompt.expectOpenFile(p.host("C:\\Tools\\notepad.exe"));
    p.w->findChild<QAction*>("Toolbar2_1")->trigger();
    QCOMPARE(p.field("Key_4", RowField::Cmd), QString("C:\\Tools\\notepad.exe"));
    QCOMPARE(p.m.prompt.records().size(), 2);  // the open's notice and the picker, no question
    p.m.prompt.answerUnexpectedMessages(Answer::No);
}

void TestPropertyPanel::windowStatesAndUnknownValues() {
    Panel p(
        withUserSection("menu1=Alpha\r\ncmd1=cm_SrcComments\r\niconic1=1\r\nkey1=3\r\n"
                        "menu2=Odd\r\ncmd2=cm_SrcComments\r\nkey2=25\r\niconic2=2\r\n"));
    const std::string before = readAll(p.m.ini());
    p.select("Key_1");
    QCOMPARE(p.states()->currentText(), QString("Run Minimized"));
    QCOMPARE(p.keys()->currentIndex(), 3);
    // No entry for 25 and 2: the boxes keep what they showed, the row its values.
    p.select("Key_2");
    QCOMPARE(p.keys()->currentIndex(), 3);
    QCOMPARE(p.states()->currentIndex(), 1);
    QCOMPARE(p.field("Key_2", RowField::Shortcut), QString("25"));
    p.select("Key_1");
    // Entry 1 stands for 1, as the first selection showed, and entry 2 for -1. Entry 0 removes the
    // field instead of storing a 0, unlike "(none)" among the shortcut keys.
    Panel::pick(p.states(), 2);
    QCOMPARE(p.field("Key_1", RowField::Iconic), QString("-1"));
    Panel::pick(p.states(), 0);
    QCOMPARE(p.field("Key_1", RowField::Iconic), Absent);
    // Two picks in the same box are two steps: picks are not merged the way typing is.
    QCOMPARE(p.stack().count(), 2);
    p.m.prompt.expectMessage(TextId::ExportChanges, Answer::No);
    p.run("mnuFileSave");
    // The section is written anew after the others.
    std::string expected = withUserSection("");
    // Takes out the empty section, "[user]" with its CR LF being 8 characters, and adds the filled
    // one at the end. The odd values 25 and 2 must come back as they were read, not as the 3 and 1
    // the boxes still showed.
    expected.erase(expected.find("[user]\r\n"), 8);
    expected +=
        "[user]\r\nmenu1=Alpha\r\ncmd1=cm_SrcComments\r\nkey1=3\r\n"
        "menu2=Odd\r\ncmd2=cm_SrcComments\r\nkey2=25\r\niconic2=2\r\n";
    // Makes sure the expected text is not what the file held already; otherwise a save that writes
    // nothing would pass.
    QVERIFY(before != expected);
    QCOMPARE(QString::fromStdString(readAll(p.m.ini())), QString::fromStdString(expected));
}

void TestPropertyPanel::programAndFolderPickers() {
    Panel p;
    p.m.wine.writeFile("D:\\Apps\\Editor.exe", "MZ");
    p.m.wine.writeFile("D:\\Apps\\noext", "MZ");
    p.select("Key_4");
    // From an internal command the dialog starts in the folder above Windows.
    p.m.prompt.expectOpenFile(p.host("D:\\Apps\\Editor.exe"));
    p.w->findChild<QAction*>("Toolbar2_1")->trigger();
    QCOMPARE(p.m.prompt.records().last().kind, PromptKind::OpenFile);
    QVERIFY(p.m.prompt.records().last().file.filter.contains("Programs (*.EXE"));
    // The picker answered with a path of the host, and the field gets it as a Windows path. The
    // caption is the file name, here with its extension.
    QCOMPARE(p.field("Key_4", RowField::Cmd), QString("D:\\Apps\\Editor.exe"));
    QCOMPARE(QString::fromStdString(p.node("Key_4")->text), QString("Editor.exe"));
    QCOMPARE(p.image("Key_4"), QString("externalcommand"));
    // AutoAdvance: the next item (the separator) is selected.
    QCOMPARE(p.w->selectedNode(), p.node("Key_5"));

    p.select("Key_6");
    p.w->settings().RemoveExtension = 1;
    // Two prompts are scripted for one call: the picker first, then the question about the program
    // it returned.
    p.m.prompt.expectOpenFile(p.host("D:\\Apps\\Editor.exe"));
    p.m.prompt.expectMessage(TextId::AlreadyIn, Answer::No);  // Key_4 has it now
    p.panel()->BrowseForProgram();
    // The command's folder is not there: the dialog opens at drive C:, titled with what it picks.
    const PromptRecord& programPick = p.m.prompt.records().at(p.m.prompt.records().size() - 2);
    QCOMPARE(programPick.kind, PromptKind::OpenFile);
    QCOMPARE(programPick.file.initialFolder, p.host("C:\\"));
    QCOMPARE(programPick.file.title, QString("Select the program"));
    QCOMPARE(p.field("Key_6", RowField::Cmd), QString("C:\\Nowhere\\tool.exe"));
    // No extension: stored, but the caption stays and nothing moves.
    p.m.prompt.expectOpenFile(p.host("D:\\Apps\\noext"));
    p.panel()->BrowseForProgram();
    QCOMPARE(p.field("Key_6", RowField::Cmd), QString("D:\\Apps\\noext"));
    QCOMPARE(QString::fromStdString(p.node("Key_6")->text), QString("Missing tool"));
    QCOMPARE(p.w->selectedNode(), p.node("Key_6"));
    // The folder picker starts at the command's folder; the last item gets a new command after it.
    p.m.prompt.expectFolder(p.host("D:\\"));
    p.w->findChild<QAction*>("Toolbar2_2")->trigger();
    // The command is "D:\\Apps\\noext" by now, and its folder exists, so the picker starts there.
    QCOMPARE(p.m.prompt.records().last().initial, p.host("D:\\Apps"));
    QCOMPARE(p.m.prompt.records().last().title, QString("Select the folder to change to"));
    // A folder is stored as a cd command. The caption for the root of a drive is the drive without
    // its backslash.
    QCOMPARE(p.field("Key_6", RowField::Cmd), QString("cd D:\\"));
    QCOMPARE(QString::fromStdString(p.node("Key_6")->text), QString("D:"));
    QCOMPARE(p.image("Key_6"), QString("folderlink"));
    MenuNode* added = p.w->selectedNode();
    QVERIFY(added->isCommand() && added != p.node("Key_6"));
    QCOMPARE(added->parent->children.back().get(), added);
    // A cancelled picker changes nothing.
    const int steps = p.stack().count();
    p.select("Key_6");
    // An empty answer stands for a dialog that was cancelled.
    p.m.prompt.expectFolder(QString());
    p.panel()->BrowseForFolderLink();
    p.m.prompt.expectOpenFile(QString());
    p.panel()->BrowseForProgram();
    QCOMPARE(p.stack().count(), steps);
    // Without an extension to remove, a program's name is its caption as any other, and the
    // selection moves on.
    p.w->settings().RemoveExtension = 0;
    p.m.wine.writeFile("D:\\Apps\\runme", "MZ");
    p.select("Key_4");
    p.m.prompt.expectOpenFile(p.host("D:\\Apps\\runme"));
    p.panel()->BrowseForProgram();
    QCOMPARE(p.field("Key_4", RowField::Cmd), QString("D:\\Apps\\runme"));
    QCOMPARE(QString::fromStdString(p.node("Key_4")->text), QString("runme"));
    QCOMPARE(p.w->selectedNode(), p.node("Key_5"));
    QVERIFY2(p.m.prompt.satisfied(), qPrintable(p.m.prompt.problems()));
    p.m.prompt.answerUnexpectedMessages(Answer::No);
}

void TestPropertyPanel::startPathBrowseAndProperties() {
    Panel p;
    p.select("Key_2");
    // With the box empty the picker starts at the command's folder.
    p.m.prompt.expectFolder(p.host("C:\\Tools"));
    child<QPushButton>(*p.w, "cmdBrowseForFolder")->click();
    // The command is "%windir%\\notepad.exe": the variable has to be expanded before the folder
    // can be taken from it.
    QCOMPARE(p.m.prompt.records().last().initial, p.host("C:\\windows\\"));
    QCOMPARE(p.field("Key_2", RowField::Path), QString("C:\\Tools"));
    QCOMPARE(p.startPath()->text(), QString("C:\\Tools"));
    p.m.prompt.expectFolder(QString());
    child<QPushButton>(*p.w, "cmdBrowseForFolder")->click();
    // The box is no longer empty, so its own path comes before the command's folder.
    QCOMPARE(p.m.prompt.records().last().initial, p.host("C:\\Tools"));
    // The pick is one step, the cancelled picker adds none.
    QCOMPARE(p.stack().count(), 1);

    // Properties: the target's own dialog, or why there is none. Windows
    // shows the shell's sheet instead, which no test can answer.
#ifndef _WIN32
    p.m.prompt.expectDialog("frmProperties", [](QDialog& d) {
        const QString windows = d.findChild<QLabel*>("txtWindowsPath")->text();
        const QString size = d.findChild<QLabel*>("txtSize")->text();
        return windows.compare("C:\\windows\\notepad.exe", Qt::CaseInsensitive) == 0 && size == "2"
                   ? QDialog::Accepted
                   : QDialog::Rejected;
    });
    p.run("mnuEditProperties");
#endif
    p.select("Key_6");
    p.m.prompt.expectMessage(TextId::FileNotFound, Answer::Ok);
    p.run("mnuEditProperties");
    QCOMPARE(p.m.prompt.messages().last().icon, MessageIcon::Error);
    // Turns the broken program into a broken folder link. The cd prefix decides which message
    // comes: the same menu action now reports a missing folder where it reported a missing file
    // before.
    QVERIFY(p.w->editor().push(SetField{"Key_6", RowField::Cmd, "cd C:\\Gone"}, "x"));
    p.m.prompt.expectMessage(TextId::FolderNotFound, Answer::Ok);
    p.run("mnuEditProperties");
    QVERIFY2(p.m.prompt.satisfied(), qPrintable(p.m.prompt.problems()));
    p.m.prompt.answerUnexpectedMessages(Answer::No);
}

// The same box serves both modes under another label, and the name of the undo step has to follow
// that label. Each row gives the start argument, an item to select, the label and the step.
void TestPropertyPanel::pathStepNamedAsItsLabel_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("step");
    QTest::newRow("start menu") << "/s"
                                << "Key_4"
                                << "Start Path :"
                                << "Change Start Path";
    QTest::newRow("directory menu") << "/d"
                                    << "Key_1"
                                    << "Target Path :"
                                    << "Change Target Path";
}

void TestPropertyPanel::pathStepNamedAsItsLabel() {
    QFETCH(QString, mode);
    QFETCH(QString, key);
    QFETCH(QString, label);
    QFETCH(QString, step);
    Machine m;
    // The mode is chosen by the argument at the start, so it has to be set before start(). Panel
    // starts its window in the constructor, which is why the machine is used directly here.
    m.arguments = {mode};
    auto w = m.start();
    w->SelectItem(*w->document().tree().find(key.toStdString()));
    QCOMPARE(child<QLabel>(*w, "Label2(2)")->text(), label);
    QAction* undo = child<QAction>(*w, "mnuEditUndo");
    auto* path = child<QLineEdit>(*w, "txtStartPath");
    path->setFocus();
    QTest::keyClicks(path, "C:\\");
    QVERIFY2(undo->text().contains(step), qPrintable(undo->text()));
    // Picked with the folder button: the same name.
    m.prompt.expectFolder(QString::fromStdString(m.wine.hostPath("C:\\Tools").string()));
    QTest::mouseClick(child<QPushButton>(*w, "cmdBrowseForFolder"), Qt::LeftButton);
    QVERIFY2(m.prompt.satisfied(), qPrintable(m.prompt.problems()));
    // The typed path and the folder picked after it are two steps, so the name checked below is
    // that of the pick and not a leftover from the typing.
    QCOMPARE(w->editor().stack().count(), 2);
    QVERIFY2(undo->text().contains(step), qPrintable(undo->text()));
    m.prompt.answerUnexpectedMessages(Answer::No);
}

void TestPropertyPanel::placeholdersFromThePopup() {
    Panel p;
    QMenu* popup = child<QMenu>(*p.w, "mnuParameters");
    const QList<QAction*> items = popup->actions();
    // 25 placeholder lines, then the separator at 25 and the entry for the editor at 26.
    QCOMPARE(items.size(), 27);
    QVERIFY(items.at(25)->isSeparator());
    QCOMPARE(items.at(26)->text(), QString("&Edit..."));
    p.select("Key_4");
    p.params()->setFocus();
    QTest::keyClicks(p.params(), "ab");
    // Selects the "a" of "ab", so the first pick replaces it and gives "%Pb" with the caret at 2,
    // behind the placeholder. The second pick has no selection and goes in at that caret: "%P%Nb".
    p.params()->setSelection(0, 1);
    p.paramItem("%P")->trigger();
    QCOMPARE(p.params()->text(), QString("%Pb"));
    QCOMPARE(p.params()->cursorPosition(), 2);
    p.paramItem("%N")->trigger();
    QCOMPARE(p.field("Key_4", RowField::Param), QString("%P%Nb"));
    // Typing, then each pick: three steps.
    QCOMPARE(p.stack().count(), 3);
    p.run("mnuEditUndo");
    QCOMPARE(p.params()->text(), QString("%Pb"));
    p.m.prompt.answerUnexpectedMessages(Answer::No);
}

void TestPropertyPanel::placeholderPickedByMouseAndKeysReplacesTheSelection() {
    Panel p;
    p.select("Key_4");
    QLineEdit* params = p.params();
    QTest::mouseClick(params, Qt::LeftButton);
    QVERIFY(params->hasFocus());
    // Lets the delayed selection happen now. Coming later, it would select text typed in the
    // meantime, and the next key would overwrite it.
    QTest::qWait(0);  // coming into the box selects its text, once the click is done
    QTest::keyClicks(params, "a-b");
    // Home, one step right past the "a", then one more with Shift: just the "-" of "a-b" is
    // selected.
    QTest::keyClick(params, Qt::Key_Home);
    QTest::keyClick(params, Qt::Key_Right);
    QTest::keyClick(params, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(params->selectedText(), QString("-"));
    // In the popup, Down twice passes "?" to "%P"; Enter picks it.
    QString opened;
    // The click on the button returns only when the popup is closed, so nothing after it could
    // press the keys. The timer runs inside the popup's own loop: the first tick that finds it
    // open sends the keys.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* menu = QApplication::activePopupWidget();
        if (!menu) return;
        if (!opened.isEmpty()) {
            menu->close();  // the keys did not close it: fail rather than wait for ever
            return;
        }
        opened = menu->objectName();
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    poll.start(20);
    QTest::mouseClick(child<QPushButton>(*p.w, "cmdParamList"), Qt::LeftButton);
    // Stopped once the popup is gone, so that no later popup receives the keys.
    poll.stop();
    QCOMPARE(opened, QString("mnuParameters"));
    // The selection has to survive the trip to the button and the popup: the placeholder replaces
    // the "-" alone. The caret lands at 3, one character plus the two of "%P".
    QCOMPARE(params->text(), QString("a%Pb"));
    QCOMPARE(p.field("Key_4", RowField::Param), QString("a%Pb"));
    QCOMPARE(params->cursorPosition(), 3);
    p.m.prompt.answerUnexpectedMessages(Answer::No);
}

void TestPropertyPanel::parameterListEditor() {
    // The dialog is built directly and not run, so its widgets can be worked and checked step by
    // step.
    frmEditParamList d({"%P\tsource", "-", "%N\tname"}, {});
    auto* text = d.findChild<QLineEdit*>("Text1");
    auto* list = d.findChild<QListWidget*>("List1");
    auto button = [&](const char* name) { return d.findChild<QPushButton*>(name); };
    QCOMPARE(d.windowTitle(), QString("Edit Parameters List"));
    QCOMPARE(button("cmdDown")->text(), QString("Dow&n"));
    QCOMPARE(text->text(), QString("%P source"));
    QVERIFY(!button("cmdUp")->isEnabled());
    // The line follows the text field keystroke by keystroke.
    text->selectAll();
    QTest::keyClicks(text, "%T   the target");
    // The first run of blanks divides placeholder and description and becomes one tab. The blank
    // inside "the target" stays.
    QCOMPARE(list->item(0)->text(), QString("%T\tthe target"));
    QTest::keyClick(text, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 1);
    // A line without a description is shown as its placeholder and a blank. That is for showing
    // only: the list returned below still holds "-" without anything after it.
    QCOMPARE(text->text(), QString("- "));
    button("cmdDown")->click();
    QCOMPARE(d.lines(), QStringList({"%T\tthe target", "%N\tname", "-"}));
    // The separator moved from row 1 to the end and stayed selected, so there is nothing further
    // down to move it to.
    QVERIFY(!button("cmdDown")->isEnabled());
    QTest::keyClick(text, Qt::Key_Up);
    QCOMPARE(list->currentRow(), 1);
    // Delete the last: the new last is selected.
    QTest::keyClick(text, Qt::Key_Down);
    button("cmdDelete")->click();
    QCOMPARE(list->currentRow(), 1);
    button("cmdDelete")->click();
    button("cmdDelete")->click();
    QCOMPARE(list->count(), 0);
    QVERIFY(!text->isEnabled());
    QVERIFY(!button("cmdDelete")->isEnabled());
    // Adding has to work on an empty list too, where no row is selected, and it enables the text
    // field again.
    button("cmdAdd")->click();
    QCOMPARE(d.lines(), QStringList({"%P\t"}));
    QCOMPARE(text->text(), QString("%P "));
    QVERIFY(text->isEnabled());
    button("cmdAdd")->click();
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->currentRow(), 0);
    button("cmdDefault")->click();
    // The default list replaces the two lines added above, it is not appended to them.
    QCOMPARE(list->count(), 25);
    QCOMPARE(list->item(8)->text(), QString("-\t"));
    QCOMPARE(list->currentRow(), 0);
}

void TestPropertyPanel::parameterListEditorFromThePopup() {
    Panel p;
    QMenu* popup = child<QMenu>(*p.w, "mnuParameters");
    // Cancel stores nothing.
    p.m.prompt.expectDialog("frmEditParamList", [](QDialog& d) {
        d.findChild<QPushButton*>("cmdDelete")->click();
        d.findChild<QPushButton*>("cmdCancel")->click();
        return d.result();
    });
    popup->actions().last()->trigger();
    QCOMPARE(popup->actions().size(), 27);
    // OK stores the list and rebuilds the popup.
    p.m.prompt.expectDialog("frmEditParamList", [](QDialog& d) {
        auto* text = d.findChild<QLineEdit*>("Text1");
        text->selectAll();
        QTest::keyClicks(text, "%Z   zed");
        d.findChild<QPushButton*>("cmdOK")->click();
        return d.result();
    });
    // The last action is looked up again and not kept from above, since the popup may have been
    // rebuilt with new actions.
    popup->actions().last()->trigger();
    QVERIFY2(p.m.prompt.satisfied(), qPrintable(p.m.prompt.problems()));
    // One line in three forms: typed with three blanks, stored with a single one, shown in the
    // popup with a tab. The count stays at 27, so the rebuild replaces the old entries.
    QCOMPARE(p.m.setting("ParametersList", "Parameter1"), std::string("%Z zed"));
    QCOMPARE(popup->actions().first()->text(), QString("%Z\tzed"));
    QCOMPARE(popup->actions().size(), 27);
}

void TestPropertyPanel::wholeMenuFilledInAndSaved() {
    Panel p(
        withUserSection("menu1=Editor\r\ncmd1=cm_SrcComments\r\nkey1=5\r\nmenu2=Missing tool\r\n"
                        "cmd2=C:\\Nowhere\\tool.exe\r\n"));
    p.m.wine.writeFile("D:\\Apps\\Editor.exe", "MZ");
    // The item filled in is the last one. With the setting on, the program pick would move to a
    // new command, and the placeholders, key and state would go there.
    p.w->settings().AutoCreateCommand = 0;
    p.select("Key_2");
    Panel::pick(p.commandBox(), p.catalogueIndex("cm_CompareFilesByContent"));
    QCOMPARE(QString::fromStdString(p.node("Key_2")->text), QString("cm_CompareFilesByContent"));
    p.m.prompt.expectOpenFile(p.host("D:\\Apps\\Editor.exe"));
    p.w->findChild<QAction*>("Toolbar2_1")->trigger();
    QCOMPARE(p.image("Key_2"), QString("externalcommand"));
    p.paramItem("%P")->trigger();
    p.paramItem("%N")->trigger();
    p.m.prompt.expectMessage(TextId::ShortcutTaken, Answer::Yes);
    Panel::pick(p.keys(), 5);
    Panel::pick(p.states(), 1);
    // One step each for the catalogue entry, the program, %P, %N, the shortcut key and the window
    // state. The loops below rely on this number.
    QCOMPARE(p.stack().count(), 6);
    // Undo each in turn, then redo all.
    const QString kept = p.field("Key_2", RowField::Cmd);
    for (int i = 0; i < 6; ++i) p.run("mnuEditUndo");
    QCOMPARE(p.field("Key_2", RowField::Cmd), QString("C:\\Nowhere\\tool.exe"));
    // The key went from one item to the other within one step, so undoing gives it back to the
    // first item as well.
    QCOMPARE(p.field("Key_1", RowField::Shortcut), QString("5"));
    for (int i = 0; i < 6; ++i) p.run("mnuEditRedo");
    QCOMPARE(p.field("Key_2", RowField::Cmd), kept);
    p.m.prompt.expectMessage(TextId::ExportChanges, Answer::No);
    p.run("mnuFileSave");
    const std::string saved = readAll(p.m.ini());
    // The first item has lost its key line and the second has gained it. The caption is the one
    // from the program pick, which came after the catalogue entry.
    QVERIFY2(saved.ends_with("[user]\r\nmenu1=Editor\r\ncmd1=cm_SrcComments\r\nmenu2=Editor.exe\r\n"
                             "cmd2=D:\\Apps\\Editor.exe\r\nparam2=%P%N\r\nkey2=5\r\niconic2=1\r\n"),
             saved.c_str());
    QVERIFY2(p.m.prompt.satisfied(), qPrintable(p.m.prompt.problems()));
}

void TestPropertyPanel::panelFollowsTheDocumentItShows() {
    LonePanel p;
    auto* params = p.panel->findChild<QLineEdit*>("txtParameters");
    QLineEdit* command = p.panel->findChild<QComboBox*>("cboCommandList")->lineEdit();
    // Called by hand, because the select function of this fixture's environment does nothing.
    p.panel->showItem(p.doc.tree().find("Key_1"));
    p.window.show();
    // Focus and shortcuts work only in an active window, so the rest of the test depends on this.
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    QCOMPARE(params->text(), QString("%P"));

    params->setFocus();
    // Coming into the box may select its text. Home without marking drops the selection and puts
    // the caret in front, so the typing is inserted before "%P".
    params->home(false);
    QTest::keyClicks(params, "%N ");
    QCOMPARE(p.param("Key_1"), QString("%N %P"));
    QCOMPARE(params->text(), QString("%N %P"));
    QCOMPARE(params->cursorPosition(), 3);  // the panel's own change leaves the caret alone
    // Undo and redo from the tree: nothing selects the item again, the
    // document tells the panel.
    p.tree->setFocus();
    // Sent to the tree and not to the field, because a line edit has an undo of its own that would
    // take the key.
    QTest::keyClick(p.tree, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(p.param("Key_1"), QString("%P"));
    QCOMPARE(params->text(), QString("%P"));
    QTest::keyClick(p.tree, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(params->text(), QString("%N %P"));

    // Another item's change leaves the panel as it is.
    p.panel->showItem(p.doc.tree().find("Key_2"));
    command->setFocus();
    command->end(false);
    QTest::keyClicks(command, "x");
    // The "x" is appended to Beta's command. Its undo further down comes while Alpha is shown, so
    // the panel has to tell whose change it is told about.
    QCOMPARE(p.doc.items().find("Key_2")->cmd, std::string("C:\\b.exex"));
    p.panel->showItem(p.doc.tree().find("Key_1"));
    p.tree->setFocus();
    QTest::keyClick(p.tree, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(p.doc.items().find("Key_2")->cmd, std::string("C:\\b.exe"));
    QCOMPARE(command->text(), QString("C:\\a.exe"));
    QCOMPARE(params->text(), QString("%N %P"));

    // A new command, shown, then taken out again by an undo: the panel shows nothing.
    p.model.setHighlight(p.doc.tree().find("Key_2"));
    p.editor.addItem(NewItemKind::Command, "Add Command");
    // The new command is expected at the end of the root. The check of its key makes sure this is
    // not simply Beta.
    MenuNode* added = p.doc.RootNode()->children.back().get();
    QVERIFY(added->isCommand() && added->key != "Key_2");
    p.panel->showItem(added);
    QVERIFY(params->isEnabled());
    command->setFocus();
    QTest::keyClicks(command, "y.exe");
    QCOMPARE(command->text(), QString("y.exe"));
    p.tree->setFocus();
    QTest::keyClick(p.tree, Qt::Key_Z, Qt::ControlModifier);
    // The first undo takes back the typing only: the item is still there, so the fields stay
    // enabled.
    QCOMPARE(command->text(), QString());
    QVERIFY(params->isEnabled());
    QTest::keyClick(p.tree, Qt::Key_Z, Qt::ControlModifier);
    // The second undo takes the item out of the tree, so added must not be used from here on. The
    // panel has to let go of the item it was showing, too.
    QCOMPARE(p.doc.RootNode()->children.size(), std::size_t(2));
    QVERIFY(!params->isEnabled());
    QVERIFY(command->text().isEmpty());
}

QTEST_MAIN(TestPropertyPanel)
#include "tst_propertypanel.moc"
