/*
 * Turns the tree's edit commands into undo steps. The core rule functions work out the edits;
 * push() and pushAll() check and apply them, while addMe() and sortCurrentMenu() apply theirs
 * directly. The document answers an applied edit with its inverse, and the inverses become
 * EditSteps, alone or as children of one step, that reach the stack already carried out. Items are
 * followed across an edit by key, since a node may be gone afterwards, so keys and step names are
 * read first. Selecting runs through select(). naming_ ties a new submenu to the rename that
 * follows it.
 */
#include "ui/tree/UndoableEditor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <utility>

#include "core/ItemGroup.h"
#include "core/MenuClipboard.h"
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
    // QUndoCommand::undo() takes the children back from last to first; only then is the menu whole
    // again and after_() can select in it.
    void undo() override {
        QUndoCommand::undo();
        after_();
    }
    // QUndoStack::push() calls redo() at once, but pushAll() has applied the edits by then, so the
    // first call only clears first_. Later calls follow an undo and replay the children.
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
    // The entry "Cu&t", a tab and "Ctrl+X" is first cut down to "Cu&t" and then becomes "Cut".
    caption = caption.section(QLatin1Char('\t'), 0, 0);
    caption.remove(QLatin1Char('&'));
    return caption.trimmed();
}
}  // namespace

UndoableEditor::UndoableEditor(MenuDocument& doc, MenuTreeView& view, Prompt& prompt, QWidget* window,
                               Hooks hooks, QObject* parent)
    : QObject(parent), doc_(doc), view_(view), prompt_(prompt), window_(window), hooks_(std::move(hooks)) {
    // Any other step, an undo or a save ends the naming of a new submenu.
    connect(&stack_, &QUndoStack::indexChanged, this, [this] { naming_ = {}; });
    // Marking the stack clean does not move its index, so a save shows up through cleanChanged and
    // not through indexChanged.
    connect(&stack_, &QUndoStack::cleanChanged, this, [this] { naming_ = {}; });
}

void UndoableEditor::startFresh(bool changed) {
    // clear() leaves the stack in the clean state, so the reset below has to come after it.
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

// "Delete" on an item called Games gives: Delete "Games". With no node, a separator or an empty
// caption, the command's name stands alone.
QString UndoableEditor::stepText(const QString& caption, const MenuNode* node) const {
    QString text = plainCaption(caption);
    if (node && !node->isSeparator() && !node->text.empty())
        text += QStringLiteral(" \"%1\"").arg(QString::fromStdString(node->text));
    return text;
}

// hooks_.text is called without a test, unlike selectItem and beep, so the window has to supply
// it.
QString UndoableEditor::groupStepText(const QString& caption, std::size_t count) const {
    return plainCaption(caption) + QLatin1Char(' ') +
           hooks_.text(textNumber(TextId::GroupItems)).arg(static_cast<qulonglong>(count));
}

// A single key needs nothing here, because select() has already picked that item.
void UndoableEditor::selectGroup(const std::vector<std::string>& keys) {
    if (keys.size() > 1) view_.selectKeys(keys);
}

// Tells whether there was something to refuse, so that a caller can check and leave in one
// condition; 0 passes without a message.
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
    // apply() hands back the edit that undoes this one, or nothing when the document turns it
    // down, and then no step is made.
    std::optional<MenuEdit> inverse = doc_.apply(std::move(edit));
    if (!inverse) return false;
    auto* step =
        new EditStep(doc_, std::move(*inverse), text, [this](const std::string& k) { afterReplay(k); });
    step->setMergeable(mergeable);
    // From here on the stack owns the step and may delete it later, for instance when a new step
    // replaces undone ones.
    stack_.push(step);
    return true;
}

