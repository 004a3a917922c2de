/*
 * Checks how settings travel between the ini file, the Settings structure and the context that
 * holds the file name, screen size, program mode and recent files. Most tests write a file or
 * start without one, load or save through the context, and then compare fields, single keys or the
 * whole file byte for byte. Two sets of fallbacks matter throughout: reset values, written on a
 * first start, and missing values, used when a file exists but lacks a key. The remaining tests
 * cover the default groups, the choice of the settings file's folder and the menu look derived
 * from the settings.
 */
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "core/IniFile.h"
#include "core/Profile.h"
#include "settings/ParametersList.h"
#include "support/TempDir.h"

using namespace mv;
using namespace mv::settings;

namespace {

// Section names in file order, and each section's key names in line order.
struct FileLayout {
    std::vector<std::string> sections;
    std::map<std::string, std::vector<std::string>> keys;
};

// Keeps order and repeats: a key or section written twice appears twice in the vectors and fails
// the comparison. Lines without '=' are skipped, and keys ahead of the first header would be filed
// under an empty section name.
FileLayout layoutOf(const std::string& bytes) {
    FileLayout layout;
    std::istringstream in(bytes);
    std::string line, current;
    while (std::getline(in, line)) {
        // getline cuts at the line feed, so the carriage return of a CRLF ending is still there
        // and would end up in blank-line checks.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.front() == '[') {
            current = line.substr(1, line.find(']') - 1);
            layout.sections.push_back(current);
        } else if (auto eq = line.find('='); eq != std::string::npos) {
            layout.keys[current].push_back(line.substr(0, eq));
        }
    }
    return layout;
}

// The mode section's keys in the order a first start in Start Menu mode writes them. Comparisons
// are order-sensitive, and spellings such as ApllyFontToCmdProperty are the names stored in the
// file, so neither may change here alone. ExportCommandOnly, AddCodeToDescription and ShowDonation
// are not part of a first start.
const std::vector<std::string> kSavedModeKeys = {"MenuTreeShowIcons",
                                                 "MenuTreeShowLines",
                                                 "ShowFileIcon",
                                                 "FixedBorders",
                                                 "FlatUserInterface",
                                                 "RootCaption",
                                                 "SeparatorCaption",
                                                 "UseDefaultIcons",
                                                 "IconsSize",
                                                 "Icon1",
                                                 "Icon2",
                                                 "Icon3",
                                                 "Icon4",
                                                 "Icon5",
                                                 "Icon6",
                                                 "Icon7",
                                                 "Icon8",
                                                 "ForegroundColor",
                                                 "BackgroundColor",
                                                 "CurrentMenuForecolor",
                                                 "CurrentMenuBackcolor",
                                                 "SeparatorLineForecolor",
                                                 "BrokenLinkForeColor",
                                                 "FontName",
                                                 "FontScript",
                                                 "FontSize",
                                                 "FontStyle",
                                                 "ApllyFontToCmdProperty",
                                                 "AutoChangeTitle",
                                                 "RemoveExtension",
                                                 "AutoCreateCommand",
                                                 "SearchForNetworkPaths",
                                                 "AlwaysExport",
                                                 "AlwaysRemindMe",
                                                 "UseDefaultLanguage",
                                                 "MainWindowLeft",
                                                 "MainWindowTop",
                                                 "MainWindowWidth",
                                                 "MainWindowHeight",
                                                 "MainWindowMaxmized",
                                                 "ToolbarVisible",
                                                 "RecentFiles1",
                                                 "RecentFiles2",
                                                 "RecentFiles3",
                                                 "RecentFiles4",
                                                 "RecentFiles5",
                                                 "RecentFiles6",
                                                 "RecentFiles7",
                                                 "RecentFiles8"};

// Each test gets a new folder, context and Settings object. SetUp names the settings file but does
// not create it, so a test that writes nothing beforehand starts from the first-start state.
class SettingsFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    SettingsContext ctx;
    Settings settings;

    void SetUp() override {
        ctx.strSettingsFile = dir.file("veltrix editors.ini");
        // Sizes are in twips at 15 to the pixel: 1280 * 15 = 19200 and 960 * 15 = 14400. The
        // expected window positions below are derived from these numbers.
        ctx.screen = {19200, 14400};  // 1280 x 960 pixels
        ctx.setProgramMode(StartMenuMode);
    }
    // Goes to the file, not to settings, and "<missing>" separates an absent key from an empty
    // value.
    std::string read(std::string_view section, std::string_view key) const {
        return ReadIniKey(section, key, "<missing>", ctx.strSettingsFile);
    }
};

}  // namespace

