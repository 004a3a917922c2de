#pragma once
// The undo stack's steps: each holds one applied edit of the document, or
// several as one step, and undoes it by applying the inverse it was given.
#include <QUndoCommand>
#include <functional>
#include <optional>

#include "core/MenuDocument.h"

namespace mv::ui {

// Called after an undo or redo has applied an edit, with the item it concerns.
using AfterReplay = std::function<void(const std::string& key)>;

class EditStep : public QUndoCommand {
public:
    // `inverse` undoes an edit that has just been applied; the first redo,
    // when the stack takes the step, changes nothing.
    EditStep(MenuDocument& doc, MenuEdit inverse, const QString& text, AfterReplay after,
             QUndoCommand* parent = nullptr);

    void undo() override;
    void redo() override;
    // Typing into one field of one item makes one step.
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

    // Steps of typing merge; those of other commands never do.
    void setMergeable(bool mergeable) { mergeable_ = mergeable; }
    // Whether this is the step of typing still going on into that field of that item.
    bool typingInto(const std::string& key, RowField field) const;

private:
    void replay();

    MenuDocument& doc_;
    std::optional<MenuEdit> next_;  // what undo or redo applies next
    AfterReplay after_;
    bool applied_ = true;
    bool mergeable_ = false;
};

}  // namespace mv::ui