bool UndoableEditor::pushAll(std::vector<MenuEdit> edits, const QString& text, const std::string& selectKey,
                             std::vector<std::string> groupKeys) {
    // All or nothing: each edit is checked against the menu the ones before it
    // made, and one the file could not hold takes back those applied.
    std::vector<MenuEdit> inverses;
    for (MenuEdit& edit : edits) {
        if (const int problem = CheckEdit(doc_, edit)) {
            // Taken back from last to first: the second edit was made on the menu the first one
            // left, so its inverse fits only that menu.
            for (auto it = inverses.rbegin(); it != inverses.rend(); ++it) doc_.apply(std::move(*it));
            refuse(problem);
            return false;
        }
        // An edit that passes the check but is turned down here has no inverse and is skipped; the
        // others still form the step.
        if (std::optional<MenuEdit> inverse = doc_.apply(std::move(edit)))
            inverses.push_back(std::move(*inverse));
    }
    if (inverses.empty()) return false;
    // The keys are captured by value, as the step outlives this call. selectGroup() comes second
    // because afterReplay() narrows the selection to one row.
    auto* step = new GroupStep(text, [this, selectKey, groupKeys = std::move(groupKeys)] {
        afterReplay(selectKey);
        selectGroup(groupKeys);
    });
    // The children belong to the step and keep the order in which the edits were applied, as
    // QUndoCommand undoes them in reverse. They get no callback, so selecting happens once, after
    // the last of them.
    for (MenuEdit& inverse : inverses) new EditStep(doc_, std::move(inverse), {}, {}, step);
    stack_.push(step);
    return true;
}

void UndoableEditor::endTyping() {
    if (stack_.index() == 0) return;
    // index() - 1 is the step the next undo would take back, even when undone steps still lie
    // above it. A group step fails the cast below and is left alone.
    const QUndoCommand* top = stack_.command(stack_.index() - 1);
    // The step stays as it is; it only stops taking in further typing.
    if (auto* typed = dynamic_cast<EditStep*>(const_cast<QUndoCommand*>(top))) typed->setMergeable(false);
}

// The pointer is looked for in the tree before it is used, so nullptr or a node that is no longer
// in the menu ends up as the root.
void UndoableEditor::select(MenuNode* node) {
    if (!node || !doc_.tree().contains(node)) node = doc_.RootNode();
    if (hooks_.selectItem) hooks_.selectItem(*node);
    // Rows picked before the step (or moved along by it) are picked no more;
    // a group step picks its items again after this.
    view_.selectKeys({node->key});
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
    // Key and step name are taken now, because push() moves the subtree into the document; the new
    // node is then found by its key.
    const std::string key = insert->subtree->key;
    const QString text = stepText(caption, insert->subtree.get());
    if (!push(std::move(*insert), text)) return;
    MenuNode* added = doc_.tree().find(key);
    select(added);
    view_.setFocus();
    // Menus and submenus open for naming at once; the other kinds are only selected.
    if (kind == NewItemKind::Menu || kind == NewItemKind::Submenu) view_.edit(view_.viewIndex(added));
}

void UndoableEditor::addMe(const std::string& command, const QString& caption) {
    std::vector<InsertItems> inserts = AddMeItems(doc_, command);
    if (inserts.empty()) return;
    // Every insert is checked before the first is applied, so a refusal leaves the menu untouched
    // and needs no taking back. The probe carries the place and the rows but not the items, which
    // stay with the inserts for the loop below.
    for (const InsertItems& insert : inserts)
        if (refuse(
                CheckEdit(doc_, MenuEdit(InsertItems{insert.parentKey, insert.index, {}, insert.rows, {}}))))
            return;
    // The last insert names the step and is the one selected afterwards.
    const std::string key = inserts.back().subtree->key;
    auto* step = new QUndoCommand(stepText(caption, inserts.back().subtree.get()));
    for (InsertItems& insert : inserts) {
        std::optional<MenuEdit> inverse = doc_.apply(std::move(insert));
        if (inverse)
            new EditStep(
                doc_, std::move(*inverse), {}, [this](const std::string& k) { afterReplay(k); }, step);
    }
    // Nothing was applied, so there is nothing to undo; the stack does not own the step yet, and
    // it has to be deleted here.
    if (step->childCount() == 0) {
        delete step;
        return;
    }
    stack_.push(step);
    select(doc_.tree().find(key));
}

