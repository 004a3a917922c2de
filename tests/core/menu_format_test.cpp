// What a menu section can carry: edits the file could not write back as they
// stand are refused with their reason, everything accepted saves and reads
// back as the same menu, and what a read leaves out is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EditRules.h"
#include "core/IniFile.h"
#include "core/Markers.h"
#include "core/MenuDocument.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

namespace mv {
namespace {

// A real-looking Start Menu between other sections: Tools (Notepad), -, Calc.
const std::string Wincmd =
    "[Configuration]\r\n"
    "InstallDir=C:\\totalcmd\r\n"
    "SetEncoding=\xE4\xF6.do.not.remove\r\n"
    "[user]\r\n"
    "menu1=-Tools\r\n"
    "menu2=Notepad\r\n"
    "cmd2=notepad.exe\r\n"
    "menu3=--\r\n"
    "menu4=-\r\n"
    "menu5=Calc\r\n"
    "cmd5=calc.exe\r\n"
    "param5=\"jjs -cp x -- \"\r\n"
    "[left]\r\n"
    "path=C:\\\r\n";

// The menu as a user sees it: kinds, captions, depth and the command fields.
std::string shown(const MenuDocument& doc) {
    // Keys are left out on purpose: a new item takes its key from the counter, while a read
    // numbers items by their lines, so the same menu may carry other keys after a save and a read.
    std::string out;
    doc.tree().forEach([&](const MenuNode& n) {
        // Returning here skips only the root itself; its descendants are still visited.
        if (n.isRoot()) return;
        int depth = 0;
        // The root is not counted, so a top-level item has depth 0 and Notepad inside Tools has
        // depth 1, shown as one leading blank.
        for (const MenuNode* p = n.parent; p && !p->isRoot(); p = p->parent) ++depth;
        out += std::string(static_cast<std::size_t>(depth), ' ') + n.tag;
        // A separator's caption is left out of the comparison, since its line in the file is a
        // bare "-" and carries no text.
        if (!n.isSeparator()) out += "[" + n.text + "]";
        if (n.isCommand()) {
            // The row is dereferenced unchecked, so every command node must have a row under its
            // key. The command is compared in its written form, because a part that is not
            // written, such as a long description, cannot come back from the file.
            const ItemRow& r = *doc.items().find(n.key);
            out += " cmd[" + WrittenCommand(r.cmd) + "] param[" + r.param + "] path[" + r.path + "] key[" +
                   r.shortcut + "] iconic[" + r.iconic + "]";
        }
        out += "\n";
    });
    return out;
}

struct FormatTest : ::testing::Test {
    // The item the window would have selected: where new items go.
    const MenuNode* selected = nullptr;
    // The host and the lookup are declared before the document because members are built in order
    // of declaration and destroyed in reverse, and the document is constructed from both.
    test::FakeHost host;
    test::FakeLookup lookup;
    MenuDocument doc{host, lookup};
    test::TempDir dir;
    std::string file;

    // A failed ASSERT here keeps the test body from running on a half-read document. Messages are
    // cleared so that tests can count only those they cause themselves.
    void SetUp() override {
        file = dir.write("wincmd.ini", Wincmd);
        doc.strCurrentFile = file;
        ASSERT_TRUE(doc.ReadStartMenu(file));
        host.messages.clear();
    }
    // The key must exist, as the pointer found is dereferenced unchecked.
    MenuNode& item(const char* key) { return *doc.tree().find(key); }

