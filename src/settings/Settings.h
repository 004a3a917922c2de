#pragma once
// The program's own settings: the record `Settings`, read from and written to
// "veltrix editors.ini" (section "Common" and one section per mode).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/IniFile.h"
#include "core/MenuDocument.h"
#include "core/Result.h"
#include "settings/SettingsContext.h"

namespace mv::settings {

// A text setting. nullopt: never given a value since the program started;
// such a setting is not written, and a key of its name is removed instead.
// An empty text is a value and is written as an empty key.
using TextSetting = std::optional<std::string>;

// The text of a setting ("" when it has none).
inline const std::string& TextOf(const TextSetting& setting) {
    static const std::string empty;
    return setting ? *setting : empty;
}

// Colours: red + 256 * green + 65536 * blue, or a system colour with the top bit set.
inline constexpr std::int32_t DefaultForegroundColor = -2147483640;    // window text
inline constexpr std::int32_t DefaultBackgroundColor = -2147483643;    // window background
inline constexpr std::int32_t DefaultCurrentMenuForecolor = 16776960;  // #00FFFF
inline constexpr std::int32_t DefaultCurrentMenuBackcolor = 10485760;  // #0000A0
inline constexpr std::int32_t DefaultSeparatorLineForecolor = 255;     // #FF0000
inline constexpr std::int32_t DefaultBrokenLinkForeColor = 8421504;    // #808080

inline constexpr std::string_view DefaultTCInstallDir = "C:\\Program Files\\Totalcmd\\";
inline constexpr std::string_view DefaultSeparatorCaption = "----";
inline constexpr std::string_view DefaultFontName = "MS Sans Serif";

// "Total Commander Start Menu" or "Total Commander Directory Menu".
std::string DefaultRootCaption(int programMode);

// One field per key of the settings file, named as the key. Numbers start at
// the values a missing key reads as; text settings start without a value.
struct Settings {
    // Section "Common".
    std::int16_t ProgramMode = 1;
    TextSetting TCInstallDir;
    TextSetting LastFile;
    TextSetting LanguageFile;
    // The code page of 8-bit files; 0: the system's.
    std::int16_t CodePage = 0;

    // Section of the mode: layout.
    std::int16_t MenuTreeShowIcons = 1;
    std::int16_t MenuTreeShowLines = 1;
    std::int16_t ShowFileIcon = 0;
    std::int16_t FixedBorders = 1;
    std::int16_t FlatUserInterface = 0;
    TextSetting RootCaption;
    TextSetting SeparatorCaption;
    // Icons.
    std::int16_t UseDefaultIcons = 1;
    std::int16_t IconsSize = 16;
    Positions<TextSetting, 8> Icon;  // Icon[1] .. Icon[8]: keys Icon1 .. Icon8
    // Colours and font.
    std::int32_t ForegroundColor = DefaultForegroundColor;
    std::int32_t BackgroundColor = DefaultBackgroundColor;
    std::int32_t CurrentMenuForecolor = DefaultCurrentMenuForecolor;
    std::int32_t CurrentMenuBackcolor = DefaultCurrentMenuBackcolor;
    std::int32_t SeparatorLineForecolor = DefaultSeparatorLineForecolor;
    std::int32_t BrokenLinkForeColor = DefaultBrokenLinkForeColor;
    TextSetting FontName;
    std::int16_t FontScript = 1;
    std::int16_t FontSize = 10;
    std::int16_t FontStyle = 0;  // 1 bold, 2 italic, 4 strikeout, 8 underline
    std::int16_t ApllyFontToCmdProperty = 1;
    // Operation.
    std::int16_t AutoChangeTitle = 1;
    std::int16_t RemoveExtension = 0;
    std::int16_t AutoCreateCommand = 1;
    std::int16_t SearchForNetworkPaths = 0;
    std::int16_t AlwaysExport = 0;
    std::int16_t AlwaysRemindMe = 1;
    std::int16_t ExportCommandOnly = 1;
    std::int16_t AddCodeToDescription = 0;
    // Language.
    std::int16_t UseDefaultLanguage = 1;
    // Window, in twips.
    float MainWindowLeft = 0;
    float MainWindowTop = 0;
    float MainWindowWidth = 11000;
    float MainWindowHeight = 8000;
    std::int16_t MainWindowMaxmized = 0;
    std::int16_t ToolbarVisible = 1;

    bool operator==(const Settings&) const = default;
};

// --- the four operations (one read and at most one write of the file) -----

// Reads the file into `settings` and ctx.strRecentFiles. A missing file gets
// the first start: default parameter list, reset values, all written, then
// read back. A file that exists but cannot be read is never written; the
// settings then take their missing-key values and the failure is returned.
Status LoadSettings(Settings& settings, SettingsContext& ctx);

// Writes `settings` and ctx.strRecentFiles. Returns the failure when the
// file could not be read or written (nothing is changed then).
Status SaveSettings(const Settings& settings, const SettingsContext& ctx);

// Reset values (screen from ctx), and an empty recent-files list.
void SetDefaultSettings(Settings& settings, SettingsContext& ctx);
void SetLayoutDefaults(Settings& settings, int programMode);
void SetColorFontDefaults(Settings& settings);
void SetOperationDefaults(Settings& settings);
void SetLanguageDefaults(Settings& settings);

// --- the same on a loaded file (string-input entry points) -----------------
// Every key of the mode as LoadSettings reads it (no first start), and the
// recent files.
void ReadSettings(const IniFile& ini, Settings& settings, SettingsContext& ctx);
// Every key SaveSettings writes, in its order, then the recent files.
// Fails on the first key the file refuses; the others are still written.
Status WriteSettings(IniFile& ini, const Settings& settings, const SettingsContext& ctx);

// --- single keys written at once by commands ------------------------------
// ProgramMode of section "Common": 1 for any nonzero value (and when the key
// is missing or out of range), else 0.
int ReadProgramMode(const std::string& settingsFile);
Status WriteProgramMode(const std::string& settingsFile, int programMode);
Status WriteLastFile(const SettingsContext& ctx, const std::string& path);
Status WriteToolbarVisible(const SettingsContext& ctx, bool visible);
Status WriteExportOptions(const SettingsContext& ctx, bool exportCommandOnly, bool addCodeToDescription);
// ShowDonation of the mode's section (not part of Settings): show the
// donation dialog at the first activation.
bool ReadShowDonation(const SettingsContext& ctx);
Status WriteShowDonation(const SettingsContext& ctx, bool dontShowAgain);

// --- location and use ------------------------------------------------------
// Environment lookup; an empty function reads the process environment.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string&)>;

// The uninstaller that the Windows installer puts beside the program.
inline constexpr const char* UninstallerFileName = "Uninstall.exe";

// Host path of the settings file: "veltrix editors.ini" in the program's
// folder when that folder is writable and holds no uninstaller, otherwise in
// the per-user configuration folder ($XDG_CONFIG_HOME or ~/.config, on
// Windows %APPDATA%, then "menuvane"), which is created when needed.
std::string ChooseSettingsFile(const std::string& programFolder, const EnvironmentLookup& environment = {});

// What the menu reader needs of the settings.
MenuLook MakeMenuLook(const Settings& settings, int programMode);

}  // namespace mv::settings