void UndoableEditor::deleteSelected(const QString& caption) {
    const std::vector<MenuNode*> group = view_.selectedGroup();
    if (group.size() > 1) {
        deleteGroup(group, caption);
        return;
    }
    MenuNode* node = selected();
    // The root cannot be deleted: it becomes the selection and the beep says no.
    if (!node || node->isRoot()) {
        select(doc_.RootNode());
        if (hooks_.beep) hooks_.beep();
        return;
    }
    if (node->isPopup() && !node->children.empty() && !confirmDelete({node})) return;
    // The neighbour is worked out while the node is still in its menu, and only its key is kept
    // for use after the removal.
    const std::string next = SelectionAfterRemoving(*node)->key;
    if (!push(RemoveItems{node->key}, stepText(caption, node))) return;
    select(doc_.tree().find(next));
}

// Several filled submenus get one question that lists their captions; when none is filled the
// answer is yes without asking. A cut does not come through here.
bool UndoableEditor::confirmDelete(const std::vector<MenuNode*>& nodes) {
    // Submenus with items in them go only when the user says so.
    QStringList full;
    for (const MenuNode* node : nodes)
        if (node->isPopup() && !node->children.empty()) full << QString::fromStdString(node->text);
    if (full.isEmpty()) return true;
    MessageRequest ask;
    ask.number = textNumber(TextId::MenuNotEmpty);
    ask.text = (full.join(QStringLiteral(", ")) + QStringLiteral("  ") +
                hooks_.text(textNumber(TextId::MenuNotEmpty)) + QLatin1Char('\n') +
                hooks_.text(textNumber(TextId::AreYouSure)))
                   .toStdString();
    ask.icon = MessageIcon::Question;
    ask.buttons = MessageButtons::YesNo;
    return prompt_.message(window_, ask) == Answer::Yes;
}

// The group must be in menu order, not empty and without the root, as the last item's parent is
// followed. The item after the last one needs no look into the group, since nothing behind the
// last is picked.
std::string UndoableEditor::keyAfterRemoving(const std::vector<MenuNode*>& group) {
    // Near the last one: the item after it, else the nearest before it that
    // stays, else its menu.
    const MenuNode* last = group.back();
    const MenuNode* next = last->nextSibling();
    // In a menu of A, B, C and D with C and D picked, the last is D at index 3: i = 2 finds C,
    // which goes too, and i = 1 finds B, which is returned. With all four picked the loop runs out
    // and the menu itself is taken.
    for (int i = last->indexInParent() - 1; !next && i >= 0; --i) {
        const MenuNode* before = last->parent->children[static_cast<std::size_t>(i)].get();
        if (std::find(group.begin(), group.end(), before) == group.end()) next = before;
    }
    if (!next) next = last->parent;
    return next->key;
}

void UndoableEditor::deleteGroup(const std::vector<MenuNode*>& group, const QString& caption) {
    if (!confirmDelete(group)) return;
    const std::string nextKey = keyAfterRemoving(group);
    std::vector<MenuEdit> edits;
    std::vector<std::string> keys;
    for (const MenuNode* node : group) {
        edits.emplace_back(RemoveItems{node->key});
        keys.push_back(node->key);
    }
    // Undone, the items come back picked.
    if (!pushAll(std::move(edits), groupStepText(caption, group.size()), nextKey, keys)) return;
    select(doc_.tree().find(nextKey));
}

void UndoableEditor::copySelected() {
    std::vector<std::string> keys;
    for (const MenuNode* node : view_.selectedGroup())
        if (!node->isRoot()) keys.push_back(node->key);
    const ClipboardItems items = CopyItems(doc_, keys);
    if (items.empty()) {
        if (hooks_.beep) hooks_.beep();
        return;
    }
    // The clipboard becomes the owner of data. Both forms are set on the one object, because a
    // second setMimeData() would replace the first.
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(items.text));
    data->setData(QString::fromLatin1(MenuItemsMimeType.data(), MenuItemsMimeType.size()),
                  QByteArray::fromStdString(items.data));
    QGuiApplication::clipboard()->setMimeData(data);
}

