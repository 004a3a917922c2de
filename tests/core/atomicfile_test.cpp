#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/AtomicFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using mv::test::TempDir;

namespace {
// Names in the folder, to prove no temporary file is left behind.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST(AtomicFile, CreatesAndReplacesKeepingPermissions) {
    TempDir dir;
    const std::string path = dir.file("wincmd.ini");
    ASSERT_TRUE(mv::writeFileAtomically(path, std::string("a\r\nb\0c", 6)));
    EXPECT_EQ(dir.read("wincmd.ini"), std::string("a\r\nb\0c", 6));

    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(mv::writeFileAtomically(path, "new"));
    EXPECT_EQ(dir.read("wincmd.ini"), "new");
#ifndef _WIN32  // Windows keeps only a read-only attribute
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"wincmd.ini"});

    std::string back;
    ASSERT_TRUE(mv::readWholeFile(path, back));
    EXPECT_EQ(back, "new");
}

TEST(AtomicFile, ReplacesTheFileALinkPointsAt) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need extra privileges on Windows";
#endif
    TempDir dir;
    const std::string real = dir.write("real/wincmd.ini", "old");
    const std::string link = dir.file("link.ini");
    fs::create_symlink(real, link);
    ASSERT_TRUE(mv::writeFileAtomically(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(TempDir::readFile(real), "new");
}

TEST(AtomicFile, FailureLeavesEverythingAsItWas) {
    TempDir dir;
    const mv::Status missingFolder = mv::writeFileAtomically(dir.file("nowhere/x.ini"), "x");
    EXPECT_FALSE(missingFolder);
    EXPECT_NE(missingFolder.error.find("nowhere"), std::string::npos) << missingFolder.error;

    fs::create_directory(dir.file("folder"));
    dir.write("folder/keep.txt", "keep");
    EXPECT_FALSE(mv::writeFileAtomically(dir.file("folder"), "x"));
    EXPECT_EQ(dir.read("folder/keep.txt"), "keep");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"folder"});

    std::string bytes = "stale";
    EXPECT_FALSE(mv::readWholeFile(dir.file("absent.ini"), bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(mv::readWholeFile(dir.file("folder"), bytes));
}

TEST(AtomicFile, ReadOnlyFileIsNotReplaced) {
    // Users make wincmd.ini read-only to keep it as it is; replacing it by a
    // rename would go round that.
    TempDir dir;
    const std::string path = dir.write("wincmd.ini", "[user]\r\nmenu1=kept\r\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
    const mv::Status status = mv::writeFileAtomically(path, "new");
    EXPECT_FALSE(status);
    EXPECT_NE(status.error.find("wincmd.ini"), std::string::npos) << status.error;
    EXPECT_EQ(dir.read("wincmd.ini"), "[user]\r\nmenu1=kept\r\n");
#ifdef _WIN32  // only a read-only attribute there
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::none);
#else
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::group_read);
#endif
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"wincmd.ini"});
}
