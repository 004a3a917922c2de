// Writing keys and deleting sections, on files given as bytes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Encoding.h"
#include "core/IniFile.h"
#include "core/Text.h"

using mv::IniFile;

namespace {

// One row drives one write: before is parsed as a whole file, section, key and value go to a
// single call, and after is the entire file expected back. Comparing whole files instead of the
// one line makes a stray change to a neighbour, a blank line or a line break fail as well.
struct WriteCase {
    const char* name;
    std::string before;
    std::string section;
    std::string key;
    // nullopt asks for the key to be removed, while an empty string is a value like others: the
    // row with "" expects the line "k=" to stay.
    std::optional<std::string> value;
    std::string after;
};

// googletest finds this overload through the namespace of WriteCase, so it has to stay beside the
// type. A failing row is then shown by its name and not as a dump of its bytes.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class IniWrite : public testing::TestWithParam<WriteCase> {};

// The rows fix how line breaks are chosen. A replaced line keeps its own; a new line takes the
// more frequent kind in the file, so one CRLF against two LF gives LF, and one against one gives
// CRLF, as does a file with no breaks. In the row where a CR ends the file, the break added after
// "k=a\r" is CRLF although the file uses LF: a lone LF would pair up with that CR and take it out
// of the value.
const WriteCase writeCases[] = {
    {"replaced in place", "[s]\r\na=1\r\nk=old\r\nb=2\r\n", "s", "k", "new",
     "[s]\r\na=1\r\nk=new\r\nb=2\r\n"},
    {"replaced line keeps its own LF", "[s]\r\nk=old\nb=2\r\n", "s", "k", "new", "[s]\r\nk=new\nb=2\r\n"},
    {"replaced key keeps its letter case", "[User]\r\nMENU1=old\r\n", "user", "menu1", "new",
     "[User]\r\nMENU1=new\r\n"},
    {"replaced line loses blanks around the equals sign", "[s]\r\n  k  =  old  \r\n", "s", "k", "new",
     "[s]\r\nk=new\r\n"},
    {"first of duplicate keys replaced", "[s]\r\nk=1\r\nk=2\r\n", "s", "k", "3", "[s]\r\nk=3\r\nk=2\r\n"},
    {"first of duplicate sections written", "[s]\r\na=1\r\n[s]\r\nk=2\r\n", "s", "k", "3",
     "[s]\r\na=1\r\nk=3\r\n[s]\r\nk=2\r\n"},
    {"empty text written as an empty key", "[s]\r\nk=old\r\n", "s", "k", "", "[s]\r\nk=\r\n"},
    {"value with blanks at its ends written in quotes", "[s]\r\n", "s", "k", "  two blanks  ",
     "[s]\r\nk=\"  two blanks  \"\r\n"},
    {"value with inner blanks written as given", "[s]\r\n", "s", "k", "two  blanks",
     "[s]\r\nk=two  blanks\r\n"},
    {"new key after the section's last line", "[s]\r\na=1\r\n\r\n[t]\r\nb=2\r\n", "s", "k", "v",
     "[s]\r\na=1\r\nk=v\r\n\r\n[t]\r\nb=2\r\n"},
    {"new key after a comment ending the section", "[s]\r\na=1\r\n;note\r\n[t]\r\n", "s", "k", "v",
     "[s]\r\na=1\r\n;note\r\nk=v\r\n[t]\r\n"},
    {"new key in an empty section", "[s]\r\n[t]\r\n", "s", "k", "v", "[s]\r\nk=v\r\n[t]\r\n"},
    {"new key in the last section without final line break", "[s]\r\na=1", "s", "k", "v",
     "[s]\r\na=1\r\nk=v\r\n"},
    {"new section at the end", "[a]\r\nx=1\r\n\r\n", "user", "menu1", "v",
     "[a]\r\nx=1\r\n\r\n[user]\r\nmenu1=v\r\n"},
    {"new section after a missing final line break", "[a]\r\nx=1", "user", "menu1", "v",
     "[a]\r\nx=1\r\n[user]\r\nmenu1=v\r\n"},
    {"new file", "", "user", "menu1", "v", "[user]\r\nmenu1=v\r\n"},
    {"a CR ending the file stays text", "[s]\nk=a\r", "s", "n", "1", "[s]\nk=a\r\r\nn=1\n"},
    {"LF file gets LF lines", "[a]\nx=1\n", "a", "y", "2", "[a]\nx=1\ny=2\n"},
    {"mostly LF file gets LF lines", "[a]\r\nx=1\nz=3\n", "b", "y", "2", "[a]\r\nx=1\nz=3\n[b]\ny=2\n"},
    {"tie gives CRLF", "[a]\r\nx=1\n", "b", "y", "2", "[a]\r\nx=1\n[b]\r\ny=2\r\n"},
    {"no value removes the key", "[s]\r\na=1\r\nk=v\r\nb=2\r\n", "s", "K", std::nullopt,
     "[s]\r\na=1\r\nb=2\r\n"},
    {"no value for a missing key changes nothing", "[s]\r\na=1", "s", "k", std::nullopt, "[s]\r\na=1"},
    {"no value for a missing section changes nothing", "[s]\r\na=1\r\n", "t", "k", std::nullopt,
     "[s]\r\na=1\r\n"},
    {"unclosed header bounds the section", "[s]\r\na=1\r\n[Left\r\np=1\r\n", "s", "k", "v",
     "[s]\r\na=1\r\nk=v\r\n[Left\r\np=1\r\n"},
    {"glued header is not a section", "[a]\r\nx=0000[user]\r\n", "user", "menu1", "v",
     "[a]\r\nx=0000[user]\r\n[user]\r\nmenu1=v\r\n"},
    {"value with quotes and equals signs", "[s]\r\n", "s", "param1", "\"%P\" a=b",
     "[s]\r\nparam1=\"%P\" a=b\r\n"},
};

TEST_P(IniWrite, ChangesOnlyItsLine) {
    const WriteCase& c = GetParam();
    IniFile ini = IniFile::fromBytes(c.before);
    // The test is on whether a value is present, not on its text, so a row with an empty string
    // takes the first call and only nullopt takes the second. The view borrows from the row, which
    // outlives the call.
    const mv::Status status = c.value ? ini.write(c.section, c.key, std::string_view(*c.value))
                                      : ini.write(c.section, c.key, std::nullopt);
    // Success is required in each row, including those that remove a key or name a section that
    // isn't there: nothing to remove is no error.
    ASSERT_TRUE(status) << status.error;
    EXPECT_EQ(ini.toBytes(), c.after);
    // The flag has to follow the bytes, not the fact that write was called. Removing a missing key
    // from "[s]\r\na=1" succeeds, adds no final line break and must leave it false.
    EXPECT_EQ(ini.modified(), c.before != c.after);
}

// The tests are numbered by the row's position, so a row put in the middle shifts the numbers
// after it; the row's name is the steadier way to find a failure.
INSTANTIATE_TEST_SUITE_P(Cases, IniWrite, testing::ValuesIn(writeCases));

TEST(IniWriteThenRead, QuotedValuesComeBackWithTheirQuotes) {
    // A read trims blanks and takes one pair of quotes off a whole value; a
    // value that has either gets one more pair when written, in every kind of
    // file, and comes back exactly.
    const std::string values[] = {
        "\"%L\" \"%T\\\"", "\"C:\\My Folder\"", "'x'", "\"\"",     "\"\u0424\"", "  \"padded\"  ",
        "\"unbalanced",    "a \"b\" c",         " -x", ". . . . ", "   ",        "\t\"tabbed\"\t",
        "\u0424 "};
    const std::string files[] = {"", "\xEF\xBB\xBF", std::string("\xFF\xFE", 2)};
    for (const std::string& before : files) {
        for (const std::string& value : values) {
            SCOPED_TRACE(value);
            IniFile ini = IniFile::fromBytes(before);
            ASSERT_TRUE(ini.write("s", "k", value));
            const std::string& expected = value;
            EXPECT_EQ(ini.read("s", "k", ""), expected);
            // Parsing the output again proves that the quotes are in the bytes; the read before it
            // could be answered from what the object holds in memory.
            IniFile reread = IniFile::fromBytes(ini.toBytes());
            EXPECT_EQ(reread.read("s", "k", ""), expected);
            // replaceSection must add quotes by the same rule as write, so each value also goes
            // through it into a second section and through one more parse.
            ASSERT_TRUE(reread.replaceSection("t", {{"k", value}}));
            EXPECT_EQ(IniFile::fromBytes(reread.toBytes()).read("t", "k", ""), expected);
        }
    }
    // The round trips would also pass with some other way of quoting, so this pins the bytes for
    // one value. "%L" "%T\" begins and ends with a quote, and its line therefore shows two quotes
    // at the start and two at the end.
    IniFile ini = IniFile::fromBytes("[s]\r\n");
    ASSERT_TRUE(ini.write("s", "param1", "\"%L\" \"%T\\\""));
    EXPECT_EQ(ini.toBytes(), "[s]\r\nparam1=\"\"%L\" \"%T\\\"\"\r\n");
    EXPECT_EQ(ini.read("s", "param1", ""), "\"%L\" \"%T\\\"");
}

TEST(IniWriteThenRead, ValuesComeBackAsWritten) {
    IniFile ini = IniFile::fromBytes("[s]\r\nk=old\r\n");
    ASSERT_TRUE(ini.write("s", "k", "  padded  "));
    EXPECT_EQ(ini.read("s", "k", ""), "  padded  ");
    ASSERT_TRUE(ini.write("s", "new", "1"));
    // Key and section match whatever their letter case, so this replaces the line made just
    // before. That line keeps its first spelling, and the file ends up with a single "new=2".
    ASSERT_TRUE(ini.write("S", "NEW", "2"));
    EXPECT_EQ(ini.read("s", "new", ""), "2");
    EXPECT_EQ(ini.toBytes(), "[s]\r\nk=\"  padded  \"\r\nnew=2\r\n");
    // Taking out the first key moves the line of the second one up; the last read checks that it
    // is still found there.
    ASSERT_TRUE(ini.write("s", "k", std::nullopt));
    EXPECT_EQ(ini.read("s", "k", "gone"), "gone");
    EXPECT_EQ(ini.read("s", "new", ""), "2");
}

TEST(IniDeleteSection, RemovesEveryCopyAndNothingElse) {
    // Three headers name the same section: [user], [USER] and "[ user ]  trailing", so blanks
    // inside the brackets and text behind them don't count. The blank line before [Left] belongs
    // to the first copy and goes with it, while the two Left sections must both stay, though they
    // too differ only in case.
    IniFile ini = IniFile::fromBytes(
        "; top\r\n[user]\r\nmenu1=a\r\n\r\n[Left]\r\npath=c:\\\r\n[USER]\r\nmenu1=stale\r\n[left]\r\nx=1\r\n"
        "[ user ]  trailing\r\nmenu2=b");
    ini.deleteSection("User");
    EXPECT_TRUE(ini.modified());
    EXPECT_EQ(ini.toBytes(), "; top\r\n[Left]\r\npath=c:\\\r\n[left]\r\nx=1\r\n");
    EXPECT_FALSE(ini.hasSection("user"));

    // The stale copy must not come back as the one that is read.
    ASSERT_TRUE(ini.write("user", "menu1", "new"));
    EXPECT_EQ(ini.read("user", "menu1", ""), "new");
    EXPECT_EQ(ini.toBytes(), "; top\r\n[Left]\r\npath=c:\\\r\n[left]\r\nx=1\r\n[user]\r\nmenu1=new\r\n");
}

TEST(IniDeleteSection, MissingSectionChangesNothing) {
    IniFile ini = IniFile::fromBytes("[a]\r\nx=1");
    // Deleting what isn't there must not tidy up either: the last line stays without a line break.
    ini.deleteSection("user");
    EXPECT_FALSE(ini.modified());
    EXPECT_EQ(ini.toBytes(), "[a]\r\nx=1");
}

TEST(IniDeleteSection, ThenWriteAppendsAtTheEnd) {
    IniFile ini = IniFile::fromBytes("[user]\r\nmenu1=a\r\n[Other]\r\nx=1\r\n");
    // The old position isn't remembered. [user] stood first, and the write after the deletion puts
    // it behind [Other], as for a section that was never in the file.
    ini.deleteSection("user");
    ASSERT_TRUE(ini.write("user", "menu1", "b"));
    EXPECT_EQ(ini.toBytes(), "[Other]\r\nx=1\r\n[user]\r\nmenu1=b\r\n");
}

// --- structure injection -------------------------------------------------

struct RefusedCase {
    const char* name;
    std::string section;
    std::string key;
    // nullopt stands for a removal, and the row that uses it shows that the key is checked even
    // when nothing would be written.
    std::optional<std::string> value;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class IniRefused : public testing::TestWithParam<RefusedCase> {};

// Each text would break the file's structure or its encoding if written as it is. The value
// "a\n[evil]" would put a header on a line of its own, and the key "a=b" with value "v" would give
// "a=b=v", which reads as key a. Texts holding a NUL are built with an explicit length, because a
// string made from the bare literal would end at the NUL.
const RefusedCase refusedCases[] = {
    {"LF in value", "user", "menu1", "a\n[evil]"},
    {"CR in value", "user", "menu1", "a\rb"},
    {"NUL in value", "user", "menu1", std::string("a\0b", 3)},
    {"LF in key", "user", "menu1\nx", "v"},
    {"CR in key", "user", "a\r", "v"},
    {"NUL in key", "user", std::string("a\0", 2), "v"},
    {"equals sign in key", "user", "a=b", "v"},
    {"key starting with a bracket", "user", "[evil]", "v"},
    {"key starting with a bracket after blanks", "user", "  [x", "v"},
    {"empty key", "user", "", "v"},
    {"blank key", "user", "   ", "v"},
    {"key read as a comment", "user", ";menu1", "v"},
    {"key read as a hash comment", "user", "#menu1", "v"},
    {"LF in section", "user\n[x", "menu1", "v"},
    {"CR in section", "us\rer", "menu1", "v"},
    {"NUL in section", std::string("us\0er", 5), "menu1", "v"},
    {"bracket in section", "user]x", "menu1", "v"},
    {"invalid UTF-8", "user", "menu1", "\xC3"},
    {"key removal with a line break", "user", "a\nb", std::nullopt},
};

TEST_P(IniRefused, LeavesTheFileAlone) {
    const RefusedCase& c = GetParam();
    const std::string before = "[user]\r\nmenu1=a\r\n";
    IniFile ini = IniFile::fromBytes(before);
    // Kept in a variable because write and validateIniWrite both get it. It only views the text in
    // the row.
    const std::optional<std::string_view> value =
        c.value ? std::optional<std::string_view>(*c.value) : std::nullopt;
    const mv::Status status = ini.write(c.section, c.key, value);
    EXPECT_FALSE(status);
    EXPECT_FALSE(status.error.empty());
    // The check that needs no file must agree with write, so a caller can ask it beforehand and
    // get the same verdict.
    EXPECT_FALSE(mv::validateIniWrite(c.section, c.key, value));
    EXPECT_EQ(ini.toBytes(), before);
    EXPECT_FALSE(ini.modified());

    // The first entry is valid on purpose: in rows with a bad key or value the refusal comes from
    // the second one, and by then neither the old section may be gone nor "menu1=ok" written. So
    // all entries have to be checked before the first change. In the removal row the value becomes
    // "", and the line break in the key is still enough to refuse it.
    const mv::Status replaced =
        ini.replaceSection(c.section, {{"menu1", "ok"}, {c.key, c.value.value_or("")}});
    EXPECT_FALSE(replaced);
    EXPECT_EQ(ini.toBytes(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniRefused, testing::ValuesIn(refusedCases));

TEST(IniRefusedMessages, NameTheProblem) {
    const mv::Status s = mv::validateIniWrite("user", "menu1", "a\r\nb");
    EXPECT_NE(s.error.find("line break"), std::string::npos) << s.error;
    EXPECT_NE(mv::validateIniWrite("us]er", "k", "v").error.find("]"), std::string::npos);
    // Equals signs, semicolons, brackets, tabs and quotes are fine inside a value, although a key
    // may not contain "=" or begin with "[" or ";".
    EXPECT_TRUE(mv::validateIniWrite("user", "menu1", "a=b ; [c] \t\"d\""));
    EXPECT_TRUE(mv::validateIniWrite("user", "menu1", std::nullopt));
}

// --- replaceSection --------------------------------------------------------

using Entries = std::vector<std::pair<std::string, std::string>>;

// The slow way the fast one must match byte for byte.
std::string deleteThenWrite(const std::string& before, const std::string& section, const Entries& entries) {
    IniFile ini = IniFile::fromBytes(before);
    ini.deleteSection(section);
    // Entries are written in order, so a repeated key replaces the earlier line: menu1 followed by
    // MENU1 leaves one line, "menu1=Again", in the first place. An empty list writes nothing, not
    // even a header. EXPECT is used because ASSERT can't be used in a function that returns a
    // value.
    for (const auto& [key, value] : entries) EXPECT_TRUE(ini.write(section, key, value));
    return ini.toBytes();
}

TEST(IniReplaceSection, SameBytesAsDeleteThenWrite) {
    const Entries menu = {{"menu1", "Notepad"}, {"cmd1", "notepad.exe"},
                          {"param1", ""},       {"menu2", "-Tools"},
                          {"menu3", "--"},      {"menu4", "\"quoted\""},
                          {"MENU1", "Again"},   {"cmd5", "\u0424\u043e\u0442\u043e \u4e2d"}};
    // No file here mixes line breaks, and that matters: replaceSection goes by the section's own
    // kind, write by the whole file's, so an LF section in a mostly CRLF file would come out
    // differently. The last entry is "[a]" and CRLF in UTF-16LE: two bytes of mark and five
    // characters of two bytes make the 12.
    const std::string files[] = {
        "",
        "[user]\r\nmenu1=old\r\n",
        "[a]\r\nx=1\r\n[user]\r\nmenu1=old\r\ncmd1=x\r\n\r\n[b]\r\ny=2\r\n[User]\r\nmenu9=stale\r\n",
        "[a]\nx=1\n[user]\nmenu1=old\n",
        "[a]\r\nx=1",
        "[user]\r\nmenu1=only",
        "[a]\r\nx=1\r\n\r\n\r\n",
        "\xEF\xBB\xBF[a]\r\nx=1\r\n",
        std::string("\xFF\xFE[\0a\0]\0\r\0\n\0", 12),
    };
    for (const std::string& before : files) {
        // The full menu, no entries at all, which must equal a plain deletion, and a single entry.
        for (const Entries& entries : {menu, Entries{}, Entries{{"menu1", "x"}}}) {
            IniFile ini = IniFile::fromBytes(before);
            ASSERT_TRUE(ini.replaceSection("user", entries));
            EXPECT_EQ(ini.toBytes(), deleteThenWrite(before, "user", entries)) << before;
        }
    }
}

TEST(IniReplaceSection, TheSameSectionWrittenAgainGivesTheSameBytes) {
    // The section keeps its own line end: one taken from the whole file would
    // flip once a section that shrank no longer holds the majority.
    struct Case {
        std::string before;
        std::string newline;  // of the section written
    };
    // The first file has five CRLF against three LF. Rewriting [user] with one key leaves it two
    // lines, so the count turns to two against three, and a choice by the whole file would switch
    // to LF on the second pass. The second file is the reverse: an LF section where CRLF leads by
    // five to four.
    const Case cases[] = {
        {"[A]\na=1\nb=2\n[user]\r\nmenu1=x\r\nunused=1\r\nother=2\r\nmore=3\r\n", "\r\n"},
        {"[A]\r\na=1\r\nb=2\r\n[user]\nmenu1=x\nunused=1\nother=2\nmore=3\n[B]\r\nc=3\r\n", "\n"},
        // A section with as many of each, or none, takes the file's.
        {"[A]\na=1\nb=2\n[user]\r\nmenu1=x\n", "\n"},
        {"[A]\na=1\nb=2\n[user]", "\n"},
        {"[A]\na=1\n", "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        IniFile first = IniFile::fromBytes(c.before);
        ASSERT_TRUE(first.replaceSection("user", {{"menu1", "x"}}));
        const std::string once = first.toBytes();
        // The rewritten section stands at the end even where [B] followed it, and the keys not
        // passed in are gone.
        EXPECT_TRUE(once.ends_with("[user]" + c.newline + "menu1=x" + c.newline));
        IniFile second = IniFile::fromBytes(once);
        ASSERT_TRUE(second.replaceSection("user", {{"menu1", "x"}}));
        EXPECT_EQ(second.toBytes(), once);
    }
}

TEST(IniReplaceSection, ReadsBackAndKeepsTheRest) {
    IniFile ini = IniFile::fromBytes("[user]\r\nmenu1=old\r\ncmd1=x\r\n[b]\r\ny=2\r\n");
    // The new entries replace the section and aren't merged into it, so cmd1 has to read as absent
    // afterwards.
    ASSERT_TRUE(ini.replaceSection("user", {{"menu1", "new"}, {"menu2", "-"}}));
    EXPECT_EQ(ini.read("user", "menu1", ""), "new");
    EXPECT_EQ(ini.read("user", "cmd1", "absent"), "absent");
    EXPECT_EQ(ini.toBytes(), "[b]\r\ny=2\r\n[user]\r\nmenu1=new\r\nmenu2=-\r\n");
}

}  // namespace

namespace {

// After any mix of changes, the object must read exactly like its own bytes
// parsed afresh: catches lookups answered from a stale index.
TEST(IniChanges, ReadLikeTheirOwnBytes) {
    // Lines that are easy to index wrongly: one name in two letter cases, a header without its
    // closing bracket, a header glued to a value, and a key inside a comment. The section "new"
    // and the key "k" occur in none of them, so lookups that miss are covered too.
    const std::vector<std::string> pool = {"[user]",  "[User]",  "[DirMenu]",    "[other",
                                           "menu1=a", "MENU1=b", "cmd1=x",       "; c=1",
                                           "",        "  ",      "x=0000[user]", "key2=v"};
    const std::vector<std::string> sections = {"user", "DirMenu", "other", "new"};
    const std::vector<std::string> keys = {"menu1", "cmd1", "key2", "x", "k"};
    // A fixed seed repeats the same rounds on each run of a build, so the round and op printed
    // with a failure are enough to get back to it.
    unsigned seed = 12345;
    auto next = [&](std::size_t n) {
        seed = seed * 1103515245u + 12345u;
        // Gives 0 to n - 1, so n must not be 0. The upper bits are taken because the low bits of
        // such a generator repeat after a short cycle.
        return static_cast<std::size_t>((seed >> 16) % n);
    };
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        for (std::size_t i = 0, n = next(12); i < n; ++i)
            bytes += pool[next(pool.size())] + (next(3) ? "\r\n" : "\n");
        // Only the LF is dropped, so a CRLF line leaves a lone CR at the end of the file, which
        // must count as text.
        if (next(2) && !bytes.empty()) bytes.pop_back();  // sometimes no final line break
        // Converted last, after the pop_back: dropping one byte from UTF-16 text would cut a
        // character in half.
        if (next(4) == 0) bytes = "\xFF\xFE" + mv::encoding::utf8ToUtf16Le(bytes);
        IniFile ini = IniFile::fromBytes(bytes);
        for (int op = 0; op < 6; ++op) {
            const std::string& s = sections[next(sections.size())];
            const std::string& k = keys[next(keys.size())];
            // 3 and 4 both fall to the default, which makes a plain write twice as likely as each
            // other change.
            switch (next(5)) {
                case 0:
                    ini.deleteSection(s);
                    break;
                case 1:
                    ASSERT_TRUE(ini.write(s, k, std::nullopt));
                    break;
                case 2:
                    // k can be menu1 itself, and then the list names the same key twice.
                    ASSERT_TRUE(ini.replaceSection(s, {{k, "r"}, {"menu1", "m"}}));
                    break;
                default:
                    // The op number makes the value differ from those of earlier writes in the
                    // round, so a stale answer can't pass for the new one.
                    ASSERT_TRUE(ini.write(s, k, "w" + std::to_string(op)));
                    break;
            }
            // Parsed again after each change, so a failure points at the op that caused it. All 20
            // pairs of section and key are compared, because a change in one section can shift the
            // lines of another.
            const IniFile fresh = IniFile::fromBytes(ini.toBytes());
            for (const std::string& probeSection : sections)
                for (const std::string& probeKey : keys)
                    ASSERT_EQ(ini.read(probeSection, probeKey, "?"), fresh.read(probeSection, probeKey, "?"))
                        << "round " << round << " op " << op << " [" << probeSection << "] " << probeKey
                        << "\n"
                        << ini.toBytes();
        }
    }
}

}  // namespace