TEST_F(SettingsFileTest, FirstStartInStartMenuModeWritesResetValues) {
    ASSERT_TRUE(LoadSettings(settings, ctx));

    const FileLayout layout = layoutOf(dir.read("veltrix editors.ini"));
    // No Common section: a first start stores the parameters list and the current mode's section,
    // nothing else.
    EXPECT_EQ(layout.sections, (std::vector<std::string>{"ParametersList", "StartMenuSettings"}));
    EXPECT_EQ(layout.keys.at("ParametersList").size(), 25u);
    EXPECT_EQ(layout.keys.at("StartMenuSettings"), kSavedModeKeys);
    EXPECT_EQ(read("StartMenuSettings", "AlwaysExport"), "0");
    EXPECT_EQ(read("StartMenuSettings", "AlwaysRemindMe"), "1");
    EXPECT_EQ(read("StartMenuSettings", "MainWindowWidth"), "7500");
    EXPECT_EQ(read("StartMenuSettings", "MainWindowHeight"), "7500");
    // The reset window is centred: (19200 - 7500) / 2 = 5850.
    EXPECT_EQ(read("StartMenuSettings", "MainWindowLeft"), "5850");
    EXPECT_EQ(read("StartMenuSettings", "ForegroundColor"), "-2147483640");
    EXPECT_EQ(read("StartMenuSettings", "BackgroundColor"), "-2147483643");
    EXPECT_EQ(read("StartMenuSettings", "Icon1"), "");
    EXPECT_EQ(read("StartMenuSettings", "RootCaption"), "Total Commander Start Menu");

    // Read back: the Common keys were never written and take their missing values.
    EXPECT_EQ(settings.MainWindowWidth, 7500);
    // Centred vertically in the same way: (14400 - 7500) / 2 = 3450.
    EXPECT_EQ(settings.MainWindowTop, 3450);
    EXPECT_EQ(settings.TCInstallDir, std::optional<std::string>("C:\\Program Files\\Totalcmd\\"));
    // Unlike TCInstallDir, which falls back to a fixed folder, these two have no fallback text and
    // stay without a value.
    EXPECT_EQ(settings.LastFile, std::nullopt);
    EXPECT_EQ(settings.LanguageFile, std::nullopt);
    // Icons count from 1 to 8. The key was written empty, so it comes back as a present empty text
    // and not as nullopt.
    EXPECT_EQ(settings.Icon[8], std::optional<std::string>(""));
    EXPECT_EQ(settings.RootCaption, std::optional<std::string>("Total Commander Start Menu"));
    // This key is absent from what was just written, so 1 is its missing value.
    EXPECT_EQ(settings.ExportCommandOnly, 1);
}

TEST_F(SettingsFileTest, FirstStartInDirectoryMenuMode) {
    ctx.setProgramMode(DirectoryMenuMode);
    ASSERT_TRUE(LoadSettings(settings, ctx));

    const FileLayout layout = layoutOf(dir.read("veltrix editors.ini"));
    EXPECT_EQ(layout.sections, (std::vector<std::string>{"ParametersList", "DirectoryMenuSettings"}));
    std::vector<std::string> expected = kSavedModeKeys;
    // These two keys belong to Start Menu mode alone. Erasing keeps the order of the rest, so the
    // order is still checked.
    std::erase(expected, "AlwaysExport");
    std::erase(expected, "AlwaysRemindMe");
    EXPECT_EQ(layout.keys.at("DirectoryMenuSettings"), expected);
    EXPECT_EQ(read("DirectoryMenuSettings", "RootCaption"), "Total Commander Directory Menu");
    EXPECT_EQ(settings.RootCaption, std::optional<std::string>("Total Commander Directory Menu"));
}

