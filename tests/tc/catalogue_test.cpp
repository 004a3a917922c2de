/*
 * Tests the reader of command definition files, which turns each non-blank line into a command
 * entry or a comment entry and stops at the first malformed command line. Bytes go through
 * ParseTCinternalCommands directly, or from a file through LoadTCinternalCommands. Either way the
 * result is a Catalogue with the entries read so far and an optional error, which
 * CatalogueErrorText turns into a message using a text lookup handed in by the caller. The last
 * tests cover the two helpers that decide whether a value counts as zero.
 */
#include "tc/Catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>

#include "core/TextId.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using mv::TextId;
using mv::textNumber;
using mv::tc::Catalogue;
using mv::tc::CatalogueEntry;
using mv::tc::ParseTCinternalCommands;

namespace mv::tc {
// Has to be in the namespace of CatalogueEntry, since GoogleTest looks the printer up by the type
// of its argument.
void PrintTo(const CatalogueEntry& e, std::ostream* os) {
    *os << "{\"" << e.text << "\", " << e.image << ", " << e.indentation << "}";
}
}  // namespace mv::tc

namespace {
// The folder comes in as a macro that the build has to define as a string literal.
const std::string Fixture = std::string(MENUVANE_TEST_DATA) + "/Totalcmd.inc";

// Commands sit one level deeper than comments, indentation 1 against 0, so they appear below the
// heading before them.
CatalogueEntry command(const std::string& text) {
    return {text, "internalcommand", 1};
}
CatalogueEntry comment(const std::string& text) {
    return {text, "comment", 0};
}

// Comparing with rfind at position 0 tests for a prefix. The result is the first match, or null if
// there is none, and points into the catalogue, so it must not outlive it.
const CatalogueEntry* findEntry(const Catalogue& c, const std::string& prefix) {
    for (const auto& e : c.entries)
        if (e.text.rfind(prefix, 0) == 0) return &e;
    return nullptr;
}

// The map's at() throws for a number outside these two, so a message that asks for any other text
// makes the test fail.
std::string englishText(int number) {
    static const std::map<int, std::string> texts{
        {textNumber(TextId::ErrorInFile), "There is an error in file"},
        {textNumber(TextId::LineLabel), "Line:"}};
    return texts.at(number);
}
}  // namespace

TEST(Catalogue, ReadsTheWholeFileInOrder) {
    const Catalogue c = mv::tc::LoadTCinternalCommands(Fixture);
    ASSERT_FALSE(c.error) << c.error->lineNumber << ": " << c.error->line;
    // Every non-blank line gives one entry, nothing merged or sorted.
    EXPECT_EQ(c.entries.size(), 444u);
    // The size check above lets the test go on after a failure, so this one stops it before the
    // first entries are read by index.
    ASSERT_GE(c.entries.size(), 4u);
    EXPECT_EQ(c.entries[0],
              comment("; Command definitions for the menu editor's tests (made up, not from any product)"));
    EXPECT_EQ(c.entries[1], comment("[_________________Source_________________]"));
    EXPECT_EQ(c.entries[2], command("cm_SrcComments (Source: Show comments)"));
    EXPECT_EQ(c.entries.back(), command("cm_SrcActivateTab40 (Activate tab 40)"));

    // Odd lines of the file.
    EXPECT_EQ(*findEntry(c, "cm_EditNewFile"),
              command("cm_EditNewFile (Edit new file)"));                          // "; " after the number
    EXPECT_EQ(*findEntry(c, "cm_CopySamePanel"), command("cm_CopySamePanel ()"));  // no description
    EXPECT_EQ(*findEntry(c, "cm_RenameOnly"), command("cm_RenameOnly (Rename in place)"));  // trailing blank
    EXPECT_EQ(*findEntry(c, "cm_Delete"), command("cm_Delete (Delete files; see also the next one)"));
    EXPECT_EQ(*findEntry(c, "CD <dir"), comment("CD <directory>=-2;Switch to the given directory"));
    EXPECT_EQ(*findEntry(c, "[____User"), comment("[____User____]"));
    EXPECT_EQ(*findEntry(c, "cm_UserMenu10"), command("cm_UserMenu10 (Start tenth menu item in Start menu)"));
    // Duplicate numbers stay two entries.
    int shorts = 0;
    // Adds 1 for each entry that starts with the name. The blank at the end of the prefix keeps
    // out longer names that merely begin with cm_SrcShort.
    for (const auto& e : c.entries) shorts += e.text.rfind("cm_SrcShort ", 0) == 0;
    EXPECT_EQ(shorts, 2);
}

