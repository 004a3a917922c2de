// The property panel's changes of the item shown: typed fields, catalogue
// picks, shortcut keys and window states, each a step of the undo stack; and
// Enter moving on to the next command.
#include <QComboBox>
#include <QLineEdit>
#include <QUndoStack>

#include "core/EditRules.h"
#include "core/Markers.h"
#include "core/MenuDocument.h"
#include "core/Text.h"
#include "settings/Settings.h"
#include "ui/panel/PropertyPanel.h"
#include "ui/support/PanelText.h"
#include "ui/support/Prompt.h"
#include "ui/tree/EditStep.h"
#include "ui/tree/UndoableEditor.h"

namespace mv::ui {

namespace {
constexpr int TextChangeCommand = 306;
constexpr int TextChangeShortcut = 309;
constexpr int TextChangeWindowState = 310;

// The command as the file manager sees it: a catalogue entry picked in this
// run still carries its description, which the writer drops.
std::string commandPart(const std::string& field) {
    if (toLowerAscii(std::string_view(field).substr(0, 3)) == "cm_") return TextBeforeChar(field, '(');
    return field;
}
}  // namespace

void PropertyPanel::storeTypedField(RowField field, const QString& text, int stepName) {
    MenuNode* node = selectedCommand();
    if (!node || fillingPanel_) return;
    if (field == RowField::Path) stepName = pathStepName();
    push(SetField{node->key, field, fieldValue(text)}, panelStepText(stepName), true);
}

void PropertyPanel::CommitCommandBox() {
    if (MenuNode* node = selectedCommand()) {
        const QString text = cboCommandList->currentText();
        push(SetField{node->key, RowField::Cmd, fieldValue(text)}, panelStepText(TextChangeCommand), true);
    }
}

void PropertyPanel::SelectNextCommand() {
    MenuNode* node = shownNode();
    if (!node) return;
    for (MenuNode* next = node->nextSibling(); next; next = next->nextSibling()) {
        if (next->isPopup() || next->isSeparator()) continue;
        env_.select(*next);
        return;
    }
}

// Only a command's row holds the five fields: what a submenu, a separator or
// the root kept from the file is no field of the menu (it is never saved).
bool PropertyPanel::holdsCommandFields(const ItemRow& row) const {
    const MenuNode* node = doc_->tree().find(row.key);
    return node && node->isCommand();
}

bool PropertyPanel::CheckDuplicateCommand(const QString& command) {
    const std::string wanted = toLowerAscii(command.trimmed().toStdString());
    if (wanted.empty() || !doc_) return false;
    const ItemRow* found = nullptr;
    for (const ItemRow& row : doc_->items().rows()) {
        if (!holdsCommandFields(row)) continue;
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
    ask.number = textNumber(TextId::AlreadyIn);
    ask.text = (command + QLatin1Char('\n') + message(TextId::AlreadyIn) + QStringLiteral("\n[") +
                (parent ? QString::fromStdString(ShownCaption(*parent, doc_->look)) : QString()) +
                QStringLiteral("]\n") + message(TextId::AddAgain))
                   .toStdString();
    ask.icon = MessageIcon::Question;
    ask.buttons = MessageButtons::YesNo;
    return env_.prompt->message(window(), ask) != Answer::Yes;
}

bool PropertyPanel::cboCommandList_Click(const QString& entry) {
    MenuNode* node = selectedCommand();
    const ItemRow* row = node ? doc_->items().find(node->key) : nullptr;
    // A heading of the catalogue yields its own text, as any other entry does.
    const QString name = QString::fromStdString(TextBeforeChar(entry.toStdString(), '('));
    if (!row || name.isEmpty()) {
        showCommandText(row ? fieldText(row->cmd) : QString());
        return false;
    }
    if (CheckDuplicateCommand(name)) {
        showCommandText(fieldText(row->cmd));
        return false;
    }
    const std::string key = node->key;
    dropTypedCommand(key);
    std::vector<MenuEdit> edits;
    edits.emplace_back(SetField{key, RowField::Cmd, entry.toStdString()});
    if (const std::string caption = FitCaption(tags::Command, name.toStdString());
        env_.settings->AutoChangeTitle && !caption.empty())
        edits.emplace_back(SetCaption{key, caption, std::nullopt});
    pushAll(std::move(edits), panelStepText(TextChangeCommand), key);
    showCommandText(entry);
    return true;
}

void PropertyPanel::dropTypedCommand(const std::string& key) {
    // What was typed to find the entry was a search, not a command of its
    // own: the pick takes the place of its step.
    QUndoStack& stack = editor_->stack();
    if (stack.index() == 0) return;
    const auto* typed = dynamic_cast<const EditStep*>(stack.command(stack.index() - 1));
    if (typed && typed->typingInto(key, RowField::Cmd)) stack.undo();
}

void PropertyPanel::cboShortcutKeys_Click(int) {
    // Leaving the box checks the entry picked.
    if (cboShortcutKeys->hasFocus())
        env_.focusTree();
    else
        CheckShortcutKey();
}

void PropertyPanel::CheckShortcutKey() {
    MenuNode* node = selectedCommand();
    const ItemRow* row = node ? doc_->items().find(node->key) : nullptr;
    const int index = cboShortcutKeys->currentIndex();
    if (!row || index < 0) return;
    const std::string key = node->key;
    const std::string menu = row->menu;
    std::vector<MenuEdit> edits;
    bool refused = false;
    for (const ItemRow& other : doc_->items().rows()) {
        if (!holdsCommandFields(other)) continue;
        const int v = other.shortcut == AbsentMarker ? 0 : LeadingNumber(other.shortcut);
        if (v == 0 || v != index || other.menu == menu) continue;
        MessageRequest ask;
        ask.number = textNumber(TextId::ShortcutTaken);
        ask.text = (message(TextId::ShortcutTaken) + QLatin1Char('\n') + QString::fromStdString(other.menu) +
                    QStringLiteral("\n\n") + message(TextId::AssignTo) + QLatin1Char('\n') +
                    QString::fromStdString(menu))
                       .toStdString();
        ask.icon = MessageIcon::Warning;
        ask.buttons = MessageButtons::YesNo;
        if (env_.prompt->message(window(), ask) == Answer::Yes) {
            edits.emplace_back(SetField{other.key, RowField::Shortcut, std::string(AbsentMarker)});
        } else {
            refused = true;
            cboShortcutKeys->setCurrentIndex(0);
        }
    }
    // Refused, the item keeps its key while the box shows "(none)": a later
    // visit of the box leaves both so.
    if (refused) {
        shownShortcut_ = 0;
        return;
    }
    // The entry the item showed is stored only once another was picked: a
    // visit of the box does not turn a key without an entry (or none) into "0".
    if (index != shownShortcut_) {
        edits.emplace_back(SetField{key, RowField::Shortcut, std::to_string(index)});
        shownShortcut_ = index;
    }
    if (!edits.empty()) pushAll(std::move(edits), panelStepText(TextChangeShortcut), key);
}

void PropertyPanel::cboWindowState_Click(int index) {
    MenuNode* node = selectedCommand();
    if (!node || index < 0 || index > 2) return;
    const char* values[] = {AbsentMarker.data(), "1", "-1"};
    push(SetField{node->key, RowField::Iconic, values[index]}, panelStepText(TextChangeWindowState));
    env_.focusTree();
}

}  // namespace mv::ui
