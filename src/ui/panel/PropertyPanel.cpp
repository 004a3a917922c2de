// The property panel: its rows, their layout, and what they show of the item
// the window gives it.
#include "ui/panel/PropertyPanel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStringListModel>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "core/EditRules.h"
#include "core/IniFile.h"
#include "core/MenuDocument.h"
#include "host/Platform.h"
#include "tc/Catalogue.h"
#include "ui/support/ItemIcons.h"
#include "ui/support/PanelText.h"
#include "ui/tree/UndoableEditor.h"

namespace mv::ui {

namespace {
constexpr int TextChangeCommand = 306;
constexpr int TextChangeParameters = 307;
// One entry for no shortcut and two groups of twelve function keys, 1 + 2 * 12. It has to match
// what loadLists() puts into the box, since fill() checks stored values against it.
constexpr int ShortcutEntries = 25;
}  // namespace

// Creates the widgets disabled; fill() enables them once a command is shown. Captions start as
// numbers that are also their tags.
PropertyPanel::PropertyPanel(PanelEnvironment environment, QWidget* parent)
    : QWidget(parent), env_(std::move(environment)) {
    setObjectName("Frame1");

    // The path label has no number of its own: it copies the hidden label of the mode.
    const char* labelNames[] = {"301", "302", "", "305"};
    // The index is the row as layoutRows() uses it: command, parameters, path, shortcut.
    for (std::size_t i = 0; i < Label2.size(); ++i) {
        Label2[i] = new QLabel(QString::fromLatin1(labelNames[i]), this);
        Label2[i]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        if (*labelNames[i]) Label2[i]->setProperty("tag", QString::fromLatin1(labelNames[i]));
    }
    Label3 = new QLabel(QStringLiteral("304"), this);
    Label3->setObjectName("Label3");
    Label3->setProperty("tag", QStringLiteral("304"));
    Label3->hide();
    Label4 = new QLabel(QStringLiteral("303"), this);
    Label4->setObjectName("Label4");
    Label4->setProperty("tag", QStringLiteral("303"));
    Label4->hide();

    cboCommandList = new QComboBox(this);
    cboCommandList->setObjectName("cboCommandList");
    cboCommandList->setEditable(true);
    // Otherwise Enter would add the typed text to the list as if it were a catalogue entry.
    cboCommandList->setInsertPolicy(QComboBox::NoInsert);
    cboCommandList->setMaxVisibleItems(20);
    txtParameters = new QLineEdit(this);
    txtParameters->setObjectName("txtParameters");
    txtStartPath = new QLineEdit(this);
    txtStartPath->setObjectName("txtStartPath");
    cboShortcutKeys = new QComboBox(this);
    cboShortcutKeys->setObjectName("cboShortcutKeys");
    cboWindowState = new QComboBox(this);
    cboWindowState->setObjectName("cboWindowState");

    Toolbar2 = new QToolBar(this);
    Toolbar2->setObjectName("Toolbar2");
    Toolbar2->setIconSize(QSize(16, 16));
    Toolbar2->setStyleSheet(QStringLiteral("QToolBar { border: none; background: transparent; }"));
    // The actions have no text here; the click handler in connectRows() tells them apart by these
    // object names.
    Toolbar2->addAction(toolbarIcon(QStringLiteral("Browse Program")), QString())
        ->setObjectName("Toolbar2_1");
    Toolbar2->addAction(toolbarIcon(QStringLiteral("Browse Folder")), QString())->setObjectName("Toolbar2_2");
    Toolbar2->adjustSize();

    cmdParamList = new QPushButton(QStringLiteral("%"), this);
    cmdParamList->setObjectName("cmdParamList");
    // A click leaves the focus, and so the selection a placeholder replaces, in the box.
    cmdParamList->setFocusPolicy(Qt::TabFocus);
    cmdBrowseForFolder = new QPushButton(this);
    cmdBrowseForFolder->setObjectName("cmdBrowseForFolder");
    cmdBrowseForFolder->setIcon(toolbarIcon(QStringLiteral("Browse Folder")));

    for (QWidget* w : {static_cast<QWidget*>(cboCommandList), static_cast<QWidget*>(txtParameters),
                       static_cast<QWidget*>(txtStartPath), static_cast<QWidget*>(cboShortcutKeys),
                       static_cast<QWidget*>(cboWindowState), static_cast<QWidget*>(cmdParamList),
                       static_cast<QWidget*>(cmdBrowseForFolder), static_cast<QWidget*>(Toolbar2)})
        w->setEnabled(false);

    // The parameter list's popup: never part of the menu bar.
    mnuParameters = new QMenu(this);
    mnuParameters->setObjectName("mnuParameters");
    connectRows();
}

// The document keeps a reference to its observers, so the panel has to sign off before it goes.
// The attached document must still exist at this point.
PropertyPanel::~PropertyPanel() {
    detach();
}

// Storing hangs on signals that only the user's actions raise: textEdited, returnPressed,
// activated, clicked. Setting a box from code, as fill() does, therefore writes nothing back. The
// one exception in kind is textChanged on the command box, which follows both but only updates
// strCommandPath_.
void PropertyPanel::connectRows() {
    cboShortcutKeys->setEditable(false);
    cboWindowState->setEditable(false);
    QLineEdit* commandEdit = cboCommandList->lineEdit();

    // Takes the place of the completer an editable combo box brings along. Its model holds the
    // plain entry texts without the list's indentation, filled by setCatalogue(), and it matches
    // anywhere in the text, so "pad" finds "notepad.exe".
    auto* completer = new QCompleter(new QStringListModel(cboCommandList), cboCommandList);
    completer->setObjectName("cboCommandListCompleter");
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    cboCommandList->setCompleter(completer);
    // Reached when an entry is clicked in the completer's list; Enter on a highlighted entry is
    // dealt with in completerEvent() and does not get this far.
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& entry) { cboCommandList_Click(entry); });
    // Ahead of the completer's own handling of Enter in its list (see completerEvent).
    completer->popup()->installEventFilter(this);

    // The wheel picks in a list box only once the user is in it.
    for (QComboBox* box : {cboCommandList, cboShortcutKeys, cboWindowState}) {
        // A combo box accepts focus from the wheel by default, which would defeat the focus test
        // in wheelOverUnfocusedBox().
        box->setFocusPolicy(Qt::StrongFocus);
        box->installEventFilter(this);
    }

    for (QLineEdit* box : {commandEdit, txtParameters, txtStartPath}) {
        // The filter sees the focus arriving, on which panelEvent() ends the run of typing and
        // selects the text.
        box->installEventFilter(this);
        // No more than a read of the file gives back; said when the box is full.
        box->setMaxLength(static_cast<int>(MaxIniValueLength));
        connect(box, &QLineEdit::textEdited, this, [this, box](const QString& text) {
            if (text.size() >= box->maxLength()) env_.showStatus(message(TextId::TextTooLong), 10000);
        });
    }
    // Keeps the bare target for the pickers: "cd C:\Tools" is kept as "C:\Tools", any other
    // command as it stands. As textChanged also follows changes made from code, it stays in step
    // with the box when another item is shown.
    connect(commandEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString t = text.trimmed();
        strCommandPath_ = t.startsWith(QLatin1String("cd "), Qt::CaseInsensitive) ? text.mid(3) : text;
    });
    connect(commandEdit, &QLineEdit::textEdited, this, [this, commandEdit](const QString& text) {
        const QString clean = keepOnOneLine(*commandEdit, text);
        storeTypedField(RowField::Cmd, clean, TextChangeCommand);
        // Typed over, the text is no longer the entry whose picture the box shows.
        if (cboCommandList->currentIndex() >= 0 &&
            cboCommandList->itemData(cboCommandList->currentIndex()) != clean) {
            // showCommandText() sets the whole text anew, which moves the caret to the end.
            // Putting it back lets the user go on typing in the middle of a command.
            const int caret = commandEdit->cursorPosition();
            showCommandText(clean);
            commandEdit->setCursorPosition(caret);
        }
    });
    connect(cboCommandList, &QComboBox::activated, this, [this](int index) {
        // Noted before the click is handled: a refused pick leaves the box without a current
        // entry, and wheelInCommandBox() then steps on from this one. The item data is the command
        // without the indentation shown in the list.
        lastPickedEntry_ = index;
        cboCommandList_Click(cboCommandList->itemData(index).toString());
    });
    connect(commandEdit, &QLineEdit::returnPressed, this, [this, commandEdit] {
        // Committed before moving on, since SelectNextCommand() changes the item the box belongs
        // to.
        CommitCommandBox();
        SelectNextCommand();
        commandEdit->selectAll();
    });

    const std::pair<QLineEdit*, std::pair<RowField, int>> boxes[] = {
        {txtParameters, {RowField::Param, TextChangeParameters}}, {txtStartPath, {RowField::Path, 0}}};
    for (const auto& [box, what] : boxes) {
        // Box and field are captured by value, as the table is local to this function and gone
        // when the user types.
        connect(box, &QLineEdit::textEdited, this, [this, box, what](const QString& text) {
            storeTypedField(what.first, keepOnOneLine(*box, text), what.second);
        });
        connect(box, &QLineEdit::returnPressed, this, [this, box] {
            SelectNextCommand();
            box->selectAll();
        });
    }

    connect(cboShortcutKeys, &QComboBox::activated, this, &PropertyPanel::cboShortcutKeys_Click);
    connect(cboWindowState, &QComboBox::activated, this, &PropertyPanel::cboWindowState_Click);
    connect(cmdParamList, &QPushButton::clicked, this, &PropertyPanel::cmdParamList_Click);
    connect(cmdBrowseForFolder, &QPushButton::clicked, this, &PropertyPanel::cmdBrowseForFolder_Click);
    connect(Toolbar2, &QToolBar::actionTriggered, this, [this](QAction* button) {
        QCoreApplication::processEvents();
        if (button->objectName() == QLatin1String("Toolbar2_1"))
            BrowseForProgram();
        else
            BrowseForFolderLink();
    });
}

