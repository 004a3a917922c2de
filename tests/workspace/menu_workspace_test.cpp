/*
 * Tests MenuWorkspace against real files in a temporary folder, with the host and the lookup
 * faked. The fixture writes a small settings file, makes it the current one and records how each
 * write of the recent files went. The tests then read, change, save, export or import the menu,
 * and compare the bytes on disk, the save results, the messages shown and the recent files. Saves
 * are tried on an unchanged file, on one changed from outside and on one that cannot be written.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Markers.h"
#include "host/Platform.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"
#include "workspace/MenuWorkspace.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

// Stored names are this machine's names.
class SamePaths : public host::Platform {
public:
    // No environment or registry values, so no result depends on the machine running the tests;
    // the file checks below do look at the real disk.
    std::optional<std::string> environment(const std::string&) const override { return std::nullopt; }
    bool fileExists(const std::string& path) const override { return fs::is_regular_file(path); }
    bool folderExists(const std::string& path) const override { return fs::is_directory(path); }
    std::optional<std::string> registryValue(host::RegistryHive, const std::string&,
                                             const std::string&) const override {
        return std::nullopt;
    }
    std::string programFolder() const override { return {}; }
    std::string programFileName() const override { return {}; }
    // Paths pass through unchanged, so the tests can compare stored names with the temporary
    // file's path directly.
    std::string toHostPath(const std::string& path) const override { return path; }
    std::string toWindowsPath(const std::string& path) const override { return path; }
};

// The submenu opens at menu2 and closes at menu4, so Calc is inside it and the root's next free
// line is menu5. The sections around [user] show whether a save keeps what is not menu.
const std::string WincmdIni =
    "[Configuration]\r\n"
    "InstallDir=C:\\totalcmd\r\n"
    "[user]\r\n"
    "menu1=Notepad\r\n"
    "cmd1=notepad.exe\r\n"
    "menu2=-Tools\r\n"
    "menu3=Calc\r\n"
    "cmd3=calc.exe\r\n"
    "menu4=--\r\n"
    "[left]\r\n"
    "path=C:\\\r\n";

class WorkspaceTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order: the workspace needs the three above it, and
    // doc needs the workspace.
    test::FakeHost host;
    test::FakeLookup lookup;
    SamePaths platform;
    test::TempDir dir;
    settings::SettingsContext settings;
    std::vector<bool> recentWrites;  // how each write of the recent files went
    MenuWorkspace workspace{host, platform, lookup};
    MenuDocument& doc = workspace.document();
    std::string file;

    void SetUp() override {
        settings.strSettingsFile = dir.file("veltrix editors.ini");
        workspace.setRecentFiles(&settings,
                                 [this](const Status& saved) { recentWrites.push_back(bool(saved)); });
        file = dir.write("wincmd.ini", WincmdIni);
        workspace.setCurrentFile(file);
    }

    // Appends a command to the end of the root menu. Node and row share one key, and the row is
    // built before the node is moved away. A failed ASSERT_TRUE here leaves only this helper; the
    // calling test runs on.
    void addCommand(const std::string& caption) {
        auto node = std::make_unique<MenuNode>();
        node->key = doc.nextItemKey();
        node->text = caption;
        node->tag = std::string(tags::Command);
        const std::string absent(AbsentMarker);
        ItemRow row{node->key, caption, "cmd.exe", absent, absent, absent, absent};
        ASSERT_TRUE(
            doc.apply(InsertItems{"root", doc.RootNode()->children.size(), std::move(node), {row}, {}}));
    }
};

TEST_F(WorkspaceTest, AReadSaysWhatToSelectAndPutsTheFileFirstInTheRecentFilesAfterwards) {
    const ReadResult read = workspace.read(file);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read.mended);
    EXPECT_EQ(read.selectKey, doc.RootNode()->firstChild()->key);
    EXPECT_EQ(settings.strRecentFiles[1], file);
    EXPECT_EQ(recentWrites, std::vector<bool>{true});

    // A file without this mode's menu is no recent file.
    const std::string other = dir.write("other.ini", "[DirMenu]\r\nmenu1=Home\r\ncmd1=cd C:\\\r\n");
    EXPECT_FALSE(workspace.read(other));
    EXPECT_EQ(settings.strRecentFiles[1], file);
    // The second slot is still empty, so the refused file was not added behind the first either.
    EXPECT_EQ(settings.strRecentFiles[2], "");
}

TEST_F(WorkspaceTest, ASaveWritesTheMenuAndPutsTheFileFirst) {
    ASSERT_TRUE(workspace.read(file));
    // Emptied after the read, so the entry checked at the end can only come from the save.
    settings.strRecentFiles = {};
    addCommand("Added");
    EXPECT_EQ(workspace.save({}), MenuWorkspace::SaveResult::Saved);
    const std::string saved = dir.read("wincmd.ini");
    EXPECT_NE(saved.find("menu4=--\r\nmenu5=Added\r\ncmd5=cmd.exe\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[left]\r\npath=C:\\\r\n"), std::string::npos) << saved;
    EXPECT_EQ(settings.strRecentFiles[1], file);
}

TEST_F(WorkspaceTest, AFailedSaveIsSaidAndLeavesTheRecentFilesAlone) {
    // Nothing was read, so this item keeps the menu from being empty, which would end in
    // NothingToSave instead of Failed.
    addCommand("x");
    workspace.setCurrentFile((dir.path() / "missing-folder" / "wincmd.ini").string());
    EXPECT_EQ(workspace.save({}), MenuWorkspace::SaveResult::Failed);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(settings.strRecentFiles[1], "");

    // An empty menu is not saved at all.
    workspace.setCurrentFile(file);
    doc.ClearMenuTree();
    // Drops the error from the failed save, so that the list compared below holds the second
    // save's message alone.
    host.messages.clear();
    EXPECT_EQ(workspace.save({}), MenuWorkspace::SaveResult::NothingToSave);
    EXPECT_EQ(host.messageNumbers(), std::vector<int>{textNumber(TextId::NothingToSave)});
    EXPECT_EQ(dir.read("wincmd.ini"), WincmdIni);
}

TEST_F(WorkspaceTest, AFileChangedByAnotherProgramIsOnlyWrittenWhenTheUserSaysSo) {
    ASSERT_TRUE(workspace.read(file));
    addCommand("Added");
    int asked = 0;
    // Counts the questions and refuses each one; asked tells whether a save consulted it.
    auto decline = [&](const IniFile&) {
        ++asked;
        return false;
    };
    // The same bytes written again (a copy, a touch) are no change.
    dir.write("wincmd.ini", WincmdIni);
    EXPECT_EQ(workspace.save(decline), MenuWorkspace::SaveResult::Saved);
    EXPECT_EQ(asked, 0);

    addCommand("Second");
    // Starts from the bytes the last save wrote, so the extra section is the one difference from
    // outside.
    const std::string changed = dir.read("wincmd.ini") + "[Other]\r\nx=1\r\n";
    dir.write("wincmd.ini", changed);
    EXPECT_EQ(workspace.save(decline), MenuWorkspace::SaveResult::Kept);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dir.read("wincmd.ini"), changed);

    // Once accepted, the save puts the menu into the file as it is now on disk: both the foreign
    // section and the new item are there.
    EXPECT_EQ(workspace.save([](const IniFile& onDisk) { return onDisk.exists(); }),
              MenuWorkspace::SaveResult::Saved);
    const std::string saved = dir.read("wincmd.ini");
    EXPECT_NE(saved.find("[Other]\r\nx=1\r\n"), std::string::npos);
    EXPECT_NE(saved.find("=Second\r\n"), std::string::npos);
}

TEST_F(WorkspaceTest, ExportAndImportLeaveTheCurrentFileAndTheRecentFilesAsTheyWere) {
    ASSERT_TRUE(workspace.read(file));
    addCommand("Added");
    settings.strRecentFiles = {};
    const std::string other = dir.write("other.ini", "[left]\r\npath=E:\\\r\n");
    EXPECT_EQ(workspace.writeTo(other, {}), MenuWorkspace::SaveResult::Saved);
    EXPECT_NE(dir.read("other.ini").find("[user]\r\nmenu1=Notepad\r\n"), std::string::npos);
    // The added item went to the export alone; the current file still has its first bytes.
    EXPECT_EQ(dir.read("wincmd.ini"), WincmdIni);
    EXPECT_EQ(workspace.currentFile(), file);

    const MenuImport imported = workspace.importFrom(other, {});
    EXPECT_EQ(imported.result, ImportResult::Imported);
    EXPECT_EQ(workspace.currentFile(), file);
    EXPECT_EQ(settings.strRecentFiles[1], "");
    EXPECT_TRUE(recentWrites.size() == 1);  // the read's only
}

}  // namespace
}  // namespace mv