TEST_F(SettingsFileTest, MissingModeSectionGivesMissingValuesAndWritesNothing) {
    // The file exists but has no section for the chosen mode. That does not count as a first
    // start, so no reset values may be written into it.
    const std::string bytes =
        "[Common]\r\nLastFile=c:\\tc\\wincmd.ini\r\n[StartMenuSettings]\r\nFontSize=12\r\n";
    dir.write("veltrix editors.ini", bytes);
    ctx.setProgramMode(DirectoryMenuMode);
    ASSERT_TRUE(LoadSettings(settings, ctx));

    EXPECT_EQ(dir.read("veltrix editors.ini"), bytes);
    // Missing values differ from reset values: 11000 x 8000 here against 7500 x 7500 on a first
    // start.
    EXPECT_EQ(settings.MainWindowWidth, 11000);
    EXPECT_EQ(settings.MainWindowHeight, 8000);
    // Centred with the missing size: (19200 - 11000) / 2 = 4100, and (14400 - 8000) / 2 = 3200 for
    // the top.
    EXPECT_EQ(settings.MainWindowLeft, 4100);
    EXPECT_EQ(settings.MainWindowTop, 3200);
    // The 12 in StartMenuSettings must not leak into the other mode.
    EXPECT_EQ(settings.FontSize, 10);
    EXPECT_EQ(settings.FontName, std::optional<std::string>("MS Sans Serif"));
    EXPECT_EQ(settings.LastFile, std::optional<std::string>("c:\\tc\\wincmd.ini"));
    EXPECT_EQ(settings.RootCaption, std::optional<std::string>("Total Commander Directory Menu"));
    for (const auto& entry : ctx.strRecentFiles) EXPECT_EQ(entry, "");
}

TEST_F(SettingsFileTest, StoredValuesAreConvertedByType) {
    // Each line takes a different path through the conversion: empty, padded, not a number, hex,
    // too large, fractional, or followed by stray characters. The key is present in all of them,
    // so a fallback here comes from the value and not from its absence.
    dir.write("veltrix editors.ini",
              "[StartMenuSettings]\r\n"
              "RootCaption=\r\n"
              "SeparatorCaption=  ==  \r\n"
              "ForegroundColor=abc\r\n"
              "BackgroundColor=&H80000005\r\n"
              "CurrentMenuForecolor=3000000000\r\n"
              "FontStyle=5\r\n"
              "FontSize=40000\r\n"
              "IconsSize=100\r\n"
              "FontScript=204.5\r\n"
              "MenuTreeShowIcons=\r\n"
              "MainWindowLeft=120.75\r\n"
              "MainWindowWidth=1e40\r\n"
              "MainWindowHeight=9000xyz\r\n"
              "ToolbarVisible=-3\r\n");
    ASSERT_TRUE(LoadSettings(settings, ctx));

    EXPECT_EQ(settings.RootCaption, std::optional<std::string>(""));  // present but empty
    // Blanks around the value are dropped when the file is read.
    EXPECT_EQ(settings.SeparatorCaption, std::optional<std::string>("=="));
    EXPECT_EQ(settings.ForegroundColor, 0);  // text reads as black
    // &H80000005 is 2147483653, which wraps to 2147483653 - 4294967296 = -2147483643.
    EXPECT_EQ(settings.BackgroundColor, -2147483643);
    EXPECT_EQ(settings.CurrentMenuForecolor, DefaultCurrentMenuForecolor);  // does not fit: missing value
    EXPECT_EQ(settings.FontStyle, 5);
    // 40000 is above the 16-bit limit of 32767, so the missing value 10 is used instead of a
    // wrapped or clamped number.
    EXPECT_EQ(settings.FontSize, 10);
    EXPECT_EQ(settings.IconsSize, 100);  // clamped only when the mode is applied
    // 204.5 lies halfway and goes to the even 204.
    EXPECT_EQ(settings.FontScript, 204);
    // A present but empty number reads as 0, just as "" does in ReadNumber; it is not treated as a
    // missing key.
    EXPECT_EQ(settings.MenuTreeShowIcons, 0);
    EXPECT_EQ(settings.MainWindowLeft, 120.75f);
    // 1e40 does not fit a float, so the missing width applies.
    EXPECT_EQ(settings.MainWindowWidth, 11000);
    // Reading stops at the first letter, and the leading 9000 counts.
    EXPECT_EQ(settings.MainWindowHeight, 9000);
    // Flags are not reduced to 0 or 1 on loading, so an unusual number survives until it is saved
    // again.
    EXPECT_EQ(settings.ToolbarVisible, -3);
}