void UndoableEditor::cutSelected(const QString& caption) {
    std::vector<MenuNode*> group = view_.selectedGroup();
    if (group.empty() || group.front()->isRoot()) {
        if (hooks_.beep) hooks_.beep();
        return;
    }
    // Copying has to come before the removal, as CopyItems() finds the items in the document by
    // their keys.
    copySelected();
    const std::string nextKey = keyAfterRemoving(group);
    std::vector<std::string> keys;
    for (const MenuNode* node : group) keys.push_back(node->key);
    const QString text =
        group.size() > 1 ? groupStepText(caption, group.size()) : stepText(caption, group.front());
    std::vector<MenuEdit> edits;
    for (RemoveItems& cut : CutEdits(doc_, keys)) edits.emplace_back(std::move(cut));
    if (!pushAll(std::move(edits), text, nextKey, keys)) return;
    select(doc_.tree().find(nextKey));
}

void UndoableEditor::paste(const QString& caption) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(MenuItemsMimeType.data(), MenuItemsMimeType.size());
    std::string own, text;
    if (data && data->hasFormat(type)) own = data->data(type).toStdString();
    if (data && data->hasText()) text = data->text().toStdString();
    // An empty string counts as a form that is not there and is passed as nullptr.
    PastePlan plan =
        PlanPaste(doc_, own.empty() ? nullptr : &own, text.empty() ? nullptr : &text, selected());
    if (!plan) {
        // Nothing that is a menu, or too much of one: said, nothing changes.
        refuse(plan.message ? plan.message : textNumber(TextId::ClipboardNoMenu));
        return;
    }
    std::vector<std::string> keys;
    for (const MenuEdit& edit : plan.edits) keys.push_back(keyOf(edit));
    // Read before plan.edits is moved away. std::get throws on another kind of edit, so a plan
    // with a single edit must hold an InsertItems.
    const QString step = keys.size() > 1
                             ? groupStepText(caption, keys.size())
                             : stepText(caption, std::get<InsertItems>(plan.edits.front()).subtree.get());
    if (!pushAll(std::move(plan.edits), step, plan.selectKey, keys)) return;
    select(doc_.tree().find(plan.selectKey));
    // Picked after select(), which has just reduced the selection to one row.
    selectGroup(keys);
    if (!plan.dropped.empty()) {
        MessageRequest say;
        say.number = textNumber(doc_.intProgramMode == DirectoryMenuMode ? TextId::PasteLeftOut
                                                                         : TextId::PasteLeftOutOfStartMenu);
        say.text = DroppedFieldsText(doc_.host(), plan.dropped, doc_.intProgramMode);
        say.icon = MessageIcon::Information;
        prompt_.message(window_, say);
    }
}

void UndoableEditor::renameSelected() {
    MenuNode* node = selected();
    if (!node) return;
    const QModelIndex index = view_.viewIndex(node);
    // The item marked as selected need not be the view's current row, so it is made current before
    // its editor opens.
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
    // Taken out and emptied whatever happens next, so only the first changed caption after the
    // wrapping can join its step.
    const Naming naming = std::exchange(naming_, {});
    // The remembered step is only compared, not followed, until it proves to be the top step with
    // nothing undone above it; the key makes sure that the new submenu is the item renamed.
    if (naming.step && node.key == naming.key && stack_.index() == stack_.count() && stack_.index() > 0 &&
        stack_.command(stack_.index() - 1) == naming.step) {
        // The name given in place right after Move to New Submenu belongs to
        // that step: one undo gives back the menu as it was.
        if (refuse(CheckEdit(doc_, *edit))) return false;
        std::optional<MenuEdit> inverse = doc_.apply(std::move(*edit));
        if (!inverse) return false;
        auto* step = const_cast<QUndoCommand*>(naming.step);
        // Added as the last child, the new name is undone before the moves and the insert, and
        // redone after them.
        new EditStep(doc_, std::move(*inverse), {}, {}, step);
        step->setText(stepText(naming.caption, &node));
        // setText() on a step already on the stack sends no signal, so an Undo entry fed by the
        // stack would go on showing the old name.
        emit stack_.undoTextChanged(stack_.undoText());
        return true;
    }
    // Built before the edit is applied, so the step carries the old caption.
    const QString step = stepText(caption, &node);
    return push(std::move(*edit), step);
}

bool UndoableEditor::move(MoveItem move, const QString& caption) {
    // Copied first, because move is emptied on its way into push() and the item is looked up again
    // afterwards.
    const std::string key = move.key;
    MenuNode* node = doc_.tree().find(key);
    if (!push(std::move(move), stepText(caption, node))) return false;
    select(doc_.tree().find(key));
    return true;
}

