/*
 * Checks where the program's texts come from: a language file, the built-in table, or the first
 * with the second as fallback. One small French file feeds most tests, read from a temporary
 * folder or straight from bytes. From there the tests follow single texts, the message table, the
 * choice made from the settings, the report of a missing file and the locale derived from a file
 * name.
 */
#include "settings/Language.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/FakeHost.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

using namespace mv;
using namespace mv::settings;

namespace {

const char* kFrench =
    "[UserLanguage]\r\n"
    "1002=Disposition\r\n"
    "3063=\r\n"
    "3064=???\r\n"
    "3100=Fin\r\n"
    "1001=  \"Options avanc\xE9\x65s\"  \r\n";  // 8-bit text, Windows-1252

}  // namespace

TEST(LanguageTexts, FileTextsFallBackToBuiltinOnes) {
    test::TempDir dir;
    auto [texts, status] = LanguageTexts::fromFile(dir.write("fr.lng", kFrench));
    ASSERT_TRUE(status);
    EXPECT_TRUE(texts.usesFile());
    EXPECT_EQ(texts.text(1002), std::optional<std::string>("Disposition"));
    EXPECT_EQ(texts.text(1001), std::optional<std::string>("Options avancées"));
    EXPECT_EQ(texts.text(1003), std::optional<std::string>("Icons"));             // missing key
    EXPECT_EQ(texts.text(3064), std::optional<std::string>("Internal Command"));  // "???"
    EXPECT_EQ(texts.text(3063), std::optional<std::string>(""));                  // empty stays empty
    EXPECT_EQ(texts.text(9999), std::nullopt);
    EXPECT_EQ(texts.GetLanguageText("1002", 1002), std::optional<std::string>("Disposition"));
}

// An element's number arrives as a string. Strings that are no number, and numbers without a text,
// give nullopt, while 1003, absent from the French file, still gets its built-in text.
TEST(LanguageTexts, ElementNumbers) {
    const LanguageTexts builtin;
    EXPECT_EQ(builtin.elementText("1002"), std::optional<std::string>("Layout"));
    EXPECT_EQ(builtin.elementText("9999"), std::nullopt);
    EXPECT_EQ(builtin.elementText("abc"), std::nullopt);
    EXPECT_EQ(builtin.elementText("0"), std::nullopt);
    EXPECT_EQ(builtin.elementText(""), std::nullopt);

    const LanguageTexts french = LanguageTexts::fromIni(IniFile::fromBytes(kFrench));
    EXPECT_EQ(french.elementText("1002"), std::optional<std::string>("Disposition"));
    EXPECT_EQ(french.elementText("1003"), std::optional<std::string>("Icons"));
    EXPECT_EQ(french.elementText("9999"), std::nullopt);
}

TEST(LanguageTexts, MessageTableFromEitherSource) {
    const MessageTable builtin = LanguageTexts().messages();
    EXPECT_EQ(builtin, BuiltinMessages());

    test::TempDir dir;
    const std::string path = dir.write("fr.lng", kFrench);
    auto [texts, status] = LanguageTexts::fromFile(path);
    std::filesystem::remove(path);  // the file was read once, up front
    // The index is the text number minus 3000, so 3064 is found at 64 and 3100 at 100, the last
    // entry. Number 3099 is in neither source and gives an empty string, not a missing entry.
    const MessageTable m = texts.messages();
    EXPECT_EQ(m[63], "");
    EXPECT_EQ(m[64], "Internal Command");
    EXPECT_EQ(m[8], "There is nothing to save!");
    EXPECT_EQ(m[100], "Fin");
    EXPECT_EQ(m[99], "");
}

TEST(LanguageTexts, UnreadableFileActsAsOneWithoutKeys) {
    test::TempDir dir;
    // A folder exists but cannot be read as a file. The status reports the failure, yet the
    // returned texts stay usable and answer with the built-in ones.
    auto [texts, status] = LanguageTexts::fromFile(dir.path().string());  // a folder
    EXPECT_FALSE(status);
    EXPECT_EQ(texts.text(1002), std::optional<std::string>("Layout"));
}

TEST(LanguageChoice, SourceFollowsTheSettings) {
    test::TempDir dir;
    test::FakePlatform platform(test::FakePlatform::OnDisk);
    Settings s;
    s.LanguageFile = dir.write("fr.lng", kFrench);

    // With the default language on, the file named in the settings is neither used nor reported as
    // missing.
    LanguageChoice choice = ChooseLanguage(s, platform);  // UseDefaultLanguage 1
    EXPECT_FALSE(choice.texts.usesFile());
    EXPECT_FALSE(choice.languageFileMissing);

    s.UseDefaultLanguage = 0;
    choice = ChooseLanguage(s, platform);
    EXPECT_TRUE(choice.texts.usesFile());
    EXPECT_FALSE(choice.languageFileMissing);
    EXPECT_EQ(choice.texts.text(1002), std::optional<std::string>("Disposition"));

    // An unset name, an empty one, a path without a file and a network path all count as missing,
    // and each must fall back to the complete built-in message table.
    for (const TextSetting& missing : {TextSetting(), TextSetting(""), TextSetting(dir.file("none.lng")),
                                       TextSetting("\\\\server\\share\\fr.lng")}) {
        s.LanguageFile = missing;
        choice = ChooseLanguage(s, platform);
        EXPECT_TRUE(choice.languageFileMissing);
        EXPECT_FALSE(choice.texts.usesFile());
        EXPECT_EQ(choice.texts.messages(), BuiltinMessages());
    }
}

TEST(LanguageChoice, MissingFileIsReportedWithTheFixedText) {
    test::FakeHost host;
    // The host is given a different text for the same id, so the check below fails if the report
    // asks the host for its wording instead of using the fixed English one.
    host.texts[textNumber(TextId::LanguageFileNotFound)] = "translated";
    ReportMissingLanguageFile(host);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Cannot find language file!");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok);
}

// The toolkit's own texts and the dates follow the language file's language,
// known by its file name only.
TEST(LanguageLocale, FromTheFileName) {
    // Both slashes separate folders, and the dot in lang.d must not be taken for the extension.
    // Language names match in any case, but locale codes are case-sensitive: de is known, DE is
    // not. A hyphen in a code becomes an underscore, and the whole base name has to match, so My
    // German gives an empty locale.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Program Files\\Menuvane\\lang\\Deutsch.lng", "de"},
        {"/opt/menuvane/lang/deutsch.LNG", "de"},
        {"C:\\lang\\French.lng", "fr"},
        {"Brazilian.lng", "pt_BR"},
        {"C:\\lang\\de.lng", "de"},
        {"lang/pt_BR.lng", "pt_BR"},
        {"lang/pt-BR.lng", "pt_BR"},
        {"C:\\lang.d\\Klingon.lng", ""},
        {"C:\\lang\\My German.lng", ""},
        {"C:\\lang\\DE.lng", ""},
        {"", ""},
    };
    for (const auto& [file, locale] : cases) EXPECT_EQ(LanguageLocaleName(file), locale) << file;
}
