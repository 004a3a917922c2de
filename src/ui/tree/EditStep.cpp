#include "ui/tree/EditStep.h"

namespace mv::ui {

namespace {
constexpr int TypingId = 0x4d56;  // any number of this program's own

// The item and field a typed edit changes, to tell whether two steps merge.
std::optional<std::pair<std::string, int>> typedTarget(const std::optional<MenuEdit>& edit) {
    if (!edit) return std::nullopt;
    if (const auto* f = std::get_if<SetField>(&*edit))
        return std::make_pair(f->key, static_cast<int>(f->field));
    if (const auto* c = std::get_if<SetCaption>(&*edit)) return std::make_pair(c->key, -1);
    return std::nullopt;
}
}  // namespace

EditStep::EditStep(MenuDocument& doc, MenuEdit inverse, const QString& text, AfterReplay after,
                   QUndoCommand* parent)
    : QUndoCommand(text, parent), doc_(doc), next_(std::move(inverse)), after_(std::move(after)) {}

void EditStep::replay() {
    if (!next_) return;
    const std::string key = keyOf(*next_);
    next_ = doc_.apply(std::move(*next_));
    if (after_) after_(key);
}

void EditStep::undo() {
    if (!applied_) return;
    replay();
    applied_ = false;
}

void EditStep::redo() {
    if (applied_) return;  // the edit was applied before the step was taken
    replay();
    applied_ = true;
}

int EditStep::id() const {
    return mergeable_ ? TypingId : -1;
}

bool EditStep::typingInto(const std::string& key, RowField field) const {
    return mergeable_ && typedTarget(next_) == std::make_pair(key, static_cast<int>(field));
}

bool EditStep::mergeWith(const QUndoCommand* other) {
    const auto* o = dynamic_cast<const EditStep*>(other);
    if (!o || !o->mergeable_ || !mergeable_) return false;
    const auto mine = typedTarget(next_);
    if (!mine || mine != typedTarget(o->next_)) return false;
    // This step's inverse already restores the value before the typing began.
    return true;
}

}  // namespace mv::ui
