// Real-looking settings files in their users' code pages (tests/data/codepages,
// made with iconv): each read, saved without a change, edited in its script
// and read back, with every byte outside the menu kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/CodePage.h"
#include "core/IniFile.h"
#include "core/Markers.h"
#include "host/CodePages.h"
#include "support/FakeHost.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
#include "workspace/MenuWorkspace.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

std::string fixture(const std::string& name) {
    std::ifstream in(fs::path(MENUVANE_TEST_DATA) / "codepages" / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct CodePageFile {
    std::string file;
    unsigned codePage;
    std::string submenu;     // the first item's caption
    std::string caption;     // the second item's caption
    std::string command;     // and its command
    std::string typed;       // a caption typed in the file's script
    std::string typedBytes;  // and its bytes in the code page
};

void PrintTo(const CodePageFile& c, std::ostream* os) {
    *os << c.file;
}

class CodePageFiles : public ::testing::TestWithParam<CodePageFile> {
protected:
    test::FakeHost host;
    test::FakeLookup lookup;
    test::FakePlatform platform{test::FakePlatform::OnDisk};
    test::TempDir dir;
    MenuWorkspace workspace{host, platform, lookup};
    MenuDocument& doc = workspace.document();

    void SetUp() override { encoding::setActiveCodePage(host::loadCodePage(GetParam().codePage)); }
    void TearDown() override { encoding::setActiveCodePage(nullptr); }

    // The first menu and its first two items.
    const MenuNode& submenu() { return *doc.RootNode()->children.at(0); }
    const MenuNode& item(std::size_t i) { return *submenu().children.at(i); }
    // The file less its menu section: what a save must leave as it was.
    static std::string outsideMenu(const std::string& bytes) {
        IniFile ini = IniFile::fromBytes(bytes);
        ini.deleteSection("user");
        return ini.toBytes();
    }
};

TEST_P(CodePageFiles, ReadSavedEditedAndReadBack) {
    const CodePageFile& c = GetParam();
    const std::string original = fixture(c.file);
    ASSERT_FALSE(original.empty()) << c.file;
    const std::string file = dir.write("wincmd.ini", original);
    workspace.setCurrentFile(file);

    // Read: the captions and the command in the file's script.
    ASSERT_TRUE(workspace.read(file));
    EXPECT_EQ(submenu().text, c.submenu);
    EXPECT_EQ(item(0).text, c.caption);
    EXPECT_EQ(doc.items().find(item(0).key)->cmd, c.command);

    // Saved without a change: the menu's lines come back as the same bytes.
    ASSERT_EQ(workspace.save({}), MenuWorkspace::SaveResult::Saved);
    const std::string saved = dir.read("wincmd.ini");
    EXPECT_EQ(outsideMenu(saved), outsideMenu(original));
    EXPECT_EQ(IniFile::fromBytes(saved).sectionCopy("user").toBytes(),
              IniFile::fromBytes(original).sectionCopy("user").toBytes());

    // A caption typed in the script is written as plain bytes of the code
    // page; one the code page lacks is marked UTF-8.
    ASSERT_TRUE(doc.apply(SetCaption{item(0).key, c.typed, std::nullopt}));
    ASSERT_TRUE(doc.apply(SetCaption{item(1).key, "Ŝ " + c.typed, std::nullopt}));
    ASSERT_EQ(workspace.save({}), MenuWorkspace::SaveResult::Saved);
    const std::string edited = dir.read("wincmd.ini");
    EXPECT_NE(edited.find("menu2=" + c.typedBytes + "\r\n"), std::string::npos);
    EXPECT_NE(edited.find("menu3=\xEF\xBB\xBF\xC5\x9C " + c.typed + "\r\n"), std::string::npos);
    EXPECT_EQ(outsideMenu(edited), outsideMenu(original));

    // Read back: the menu as it was shown.
    MenuWorkspace again{host, platform, lookup};
    ASSERT_TRUE(again.read(file));
    const MenuNode& readSubmenu = *again.document().RootNode()->children.at(0);
    ASSERT_EQ(readSubmenu.children.size(), submenu().children.size());
    EXPECT_EQ(readSubmenu.text, c.submenu);
    EXPECT_EQ(readSubmenu.children[0]->text, c.typed);
    EXPECT_EQ(readSubmenu.children[1]->text, "Ŝ " + c.typed);
    EXPECT_EQ(again.document().items().find(readSubmenu.children[0]->key)->cmd, c.command);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, CodePageFiles,
    ::testing::Values(CodePageFile{"ru-1251.ini", 1251, "Программы", "Блокнот", "C:\\Программы\\notepad.exe",
                                   "Новое меню", "\xCD\xEE\xE2\xEE\xE5 \xEC\xE5\xED\xFE"},
                      CodePageFile{"pl-1250.ini", 1250, "Narzędzia", "Notatnik", "C:\\Narzędzia\\notepad.exe",
                                   "Źródła",
                                   "\x8F"
                                   "r\xF3"
                                   "d\xB3"
                                   "a"},
                      CodePageFile{"el-1253.ini", 1253, "Εργαλεία", "Σημειωματάριο",
                                   "C:\\Εργαλεία\\notepad.exe", "Ψηφία", "\xD8\xE7\xF6\xDF\xE1"},
                      CodePageFile{"ja-932.ini", 932, "ソフト", "表示", "C:\\ソフト\\表示\\能.exe", "表ソ能",
                                   "\x95\x5C\x83\x5C\x94\x5C"},
                      CodePageFile{"zh-936.ini", 936, "程序", "记事本", "C:\\程序\\记事本.exe", "文件",
                                   "\xCE\xC4\xBC\xFE"}),
    [](const ::testing::TestParamInfo<CodePageFile>& info) {
        std::string name = info.param.file.substr(0, info.param.file.find('.'));
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

// Bytes the code page does not define, inside the menu and outside it, stay
// as they were through a save.
TEST(CodePageFileBytes, UndefinedBytesSurviveASave) {
    test::FakeHost host;
    test::FakeLookup lookup;
    test::FakePlatform platform{test::FakePlatform::OnDisk};
    test::TempDir dir;
    encoding::setActiveCodePage(host::loadCodePage(932));
    struct Restore {
        ~Restore() { encoding::setActiveCodePage(nullptr); }
    } restore;
    MenuWorkspace workspace{host, platform, lookup};
    const std::string original = fixture("ja-932.ini");
    const std::string file = dir.write("wincmd.ini", original);
    workspace.setCurrentFile(file);
    ASSERT_TRUE(workspace.read(file));
    MenuDocument& doc = workspace.document();
    // A change elsewhere in the menu makes the save write every line of it again.
    ASSERT_TRUE(
        doc.apply(SetCaption{doc.RootNode()->children.at(0)->children.at(1)->key, "機能", std::nullopt}));
    ASSERT_EQ(workspace.save({}), MenuWorkspace::SaveResult::Saved);
    const std::string saved = dir.read("wincmd.ini");
    EXPECT_NE(saved.find("menu5=\x81\x7F\x95\r\n"), std::string::npos);
    EXPECT_NE(saved.find("[\x83\x5D\x81\x5B\x83\x93]\r\n\x95\x5C\x8E\xA6=\x94\x5C\r\n"), std::string::npos);
}

}  // namespace
}  // namespace mv
