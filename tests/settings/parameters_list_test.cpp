/*
 * Checks the list of command parameters kept as numbered keys in the [ParametersList] section of
 * an ini file. An entry has two forms: the stored value, with blanks between placeholder and
 * description, and the list line, with a tab there. The tests cover reading, writing and
 * conversion between the forms, including the default list that a read stores when the section
 * holds no entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/Profile.h"
#include "settings/ParametersList.h"
#include "support/TempDir.h"

using namespace mv;
using namespace mv::settings;

TEST(ParametersList, DefaultListIsWrittenWhenThereIsNone) {
    test::TempDir dir;
    const std::string file = dir.write("veltrix editors.ini", "[Common]\r\nLastFile=x\r\n");
    Status status;
    const auto captions = ReadParametersList(file, &status);
    ASSERT_TRUE(status);
    ASSERT_EQ(captions.size(), 25u);
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "-"), 5);
    EXPECT_EQ(captions[0], "?\tas the first parameter: invokes dialog to enter parameters.");
    // Captions count from 0 and keys from 1, so captions[1] is Parameter2. The two blanks of the
    // stored value become one tab.
    EXPECT_EQ(captions[1], "%P\tinserts actual source path.");
    EXPECT_EQ(captions[15], "-");
    EXPECT_EQ(captions[16], "-");
    EXPECT_EQ(captions[24], "%d\tshort file names without path, ( DOS chr set ).");
    EXPECT_EQ(ReadIniKey("ParametersList", "Parameter2", "", file), "%P  inserts actual source path.");
    EXPECT_EQ(ReadIniKey("ParametersList", "Parameter21", "", file),
              "%F  long file names without path, e.g. Long name.exe");
    EXPECT_EQ(ReadIniKey("Common", "LastFile", "", file), "x");

    // Written once, read as is afterwards.
    const std::string bytes = dir.read("veltrix editors.ini");
    // The second read has to find the stored entries and leave the file byte for byte as it was.
    EXPECT_EQ(ReadParametersList(file), captions);
    EXPECT_EQ(dir.read("veltrix editors.ini"), bytes);
}

TEST(ParametersList, ReadingStopsAtAGapOrTheEndMarker) {
    test::TempDir dir;
    // Parameter4 is absent, so reading ends after three entries and Parameter5 is not reached. An
    // entry without a description still gets its tab.
    const std::string file = dir.write("veltrix editors.ini",
                                       "[ParametersList]\r\nParameter1=%P   path\r\nParameter2=separator\r\n"
                                       "Parameter3=%N\r\nParameter5=%T target\r\n");
    EXPECT_EQ(ReadParametersList(file), (std::vector<std::string>{"%P\tpath", "-", "%N\t"}));

    // Separators are recognised with blanks around them and in any case. The end marker is not
    // returned itself and hides Parameter4 behind it.
    dir.write(
        "veltrix editors.ini",
        "[ParametersList]\r\nParameter1= - \r\nParameter2=SEPARATOR\r\nParameter3=EndOfParametersList\r\n"
        "Parameter4=%T target\r\n");
    EXPECT_EQ(ReadParametersList(file), (std::vector<std::string>{"-", "-"}));
}

TEST(ParametersList, ListThatCannotBeStoredIsEmpty) {
    test::TempDir dir;
    Status status;
    // The folder does not exist, so the default list cannot be written. The caller then gets an
    // empty list and a failed status, not the defaults.
    EXPECT_TRUE(ReadParametersList(dir.file("no folder/veltrix editors.ini"), &status).empty());
    EXPECT_FALSE(status);
}

TEST(ParametersList, EditorOkReplacesTheSection) {
    test::TempDir dir;
    const std::string file =
        dir.write("veltrix editors.ini",
                  "[ParametersList]\r\nParameter1=%P path\r\nParameter2=-\r\nParameter3=%N\r\n"
                  "Parameter5=stale\r\n[Common]\r\nLastFile=x\r\n");
    // The old section is dropped as a whole, so Parameter5=stale does not survive, and the new one
    // is placed after [Common]. Values ending in a blank are written in quotes: the line %T plus
    // tab is stored as "%T ".
    ASSERT_TRUE(WriteParametersList(file, {"%N\tname", "-", "%T\t"}));
    EXPECT_EQ(dir.read("veltrix editors.ini"),
              "[Common]\r\nLastFile=x\r\n[ParametersList]\r\nParameter1=%N name\r\nParameter2=\"- \"\r\n"
              "Parameter3=\"%T \"\r\n");
    EXPECT_EQ(ReadParametersList(file), (std::vector<std::string>{"%N\tname", "-", "%T\t"}));

    // An emptied list comes back as the default list.
    ASSERT_TRUE(WriteParametersList(file, {}));
    EXPECT_EQ(ReadIniKey("ParametersList", "Parameter1", "<missing>", file), "<missing>");
    EXPECT_EQ(ReadParametersList(file).size(), 25u);
}

TEST(ParametersList, FormsOfAnEntry) {
    struct Case {
        const char* stored;
        const char* caption;
    };
    // The first run of blanks splits placeholder from description, and blanks at the end are
    // dropped. Only a single dash or the word separator makes a separator, so -- is an ordinary
    // placeholder.
    const Case captions[] = {
        {"%P  inserts actual source path.", "%P\tinserts actual source path."},
        {"%P", "%P\t"},
        {"%N   the name  ", "%N\tthe name"},
        {"-", "-"},
        {" - ", "-"},
        {"Separator", "-"},
        {"--", "--\t"},
    };
    for (const auto& c : captions) EXPECT_EQ(ParameterCaption(c.stored), c.caption) << c.stored;

    // A separator has several forms: this function adds a tab to the dash, ParameterCaption
    // returns it bare, and StoredValueFromListLine adds a blank. The last one must still be
    // recognised as a separator when read back.
    EXPECT_EQ(DefaultListLine("-"), "-\t");
    EXPECT_EQ(DefaultListLine("%%  inserts the percent-sign."), "%%\tinserts the percent-sign.");
    EXPECT_EQ(ListLineFromText("%N   a description"), "%N\ta description");
    EXPECT_EQ(ListLineFromText("%N"), "%N\t");
    EXPECT_EQ(ListLineFromText(""), "\t");
    EXPECT_EQ(TextFromListLine("%N\ta description"), "%N a description");
    EXPECT_EQ(TextFromListLine("%P\t"), "%P ");
    EXPECT_EQ(StoredValueFromListLine("-"), "- ");
    EXPECT_TRUE(IsParameterSeparator(StoredValueFromListLine("-")));
    // The placeholder is what stands before the tab, or the whole caption if it has none.
    EXPECT_EQ(PlaceholderOfCaption("%P\tinserts actual source path."), "%P");
    EXPECT_EQ(PlaceholderOfCaption("%P\t"), "%P");
    EXPECT_EQ(PlaceholderOfCaption("%P"), "%P");
}

TEST(ParametersList, DefaultListOverwritesOnlyItsKeys) {
    test::TempDir dir;
    const std::string file =
        dir.write("veltrix editors.ini", "[ParametersList]\r\nParameter2=mine\r\nParameter26=extra\r\n");
    // Unlike WriteParametersList, this sets keys one by one: Parameter2 is overwritten, while
    // Parameter26, just past the 25 defaults, keeps its value.
    ASSERT_TRUE(WriteDefaultParametersList(file));
    EXPECT_EQ(ReadIniKey("ParametersList", "Parameter2", "", file), "%P  inserts actual source path.");
    EXPECT_EQ(ReadIniKey("ParametersList", "Parameter26", "", file), "extra");
    EXPECT_EQ(ReadIniKey("ParametersList", "Parameter25", "", file),
              "%d  short file names without path, ( DOS chr set ).");
}
