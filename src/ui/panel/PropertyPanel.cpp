// The property panel below the tree: its rows and what they show of the
// selected item.
#include "ui/panel/PropertyPanel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStringListModel>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>

#include "core/IniFile.h"
#include "core/Markers.h"
#include "core/MenuEditing.h"
#include "core/Text.h"
#include "ui/main/MainWindow.h"
#include "ui/panel/PanelText.h"
#include "ui/support/ItemIcons.h"
#include "ui/support/Prompt.h"
#include "ui/tree/EditCommands.h"
#include "ui/tree/MenuEditor.h"
#include "ui/tree/MenuTreeView.h"

namespace mv::ui {

PropertyPanel::PropertyPanel(PanelEnvironment environment, QWidget* parent)
    : QWidget(parent), env_(std::move(environment)) {
    setObjectName("Frame1");

    // The path label has no number of its own: it copies the hidden label of the mode.
    const char* labelNames[] = {"301", "302", "", "305"};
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
}

bool PropertyPanel::startMenuRows() const {
    return env_.programMode && env_.programMode() == StartMenuMode;
}

int PropertyPanel::heightForRows() const {
    const double tpp = env_.twipsPerPixel();
    const int rowHeight = cboCommandList->sizeHint().height();
    return (startMenuRows() ? 4 : 2) * rowHeight + static_cast<int>(400 / tpp + 0.5);
}

void PropertyPanel::showModeRows() {
    Label2[2]->setText((startMenuRows() ? Label4 : Label3)->text());
    layoutRows();
}

void PropertyPanel::setFieldFont(const QFont& font) {
    for (QWidget* w : {static_cast<QWidget*>(cboCommandList), static_cast<QWidget*>(txtParameters),
                       static_cast<QWidget*>(txtStartPath), static_cast<QWidget*>(cboShortcutKeys),
                       static_cast<QWidget*>(cboWindowState)})
        w->setFont(font);
    layoutRows();
}

void PropertyPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutRows();
}

void PropertyPanel::layoutRows() {
    const double tpp = env_.twipsPerPixel();
    auto px = [tpp](double twips) { return static_cast<int>(twips / tpp + 0.5); };
    const int panelWidth = width();
    const int gap = px(30);
    const int toolGap = px(60);
    const int rowHeight = cboCommandList->sizeHint().height();
    txtParameters->setFixedHeight(rowHeight);
    txtStartPath->setFixedHeight(rowHeight);
    const int labelWidth = [&] {
        int w = 0;
        for (QLabel* l : Label2) w = std::max(w, l->sizeHint().width());
        return w;
    }();
    const int fieldLeft = px(120) + labelWidth + px(60);

    const QSize tb2 = Toolbar2->sizeHint();
    const int toolbar2Left = panelWidth - px(90) - tb2.width();
    const int boxWidth = std::max(40, toolbar2Left - toolGap - fieldLeft);
    const int top = px(180);

    auto placeRow = [&](QLabel* label, QWidget* box, int y, int width) {
        box->setGeometry(fieldLeft, y, width, rowHeight);
        label->setGeometry(px(120), y + rowHeight / 4, labelWidth, label->sizeHint().height());
    };

    int y = top;
    placeRow(Label2[0], cboCommandList, y, boxWidth);
    Toolbar2->setGeometry(toolbar2Left, y + (rowHeight - tb2.height()) / 2, tb2.width(), tb2.height());
    y += rowHeight + gap;
    const bool paramsShown = startMenuRows();
    for (QWidget* w : {static_cast<QWidget*>(Label2[1]), static_cast<QWidget*>(txtParameters),
                       static_cast<QWidget*>(cmdParamList), static_cast<QWidget*>(Label2[3]),
                       static_cast<QWidget*>(cboShortcutKeys), static_cast<QWidget*>(cboWindowState)})
        w->setVisible(paramsShown);
    if (paramsShown) {
        placeRow(Label2[1], txtParameters, y, boxWidth);
        cmdParamList->setGeometry(toolbar2Left, y, rowHeight, rowHeight);
        y += rowHeight + gap;
    }
    placeRow(Label2[2], txtStartPath, y, boxWidth);
    cmdBrowseForFolder->setGeometry(toolbar2Left, y, rowHeight, rowHeight);
    y += rowHeight + gap;
    if (paramsShown) {
        const int shortcutWidth = boxWidth / 2;
        placeRow(Label2[3], cboShortcutKeys, y, shortcutWidth);
        const int stateLeft = fieldLeft + shortcutWidth + toolGap;
        cboWindowState->setGeometry(stateLeft, y, std::max(40, toolbar2Left - toolGap - stateLeft),
                                    rowHeight);
    }
}