TEST_F(SettingsFileTest, SavingWhatWasLoadedChangesNoByte) {
    // Many values differ from the defaults, so a key that was not loaded would be saved as
    // something else and change the bytes. Empty captions and icons, the fractional positions and
    // ShowDonation, which SaveSettings does not own, must all come through. CodePage is left out
    // on purpose: it must not be added while it is 0.
    const std::string bytes =
        "[Common]\r\nTCInstallDir=D:\\Tools\\TC\\\r\nLastFile=D:\\Tools\\TC\\wincmd.ini\r\n"
        "LanguageFile=D:\\Tools\\lang\\de.lng\r\n"
        "[StartMenuSettings]\r\nMenuTreeShowIcons=0\r\nMenuTreeShowLines=1\r\nShowFileIcon=1\r\n"
        "FixedBorders=1\r\nFlatUserInterface=1\r\nRootCaption=\r\nSeparatorCaption=-=\r\nUseDefaultIcons="
        "0\r\n"
        "IconsSize=32\r\nIcon1=D:\\i\\root.ico\r\nIcon2=\r\nIcon3=\r\nIcon4=\r\nIcon5=\r\nIcon6=\r\nIcon7="
        "\r\n"
        "Icon8=D:\\i\\broken.bmp\r\nForegroundColor=-2147483640\r\nBackgroundColor=-2147483643\r\n"
        "CurrentMenuForecolor=16776960\r\nCurrentMenuBackcolor=10485760\r\nSeparatorLineForecolor=255\r\n"
        "BrokenLinkForeColor=8421504\r\nFontName=Tahoma\r\nFontScript=204\r\nFontSize=9\r\nFontStyle=3\r\n"
        "ApllyFontToCmdProperty=0\r\nAutoChangeTitle=1\r\nRemoveExtension=1\r\nAutoCreateCommand=0\r\n"
        "SearchForNetworkPaths=0\r\nAlwaysExport=1\r\nAlwaysRemindMe=0\r\nExportCommandOnly=0\r\n"
        "AddCodeToDescription=1\r\nUseDefaultLanguage=0\r\nMainWindowLeft=-120.5\r\nMainWindowTop=300\r\n"
        "MainWindowWidth=9000\r\nMainWindowHeight=7000.25\r\nMainWindowMaxmized=1\r\nToolbarVisible=0\r\n"
        "RecentFiles1=D:\\a.ini\r\nRecentFiles2=D:\\b.ini\r\nRecentFiles3=\r\nRecentFiles4=\r\n"
        "RecentFiles5=\r\nRecentFiles6=\r\nRecentFiles7=\r\nRecentFiles8=\r\nShowDonation=0\r\n";
    dir.write("veltrix editors.ini", bytes);
    ASSERT_TRUE(LoadSettings(settings, ctx));
    // Recent files are loaded into the context, not into Settings, and SaveSettings takes them
    // from there again.
    EXPECT_EQ(ctx.strRecentFiles[2], "D:\\b.ini");
    ASSERT_TRUE(SaveSettings(settings, ctx));
    EXPECT_EQ(dir.read("veltrix editors.ini"), bytes);
}

TEST_F(SettingsFileTest, TheCodePageIsWrittenOnceChosenAndKeptOnceWritten) {
    dir.write("veltrix editors.ini", "[Common]\r\nLastFile=D:\\a.ini\r\n");
    ASSERT_TRUE(LoadSettings(settings, ctx));
    // An absent key reads as 0, which stands for the system's code page.
    EXPECT_EQ(settings.CodePage, 0);
    ASSERT_TRUE(SaveSettings(settings, ctx));
    EXPECT_EQ(read("Common", "CodePage"), "<missing>");  // as the system: no key

    // A non-zero choice creates the key. From then on its presence in the file decides that even 0
    // gets written, as the last step shows.
    settings.CodePage = 1251;
    ASSERT_TRUE(SaveSettings(settings, ctx));
    EXPECT_EQ(read("Common", "CodePage"), "1251");
    ASSERT_TRUE(LoadSettings(settings, ctx));
    EXPECT_EQ(settings.CodePage, 1251);

    // Back to the system's: the key says so rather than vanishing.
    settings.CodePage = 0;
    ASSERT_TRUE(SaveSettings(settings, ctx));
    EXPECT_EQ(read("Common", "CodePage"), "0");
}

