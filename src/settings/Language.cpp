#include "settings/Language.h"

#include "core/Text.h"
#include "settings/SettingNumbers.h"

namespace mv::settings {

std::pair<LanguageTexts, Status> LanguageTexts::fromFile(const std::string& hostPath) {
    auto [ini, status] = IniFile::load(hostPath);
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
    return GetLanguageText(trimBlanks(numberText), *n);
}

MessageTable LanguageTexts::messages() const {
    MessageTable table;
    for (int i = 0; i < MessageCount; ++i) table[i] = text(FirstMessageNumber + i).value_or("");
    return table;
}

LanguageChoice ChooseLanguage(const Settings& settings, const host::Platform& platform) {
    LanguageChoice choice;
    if (settings.UseDefaultLanguage != 0) return choice;
    const std::string& path = TextOf(settings.LanguageFile);
    const bool network = path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
    const bool found =
        !path.empty() && (!network || settings.SearchForNetworkPaths != 0) && platform.fileExists(path);
    if (!found) {
        choice.languageFileMissing = true;
        return choice;
    }
    auto [texts, status] = LanguageTexts::fromFile(platform.toHostPath(path));
    choice.texts = std::move(texts);
    choice.status = status;
    return choice;
}

void ReportMissingLanguageFile(Feedback& feedback) {
    MessageRequest request;
    request.text = std::string(LanguageFileMissingText);
    request.icon = MessageIcon::Error;
    feedback.message(request);
}

}  // namespace mv::settings
