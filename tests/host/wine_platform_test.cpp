/*
 * Checks how WinePlatform answers questions about registry, variables, files and paths from a Wine
 * prefix on a host that is not Windows. Most tests build a small prefix with WinePrefix, make a
 * platform over its root and ask it in Windows terms. The platform follows later changes to the
 * prefix's registry files and folders, so some tests edit the prefix between two questions. Paths
 * go both ways through the links in dosdevices, where c: leads to drive_c and z: to the host's
 * root.
 */
#ifndef _WIN32
#include <gtest/gtest.h>

#include <filesystem>

#include "host/WinePlatform.h"
#include "support/WinePrefix.h"

using mv::host::RegistryHive;
using mv::test::WinePrefix;

namespace {

const std::string TcKey = "Software\\Ghisler\\Total Commander";
// Windows and Wine keep the machine-wide environment variables under this key.
const std::string EnvKey = "System\\CurrentControlSet\\Control\\Session Manager\\Environment";

// ---- the prefix ----------------------------------------------------------

TEST(WinePlatform, DriveLettersNeedAPrefix) {
    WinePrefix wine;
    EXPECT_TRUE(wine.platform()->hasDriveLetters());
    const mv::host::WinePlatform none(wine.root() / "no-such-prefix", mv::host::EnvironmentList{},
                                      wine.root());
    EXPECT_FALSE(none.hasDriveLetters());
    EXPECT_FALSE(none.folderExists("C:\\"));
    // Z: stays the host's root, as a new prefix would make it: a file the
    // settings name through it is still found.
    const std::string tmp = wine.root().string();
    // Builds the Windows spelling of the host path: /tmp/x becomes Z:\tmp\x.
    std::string onZ = "Z:" + tmp;
    for (char& c : onZ)
        if (c == '/') c = '\\';
    EXPECT_TRUE(none.folderExists(onZ));
    EXPECT_EQ(none.toHostPath(onZ), tmp);
}

TEST(WinePlatform, OffersItsDrivesByLetterAndMapsPicksThroughThemBack) {
    WinePrefix wine;
    wine.addDrive('d', "/no/such/folder");  // a drive whose folder is gone is not offered
    wine.makeFolder("C:\\Tools");
    auto platform = wine.platform();
    const auto drives = platform->driveFolders();
    // Only C and Z are left, in letter order, as D leads nowhere.
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].first, 'C');
    // The folder offered is the link itself and not the drive_c it leads to, which lets a pick
    // inside it be traced to its letter.
    EXPECT_EQ(drives[0].second, (wine.root() / "dosdevices" / "c:").string());
    EXPECT_EQ(drives[1].first, 'Z');
    // A folder picked through the link names its drive, not Z:.
    EXPECT_EQ(platform->toWindowsPath(drives[0].second + "/Tools"), "C:\\Tools");

    const mv::host::WinePlatform none(wine.root() / "no-such-prefix", mv::host::EnvironmentList{},
                                      wine.root());
    EXPECT_TRUE(none.driveFolders().empty());
}

TEST(WinePlatform, ReadsBothRegistryFilesAndSeesChanges) {
    WinePrefix wine;
    wine.setUserValue(TcKey, "InstallDir", "C:\\Tools\\TotalCmd");
    wine.setMachineValue(TcKey, "InstallDir", "C:\\Program Files\\Totalcmd");
    auto platform = wine.platform();
    EXPECT_EQ(platform->registryValue(RegistryHive::CurrentUser, TcKey, "InstallDir"), "C:\\Tools\\TotalCmd");
    EXPECT_EQ(platform->registryValue(RegistryHive::LocalMachine, TcKey, "InstallDir"),
              "C:\\Program Files\\Totalcmd");
    // Values set for the user or the machine must not turn up under a third hive.
    EXPECT_EQ(platform->registryValue(RegistryHive::Users, TcKey, "InstallDir"), std::nullopt);

    // Same length, written at once: the new text is read all the same.
    wine.setUserValue(TcKey, "InstallDir", "C:\\Tools\\TotalCMD");
    // Only the case of two letters changed, so the file's size cannot tell the two versions apart,
    // and its time may be the same as well.
    EXPECT_EQ(platform->registryValue(RegistryHive::CurrentUser, TcKey, "InstallDir"), "C:\\Tools\\TotalCMD");

    std::filesystem::remove(wine.root() / "user.reg");
    // Once the file is gone, the values read from it before must not be given out any more.
    EXPECT_EQ(platform->registryValue(RegistryHive::CurrentUser, TcKey, "InstallDir"), std::nullopt);
}