// Detaches first, so the panel observes one document at a time. Neither pointer is owned: both
// objects have to live until detach(). The boxes are not filled here; that waits for showItem().
void PropertyPanel::attach(MenuDocument& doc, UndoableEditor& editor) {
    detach();
    doc_ = &doc;
    editor_ = &editor;
    doc.addObserver(*this);
}

// With doc_ cleared a second call has nothing to remove, so attach() and the destructor can both
// call it without asking. The boxes and shownKey_ stay as they are.
void PropertyPanel::detach() {
    if (doc_) doc_->removeObserver(*this);
    doc_ = nullptr;
    editor_ = nullptr;
}

// Refills only for changes that come from elsewhere. The panel's own edits run with storing_ set,
// as a refill in the middle of typing would reset the text and the caret.
void PropertyPanel::changed(const MenuNode& node) {
    if (!storing_ && node.key == shownKey_) fill();
}

// Looks the shown key up instead of comparing it with the removed node, because the shown item may
// have been somewhere below that node.
void PropertyPanel::removed(const MenuNode&, std::size_t) {
    // The item shown went with what was taken out: nothing is shown until the
    // window says what to show instead.
    if (shownKey_.empty() || shownNode()) return;
    shownKey_.clear();
    fill();
}

// Needs an attached editor. storing_ is set for the length of the call and goes back to its former
// value on every way out, so changed() can tell the panel's own edits from others.
bool PropertyPanel::push(MenuEdit edit, const QString& text, bool mergeable) {
    const QScopedValueRollback<bool> own(storing_, true);
    return editor_->push(std::move(edit), text, mergeable);
}