TEST_F(SettingsFileTest, HexColourIsWrittenBackAsTheSameValue) {
    dir.write("veltrix editors.ini", "[StartMenuSettings]\r\nForegroundColor=&H80000008\r\n");
    ASSERT_TRUE(LoadSettings(settings, ctx));
    ASSERT_TRUE(SaveSettings(settings, ctx));
    // Saving normalises the notation: the hex text becomes the signed decimal of the same 32 bits.
    EXPECT_EQ(read("StartMenuSettings", "ForegroundColor"), "-2147483640");
}

TEST_F(SettingsFileTest, TextSettingsWithoutValueAreRemovedNotWritten) {
    dir.write("veltrix editors.ini", "[Common]\r\nTCInstallDir=C:\\old\\\r\nLastFile=x\r\nProgramMode=0\r\n");
    // No value means the key is deleted from the file. Merely skipping it would leave the old
    // folder in place and bring it back on the next load.
    settings.TCInstallDir = std::nullopt;
    // An empty text is still a value, so the old "x" is overwritten with nothing and the key
    // stays.
    settings.LastFile = std::string();  // given, though empty
    settings.LanguageFile = std::nullopt;
    ASSERT_TRUE(SaveSettings(settings, ctx));

    EXPECT_EQ(read("Common", "TCInstallDir"), "<missing>");
    EXPECT_EQ(read("Common", "LastFile"), "");
    EXPECT_EQ(read("Common", "LanguageFile"), "<missing>");
    EXPECT_EQ(read("Common", "ProgramMode"), "0");  // never written by SaveSettings
}

TEST_F(SettingsFileTest, ModeOnlyKeysAreLeftAloneInDirectoryMenuMode) {
    // The stored numbers differ from what settings holds, so an accidental write in this mode
    // would be visible.
    dir.write("veltrix editors.ini",
              "[DirectoryMenuSettings]\r\nAlwaysExport=7\r\nExportCommandOnly=5\r\nShowDonation=0\r\n");
    ctx.setProgramMode(DirectoryMenuMode);
    settings.AlwaysExport = 1;
    settings.ExportCommandOnly = 0;
    ASSERT_TRUE(SaveSettings(settings, ctx));
    EXPECT_EQ(read("DirectoryMenuSettings", "AlwaysExport"), "7");
    // Not only are existing keys left alone, an absent one is not created either.
    EXPECT_EQ(read("DirectoryMenuSettings", "AlwaysRemindMe"), "<missing>");
    EXPECT_EQ(read("DirectoryMenuSettings", "ExportCommandOnly"), "5");
    EXPECT_EQ(read("DirectoryMenuSettings", "ShowDonation"), "0");
    // Saving touches the current mode's section; the other mode's must not appear as a side
    // effect.
    EXPECT_EQ(read("StartMenuSettings", "FontName"), "<missing>");
}

TEST_F(SettingsFileTest, UnreadableFileIsNeverReplaced) {
    // The path exists but cannot be read as a file, which must be told apart from a first start:
    // there is something here that may not be overwritten.
    std::filesystem::create_directory(ctx.strSettingsFile);  // a folder where the file should be
    settings.FontSize = 30;
    EXPECT_FALSE(LoadSettings(settings, ctx));
    // Even a failed load fills the structure, replacing the 30 set above, so the caller can go on
    // with usable values.
    EXPECT_EQ(settings.FontSize, 10);  // missing-key values
    EXPECT_EQ(settings.MainWindowWidth, 11000);
    EXPECT_TRUE(std::filesystem::is_directory(ctx.strSettingsFile));
    EXPECT_FALSE(SaveSettings(settings, ctx));
}

TEST_F(SettingsFileTest, FailedWriteIsReported) {
    // The parent folder is absent, so neither saving nor a first start can create the file.
    ctx.strSettingsFile = dir.file("no such folder/veltrix editors.ini");
    EXPECT_FALSE(SaveSettings(settings, ctx));
    // A first start that cannot write reads what a missing file gives.
    EXPECT_FALSE(LoadSettings(settings, ctx));
    // The width is the missing value 11000, not the reset value 7500, because the reset values
    // never reached the disk to be read back.
    EXPECT_EQ(settings.MainWindowWidth, 11000);
}