    // Saves, reads the file again in a second document and gives what that shows.
    std::string saveAndReadBack() {
        // EXPECT is used instead of ASSERT because a fatal assertion returns without a value,
        // which a function returning a string does not allow.
        EXPECT_TRUE(doc.WriteMenuTo(doc.strCurrentFile));
        // A host of its own keeps messages of the second read out of the list the test inspects.
        test::FakeHost otherHost;
        MenuDocument other(otherHost, lookup);
        EXPECT_TRUE(other.ReadStartMenu(file));
        return shown(other);
    }
};

// A refusal of 0 means the caption is accepted and must survive a save and a read; another value
// is the number of the text that gives the reason.
struct CaptionCase {
    const char* name;
    const char* key;  // Key_1 the submenu, Key_5 a command
    std::string caption;
    int refusal;
};
// GoogleTest finds this overload by the type's namespace and prints the case's name on a failure
// instead of the bytes of the struct.
void PrintTo(const CaptionCase& c, std::ostream* os) {
    *os << c.name;
}

// Must stand above the tables that use it: objects of one source file are initialised in order,
// and the tables copy this string while they are built.
const std::string Long4095(MaxIniValueLength, 'x');

// A submenu is written as "-" plus its caption, which explains most rows. The caption "-" would
// become "--", the line that closes a submenu, while "--" becomes "---" and is fine. The dash also
// uses up one character: 4094 fit and 4095 do not. A command has no prefix, so it may use all
// 4095, but "-setup.exe" would read back as a submenu called "setup.exe".
const CaptionCase captionCases[] = {
    {"submenu called -", "Key_1", "-", textNumber(TextId::SubmenuCaptionDash)},
    {"submenu without caption", "Key_1", "", textNumber(TextId::CaptionEmpty)},
    {"submenu of blanks", "Key_1", "   ", 0},
    {"submenu starting with a dash", "Key_1", "-x", 0},
    {"submenu starting with two dashes", "Key_1", "--", 0},
    {"submenu of the longest caption", "Key_1", Long4095.substr(1), 0},
    {"submenu one character too long", "Key_1", Long4095, textNumber(TextId::TextTooLong)},
    {"command starting with a dash", "Key_5", "-setup.exe", textNumber(TextId::CommandCaptionDash)},
    {"command starting with a blank and a dash", "Key_5", " -x", 0},
    {"command as the absent marker", "Key_5", "xxxx_xx_xxxx", textNumber(TextId::ReservedCaption)},
    {"command as the absent marker in blanks", "Key_5", " xxxx_xx_xxxx ", 0},
    {"command with blanks around", "Key_5", "  Calc  ", 0},
    {"command of dots and a trailing blank", "Key_5", ". . . . ", 0},
    {"command in quotes", "Key_5", "\". . . .\"", 0},
    {"command with = and ;", "Key_5", "a=b ;c", 0},
    {"command in Cyrillic", "Key_5", "\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE", 0},
    {"command without caption (as a file may hold it)", "Key_5", "", 0},
    {"command with a line break", "Key_5", "a\nb", textNumber(TextId::TextNotOneLine)},
    {"command with a CR", "Key_5", "a\rb", textNumber(TextId::TextNotOneLine)},
    {"command that is not UTF-8", "Key_5", "a\xFF", textNumber(TextId::TextNotOneLine)},
    {"command of the longest caption", "Key_5", Long4095, 0},
    {"command one character too long", "Key_5", Long4095 + "x", textNumber(TextId::TextTooLong)},
};

class CaptionRule : public FormatTest, public testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionRule, IsRefusedWithItsReasonOrReadsBackAsShown) {
    const CaptionCase& c = GetParam();
    // Starts at -1, which is no expected result, so the check below also proves that Rename
    // reports 0 when it accepts.
    int refusal = -1;
    std::optional<SetCaption> rename = Rename(item(c.key), c.caption, &refusal);
    // A rename to nothing is refused, although a file may hold such a command.
    EXPECT_EQ(refusal, c.caption.empty() ? textNumber(TextId::CaptionEmpty) : c.refusal);
    EXPECT_EQ(CheckEdit(doc, SetCaption{c.key, c.caption, std::nullopt}), c.refusal);
    // Only the command with an empty caption gets here: Rename refuses it, but the document
    // accepts the same edit. The edit is built by hand so that this caption takes the round trip
    // too.
    if (c.caption.empty() && !c.refusal) {
        EXPECT_FALSE(rename);
        rename = SetCaption{c.key, c.caption, std::nullopt};
    }
    if (c.refusal) {
        EXPECT_FALSE(rename);
        // The document refuses it too, whoever asks.
        EXPECT_FALSE(doc.apply(SetCaption{c.key, c.caption, std::nullopt}));
        return;
    }
    ASSERT_TRUE(rename);
    ASSERT_TRUE(doc.apply(std::move(*rename)));
    // The file, read by a second document, is compared with the menu in memory, so a caption that
    // was accepted but written wrongly fails here.
    EXPECT_EQ(saveAndReadBack(), shown(doc));
}

// Cases are numbered from 0 in table order, so a row inserted in the middle shifts the numbers
// that a test filter uses for the rows after it.
INSTANTIATE_TEST_SUITE_P(Cases, CaptionRule, testing::ValuesIn(captionCases));

struct FieldCase {
    const char* name;
    RowField field;
    std::string value;
    int refusal;
};
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

// Values with blanks at their ends only survive if they are saved in quotes, and values with
// quotes of their own must not lose a pair when read. The last row is 4104 characters long, 8 +
// 4095 + 1, and still accepted, because the limit applies to what is written and the description
// is not.
const FieldCase fieldCases[] = {
    {"parameters with blanks at both ends", RowField::Param, " -cp x -- ", 0},
    {"parameters with doubled quotes", RowField::Param, "\"\"%L\" \"%T\\\"\"", 0},
    {"path of blanks", RowField::Path, "  ", 0},
    {"path empty", RowField::Path, "", 0},
    {"command with blanks and a description", RowField::Cmd, " cm_Foo (x)", 0},
    {"command with a trailing blank", RowField::Cmd, "calc.exe ", 0},
    {"command absent", RowField::Cmd, std::string(AbsentMarker), 0},
    {"shortcut with a line break", RowField::Shortcut, "1\n", textNumber(TextId::TextNotOneLine)},
    {"parameters of the longest value", RowField::Param, Long4095, 0},
    {"parameters one character too long", RowField::Param, Long4095 + "y", textNumber(TextId::TextTooLong)},
    {"internal command whose long description is not written", RowField::Cmd, "cm_Foo (" + Long4095 + ")", 0},
};

class FieldRule : public FormatTest, public testing::WithParamInterface<FieldCase> {};

TEST_P(FieldRule, IsRefusedWithItsReasonOrReadsBackAsShown) {
    const FieldCase& c = GetParam();
    // FieldProblem judges the value alone, without a document; the apply below must come to the
    // same verdict.
    EXPECT_EQ(FieldProblem(c.field, c.value), c.refusal);
    std::optional<MenuEdit> applied = doc.apply(SetField{"Key_5", c.field, c.value});
    ASSERT_EQ(applied.has_value(), c.refusal == 0);
    if (c.refusal) return;
    EXPECT_EQ(saveAndReadBack(), shown(doc));
    // A second save writes the same section: the save is stable.
    const std::string once = IniFile::fromBytes(dir.read("wincmd.ini")).sectionCopy("user").toBytes();
    // Without the reset the second read would go on counting, and "Key_5" would no longer name
    // Calc.
    doc.resetCounters();
    ASSERT_TRUE(doc.ReadStartMenu(file));
    // The detour over another caption is needed because an edit that changes nothing is refused.
    // After both edits the menu is the one that was read, so the section must come out byte for
    // byte the same.
    ASSERT_TRUE(doc.apply(SetCaption{"Key_5", "Calc again", std::nullopt}));
    ASSERT_TRUE(doc.apply(SetCaption{"Key_5", "Calc", std::nullopt}));
    ASSERT_TRUE(doc.WriteMenuTo(doc.strCurrentFile));
    EXPECT_EQ(IniFile::fromBytes(dir.read("wincmd.ini")).sectionCopy("user").toBytes(), once);
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldRule, testing::ValuesIn(fieldCases));

TEST_F(FormatTest, QuotedValuesOfTheFileKeepTheirBlanks) {
    // param5="jjs -cp x -- " as the file holds it, and a caption in quotes with a blank.
    EXPECT_EQ(doc.items().find("Key_5")->param, "jjs -cp x -- ");
    // The trailing blank would be lost in an unquoted value, so the save has to add quotes that
    // the caption in memory does not have.
    ASSERT_TRUE(doc.apply(SetCaption{"Key_5", ". . . . ", std::nullopt}));
    ASSERT_TRUE(doc.WriteMenuTo(doc.strCurrentFile));
    const std::string saved = dir.read("wincmd.ini");
    EXPECT_NE(saved.find("param5=\"jjs -cp x -- \"\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("menu5=\". . . . \"\r\n"), std::string::npos) << saved;
}

// For a command all leading dashes go, so "---" leaves nothing, and the absent marker becomes
// empty as well. CR and LF each turn into one blank, hence two blanks between "two" and "lines". A
// submenu keeps its dashes but is cut to 4094 characters, leaving room for the prefix; a command
// of 4097 is cut to 4095.
TEST_F(FormatTest, AutomaticCaptionsAreFittedToWhatTheItemCanCarry) {
    EXPECT_EQ(FitCaption(tags::Command, "-setup.exe"), "setup.exe");
    EXPECT_EQ(FitCaption(tags::Command, "--Archive"), "Archive");
    EXPECT_EQ(FitCaption(tags::Command, "---"), "");
    EXPECT_EQ(FitCaption(tags::Command, std::string(AbsentMarker)), "");
    EXPECT_EQ(FitCaption(tags::Command, "two\r\nlines"), "two  lines");
    EXPECT_EQ(FitCaption(tags::Popup, "-Archive"), "-Archive");
    EXPECT_EQ(FitCaption(tags::Popup, Long4095).size(), MaxIniValueLength - 1);
    EXPECT_EQ(FitCaption(tags::Command, Long4095 + "zz").size(), MaxIniValueLength);
}

// Nesting: the reader refuses menus deeper than MaxMenuDepth, so no edit may make one.
TEST_F(FormatTest, NoEditNestsSubmenusDeeperThanTheReaderReads) {
    selected = &item("Key_1");  // Tools, depth 1
    // Each round adds a submenu inside the selected one and selects it, so the chain ends exactly
    // at MaxMenuDepth.
    for (int depth = 2; depth <= MaxMenuDepth; ++depth) {
        std::optional<InsertItems> add = NewItem(doc, NewItemKind::Submenu, selected);
        ASSERT_TRUE(add);
        // The key is copied first because the insert, with the subtree it owns, is moved into the
        // document on the next line.
        const std::string key = add->subtree->key;
        ASSERT_TRUE(doc.apply(std::move(*add))) << depth;
        selected = doc.tree().find(key);
    }
    // Bound to the node, not to the pointer, so it still means this menu after selected is set to
    // the root below.
    const MenuNode& deepest = *selected;
    ASSERT_EQ(SubmenuDepth(deepest), MaxMenuDepth);
    // Add Submenu at the deepest level.
    std::optional<InsertItems> tooDeep = NewItem(doc, NewItemKind::Submenu, selected);
    // NewItem does not look at the depth; the rule is applied by CheckEdit and by the document
    // itself.
    ASSERT_TRUE(tooDeep);
    // The insert owns its subtree and cannot be copied, so it is moved into one edit that is first
    // checked and then applied.
    MenuEdit edit(std::move(*tooDeep));
    EXPECT_EQ(CheckEdit(doc, edit), textNumber(TextId::NestedTooDeep));
    EXPECT_FALSE(doc.apply(std::move(edit)));
    // A command may still go there; a submenu moved in (Alt+Right, a drop) may not.
    selected = &deepest;
    std::optional<InsertItems> command = NewItem(doc, NewItemKind::Command, selected);
    ASSERT_TRUE(command);
    EXPECT_TRUE(doc.apply(std::move(*command)));
    selected = doc.RootNode();
    std::optional<InsertItems> top = NewItem(doc, NewItemKind::Submenu, selected);
    ASSERT_TRUE(top);
    const std::string topKey = top->subtree->key;
    ASSERT_TRUE(doc.apply(std::move(*top)));
    EXPECT_EQ(CheckEdit(doc, MoveItem{topKey, deepest.key, 0}), textNumber(TextId::NestedTooDeep));
    EXPECT_FALSE(doc.apply(MoveItem{topKey, deepest.key, 0}));
    // One level higher the empty submenu lands exactly at MaxMenuDepth, which is still allowed.
    // This is only checked, not applied.
    EXPECT_EQ(CheckEdit(doc, MoveItem{topKey, deepest.parent->key, 0}), 0);
    // What is there saves and reads back whole.
    EXPECT_EQ(saveAndReadBack(), shown(doc));
}

TEST_F(FormatTest, SaveRefusesASectionThatWouldReadBackDifferently) {
    // Only edits that bypass the rules can make such a menu: the last line of defence.
    item("Key_5").text = "xxxx_xx_xxxx";
    EXPECT_FALSE(doc.WriteMenuTo(doc.strCurrentFile));
    // The refused save must leave the file untouched, not partly written.
    EXPECT_EQ(dir.read("wincmd.ini"), Wincmd);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find(host.text(TextId::SaveWouldDiffer)), std::string::npos);
    EXPECT_NE(host.messages[0].text.find("\"xxxx_xx_xxxx\""), std::string::npos);

