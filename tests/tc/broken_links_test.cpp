/*
 * Tests that commands whose target cannot be found are reported with their place, target and
 * reason, and that the folder part of a target can be exchanged. Menu text is read into a
 * MenuDocument with the help of a TargetResolver, and FindBrokenLinks turns that document into a
 * list in menu order. The tests of single commands pass the command text straight to
 * ExplainBroken, WithTargetFolder or TargetFolder. A Wine prefix made for the test supplies the
 * drives and the Windows files, so a test changes the outcome by making files, folders or drives
 * there. Nothing here is built on Windows.
 */
#ifndef _WIN32
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/IniFile.h"
#include "support/FakeHost.h"
#include "support/WinePrefix.h"
#include "tc/BrokenLinks.h"
#include "tc/TargetResolver.h"

namespace mv::tc {
// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the namespace of
// BrokenLink. Without it a failed comparison would not show the fields in this readable form.
void PrintTo(const BrokenLink& b, std::ostream* out) {
    *out << "{" << b.key << " | " << b.caption << " | " << b.menuPath << " | " << b.target << " | "
         << reasonName(b.reason) << "}";
}
}  // namespace mv::tc

namespace {

using mv::tc::BrokenLink;
using mv::tc::BrokenReason;

// A Start Menu as people keep one, on a prefix with drives C: and Z: only.
const std::string Menu =
    "[user]\r\n"
    "menu1=Notepad\r\ncmd1=%windir%\\notepad.exe\r\n"
    "menu2=-Packing\r\n"
    "menu3=7-Zip\r\ncmd3=\"C:\\Program Files\\7-Zip\\7zFM.exe\"\r\n"
    "menu4=-Later\r\n"
    "menu5=Archives\r\ncmd5=cd D:\\Archives\r\n"
    "menu6=--\r\n"
    "menu7=--\r\n"
    "menu8=Copy\r\ncmd8=cm_Copy\r\n"
    "menu9=Item without a command\r\n"
    "menu10=Downloads\r\ncmd10=cd %USERPROFILE%\\Downloads\r\n"
    "menu11=Console\r\ncmd11=*%comspec% /k\r\nparam11=dir\r\n"
    "menu12=Tools\r\ncmd12=cd %COMMANDER_PATH%\\..\\Tools\r\n"
    "menu13=Editor\r\ncmd13=/opt/editor/bin/edit\r\n"
    "menu14=Home\r\ncmd14=cd /home/nobody-here\r\n"
    "menu15=Empty\r\ncmd15=\r\n"
    "menu16=Web\r\ncmd16=https://www.ghisler.com\r\n";

// The order of the members matters: the resolver is built from the platform and the platform from
// the prefix. Members are destroyed in reverse order, so the resolver goes before the platform and
// the platform before the prefix.
struct Machine {
    mv::test::WinePrefix wine;
    std::unique_ptr<mv::host::WinePlatform> platform;
    std::unique_ptr<mv::tc::TargetResolver> resolver;
    mv::test::FakeHost host;

    Machine() {
        // This file makes cmd11, "*%comspec% /k", a working link, which is why Key_11 is missing
        // from the expected report. It also makes C:\windows exist without a notepad.exe in it, so
        // Key_1 fails on the file.
        wine.writeFile("C:\\windows\\system32\\cmd.exe", "MZ");
        // The profile folder exists but has no Downloads in it, so cmd10 is reported until the
        // test makes that folder.
        wine.makeFolder("C:\\users\\me");
        platform =
            wine.platform({{"USERPROFILE", "C:\\users\\me"}, {"COMSPEC", "C:\\windows\\system32\\cmd.exe"}});
        resolver = std::make_unique<mv::tc::TargetResolver>(*platform);
        // Gives %COMMANDER_PATH% its meaning for cmd12. With C:\Tools\TotalCmd as that path,
        // "%COMMANDER_PATH%\..\Tools" leads to C:\Tools\Tools, which no test makes.
        resolver->setCommanderContext("C:\\Tools\\TotalCmd", "C:\\Tools\\TotalCmd\\wincmd.ini");
    }

