/*
 * Checks TargetResolver and the free path helpers against FakePlatform, whose environment, files
 * and folders each test fills by hand. A lookup tries the target as written, then the expanded
 * form of a leading %name%, then each search path entry, and returns the path that matched or the
 * not-found marker. FakePlatform lists the paths it was asked about in order, so tests can check
 * the probes as well as the result. The fixture's two helpers clear that list before a lookup, so
 * an index into it counts from that lookup's first probe.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/Markers.h"
#include "support/FakePlatform.h"
#include "tc/TargetResolver.h"

using mv::tc::TargetResolver;
using mv::test::FakePlatform;

namespace {

const std::string NotFound(mv::NotFoundMarker);

TEST(PathHelpers, Table) {
    using namespace mv::tc;
    EXPECT_EQ(AddBackslash("C:\\"), "C:\\");
    EXPECT_EQ(AddBackslash("C:\\a"), "C:\\a\\");
    // An empty folder still gains a backslash. The same joining shows in
    // SearchPathQuirksAsWritten, where a missing PATH leads to the probe "\tool".
    EXPECT_EQ(AddBackslash(""), "\\");
    EXPECT_EQ(GetFileName("C:\\a\\b.txt"), "b.txt");
    EXPECT_EQ(GetFileName("b.txt"), "b.txt");
    EXPECT_EQ(GetFileName("C:\\a\\"), "");
    // The folder part keeps its closing separator and is empty when there is none, so folder and
    // file name put together give the input again: "C:\a\" and "b.txt".
    EXPECT_EQ(GetFolderPath("C:\\a\\b.txt"), "C:\\a\\");
    EXPECT_EQ(GetFolderPath("b.txt"), "");
    // Host paths separate with "/"; a Windows path keeps "/" as part of a name.
    EXPECT_EQ(GetFileName("/home/u/bin/tool"), "tool");
    EXPECT_EQ(GetFolderPath("/home/u/bin/tool"), "/home/u/bin/");
    EXPECT_EQ(GetFileName("C:\\a\\x.exe/s"), "x.exe/s");
    // The cut is at the last dot, so "a.b.txt" keeps "a.b". A leading dot counts too and leaves an
    // empty stem, while a name with no dot gives nullopt, so the two cases can be told apart.
    EXPECT_EQ(StripExtension("a.b.txt"), "a.b");
    EXPECT_EQ(StripExtension(".profile"), "");
    EXPECT_EQ(StripExtension("noext"), std::nullopt);
}

// A new entry starts only where a letter and a colon follow, and the one character before the
// letter is dropped. In "C:\A; D:\B" that character is the space, so the semicolon stays on the
// first entry. Text with no drive designator, even empty text, comes back as one entry.
TEST(SplitSearchPath, EntriesBeginAtDriveDesignators) {
    struct Case {
        std::string path;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"C:\\WINDOWS", {"C:\\WINDOWS"}},
        {"C:\\A;D:\\B", {"C:\\A", "D:\\B"}},
        {"C:\\A;\\\\server\\share;D:\\B", {"C:\\A;\\\\server\\share", "D:\\B"}},
        {"C:\\A;;D:\\B", {"C:\\A;", "D:\\B"}},
        {"C:\\A;D:\\B;", {"C:\\A", "D:\\B;"}},
        {"C:\\A;relative;D:\\B", {"C:\\A;relative", "D:\\B"}},
        {"C:\\A; D:\\B", {"C:\\A;", "D:\\B"}},  // the character before the letter is taken as the separator
        {"", {""}},
        {"relative", {"relative"}},
    };
    for (const auto& c : cases) EXPECT_EQ(mv::tc::SplitSearchPath(c.path), c.entries) << c.path;
}

// GoogleTest builds a new fixture for each test, so files, variables and resolver options set in
// one test do not reach the next.
class ResolverTest : public ::testing::Test {
protected:
    FakePlatform machine;
    // Declared after machine because members are built in that order and the resolver is
    // constructed from it. Later changes to machine are seen by the resolver, which the tests rely
    // on.
    TargetResolver resolver{machine};

    // Runs a file search; the cleared list makes index 0 the first probe of this call.
    std::string file(const std::string& target) {
        machine.asked.clear();
        return resolver.ResolveCommandTarget(target, true);
    }
    // Runs a folder search; false as the second argument selects it.
    std::string folder(const std::string& target) {
        machine.asked.clear();
        return resolver.ResolveCommandTarget(target, false);
    }
};

TEST_F(ResolverTest, ProgramAlongTheSearchPathWithExtensionsInOrder) {
    machine.env["PATH"] = "C:\\A;D:\\B";
    EXPECT_EQ(file("tool"), NotFound);
    // All six forms of a name are tried in one entry before the next entry is looked at: the bare
    // name, then five extensions. With two entries that makes 1 + 2 * 6 = 13 probes.
    const std::vector<std::string> expected = {
        "tool",
        "C:\\A\\tool",
        "C:\\A\\tool.exe",
        "C:\\A\\tool.com",
        "C:\\A\\tool.bat",
        "C:\\A\\tool.pif",
        "C:\\A\\tool.cmd",
        "D:\\B\\tool",
        "D:\\B\\tool.exe",
        "D:\\B\\tool.com",
        "D:\\B\\tool.bat",
        "D:\\B\\tool.pif",
        "D:\\B\\tool.cmd",
    };
    EXPECT_EQ(machine.asked, expected);

    // Both notepad.exe and notepad.com exist in the same folder, so getting the .exe back depends
    // on the extension order.
    machine.files = {"C:\\WINDOWS\\notepad.exe", "C:\\WINDOWS\\notepad.com", "D:\\B\\tool.cmd",
                     "C:\\A\\tool.pif"};
    machine.env["PATH"] = "C:\\WINDOWS;C:\\A;D:\\B";
    EXPECT_EQ(file("notepad"), "C:\\WINDOWS\\notepad.exe");
    EXPECT_EQ(file("tool"), "C:\\A\\tool.pif");  // the first entry wins over a better extension later
    EXPECT_EQ(file("  notepad "), "C:\\WINDOWS\\notepad.exe");  // searched trimmed
    // Blanks around the whole PATH value must not end up in the path that is probed or returned.
    machine.env["PATH"] = "  C:\\WINDOWS  ";
    EXPECT_EQ(file("notepad"), "C:\\WINDOWS\\notepad.exe");
}

TEST_F(ResolverTest, ExistingTargetIsReturnedUnchangedWithoutSearch) {
    machine.files = {"C:\\Tools\\x.exe", "C:\\Tools\\y"};
    machine.env["PATH"] = "C:\\WINDOWS";
    EXPECT_EQ(file("C:\\Tools\\x.exe"), "C:\\Tools\\x.exe");
    // A single probe: a hit on the target as written ends the lookup before any search entry is
    // tried.
    EXPECT_EQ(machine.asked, std::vector<std::string>{"C:\\Tools\\x.exe"});
    // A full path is tested as written; extensions go only on search candidates.
    EXPECT_EQ(file("C:\\Tools\\x"), NotFound);
    EXPECT_EQ(file("C:\\Tools\\y"), "C:\\Tools\\y");
}

TEST_F(ResolverTest, LeadingVariable) {
    machine.env = {{"windir", "C:\\WINDOWS"}, {"PATH", "C:\\A"}, {"EMPTY", ""}};
    // The last file has a folder literally named %nosuchvar%, so it can only be found if an
    // unknown variable is left as text.
    machine.files = {"C:\\WINDOWS\\notepad.exe", "C:\\WINDOWS\\tool.bat", "C:\\A\\%nosuchvar%\\x.exe"};

    EXPECT_EQ(file("%windir%\\notepad.exe"), "C:\\WINDOWS\\notepad.exe");
    // The expanded path goes through the extensions as well: C:\WINDOWS\tool is missing, and
    // tool.bat matches. The variable is found in another letter case.
    EXPECT_EQ(file("%WINDIR%\\tool"), "C:\\WINDOWS\\tool.bat");

    // The character after the closing "%" is skipped, whatever it is.
    EXPECT_EQ(file("%windir%notepad.exe"), NotFound);
    ASSERT_GE(machine.asked.size(), 2u);
    // The "n" after the closing percent sign is dropped and a backslash put in its place, so
    // "notepad.exe" turns into "otepad.exe".
    EXPECT_EQ(machine.asked[1], "C:\\WINDOWS\\otepad.exe");
    // Probe 0 is the target as written and probes 1 to 6 are the expanded path, bare and with five
    // extensions, which makes 7 the first search candidate.
    EXPECT_EQ(machine.asked[7], "C:\\A\\%windir%notepad.exe");  // then the search path, unexpanded

    EXPECT_EQ(file("%nosuchvar%\\x.exe"), "C:\\A\\%nosuchvar%\\x.exe");
    EXPECT_EQ(machine.asked[1], "C:\\A\\%nosuchvar%\\x.exe");  // no expansion step

    // An empty value, an empty name and a missing closing percent sign all skip the expansion, so
    // the search path follows directly as probe 1.
    for (const char* skipped : {"%EMPTY%\\x.exe", "%%\\x.exe", "%windir"}) {
        file(skipped);
        ASSERT_GE(machine.asked.size(), 2u);
        EXPECT_EQ(machine.asked[1], std::string("C:\\A\\") + skipped) << skipped;
    }
    // A variable alone names the file itself, not "value\".
    machine.env["TOOL"] = "C:\\WINDOWS\\notepad.exe";
    EXPECT_EQ(file("%TOOL%"), "C:\\WINDOWS\\notepad.exe");
    EXPECT_EQ(file("%windir%"), NotFound);
    EXPECT_EQ(machine.asked[1], "C:\\WINDOWS");
    EXPECT_EQ(machine.asked[2], "C:\\WINDOWS.exe");
    // One character after the name is skipped and leaves nothing.
    EXPECT_EQ(file("%windir%x"), NotFound);
    // Unlike "%windir%" alone, the backslash is added here although nothing is left to follow it.
    EXPECT_EQ(machine.asked[1], "C:\\WINDOWS\\");
}

// Network paths are off until the option is set. The loop checks that no probe begins with two
// backslashes, so the share is not even asked about.
TEST_F(ResolverTest, NetworkPathsFollowTheOption) {
    machine.files = {"\\\\server\\share\\tool.exe"};
    machine.folders = {"\\\\server\\share"};
    machine.env["PATH"] = "C:\\A";
    EXPECT_EQ(file("\\\\server\\share\\tool.exe"), NotFound);
    for (const auto& p : machine.asked) EXPECT_NE(p.substr(0, 2), "\\\\") << p;
    EXPECT_FALSE(resolver.FolderExists("\\\\server\\share"));

    resolver.setSearchForNetworkPaths(1);
    EXPECT_EQ(file("\\\\server\\share\\tool.exe"), "\\\\server\\share\\tool.exe");
    EXPECT_TRUE(resolver.FolderExists("\\\\server\\share"));
}

TEST_F(ResolverTest, SearchPathQuirksAsWritten) {
    machine.files = {"\\\\server\\share\\tool.exe", "D:\\B\\last.exe", "C:\\A\\first.exe"};
    machine.env["PATH"] = "C:\\A;\\\\server\\share;D:\\B;";
    // Network paths are allowed here so that the misses below come from how PATH is split, not
    // from the network option.
    resolver.setSearchForNetworkPaths(1);
    EXPECT_EQ(file("tool"), NotFound);   // the network entry is glued to C:\A
    EXPECT_EQ(file("last"), NotFound);   // the trailing ";" stays on D:\B
    EXPECT_EQ(file("first"), NotFound);  // C:\A;\\server\share is one entry

    machine.env.erase("PATH");
    file("tool");
    EXPECT_EQ(machine.asked[1], "\\tool");  // an empty search path: the root of the current drive
}

TEST_F(ResolverTest, FolderSearch) {
    machine.folders = {"C:\\Windows", "C:\\WINDOWS\\system32"};
    machine.files = {"C:\\WINDOWS\\system32.exe"};
    machine.env["PATH"] = "C:\\WINDOWS";
    EXPECT_EQ(folder("C:\\Windows"), "C:\\Windows");
    EXPECT_EQ(folder("C:\\Windows\\"), "C:\\Windows\\");
    EXPECT_EQ(folder("system32"), "C:\\WINDOWS\\system32");
    // Probes carry a closing backslash, but the result above is returned without it.
    const std::vector<std::string> expected = {"system32\\", "C:\\WINDOWS\\system32\\"};
    EXPECT_EQ(machine.asked, expected);  // no extensions, "\" appended
    machine.folders.clear();
    EXPECT_EQ(folder("system32"), NotFound);  // a file never satisfies the folder search
    EXPECT_FALSE(resolver.FileExists("C:\\Windows"));
}

TEST_F(ResolverTest, QuotedTargetsAreLookedUpWithoutQuotes) {
    machine.folders = {"C:\\My Folder"};
    machine.files = {"C:\\Program Files\\App\\app.exe", "C:\\WINDOWS\\notepad.exe"};
    machine.env["PATH"] = "C:\\WINDOWS";
    EXPECT_EQ(folder("\"C:\\My Folder\""), "C:\\My Folder");
    EXPECT_EQ(folder(" \"C:\\My Folder\" "), "C:\\My Folder");
    EXPECT_EQ(file("\"C:\\Program Files\\App\\app.exe\""), "C:\\Program Files\\App\\app.exe");
    // The quotes come off before the search, so a quoted bare name still goes through the search
    // path and the extensions. Only a matching pair is removed; a lone quote stays part of the
    // name.
    EXPECT_EQ(file("\"notepad\""), "C:\\WINDOWS\\notepad.exe");
    EXPECT_EQ(folder("\"C:\\Nowhere\""), NotFound);
    EXPECT_EQ(file("\""), NotFound);
    EXPECT_EQ(file("\"C:\\Program Files\\App\\app.exe"), NotFound);  // unbalanced: as written
}

TEST_F(ResolverTest, CommanderVariables) {
    machine.files = {"C:\\Tools\\TotalCmd\\TOTALCMD.EXE", "C:\\Tools\\TotalCmd\\wincmd.ini"};
    machine.folders = {"C:\\Tools\\TotalCmd\\..\\Tools"};
    EXPECT_EQ(resolver.variable("COMMANDER_PATH"), std::nullopt);

    resolver.setCommanderContext("C:\\Tools\\TotalCmd\\", "C:\\Users\\u\\wincmd.ini");
    // The closing backslash of the given folder is dropped, so that "%COMMANDER_PATH%\x" joins
    // cleanly.
    EXPECT_EQ(resolver.variable("COMMANDER_PATH"), "C:\\Tools\\TotalCmd");
    EXPECT_EQ(resolver.variable("commander_path"), "C:\\Tools\\TotalCmd");
    EXPECT_EQ(resolver.variable("Commander_Drive"), "C:");
    EXPECT_EQ(resolver.variable("COMMANDER_INI"), "C:\\Users\\u\\wincmd.ini");
    EXPECT_EQ(resolver.variable("COMMANDER_EXE"), "C:\\Tools\\TotalCmd\\TOTALCMD.EXE");
    // The program name is looked up at each call: once the 64-bit file exists it is preferred over
    // TOTALCMD.EXE, with no new call to setCommanderContext.
    machine.files.insert("C:\\Tools\\TotalCmd\\TOTALCMD64.EXE");
    EXPECT_EQ(resolver.variable("COMMANDER_EXE"), "C:\\Tools\\TotalCmd\\TOTALCMD64.EXE");

    // The ".." is not folded, neither in the probe nor in the result.
    EXPECT_EQ(folder("%commander_path%\\..\\Tools"), "C:\\Tools\\TotalCmd\\..\\Tools");
    EXPECT_EQ(file("%COMMANDER_PATH%\\TOTALCMD.EXE"), "C:\\Tools\\TotalCmd\\TOTALCMD.EXE");

    // The environment wins when it sets a variable.
    machine.env["COMMANDER_PATH"] = "D:\\TC";
    EXPECT_EQ(resolver.variable("COMMANDER_PATH"), "D:\\TC");

    // For a network folder the drive is the server and share, "\\server\share". An empty ini path
    // makes its variable unset rather than empty.
    resolver.setCommanderContext("\\\\server\\share\\tc", "");
    EXPECT_EQ(resolver.variable("COMMANDER_DRIVE"), "\\\\server\\share");
    EXPECT_EQ(resolver.variable("COMMANDER_INI"), std::nullopt);
    resolver.setCommanderContext("", "C:\\wincmd.ini");
    EXPECT_EQ(resolver.variable("COMMANDER_DRIVE"), std::nullopt);
    EXPECT_EQ(resolver.variable("COMMANDER_EXE"), std::nullopt);
}

// Only text is worked on here: no file or folder is set up in machine, so the results do not
// depend on anything existing.
TEST_F(ResolverTest, SettingsPathsAreExpandedAsTheFileManagerDoes) {
    // RedirectSection values seen in real set-ups.
    machine.env["APPDATA"] = "C:\\Users\\u\\AppData\\Roaming";
    EXPECT_EQ(resolver.expandSettingsPath("%APPDATA%\\GHISLER\\history.ini"),
              "C:\\Users\\u\\AppData\\Roaming\\GHISLER\\history.ini");
    // Without a known installation folder its variable and relative names stay.
    EXPECT_EQ(resolver.expandSettingsPath("%COMMANDER_PATH%\\DirMenu.ini"), "%COMMANDER_PATH%\\DirMenu.ini");
    EXPECT_EQ(resolver.expandSettingsPath("DirMenu.ini"), "DirMenu.ini");
    resolver.setCommanderContext("C:\\Tools\\TotalCmd\\", "C:\\Users\\u\\wincmd.ini");
    EXPECT_EQ(resolver.expandSettingsPath("%COMMANDER_PATH%\\Customize Settings\\DirMenu.ini"),
              "C:\\Tools\\TotalCmd\\Customize Settings\\DirMenu.ini");
    EXPECT_EQ(resolver.expandSettingsPath("DirMenu.ini"), "C:\\Tools\\TotalCmd\\DirMenu.ini");
    // A leading ".\" is removed before the installation folder is put in front. An unknown
    // variable stays as text and then counts as a relative name.
    EXPECT_EQ(resolver.expandSettingsPath(".\\Sub\\DirMenu.ini"), "C:\\Tools\\TotalCmd\\Sub\\DirMenu.ini");
    EXPECT_EQ(resolver.expandSettingsPath("%NOSUCH%\\x.ini"), "C:\\Tools\\TotalCmd\\%NOSUCH%\\x.ini");
    EXPECT_EQ(resolver.expandSettingsPath("\\\\server\\share\\x.ini"), "\\\\server\\share\\x.ini");
    EXPECT_EQ(resolver.expandSettingsPath("D:\\x.ini"), "D:\\x.ini");
}

TEST_F(ResolverTest, ServesTheMenuReader) {
    machine.folders = {"C:\\Windows"};
    machine.files = {"C:\\WINDOWS\\notepad.exe"};
    machine.env["PATH"] = "C:\\WINDOWS";
    // ClassifyCommand gets the resolver through the TargetLookup interface. "cd" needs an existing
    // folder, other text an existing program, and an empty command counts as broken.
    mv::TargetLookup& lookup = resolver;
    EXPECT_EQ(mv::ClassifyCommand("cd C:\\Windows", lookup, false).broken, false);
    EXPECT_EQ(mv::ClassifyCommand("cd C:\\Nowhere", lookup, false).broken, true);
    EXPECT_EQ(mv::ClassifyCommand("notepad", lookup, false).broken, false);
    EXPECT_EQ(mv::ClassifyCommand("", lookup, false).broken, true);
}

}  // namespace