    // The first problem is put right so that the second save can only fail on the parameter of
    // 4096 characters.
    item("Key_5").text = "Calc";
    doc.items().find("Key_2")->param = std::string(MaxIniValueLength + 1, 'p');
    host.messages.clear();
    EXPECT_FALSE(doc.WriteMenuTo(doc.strCurrentFile));
    EXPECT_EQ(dir.read("wincmd.ini"), Wincmd);
    ASSERT_EQ(host.messages.size(), 1u);
    // A nested item is named by the captions on its way from the top level, so that the user can
    // find it.
    EXPECT_NE(host.messages[0].text.find("\"Tools\" > \"Notepad\""), std::string::npos)
        << host.messages[0].text;
}

TEST_F(FormatTest, UndoingADeleteRestoresTheRowOrder) {
    // Row order needs its own check because the menu as shown follows the tree and looks rows up
    // by key. Rows put back at the end would give the same picture, with Key_1 and Key_2 after
    // Key_5.
    auto order = [&] {
        std::string out;
        for (const ItemRow& row : doc.items().rows()) out += row.key + " ";
        return out;
    };
    const std::string before = order();
    std::optional<MenuEdit> undo = doc.apply(RemoveItems{"Key_1"});
    ASSERT_TRUE(undo);
    ASSERT_TRUE(doc.apply(std::move(*undo)));
    EXPECT_EQ(order(), before);
}