TEST_F(SettingsFileTest, ModesKeepSeparateSettings) {
    // Creates the file with the Start Menu section; the two changes that follow are stored in that
    // section by SaveSettings.
    ASSERT_TRUE(LoadSettings(settings, ctx));
    settings.FontSize = 14;
    ctx.strRecentFiles[1] = "C:\\start.ini";
    ASSERT_TRUE(SaveSettings(settings, ctx));

    // Changing the mode does not load anything by itself, so each switch is followed by
    // LoadSettings.
    ctx.setProgramMode(DirectoryMenuMode);
    ASSERT_TRUE(LoadSettings(settings, ctx));
    EXPECT_EQ(settings.FontSize, 10);
    // The file exists by now, so the absent Directory Menu section no longer triggers a first
    // start.
    EXPECT_EQ(settings.MainWindowWidth, 11000);  // missing values, not reset values
    // Loading must clear the list in the context, or the other mode's files would be carried over
    // and later saved in the wrong section.
    EXPECT_EQ(ctx.strRecentFiles[1], "");

    ctx.setProgramMode(StartMenuMode);
    ASSERT_TRUE(LoadSettings(settings, ctx));
    EXPECT_EQ(settings.FontSize, 14);
    EXPECT_EQ(ctx.strRecentFiles[1], "C:\\start.ini");
}

TEST(SettingsDefaults, GroupsResetOnlyTheirOwnKeys) {
    // Fills the fields with values that no default uses. Each group then runs on a copy while a
    // second copy gets the expected changes by hand; comparing whole structures also catches a
    // group that resets a field outside its own.
    Settings odd;
    odd.ProgramMode = 0;
    odd.TCInstallDir = "t";
    odd.LastFile = "l";
    odd.LanguageFile = "f";
    odd.MenuTreeShowIcons = odd.MenuTreeShowLines = odd.ShowFileIcon = odd.FixedBorders = 5;
    odd.FlatUserInterface = odd.UseDefaultIcons = odd.IconsSize = odd.FontScript = odd.FontSize = 5;
    odd.FontStyle = odd.ApllyFontToCmdProperty = odd.AutoChangeTitle = odd.RemoveExtension = 5;
    odd.AutoCreateCommand = odd.SearchForNetworkPaths = odd.AlwaysExport = odd.AlwaysRemindMe = 5;
    odd.ExportCommandOnly = odd.AddCodeToDescription = odd.UseDefaultLanguage = 5;
    odd.MainWindowMaxmized = odd.ToolbarVisible = 5;
    odd.RootCaption = odd.SeparatorCaption = odd.FontName = "x";
    for (auto& icon : odd.Icon) icon = "i.ico";
    odd.ForegroundColor = odd.BackgroundColor = odd.CurrentMenuForecolor = odd.CurrentMenuBackcolor = 5;
    odd.SeparatorLineForecolor = odd.BrokenLinkForeColor = 5;
    odd.MainWindowLeft = odd.MainWindowTop = odd.MainWindowWidth = odd.MainWindowHeight = 5;

    Settings s = odd, expected = odd;
    // The mode matters for the root caption. UseDefaultIcons and the icon fields are not in this
    // group and keep their odd values.
    SetLayoutDefaults(s, DirectoryMenuMode);
    expected.MenuTreeShowIcons = expected.MenuTreeShowLines = expected.FixedBorders = 1;
    expected.ShowFileIcon = expected.FlatUserInterface = 0;
    expected.RootCaption = "Total Commander Directory Menu";
    expected.SeparatorCaption = "----";
    EXPECT_EQ(s, expected);

    s = expected = odd;
    // Takes no mode or context: colours and fonts have the same defaults in both modes.
    SetColorFontDefaults(s);
    expected.ForegroundColor = -2147483640;
    expected.BackgroundColor = -2147483643;
    expected.CurrentMenuForecolor = 16776960;
    expected.CurrentMenuBackcolor = 10485760;
    expected.SeparatorLineForecolor = 255;
    expected.BrokenLinkForeColor = 8421504;
    expected.FontName = "MS Sans Serif";
    expected.FontScript = 1;
    expected.FontSize = 10;
    expected.FontStyle = 0;
    expected.ApllyFontToCmdProperty = 1;
    EXPECT_EQ(s, expected);

    s = expected = odd;
    // ExportCommandOnly and AddCodeToDescription sound related but stay at 5; this group does not
    // reset them.
    SetOperationDefaults(s);
    expected.AutoChangeTitle = expected.AutoCreateCommand = expected.AlwaysRemindMe = 1;
    expected.RemoveExtension = expected.SearchForNetworkPaths = expected.AlwaysExport = 0;
    EXPECT_EQ(s, expected);

    s = expected = odd;
    SetLanguageDefaults(s);
    expected.UseDefaultLanguage = 1;
    EXPECT_EQ(s, expected);

    // The mode is left as constructed, and the Start Menu caption expected below relies on that.
    // The screen size must be set, since the window position is worked out from it.
    SettingsContext ctx;
    ctx.screen = {19200, 14400};
    ctx.strRecentFiles[1] = "a";
    s = odd;
    SetDefaultSettings(s, ctx);
    // A full reset still spares the program mode, the paths and the two export options; the values
    // set in odd must come through unchanged.
    EXPECT_EQ(s.ProgramMode, 0);
    EXPECT_EQ(s.TCInstallDir, std::optional<std::string>("t"));
    EXPECT_EQ(s.LastFile, std::optional<std::string>("l"));
    EXPECT_EQ(s.LanguageFile, std::optional<std::string>("f"));
    EXPECT_EQ(s.ExportCommandOnly, 5);
    EXPECT_EQ(s.AddCodeToDescription, 5);
    EXPECT_EQ(s.RootCaption, std::optional<std::string>("Total Commander Start Menu"));
    EXPECT_EQ(s.IconsSize, 16);
    EXPECT_EQ(s.UseDefaultIcons, 1);
    EXPECT_EQ(s.Icon[3], std::optional<std::string>(""));
    // Same centring as on a first start: (19200 - 7500) / 2 across and (14400 - 7500) / 2 = 3450
    // down.
    EXPECT_EQ(s.MainWindowLeft, 5850);
    EXPECT_EQ(s.MainWindowTop, 3450);
    EXPECT_EQ(s.MainWindowWidth, 7500);
    EXPECT_EQ(s.MainWindowHeight, 7500);
    EXPECT_EQ(s.MainWindowMaxmized, 0);
    EXPECT_EQ(s.ToolbarVisible, 1);
    // The reset reaches into the context too and empties the recent files, so it is not limited to
    // Settings.
    EXPECT_EQ(ctx.strRecentFiles[1], "");
}