bool PropertyPanel::pushAll(std::vector<MenuEdit> edits, const QString& text, const std::string& selectKey) {
    const QScopedValueRollback<bool> own(storing_, true);
    return editor_->pushAll(std::move(edits), text, selectKey);
}

// The position in the shortcut box is the stored value: 0 is none, 1 to 12 are CTRL+ALT+F1 to F12,
// and 13 to 24 the same keys with SHIFT, so 13 is CTRL+ALT+SHIFT+F1. Reordering the entries would
// change the meaning of stored items.
void PropertyPanel::loadLists() {
    cboShortcutKeys->clear();
    cboShortcutKeys->addItem(itemIcon(QStringLiteral("brokenlink"), 16), message(TextId::NoShortcut));
    for (const char* prefix : {"CTRL+ALT+F", "CTRL+ALT+SHIFT+F"})
        for (int i = 1; i <= 12; ++i)
            cboShortcutKeys->addItem(itemIcon(QStringLiteral("internalcommand"), 16),
                                     QString::fromLatin1(prefix) + QString::number(i));
    cboShortcutKeys->setCurrentIndex(0);
    cboWindowState->clear();
    const QString pictures[] = {QStringLiteral("Run Normal"), QStringLiteral("Run Minimized"),
                                QStringLiteral("Run Maximized")};
    // The texts are numbered consecutively from RunNormal in the order of the pictures. fill()
    // relies on the same order.
    for (int i = 0; i < 3; ++i)
        cboWindowState->addItem(toolbarIcon(pictures[i]), message(textNumber(TextId::RunNormal) + i));
    cboWindowState->setCurrentIndex(0);
}

