#pragma once
// The toolkit's own texts (the buttons of message boxes, the standard file,
// colour and font dialogs) and the locale of dates and numbers, in the
// language the program shows.
#include <QString>

namespace mv::ui {

// `localeName` as settings::LanguageLocaleName gives it; empty for the
// built-in English. The toolkit's translation comes from its own
// translations folder; without one there its texts stay English, and false
// is returned.
bool UseToolkitLanguage(const QString& localeName);

}  // namespace mv::ui