bool UndoableEditor::moveGroup(std::vector<MoveItem> moves, const QString& caption) {
    if (moves.empty()) return false;
    std::vector<std::string> keys;
    for (const MoveItem& m : moves) keys.push_back(m.key);
    std::vector<MenuEdit> edits(std::make_move_iterator(moves.begin()), std::make_move_iterator(moves.end()));
    // The first item moved becomes the selected one, now and after undo or redo, and the others
    // are picked along with it.
    if (!pushAll(std::move(edits), groupStepText(caption, keys.size()), keys.front(), keys)) return false;
    select(doc_.tree().find(keys.front()));
    selectGroup(keys);
    return true;
}

void UndoableEditor::keyMove(KeyMove how, const QString& caption) {
    const std::vector<MenuNode*> group = view_.selectedGroup();
    if (group.size() > 1) {
        // A group beeps both when there is no move to make and when pushAll() refuses. For a
        // single item below, push() has shown the reason for a refusal and no beep follows.
        if (!moveGroup(GroupKeyMoves(group, how), caption) && hooks_.beep) hooks_.beep();
        return;
    }
    MenuNode* node = selected();
    if (!node) return;
    if (std::optional<MoveItem> m = KeyboardMove(*node, how))
        move(std::move(*m), caption);
    else if (hooks_.beep)
        hooks_.beep();
}

void UndoableEditor::moveToNewSubmenu(const QString& caption) {
    const std::vector<MenuNode*> group = view_.selectedGroup();
    if (group.empty() || group.front()->isRoot()) {
        if (hooks_.beep) hooks_.beep();
        return;
    }
    // The new submenu needs two lines.
    if (LinesOf(doc_.tree()) + 2 > MenuLineBudget) {
        // The mode is added to the text number, so the texts for a full menu have to stay in a
        // row, in the order of the modes.
        const int number = textNumber(TextId::DirectoryMenuFull) + doc_.intProgramMode;
        refuse(number);
        return;
    }
    MenuNode* first = group.front();
    std::optional<InsertItems> insert = NewItem(doc_, NewItemKind::Submenu, first);
    if (!insert) return;
    // Overrides the place NewItem() chose, so that the submenu stands where the first item stood.
    // The parent exists, as the root was turned away above.
    insert->parentKey = first->parent->key;
    insert->index = static_cast<std::size_t>(first->indexInParent());
    const std::string key = insert->subtree->key;
    const QString text = stepText(caption, insert->subtree.get());
    std::vector<MenuEdit> edits;
    edits.emplace_back(std::move(*insert));
    // Three items give four edits: the insert, then moves to places 0, 1 and 2 of the submenu. The
    // insert has to be first, because the moves name its key as their target.
    for (std::size_t i = 0; i < group.size(); ++i) edits.emplace_back(MoveItem{group[i]->key, key, i});
    std::vector<std::string> keys;
    for (const MenuNode* node : group) keys.push_back(node->key);
    // Undone, the items come back picked.
    if (!pushAll(std::move(edits), text, key, keys)) return;
    // Set only after pushAll(), whose push changes the stack's index and so makes the
    // constructor's handler empty naming_.
    naming_ = Naming{stack_.command(stack_.index() - 1), key, caption};
    MenuNode* added = doc_.tree().find(key);
    select(added);
    view_.setExpanded(view_.viewIndex(added), true);
    view_.setFocus();
    view_.edit(view_.viewIndex(added));
}

void UndoableEditor::sortCurrentMenu(const QString& caption, const CaptionLess& less) {
    MenuNode* before = selected();
    MenuNode* menu = CurrentMenuOf(before ? before : doc_.RootNode());
    if (!menu) return;
    std::vector<MoveItem> moves = SortMenu(*menu, less);
    // No moves means nothing to reorder, and then no empty step is left on the stack.
    if (moves.empty()) return;
    auto* step = new QUndoCommand(stepText(caption, menu->isRoot() ? nullptr : menu));
    // Each move is applied to the result of the one before it, so their order must be kept. The
    // children's callbacks do nothing: undoing or redoing a sort does not select anew.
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