namespace {
constexpr int MsgAlreadyIn = 3057;
constexpr int MsgAddAgain = 3058;
constexpr int MsgShortcutTaken = 3059;
constexpr int MsgAssignTo = 3060;
constexpr int TextChangeCommand = 306;
constexpr int TextChangeParameters = 307;
constexpr int TextChangeStartPath = 308;
constexpr int TextChangeShortcut = 309;
constexpr int TextChangeWindowState = 310;
constexpr int ShortcutEntries = 25;

QString fieldText(const std::string& v) {
    return v == AbsentMarker ? QString() : QString::fromStdString(v);
}

// A box's text as a field: blanks only are no value.
std::string fieldValue(const QString& text) {
    return text.trimmed().isEmpty() ? std::string(AbsentMarker) : text.toStdString();
}

// The command as the file manager sees it: a catalogue entry picked in this
// run still carries its description, which the writer drops.
std::string commandPart(const std::string& field) {
    if (toLowerAscii(std::string_view(field).substr(0, 3)) == "cm_") return TextBeforeChar(field, '(');
    return field;
}
}  // namespace

MenuNode* frmMain::selectedCommand() const {
    MenuNode* node = doc_ ? doc_->SelectedNode : nullptr;
    if (!node || !doc_->tree().contains(node) || !node->isCommand() || !doc_->items().find(node->key))
        return nullptr;
    return node;
}

QString frmMain::panelStepText(int number) const {
    QString text = message(number);
    if (const MenuNode* node = selectedCommand())
        text += QStringLiteral(" \"%1\"").arg(QString::fromStdString(node->text));
    return text;
}

void frmMain::connectPropertyPanel() {
    cboShortcutKeys->setEditable(false);
    cboWindowState->setEditable(false);
    QLineEdit* commandEdit = cboCommandList->lineEdit();

    auto* completer = new QCompleter(new QStringListModel(cboCommandList), cboCommandList);
    completer->setObjectName("cboCommandListCompleter");
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    cboCommandList->setCompleter(completer);
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& entry) { cboCommandList_Click(entry); });
    // Ahead of the completer's own handling of Enter in its list (see completerEvent).
    completer->popup()->installEventFilter(this);

    // The wheel picks in a list box only once the user is in it.
    for (QComboBox* box : {cboCommandList, cboShortcutKeys, cboWindowState}) {
        box->setFocusPolicy(Qt::StrongFocus);
        box->installEventFilter(this);
    }

    for (QLineEdit* box : {commandEdit, txtParameters, txtStartPath}) {
        box->installEventFilter(this);
        // No more than a read of the file gives back; said when the box is full.
        box->setMaxLength(static_cast<int>(MaxIniValueLength));
        connect(box, &QLineEdit::textEdited, this, [this, box](const QString& text) {
            if (text.size() >= box->maxLength()) statusBar()->showMessage(message(MsgTextTooLong), 10000);
        });
    }
    connect(commandEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString t = text.trimmed();
        strCommandPath_ = t.startsWith(QLatin1String("cd "), Qt::CaseInsensitive) ? text.mid(3) : text;
    });
    connect(commandEdit, &QLineEdit::textEdited, this, [this, commandEdit](const QString& text) {
        const QString clean = keepOnOneLine(*commandEdit, text);
        storeTypedField(RowField::Cmd, clean, TextChangeCommand);
    });
    connect(cboCommandList, &QComboBox::activated, this,
            [this](int index) { cboCommandList_Click(cboCommandList->itemData(index).toString()); });
    connect(commandEdit, &QLineEdit::returnPressed, this, [this, commandEdit] {
        CommitCommandBox();
        SelectNextCommand();
        commandEdit->selectAll();
    });

    const std::pair<QLineEdit*, std::pair<RowField, int>> boxes[] = {
        {txtParameters, {RowField::Param, TextChangeParameters}},
        {txtStartPath, {RowField::Path, TextChangeStartPath}}};
    for (const auto& [box, what] : boxes) {
        connect(box, &QLineEdit::textEdited, this, [this, box, what](const QString& text) {
            storeTypedField(what.first, keepOnOneLine(*box, text), what.second);
        });
        connect(box, &QLineEdit::returnPressed, this, [this, box] {
            SelectNextCommand();
            box->selectAll();
        });
    }

    connect(cboShortcutKeys, &QComboBox::activated, this, &frmMain::cboShortcutKeys_Click);
    connect(cboWindowState, &QComboBox::activated, this, &frmMain::cboWindowState_Click);
    connect(cmdParamList, &QPushButton::clicked, this, &frmMain::cmdParamList_Click);
    connect(mnuEditProperties, &QAction::triggered, this, &frmMain::mnuEditProperties_Click);
    connect(cmdBrowseForFolder, &QPushButton::clicked, this, &frmMain::cmdBrowseForFolder_Click);
    connect(Toolbar2, &QToolBar::actionTriggered, this, [this](QAction* button) {
        QCoreApplication::processEvents();
        if (button->objectName() == QLatin1String("Toolbar2_1"))
            BrowseForProgram();
        else
            BrowseForFolderLink();
    });
}