TEST_F(SettingsFileTest, SingleKeysWrittenAtOnce) {
    EXPECT_EQ(ReadProgramMode(ctx.strSettingsFile), StartMenuMode);  // no file yet
    ASSERT_TRUE(WriteProgramMode(ctx.strSettingsFile, DirectoryMenuMode));
    EXPECT_EQ(ReadProgramMode(ctx.strSettingsFile), DirectoryMenuMode);
    // 7 names no mode, and 99999 below is even beyond the 16-bit range; both fall back to
    // StartMenuMode instead of being passed on.
    WriteIniKey("Common", "ProgramMode", "7", ctx.strSettingsFile);
    EXPECT_EQ(ReadProgramMode(ctx.strSettingsFile), StartMenuMode);
    WriteIniKey("Common", "ProgramMode", "99999", ctx.strSettingsFile);
    EXPECT_EQ(ReadProgramMode(ctx.strSettingsFile), StartMenuMode);

    // The last file goes to the Common section shared by both modes, while the toolbar and export
    // options go to the current mode's section.
    ASSERT_TRUE(WriteLastFile(ctx, "C:\\x\\wincmd.ini"));
    EXPECT_EQ(read("Common", "LastFile"), "C:\\x\\wincmd.ini");
    ASSERT_TRUE(WriteToolbarVisible(ctx, false));
    EXPECT_EQ(read("StartMenuSettings", "ToolbarVisible"), "0");
    // The arguments follow the order ExportCommandOnly, AddCodeToDescription; different values are
    // passed so that a swap would be noticed.
    ASSERT_TRUE(WriteExportOptions(ctx, false, true));
    EXPECT_EQ(read("StartMenuSettings", "ExportCommandOnly"), "0");
    EXPECT_EQ(read("StartMenuSettings", "AddCodeToDescription"), "1");

    // Without the key the answer is true.
    EXPECT_TRUE(ReadShowDonation(ctx));
    // The flag is inverted on its way to the file: passing true stores "0", and ReadShowDonation
    // then returns false. Passing false turns it on again.
    ASSERT_TRUE(WriteShowDonation(ctx, true));
    EXPECT_EQ(read("StartMenuSettings", "ShowDonation"), "0");
    EXPECT_FALSE(ReadShowDonation(ctx));
    ASSERT_TRUE(WriteShowDonation(ctx, false));
    EXPECT_TRUE(ReadShowDonation(ctx));
}

