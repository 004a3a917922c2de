/*
 * Pins the numbers of selected texts and checks that the names in AllTextIds match textName and do
 * not repeat.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/TextId.h"

using namespace mv;

TEST(TextId, NumbersAreTheShownOnes) {
    EXPECT_EQ(textNumber(TextId::NothingToSave), 3008);
    EXPECT_EQ(textNumber(TextId::DirectoryMenu), 3072);
    EXPECT_EQ(textNumber(TextId::MenuTooDeep), 3201);
    EXPECT_EQ(textNumber(TextId::CreateWithMenuOnly), 3230);
    // Texts picked by program mode or window state follow each other.
    EXPECT_EQ(textNumber(TextId::StartMenuFull), textNumber(TextId::DirectoryMenuFull) + 1);
    EXPECT_EQ(textNumber(TextId::NoStartMenu), textNumber(TextId::NoDirectoryMenu) + 1);
    // Exactly one number lies between these two.
    EXPECT_EQ(textNumber(TextId::RunMaximized), textNumber(TextId::RunNormal) + 2);
}

TEST(TextId, NamesAreThoseOfTheSource) {
    EXPECT_EQ(textName(TextId::NothingToSave), "NothingToSave");
    EXPECT_EQ(textName(TextId::CreateWithMenuOnly), "CreateWithMenuOnly");
    EXPECT_EQ(textName(static_cast<TextId>(3000)), "");  // shown nowhere
    // Inserting a name that is already there reports false, so two ids with the same name fail
    // here and the name is shown.
    std::set<std::string_view> names;
    for (const auto& [id, name] : AllTextIds) {
        EXPECT_EQ(textName(id), name);
        EXPECT_TRUE(names.insert(name).second) << name;
    }
}
