#include "ui/tree/UndoableEditor.h"

#include "ui/support/PanelText.h"
#include "ui/support/Prompt.h"
#include "ui/tree/EditStep.h"
#include "ui/tree/MenuTreeModel.h"
#include "ui/tree/MenuTreeView.h"

namespace mv::ui {

namespace {

// Edits taken together; once replayed, one item is selected.
class GroupStep : public QUndoCommand {
public:
    GroupStep(const QString& text, std::function<void()> after)
        : QUndoCommand(text), after_(std::move(after)) {}
    void undo() override {
        QUndoCommand::undo();
        after_();
    }
    void redo() override {
        if (!first_) {
            QUndoCommand::redo();
            after_();
        }
        first_ = false;
    }

private:
    std::function<void()> after_;
    bool first_ = true;
};

// A menu entry's caption as the name of a step: no "&", nothing after a tab.
QString plainCaption(QString caption) {
    caption = caption.section(QLatin1Char('\t'), 0, 0);
    caption.remove(QLatin1Char('&'));
    return caption.trimmed();
}
}  // namespace

UndoableEditor::UndoableEditor(MenuDocument& doc, MenuTreeView& view, Prompt& prompt, QWidget* window,
                               Hooks hooks, QObject* parent)
    : QObject(parent), doc_(doc), view_(view), prompt_(prompt), window_(window), hooks_(std::move(hooks)) {}

void UndoableEditor::startFresh(bool changed) {
    stack_.clear();
    // Changed with no step to undo: the clean state is out of reach.
    if (changed) stack_.resetClean();
}

void UndoableEditor::markSaved() {
    stack_.setClean();
}

MenuNode* UndoableEditor::selected() const {
    return view_.selectedNode();
}

QString UndoableEditor::stepText(const QString& caption, const MenuNode* node) const {
    QString text = plainCaption(caption);
    if (node && !node->isSeparator() && !node->text.empty())
        text += QStringLiteral(" \"%1\"").arg(QString::fromStdString(node->text));
    return text;
}

bool UndoableEditor::refuse(int problem) {
    if (!problem) return false;
    MessageRequest say;
    say.number = problem;
    say.text = hooks_.text(problem).toStdString();
    say.icon = MessageIcon::Information;
    prompt_.message(window_, say);
    return true;
}

bool UndoableEditor::push(MenuEdit edit, const QString& text, bool mergeable) {
    // What the file could not hold is refused here, with the reason.
    if (refuse(CheckEdit(doc_, edit))) return false;
    std::optional<MenuEdit> inverse = doc_.apply(std::move(edit));
    if (!inverse) return false;
    auto* step =
        new EditStep(doc_, std::move(*inverse), text, [this](const std::string& k) { afterReplay(k); });
    step->setMergeable(mergeable);
    stack_.push(step);
    return true;
}

bool UndoableEditor::pushAll(std::vector<MenuEdit> edits, const QString& text, const std::string& selectKey) {
    // All or nothing: one edit the file could not hold refuses the step.
    for (const MenuEdit& edit : edits)
        if (refuse(CheckEdit(doc_, edit))) return false;
    auto* step = new GroupStep(text, [this, selectKey] { afterReplay(selectKey); });
    for (MenuEdit& edit : edits) {
        std::optional<MenuEdit> inverse = doc_.apply(std::move(edit));
        if (inverse) new EditStep(doc_, std::move(*inverse), {}, {}, step);
    }
    if (step->childCount() == 0) {
        delete step;
        return false;
    }
    stack_.push(step);
    return true;
}

void UndoableEditor::endTyping() {
    if (stack_.index() == 0) return;
    const QUndoCommand* top = stack_.command(stack_.index() - 1);
    // The step stays as it is; it only stops taking in further typing.
    if (auto* typed = dynamic_cast<EditStep*>(const_cast<QUndoCommand*>(top))) typed->setMergeable(false);
}

void UndoableEditor::select(MenuNode* node) {
    if (!node || !doc_.tree().contains(node)) node = doc_.RootNode();
    if (hooks_.selectItem) hooks_.selectItem(*node);
    view_.reveal(node);
}

void UndoableEditor::afterReplay(const std::string& key) {
    // The item an undone or redone step concerns, or, when it went, what the
    // view kept selected.
    MenuNode* node = doc_.tree().find(key);
    select(node ? node : selected());
}

void UndoableEditor::addItem(NewItemKind kind, const QString& caption) {
    std::optional<InsertItems> insert = NewItem(doc_, kind, selected());
    if (!insert) return;
    const std::string key = insert->subtree->key;
    const QString text = stepText(caption, insert->subtree.get());
    if (!push(std::move(*insert), text)) return;
    MenuNode* added = doc_.tree().find(key);
    select(added);
    view_.setFocus();
    if (kind == NewItemKind::Menu || kind == NewItemKind::Submenu) view_.edit(view_.viewIndex(added));
}

void UndoableEditor::addMe(const std::string& command, const QString& caption) {
    std::vector<InsertItems> inserts = AddMeItems(doc_, command);
    if (inserts.empty()) return;
    for (const InsertItems& insert : inserts)
        if (refuse(
                CheckEdit(doc_, MenuEdit(InsertItems{insert.parentKey, insert.index, {}, insert.rows, {}}))))
            return;
    const std::string key = inserts.back().subtree->key;
    auto* step = new QUndoCommand(stepText(caption, inserts.back().subtree.get()));
    for (InsertItems& insert : inserts) {
        std::optional<MenuEdit> inverse = doc_.apply(std::move(insert));
        if (inverse)
            new EditStep(
                doc_, std::move(*inverse), {}, [this](const std::string& k) { afterReplay(k); }, step);
    }
    if (step->childCount() == 0) {
        delete step;
        return;
    }
    stack_.push(step);
    select(doc_.tree().find(key));
}

void UndoableEditor::deleteSelected(const QString& caption) {
    MenuNode* node = selected();
    if (!node || node->isRoot()) {
        select(doc_.RootNode());
        if (hooks_.beep) hooks_.beep();
        return;
    }
    if (node->isPopup() && !node->children.empty()) {
        MessageRequest ask;
        ask.number = textNumber(TextId::MenuNotEmpty);
        ask.text = (QString::fromStdString(node->text) + QStringLiteral("  ") +
                    hooks_.text(textNumber(TextId::MenuNotEmpty)) + QLatin1Char('\n') +
                    hooks_.text(textNumber(TextId::AreYouSure)))
                       .toStdString();
        ask.icon = MessageIcon::Question;
        ask.buttons = MessageButtons::YesNo;
        if (prompt_.message(window_, ask) != Answer::Yes) return;
    }
    const std::string next = SelectionAfterRemoving(*node)->key;
    if (!push(RemoveItems{node->key}, stepText(caption, node))) return;
    select(doc_.tree().find(next));
}

void UndoableEditor::renameSelected() {
    MenuNode* node = selected();
    if (!node) return;
    const QModelIndex index = view_.viewIndex(node);
    view_.setCurrentIndex(index);
    view_.setFocus();
    view_.edit(index);
}

bool UndoableEditor::rename(MenuNode& node, const QString& typed, const QString& caption) {
    // A caption is one line of the file.
    const QString text = withoutLineBreaks(typed);
    int problem = 0;
    std::optional<SetCaption> edit = Rename(node, text.toStdString(), &problem);
    if (!edit) {
        // Unchanged text is no refusal; anything else is said.
        refuse(problem);
        return false;
    }
    const QString step = stepText(caption, &node);
    return push(std::move(*edit), step);
}

bool UndoableEditor::move(MoveItem move, const QString& caption) {
    const std::string key = move.key;
    MenuNode* node = doc_.tree().find(key);
    if (!push(std::move(move), stepText(caption, node))) return false;
    select(doc_.tree().find(key));
    return true;
}

void UndoableEditor::keyMove(KeyMove how, const QString& caption) {
    MenuNode* node = selected();
    if (!node) return;
    if (std::optional<MoveItem> m = KeyboardMove(*node, how))
        move(std::move(*m), caption);
    else if (hooks_.beep)
        hooks_.beep();
}

void UndoableEditor::sortCurrentMenu(const QString& caption, const CaptionLess& less) {
    MenuNode* before = selected();
    MenuNode* menu = CurrentMenuOf(before ? before : doc_.RootNode());
    if (!menu) return;
    std::vector<MoveItem> moves = SortMenu(*menu, less);
    if (moves.empty()) return;
    auto* step = new QUndoCommand(stepText(caption, menu->isRoot() ? nullptr : menu));
    for (MoveItem& m : moves) {
        std::optional<MenuEdit> inverse = doc_.apply(std::move(m));
        if (inverse)
            new EditStep(
                doc_, std::move(*inverse), {}, [this](const std::string&) {}, step);
    }
    stack_.push(step);
    select(before);
}

}  // namespace mv::ui