TEST(SettingsLocation, ProgramFolderWhenWritableElseUserConfiguration) {
    test::TempDir dir;
    // The environment is passed in as a function, so the test depends on no variables of the
    // machine. With none set, the program folder itself has to be chosen.
    const auto noEnv = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    EXPECT_EQ(ChooseSettingsFile(dir.path().string(), noEnv), (dir.path() / "veltrix editors.ini").string());
    // Must run before the steps below, which create folders and a file in the same place.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // the probe file is gone

    // A folder that does not exist cannot take the probe file, which forces the choice over to the
    // user's configuration folder.
    const std::string missingFolder = dir.file("not there");
    const std::string config = dir.file("config");
    auto xdg = [&](const std::string& name) -> std::optional<std::string> {
        // Answers both names so that the same expectation holds on Windows and elsewhere.
        if (name == "XDG_CONFIG_HOME" || name == "APPDATA") return config;
        if (name == "HOME") return dir.file("home");
        return std::nullopt;
    };
    const std::string chosen = ChooseSettingsFile(missingFolder, xdg);
    EXPECT_EQ(chosen, (std::filesystem::path(config) / "menuvane" / "veltrix editors.ini").string());
    // The folder is created along with the choice; config did not exist either, so a later save
    // finds its parent in place.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(config) / "menuvane"));

    // An installed copy: its folder is writable, but the uninstaller beside
    // the program sends the settings to the user's folder.
    std::ofstream(dir.file("Uninstall.exe")) << "MZ";
    // The same folder was chosen at the start of this test; the uninstaller file is what changes
    // the outcome.
    EXPECT_EQ(ChooseSettingsFile(dir.path().string(), xdg), chosen);

#ifndef _WIN32  // Windows has only APPDATA
    auto homeOnly = [&](const std::string& name) -> std::optional<std::string> {
        // A relative XDG_CONFIG_HOME counts as unset, so the choice falls through to .config under
        // HOME.
        if (name == "XDG_CONFIG_HOME") return std::string("relative/path");  // ignored
        if (name == "HOME") return dir.file("home");
        return std::nullopt;
    };
    EXPECT_EQ(
        ChooseSettingsFile(missingFolder, homeOnly),
        (std::filesystem::path(dir.file("home")) / ".config" / "menuvane" / "veltrix editors.ini").string());
#endif
}

TEST(SettingsLook, MenuLookFollowsTheSettings) {
    Settings s;
    // No caption has been set in s, so the text comes from the mode given to the call.
    EXPECT_EQ(MakeMenuLook(s, DirectoryMenuMode).rootCaption, "Total Commander Directory Menu");
    EXPECT_EQ(MakeMenuLook(s, StartMenuMode).separatorCaption, "----");
    // An empty caption is a choice by the user and is kept; the mode's text steps in just for a
    // caption without a value.
    s.RootCaption = "";
    s.SeparatorCaption = "=";
    s.ForegroundColor = 1;
    s.BackgroundColor = 2;
    s.SeparatorLineForecolor = 3;
    s.BrokenLinkForeColor = 4;
    // Any non-zero number should switch the flag on, so 2 is used instead of 1.
    s.ShowFileIcon = 2;
    const MenuLook look = MakeMenuLook(s, StartMenuMode);
    EXPECT_EQ(look.rootCaption, "");
    EXPECT_EQ(look.separatorCaption, "=");
    EXPECT_TRUE(look.showFileIcon);
}