// --- what a read leaves out -----------------------------------------------

struct LeftOutCase {
    const char* name;
    std::string section;
    std::vector<std::string> notices;  // the counted lines of the message, in order
};
void PrintTo(const LeftOutCase& c, std::ostream* os) {
    *os << c.name;
}

// Each loss is counted once, under one heading. With menu3 missing, menu4 and menu5 make 2 lines,
// and cmd4 goes with its line instead of counting as an unused key; cmd9, which has no line, does
// count. Likewise param9 with a NUL is only an unused key. The six unused keys are cmd1 on a
// submenu, foo2, param4 on a separator, menu01, the second menu2 and Redirect. A value of 4095
// characters in quotes is not too long, since the quotes are not part of it.
const LeftOutCase leftOutCases[] = {
    {"nothing left out", "[user]\r\nmenu1=A\r\ncmd1=a.exe\r\nmenu2=-\r\n", {}},
    {"lines after a gap",
     "[user]\r\nmenu1=A\r\nmenu2=B\r\nmenu4=D\r\ncmd4=d.exe\r\nmenu5=E\r\n",
     {"Lines after a gap in the numbering: 2"}},
    {"keys the menu does not use",
     "[user]\r\nmenu1=-Sub\r\ncmd1=on a submenu\r\nmenu2=A\r\nfoo2=x\r\nmenu3=--\r\nmenu4=-\r\nparam4=sep\r\n"
     "menu01=odd\r\nmenu2=second\r\nRedirect=x\r\n",
     {"Keys the menu does not use: 6"}},
    {"fields of a line after the gap go with it",
     "[user]\r\nmenu1=A\r\nmenu3=C\r\ncmd3=c.exe\r\ncmd9=x\r\n",
     {"Lines after a gap in the numbering: 1", "Keys the menu does not use: 1"}},
    {"a second section of the name",
     "[user]\r\nmenu1=A\r\n[other]\r\nx=1\r\n[User]\r\nmenu1=B\r\n",
     {"Further sections of the same name: 1"}},
    {"line breaks in values",
     "[user]\r\nmenu1=A\rB\r\ncmd1=a.exe\r\nparam1=x\ry\r\n",
     {"Line breaks inside values, shown and saved as blanks: 2"}},
    {"comments and lines without \"=\"",
     "[user]\r\n; my menu\r\nmenu1=A\r\n# note\r\njust text\r\n=no name\r\n\r\ncmd1=a.exe\r\n",
     {"Comment lines and other lines without \"=\": 4"}},
    {"text after the header",
     "[user] ; mine\r\nmenu1=A\r\n",
     {"Text after the \"]\" of the section's header: 1"}},
    {"a NUL inside a value",
     "[user]\r\nmenu1=A\r\ncmd1=a.exe" + std::string(1, '\0') + "rest\r\nparam9=x" + std::string(1, '\0') +
         "y\r\n",
     {"Keys the menu does not use: 1", "Values that end at a NUL character, saved without the rest: 1"}},
    {"values longer than a read returns",
     "[user]\r\nmenu1=A\r\ncmd1=a.exe\r\nparam1=" + std::string(5000, 'x') + "\r\npath1=\"" +
         std::string(4095, 'y') + "\"\r\n",
     {"Values longer than the 4095 characters a read returns, saved cut: 1"}},
    {"fields holding the absent marker",
     "[user]\r\nmenu1=A\r\ncmd1=a.exe\r\nparam1=xxxx_xx_xxxx\r\npath1=xxxx_xx_xxxx\r\nmenu2=-Sub\r\n"
     "menu3=--\r\n",
     {"Fields holding \"xxxx_xx_xxxx\", read as absent: 2"}},
};