TEST(Catalogue, ConvertsTheCodePageToUtf8) {
    const Catalogue c = mv::tc::LoadTCinternalCommands(Fixture);
    const CatalogueEntry* e = findEntry(c, "cm_ColorConfig");
    ASSERT_NE(e, nullptr);
    // The expected bytes are UTF-8: three for the en dash and two for the accented e.
    EXPECT_EQ(e->text, "cm_ColorConfig (Colour options \xE2\x80\x93 caf\xC3\xA9)");
}

TEST(Catalogue, CommandAndCommentLines) {
    struct Case {
        const char* line;
        CatalogueEntry entry;
    };
    // A line is a command if it starts with "cm_" in any letter case once outer spaces are
    // trimmed. The number is dropped and the text after the first ";" becomes the description, so
    // "cm_Semi=1;a;b=c" gives "a;b=c". Other lines are comments, need no "=", and lose their value
    // just when it is zero: "[Misc]=10" stays whole although it ends in "0".
    const Case cases[] = {
        {"cm_SrcComments=300;Source: Show comments", command("cm_SrcComments (Source: Show comments)")},
        {"cm_Foo=12", command("cm_Foo ()")},
        {"CM_Foo=1;x", command("CM_Foo (x)")},
        {"  cm_Bar  =  7 ;  padded  ", command("cm_Bar (padded)")},
        {"cm_Baz=;no number", command("cm_Baz (no number)")},
        {"cm_Semi=1;a;b=c", command("cm_Semi (a;b=c)")},
        {"[Misc]=0", comment("[Misc]")},
        {"[Misc]=5", comment("[Misc]=5")},
        {"[Misc]", comment("[Misc]")},
        {"[Misc]=10", comment("[Misc]=10")},
        {"\tcm_Tab=1;x", comment("\tcm_Tab=1;x")},  // only spaces are trimmed
    };
    for (const auto& c : cases) {
        const Catalogue got = ParseTCinternalCommands(std::string(c.line) + "\r\n");
        ASSERT_FALSE(got.error) << c.line;
        // Stops before entries[0] is read if the line gave no entry.
        ASSERT_EQ(got.entries.size(), 1u) << c.line;
        EXPECT_EQ(got.entries[0], c.entry) << c.line;
    }
}

TEST(Catalogue, LineEnds) {
    // CR, CRLF and LF all end a line; a last line without a line end counts.
    const Catalogue c = ParseTCinternalCommands("[A]=0\rcm_A=1;a\r\ncm_B=2;b\n[B]=0");
    ASSERT_FALSE(c.error);
    EXPECT_EQ(c.entries, (std::vector<CatalogueEntry>{comment("[A]"), command("cm_A (a)"),
                                                      command("cm_B (b)"), comment("[B]")}));
}

TEST(Catalogue, FormatErrorStopsWithLineNumber) {
    struct Case {
        const char* bytes;
        long line;
        const char* text;
        std::size_t entriesBefore;
    };
    const Case cases[] = {
        {"[A]=0\r\n   \r\n\r\n  cm_Foo  \r\ncm_After=1;x\r\n", 4, "cm_Foo",
         1},                                             // no "=", blank lines counted
        {"cm_A=1;a\r\ncm_B;x=2\r\n", 2, "cm_B;x=2", 1},  // "=" after ";"
        {"cm_C=\r\n", 1, "cm_C=", 0},                    // "=" last, no ";"
        {"cm_\r\n", 1, "cm_", 0},
    };
    for (const auto& c : cases) {
        const Catalogue got = ParseTCinternalCommands(c.bytes);
        ASSERT_TRUE(got.error) << c.bytes;
        EXPECT_EQ(got.error->lineNumber, c.line) << c.bytes;
        EXPECT_EQ(got.error->line, c.text) << c.bytes;
        EXPECT_EQ(got.entries.size(), c.entriesBefore) << c.bytes;
    }
}

TEST(Catalogue, ErrorInTheMiddleOfARealFileKeepsTheEntriesBefore) {
    mv::test::TempDir dir;
    std::string bytes = mv::test::TempDir::readFile(Fixture);
    const auto at = bytes.find("cm_Delete=");
    ASSERT_NE(at, std::string::npos);
    // The inserted text brings its own line end, so the cm_Delete line itself stays intact behind
    // it.
    bytes.insert(at, "cm_Broken no equals sign\r\n");
    // Line numbers start at 1, so the number is one more than the count of line feeds before the
    // insertion point.
    const long expectedLine = 1 + static_cast<long>(std::count(bytes.begin(), bytes.begin() + at, '\n'));
    const std::string path = dir.write("TOTALCMD.INC", bytes);

    const Catalogue c = mv::tc::LoadTCinternalCommands(path);
    ASSERT_TRUE(c.error);
    EXPECT_EQ(c.error->lineNumber, expectedLine);
    EXPECT_EQ(c.entries.back(), command("cm_MkDir (Make directory)"));
    // The file name follows the text with nothing in between, so a blank there has to be part of
    // the translated text, as in the German sample further down.
    EXPECT_EQ(mv::tc::CatalogueErrorText(*c.error, "C:\\TC\\TOTALCMD.INC", englishText),
              "There is an error in fileC:\\TC\\TOTALCMD.INC\nLine:" + std::to_string(expectedLine) +
                  "\ncm_Broken no equals sign\n");
}

