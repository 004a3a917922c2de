/*
 * Checks on real files how a file is written whole or not at all, and what reading one refuses. A
 * save normally replaces the file and keeps its permissions and owner; a file with hard links, or
 * one in a folder that takes no new files, is written in place. The tests look at the contents and
 * also at the names in the folder, since a leftover temporary file is a failure too. Limits and
 * kills are applied in forked children, so that the test program itself goes on unharmed.
 */
#include "core/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "support/TempDir.h"

namespace fs = std::filesystem;
using mv::test::TempDir;

namespace {
// Names in the folder, to prove no temporary file is left behind.
std::vector<std::string> namesIn(const fs::path& folder) {
    // A directory is listed in no fixed order, so the names are sorted to be compared with a
    // written list.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST(AtomicFile, CreatesAndReplacesKeepingPermissions) {
    TempDir dir;
    const std::string path = dir.file("wincmd.ini");
    // The length is given because the text has a zero byte in it: without the 6 the string would
    // end after the b, and the test would not show that such bytes survive.
    ASSERT_TRUE(mv::writeFileAtomically(path, std::string("a\r\nb\0c", 6)));
    EXPECT_EQ(dir.read("wincmd.ini"), std::string("a\r\nb\0c", 6));

    // Mode 0640 differs from what a new file usually gets, so it shows whether the replacing file
    // took over the old one's permissions.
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

#ifndef _WIN32
// A new file is like any editor's new file: 0666 less the umask, not private.
TEST(AtomicFile, NewFileGetsTheUsualPermissions) {
    TempDir dir;
    for (mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
        // The umask belongs to the whole process, so it is put back before the ASSERT, which may
        // leave the test. Each mask has its own file name, since an existing file would keep its
        // mode. Mask 022 gives 0644, 077 gives 0600 and 002 gives 0664.
        const mode_t before = ::umask(mask);
        const std::string path = dir.file("new-" + std::to_string(mask) + ".ini");
        const bool written = static_cast<bool>(mv::writeFileAtomically(path, "[user]\r\n"));
        ::umask(before);
        ASSERT_TRUE(written);
        EXPECT_EQ(static_cast<mode_t>(fs::status(path).permissions() & fs::perms::all), 0666 & ~mask) << mask;
    }
}
#endif

TEST(AtomicFile, ReplacesTheFileALinkPointsAt) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need extra privileges on Windows";
#endif
    TempDir dir;
    const std::string real = dir.write("real/wincmd.ini", "old");
    const std::string link = dir.file("link.ini");
    fs::create_symlink(real, link);
    // A rename onto the link's own name would put a plain file in its place and leave the real
    // file old. The link has to be followed first.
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
    // The target is itself a folder. The write has to fail without touching what is inside and
    // without leaving a temporary file beside it.
    EXPECT_FALSE(mv::writeFileAtomically(dir.file("folder"), "x"));
    EXPECT_EQ(dir.read("folder/keep.txt"), "keep");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"folder"});

    // Starts with old text to show that a failed read empties the string, so a caller cannot take
    // earlier contents for the file's.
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
    // Root is not stopped by permission bits, so when the tests run as root the refusal has to
    // come from looking at the file's mode.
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

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>

#include "support/Privileges.h"