void frmMain::refreshCommandCompleter() {
    if (auto* model = qobject_cast<QStringListModel*>(cboCommandList->completer()->model()))
        model->setStringList(catalogue_);
}

void frmMain::showSelectedProperties() {
    if (editor_) editor_->endTyping();
    MenuNode* node = selectedCommand();
    const ItemRow* row = node ? doc_->items().find(node->key) : nullptr;
    fillingPanel_ = true;
    cboCommandList->setCurrentIndex(-1);  // the text is the item's own, not a catalogue entry
    cboCommandList->setEditText(row ? fieldText(row->cmd) : QString());
    txtParameters->setText(row ? fieldText(row->param) : QString());
    txtStartPath->setText(row ? fieldText(row->path) : QString());
    if (!row) {
        cboShortcutKeys->setCurrentIndex(0);
        cboWindowState->setCurrentIndex(0);
    } else {
        // A value without an entry stays in the row; the box keeps what it showed.
        const int key = row->shortcut == AbsentMarker ? 0 : LeadingNumber(row->shortcut);
        if (key >= 0 && key < ShortcutEntries) cboShortcutKeys->setCurrentIndex(key);
        const int state = row->iconic == AbsentMarker ? 0 : LeadingNumber(row->iconic);
        if (state == 0)
            cboWindowState->setCurrentIndex(0);
        else if (state == 1)
            cboWindowState->setCurrentIndex(1);
        else if (state == -1)
            cboWindowState->setCurrentIndex(2);
    }
    fillingPanel_ = false;
    // Which fields can be used follows the selection in updateActions.
}

void frmMain::storeTypedField(RowField field, const QString& text, int stepName) {
    MenuNode* node = selectedCommand();
    if (!node || fillingPanel_) return;
    editor_->push(SetField{node->key, field, fieldValue(text)}, panelStepText(stepName), true);
}

void frmMain::CommitCommandBox() {
    if (MenuNode* node = selectedCommand()) {
        const QString text = cboCommandList->currentText();
        editor_->push(SetField{node->key, RowField::Cmd, fieldValue(text)}, panelStepText(TextChangeCommand),
                      true);
    }
}

void frmMain::SelectNextCommand() {
    MenuNode* node = doc_->SelectedNode;
    if (!node || !doc_->tree().contains(node)) return;
    for (MenuNode* next = node->nextSibling(); next; next = next->nextSibling()) {
        if (next->isPopup() || next->isSeparator()) continue;
        SelectItem(*next);
        TreeView1->reveal(next);
        return;
    }
}

bool frmMain::CheckDuplicateCommand(const QString& command) {
    const std::string wanted = toLowerAscii(command.trimmed().toStdString());
    if (wanted.empty()) return false;
    const ItemRow* found = nullptr;
    for (const ItemRow& row : doc_->items().rows()) {
        // The five command fields; a caption is no command, even one named after it.
        for (const std::string* f : {&row.cmd, &row.param, &row.path, &row.shortcut, &row.iconic})
            if (toLowerAscii(commandPart(*f)) == wanted) found = &row;
        if (found) break;
    }
    MenuNode* selected = selectedCommand();
    if (!found || (selected && found->key == selected->key)) return false;
    const MenuNode* node = doc_->tree().find(found->key);
    const MenuNode* parent = node ? node->parent : nullptr;
    MessageRequest ask;
    ask.number = MsgAlreadyIn;
    ask.text = (command + QLatin1Char('\n') + message(MsgAlreadyIn) + QStringLiteral("\n[") +
                (parent ? QString::fromStdString(parent->text) : QString()) + QStringLiteral("]\n") +
                message(MsgAddAgain))
                   .toStdString();
    ask.icon = MessageIcon::Question;
    ask.buttons = MessageButtons::YesNo;
    return prompt_.message(this, ask) != Answer::Yes;
}

