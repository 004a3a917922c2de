/*
 * Checks that TextBeforeChar trims its result and takes the whole text when the character is
 * missing.
 */
#include <gtest/gtest.h>

#include "core/Text.h"

TEST(Text, TextBeforeChar) {
    EXPECT_EQ(mv::TextBeforeChar("  notepad.exe /p  x", '/'), "notepad.exe");
    EXPECT_EQ(mv::TextBeforeChar("  abc  ", '/'), "abc");
}