namespace {
struct stat statOf(const std::string& path) {
    // Set to zero first, because the result of the call is not looked at and a failure would
    // otherwise leave the fields undefined.
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

// The unprivileged child's checks, reported on standard error.
bool check(bool ok, const char* what) {
    // Hands ok back, so that checks joined with && stop at the first one that fails and only that
    // one is printed.
    if (!ok) std::fprintf(stderr, "check failed: %s\n", what);
    return ok;
}
}  // namespace

TEST(AtomicFile, WritableFileInAReadOnlyFolderIsWrittenInPlace) {
    // The installation folder is read-only, wincmd.ini in it is writable.
    TempDir dir;
    const std::string path = dir.write("tc/wincmd.ini", "[user]\r\nmenu1=old\r\n");
    mv::test::giveToUnprivileged(dir.path());
    mv::test::giveToUnprivileged(dir.file("tc"));
    mv::test::giveToUnprivileged(path);
    // Without write permission on the folder no temporary file can be made in it, so a replacement
    // is impossible while the file itself can still be written. The folder's permissions are given
    // back below before anything is checked.
    fs::permissions(dir.file("tc"), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                    fs::perm_options::replace);
    const bool ok = mv::test::runUnprivileged([&] {
        mv::WriteMethod method{};
        const mv::Status status = mv::writeFileAtomically(path, "[user]\r\nmenu1=new\r\n", &method);
        if (!status) std::fprintf(stderr, "%s\n", status.error.c_str());
        return check(bool(status), "written") && check(method == mv::WriteMethod::InPlace, "in place") &&
               check(TempDir::readFile(path) == "[user]\r\nmenu1=new\r\n", "contents");
    });
    fs::permissions(dir.file("tc"), fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_TRUE(ok);
    EXPECT_EQ(namesIn(dir.file("tc")), std::vector<std::string>{"wincmd.ini"});
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(AtomicFile, HardLinksStayLinked) {
    TempDir dir;
    const std::string path = dir.write("wincmd.ini", "old");
    fs::create_hard_link(path, dir.file("other.ini"));
    // A rename would give this name a new inode and leave other.ini with the old text. The same
    // inode and the same contents under both names show that the file itself was rewritten.
    const ino_t inode = statOf(path).st_ino;
    mv::WriteMethod method{};
    ASSERT_TRUE(mv::writeFileAtomically(path, "new and longer", &method));
    EXPECT_EQ(method, mv::WriteMethod::InPlace);
    EXPECT_EQ(statOf(path).st_ino, inode);
    EXPECT_EQ(dir.read("other.ini"), "new and longer");
    // A shorter text also has to cut the file: without that, "short" written over "new and longer"
    // would leave "shortnd longer".
    ASSERT_TRUE(mv::writeFileAtomically(path, "short"));
    EXPECT_EQ(dir.read("other.ini"), "short");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"other.ini", "wincmd.ini"}));
}

TEST(AtomicFile, PiecesAreWrittenOneAfterTheOther) {
    const std::string_view pieces[] = {"[user]\r\n", "", "menu1=a\r\n", "[Layout]\r\nx=1\r\n"};
    const std::string whole = "[user]\r\nmenu1=a\r\n[Layout]\r\nx=1\r\n";
    for (const bool linked : {false, true}) {
        TempDir dir;
        // The old file has 100 bytes and the pieces make 32, one of them being empty. Written in
        // place, the last 68 old bytes have to be cut off; a replacement starts from an empty
        // file.
        const std::string path = dir.write("wincmd.ini", std::string(100, 'o'));
        if (linked) fs::create_hard_link(path, dir.file("link.ini"));
        mv::WriteMethod method{};
        ASSERT_TRUE(mv::writeFileAtomically(path, pieces, &method));
        EXPECT_EQ(method, linked ? mv::WriteMethod::InPlace : mv::WriteMethod::Replaced);
        EXPECT_EQ(dir.read("wincmd.ini"), whole);  // the longer old file is cut to size too
    }
}

TEST(AtomicFile, InPlaceWriteThatFailsMidwayPutsTheOldBytesBack) {
    // A file size limit makes the write fail after its first bytes.
    TempDir dir;
    const std::string old = "[user]\r\nmenu1=old\r\n";
    const std::string path = dir.write("wincmd.ini", old);
    fs::create_hard_link(path, dir.file("link.ini"));
    // The limit is set in a child because a lowered hard limit cannot be raised again without
    // privileges. The child leaves through _exit, so it runs neither destructors nor the exit
    // handlers it shares with the test program.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, writing past 100 bytes is an error and not the end of the process.
        // The new text has 500 bytes and fails midway; the old one has 19 and fits under the
        // limit, so it can be put back.
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const mv::Status status = mv::writeFileAtomically(path, std::string(500, 'x'));
        const bool ok = !status && status.error.find("in place") != std::string::npos &&
                        status.error.find("put back") != std::string::npos;
        if (!ok) std::fprintf(stderr, "%s\n", status.error.c_str());
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(dir.read("wincmd.ini"), old);
}

TEST(AtomicFile, ReplacedFileKeepsItsOwnerAndGroup) {
    // A file made by root in place of this one would belong to root, so owner and group have to be
    // handed on to it. An ordinary user could not set this up.
    if (!mv::test::runningAsRoot()) GTEST_SKIP() << "only root can make a file another user owns";
    TempDir dir;
    const std::string path = dir.write("wincmd.ini", "old");
    ASSERT_EQ(::chown(path.c_str(), mv::test::UnprivilegedId, mv::test::UnprivilegedId), 0);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                    fs::perm_options::replace);
    ASSERT_TRUE(mv::writeFileAtomically(path, "new"));
    EXPECT_EQ(statOf(path).st_uid, mv::test::UnprivilegedId);
    EXPECT_EQ(statOf(path).st_gid, mv::test::UnprivilegedId);
    EXPECT_EQ(statOf(path).st_mode & 07777, 0640u);
    EXPECT_EQ(dir.read("wincmd.ini"), "new");
}