TEST(WinePlatform, WindowsFolderAndSearchPathComeFromThePrefix) {
    WinePrefix wine;
    // The process PATH lists Linux folders, of no use to a Windows program. It is passed in to
    // show that the prefix's own value is taken.
    auto platform = wine.platform({{"PATH", "/usr/local/bin:/usr/bin"}, {"HOME", "/home/u"}});
    EXPECT_EQ(platform->environment("windir"), "C:\\windows");
    EXPECT_EQ(platform->environment("WINDIR"), "C:\\windows");
    EXPECT_EQ(platform->environment("path"), "C:\\windows\\system32;C:\\windows;C:\\windows\\system32\\wbem");
    // Not in the process environment: Wine sets these from the registry.
    EXPECT_EQ(platform->environment("SystemRoot"), "C:\\windows");
    EXPECT_EQ(platform->environment("winsysdir"), "C:\\windows\\system32");
}

TEST(WinePlatform, SearchPathExpandsOtherVariables) {
    WinePrefix wine;
    wine.setMachineValue(EnvKey, "TOOLS", "%SystemRoot%\\tools", WinePrefix::Expandable);
    wine.setMachineValue(EnvKey, "PATH", "%tools%;%MYBIN%;%NOSUCH%;%SystemRoot%", WinePrefix::Expandable);
    wine.setMachineValue(EnvKey, "LOOP", "%LOOP%x", WinePrefix::Expandable);
    auto platform = wine.platform({{"MyBin", "D:\\bin"}});
    // Expansion repeats and ignores case: %tools% gives %SystemRoot%\tools and then
    // C:\windows\tools. MYBIN is not in the registry and comes from the process, where it is
    // spelled MyBin. A name found nowhere keeps its percent signs.
    EXPECT_EQ(platform->environment("Path"), "C:\\windows\\tools;D:\\bin;%NOSUCH%;C:\\windows");
    // Only the end of the expansion is checked; what the text looks like is left open.
    EXPECT_TRUE(platform->environment("LOOP").has_value());  // self-reference ends
}

TEST(WinePlatform, WindirFallsBackToSystemRoot) {
    WinePrefix wine;
    wine.removeMachineValue(EnvKey, "windir");
    wine.removeMachineValue(EnvKey, "PATH");
    auto platform = wine.platform({{"PATH", "/usr/bin"}});
    EXPECT_EQ(platform->environment("windir"), "C:\\windows");
    // With no PATH in the prefix the answer is "not set"; the Linux value passed in above is not
    // used in its place.
    EXPECT_EQ(platform->environment("path"), std::nullopt);
}

TEST(WinePlatform, OtherVariablesComeFromTheProcessIgnoringCase) {
    WinePrefix wine;
    // Both "a" and "A" are present, so a lookup that only ignored case could return either.
    auto platform = wine.platform(
        {{"Commander_Path", "C:\\Tools\\TotalCmd"}, {"EMPTY", ""}, {"a", "lower"}, {"A", "upper"}});
    EXPECT_EQ(platform->environment("COMMANDER_PATH"), "C:\\Tools\\TotalCmd");
    EXPECT_EQ(platform->environment("commander_path"), "C:\\Tools\\TotalCmd");
    // A variable that is set but empty gives an empty text, while a missing one gives nullopt.
    EXPECT_EQ(platform->environment("EMPTY"), "");
    EXPECT_EQ(platform->environment("A"), "upper");  // exact spelling first
    EXPECT_EQ(platform->environment("NOSUCHVAR"), std::nullopt);
    EXPECT_EQ(platform->environment(""), std::nullopt);
}

