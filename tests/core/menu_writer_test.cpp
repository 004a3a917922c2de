/*
 * Builds menus by hand or by reading INI text, saves them through MenuDocument, and compares the
 * bytes, entries, messages and status that come back. A menu item has two halves, a tree node with
 * tag and caption and a row with the command fields, joined by the node's key. A save turns the
 * tree into numbered entries and puts them into the section of the current program mode, either in
 * the given file or in the one its RedirectSection names. The fake host records the messages shown
 * and supplies the answers to questions. Refused saves are also checked for leaving the file's
 * bytes as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/IniFile.h"
#include "core/Markers.h"
#include "core/MenuDocument.h"
#include "support/FakeHost.h"

namespace mv {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Binary mode keeps CR LF as it is on disk, so comparisons cover line ends too. A file that cannot
// be opened gives an empty string, the same as an empty file.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held. The folder must already exist, and binary mode keeps "\n" from
// becoming "\r\n" on Windows.
void spit(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// The host and the lookup are declared before the document because it is built from them and goes
// on using them: tests change their fields later and the document sees it.
struct WriterTest : ::testing::Test {
    test::FakeHost host;
    test::FakeLookup lookup;
    MenuDocument doc{host, lookup};
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("menuvane-writer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Two runs with the same seed and test name share this path. Leftovers would upset tests
        // that expect a file or folder not to be there yet.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Makes both halves of an item under one new key and returns the node as it lies in the tree,
    // so the caller can hang children under it. The command fields are not set here; a test fills
    // them in through rowOf.
    MenuNode& add(MenuNode& parent, std::string_view tag, const std::string& text) {
        MenuNode n;
        n.key = doc.nextItemKey();
        n.tag = std::string(tag);
        n.text = text;
        // This comes before the node is moved into the tree, while n still holds its key.
        doc.AddItemRow(n.key, text);
        return doc.tree().addChild(parent, std::move(n));
    }
    // The result of find is used without a check, so the node must have a row, as the nodes made
    // by add do.
    ItemRow& rowOf(const MenuNode& n) { return *doc.items().find(n.key); }
};

TEST_F(WriterTest, SubmenusAreOpenedAndClosed) {
    add(*doc.RootNode(), tags::Popup, "Empty");
    // A submenu takes two numbers even without children: one for the line that opens it and one
    // for the "--" that closes it.
    EXPECT_EQ(doc.MenuSectionEntries(), (Entries{{"menu1", "-Empty"}, {"menu2", "--"}}));

    // Numbering follows the tree, not the items made so far: after the clear the next menu starts
    // at menu1 again.
    doc.ClearMenuTree();
    MenuNode& outer = add(*doc.RootNode(), tags::Popup, "Outer");
    MenuNode& inner = add(outer, tags::Popup, "Inner");
    MenuNode& cmd = add(inner, tags::Command, "Go");
    rowOf(cmd).cmd = "cm_Copy";
    add(*doc.RootNode(), tags::Separator, "----------");
    // Numbers run through the whole section in the order written, not per level. "Go" is third,
    // the two closing lines take 4 and 5, and the separator after them takes 6. A cmd line repeats
    // the number of its menu line. The separator's row of dashes is written as a single "-".
    EXPECT_EQ(doc.MenuSectionEntries(), (Entries{{"menu1", "-Outer"},
                                                 {"menu2", "-Inner"},
                                                 {"menu3", "Go"},
                                                 {"cmd3", "cm_Copy"},
                                                 {"menu4", "--"},
                                                 {"menu5", "--"},
                                                 {"menu6", "-"}}));
}

TEST_F(WriterTest, CommandFieldsAreWrittenAsTheyStand) {
    MenuNode& a = add(*doc.RootNode(), tags::Command, "Internal");
    // Only the command name is written: the spaces and the note in brackets after it are left out,
    // which gives cmd1=cm_SrcComments.
    rowOf(a).cmd = "cm_SrcComments   (Show comments)";
    rowOf(a).param = "";  // present but empty: written empty
    // Listing the entries does not refuse this caption. The check for captions that read back as
    // something else belongs to WriteMenuTo.
    MenuNode& b = add(*doc.RootNode(), tags::Command, "-Looks like a submenu");
    rowOf(b).cmd = "notepad.exe";
    rowOf(b).path = "C:\\";
    rowOf(b).shortcut = "5";
    rowOf(b).iconic = "1";
    add(*doc.RootNode(), tags::Command, "No command");
    // A field that was never set gets no line, while one set to an empty text gets an empty line:
    // the first item has param1= but no path1. The third item has only its menu line. Within an
    // item the order is menu, cmd, param, path, key, iconic.
    EXPECT_EQ(doc.MenuSectionEntries(), (Entries{{"menu1", "Internal"},
                                                 {"cmd1", "cm_SrcComments"},
                                                 {"param1", ""},
                                                 {"menu2", "-Looks like a submenu"},
                                                 {"cmd2", "notepad.exe"},
                                                 {"path2", "C:\\"},
                                                 {"key2", "5"},
                                                 {"iconic2", "1"},
                                                 {"menu3", "No command"}}));
}

// A realistic file: other sections before and after the menu, comments, CRLF.
const std::string RealisticIni =
    "[Configuration]\r\n"
    "InstallDir=C:\\totalcmd\r\n"
    "SetEncoding=\xE4\xF6.do.not.remove\r\n"
    "; a comment line\r\n"
    "[user]\r\n"
    "menu1=-Tools\r\n"
    "cmd1=ignored on a submenu line\r\n"
    "menu2=Notepad\r\n"
    "cmd2=  notepad.exe  \r\n"
    "param2=\"%P%N\"\r\n"
    "path2=\r\n"
    "key2=5\r\n"
    "menu3=--\r\n"
    "menu4=-\r\n"
    "menu5=Compare\r\n"
    "cmd5=cm_CompareFilesByContent\r\n"
    "foo5=unknown key\r\n"
    "menu6=-Left open\r\n"
    "menu7=Calc\r\n"
    "cmd7=calc.exe\r\n"
    "iconic7=1\r\n"
    "menu9=after the gap\r\n"
    "[left]\r\n"
    "path=C:\\\r\n"
    "[Colors]\r\n"
    "InverseCursor=1\r\n";

// Saving takes the menu section out of its place and puts it at the end; the bytes of the other
// sections stay, even those that are not valid UTF-8. Within the menu, lines that the tree has no
// place for are lost: the cmd1 on a submenu line and the unknown foo5.
TEST_F(WriterTest, UnchangedMenuRoundTripsWithTheDocumentedDifferences) {
    const fs::path file = dir / "wincmd.ini";
    spit(file, RealisticIni);
    doc.resetCounters();
    ASSERT_TRUE(doc.ReadStartMenu(file.string()));
    doc.strCurrentFile = file.string();
    ASSERT_TRUE(doc.WriteMenuTo(doc.strCurrentFile));

    // Reading stops at the first missing number: there is no menu8, so menu9 is never reached.
    // "Left open" has no closing line in the input, so the writer adds one, and it takes the free
    // number 8 after Calc. The spaces around notepad.exe and the one pair of quotes around %P%N go
    // when the value is read. The empty path2 is kept as an empty line.
    const std::string expected =
        "[Configuration]\r\n"
        "InstallDir=C:\\totalcmd\r\n"
        "SetEncoding=\xE4\xF6.do.not.remove\r\n"
        "; a comment line\r\n"
        "[left]\r\n"
        "path=C:\\\r\n"
        "[Colors]\r\n"
        "InverseCursor=1\r\n"
        "[user]\r\n"
        "menu1=-Tools\r\n"
        "menu2=Notepad\r\n"
        "cmd2=notepad.exe\r\n"
        "param2=%P%N\r\n"
        "path2=\r\n"
        "key2=5\r\n"
        "menu3=--\r\n"
        "menu4=-\r\n"
        "menu5=Compare\r\n"
        "cmd5=cm_CompareFilesByContent\r\n"
        "menu6=-Left open\r\n"
        "menu7=Calc\r\n"
        "cmd7=calc.exe\r\n"
        "iconic7=1\r\n"
        "menu8=--\r\n";
    EXPECT_EQ(slurp(file), expected);

    // A second read and save changes nothing more.
    doc.resetCounters();
    ASSERT_TRUE(doc.ReadStartMenu(file.string()));
    ASSERT_TRUE(doc.WriteMenuTo(doc.strCurrentFile));
    EXPECT_EQ(slurp(file), expected);
}

TEST_F(WriterTest, ParametersInDoubledQuotesKeepTheirMeaning) {
    // The profile read takes one pair of quotes off a whole value, so users
    // double them; a save must give the file manager the same text again.
    const fs::path file = dir / "wincmd.ini";
    // The value of param1 stands in an extra pair of quotes. The caption of menu2 has just one
    // pair, with nothing inside that needs it.
    const std::string menu =
        "[user]\r\nmenu1=Compare\r\ncmd1=%COMMANDER_PATH%\\diff.exe\r\n"
        "param1=\"\"%L\" \"%T\\\"\"\r\nmenu2=\". . . .\"\r\n";
    spit(file, menu);
    doc.resetCounters();
    ASSERT_TRUE(doc.ReadStartMenu(file.string()));
    // Reading takes off the outer pair only, leaving "%L" "%T\" in the row. This text still starts
    // and ends with a quote, so written bare it would lose another pair at the next read. The save
    // therefore puts the outer pair back.
    EXPECT_EQ(rowOf(*doc.RootNode()->children[0]).param, "\"%L\" \"%T\\\"");
    doc.strCurrentFile = file.string();
    ASSERT_TRUE(doc.WriteMenuTo(doc.strCurrentFile));
    // The caption in one pair of quotes reads the same without them.
    EXPECT_EQ(slurp(file),
              "[user]\r\nmenu1=Compare\r\ncmd1=%COMMANDER_PATH%\\diff.exe\r\n"
              "param1=\"\"%L\" \"%T\\\"\"\r\nmenu2=. . . .\r\n");
}

// A menu that no edit can make (edits refuse such captions): the save reads
// its own section back and refuses to write what would come back different.
TEST_F(WriterTest, MenuThatWouldReadBackDifferentlyIsNotSaved) {
    const fs::path file = dir / "wincmd.ini";
    spit(file, RealisticIni);
    MenuNode& tools = add(*doc.RootNode(), tags::Popup, "Tools");
    add(tools, tags::Command, "Editor");
    // The tag says command, but a read takes a leading "-" as the start of a submenu. The section
    // would be menu1=-Tools, menu2=Editor, menu3=-Renamed, cmd3=calc.exe, menu4=--. Read back,
    // menu4 would close "Renamed" instead of "Tools", and cmd3 would be dropped as a field on a
    // submenu line.
    MenuNode& n = add(tools, tags::Command, "-Renamed");
    rowOf(n).cmd = "calc.exe";
    EXPECT_FALSE(doc.WriteMenuTo(file.string()));
    EXPECT_EQ(slurp(file), RealisticIni);
    ASSERT_EQ(host.messages.size(), 1u);
    // The message gives the item's captions from the top level down, so the user can find the item
    // in the tree.
    EXPECT_NE(host.messages[0].text.find("\"Tools\" > \"-Renamed\""), std::string::npos)
        << host.messages[0].text;
}

TEST_F(WriterTest, EmptyMenuIsNotSavedAndTheFileIsUntouched) {
    const fs::path file = dir / "wincmd.ini";
    // The file has a full menu, so a save that went ahead with the empty tree would show up in its
    // bytes.
    spit(file, RealisticIni);
    doc.strCurrentFile = file.string();
    EXPECT_FALSE(doc.WriteMenuTo(doc.strCurrentFile));
    EXPECT_EQ(host.messageNumbers(), std::vector<int>{textNumber(TextId::NothingToSave)});
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(slurp(file), RealisticIni);
}

TEST_F(WriterTest, FailedSaveIsReported) {
    add(*doc.RootNode(), tags::Command, "x");
    // A missing folder for the given file itself is an error and is not created. Only for a
    // redirected menu is the user asked whether to make the folder.
    doc.strCurrentFile = (dir / "missing-folder" / "wincmd.ini").string();
    const Status st = doc.WriteMenuTo(doc.strCurrentFile);
    EXPECT_FALSE(st);
    // The reason goes out twice, in the returned status and in the one message shown.
    EXPECT_FALSE(st.error.empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
    EXPECT_FALSE(fs::exists(dir / "missing-folder"));
}

TEST_F(WriterTest, MenuKeptInAnotherFileIsReadAndSavedThere) {
    // The file manager reads and writes a section holding RedirectSection in
    // the file it names; the main file's line stays as it is.
    host.hostPath = [](const std::string& p) {
        // Turns the separators around, so that the redirected path, written with "\", can be
        // opened on a host that uses "/".
        std::string out = p;
        for (char& c : out)
            if (c == '\\') c = '/';
        return out;
    };
    lookup.variables["COMMANDER_PATH"] = (dir / "tc").string();
    fs::create_directories(dir / "tc" / "Customize Settings");
    const fs::path file = dir / "wincmd.ini";
    const std::string before =
        "[Configuration]\r\nx=1\r\n[DirMenu]\r\n"
        "RedirectSection=%COMMANDER_PATH%\\Customize Settings\\DirMenu.ini\r\n[left]\r\npath=c:\\\r\n";
    spit(file, before);
    const fs::path other = dir / "tc" / "Customize Settings" / "DirMenu.ini";
    spit(other, "[Other]\r\nkept=1\r\n[DirMenu]\r\nmenu1=Home\r\ncmd1=cd C:\\\r\n");

    doc.setProgramMode(DirectoryMenuMode);
    ASSERT_TRUE(doc.ReadStartMenu(file.string()));
    // The variable is expanded, but the name keeps the backslashes of the setting. Mapping it with
    // hostPath is left to the file access.
    EXPECT_EQ(doc.strMenuFile, (dir / "tc").string() + "\\Customize Settings\\DirMenu.ini");
    ASSERT_EQ(doc.RootNode()->children.size(), 1u);
    EXPECT_EQ(doc.RootNode()->firstChild()->text, "Home");

    add(*doc.RootNode(), tags::Command, "Temp");
    doc.strCurrentFile = file.string();
    ASSERT_TRUE(doc.WriteMenuTo(doc.strCurrentFile));
    EXPECT_EQ(slurp(file), before);
    // The item read from the file keeps number 1 and the added one follows as 2. The [Other]
    // section stays in front.
    EXPECT_EQ(slurp(other), "[Other]\r\nkept=1\r\n[DirMenu]\r\nmenu1=Home\r\ncmd1=cd C:\\\r\nmenu2=Temp\r\n");

    // The Start Menu of the same file is written as usual.
    doc.setProgramMode(StartMenuMode);
    // The target is chosen by the section of the current mode. [user] has no RedirectSection in
    // this file, so the same two items go to the end of the main file.
    EXPECT_TRUE(doc.WriteMenuTo(doc.strCurrentFile));
    EXPECT_EQ(slurp(file), before + "[user]\r\nmenu1=Home\r\ncmd1=cd C:\\\r\nmenu2=Temp\r\n");
}

TEST_F(WriterTest, RedirectionToAFileNotYetThereCreatesItOnSave) {
    const fs::path file = dir / "wincmd.ini";
    const std::string before = "[user]\r\nRedirectSection=usermenu.ini\r\n";
    spit(file, before);
    // The read gives a failing status because there is no menu to show, yet it still sets
    // strMenuFile to the target.
    EXPECT_FALSE(doc.ReadStartMenu(file.string()));  // an empty menu
    EXPECT_EQ(host.messageNumbers(), std::vector<int>{textNumber(TextId::NoStartMenu)});
    // A name without a folder is taken relative to the folder of the file that holds the
    // redirection.
    EXPECT_EQ(doc.strMenuFile, (dir / "usermenu.ini").string());
    add(*doc.RootNode(), tags::Command, "New");
    doc.strCurrentFile = file.string();
    ASSERT_TRUE(doc.WriteMenuTo(doc.strCurrentFile));
    EXPECT_EQ(slurp(file), before);
    EXPECT_EQ(slurp(dir / "usermenu.ini"), "[user]\r\nmenu1=New\r\n");
}

TEST_F(WriterTest, RedirectionIntoAFolderNotYetThereAsksToCreateIt) {
    const fs::path file = dir / "wincmd.ini";
    const std::string before = "[user]\r\nRedirectSection=CONFIG/User.ini\r\n";
    spit(file, before);
    EXPECT_FALSE(doc.ReadStartMenu(file.string()));  // an empty menu
    add(*doc.RootNode(), tags::Command, "New");
    doc.strCurrentFile = file.string();
    // The order matters: No must leave the folder missing, so that the second round meets the same
    // question and can answer Yes.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        host.messages.clear();
        host.answers = {answer};
        const Status saved = doc.WriteMenuTo(doc.strCurrentFile);
        ASSERT_FALSE(host.messages.empty());
        EXPECT_EQ(host.messages[0].number, textNumber(TextId::MenuFolderMissing));
        EXPECT_EQ(host.messages[0].buttons, MessageButtons::YesNo);
        EXPECT_NE(host.messages[0].text.find((dir / "CONFIG").string()), std::string::npos);
        EXPECT_EQ(host.messages.size(), 1u);  // declined quietly, or saved
        // Declining counts as a failed save for the caller, although no error message follows the
        // question.
        EXPECT_EQ(bool(saved), answer == Answer::Yes) << saved.error;
        EXPECT_EQ(fs::exists(dir / "CONFIG"), answer == Answer::Yes);
    }
    EXPECT_EQ(slurp(file), before);
    EXPECT_EQ(slurp(dir / "CONFIG" / "User.ini"), "[user]\r\nmenu1=New\r\n");
}

TEST_F(WriterTest, ReasonsNameTheFileAsTheUserKnowsIt) {
    // The machine keeps C: in a folder of its own; the user knows the file by its C: path.
    host.hostPath = [this](const std::string& p) {
        std::string out = p;
        // For example, C:\menus\wincmd.ini becomes drive_c/menus/wincmd.ini below the test's
        // folder.
        if (out.starts_with("C:\\")) out = (dir / "drive_c").string() + "/" + out.substr(3);
        for (char& c : out)
            if (c == '\\') c = '/';
        return out;
    };
    fs::create_directories(dir / "drive_c" / "menus" / "wincmd.ini");  // a folder: it cannot be read
    spit(dir / "drive_c" / "main.ini", "[user]\r\nRedirectSection=C:\\menus\\wincmd.ini\r\n");
    // The unreadable path is reached in two ways: given directly, and through the redirection in
    // main.ini. In both cases the message must name C:\menus\wincmd.ini.
    for (const std::string stored : {"C:\\menus\\wincmd.ini", "C:\\main.ini"}) {
        SCOPED_TRACE(stored);
        host.messages.clear();
        EXPECT_FALSE(doc.ReadStartMenu(stored));
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].text.find("C:\\menus\\wincmd.ini"), std::string::npos)
            << host.messages[0].text;
        // The mapped host path must not show up in the text, neither here nor in the status of the
        // save below.
        EXPECT_EQ(host.messages[0].text.find(dir.string()), std::string::npos) << host.messages[0].text;

        // The tree needs an item; with an empty one the save would end at "nothing to save" before
        // it touched the path.
        add(*doc.RootNode(), tags::Command, "x");
        doc.strCurrentFile = stored;
        const Status st = doc.WriteMenuTo(stored);
        EXPECT_FALSE(st);
        EXPECT_NE(st.error.find("C:\\menus\\wincmd.ini"), std::string::npos) << st.error;
        EXPECT_EQ(st.error.find(dir.string()), std::string::npos) << st.error;
        doc.ClearMenuTree();
    }
}

TEST_F(WriterTest, AFileThatIsNoSettingsFileIsSaidSoAndWrittenOnlyWhenAsked) {
    struct Case {
        const char* name;
        std::string bytes;
        bool settings;
    };
    std::string binary = "\x89PNG\r\n\x1A\n";
    // The piece holds "=" and "[x]", so parts of the file look like settings syntax, but NULs and
    // control bytes run all through it.
    static constexpr char chunk[] = "\0\0\x0DIHDR\x01=\x02[x]\n";
    // The length is given because the piece starts with NULs, at which a plain C string would end.
    // The 1 taken off is the terminator.
    for (int i = 0; i < 64; ++i) binary += std::string(chunk, sizeof chunk - 1);
    // A "=" without any section heading is not enough to pass as a settings file. A single NUL in
    // a value does not spoil an otherwise normal one, and an empty file is accepted.
    const Case cases[] = {
        {"binary", binary, false},
        {"text without a section", "Dear diary,\nnothing = here\n", false},
        {"a settings file without the menu", "[Configuration]\r\nx=1\r\n", true},
        {"a settings file with a NUL in a value",
         "[Configuration]\r\nx=1" + std::string(1, '\0') + "2\r\ny=2\r\n", true},
        {"an empty file", "", true},
    };
    const fs::path file = dir / "picked.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spit(file, c.bytes);
        // The cases share one path, and the binary case ends with a Yes. A new document makes the
        // next case ask again.
        MenuDocument fresh{host, lookup};
        host.messages.clear();
        EXPECT_FALSE(fresh.ReadStartMenu(file.string()));
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].number,
                  textNumber(c.settings ? TextId::NoStartMenu : TextId::NotASettingsFile));

        // The helper add works on the fixture's document, so the node and its row are made by hand
        // for this one.
        MenuNode n;
        n.key = fresh.nextItemKey();
        n.tag = std::string(tags::Command);
        n.text = "New";
        fresh.AddItemRow(n.key, n.text);
        fresh.tree().addChild(*fresh.RootNode(), std::move(n));
        fresh.strCurrentFile = file.string();
        host.messages.clear();
        host.answers = {Answer::No};
        const Status declined = fresh.WriteMenuTo(file.string());
        // A settings file is written without a question, so the No prepared above is not used.
        if (c.settings) {
            EXPECT_TRUE(declined);
            EXPECT_TRUE(host.messages.empty());
            continue;
        }
        EXPECT_FALSE(declined);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].number, textNumber(TextId::WriteIntoForeignFile));
        EXPECT_EQ(host.messages[0].defaultButton, Answer::No);
        EXPECT_EQ(slurp(file), c.bytes);
        host.answers = {Answer::Yes};
        EXPECT_TRUE(fresh.WriteMenuTo(file.string()));
        // The menu is added behind the foreign content, whose bytes stay in front unchanged.
        EXPECT_EQ(slurp(file).substr(0, c.bytes.size()), c.bytes);
        // Asked once a run.
        host.messages.clear();
        EXPECT_TRUE(fresh.WriteMenuTo(file.string()));
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST_F(WriterTest, AnEmptyRedirectionIsNone) {
    // Read as no redirection, with the key named as one a save drops: the
    // save must then write the menu here, without the key.
    const fs::path file = dir / "wincmd.ini";
    // No text, only spaces, and an empty pair of quotes: reading trims the value and takes off one
    // pair, so all three come out empty.
    for (const std::string value : {"", "   ", "\"\""}) {
        SCOPED_TRACE("[" + value + "]");
        const std::string before =
            "[Configuration]\r\nx=1\r\n[user]\r\nRedirectSection=" + value + "\r\nmenu1=Here\r\n";
        spit(file, before);
        host.messages.clear();
        doc.resetCounters();
        ASSERT_TRUE(doc.ReadStartMenu(file.string()));
        EXPECT_TRUE(doc.strMenuFile.empty());
        ASSERT_EQ(doc.RootNode()->children.size(), 1u);
        EXPECT_EQ(host.messageNumbers(), std::vector<int>{textNumber(TextId::NotPartOfMenu)});
        // The message counts one other key, which is the RedirectSection line.
        EXPECT_NE(host.messages[0].text.find(host.text(TextId::OtherKeys) + " 1"), std::string::npos);

        doc.strCurrentFile = file.string();
        const Status saved = doc.WriteMenuTo(doc.strCurrentFile);
        EXPECT_TRUE(saved) << saved.error;
        // The menu was already the last section, so the dropped key is the only change in the
        // file.
        EXPECT_EQ(slurp(file), "[Configuration]\r\nx=1\r\n[user]\r\nmenu1=Here\r\n");
    }
}

TEST_F(WriterTest, RedirectionsThatLoopAreRefused) {
    const fs::path file = dir / "wincmd.ini";
    const std::string self = "[user]\r\nRedirectSection=" + file.string() + "\r\n";
    const std::string a = "[user]\r\nRedirectSection=b.ini\r\n";
    const std::string b = "[user]\r\nRedirectSection=wincmd.ini\r\n";
    // The first round is a file that names itself by its full path. In the second, wincmd.ini
    // leads to b.ini and that back to wincmd.ini. An empty second text means there is no second
    // file.
    for (const auto& [main, second] : {std::pair{self, std::string()}, std::pair{a, b}}) {
        SCOPED_TRACE(main);
        spit(file, main);
        if (!second.empty()) spit(dir / "b.ini", second);
        host.messages.clear();
        EXPECT_FALSE(doc.ReadStartMenu(file.string()));
        // The recorded number is 0 and not that of RedirectLoop, so the reason has to be looked
        // for inside the text.
        ASSERT_EQ(host.messageNumbers(), std::vector<int>{0});
        EXPECT_NE(host.messages[0].text.find(host.text(TextId::RedirectLoop)), std::string::npos);
        EXPECT_TRUE(doc.RootNode()->children.empty());

        // Without an item the save would be refused for an empty menu and never get to the loop.
        add(*doc.RootNode(), tags::Command, "x");
        doc.strCurrentFile = file.string();
        host.messages.clear();
        const Status st = doc.WriteMenuTo(doc.strCurrentFile);
        EXPECT_FALSE(st);
        EXPECT_NE(st.error.find(host.text(TextId::RedirectLoop)), std::string::npos);
        EXPECT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(slurp(file), main);
        if (!second.empty()) {
            EXPECT_EQ(slurp(dir / "b.ini"), second);
        }
        doc.ClearMenuTree();
    }
}

TEST_F(WriterTest, DeeplyNestedMenusAreWrittenWithoutRecursion) {
    MenuNode* parent = doc.RootNode();
    const int depth = 100000;
    // Each new submenu becomes the parent of the next, which gives a chain 100000 levels deep. A
    // walk that called itself per level could run out of stack.
    for (int i = 0; i < depth; ++i) parent = &add(*parent, tags::Popup, "L");
    const auto entries = doc.MenuSectionEntries();
    // Each level gives one opening and one closing line, so the last of the 200000 entries closes
    // the outermost submenu.
    ASSERT_EQ(entries.size(), 2u * depth);
    EXPECT_EQ(entries.back(),
              (std::pair<std::string, std::string>{"menu" + std::to_string(2 * depth), "--"}));
    std::size_t count = 0;
    doc.tree().forEach([&](const MenuNode&) { ++count; });
    // The one extra node is the root, which forEach visits too.
    EXPECT_EQ(count, depth + 1u);
    // Removing and clearing take such a tree apart without recursion either.
    doc.tree().remove(*doc.RootNode()->firstChild()->firstChild());
    for (int i = 0; i < depth / 2; ++i) parent = &add(*doc.RootNode()->firstChild(), tags::Popup, "L");
    doc.ClearMenuTree();
    // Clearing keeps the root, so an empty tree has size 1.
    EXPECT_EQ(doc.tree().size(), 1u);
}

TEST_F(WriterTest, ValueThatWouldBreakTheFileIsRefused) {
    const fs::path file = dir / "wincmd.ini";
    spit(file, RealisticIni);
    // Written as it stands, the caption would spill over: "lines" would become a line of its own
    // in the section.
    MenuNode& n = add(*doc.RootNode(), tags::Command, "two\r\nlines");
    rowOf(n).cmd = "calc.exe";
    EXPECT_FALSE(doc.WriteMenuTo(file.string()));
    EXPECT_EQ(slurp(file), RealisticIni);
}

}  // namespace
}  // namespace mv
