/*
 * Runs TargetResolver on a Wine prefix, outside Windows builds, so that lookups by Windows path
 * meet real files. Each test makes its own prefix, fills it, takes a platform with a chosen
 * environment from it and builds the resolver on that platform. The platform is declared before
 * the resolver because the resolver keeps using it.
 */
#ifndef _WIN32
#include <gtest/gtest.h>

#include "core/Markers.h"
#include "support/WinePrefix.h"
#include "tc/TargetResolver.h"

namespace {

const std::string NotFound(mv::NotFoundMarker);

// The resolver on a Wine prefix: Wine's search path, names in any letter case.
TEST(ResolverOnWine, FindsProgramsAndFoldersOfThePrefix) {
    mv::test::WinePrefix wine;
    wine.writeFile("C:\\windows\\system32\\notepad.exe", "MZ");
    // notepad.exe exists in both folders, so the first lookup below shows that system32 is
    // searched before C:\windows.
    wine.writeFile("C:\\windows\\notepad.exe", "MZ");
    wine.writeFile("C:\\Tools\\x.exe", "MZ");
    wine.writeFile("C:\\Apps\\TotalCmd\\TOTALCMD64.EXE", "MZ");
    wine.makeFolder("C:\\Apps\\Utils");
    wine.makeFolder("C:\\My Folder");
    auto platform = wine.platform({{"PATH", "/usr/bin:/bin"}});
    mv::tc::TargetResolver resolver(*platform);

    EXPECT_EQ(resolver.ResolveCommandTarget("notepad", true), "C:\\windows\\system32\\notepad.exe");
    // Matching ignores letter case, but the result keeps the name as typed and adds the extension
    // as the resolver spells it.
    EXPECT_EQ(resolver.ResolveCommandTarget("NOTEPAD", true), "C:\\windows\\system32\\NOTEPAD.exe");
    EXPECT_EQ(resolver.ResolveCommandTarget("%windir%\\notepad.exe", true), "C:\\windows\\notepad.exe");
    EXPECT_EQ(resolver.ResolveCommandTarget("c:\\TOOLS\\X.exe", true), "c:\\TOOLS\\X.exe");  // as written
    EXPECT_EQ(resolver.ResolveCommandTarget("ls", true), NotFound);  // the Linux PATH is not searched
    // The current folder (C:\) holds no system32; the second search entry does.
    EXPECT_EQ(resolver.ResolveCommandTarget("system32", false), "C:\\windows\\system32");
    EXPECT_EQ(resolver.ResolveCommandTarget("C:\\Windows", false), "C:\\Windows");
    EXPECT_EQ(resolver.ResolveCommandTarget("\"C:\\My Folder\"", false), "C:\\My Folder");
    // A file does not satisfy a folder search, and the next line checks the reverse.
    EXPECT_EQ(resolver.ResolveCommandTarget("C:\\windows\\notepad.exe", false), NotFound);
    EXPECT_EQ(resolver.ResolveCommandTarget("C:\\windows", true), NotFound);

    EXPECT_EQ(resolver.ResolveCommandTarget("%COMMANDER_PATH%\\..\\Utils", false), NotFound);
    resolver.setCommanderContext("C:\\Apps\\TotalCmd", "C:\\Apps\\TotalCmd\\wincmd.ini");
    // Utils lies beside TotalCmd, so the ".." has to be followed on disk, yet it stays in the
    // returned text.
    EXPECT_EQ(resolver.ResolveCommandTarget("%COMMANDER_PATH%\\..\\Utils", false),
              "C:\\Apps\\TotalCmd\\..\\Utils");
    EXPECT_EQ(resolver.ResolveCommandTarget("%commander_exe%", true), "C:\\Apps\\TotalCmd\\TOTALCMD64.EXE");
}

TEST(ResolverOnWine, HostPathFromTheShell) {
    mv::test::WinePrefix wine;
    wine.writeFile("C:\\Tools\\TotalCmd\\TOTALCMD.INC", "[x]=0\n");
    const std::string host = (wine.root() / "drive_c" / "Tools" / "TotalCmd").string();
    auto platform = wine.platform({{"COMMANDER_PATH", host}});
    mv::tc::TargetResolver resolver(*platform);
    EXPECT_TRUE(resolver.FileExists(mv::tc::AddBackslash(host) + "Totalcmd.inc"));
    // The variable's value is a host path with "/", joined to the rest by a backslash. It must
    // still reach TOTALCMD.INC, whose letter case differs, and the result keeps the mixed
    // separators.
    EXPECT_EQ(resolver.ResolveCommandTarget("%COMMANDER_PATH%\\totalcmd.inc", true), host + "\\totalcmd.inc");
    EXPECT_TRUE(resolver.FolderExists(host));
}

}  // namespace
#endif
