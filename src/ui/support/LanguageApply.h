#pragma once
// Puts the texts of the chosen language onto a window. Each element carries
// its text number as text, where the window's design put it:
//   - the window, labels, buttons, check boxes, option buttons, group boxes:
//     the dynamic property "tag" (a QString such as "1008"; on buttons, check
//     boxes and group boxes a leading number counts, 0 or none means no
//     text); translated again on every call;
//   - menu entries (QAction in a menu or menu bar, and submenus): their text,
//     e.g. "101"; once translated, the number is kept beside the text, and
//     the entry is translated again while it shows that text (a caption that
//     is more than a number, such as a recent file, is never looked up);
//   - toolbar buttons (actions of a QToolBar): their tool tip, e.g. "103",
//     kept in the same way;
//   - tabs of a QTabBar / QTabWidget: the tab's data (tabData), e.g. "1002".
// Elements whose number has no text anywhere keep what they show.
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "settings/BuiltinTexts.h"

class QAction;
class QWidget;
class QObject;

namespace mv::host {
class Platform;
}
namespace mv::settings {
class LanguageTexts;
struct Settings;
}  // namespace mv::settings

namespace mv::ui {

class Prompt;

inline constexpr char TagProperty[] = "tag";
// Set to true on a menu whose entries are the user's own words (the
// parameter list, recent files): they are never taken for text numbers.
inline constexpr char NoTextsProperty[] = "noTexts";

// Sets the "tag" property: the text number of a window or control.
void setTag(QObject& element, int number);

// Appends a fixed ending to a menu entry's caption (a key name after a tab,
// "..."); the entry keeps it through every later translation.
void setTextSuffix(QAction& entry, const QString& suffix);

// The text for an element's number text (tag, design caption or tool tip);
// nullopt keeps the element as it is.
using ElementTextLookup = std::function<std::optional<std::string>(std::string_view numberText)>;

// Translates `form` and every widget, action, toolbar and tab under it.
void ApplyTexts(QWidget& form, const ElementTextLookup& text);
void ApplyTexts(QWidget& form, const settings::LanguageTexts& texts);

// How a dialog puts the current language onto itself when it loads; the main
// window hands one in (usually calling ApplyLanguage with its own state).
using LanguageHook = std::function<void(QWidget&)>;
// Runs the hook, or puts the built-in texts on the window when there is none.
void ApplyLanguageHook(QWidget& form, const LanguageHook& hook);

// The whole language step for one window: chooses the source from the
// settings (built-in texts, or the language file; a missing file is reported
// with the fixed text "Cannot find language file!" and the built-in texts are
// used), refills the message table, and translates the window.
// Returns the texts used, for later lookups by number.
settings::LanguageTexts ApplyLanguage(QWidget& form, const settings::Settings& settings,
                                      const host::Platform& platform, Prompt& prompt,
                                      settings::MessageTable& messages);

}  // namespace mv::ui