TEST(WinePlatform, UserFoldersComeFromThePrefixNotFromLinux) {
    WinePrefix wine;
    const std::string shellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    // These Linux folders are there to be ignored: a Windows program needs the user folders as the
    // prefix knows them.
    auto platform = wine.platform({{"APPDATA", "/home/me/.appdata"}, {"USERPROFILE", "/home/me"}});
    // Without the prefix's shell folders, nothing is made up.
    EXPECT_EQ(platform->environment("LOCALAPPDATA"), std::nullopt);
    wine.setUserValue(shellFolders, "AppData", "C:\\users\\me\\AppData\\Roaming");
    wine.setUserValue(shellFolders, "Local AppData", "C:\\users\\me\\AppData\\Local");
    wine.setUserValue(shellFolders, "Desktop", "C:\\users\\me\\Desktop");
    platform = wine.platform({{"APPDATA", "/home/me/.appdata"}, {"USERPROFILE", "/home/me"}});
    EXPECT_EQ(platform->environment("APPDATA"), "C:\\users\\me\\AppData\\Roaming");
    EXPECT_EQ(platform->environment("appdata"), "C:\\users\\me\\AppData\\Roaming");
    EXPECT_EQ(platform->environment("LOCALAPPDATA"), "C:\\users\\me\\AppData\\Local");
    // This test sets no value of that name in the prefix. The expected answer is the folder that
    // holds the Desktop set above.
    EXPECT_EQ(platform->environment("USERPROFILE"), "C:\\users\\me");
}

TEST(WinePlatform, EnvironmentSourceIsAskedEachTime) {
    WinePrefix wine;
    std::string value = "one";
    // The function captures value by reference and is called at each lookup, so the change further
    // down is seen without a new platform.
    mv::host::WinePlatform platform(wine.root(), mv::host::EnvironmentSource([&] {
                                        return mv::host::EnvironmentList{{"X", value}};
                                    }),
                                    wine.root());
    EXPECT_EQ(platform.environment("x"), "one");
    value = "two";
    EXPECT_EQ(platform.environment("x"), "two");
}

TEST(WinePlatform, ExistenceFollowsWindowsRules) {
    WinePrefix wine;
    wine.writeFile("C:\\windows\\notepad.exe", "MZ");
    wine.writeFile("C:\\Tools\\TotalCmd\\TOTALCMD.INC", "[x]=0\n");
    auto platform = wine.platform();
    // The same folder by its host path, for the cases where a Linux variable was expanded into a
    // Windows-style path.
    const std::string host = (wine.root() / "drive_c" / "Tools" / "TotalCmd").string();

    struct Case {
        std::string path;
        bool file, folder;
    };
    // A trailing backslash asks for a folder, so a file name with one matches neither kind. ".."
    // stops at the drive's root: C:\..\..\windows is C:\windows. Quotes and wildcards are not
    // interpreted, which makes such paths simply not found.
    const Case cases[] = {
        {"C:\\windows\\notepad.exe", true, false},
        {"c:\\WINDOWS\\NotePad.EXE", true, false},  // letter case does not matter
        {"C:/windows/notepad.exe", true, false},
        {"C:\\Tools\\TotalCmd\\Totalcmd.inc", true, false},
        {"C:\\Tools\\TotalCmd\\Totalcmd.inc\\", false, false},
        {"C:\\windows", false, true},
        {"C:\\windows\\", false, true},
        {"C:\\WINDOWS\\SYSTEM32", false, true},
        {"C:\\", false, true},
        {"C:", false, true},
        {"C:\\Tools\\..\\windows\\notepad.exe", true, false},
        {"C:\\..\\..\\windows\\notepad.exe", true, false},  // never above the root
        {"C:\\windows\\notepad", false, false},
        {"C:\\nosuch\\notepad.exe", false, false},
        {"Q:\\windows\\notepad.exe", false, false},  // no such drive
        {"windows\\notepad.exe", true, false},       // relative to the current folder (C:\)
        {"\\windows\\notepad.exe", true, false},     // root of the current drive
        {"\\Tools", false, true},
        {"C:\\windows\\note*.exe", false, false},
        {"\"C:\\windows\\notepad.exe\"", false, false},
        {"::{645FF040-5081-101B-9F08-00AA002F954E}", false, false},
        {"https://example.com/", false, false},
        {"", false, false},
        {host + "\\totalcmd.inc", true, false},  // host path with "\" (Linux shell variable)
        {host + "/TOTALCMD.INC", true, false},
        {host, false, true},
        {"Z:" + host + "\\TOTALCMD.INC", true, false},
        {"\\\\server\\share\\x.exe", false, false},
    };
    // Both questions are asked for each path, so a file must also be denied as a folder and the
    // other way round.
    for (const auto& c : cases) {
        EXPECT_EQ(platform->fileExists(c.path), c.file) << c.path;
        EXPECT_EQ(platform->folderExists(c.path), c.folder) << c.path;
    }
}