TEST(Catalogue, EmptyOrMissingFileIsAnErrorAtLineZero) {
    mv::test::TempDir dir;
    const std::string empty = dir.write("empty.inc", "");
    // An empty file is an error without a reason or a line text, which leaves the last row of the
    // message blank. A file of blank lines, in contrast, is no error.
    const Catalogue c = mv::tc::LoadTCinternalCommands(empty);
    ASSERT_TRUE(c.error);
    EXPECT_TRUE(c.entries.empty());
    EXPECT_EQ(mv::tc::CatalogueErrorText(*c.error, empty, englishText),
              "There is an error in file" + empty + "\nLine:0\n\n");

    // A file that cannot be read says why.
    fs::create_directory(dir.file("folder.inc"));
    // One path does not exist and the other is a folder, so both fail on reading. The wording of
    // the reason is not fixed here, and the message is compared with whatever reason was reported.
    for (const std::string& path : {dir.file("missing.inc"), dir.file("folder.inc")}) {
        const Catalogue failed = mv::tc::LoadTCinternalCommands(path);
        ASSERT_TRUE(failed.error) << path;
        EXPECT_TRUE(failed.entries.empty());
        EXPECT_FALSE(failed.error->reason.empty());
        EXPECT_EQ(mv::tc::CatalogueErrorText(*failed.error, path, englishText),
                  "There is an error in file" + path + "\nLine:0\n" + failed.error->reason + "\n");
    }

    // A file of blank lines reads without error and gives nothing.
    const Catalogue blanks = ParseTCinternalCommands("   \r\n\r\n");
    EXPECT_FALSE(blanks.error);
    EXPECT_TRUE(blanks.entries.empty());
}

TEST(Catalogue, ErrorTextComesFromTheTextLookup) {
    // The reason is empty, so the text of the line takes the third row of the message.
    const mv::tc::CatalogueError error{12, "cm_X", {}};
    const auto german = [](int n) {
        return n == textNumber(TextId::ErrorInFile) ? std::string("Fehler in Datei ")
                                                    : std::string("Zeile: ");
    };
    EXPECT_EQ(mv::tc::CatalogueErrorText(error, "a.inc", german), "Fehler in Datei a.inc\nZeile: 12\ncm_X\n");
}

TEST(StripZeroValue, Table) {
    // Two conditions must hold before the value is cut off: the last character is "0", and the
    // text after the last "=" reads as the number 0. "0.50" meets the first but reads as 0.5, so
    // it stays. With "=0" nothing is left.
    const std::pair<const char*, const char*> cases[] = {
        {"[________UserMenu________]=0", "[________UserMenu________]"},
        {"[Misc]=10", "[Misc]=10"},
        {"[Misc]= 0", "[Misc]"},
        {"[Misc]=00", "[Misc]"},
        {"[Misc]=-0", "[Misc]"},
        {"[Misc]=0.0", "[Misc]"},
        {"[Misc]=abc0", "[Misc]"},  // not a number: reads as 0
        {"[Misc]=0.50", "[Misc]=0.50"},
        {"a=b=0", "a=b"},  // the last "=" counts
        {"no equals 0", "no equals 0"},
        {"=0", ""},
        {"", ""},
        {"[Misc]=0 ", "[Misc]=0 "},  // last character is not "0"
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(mv::tc::StripZeroValue(in), out) << in;
}

TEST(LenientNumber, Table) {
    // The longest numeric start counts, so "12abc" gives 12 and "2e", an exponent without digits,
    // gives 2. Hexadecimal is not read: "0x10" stops after its first 0.
    const std::pair<const char*, double> cases[] = {
        {"12", 12}, {"12abc", 12},   {"-3", -3}, {"+4", 4}, {"1.5x", 1.5}, {".5", 0.5}, {"2e3", 2000},
        {"2e", 2},  {"1e-99999", 0}, {"abc", 0}, {"", 0},   {"-", 0},      {"0x10", 0}, {"1e999999", 0},
    };
    for (const auto& [in, value] : cases) {
        // The 0 in the table is not used for this input. A number too large for a double must
        // differ from 0, whatever value it gets.
        if (std::string(in) == "1e999999")
            EXPECT_NE(mv::tc::LenientNumber(in), 0.0);  // out of range still reads as "not 0"
        else
            EXPECT_DOUBLE_EQ(mv::tc::LenientNumber(in), value) << in;
    }
}
