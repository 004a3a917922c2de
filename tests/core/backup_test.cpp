/*
 * Tests the store that sets copies of a menu file aside, first by itself and then as a step of
 * saving a document. The plain tests hand a store a path and the content to keep, then read the
 * copies back through its list, newest first. The fixture tests attach a store to a document and
 * save; the copy comes before the write, so a failed copy can still stop the save. Files live in a
 * temporary folder, and a fake host records messages and gives prepared answers.
 */
#include "core/Backup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <thread>

#include "core/DocumentEdit.h"
#include "core/MenuDocument.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using mv::BackupStore;
using mv::test::TempDir;

TEST(BackupStore, DefaultFolderFollowsThePlatformsConventions) {
    using Env = std::map<std::string, std::string>;
    // The lookup reads a map instead of the process environment, so the machine running the test
    // cannot change the result.
    auto folderFor = [](const Env& env) {
        return BackupStore::defaultFolder([&](const std::string& name) -> std::optional<std::string> {
            if (auto it = env.find(name); it != env.end()) return it->second;
            return std::nullopt;
        });
    };
#ifdef _WIN32
    EXPECT_EQ(folderFor({{"APPDATA", "C:\\Users\\me\\AppData\\Roaming"}}),
              "C:\\Users\\me\\AppData\\Roaming\\menuvane\\backups");
#else
    EXPECT_EQ(folderFor({{"XDG_STATE_HOME", "/state"}, {"HOME", "/home/me"}}), "/state/menuvane/backups");
    // A relative XDG_STATE_HOME is passed over as if unset, and the folder is built from HOME.
    EXPECT_EQ(folderFor({{"XDG_STATE_HOME", "relative"}, {"HOME", "/home/me"}}),
              "/home/me/.local/state/menuvane/backups");
    EXPECT_EQ(folderFor({{"HOME", "/home/me"}}), "/home/me/.local/state/menuvane/backups");
#endif
    EXPECT_EQ(folderFor({}), "");
}

TEST(BackupStore, OneCopyPerFileAndRunNamedByFileAndTime) {
    TempDir dir;
    BackupStore store(dir.file("backups"));
    const std::string a = dir.write("a/wincmd.ini", "first");
    // Same file name in another folder: the copies' names start alike, yet each path must list its
    // own.
    const std::string b = dir.write("b/wincmd.ini", "other folder");
    ASSERT_TRUE(store.backupOnce(a, "first"));
    ASSERT_TRUE(store.backupOnce(a, "second"));  // the same run: no new copy
    ASSERT_TRUE(store.backupOnce(b, "other folder"));

    const auto copies = store.list(a);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(TempDir::readFile(copies[0].path), "first");
    EXPECT_EQ(copies[0].size, 5u);
    EXPECT_EQ(copies[0].time.size(), 19u);  // YYYY-MM-DD HH:MM:SS
    EXPECT_TRUE(fs::path(copies[0].path).filename().string().starts_with("wincmd.ini."));
    EXPECT_EQ(store.list(b).size(), 1u);
    EXPECT_EQ(TempDir::readFile(store.list(b)[0].path), "other folder");
    // A new run (a new store) copies again.
    BackupStore later(dir.file("backups"));
    // What counts as already copied is remembered by the store object, not read from the folder.
    // The copy holds the text passed in: the file on disk still says "first".
    ASSERT_TRUE(later.backupOnce(a, "second"));
    EXPECT_EQ(later.list(a).size(), 2u);
    EXPECT_EQ(TempDir::readFile(later.list(a)[0].path), "second");  // newest first
}

TEST(BackupStore, KeepsTheNewestTwenty) {
    TempDir dir;
    BackupStore store(dir.file("backups"));
    const std::string file = dir.write("wincmd.ini", "x");
    for (int i = 0; i < 25; ++i) {
        ASSERT_TRUE(store.backup(file, "copy " + std::to_string(i)));
        // Listed times show whole seconds, too coarse to order these copies; the pause keeps
        // successive calls at least 2 ms apart.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto copies = store.list(file);
    ASSERT_EQ(copies.size(), BackupStore::Keep);
    EXPECT_EQ(TempDir::readFile(copies.front().path), "copy 24");
    // 25 copies less the 20 kept drops "copy 0" to "copy 4", so the oldest left is "copy 5".
    EXPECT_EQ(TempDir::readFile(copies.back().path), "copy 5");
}

TEST(BackupStore, FailureSaysWhy) {
    TempDir dir;
    // A plain file holding the folder's name makes creating the folder fail whatever the user's
    // permissions.
    dir.write("backups", "a file where the folder should be");
    BackupStore store(dir.file("backups"));
    const mv::Status status = store.backupOnce(dir.write("wincmd.ini", "x"), "x");
    EXPECT_FALSE(status);
    EXPECT_NE(status.error.find("backups"), std::string::npos) << status.error;
    EXPECT_FALSE(BackupStore("").backup(dir.file("wincmd.ini"), "x"));
}

namespace {
// Member order matters: doc is built from host and lookup, and file is written through dir.
struct SaveWithBackups : ::testing::Test {
    TempDir dir;
    mv::test::FakeHost host;
    mv::test::FakeLookup lookup;
    mv::MenuDocument doc{host, lookup};
    std::string file = dir.write("wincmd.ini", "[user]\r\nmenu1=old\r\n");

    void SetUp() override {
        auto n = std::make_unique<mv::MenuNode>();
        n->key = doc.nextItemKey();
        n->tag = std::string(mv::tags::Command);
        n->text = "new";
        const std::string absent(mv::AbsentMarker);
        // The row shares the node's key and must be built before the node is moved away below.
        // Fields set to the absent marker get no line in the saved file.
        mv::ItemRow row{n->key, "new", absent, absent, absent, absent, absent};
        ASSERT_TRUE(doc.apply(mv::InsertItems{"root", 0, std::move(n), {row}, {}}));
        doc.strCurrentFile = file;
    }
};
}  // namespace

TEST_F(SaveWithBackups, TheFileAsItWasIsCopiedBeforeItsFirstSave) {
    BackupStore store(dir.file("backups"));
    doc.backups = &store;
    ASSERT_TRUE(doc.WriteMenuTo(doc.strCurrentFile));
    // By now the file holds the new menu; a second copy here would show up in the count below.
    ASSERT_TRUE(doc.WriteMenuTo(doc.strCurrentFile));
    const auto copies = store.list(file);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(TempDir::readFile(copies[0].path), "[user]\r\nmenu1=old\r\n");
    EXPECT_EQ(TempDir::readFile(file), "[user]\r\nmenu1=new\r\n");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(SaveWithBackups, ABackupThatFailsStopsTheSaveUnlessTheUserSaysSo) {
    dir.write("backups", "not a folder");
    BackupStore store(dir.file("backups"));
    doc.backups = &store;
    host.answers = {mv::Answer::No};
    const mv::Status refused = doc.WriteMenuTo(doc.strCurrentFile);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("backup"), std::string::npos) << refused.error;
    ASSERT_EQ(host.messageNumbers(), std::vector<int>{mv::textNumber(mv::TextId::BackupFailed)});
    EXPECT_EQ(host.messages[0].buttons, mv::MessageButtons::YesNo);
    EXPECT_EQ(TempDir::readFile(file), "[user]\r\nmenu1=old\r\n");

    host.answers = {mv::Answer::Yes};
    // The backup folder is still blocked, so this save goes through without a copy.
    ASSERT_TRUE(doc.WriteMenuTo(doc.strCurrentFile));
    EXPECT_EQ(TempDir::readFile(file), "[user]\r\nmenu1=new\r\n");
}
