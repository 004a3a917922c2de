#pragma once
// Cut, copy and paste of menu items. A copy gives two forms of the items: the
// menu exchange file's own text, which a text editor or another copy of the
// program takes, and a private form that keeps every field as it is. A paste
// turns either back into insertions under new keys; the window applies them
// as one step and owns the clipboard itself.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/DocumentEdit.h"
#include "core/Feedback.h"
#include "core/MenuDocument.h"

namespace mv {

// The clipboard type of the private form.
inline constexpr std::string_view MenuItemsMimeType = "application/x-menuvane-items";

// Neither form is taken when larger: no menu of the budget's size comes near it.
inline constexpr std::size_t MaxClipboardBytes = 8u << 20;

struct ClipboardItems {
    // The section of an exchange file holding just these items, as Export
    // writes it (UTF-8, CRLF line ends).
    std::string text;
    // The private form: the mode copied from and every field of every item.
    std::string data;
    bool empty() const { return text.empty() && data.empty(); }
};

// The items of `keys` (those inside another of them go with it), in menu
// order. Both forms are empty when no key names an item.
ClipboardItems CopyItems(const MenuDocument& doc, const std::vector<std::string>& keys);

enum class PasteProblem {
    None,
    NotAMenu,  // neither form holds menu items (ClipboardNoMenu)
    MenuFull,  // the menu would need more than its 199 lines: nothing is pasted
    TooDeep,   // submenus nested deeper than a menu may be
};

struct PastePlan {
    PasteProblem problem = PasteProblem::None;
    // The number of the text that says why (0 when there is no problem).
    int message = 0;
    // One insertion per pasted top-level item, to apply in order.
    std::vector<MenuEdit> edits;
    std::string selectKey;  // the first pasted item
    // Fields of pasted commands that the menu pasted into does not keep or
    // reads otherwise, left out: each kind once, in field order (into the
    // Directory Menu: Param, Path, Shortcut, Iconic; into the Start Menu: Path).
    std::vector<RowField> dropped;
    explicit operator bool() const { return problem == PasteProblem::None; }
};

// The insertions that paste the private form (`data`, when given and sound)
// or else the exchange text (`text`) into the menu: after the current item,
// as the first items of an empty submenu, and at the end of the top level
// when nothing but the root is current. Items keep every field; their keys
// are new and their link status is left for later. Nothing is shown to the
// user and nothing is changed but the key counter (moved on only when the
// plan has no problem).
PastePlan PlanPaste(MenuDocument& doc, const std::string* data, const std::string* text,
                    const MenuNode* current);

// The message for PastePlan::dropped in a menu of that mode: why, and the
// fields, one a line.
std::string DroppedFieldsText(const Feedback& texts, const std::vector<RowField>& dropped, int intoMode);

// The removals that cut the items of `keys` (as CopyItems takes them), the
// last first, so that undoing them in reverse puts each back where it was.
std::vector<RemoveItems> CutEdits(const MenuDocument& doc, const std::vector<std::string>& keys);

}  // namespace mv
