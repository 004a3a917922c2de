/*
 * Runs the built menuvane-cli through the shell, as a user would, and compares its exit status,
 * its output, its messages and the files it leaves. Tests go through cli(), which keeps settings,
 * state and Wine prefix inside the test's folder, except two that check which settings file is
 * picked without --settings. Runs in one test share that folder, so files and backups left by one
 * are there for the next. InstalledPrefix adds a Wine prefix holding the file manager. Status 0 is
 * success, 1 a failure or a report of broken items, 2 wrong usage.
 */
#include <gtest/gtest.h>
#include <locale.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "support/TempDir.h"
#include "support/WinePrefix.h"

namespace {

using mv::test::TempDir;

// One finished run. The status stays -1 when the tool could not be started or did not exit
// normally, which no test expects as an answer.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Inside single quotes the shell expands nothing, so backslashes, blanks and line breaks arrive
// unchanged. A single quote cannot stand there itself: each one closes the quotes, adds an escaped
// quote and opens them again, so that it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs menuvane-cli with the given arguments, in a Wine prefix (none by default).
CliRun cli(const TempDir& dir, const std::vector<std::string>& args, const std::string& prefix = {},
           const std::string& environment = {}, const std::string& program = {}) {
    // Backups and the editor's settings stay inside the test's folder.
    std::string cmd = "env -u COMMANDER_PATH -u Commander_Path WINEPREFIX=" +
                      quote(prefix.empty() ? dir.file("no-prefix") : prefix) +
                      " XDG_STATE_HOME=" + quote(dir.file("state")) + " " + environment + " " +
                      quote(program.empty() ? std::string(MENUVANE_CLI) : program) + " --settings " +
                      quote(dir.file("settings/menuvane.ini"));
    // Each argument is quoted by itself and stays one argument. The environment text above is
    // pasted in unquoted, as it may hold several assignments, so the caller has to quote the
    // values in it.
    for (const auto& a : args) cmd += " " + quote(a);
    // popen passes on one stream only, so standard error goes to a file. The redirection empties
    // that file first, and a run never sees the messages of the one before.
    cmd += " 2>" + quote(dir.file("stderr.txt"));
    CliRun r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
    // pclose waits for the command to end, so stderr.txt is complete when it is read below.
    const int st = pclose(pipe);
    // A tool killed by a signal gives -1 here, or 128 plus the signal number when the shell
    // reports it. Neither equals 0, 1 or 2, so a crash fails a test that asks for one of these.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.err = dir.read("stderr.txt");
    return r;
}

// Read where it lies, so it is passed to show only; a command that saves needs a copy in the
// test's folder.
const std::string Example = std::string(MENUVANE_EXAMPLES) + "/wincmd.ini";

TEST(Cli, ShowPrintsTheTreeWithKindsAndCommands) {
    TempDir dir;
    const CliRun r = cli(dir, {"show", Example});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("[submenu] Programs\n"), std::string::npos) << r.out;
    // No Wine prefix is given, so %windir% leads nowhere and the entry is broken; with a prefix, a
    // later test gets the same command as a program. Two blanks of indentation are one level of
    // submenu.
    EXPECT_NE(r.out.find("  [broken] Notepad  =>  %windir%\\notepad.exe"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[internal] Compare by content  =>  cm_CompareFilesByContent\n"), std::string::npos);
    EXPECT_NE(r.out.find("[separator] ----------------------------------------\n"), std::string::npos);
    EXPECT_NE(r.out.find("[broken] Item without a command\n"), std::string::npos);

    const CliRun d = cli(dir, {"show", Example, "--dir"});
    EXPECT_EQ(d.status, 0);
    EXPECT_NE(d.out.find("[submenu] Drives\n  [broken] C:\\"), std::string::npos) << d.out;
    // A caption stored as marked UTF-8 comes out as UTF-8.
    EXPECT_NE(d.out.find("\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE"), std::string::npos);
}

TEST(Cli, ShowJsonHasEveryRowField) {
    TempDir dir;
    const CliRun r = cli(dir, {"show", Example, "--json"});
    EXPECT_EQ(r.status, 0);
    // rfind from position 0 can match only at the very start, so nothing may be printed before the
    // object.
    EXPECT_EQ(r.out.rfind("{\"file\": ", 0), 0u);
    // The caption loses the dash that marks a submenu in the file, while menu keeps it.
    EXPECT_NE(r.out.find("\"kind\": \"submenu\", \"caption\": \"Programs\", \"menu\": \"-Programs\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(
        r.out.find("\"cmd\": \"*%comspec% /k\", \"param\": null, \"path\": \"%P\", \"key_value\": \"5\""),
        std::string::npos);
}

TEST(Cli, NoMenuGivesTheModesMessage) {
    TempDir dir;
    // The file has a [user] menu but no [DirMenu] section, so it is --dir that makes this run
    // fail.
    const std::string ini = dir.write("wincmd.ini", "[user]\r\nmenu1=x\r\n");
    const CliRun r = cli(dir, {"show", ini, "--dir"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "This file does not contain Directory Menu entry!\n");
    const CliRun missing = cli(dir, {"show", dir.file("nothing.ini")});
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.err.find("nothing.ini"), std::string::npos);
}

TEST(Cli, CopyMenuWritesLikeTheEditorAndTouchesNothingElse) {
    TempDir dir;
    const std::string src = dir.write("src.ini", "[user]\r\nmenu1=Calc\r\ncmd1=calc.exe\r\nmenu2=-Sub\r\n");
    const std::string dest = dir.write("dest.ini", "[user]\r\nmenu1=old\r\n[left]\r\npath=C:\\\r\n");
    CliRun r = cli(dir, {"copy-menu", src, dest});
    EXPECT_EQ(r.status, 0) << r.err;
    // The written section moves behind [left], whose lines stay as they were. The source leaves
    // -Sub open at its end, and the save closes it with a line of its own, menu3=--.
    EXPECT_EQ(dir.read("dest.ini"),
              "[left]\r\npath=C:\\\r\n[user]\r\nmenu1=Calc\r\ncmd1=calc.exe\r\nmenu2=-Sub\r\nmenu3=--\r\n");

    // Same file: exactly an open-and-save.
    r = cli(dir, {"copy-menu", src, src});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("src.ini"), "[user]\r\nmenu1=Calc\r\ncmd1=calc.exe\r\nmenu2=-Sub\r\nmenu3=--\r\n");

    // A missing destination is created.
    r = cli(dir, {"copy-menu", src, dir.file("new.ini")});
    EXPECT_EQ(r.status, 0);
    // By now src.ini holds the closing line itself, and the copy has it once: it is added only
    // where a submenu is still open.
    EXPECT_EQ(dir.read("new.ini"), "[user]\r\nmenu1=Calc\r\ncmd1=calc.exe\r\nmenu2=-Sub\r\nmenu3=--\r\n");

    // No Directory Menu in the source: message, destination untouched.
    const std::string before = dir.read("dest.ini");
    r = cli(dir, {"copy-menu", src, dest, "--dir"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "This file does not contain Directory Menu entry!\n");
    EXPECT_EQ(dir.read("dest.ini"), before);

    // A destination that cannot be written: a message and a failure status.
    r = cli(dir, {"copy-menu", src, dir.file("no/such/folder/dest.ini")});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
}

TEST(Cli, IniCommandsUseProfileSemantics) {
    TempDir dir;
    // The value has blanks and quotes around it: get trims the blanks and takes off the quotes.
    // Section and key are found in any case, and the fallback loses its trailing blanks, as with
    // the Windows profile functions.
    const std::string ini = dir.write("s.ini", "[Common]\r\nLastFile=  \"C:\\a.ini\"  \r\n");
    CliRun r = cli(dir, {"ini", "get", ini, "common", "LASTFILE"});
    EXPECT_EQ(r.out, "C:\\a.ini\n");
    r = cli(dir, {"ini", "get", ini, "Common", "Missing", "fallback  "});
    EXPECT_EQ(r.out, "fallback\n");
    r = cli(dir, {"ini", "get", ini, "Common", "Missing"});
    EXPECT_EQ(r.out, "\n");

    EXPECT_EQ(cli(dir, {"ini", "set", ini, "Common", "Mode", "1"}).status, 0);
    EXPECT_EQ(cli(dir, {"ini", "set", ini, "Common", "LastFile"}).status, 0);  // no value: removed
    EXPECT_EQ(dir.read("s.ini"), "[Common]\r\nMode=1\r\n");

    // Written as it is, this value would add a whole [user] section. It has to be refused before
    // anything is written, so the file must equal its last state.
    r = cli(dir, {"ini", "set", ini, "Common", "Evil", "x\r\n[user]\r\nmenu1=injected"});
    EXPECT_NE(r.status, 0);
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(dir.read("s.ini"), "[Common]\r\nMode=1\r\n");

    EXPECT_EQ(cli(dir, {"ini", "delete-section", ini, "common"}).status, 0);
    EXPECT_EQ(dir.read("s.ini"), "");

    EXPECT_EQ(cli(dir, {"ini", "frobnicate"}).status, 2);
}

TEST(Cli, CommandsPrintsTheCatalogueAndItsFormatError) {
    TempDir dir;
    const std::string inc = dir.write("Totalcmd.inc",
                                      "[_____Source_____]=0\r\ncm_SrcComments=300;Source: Show comments\r\n"
                                      "cm_SrcShort=301;Only file names\r\n");
    CliRun r = cli(dir, {"commands", inc});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "[_____Source_____]");
    EXPECT_NE(r.out.find("\n  cm_SrcComments"), std::string::npos) << r.out;

    const std::string bad = dir.write("bad.inc", "cm_SrcComments=300;Show comments\r\ncm_NoEqualsSign\r\n");
    r = cli(dir, {"commands", bad});
    EXPECT_EQ(r.status, 1);
    // The entry before the bad line is still printed, and the error goes to standard error. Output
    // alone therefore does not mean success; the status does.
    EXPECT_NE(r.out.find("cm_SrcComments"), std::string::npos);
    EXPECT_NE(r.err.find("There is an error in file"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("cm_NoEqualsSign"), std::string::npos);
}

// A prefix as a real installation leaves it: the program folder holds TOTALCMD.INC
// in capitals, user.reg names the folder and the settings file.
struct InstalledPrefix {
    mv::test::WinePrefix wine;
    InstalledPrefix() {
        wine.writeFile("C:\\Tools\\TotalCmd\\TOTALCMD.INC", "[_____Misc_____]=0\r\ncm_Exit=24340;Exit\r\n");
        // The second entry climbs out of the program folder: from C:\Tools\TotalCmd it leads to
        // C:\Tools\Portable, made below. cli() takes COMMANDER_PATH out of the environment, so
        // unless a test sets it, its value has to come from the prefix.
        wine.writeFile("C:\\Tools\\TotalCmd\\wincmd.ini",
                       "[user]\r\nmenu1=Notepad\r\ncmd1=%windir%\\notepad.exe\r\n"
                       "menu2=Tools\r\ncmd2=cd %COMMANDER_PATH%\\..\\Portable\r\n[left]\r\npath=C:\\\r\n");
        wine.writeFile("C:\\windows\\notepad.exe", "MZ");
        wine.makeFolder("C:\\Tools\\Portable");
        wine.setUserValue("Software\\Ghisler\\Total Commander", "InstallDir", "C:\\Tools\\TotalCmd");
        // A path relative to the program folder: locate has to report it as
        // C:\Tools\TotalCmd\wincmd.ini.
        wine.setUserValue("Software\\Ghisler\\Total Commander", "IniFileName", ".\\wincmd.ini");
    }
    std::string prefix() const { return wine.root().string(); }
    std::string hostFile(const char* windowsPath) const { return wine.hostPath(windowsPath).string(); }
};

TEST(Cli, CheckReportsEveryBrokenLinkAndWhy) {
    TempDir dir;
    InstalledPrefix tc;
    const std::string ini = tc.hostFile("C:\\Tools\\TotalCmd\\wincmd.ini");
    // Items are numbered through all levels: menu3 lies in Packing, menu5 in Packing > Later,
    // menu6 and menu7 close both, and menu8 to menu11 are at the top again, without a path in the
    // report. Notepad, Copy and Tools lead somewhere and must not be listed. A submenu and an item
    // are both called Later; only the item has a target to report.
    tc.wine.writeFile("C:\\Tools\\TotalCmd\\wincmd.ini",
                      "[user]\r\nmenu1=Notepad\r\ncmd1=%windir%\\notepad.exe\r\n"
                      "menu2=-Packing\r\nmenu3=7-Zip\r\ncmd3=C:\\Program Files\\7-Zip\\7zFM.exe\r\n"
                      "menu4=-Later\r\nmenu5=Archives\r\ncmd5=cd D:\\Archives\r\nmenu6=--\r\nmenu7=--\r\n"
                      "menu8=Copy\r\ncmd8=cm_Copy\r\nmenu9=Item \"quoted\"\r\n"
                      "menu10=Tools\r\ncmd10=cd %COMMANDER_PATH%\\..\\Portable\r\n"
                      "menu11=Later\r\ncmd11=cd C:\\Later\r\n");
    CliRun r = cli(dir, {"check", ini}, tc.prefix());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out,
              "7-Zip  [Packing]  =>  C:\\Program Files\\7-Zip\\7zFM.exe  (no such file)\n"
              "Archives  [Packing > Later]  =>  D:\\Archives  (drive not mapped in the Wine prefix)\n"
              "Item \"quoted\"  (no command)\n"
              "Later  =>  C:\\Later  (no such folder)\n");

    r = cli(dir, {"check", ini, "--json"}, tc.prefix());
    EXPECT_EQ(r.status, 1) << r.err;
    // The key carries the number of the menu line, Key_3 for menu3, which tells apart items of the
    // same caption. Quotes and backslashes are escaped for JSON, and the reason is a fixed word
    // instead of the text report's phrase.
    EXPECT_EQ(r.out,
              "[\n"
              "  {\"key\": \"Key_3\", \"caption\": \"7-Zip\", \"path\": \"Packing\", "
              "\"target\": \"C:\\\\Program Files\\\\7-Zip\\\\7zFM.exe\", \"reason\": \"no-such-file\"},\n"
              "  {\"key\": \"Key_5\", \"caption\": \"Archives\", \"path\": \"Packing > Later\", "
              "\"target\": \"D:\\\\Archives\", \"reason\": \"drive-not-mapped\"},\n"
              "  {\"key\": \"Key_9\", \"caption\": \"Item \\\"quoted\\\"\", \"path\": \"\", "
              "\"target\": \"\", \"reason\": \"no-command\"},\n"
              "  {\"key\": \"Key_11\", \"caption\": \"Later\", \"path\": \"\", "
              "\"target\": \"C:\\\\Later\", \"reason\": \"no-such-folder\"}\n"
              "]\n");

    // Without a Wine prefix a drive letter leads nowhere.
    const std::string gone =
        dir.write("gone.ini", "[user]\r\nmenu1=ok\r\ncmd1=cm_Copy\r\nmenu2=gone\r\ncmd2=C:\\gone.exe\r\n");
    r = cli(dir, {"check", gone});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "gone  =>  C:\\gone.exe  (no Wine prefix)\n");
}

// Status 1 has two meanings: broken items were found, as in the test above, or the file could not
// be checked. In the second case the output stays empty, even with --json, and the message is on
// standard error. A menu without broken items gives 0 and, with --json, an empty array.
TEST(Cli, CheckStatusTellsBrokenFromFineFromFailed) {
    TempDir dir;
    const std::string fine = dir.write("fine.ini", "[user]\r\nmenu1=ok\r\ncmd1=cm_Copy\r\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;  // a part of it
    };
    const Case cases[] = {
        {{"check", fine}, 0, "", ""},
        {{"check", fine, "--json"}, 0, "[]\n", ""},
        // The file has no Directory Menu: a message, no report.
        {{"check", fine, "--dir", "--json"}, 1, "", "does not contain Directory Menu"},
        {{"check", dir.file("nothing.ini")}, 1, "", "nothing.ini"},
        {{"check"}, 2, "", "check FILE [--dir] [--json]"},
        {{"check", fine, fine}, 2, "", "usage"},
    };
    for (const Case& c : cases) {
        const CliRun r = cli(dir, c.args);
        // The output has to match whole, the message only in part. args.back() names the failing
        // case, so a case needs at least one argument.
        EXPECT_EQ(r.status, c.status) << c.args.back() << r.err;
        EXPECT_EQ(r.out, c.out) << c.args.back();
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

TEST(Cli, LocateFindsTheInstallationThroughTheRegistry) {
    TempDir dir;
    InstalledPrefix tc;
    const CliRun r = cli(dir, {"locate"}, tc.prefix());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The file on disk is TOTALCMD.INC, so it has to be found whatever the case of its name; the
    // report uses the name that was looked for.
    EXPECT_NE(
        r.out.find(
            "Totalcmd.inc: C:\\Tools\\TotalCmd\\Totalcmd.inc  (registry (HKEY_CURRENT_USER InstallDir))"),
        std::string::npos)
        << r.out;
    EXPECT_NE(
        r.out.find("wincmd.ini: C:\\Tools\\TotalCmd\\wincmd.ini  (registry (HKEY_CURRENT_USER IniFileName))"),
        std::string::npos)
        << r.out;

    // The registry still names the folder, so this shows that the environment variable goes before
    // it. The value is quoted because the shell would drop bare backslashes.
    const CliRun env = cli(dir, {"locate"}, tc.prefix(), "COMMANDER_PATH='C:\\Tools\\TotalCmd'");
    EXPECT_NE(env.out.find("(environment (COMMANDER_PATH))"), std::string::npos) << env.out;

    const CliRun none = cli(dir, {"locate"});
    EXPECT_EQ(none.status, 1);
    // The settings line is printed even when nothing is found, and a failed search still names
    // both files.
    EXPECT_EQ(none.out, "settings: " + dir.file("settings/menuvane.ini") +
                            "\nTotalcmd.inc: not found\nwincmd.ini: not found\n");
}

TEST(Cli, ShowResolvesThroughThePrefixAndTheFileManagersVariables) {
    TempDir dir;
    InstalledPrefix tc;
    const CliRun r = cli(dir, {"show", tc.hostFile("C:\\Tools\\TotalCmd\\wincmd.ini")}, tc.prefix());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("[program] Notepad  =>  %windir%\\notepad.exe  ->  C:\\windows\\notepad.exe"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("[folder] Tools  =>  cd %COMMANDER_PATH%\\..\\Portable  ->  "), std::string::npos)
        << r.out;
}

TEST(Cli, ExportIncAppendsTheUserMenuBlock) {
    TempDir dir;
    InstalledPrefix tc;
    const std::string ini = tc.hostFile("C:\\Tools\\TotalCmd\\wincmd.ini");
    // Located through the registry, without being named.
    CliRun r = cli(dir, {"export-inc", ini}, tc.prefix());
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string inc = TempDir::readFile(tc.hostFile("C:\\Tools\\TotalCmd\\TOTALCMD.INC"));
    EXPECT_NE(inc.find("cm_Exit=24340;Exit\r\n"), std::string::npos);
    // The numbers follow the place in the menu: entry 1 gets 701 and entry 2 gets 702.
    EXPECT_NE(inc.find("cm_usermenu1=701;Notepad\r\ncm_usermenu2=702;Tools\r\n"), std::string::npos) << inc;

    // Named explicitly, with codes in the descriptions; the old block is replaced.
    const std::string named = dir.write("Totalcmd.inc", inc);
    r = cli(dir, {"export-inc", ini, named, "--codes"}, tc.prefix());
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string again = dir.read("Totalcmd.inc");
    // With --codes more text follows the caption on its line, so the exact line of the first
    // export must be gone. Had the new block been added behind the old one, it would still be
    // found.
    EXPECT_EQ(again.find("cm_usermenu1=701;Notepad\r\n"), std::string::npos);
    EXPECT_NE(again.find("cm_usermenu1=701;Notepad"), std::string::npos) << again;

    // Nothing to locate: a clear error, nothing written.
    r = cli(dir, {"export-inc", ini});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Cannot find your Totalcmd.inc file !\n");
}

TEST(Cli, BadInputGetsAMessageNeverACrash) {
    TempDir dir;
    // Not a file, or far too large to be one.
    CliRun r = cli(dir, {"copy-menu", "/dev/zero", dir.file("d.ini")});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("not a file"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("d.ini")));

    // 50,000 nested submenus.
    std::string deep = "[user]\r\n";
    // No line closes a submenu, so entry n lies n - 1 levels deep, and code that calls itself once
    // per level could run out of stack. Status 1 with a message is asked for, which a crash would
    // not give.
    for (int i = 1; i <= 50000; ++i) deep += "menu" + std::to_string(i) + "=-Sub\r\n";
    const std::string file = dir.write("deep.ini", deep);
    for (const char* command : {"show", "copy-menu"}) {
        std::vector<std::string> args{command, file};
        if (std::string(command) == "copy-menu") args.push_back(dir.file("d.ini"));
        r = cli(dir, args);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE(r.err.find("nested"), std::string::npos) << r.err;
    }

    // A catalogue that cannot be read says why.
    std::filesystem::create_directory(dir.file("folder.inc"));
    r = cli(dir, {"commands", dir.file("folder.inc")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("it is a folder"), std::string::npos) << r.err;
}

TEST(Cli, SavesKeepABackupThatBackupsLists) {
    TempDir dir;
    const std::string src = dir.write("src.ini", "[user]\r\nmenu1=New\r\n");
    const std::string dest =
        dir.write("dest.ini", "[user]\r\nmenu1=a\r\nmenu2=-b\r\nmenu3=c\r\nmenu4=--\r\n");
    // Having no backups yet is an answer and not an error, so the status is 0.
    CliRun r = cli(dir, {"backups", dest});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("No backups"), std::string::npos) << r.out;

    r = cli(dir, {"copy-menu", src, dest});
    ASSERT_EQ(r.status, 0) << r.err;
    r = cli(dir, {"backups", dest});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(dir.file("state/menuvane/backups")), std::string::npos) << r.out;
    // The old text is 8 + 9 + 10 + 9 + 10 = 46 bytes. Its four menu lines make three items,
    // because menu4=-- only closes the submenu.
    EXPECT_NE(r.out.find("  46 bytes  3 items  "), std::string::npos) << r.out;
    // The rest of the line after the item count is the path of the copy; 7 is the length of
    // "items" with its two blanks. The file there must hold the text from before the save.
    const auto copy = r.out.substr(r.out.rfind("items  ") + 7);
    EXPECT_EQ(TempDir::readFile(copy.substr(0, copy.find('\n'))),
              "[user]\r\nmenu1=a\r\nmenu2=-b\r\nmenu3=c\r\nmenu4=--\r\n");
}

TEST(Cli, MenusKeptInAnotherFileAreFollowed) {
    TempDir dir;
    dir.write("DirMenu.ini", "[DirMenu]\r\nmenu1=Home\r\ncmd1=cd C:\\\r\n");
    const std::string ini =
        dir.write("wincmd.ini", "[DirMenu]\r\nRedirectSection=" + dir.file("DirMenu.ini") + "\r\n");
    const CliRun r = cli(dir, {"show", ini, "--dir"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Home  =>  cd C:\\"), std::string::npos) << r.out;
    // The menu goes to the output, while the name of the file it was taken from goes to standard
    // error.
    EXPECT_NE(r.err.find("DirMenu.ini"), std::string::npos) << r.err;
}

TEST(Cli, MenusKeptBesideTheProgramAreFoundThroughItsVariable) {
    // COMMANDER_PATH names a Linux folder; the file manager's "\" still separates.
    TempDir dir;
    InstalledPrefix tc;
    dir.write("tc/dirmenu.ini", "[DirMenu]\r\nmenu1=Home\r\ncmd1=cd C:\\\r\n");
    dir.write("tc/Menus/DirMenu.ini", "[DirMenu]\r\nmenu1=Home\r\ncmd1=cd C:\\\r\n");
    tc.wine.writeFile("C:\\Tools\\TotalCmd\\dirmenu.ini", "[DirMenu]\r\nmenu1=Home\r\ncmd1=cd C:\\\r\n");
    // The rows vary the case of the variable in the redirection, a subfolder, the spelling of the
    // variable in the environment, and a Windows path that is found through the prefix. cli()
    // removes both spellings first, so just the one named here is set.
    const std::pair<const char*, const char*> cases[] = {
        {"%COMMANDER_PATH%\\dirmenu.ini", "COMMANDER_PATH"},
        {"%commander_path%\\Menus\\DirMenu.ini", "COMMANDER_PATH"},
        {"%COMMANDER_PATH%\\dirmenu.ini", "Commander_Path"},
        {"C:\\Tools\\TotalCmd\\dirmenu.ini", "COMMANDER_PATH"},  // a Windows path of the prefix
    };
    for (const auto& [redirect, variable] : cases) {
        SCOPED_TRACE(redirect);
        // The bytes E4 F6 are not valid UTF-8, so the redirection has to be found in a file that
        // must be read as 8-bit text.
        const std::string ini =
            dir.write("tc/wincmd.ini", std::string("[Configuration]\r\nSetEncoding=\xE4\xF6.do.not.remove\r\n"
                                                   "[DirMenu]\r\nRedirectSection=") +
                                           redirect + "\r\n[left]\r\npath=C:\\\r\n");
        const CliRun r = cli(dir, {"show", ini, "--dir"}, tc.prefix(),
                             std::string(variable) + "=" + quote(dir.file("tc")));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("Home  =>  cd C:\\"), std::string::npos) << r.out;
    }
}

TEST(Cli, UsesTheSettingsOfTheEditorBuiltBesideIt) {
#ifdef MENUVANE_EDITOR_FOLDER
    // Run from the build, the tool names the editor's settings file, not one of its own.
    const std::string cmd =
        "env -u COMMANDER_PATH WINEPREFIX=/nonexistent " + quote(MENUVANE_CLI) + " locate 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    // The status is not looked at: locate gives 1 when it finds no installation, and the settings
    // line comes first either way.
    pclose(pipe);
    const std::string firstLine = out.substr(0, out.find('\n'));
    EXPECT_TRUE(firstLine.starts_with("settings: ")) << out;
    // Two places are accepted, the editor's own folder or a menuvane folder elsewhere; the file
    // name has to be the editor's in both.
    EXPECT_TRUE(firstLine == std::string("settings: ") + MENUVANE_EDITOR_FOLDER + "/veltrix editors.ini" ||
                firstLine.find("/menuvane/veltrix editors.ini") != std::string::npos)
        << firstLine;
#else
    GTEST_SKIP() << "built without the editor";
#endif
}

TEST(Cli, UsesTheSettingsOfTheEditorBesideIt) {
    // Installed together, the tool reads what the editor remembers.
    TempDir dir;
    InstalledPrefix tc;
    namespace fs = std::filesystem;
    fs::create_directories(dir.file("bin"));
    // copy_file takes over the permissions, so the copy can be run, but it makes no folders, hence
    // the step before. For the editor beside it an empty file is enough.
    fs::copy_file(MENUVANE_CLI, dir.file("bin/menuvane-cli"));
    dir.write("bin/menuvane", "");
    dir.write("bin/veltrix editors.ini",
              "[Common]\r\nLastFile=" + tc.hostFile("C:\\Tools\\TotalCmd\\wincmd.ini") + "\r\n");
    // The prefix named here is not the one that holds the file, and COMMANDER_PATH is removed, so
    // what leads to wincmd.ini is LastFile in the settings beside the tool.
    std::string cmd = "env -u COMMANDER_PATH WINEPREFIX=" + quote(dir.file("no-prefix")) + " " +
                      quote(dir.file("bin/menuvane-cli")) + " locate 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    pclose(pipe);
    EXPECT_NE(out.find("wincmd.ini: " + tc.hostFile("C:\\Tools\\TotalCmd\\wincmd.ini") +
                       "  (remembered file (LastFile))"),
              std::string::npos)
        << out;
}

// Settings files in their users' code pages: the code page named on the
// command line, or the one Wine takes from the locale, reads the captions and
// finds the paths that exist in the prefix.
TEST(Cli, ReadsEachFileInTheCodePageOfItsUsers) {
    TempDir dir;
    mv::test::WinePrefix wine;
    wine.writeFile("C:\\Программы\\notepad.exe", "MZ");
    // In code page 932 the second byte of ソ, 表 and 能 is 5C, the same as a backslash. A path split
    // byte by byte, before it is converted, would break apart inside these characters.
    wine.writeFile("C:\\ソフト\\表示\\能.exe", "MZ");
    // Copies a fixture into the test's folder in binary mode, so that its bytes stay in their own
    // code page and its line ends are kept.
    auto fixture = [&](const char* name) {
        std::ifstream in(std::string(MENUVANE_TEST_DATA) + "/codepages/" + name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return dir.write(name, bytes.str());
    };
    const std::string russian = fixture("ru-1251.ini");
    const std::string japanese = fixture("ja-932.ini");
    const std::string prefix = wine.root().string();

    CliRun r = cli(dir, {"--codepage", "1251", "show", russian}, prefix);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("[submenu] Программы\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  [program] Блокнот  =>  C:\\Программы\\notepad.exe  ->"), std::string::npos)
        << r.out;
    r = cli(dir, {"--codepage", "1251", "check", russian}, prefix);
    // The program exists in the prefix under its Cyrillic path, so it must not be reported. That
    // needs the path converted from 1251 before it is looked up.
    EXPECT_EQ(r.out.find("Блокнот"), std::string::npos) << r.out;

    r = cli(dir, {"--codepage", "932", "show", japanese}, prefix);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("[submenu] ソフト\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  [program] 表示  =>  C:\\ソフト\\表示\\能.exe  ->"), std::string::npos) << r.out;

    // 65001 is the Windows number for UTF-8; it is refused as wrong usage, before any menu is
    // shown.
    r = cli(dir, {"--codepage", "65001", "show", russian}, prefix);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("code page \"65001\" is not available"), std::string::npos) << r.err;

    // Without the option: the locale's code page, as under Wine.
    for (const auto& [locale, file, expected] :
         {std::tuple<std::string, std::string, std::string>{"ru_RU.UTF-8", russian, "[submenu] Программы\n"},
          {"ja_JP.UTF-8", japanese, "[submenu] ソフト\n"}}) {
        // Asks the system whether the locale is installed, since the tool could not take a code
        // page from a missing one. ADD_FAILURE does not leave the test, so the other locale is
        // still tried.
        if (locale_t loaded = newlocale(LC_CTYPE_MASK, locale.c_str(), static_cast<locale_t>(nullptr))) {
            freelocale(loaded);
        } else {
            ADD_FAILURE() << "the locale " << locale
                          << " is not installed (scripts/install-deps.sh makes it)";
            continue;
        }
        // LC_ALL and LC_CTYPE go before LANG, so both are emptied to let LANG decide whatever the
        // machine has set.
        r = cli(dir, {"show", file}, prefix, "LC_ALL= LC_CTYPE= LANG=" + locale);
        EXPECT_NE(r.out.find(expected), std::string::npos) << locale << "\n" << r.out;
    }
}

}  // namespace
