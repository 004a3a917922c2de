#pragma once
// Texts by number in the chosen language: the built-in English texts, or a
// language file (an INI file, section "UserLanguage", keys the text numbers)
// whose missing numbers fall back to the built-in texts.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/Feedback.h"
#include "core/IniFile.h"
#include "core/Result.h"
#include "host/Platform.h"
#include "settings/BuiltinTexts.h"
#include "settings/Settings.h"

namespace mv::settings {

inline constexpr std::string_view LanguageSection = "UserLanguage";
// A value that asks for the built-in text (also what a missing key reads as).
inline constexpr std::string_view UseBuiltinTextValue = "???";

class LanguageTexts {
public:
    // The built-in texts.
    LanguageTexts() = default;
    // A language file, read once. An unreadable file acts as one without
    // keys (every text built-in); its failure is returned beside it.
    // 8-bit text is read in codePage (the active code page when none is given).
    static std::pair<LanguageTexts, Status> fromFile(const std::string& hostPath,
                                                     encoding::CodePageRef codePage = nullptr);
    // A language file already loaded (string-input entry point).
    static LanguageTexts fromIni(IniFile ini);

    bool usesFile() const { return file_.has_value(); }

    // The value of `key` in the language file, or the built-in text of
    // `number` when the key is missing or holds "???". An empty value stays
    // empty. nullopt when the number has no text anywhere.
    std::optional<std::string> GetLanguageText(std::string_view key, int number) const;

    // Text of a number: the built-in text, or GetLanguageText with the number
    // in decimal as key.
    std::optional<std::string> text(int number) const;

    // Text for an element that carries its number as text (a tag, a design
    // caption, a tool tip): n is the leading number of `numberText`; nullopt
    // (keep the caption) when n is not positive or has no text. With a
    // language file `numberText` itself is the key.
    std::optional<std::string> elementText(std::string_view numberText) const;

    // The message table: entry i the text of 3000 + i, empty without text.
    MessageTable messages() const;

private:
    std::optional<IniFile> file_;
};

// The source ApplyLanguage uses, chosen from the settings.
struct LanguageChoice {
    LanguageTexts texts;
    // The language file was asked for but not found; the built-in texts are
    // used and the user is to be told (LanguageFileMissingText).
    bool languageFileMissing = false;
    Status status;  // reading the language file
};

// The code page a language file is read in: the one of the character set
// FontScript names, so that a Russian file shows Cyrillic on a Western
// system once its script is set; otherwise nullptr (the active code page).
encoding::CodePageRef LanguageCodePage(const Settings& settings);

// UseDefaultLanguage nonzero: built-in texts. Otherwise LanguageFile when it
// exists (a network path only while SearchForNetworkPaths is on), read once.
LanguageChoice ChooseLanguage(const Settings& settings, const host::Platform& platform);

// The locale of a language file's language ("de", "pt_BR"), for the
// toolkit's own texts and for dates. The file says nothing of it but its name:
// language files are named after their language, in it or in English
// ("Deutsch.lng", "French.lng"), or by the locale itself ("de.lng").
// Empty when the name is no language known here.
std::string LanguageLocaleName(std::string_view languageFile);

// Shows the fixed "Cannot find language file!" with the error icon.
void ReportMissingLanguageFile(Feedback& feedback);

}  // namespace mv::settings