TEST(WinePlatform, SeesFilesAddedAfterALookup) {
    WinePrefix wine;
    wine.makeFolder("C:\\Tools");
    auto platform = wine.platform();
    // The lookup that fails comes first on purpose: if its result or the folder's listing were
    // remembered, the new file would stay unseen. The other letter case means the name has to be
    // matched against the listing.
    EXPECT_FALSE(platform->fileExists("C:\\TOOLS\\NEW.TXT"));
    wine.writeFile("C:\\Tools\\new.txt");
    EXPECT_TRUE(platform->fileExists("C:\\TOOLS\\NEW.TXT"));
    std::filesystem::remove(wine.hostPath("C:\\Tools\\new.txt"));
    EXPECT_FALSE(platform->fileExists("C:\\TOOLS\\NEW.TXT"));
}

TEST(WinePlatform, NetworkPathsLiveUnderUnc) {
    WinePrefix wine;
    // \\server\share is looked up as unc/server/share inside dosdevices.
    std::filesystem::create_directories(wine.root() / "dosdevices" / "unc" / "server" / "share");
    { std::ofstream(wine.root() / "dosdevices" / "unc" / "server" / "share" / "tool.exe") << "MZ"; }
    auto platform = wine.platform();
    EXPECT_TRUE(platform->fileExists("\\\\server\\share\\tool.exe"));
    EXPECT_TRUE(platform->fileExists("\\\\SERVER\\Share\\TOOL.exe"));
    EXPECT_TRUE(platform->folderExists("\\\\server\\share"));
    // The two backslashes alone name no server or share.
    EXPECT_FALSE(platform->folderExists("\\\\"));
}

TEST(WinePlatform, MapsPathsBothWays) {
    WinePrefix wine;
    wine.writeFile("C:\\Tools\\TotalCmd\\TOTALCMD.INC");
    auto platform = wine.platform();
    const auto driveC = (wine.root() / "drive_c").string();

    // Existing names are found whatever their case; the rest is kept as written.
    EXPECT_EQ(platform->toHostPath("c:\\tools\\totalcmd\\Totalcmd.inc"),
              (wine.root() / "dosdevices" / "c:" / "Tools" / "TotalCmd" / "TOTALCMD.INC").string());
    // "Tools" exists and is matched to its spelling on disk. "New" and "x.ini" do not, so they are
    // added as given.
    EXPECT_EQ(platform->toHostPath("C:\\Tools\\New\\x.ini"),
              (wine.root() / "dosdevices" / "c:" / "Tools" / "New" / "x.ini").string());
    EXPECT_EQ(platform->toHostPath("/etc\\hosts"), "/etc/hosts");
    EXPECT_EQ(platform->toHostPath("C:\\a*b"), "C:\\a*b");  // cannot be mapped: unchanged

    // c: (drive_c) is preferred over z: (/), which holds everything.
    EXPECT_EQ(platform->toWindowsPath(driveC + "/Tools/TotalCmd/TOTALCMD.INC"),
              "C:\\Tools\\TotalCmd\\TOTALCMD.INC");
    EXPECT_EQ(platform->toWindowsPath(driveC), "C:\\");
    EXPECT_EQ(platform->toWindowsPath((wine.root() / "dosdevices" / "c:" / "windows").string()),
              "C:\\windows");
    EXPECT_EQ(platform->toWindowsPath("/etc/hosts"), "Z:\\etc\\hosts");
    EXPECT_EQ(platform->toWindowsPath("Tools/x.ini"), "C:\\Tools\\x.ini");  // relative to the current folder
    // A path that is already a Windows path comes back unchanged.
    EXPECT_EQ(platform->toWindowsPath("C:\\already"), "C:\\already");

    // The way there and back replaces the letter case typed with the one on disk.
    const std::string back =
        platform->toWindowsPath(platform->toHostPath("c:\\TOOLS\\totalcmd\\totalcmd.inc"));
    EXPECT_EQ(back, "C:\\Tools\\TotalCmd\\TOTALCMD.INC");
}

