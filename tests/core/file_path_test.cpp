// Profiles in folders whose names are not ASCII ("Jürgen", Cyrillic): on
// Windows these go through the wide-character file calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/AtomicFile.h"
#include "core/FilePath.h"
#include "core/IniFile.h"
#include "support/TempDir.h"

namespace {

TEST(FilePath, ProfilesInFoldersWithNamesOutsideAscii) {
    mv::test::TempDir dir;
    for (const std::string name :
         {"J\xC3\xBCrgen", "\xD0\xAE\xD1\x80\xD0\xB8\xD0\xB9", "\xE6\x97\xA5\xE6\x9C\xAC"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path folder = dir.path() / mv::pathFromUtf8(name);
        EXPECT_EQ(mv::pathToUtf8(folder.filename()), name);
        std::filesystem::create_directory(folder);
        const std::string ini = mv::pathToUtf8(folder / "wincmd.ini");

        ASSERT_TRUE(mv::writeFileAtomically(ini, "[Configuration]\r\nx=1\r\n"));
        auto [file, status] = mv::IniFile::load(ini);
        ASSERT_TRUE(status) << status.error;
        EXPECT_TRUE(file.exists());
        EXPECT_EQ(file.read("Configuration", "x", ""), "1");
        ASSERT_TRUE(file.write("user", "menu1", name));
        ASSERT_TRUE(file.save(ini));

        std::string bytes;
        ASSERT_TRUE(mv::readWholeFile(ini, bytes));
        EXPECT_EQ(mv::IniFile::fromBytes(bytes).read("user", "menu1", ""), name);
        EXPECT_TRUE(std::filesystem::exists(folder / "wincmd.ini"));
        // Only the file itself is left: the temporary one was renamed over it.
        EXPECT_EQ(
            std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
            1);
    }
}

}  // namespace