TEST(AtomicFile, KilledSavesLeaveNothingAfterTheNextSave) {
    TempDir dir;
    const std::string path = dir.write("wincmd.ini", "old");
    const std::string big(1 << 20, 'n');
    // Two names that resemble temporary files but do not fit the pattern. The clean-up after
    // killed saves must leave them alone.
    dir.write("wincmd.ini.~123456.tmp", "not ours");
    dir.write("wincmd.ini.menuvane-notes.tmp", "not ours either");
    for (int i = 0; i < 200; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child saves until it is killed. The wait before the kill runs from 200 to 1699
        // microseconds, 200 for i = 0 and 237 for i = 1, so the kills hit different moments of a
        // save.
        if (child == 0) {
            for (;;) (void)mv::writeFileAtomically(path, big);
        }
        ::usleep(static_cast<useconds_t>(200 + (i * 37) % 1500));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string now = dir.read("wincmd.ini");
        // The child is gone by now, so the file is at rest: it holds the old text or the whole
        // megabyte, never a part. What killed saves left beside it is removed by the next save
        // that completes.
        ASSERT_TRUE(now == "old" || now == big) << "a mix after kill " << i;
    }
    ASSERT_TRUE(mv::writeFileAtomically(path, "last"));
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"wincmd.ini", "wincmd.ini.menuvane-notes.tmp",
                                                             "wincmd.ini.~123456.tmp"}));
}

TEST(AtomicFile, TemporaryNamesAreRecognised) {
    // The pattern is the file's own name, then .menuvane-, two numbers joined by a dash, and .tmp.
    // A word in place of the numbers, another file's name or another marker does not match.
    EXPECT_TRUE(mv::isTemporaryFileOf("wincmd.ini.menuvane-123-456.tmp", "wincmd.ini"));
    EXPECT_FALSE(mv::isTemporaryFileOf("wincmd.ini.menuvane-notes.tmp", "wincmd.ini"));
    EXPECT_FALSE(mv::isTemporaryFileOf("other.ini.menuvane-123-456.tmp", "wincmd.ini"));
    EXPECT_FALSE(mv::isTemporaryFileOf("wincmd.ini.~123456.tmp", "wincmd.ini"));
}

TEST(ReadWholeFile, RefusesDevicesAndFolders) {
    std::string bytes;
    const mv::Status device = mv::readWholeFile("/dev/zero", bytes);
    EXPECT_FALSE(device);
    EXPECT_NE(device.error.find("not a file"), std::string::npos) << device.error;
    TempDir dir;
    const mv::Status folder = mv::readWholeFile(dir.path().string(), bytes);
    EXPECT_NE(folder.error.find("folder"), std::string::npos) << folder.error;
}

TEST(ReadWholeFile, RefusesAbsurdlyLargeFiles) {
    TempDir dir;
    const std::string path = dir.write("huge.ini", "");
    // One byte over the limit. The refusal has to come from the size, before memory is taken for
    // the contents.
    fs::resize_file(path, mv::MaxReadFileSize + 1);  // sparse: costs no disk
    std::string bytes;
    const mv::Status status = mv::readWholeFile(path, bytes);
    EXPECT_FALSE(status);
    EXPECT_NE(status.error.find("too large"), std::string::npos) << status.error;
}
#endif

#ifdef _WIN32
#include <windows.h>

TEST(AtomicFile, FileHeldOpenWithoutSharingIsLeftAsItWas) {
    // The file manager holds wincmd.ini open, sharing nothing, while it
    // writes it. Reading and saving both fail saying the file is in use, and
    // the file and its folder stay as they were.
    TempDir dir;
    const std::string original = "[user]\r\nmenu1=kept\r\n";
    const std::string path = dir.write("wincmd.ini", original);
    // The 0 is the share mode: while this handle is open, no other open of the file for reading or
    // writing succeeds, not even from the same process.
    HANDLE held = ::CreateFileW(fs::path(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    std::string bytes;
    const mv::Status read = mv::readWholeFile(path, bytes);
    // Both results are kept and the handle is closed before the checks, because reading the file
    // back needs it released.
    const mv::Status saved = mv::writeFileAtomically(path, "[user]\r\nmenu1=new\r\n");
    ::CloseHandle(held);

    // In the system's own words: "...being used by another process."
    const std::string inUse = std::system_category().message(ERROR_SHARING_VIOLATION);
    for (const mv::Status* status : {&read, &saved}) {
        EXPECT_FALSE(*status);
        EXPECT_NE(status->error.find("wincmd.ini"), std::string::npos) << status->error;
        EXPECT_NE(status->error.find(inUse), std::string::npos) << status->error;
    }
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(dir.read("wincmd.ini"), original);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"wincmd.ini"});
}
#endif
