/*
 * Sets up registry values, environment variables and files with wide-character calls or path
 * helpers, then asks WindowsPlatform for them and expects UTF-8 back. The names include letters
 * that a single ANSI code page may not hold, so a narrow call along the way would show. It builds
 * only on Windows and writes to the current user's registry hive.
 */
#ifdef _WIN32
// The Windows platform against the real system: registry, environment and
// file calls, with names outside the ANSI code page.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "core/FilePath.h"
#include "host/WindowsPlatform.h"
#include "support/TempDir.h"

namespace {

using mv::host::RegistryHive;
using mv::host::WindowsPlatform;

// Spelled as escapes, the bytes are UTF-8 whatever character set the compiler assumes for the
// source.
const std::string Juergen = "J\xC3\xBCrgen";                      // Jürgen
const std::string Cyrillic = "\xD0\xAE\xD1\x80\xD0\xB8\xD0\xB9";  // Юрий

// A key of the current user's hive that the test owns and removes.
class TestKey {
public:
    TestKey() {
        // If an earlier run left the key behind, this call opens it.
        RegCreateKeyExW(HKEY_CURRENT_USER, Path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
    }
    ~TestKey() {
        if (key_) RegCloseKey(key_);
        // RegDeleteKeyW removes only keys without subkeys, so a test may add values but no keys
        // below this one.
        RegDeleteKeyW(HKEY_CURRENT_USER, Path);
    }
    void set(const std::wstring& name, const std::wstring& value, DWORD type = REG_SZ) {
        // The registry wants the size in bytes with the closing null: "TC" counts as 3 characters,
        // 6 bytes.
        RegSetValueExW(key_, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    static constexpr const wchar_t* Path = L"Software\\Menuvane Tests";

private:
    HKEY key_ = nullptr;
};

TEST(WindowsPlatform, RegistryValuesComeBackAsUtf8) {
    TestKey key;
    key.set(L"InstallDir", L"C:\\Users\\J\u00FCrgen\\TC");
    key.set(L"Expandable", L"%APPDATA%\\\u042E\u0440\u0438\u0439", REG_EXPAND_SZ);
    const WindowsPlatform platform;
    EXPECT_EQ(platform.registryValue(RegistryHive::CurrentUser, "Software\\Menuvane Tests", "InstallDir"),
              "C:\\Users\\" + Juergen + "\\TC");
    // The key is found in other letter case, and an expandable value comes back with %APPDATA%
    // still unexpanded.
    EXPECT_EQ(platform.registryValue(RegistryHive::CurrentUser, "software\\menuvane tests", "Expandable"),
              "%APPDATA%\\" + Cyrillic);
    EXPECT_EQ(platform.registryValue(RegistryHive::CurrentUser, "Software\\Menuvane Tests", "Missing"),
              std::nullopt);
    // The value exists only under the current user, and the lookup must not fall back from one
    // hive to another.
    EXPECT_EQ(platform.registryValue(RegistryHive::LocalMachine, "Software\\Menuvane Tests", "InstallDir"),
              std::nullopt);
}

TEST(WindowsPlatform, EnvironmentIsWideAndCaseBlind) {
    SetEnvironmentVariableW(L"MENUVANE_TEST_FOLDER", L"C:\\Users\\\u042E\u0440\u0438\u0439");
    const WindowsPlatform platform;
    EXPECT_EQ(platform.environment("Menuvane_Test_Folder"), "C:\\Users\\" + Cyrillic);
    // A null value deletes the variable, which is then reported as missing and not as empty.
    SetEnvironmentVariableW(L"MENUVANE_TEST_FOLDER", nullptr);
    EXPECT_EQ(platform.environment("MENUVANE_TEST_FOLDER"), std::nullopt);
}

TEST(WindowsPlatform, FilesAndFoldersWithNamesOutsideTheCodePage) {
    mv::test::TempDir dir;
    const std::string base = mv::pathToUtf8(dir.path());
    for (const std::string& name : {Juergen, Cyrillic}) {
        SCOPED_TRACE(name);
        const std::string folder = base + "\\" + name;
        const std::string file = folder + "\\wincmd.ini";
        std::filesystem::create_directory(mv::pathFromUtf8(folder));
        std::FILE* f = mv::openFile(mv::pathFromUtf8(file), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);

        const WindowsPlatform platform;
        // Each name is asked for as both file and folder, since a plain "exists" check would pass
        // half of these lines.
        EXPECT_TRUE(platform.folderExists(folder));
        EXPECT_FALSE(platform.fileExists(folder));
        EXPECT_TRUE(platform.fileExists(file));
        EXPECT_FALSE(platform.folderExists(file));
        EXPECT_FALSE(platform.fileExists(folder + "\\other.ini"));
    }
}

TEST(WindowsPlatform, ProgramFolderHoldsTheRunningProgram) {
    const WindowsPlatform platform;
    // This is the name of the test program itself, so it has to change along with the build
    // target.
    EXPECT_EQ(platform.programFileName(), "host_tests.exe");
    EXPECT_TRUE(platform.fileExists(platform.programFolder() + "\\" + platform.programFileName()));
}

}  // namespace
#endif