    // Reads the menu into a new document at each call, so a second report sees what was changed on
    // disk in between. The on-demand switch has to be set before ReadStartMenu for the reading
    // itself to leave the statuses open.
    std::vector<BrokenLink> report(bool onDemand = false) {
        mv::MenuDocument doc(host, *resolver);
        doc.setLinkStatusOnDemand(onDemand);
        EXPECT_TRUE(doc.ReadStartMenu(mv::IniFile::fromBytes(Menu), "C:\\Tools\\TotalCmd\\wincmd.ini"));
        return mv::tc::FindBrokenLinks(doc, *platform);
    }
};

TEST(BrokenLinks, ListsEveryBrokenCommandWithItsPlaceTargetAndReason) {
    Machine m;
    // The number in a key counts the menuN lines, submenu starts and ends included: "-Packing"
    // takes 2, so 7-Zip is Key_3. The two "--" lines close Later and Packing, which puts Key_9
    // back at the top level with an empty path. Variables stay unexpanded in the target, while the
    // quotes round the 7-Zip program are gone. Key_8, a cm_ command, and Key_16, a web address,
    // are not reported.
    const std::vector<BrokenLink> expected = {
        {"Key_1", "Notepad", "", "%windir%\\notepad.exe", BrokenReason::NoSuchFile},
        {"Key_3", "7-Zip", "Packing", "C:\\Program Files\\7-Zip\\7zFM.exe", BrokenReason::NoSuchFile},
        {"Key_5", "Archives", "Packing > Later", "D:\\Archives", BrokenReason::DriveNotMapped},
        {"Key_9", "Item without a command", "", "", BrokenReason::NoCommand},
        {"Key_10", "Downloads", "", "%USERPROFILE%\\Downloads", BrokenReason::NoSuchFolder},
        {"Key_12", "Tools", "", "%COMMANDER_PATH%\\..\\Tools", BrokenReason::NoSuchFolder},
        {"Key_13", "Editor", "", "/opt/editor/bin/edit", BrokenReason::NoSuchFile},
        {"Key_14", "Home", "", "/home/nobody-here", BrokenReason::NoSuchFolder},
        {"Key_15", "Empty", "", "", BrokenReason::NoCommand},
    };
    EXPECT_EQ(m.report(false), expected);
    // Statuses left for later are worked out before the report is made.
    EXPECT_EQ(m.report(true), expected);

    // What is made on disk leaves the report.
    m.wine.makeFolder("C:\\users\\me\\Downloads");
    m.wine.writeFile("C:\\windows\\notepad.exe", "MZ");
    // Drive D: is linked to the same folder as C:, so making C:\Archives below also makes
    // D:\Archives exist and Key_5 leaves the report.
    m.wine.addDrive('d', "../drive_c");
    m.wine.makeFolder("C:\\Archives");
    std::vector<std::string> keys;
    for (const BrokenLink& b : m.report(true)) keys.push_back(b.key);
    // Key_9 and Key_15 have no command, so no change on disk can mend them. The others still lack
    // their files or folders.
    EXPECT_EQ(keys, (std::vector<std::string>{"Key_3", "Key_9", "Key_12", "Key_13", "Key_14", "Key_15"}));
}

TEST(BrokenLinks, ReasonsOfSingleCommands) {
    Machine m;
    struct Case {
        const char* cmd;
        const char* target;
        BrokenReason reason;
    };
    // The target is what remains after a leading "*", a "cd" in any letter case and the parameters
    // are taken off: "*C:\Tools\gone.exe" and "c:\tools\gone.exe /s" both give the bare program.
    // The quotes after "cd" stay in the target. A command with nothing left after this counts as
    // NoCommand with an empty target.
    const Case cases[] = {
        {"xxxx_xx_xxxx", "", BrokenReason::NoCommand},
        {"   ", "", BrokenReason::NoCommand},
        {"*", "", BrokenReason::NoCommand},
        {"C:\\Tools\\gone.exe", "C:\\Tools\\gone.exe", BrokenReason::NoSuchFile},
        {"c:\\tools\\gone.exe /s", "c:\\tools\\gone.exe", BrokenReason::NoSuchFile},
        {"*C:\\Tools\\gone.exe", "C:\\Tools\\gone.exe", BrokenReason::NoSuchFile},
        {"CD C:\\Later", "C:\\Later", BrokenReason::NoSuchFolder},
        {"cd \"Q:\\Folder with blanks\"", "\"Q:\\Folder with blanks\"", BrokenReason::DriveNotMapped},
        {"q:\\x.exe", "q:\\x.exe", BrokenReason::DriveNotMapped},
        // A variable whose value names a drive is judged by that drive.
        {"%HOMEDRIVE%\\x.exe", "%HOMEDRIVE%\\x.exe", BrokenReason::DriveNotMapped},
        {"%NOSUCHVAR%\\x.exe", "%NOSUCHVAR%\\x.exe", BrokenReason::NoSuchFile},
        {"%%\\x.exe", "%%\\x.exe", BrokenReason::NoSuchFile},
        {"\\\\server\\share\\tool.exe", "\\\\server\\share\\tool.exe", BrokenReason::NoSuchFile},
        {"notepad", "notepad", BrokenReason::NoSuchFile},
        {":", ":", BrokenReason::NoSuchFile},
    };
    // A second platform on the same prefix, with an environment of its own. H: is not mapped
    // there, so %HOMEDRIVE%\x.exe fails on the drive, whereas the unknown %NOSUCHVAR% falls back
    // to NoSuchFile.
    auto platform = m.wine.platform({{"HOMEDRIVE", "H:"}});
    mv::tc::TargetResolver resolver(*platform);
    for (const Case& c : cases) {
        const mv::tc::WhyBroken why = mv::tc::ExplainBroken(c.cmd, resolver, *platform);
        EXPECT_EQ(why.target, c.target) << c.cmd;
        EXPECT_EQ(why.reason, c.reason) << c.cmd;
    }
}

TEST(BrokenLinks, WithoutAPrefixDriveLettersCannotBeChecked) {
    mv::test::TempDir dir;
    // The folder "no-prefix" is never created, so the platform has no drives to look at.
    auto platform = std::make_unique<mv::host::WinePlatform>(dir.path() / "no-prefix",
                                                             mv::host::EnvironmentList{}, dir.path());
    mv::tc::TargetResolver resolver(*platform);
    struct Case {
        const char* cmd;
        BrokenReason reason;
    };
    // NoWinePrefix is meant for targets that need the prefix to be found. A Unix path and a bare
    // program name do not, so they keep their ordinary reasons.
    const Case cases[] = {
        {"C:\\Tools\\x.exe", BrokenReason::NoWinePrefix},
        {"cd D:\\", BrokenReason::NoWinePrefix},
        // The user's folders are the prefix's.
        {"cd %userprofile%\\Desktop", BrokenReason::NoWinePrefix},
        {"%APPDATA%\\x.exe", BrokenReason::NoWinePrefix},
        {"cd /nonexistent/folder", BrokenReason::NoSuchFolder},
        {"notepad", BrokenReason::NoSuchFile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mv::tc::ExplainBroken(c.cmd, resolver, *platform).reason, c.reason) << c.cmd;
}

TEST(BrokenLinks, TheFolderPartOfATargetIsReplacedInPlace) {
    struct Case {
        const char* cmd;
        const char* folder;
        std::optional<std::string> replaced;
    };
    // The folder part ends at the last separator, and the name behind it survives with the "*",
    // the "cd", the quotes and the parameters. In "cd D:\Archives" the folder part is "D:\", so
    // C:\Moved gives "cd C:\Moved\Archives". A separator is added if the new folder lacks one, a
    // slash for a Unix path. Without a folder part, or with an empty new folder, the result is
    // nullopt.
    const Case cases[] = {
        {"C:\\Old\\x.exe", "D:\\New", "D:\\New\\x.exe"},
        {"C:\\Old\\x.exe", "D:\\New\\", "D:\\New\\x.exe"},
        {"*C:\\Old\\Sub\\x.exe /s", "D:\\New", "*D:\\New\\x.exe /s"},
        {"cd D:\\Archives", "C:\\Moved", "cd C:\\Moved\\Archives"},
        {"cd \"C:\\Folder with blanks\\Sub\"", "E:\\x", "cd \"E:\\x\\Sub\""},
        {"%windir%\\notepad.exe", "C:\\windows", "C:\\windows\\notepad.exe"},
        {"/opt/old/bin/edit", "/usr/local/bin", "/usr/local/bin/edit"},
        {"notepad", "C:\\x", std::nullopt},
        {"xxxx_xx_xxxx", "C:\\x", std::nullopt},
        {"", "C:\\x", std::nullopt},
        {"C:\\Old\\x.exe", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(mv::tc::WithTargetFolder(c.cmd, c.folder), c.replaced) << c.cmd;
    // The folder part comes back with its closing separator, and an empty string means that the
    // command has none.
    EXPECT_EQ(mv::tc::TargetFolder("cd D:\\Archives"), "D:\\");
    EXPECT_EQ(mv::tc::TargetFolder("*C:\\Old\\x.exe /s"), "C:\\Old\\");
    EXPECT_EQ(mv::tc::TargetFolder("notepad"), "");
}

TEST(BrokenLinks, TheFolderPartGoesIntoParametersAndPathsThatNameIt) {
    mv::test::FakeHost host;
    mv::test::FakeLookup lookup;
    mv::MenuDocument doc{host, lookup};
    doc.ReadStartMenu(
        mv::IniFile::fromBytes("[user]\r\n"
                               "menu1=Tool\r\ncmd1=C:\\Old\\tool.exe\r\n"
                               "param1=/ini=\"c:\\old\\tool.ini\" C:\\Oldest\r\npath1=C:\\Old\r\n"
                               "menu2=Other\r\ncmd2=C:\\Old\\other.exe\r\npath2=D:\\Work\r\n"
                               "menu3=Plain\r\ncmd3=C:\\Else\\x.exe\r\n"),
        "wincmd.ini");
    using Fields = mv::tc::TargetFolderFields;
    // Puts the three flags into a vector so that one comparison covers them in the order command,
    // parameters, path.
    auto fields = [&](std::vector<std::string> keys) {
        const Fields f = mv::tc::FieldsNamingTargetFolder(doc, keys);
        return std::vector<bool>{f.cmd, f.param, f.path};
    };
    // The path "C:\Old" matches without a closing backslash, and the parameters match although
    // they write the folder in small letters.
    EXPECT_EQ(fields({"Key_1"}), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(fields({"Key_2"}), (std::vector<bool>{true, false, false}));
    // The flags are for the items taken together. Neither item names its folder in parameters or
    // path, so those two stay false.
    EXPECT_EQ(fields({"Key_2", "Key_3"}), (std::vector<bool>{true, false, false}));

    auto changed = [&](const Fields& f) {
        std::vector<std::string> out;
        for (const mv::MenuEdit& e : mv::tc::ReplaceTargetFolder(doc, {"Key_1", "Key_2"}, "D:\\New\\", f)) {
            // std::get throws if an edit is of another kind, so this also checks that the
            // replacement consists of field changes.
            const auto& set = std::get<mv::SetField>(e);
            out.push_back(set.key + " " + std::to_string(static_cast<int>(set.field)) + " " + set.value);
        }
        return out;
    };
    // "C:\Oldest" is another name; the parameter names the folder in another letter case.
    EXPECT_EQ(changed(Fields{}), (std::vector<std::string>{"Key_1 0 D:\\New\\tool.exe",
                                                           "Key_1 1 /ini=\"D:\\New\\tool.ini\" C:\\Oldest",
                                                           "Key_1 2 D:\\New", "Key_2 0 D:\\New\\other.exe"}));
    // With the other two flags off, Key_1 keeps its old parameters and path although both name the
    // folder.
    EXPECT_EQ(changed(Fields{true, false, false}),
              (std::vector<std::string>{"Key_1 0 D:\\New\\tool.exe", "Key_2 0 D:\\New\\other.exe"}));
}

TEST(BrokenLinks, EveryReasonHasItsTextAndWord) {
    const std::pair<BrokenReason, const char*> words[] = {
        {BrokenReason::NoCommand, "no-command"},        {BrokenReason::NoSuchFile, "no-such-file"},
        {BrokenReason::NoSuchFolder, "no-such-folder"}, {BrokenReason::DriveNotMapped, "drive-not-mapped"},
        {BrokenReason::NoWinePrefix, "no-wine-prefix"},
    };
    // Holds the text numbers without duplicates. Two reasons sharing one text would leave it
    // smaller than the table, and the size check at the end would fail.
    std::set<int> texts;
    for (const auto& [reason, word] : words) {
        EXPECT_EQ(mv::tc::reasonName(reason), word);
        texts.insert(mv::textNumber(mv::tc::reasonText(reason)));
    }
    EXPECT_EQ(texts.size(), std::size(words));
}

}  // namespace
#endif