bool frmMain::cboCommandList_Click(const QString& entry) {
    MenuNode* node = selectedCommand();
    const ItemRow* row = node ? doc_->items().find(node->key) : nullptr;
    const QString name = QString::fromStdString(TextBeforeChar(entry.toStdString(), '('));
    // Headings of the catalogue are no commands.
    if (!row || !name.startsWith(QLatin1String("cm_"), Qt::CaseInsensitive)) {
        cboCommandList->setEditText(row ? fieldText(row->cmd) : QString());
        return false;
    }
    if (CheckDuplicateCommand(name)) {
        cboCommandList->setEditText(fieldText(row->cmd));
        return false;
    }
    const std::string key = node->key;
    dropTypedCommand(key);
    std::vector<MenuEdit> edits;
    edits.emplace_back(SetField{key, RowField::Cmd, entry.toStdString()});
    if (const std::string caption = FitCaption(tags::Command, name.toStdString());
        Settings_.AutoChangeTitle && !caption.empty())
        edits.emplace_back(SetCaption{key, caption, std::nullopt});
    editor_->pushAll(std::move(edits), panelStepText(TextChangeCommand), key);
    cboCommandList->setEditText(entry);
    return true;
}

void frmMain::dropTypedCommand(const std::string& key) {
    // What was typed to find the entry was a search, not a command of its
    // own: the pick takes the place of its step.
    QUndoStack& stack = editor_->stack();
    if (stack.index() == 0) return;
    const auto* typed = dynamic_cast<const MenuEditCommand*>(stack.command(stack.index() - 1));
    if (typed && typed->typingInto(key, RowField::Cmd)) stack.undo();
}

void frmMain::cboShortcutKeys_Click(int index) {
    MenuNode* node = selectedCommand();
    const ItemRow* row = node ? doc_->items().find(node->key) : nullptr;
    if (!row || index < 0) return;
    const std::string key = node->key;
    const std::string menu = row->menu;
    std::vector<MenuEdit> edits;
    bool refused = false;
    for (const ItemRow& other : doc_->items().rows()) {
        const int v = other.shortcut == AbsentMarker ? 0 : LeadingNumber(other.shortcut);
        if (v == 0 || v != index || other.menu == menu) continue;
        MessageRequest ask;
        ask.number = MsgShortcutTaken;
        ask.text =
            (message(MsgShortcutTaken) + QLatin1Char('\n') + QString::fromStdString(other.menu) +
             QStringLiteral("\n\n") + message(MsgAssignTo) + QLatin1Char('\n') + QString::fromStdString(menu))
                .toStdString();
        ask.icon = MessageIcon::Warning;
        ask.buttons = MessageButtons::YesNo;
        if (prompt_.message(this, ask) == Answer::Yes) {
            edits.emplace_back(SetField{other.key, RowField::Shortcut, std::string(AbsentMarker)});
        } else {
            refused = true;
            cboShortcutKeys->setCurrentIndex(0);
        }
    }
    TreeView1->setFocus();
    if (refused) return;
    edits.emplace_back(SetField{key, RowField::Shortcut, std::to_string(index)});
    editor_->pushAll(std::move(edits), panelStepText(TextChangeShortcut), key);
}

void frmMain::cboWindowState_Click(int index) {
    MenuNode* node = selectedCommand();
    if (!node || index < 0 || index > 2) return;
    const char* values[] = {AbsentMarker.data(), "1", "-1"};
    editor_->push(SetField{node->key, RowField::Iconic, values[index]}, panelStepText(TextChangeWindowState));
    TreeView1->setFocus();
}

bool frmMain::completerEvent(QObject* watched, QEvent* event) {
    QCompleter* completer = cboCommandList->completer();
    if (event->type() != QEvent::KeyPress || !completer || watched != completer->popup()) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    QAbstractItemView* list = completer->popup();
    const QModelIndex entry = list->currentIndex();
    // Without a highlighted entry Enter is the box's own.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !list->isVisible() || !entry.isValid())
        return false;
    // Left to the completer, Enter would first reach the box (storing the typed
    // text and moving on) and only then complete, into the next item.
    list->hide();
    if (cboCommandList_Click(entry.data(completer->completionRole()).toString())) {
        SelectNextCommand();
        cboCommandList->lineEdit()->selectAll();
    }
    return true;
}

bool frmMain::wheelOverUnfocusedBox(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel) return false;
    auto* box = qobject_cast<QComboBox*>(watched);
    if (!box || (box != cboCommandList && box != cboShortcutKeys && box != cboWindowState) || box->hasFocus())
        return false;
    // Ignored, the wheel goes on to the widgets around the box.
    event->ignore();
    return true;
}

bool frmMain::panelEvent(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn) return false;
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || (box != txtParameters && box != txtStartPath && box != cboCommandList->lineEdit()))
        return false;
    // Coming back from a popup (the completer's list) or another window is
    // no new visit of the field.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
    if (editor_) editor_->endTyping();
    // The parameter popup gives the box the focus and keeps its selection.
    if (box == txtParameters && blnParamMenuOpen_) return false;
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
    return false;
}

}  // namespace mv::ui