// Changes the texts in place, so the current choices stay. The key names are the same in every
// language and are left out; before loadLists() the boxes are empty and skipped.
void PropertyPanel::retranslateLists() {
    if (cboShortcutKeys->count() > 0) cboShortcutKeys->setItemText(0, message(TextId::NoShortcut));
    for (int i = 0; i < cboWindowState->count() && i < 3; ++i)
        cboWindowState->setItemText(i, message(textNumber(TextId::RunNormal) + i));
    retranslateParameterMenu();
}

void PropertyPanel::setCatalogue(const std::vector<tc::CatalogueEntry>& entries) {
    // Filling the list would put its first entry into the box: the shown
    // item's command must stay what the box shows.
    const QString shown = cboCommandList->currentText();
    cboCommandList->clear();
    QStringList names;
    const int size = 16;
    for (const tc::CatalogueEntry& entry : entries) {
        const QString text = QString::fromStdString(entry.text);
        names << text;
        // The entry is kept twice: indented by four blanks a level for display, so level 2 has
        // eight in front, and plain as item data. Searching and storing use the data.
        cboCommandList->addItem(itemIcon(QString::fromStdString(entry.image), size),
                                QString(entry.indentation * 4, QLatin1Char(' ')) + text, text);
    }
    // Positions in the old list mean nothing in the new one.
    lastPickedEntry_ = -1;
    // Called after the list is complete, so that the shown command is matched with its entry in
    // the new catalogue.
    showCommandText(shown);
    if (auto* model = qobject_cast<QStringListModel*>(cboCommandList->completer()->model()))
        model->setStringList(names);
}

// ---------------------------------------------------------------------------
// The item shown

MenuNode* PropertyPanel::shownNode() const {
    // The item is looked up by its key on each call instead of keeping a pointer, which would
    // dangle once the node is removed. No document, no key or an unknown key gives null.
    return doc_ && !shownKey_.empty() ? doc_->tree().find(shownKey_) : nullptr;
}

// Gives null unless the shown item is a command that also has a row. The pickers and the
// placeholder menu use this as their test for having something to edit.
MenuNode* PropertyPanel::selectedCommand() const {
    MenuNode* node = shownNode();
    if (!node || !node->isCommand() || !doc_->items().find(node->key)) return nullptr;
    return node;
}

