/*
 * Looks up user interface texts by number, in a language file's INI section first and in the
 * built-in table second. ChooseLanguage picks the source from the settings and hands back a
 * LanguageTexts together with the missing-file flag and the read status. The lookups on that
 * object fall back number by number, so a partly translated file still gives a full interface.
 * LanguageLocaleName stands apart: it derives a locale from the file name alone and reads nothing.
 */
#include "settings/Language.h"

#include "core/Text.h"
#include "host/CodePages.h"
#include "settings/SettingNumbers.h"

namespace mv::settings {

std::pair<LanguageTexts, Status> LanguageTexts::fromFile(const std::string& hostPath,
                                                         encoding::CodePageRef codePage) {
    auto [ini, status] = IniFile::load(hostPath, std::move(codePage));
    // An empty IniFile replaces whatever a failed load left, so file_ is still set and usesFile()
    // stays true while each lookup falls through to the built-in text.
    if (!status) ini = IniFile();
    return {fromIni(std::move(ini)), status};
}

LanguageTexts LanguageTexts::fromIni(IniFile ini) {
    LanguageTexts texts;
    texts.file_ = std::move(ini);
    return texts;
}

std::optional<std::string> LanguageTexts::GetLanguageText(std::string_view key, int number) const {
    if (file_) {
        std::string value = file_->read(LanguageSection, key, UseBuiltinTextValue);
        if (value != UseBuiltinTextValue) return value;
    }
    return GetBuiltinText(number);
}

std::optional<std::string> LanguageTexts::text(int number) const {
    return GetLanguageText(std::to_string(number), number);
}

std::optional<std::string> LanguageTexts::elementText(std::string_view numberText) const {
    const std::optional<std::int32_t> n = ToInt32(ReadNumber(numberText));
    if (!n || *n <= 0) return std::nullopt;
    if (!file_) return GetBuiltinText(*n);
    // The key is the whole trimmed text, not the parsed number: "120 abc" is looked up as "120
    // abc", and the built-in text of 120 is the fallback.
    return GetLanguageText(trimBlanks(numberText), *n);
}

MessageTable LanguageTexts::messages() const {
    MessageTable table;
    for (int i = 0; i < MessageCount; ++i) table[i] = text(FirstMessageNumber + i).value_or("");
    return table;
}

encoding::CodePageRef LanguageCodePage(const Settings& settings) {
    if (const auto id = host::codePageForCharset(settings.FontScript)) return host::loadCodePage(*id);
    return nullptr;
}

LanguageChoice ChooseLanguage(const Settings& settings, const host::Platform& platform) {
    LanguageChoice choice;
    if (settings.UseDefaultLanguage != 0) return choice;
    const std::string& path = TextOf(settings.LanguageFile);
    // A network path starts with two backslashes. It is tested ahead of fileExists below, so with
    // SearchForNetworkPaths off the platform is not asked about it. An empty path counts as
    // missing too.
    const bool network = path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
    const bool found =
        !path.empty() && (!network || settings.SearchForNetworkPaths != 0) && platform.fileExists(path);
    if (!found) {
        choice.languageFileMissing = true;
        return choice;
    }
    auto [texts, status] = LanguageTexts::fromFile(platform.toHostPath(path), LanguageCodePage(settings));
    choice.texts = std::move(texts);
    // A file that exists but cannot be read is reported here, not through languageFileMissing.
    choice.status = status;
    return choice;
}

std::string LanguageLocaleName(std::string_view languageFile) {
    // The name without folder (either separator) and extension.
    const std::size_t slash = languageFile.find_last_of("\\/");
    std::string_view name = slash == std::string_view::npos ? languageFile : languageFile.substr(slash + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    const std::string lower = toLowerAscii(name);
    static constexpr std::pair<std::string_view, std::string_view> Names[] = {
        {"deutsch", "de"},   {"german", "de"},     {"english", "en"},      {"francais", "fr"},
        {"french", "fr"},    {"espanol", "es"},    {"spanish", "es"},      {"italiano", "it"},
        {"italian", "it"},   {"nederlands", "nl"}, {"dutch", "nl"},        {"polski", "pl"},
        {"polish", "pl"},    {"russian", "ru"},    {"russkij", "ru"},      {"ukrainian", "uk"},
        {"portugues", "pt"}, {"portuguese", "pt"}, {"brazilian", "pt_BR"}, {"cesky", "cs"},
        {"czech", "cs"},     {"slovak", "sk"},     {"magyar", "hu"},       {"hungarian", "hu"},
        {"svenska", "sv"},   {"swedish", "sv"},    {"dansk", "da"},        {"danish", "da"},
        {"norsk", "nb"},     {"norwegian", "nb"},  {"suomi", "fi"},        {"finnish", "fi"},
        {"turkce", "tr"},    {"turkish", "tr"},    {"greek", "el"},        {"japanese", "ja"},
        {"korean", "ko"},    {"chinese", "zh_CN"}, {"catalan", "ca"},      {"slovenian", "sl"},
        {"hebrew", "he"},    {"arabic", "ar"},     {"bulgarian", "bg"},    {"lithuanian", "lt"},
        {"latvian", "lv"},   {"romanian", "ro"},   {"croatian", "hr"},     {"serbian", "sr"}};
    // The whole lower-cased name must match: "Deutsch.lng" becomes "deutsch" and gives "de", while
    // "deutsch2.lng" matches nothing here.
    for (const auto& [language, locale] : Names)
        if (lower == language) return std::string(locale);
    // A locale name itself: "de", "pt_BR".
    auto letters = [](std::string_view part, bool upper) {
        for (char c : part)
            if (upper ? (c < 'A' || c > 'Z') : (c < 'a' || c > 'z')) return false;
        return true;
    };
    // This part uses the name in its original case, so "pt-BR" and "pt_BR" both give "pt_BR", but
    // "DE" or "pt_br" gives an empty result. The length checks come first because letters()
    // accepts an empty part.
    const std::string_view language = name.substr(0, name.find_first_of("_-"));
    if ((language.size() == 2 || language.size() == 3) && letters(language, false)) {
        if (language.size() == name.size()) return std::string(name);
        const std::string_view country = name.substr(language.size() + 1);
        if (country.size() == 2 && letters(country, true))
            return std::string(language) + "_" + std::string(country);
    }
    return {};
}

void ReportMissingLanguageFile(Feedback& feedback) {
    MessageRequest request;
    request.text = std::string(LanguageFileMissingText);
    request.icon = MessageIcon::Error;
    feedback.message(request);
}

}  // namespace mv::settings