TEST(WinePlatform, PathsThroughTheDriveLinksMapToTheirDrive) {
    // The file dialogs show the drives as the prefix's links: a file picked or
    // typed there must map to a Windows path that leads back to it.
    WinePrefix wine;
    wine.writeFile("C:\\Tools\\wincmd.ini");
    mv::test::TempDir outside;
    const std::string hostFile = outside.write("menu.ini", "[user]\r\n");
    auto platform = wine.platform();
    const auto devices = wine.root() / "dosdevices";
    // The z: link leads to the host's root, so the link followed by the full host path is the same
    // file by a longer name.
    const std::string zFile = (devices / "z:").string() + hostFile;
    struct Case {
        std::string picked;
        std::string windows;
    };
    // For the paths through z:, the expected value is what the direct host path gives: both
    // spellings must end in the same Windows path.
    const Case cases[] = {
        {(devices / "c:" / "Tools" / "wincmd.ini").string(), "C:\\Tools\\wincmd.ini"},
        {(devices / "c:" / "Tools" / "new.ini").string(),
         "C:\\Tools\\new.ini"},  // a name typed for a new file
        {(devices / "c:").string(), "C:\\"},
        {zFile, platform->toWindowsPath(hostFile)},
        {(devices / "z:").string() + outside.file("new.ini"),
         platform->toWindowsPath(outside.file("new.ini"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked);
        const std::string windows = platform->toWindowsPath(c.picked);
        EXPECT_EQ(windows, c.windows);
        // The two sides are compared with their links resolved, as one runs through dosdevices and
        // the other may not. The weak form accepts a last part that does not exist yet, such as
        // new.ini.
        EXPECT_EQ(std::filesystem::weakly_canonical(platform->toHostPath(windows)),
                  std::filesystem::weakly_canonical(c.picked));
    }
    EXPECT_TRUE(platform->fileExists(platform->toWindowsPath(zFile)));
    EXPECT_EQ(platform->toWindowsPath(zFile).substr(0, 3), "Z:\\");
}

TEST(WinePlatform, HostPathsOutsideEveryDriveStayUnchanged) {
    WinePrefix wine;
    // Without z: no drive covers /etc, so there is no Windows name to give.
    std::filesystem::remove(wine.root() / "dosdevices" / "z:");
    auto platform = wine.platform();
    EXPECT_EQ(platform->toWindowsPath("/etc/hosts"), "/etc/hosts");
    // Without a drive for the current folder, "\x" is the host root.
    platform->setCurrentFolder("/");
    EXPECT_TRUE(platform->folderExists("\\etc"));
}

TEST(WinePlatform, ProgramFolderAndName) {
    WinePrefix wine;
    // The last two arguments are the program's folder and name, which are given back as they are.
    mv::host::WinePlatform platform(wine.root(), mv::host::EnvironmentList{}, "/opt/menuvane", "menuvane");
    EXPECT_EQ(platform.programFolder(), "/opt/menuvane");
    EXPECT_EQ(platform.programFileName(), "menuvane");
}

TEST(WinePlatform, DefaultPrefix) {
    EXPECT_EQ(mv::host::WinePlatform::defaultPrefix({{"HOME", "/home/u"}}), "/home/u/.wine");
    EXPECT_EQ(mv::host::WinePlatform::defaultPrefix({{"HOME", "/home/u"}, {"WINEPREFIX", "/data/tc"}}),
              "/data/tc");
    // An empty WINEPREFIX counts as not set, so the folder below HOME is used.
    EXPECT_EQ(mv::host::WinePlatform::defaultPrefix({{"WINEPREFIX", ""}, {"HOME", "/home/u"}}),
              "/home/u/.wine");
}

TEST(SystemPlatform, IsTheRunningProgram) {
    auto platform = mv::host::makeSystemPlatform();
    ASSERT_TRUE(platform);
    // On Linux this link leads to the running program, here the test binary, which gives an answer
    // to compare with that does not come from the platform.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(platform->programFolder(), exe.parent_path().string());
    EXPECT_EQ(platform->programFileName(), exe.filename().string());
    EXPECT_TRUE(platform->fileExists(exe.string()));
}

}  // namespace
#endif