// Does not build on FormatTest, because each case opens a file made from its own section.
class LeftOut : public testing::TestWithParam<LeftOutCase> {};

TEST_P(LeftOut, IsToldAtOpenAndTheSaveReadsBackAsShown) {
    const LeftOutCase& c = GetParam();
    test::FakeHost host;
    test::FakeLookup lookup;
    MenuDocument doc{host, lookup};
    test::TempDir dir;
    doc.strCurrentFile = dir.write("wincmd.ini", "[Configuration]\r\nx=1\r\n" + c.section);
    const ReadResult read = doc.ReadStartMenu(doc.strCurrentFile);
    ASSERT_TRUE(read);
    if (c.notices.empty()) {
        EXPECT_TRUE(host.messages.empty());
    } else {
        ASSERT_EQ(host.messageNumbers(), std::vector<int>{textNumber(TextId::NotPartOfMenu)});
        // The whole text is compared, so the wording, the order of the notices and their indent of
        // two blanks are all fixed here.
        std::string expected = host.text(TextId::NotPartOfMenu) + "\n" + doc.strCurrentFile;
        for (const std::string& notice : c.notices) expected += "\n  " + notice;
        EXPECT_EQ(host.messages[0].text, expected);
        EXPECT_EQ(host.messages[0].icon, MessageIcon::Information);
    }
    // Leaving something out is reported by the message alone and does not set this flag.
    EXPECT_FALSE(read.mended);
    const std::string before = shown(doc);
    // Saved without any edit, so what is compared below is purely the effect of reading and
    // writing.
    ASSERT_TRUE(doc.WriteMenuTo(doc.strCurrentFile));
    // A new host, so that the last check sees only messages of the second read.
    test::FakeHost again;
    MenuDocument reread{again, lookup};
    ASSERT_TRUE(reread.ReadStartMenu(doc.strCurrentFile));
    EXPECT_EQ(shown(reread), before);
    EXPECT_TRUE(again.messages.empty());  // nothing left out any more
}

INSTANTIATE_TEST_SUITE_P(Cases, LeftOut, testing::ValuesIn(leftOutCases));

}  // namespace
}  // namespace mv
