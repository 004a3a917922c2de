#pragma once
// The Edit commands of the tree: every change of the menu is applied to the
// document and kept as one step of the undo stack, whose clean state is the
// document's saved state.
#include <QObject>
#include <QUndoStack>
#include <functional>

#include "core/EditRules.h"

namespace mv::ui {

class MenuTreeModel;
class MenuTreeView;
class Prompt;

class UndoableEditor : public QObject {
    Q_OBJECT
public:
    // What the editor needs of the window around it.
    struct Hooks {
        std::function<void(MenuNode&)> selectItem;  // the window's selection routine
        std::function<QString(int)> text;           // texts by number
        std::function<void()> beep;
    };

    UndoableEditor(MenuDocument& doc, MenuTreeView& view, Prompt& prompt, QWidget* window, Hooks hooks,
                   QObject* parent = nullptr);

    QUndoStack& stack() { return stack_; }

    // A read or an import: a fresh stack, the document saved (clean) or not.
    void startFresh(bool changed);
    // The menu is on disk as it is now.
    void markSaved();

    // The commands; `caption` names the step in Undo and Redo.
    void addItem(NewItemKind kind, const QString& caption);
    void addMe(const std::string& command, const QString& caption);
    // The selected item, or every item of a group, as one step.
    void deleteSelected(const QString& caption);
    // Starts editing the selected item's caption in place.
    void renameSelected();
    bool rename(MenuNode& node, const QString& text, const QString& caption);
    bool move(MoveItem move, const QString& caption);
    // The moves of a group's drop, as one step; the group stays selected.
    bool moveGroup(std::vector<MoveItem> moves, const QString& caption);
    void keyMove(KeyMove how, const QString& caption);
    // The clipboard: the selected items (or group) in the exchange file's
    // text and this program's own form; a cut takes them out as one step;
    // a paste puts them after the selected item as one step.
    void copySelected();
    void cutSelected(const QString& caption);
    void paste(const QString& caption);
    // Wraps the selected items, in their order, into a new submenu at the
    // first one's place, and starts naming it.
    void moveToNewSubmenu(const QString& caption);
    void sortCurrentMenu(const QString& caption, const CaptionLess& less);

    // Applies an edit and keeps it as one step; false (nothing changed, no
    // step) when the document refused it.
    bool push(MenuEdit edit, const QString& text, bool mergeable = false);
    // Typing from here on is a step of its own, even into the same field
    // (the user left the field and came back).
    void endTyping();
    // Several edits as one step (those the document refuses are left out);
    // false when none was applied.
    // Undo and redo select the item of `selectKey`, and the items of
    // `groupKeys` with it when there are several.
    bool pushAll(std::vector<MenuEdit> edits, const QString& text, const std::string& selectKey,
                 std::vector<std::string> groupKeys = {});

private:
    // Shows why an edit is refused (a CheckEdit number); false for 0.
    bool refuse(int problem);
    QString stepText(const QString& caption, const MenuNode* node) const;
    QString groupStepText(const QString& caption, std::size_t count) const;
    bool confirmDelete(const std::vector<MenuNode*>& nodes);
    void deleteGroup(const std::vector<MenuNode*>& group, const QString& caption);
    // The item that takes the selection once the group is gone.
    static std::string keyAfterRemoving(const std::vector<MenuNode*>& group);
    void selectGroup(const std::vector<std::string>& keys);
    MenuNode* selected() const;
    void afterReplay(const std::string& key);
    void select(MenuNode* node);

    MenuDocument& doc_;
    MenuTreeView& view_;
    Prompt& prompt_;
    QWidget* window_;
    Hooks hooks_;
    QUndoStack stack_;
    // The submenu Move to New Submenu made, named in place next, and its step.
    struct Naming {
        const QUndoCommand* step = nullptr;
        std::string key;
        QString caption;
    };
    Naming naming_;
};

}  // namespace mv::ui
