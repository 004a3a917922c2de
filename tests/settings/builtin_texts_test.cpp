#include <gtest/gtest.h>

#include <set>

#include "core/IniFile.h"
#include "core/TextId.h"
#include "settings/BuiltinTexts.h"
#include "settings/Language.h"

using namespace mv::settings;
using mv::TextId;
using mv::textNumber;

namespace {

std::set<int> range(int from, int to) {
    std::set<int> s;
    for (int i = from; i <= to; ++i) s.insert(i);
    return s;
}

}  // namespace

TEST(BuiltinTexts, HoldsExactlyTheNumberedTexts) {
    std::set<int> expected = {
        101,  103,  104,  107,  108,  109,  110,  111,  112,  113,  121,  122,  123,  124,  132,  133,  135,
        136,  137,  141,  142,  147,  148,  150,  161,  162,  163,  301,  302,  303,  304,  305,  321,  322,
        323,  324,  1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1021, 1022, 1023, 1024, 1025,
        1026, 1028, 1031, 1034, 1041, 1042, 1043, 1044, 1051, 1052, 1053, 1054, 1055, 1057, 1059, 1065, 1066,
        1089, 1090, 1091, 1092, 1101, 1102, 1103, 1104, 1107, 1111, 1112, 1113, 1280, 1281, 1282, 1283, 1284};
    expected.merge(range(1501, 1507));
    expected.merge(range(1700, 1705));
    expected.merge(range(3000, 3072));
    // The editor's own additions: Undo, Redo, the moves, Sort Menu, the step of a drop, the filter,
    // Refresh.
    expected.merge(range(125, 131));
    expected.insert({134, 149, 151});
    expected.merge(range(3201, 3257));  // this program's own messages
    expected.merge(range(3260, 3274));  // the broken-link report
    expected.merge(range(3280, 3285));  // the open file changed on disk
    expected.merge(range(3300, 3321));  // Edit > Replace
    expected.insert(3330);              // the broken-link report while targets are looked up
    expected.merge(range(3340, 3344));  // cut, copy and paste
    expected.merge(range(3360, 3365));  // several items at once, the clipboard
    expected.merge(range(3366, 3370));  // what an open names besides the keys a save drops
    expected.merge(range(3371, 3373));  // a folder made for a menu kept in another file
    expected.merge(range(3374, 3376));  // paths left out of a paste into the other menu
    expected.insert(3377);              // Alt and an arrow on items of several menus
    expected.merge(range(3378, 3379));  // a file that is no settings file
    expected.merge(range(3390, 3395));  // the code page of 8-bit files, the font's script
    // The property panel's steps and its properties window.
    expected.merge(range(306, 319));
    std::set<int> actual;
    for (const auto& t : BuiltinTextTable()) {
        actual.insert(t.number);
        EXPECT_FALSE(t.text.empty()) << t.number;
    }
    EXPECT_EQ(actual, expected);
}

TEST(BuiltinTexts, UnshownMessagesHoldQuestionMark) {
    std::set<int> unshown = {3010, 3028, 3029, 3033, 3034};
    unshown.merge(range(3000, 3007));
    unshown.merge(range(3012, 3014));
    unshown.merge(range(3017, 3019));
    unshown.merge(range(3023, 3025));
    unshown.merge(range(3036, 3038));
    unshown.merge(range(3041, 3044));
    for (int n = 3000; n <= 3072; ++n) {
        const bool isQuestion = GetBuiltinText(n) == std::optional<std::string>("?");
        EXPECT_EQ(isQuestion, unshown.count(n) == 1) << n;
    }
}

TEST(BuiltinTexts, TextsAreVerbatim) {
    // Spelling, doubled blanks and trailing marks are part of the texts.
    const std::pair<int, const char*> cases[] = {
        {101, "&File"},
        {111, "&Export To Totalcmd.inc..."},
        {148, "Colla&pse Tree"},
        {323, "Export Command Only.  (Recommended)"},
        {1066, "Aplly Font Settings To Command Property Fields."},
        {1103, "Remove The File Extension Form The Title."},
        {1280, "Edit Parameters List"},
        {1700, "Donate"},
        {1705, "&Don't show this dialog on start up."},
        {3008, "There is nothing to save!"},
        {3045, "Cannot find Total Commander folder, Please enter Total Commander installation folder?"},
        {3047, "Cannot find your Totalcmd.inc file !"},
        {3051,
         "You must save the Start Menu before exporting it. This is important in order to not have any "
         "mismach entries in Totalcmd.inc file when you export unsaved menu."},
        {3057, "is already exist in :"},
        {3063, "Icon settings will take effect the next time the program is started."},
        {3067, "(none)"},
        {3072, "Directory Menu"},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(GetBuiltinText(number), std::optional<std::string>(text)) << number;
}

TEST(BuiltinTexts, UnknownNumbersHaveNoText) {
    for (int n : {0, -1, 9999, 102, 1027, 3073, 3100}) EXPECT_FALSE(GetBuiltinText(n).has_value()) << n;
}

TEST(BuiltinTexts, MessageTableFromBuiltinTexts) {
    const MessageTable m = BuiltinMessages();
    EXPECT_EQ(m.size(), 101u);
    EXPECT_EQ(m[8], "There is nothing to save!");
    EXPECT_EQ(m[0], "?");
    EXPECT_EQ(m[63], "Icon settings will take effect the next time the program is started.");
    EXPECT_EQ(m[72], "Directory Menu");
    EXPECT_EQ(m[73], "");
    EXPECT_EQ(m[100], "");
    EXPECT_EQ(MessageText(m, 3008), "There is nothing to save!");
    EXPECT_EQ(MessageText(m, 2999), "");
    EXPECT_EQ(MessageText(m, 3101), "");
}

TEST(BuiltinTexts, EveryTextIdHasAnEnglishText) {
    for (const auto& [id, name] : mv::AllTextIds) {
        const std::optional<std::string> text = GetBuiltinText(id);
        EXPECT_TRUE(text && !text->empty() && *text != "?")
            << name << " (" << textNumber(id) << ") has no English built-in text";
    }
}

TEST(BuiltinTexts, EveryTextIdHasAGermanText) {
    auto [german, status] = mv::IniFile::load(MENUVANE_LANG_DIR "/Deutsch.lng");
    ASSERT_TRUE(status) << status.error;
    ASSERT_TRUE(german.exists());
    for (const auto& [id, name] : mv::AllTextIds) {
        const std::optional<std::string> text = german.value(LanguageSection, std::to_string(textNumber(id)));
        EXPECT_TRUE(text && !text->empty() && *text != UseBuiltinTextValue)
            << name << " (" << textNumber(id) << ") has no text in Deutsch.lng";
    }
}

TEST(BuiltinTexts, TextsByIdAreThoseOfTheirNumbers) {
    EXPECT_EQ(GetBuiltinText(TextId::NothingToSave), GetBuiltinText(3008));
    EXPECT_EQ(GetBuiltinText(TextId::CreateWithMenuOnly), GetBuiltinText(3230));
    const MessageTable m = BuiltinMessages();
    EXPECT_EQ(MessageText(m, TextId::DirectoryMenu), "Directory Menu");
    EXPECT_EQ(MessageText(m, TextId::MenuTooDeep), "");  // beyond the message table
}