// Adds the command's caption in quotes to the message, as in: Change "Editor". Without a selected
// command the message stands alone.
QString PropertyPanel::panelStepText(int number) const {
    QString text = message(number);
    if (const MenuNode* node = selectedCommand())
        text += QStringLiteral(" \"%1\"").arg(QString::fromStdString(node->text));
    return text;
}

QString PropertyPanel::hostPath(const QString& windowsPath) const {
    return QString::fromStdString(env_.platform->toHostPath(windowsPath.toStdString()));
}

QString PropertyPanel::windowsPath(const QString& hostPath) const {
    return QString::fromStdString(env_.platform->toWindowsPath(hostPath.toStdString()));
}

// The run of typing is ended before the key changes, while the panel still shows the item that was
// typed into. A null node empties and disables the panel.
void PropertyPanel::showItem(MenuNode* node) {
    if (editor_) editor_->endTyping();
    shownKey_ = node ? node->key : std::string();
    fill();
}

void PropertyPanel::showCommandText(const QString& text) {
    // An entry picked in this run is stored whole; a command typed or read is no entry.
    cboCommandList->setCurrentIndex(text.isEmpty() ? -1 : cboCommandList->findData(text));
    // Has to come second: choosing an entry puts its indented display text into the box, and
    // choosing none empties it. This sets the exact command in both cases.
    cboCommandList->setEditText(text);
}

// Shows the stored row of the selected command, or empty, disabled boxes if there is none. The
// last picked entry is forgotten, as it belonged to the item shown before.
void PropertyPanel::fill() {
    lastPickedEntry_ = -1;
    MenuNode* node = selectedCommand();
    const ItemRow* row = node ? doc_->items().find(node->key) : nullptr;
    fillingPanel_ = true;
    showCommandText(row ? fieldText(row->cmd) : QString());
    txtParameters->setText(row ? fieldText(row->param) : QString());
    txtStartPath->setText(row ? fieldText(row->path) : QString());
    if (!row) {
        cboShortcutKeys->setCurrentIndex(0);
        shownShortcut_ = 0;
        cboWindowState->setCurrentIndex(0);
    } else {
        // A value without an entry stays in the row; the box keeps what it showed.
        const int key = row->shortcut == AbsentMarker ? 0 : LeadingNumber(row->shortcut);
        // A stored 14 selects CTRL+ALT+SHIFT+F2. A value such as 30 is outside the list and leaves
        // the box untouched.
        if (key >= 0 && key < ShortcutEntries) cboShortcutKeys->setCurrentIndex(key);
        // Taken from the box and not from the row, so it names the entry really shown even if the
        // stored value has none.
        shownShortcut_ = cboShortcutKeys->currentIndex();
        // The stored values are not positions: 0, 1 and -1 stand for the entries 0, 1 and 2, that
        // is normal, minimized and maximized. An absent value counts as 0, and any other leaves
        // the box as it was.
        const int state = row->iconic == AbsentMarker ? 0 : LeadingNumber(row->iconic);
        if (state == 0)
            cboWindowState->setCurrentIndex(0);
        else if (state == 1)
            cboWindowState->setCurrentIndex(1);
        else if (state == -1)
            cboWindowState->setCurrentIndex(2);
    }
    fillingPanel_ = false;
    // The panel serves commands only.
    for (QWidget* w : {static_cast<QWidget*>(cboCommandList), static_cast<QWidget*>(txtParameters),
                       static_cast<QWidget*>(txtStartPath), static_cast<QWidget*>(cboShortcutKeys),
                       static_cast<QWidget*>(cboWindowState), static_cast<QWidget*>(cmdParamList),
                       static_cast<QWidget*>(cmdBrowseForFolder), static_cast<QWidget*>(Toolbar2)})
        w->setEnabled(row != nullptr);
}

}  // namespace mv::ui
