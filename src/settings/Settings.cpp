/*
 * Moves the settings between the record and the INI file through one table, kKeys, whose rows give
 * a key's section, field, missing value and saving rule. Loading and saving both walk that table,
 * so a setting added there is read and written without further code. LoadSettings fills in a
 * missing file before reading it; SaveSettings reloads the file and changes only what the table
 * covers. The mode's section comes from the context, so the mode must be right before either runs.
 * Small commands write single keys directly, past the record.
 */
#include "settings/Settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <variant>

#include "core/FilePath.h"
#include "core/Profile.h"
#include "settings/ParametersList.h"
#include "settings/RecentFiles.h"
#include "settings/SettingNumbers.h"

namespace mv::settings {

namespace {

// Common keys are shared by both modes; Mode keys are kept separately in each mode's section.
enum class Where { Common, Mode };
// WhenChosen: written once it differs from its missing value or the file
// holds it, so that a key the document does not name appears only when used.
enum class Save { Always, StartMenuOnly, Never, WhenChosen };
// Missing values that depend on the running program rather than being fixed.
enum class Computed { No, CentreLeft, CentreTop, RootCaptionOfMode };

using Int16Field = std::int16_t& (*)(Settings&);
using ColourField = std::int32_t& (*)(Settings&);
using FloatField = float& (*)(Settings&);
using TextField = TextSetting& (*)(Settings&);

// One row of the table. The alternative held by `field` decides how the setting is parsed and
// formatted. missingNumber serves the number types and missingText the texts, unless `computed`
// replaces them.
struct Key {
    std::string_view name;
    Where where;
    Save save;
    std::variant<Int16Field, ColourField, FloatField, TextField> field;
    double missingNumber = 0;
    std::string_view missingText = {};
    Computed computed = Computed::No;
};

// The lambda captures nothing, so it converts to a plain function pointer. Naming the pointer type
// picks the variant alternative, and a field of another type does not compile.
#define MV_FIELD(type, expr) type([](Settings & s) -> auto& { return expr; })
// #name makes the member's name the key in the file as well. Renaming ApllyFontToCmdProperty or
// MainWindowMaxmized would make existing files read as if the key were missing.
#define MV_I16(name, missing)                                                   \
    Key {                                                                       \
#name, Where::Mode, Save::Always, MV_FIELD(Int16Field, s.name), missing \
    }
#define MV_COLOUR(name, missing)                                                 \
    Key {                                                                        \
#name, Where::Mode, Save::Always, MV_FIELD(ColourField, s.name), missing \
    }
// MV_ICON(3) joins "Icon" and "3" to the key Icon3 and binds s.Icon[3]; n must be 1 to 8, since
// Positions throws outside that range. No missing text is given, so an absent icon key reads as no
// value.
#define MV_ICON(n)                                                           \
    Key {                                                                    \
        "Icon" #n, Where::Mode, Save::Always, MV_FIELD(TextField, s.Icon[n]) \
    }

// Every key of the record, in the order the file is read and written.
const Key kKeys[] = {
    MV_I16(MenuTreeShowIcons, 1),
    MV_I16(MenuTreeShowLines, 1),
    MV_I16(ShowFileIcon, 0),
    MV_I16(FixedBorders, 1),
    MV_I16(FlatUserInterface, 0),
    Key{"RootCaption",
        Where::Mode,
        Save::Always,
        MV_FIELD(TextField, s.RootCaption),
        0,
        {},
        Computed::RootCaptionOfMode},
    Key{"SeparatorCaption", Where::Mode, Save::Always, MV_FIELD(TextField, s.SeparatorCaption), 0,
        DefaultSeparatorCaption},
    MV_I16(UseDefaultIcons, 1),
    MV_I16(IconsSize, 16),
    MV_ICON(1),
    MV_ICON(2),
    MV_ICON(3),
    MV_ICON(4),
    MV_ICON(5),
    MV_ICON(6),
    MV_ICON(7),
    MV_ICON(8),
    MV_COLOUR(ForegroundColor, DefaultForegroundColor),
    MV_COLOUR(BackgroundColor, DefaultBackgroundColor),
    MV_COLOUR(CurrentMenuForecolor, DefaultCurrentMenuForecolor),
    MV_COLOUR(CurrentMenuBackcolor, DefaultCurrentMenuBackcolor),
    MV_COLOUR(SeparatorLineForecolor, DefaultSeparatorLineForecolor),
    MV_COLOUR(BrokenLinkForeColor, DefaultBrokenLinkForeColor),
    Key{"FontName", Where::Mode, Save::Always, MV_FIELD(TextField, s.FontName), 0, DefaultFontName},
    MV_I16(FontScript, 1),
    MV_I16(FontSize, 10),
    MV_I16(FontStyle, 0),
    MV_I16(ApllyFontToCmdProperty, 1),
    Key{"TCInstallDir", Where::Common, Save::Always, MV_FIELD(TextField, s.TCInstallDir), 0,
        DefaultTCInstallDir},
    Key{"LastFile", Where::Common, Save::Always, MV_FIELD(TextField, s.LastFile)},
    MV_I16(AutoChangeTitle, 1),
    MV_I16(RemoveExtension, 0),
    MV_I16(AutoCreateCommand, 1),
    MV_I16(SearchForNetworkPaths, 0),
    Key{"AlwaysExport", Where::Mode, Save::StartMenuOnly, MV_FIELD(Int16Field, s.AlwaysExport), 0},
    Key{"AlwaysRemindMe", Where::Mode, Save::StartMenuOnly, MV_FIELD(Int16Field, s.AlwaysRemindMe), 1},
    Key{"ExportCommandOnly", Where::Mode, Save::Never, MV_FIELD(Int16Field, s.ExportCommandOnly), 1},
    Key{"AddCodeToDescription", Where::Mode, Save::Never, MV_FIELD(Int16Field, s.AddCodeToDescription), 0},
    MV_I16(UseDefaultLanguage, 1),
    Key{"LanguageFile", Where::Common, Save::Always, MV_FIELD(TextField, s.LanguageFile)},
    Key{"MainWindowLeft",
        Where::Mode,
        Save::Always,
        MV_FIELD(FloatField, s.MainWindowLeft),
        0,
        {},
        Computed::CentreLeft},
    Key{"MainWindowTop",
        Where::Mode,
        Save::Always,
        MV_FIELD(FloatField, s.MainWindowTop),
        0,
        {},
        Computed::CentreTop},
    Key{"MainWindowWidth", Where::Mode, Save::Always, MV_FIELD(FloatField, s.MainWindowWidth), 11000},
    Key{"MainWindowHeight", Where::Mode, Save::Always, MV_FIELD(FloatField, s.MainWindowHeight), 8000},
    MV_I16(MainWindowMaxmized, 0),
    MV_I16(ToolbarVisible, 1),
    Key{"CodePage", Where::Common, Save::WhenChosen, MV_FIELD(Int16Field, s.CodePage), 0},
};

#undef MV_FIELD
#undef MV_I16
#undef MV_COLOUR
#undef MV_ICON

// Used to centre a window whose keys are missing; keep equal to the missing values of
// MainWindowWidth and MainWindowHeight in the table.
constexpr double MissingWidth = 11000, MissingHeight = 8000;
// Side of the square window that a reset gives, unlike the 11000 by 8000 of missing keys.
constexpr double ResetSize = 7500;

std::string sectionOf(const Key& key, const SettingsContext& ctx) {
    return key.where == Where::Common ? std::string(CommonSection) : ctx.strSettingsSection;
}

// Centres the window for its missing size, in twips: a screen 28800 wide gives (28800 - 11000) / 2
// = 8900. A screen smaller than the window gives a negative position.
double missingNumber(const Key& key, const SettingsContext& ctx) {
    switch (key.computed) {
        case Computed::CentreLeft:
            return (ctx.screen.width - MissingWidth) / 2;
        case Computed::CentreTop:
            return (ctx.screen.height - MissingHeight) / 2;
        default:
            return key.missingNumber;
    }
}

TextSetting missingText(const Key& key, const SettingsContext& ctx) {
    // This default depends on the mode, so it cannot stand in the table as a fixed text.
    if (key.computed == Computed::RootCaptionOfMode) return DefaultRootCaption(ctx.intProgramMode);
    // A missing key whose default is empty stays without a value, so that it
    // is not written and the file keeps not having it.
    if (key.missingText.empty()) return std::nullopt;
    return std::string(key.missingText);
}

// Stores either the key's value or its missing value. A number that does not fit falls back to the
// missing value, while text that is no number counts as 0: for FontSize, "40000" gives 10 but
// "abc" gives 0.
void readKey(const IniFile& ini, const Key& key, Settings& settings, const SettingsContext& ctx) {
    const std::optional<std::string> stored = ini.value(sectionOf(key, ctx), key.name);
    const double number = stored ? ReadNumber(*stored) : 0;
    // The lambda is instantiated once for each pointer type; `if constexpr` drops the other
    // branches, which would not compile for that target.
    std::visit(
        [&](auto field) {
            using F = decltype(field);
            auto& target = field(settings);
            const double missing = missingNumber(key, ctx);
            if constexpr (std::is_same_v<F, Int16Field>) {
                target = stored ? ToInt16(number).value_or(static_cast<std::int16_t>(missing))
                                : static_cast<std::int16_t>(missing);
            } else if constexpr (std::is_same_v<F, ColourField>) {
                target = stored ? ToInt32(number).value_or(static_cast<std::int32_t>(missing))
                                : static_cast<std::int32_t>(missing);
            } else if constexpr (std::is_same_v<F, FloatField>) {
                target = stored ? ToFloat(number).value_or(static_cast<float>(missing))
                                : static_cast<float>(missing);
            } else {
                // A key present with an empty value is an empty text, not the default.
                target = stored ? TextSetting(*stored) : missingText(key, ctx);
            }
        },
        key.field);
}

// Formats the field by its type and puts it into `ini`; the caller must save `ini` for the change
// to reach the disk.
Status writeKey(IniFile& ini, const Key& key, const Settings& settings, const SettingsContext& ctx) {
    // The fields are only read here.
    Settings& s = const_cast<Settings&>(settings);
    std::optional<std::string> value;
    std::visit(
        [&](auto field) {
            using F = decltype(field);
            if constexpr (std::is_same_v<F, FloatField>)
                value = FormatFloat(field(s));
            else if constexpr (std::is_same_v<F, TextField>)
                value = field(s);
            else
                value = FormatInteger(field(s));
        },
        key.field);
    // A text without a value goes in as nullopt, which removes the key, while an empty text leaves
    // an empty key. The view points into `value`, which outlives the call.
    return ini.write(sectionOf(key, ctx), key.name,
                     value ? std::optional<std::string_view>(*value) : std::optional<std::string_view>());
}

// Decides whether a save touches the key. CodePage shows the WhenChosen rule: 0 with no key in the
// file is skipped, 1252 is written, and going back to 0 is written too because the key now exists;
// skipping it would leave 1252 in force.
bool isSaved(const Key& key, const Settings& settings, const SettingsContext& ctx, const IniFile& ini) {
    switch (key.save) {
        case Save::Always:
            return true;
        case Save::WhenChosen: {
            // The field accessors take a non-const Settings, so the comparison works on a copy.
            Settings copy = settings;
            const bool missingValue = std::visit(
                [&](auto field) {
                    if constexpr (std::is_same_v<decltype(field), Int16Field>)
                        return field(copy) == key.missingNumber;
                    // Only 16-bit numbers are compared; a key of another type counts as differing
                    // and would be saved each time.
                    return false;
                },
                key.field);
            return !missingValue || ini.value(sectionOf(key, ctx), key.name).has_value();
        }
        // In Directory Menu mode these keys are still read, but a save leaves them as the file has
        // them.
        case Save::StartMenuOnly:
            return ctx.intProgramMode == StartMenuMode;
        // ReadSettings reads these keys, but it is WriteExportOptions that writes them.
        case Save::Never:
            return false;
    }
    return false;
}

}  // namespace

std::string DefaultRootCaption(int programMode) {
    return programMode == StartMenuMode ? "Total Commander Start Menu" : "Total Commander Directory Menu";
}

// Overwrites the field of each table row, with its missing value if need be, so no earlier value
// survives there. ProgramMode has no row and stays as it was.
void ReadSettings(const IniFile& ini, Settings& settings, SettingsContext& ctx) {
    for (const Key& key : kKeys) readKey(ini, key, settings, ctx);
    LoadRecentFiles(ini, ctx.strSettingsSection, ctx.strRecentFiles);
}

Status WriteSettings(IniFile& ini, const Settings& settings, const SettingsContext& ctx) {
    Status result;
    for (const Key& key : kKeys) {
        if (!isSaved(key, settings, ctx, ini)) continue;
        Status s = writeKey(ini, key, settings, ctx);
        if (!s && result) result = s;
    }
    Status recent = SaveRecentFiles(ini, ctx.strSettingsSection, ctx.strRecentFiles);
    return result ? recent : result;
}

Status LoadSettings(Settings& settings, SettingsContext& ctx) {
    auto [ini, status] = IniFile::load(ctx.strSettingsFile);
    // A missing file loads with a good status but does not exist. A file that could not be read
    // has a failed status and skips this branch, so it is not replaced by defaults.
    if (status && !ini.exists()) {
        // First start: the file is created with the default parameter list
        // and the reset values, and then read back like any other.
        WriteDefaultParametersList(ini);
        // Also empties ctx.strRecentFiles, so it must come before WriteSettings, which stores that
        // list.
        SetDefaultSettings(settings, ctx);
        WriteSettings(ini, settings, ctx);
        status = ini.save(ctx.strSettingsFile);
        // The read below then yields the missing values, such as a window 11000 wide instead of
        // the 7500 of a reset, and the failed status is still returned.
        if (!status) ini = IniFile();  // nothing was stored: read what a missing file gives
    }
    ReadSettings(ini, settings, ctx);
    return status;
}

// Starts from the file as it is now, so keys without a row, such as ShowDonation, are not lost.
Status SaveSettings(const Settings& settings, const SettingsContext& ctx) {
    auto [ini, status] = IniFile::load(ctx.strSettingsFile);
    if (!status) return status;  // never overwrite a file that could not be read
    Status written = WriteSettings(ini, settings, ctx);
    // Saved even if a key was refused, so the accepted ones are kept; the refusal is reported
    // ahead of a failed save.
    Status saved = ini.save(ctx.strSettingsFile);
    return written ? saved : written;
}

// These values repeat the missing values in kKeys. Change both together, or a reset and a missing
// key will give different results.
void SetLayoutDefaults(Settings& settings, int programMode) {
    settings.MenuTreeShowIcons = 1;
    settings.MenuTreeShowLines = 1;
    settings.ShowFileIcon = 0;
    settings.FixedBorders = 1;
    settings.FlatUserInterface = 0;
    settings.RootCaption = DefaultRootCaption(programMode);
    settings.SeparatorCaption = std::string(DefaultSeparatorCaption);
}

void SetColorFontDefaults(Settings& settings) {
    settings.ForegroundColor = DefaultForegroundColor;
    settings.BackgroundColor = DefaultBackgroundColor;
    settings.CurrentMenuForecolor = DefaultCurrentMenuForecolor;
    settings.CurrentMenuBackcolor = DefaultCurrentMenuBackcolor;
    settings.SeparatorLineForecolor = DefaultSeparatorLineForecolor;
    settings.BrokenLinkForeColor = DefaultBrokenLinkForeColor;
    settings.FontName = std::string(DefaultFontName);
    settings.FontSize = 10;
    settings.FontScript = 1;
    settings.FontStyle = 0;
    settings.ApllyFontToCmdProperty = 1;
}

// ExportCommandOnly and AddCodeToDescription are left alone, so a reset keeps what they hold.
void SetOperationDefaults(Settings& settings) {
    settings.AutoChangeTitle = 1;
    settings.RemoveExtension = 0;
    settings.AutoCreateCommand = 1;
    settings.SearchForNetworkPaths = 0;
    settings.AlwaysExport = 0;
    settings.AlwaysRemindMe = 1;
}

void SetLanguageDefaults(Settings& settings) {
    settings.UseDefaultLanguage = 1;
    // 0 is also the missing value, so the next save writes the key only if the file already has
    // it.
    settings.CodePage = 0;
}

// Leaves TCInstallDir, LastFile and LanguageFile untouched, so a reset keeps those paths.
void SetDefaultSettings(Settings& settings, SettingsContext& ctx) {
    SetLayoutDefaults(settings, ctx.intProgramMode);
    SetColorFontDefaults(settings);
    SetOperationDefaults(settings);
    SetLanguageDefaults(settings);
    settings.IconsSize = 16;
    settings.UseDefaultIcons = 1;
    // An empty text is a value, so the next save writes eight empty Icon keys; nullopt would
    // remove them.
    for (auto& icon : settings.Icon) icon = std::string();
    // A screen of 28800 by 16200 twips gives left 10650 and top 4350.
    settings.MainWindowLeft = static_cast<float>((ctx.screen.width - ResetSize) / 2);
    settings.MainWindowTop = static_cast<float>((ctx.screen.height - ResetSize) / 2);
    settings.MainWindowWidth = static_cast<float>(ResetSize);
    settings.MainWindowHeight = static_cast<float>(ResetSize);
    settings.MainWindowMaxmized = 0;
    settings.ToolbarVisible = 1;
    ctx.strRecentFiles = RecentFileList();
}

// Needs only the file's path, so it can run before a context has its mode and section. "2" gives
// Start Menu mode, "40000" does not fit and falls back to 1, and "abc" reads as 0 and gives
// Directory Menu mode.
int ReadProgramMode(const std::string& settingsFile) {
    const std::string stored = ReadIniKey(CommonSection, "ProgramMode", "1", settingsFile);
    return ToInt16(ReadNumber(stored)).value_or(1) != 0 ? StartMenuMode : DirectoryMenuMode;
}

Status WriteProgramMode(const std::string& settingsFile, int programMode) {
    return WriteIniKey(CommonSection, "ProgramMode", programMode != 0 ? "1" : "0", settingsFile);
}

// Changes the file but not the record: settings.LastFile must be set as well, or the next
// SaveSettings writes the older value back. The same holds for WriteToolbarVisible.
Status WriteLastFile(const SettingsContext& ctx, const std::string& path) {
    return WriteIniKey(CommonSection, "LastFile", path, ctx.strSettingsFile);
}

Status WriteToolbarVisible(const SettingsContext& ctx, bool visible) {
    return WriteIniKey(ctx.strSettingsSection, "ToolbarVisible", visible ? "1" : "0", ctx.strSettingsFile);
}

// Loads and saves once for both keys. Since the table marks them Never, a later SaveSettings does
// not undo what is written here.
Status WriteExportOptions(const SettingsContext& ctx, bool exportCommandOnly, bool addCodeToDescription) {
    auto [ini, status] = IniFile::load(ctx.strSettingsFile);
    if (!status) return status;
    Status a = ini.write(ctx.strSettingsSection, "ExportCommandOnly", exportCommandOnly ? "1" : "0");
    Status b = ini.write(ctx.strSettingsSection, "AddCodeToDescription", addCodeToDescription ? "1" : "0");
    Status saved = ini.save(ctx.strSettingsFile);
    return !a ? a : !b ? b : saved;
}

// A missing or out-of-range key counts as 1, so the result is true until the key reads as 0.
bool ReadShowDonation(const SettingsContext& ctx) {
    const std::string stored = ReadIniKey(ctx.strSettingsSection, "ShowDonation", "1", ctx.strSettingsFile);
    return ToInt16(ReadNumber(stored)).value_or(1) != 0;
}

// The flag is the reverse of the key: true stores "0".
Status WriteShowDonation(const SettingsContext& ctx, bool dontShowAgain) {
    return WriteIniKey(ctx.strSettingsSection, "ShowDonation", dontShowAgain ? "0" : "1",
                       ctx.strSettingsFile);
}

namespace {

std::optional<std::string> processEnvironment(const std::string& name) {
#ifdef _WIN32
    // The wide-character environment: a user folder such as "C:\Users\Jürgen"
    // need not fit the ANSI code page.
    const wchar_t* value = ::_wgetenv(pathFromUtf8(name).c_str());
    if (!value) return std::nullopt;
    return pathToUtf8(std::filesystem::path(value));
#else
    // The pointer refers to the environment's own storage, which later changes may overwrite, so
    // the text is copied.
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
#endif
}

// True when a new file can be created in the folder (tried, then removed).
bool folderIsWritable(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return false;
    std::random_device seed;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const auto probe = folder / (".menuvane-write-test-" + std::to_string(seed()));
        // "wx" fails when the name exists, so the probe cannot truncate or remove a file that was
        // already there.
        if (std::FILE* f = openFile(probe, "wx")) {
            std::fclose(f);
            std::filesystem::remove(probe, ec);
            return true;
        }
        // Only a name clash earns another try with a new number; another error, such as denied
        // permission, settles the answer at once.
        if (errno != EEXIST) return false;
    }
    return false;
}

}  // namespace

std::string ChooseSettingsFile(const std::string& programFolder, const EnvironmentLookup& environment) {
    namespace fs = std::filesystem;
    const fs::path inProgramFolder = pathFromUtf8(programFolder) / SettingsFileName;
    // An installed copy (its uninstaller beside it) keeps its settings per
    // user even where its folder is writable (Wine, old Windows setups): the
    // folder belongs to the installer, and every user of the machine shares it.
    std::error_code installedError;
    const bool installed =
        fs::is_regular_file(inProgramFolder.parent_path() / UninstallerFileName, installedError);
    // The test order matters: with an uninstaller present, the folder is not probed at all.
    if (!installed && folderIsWritable(inProgramFolder.parent_path())) return pathToUtf8(inProgramFolder);

    // An empty variable counts as unset, so an empty XDG_CONFIG_HOME falls through to HOME.
    auto env = [&](const std::string& name) -> std::optional<std::string> {
        auto value = environment ? environment(name) : processEnvironment(name);
        if (value && value->empty()) return std::nullopt;
        return value;
    };
    fs::path base;
#ifdef _WIN32
    if (auto appData = env("APPDATA")) base = pathFromUtf8(*appData);
#else
    // A relative XDG_CONFIG_HOME is ignored, as it would depend on the current directory. With
    // HOME=/home/u the folder becomes /home/u/.config/menuvane.
    if (auto xdg = env("XDG_CONFIG_HOME"); xdg && fs::path(*xdg).is_absolute())
        base = pathFromUtf8(*xdg);
    else if (auto home = env("HOME"))
        base = pathFromUtf8(*home) / ".config";
#endif
    // With no usable variable there is no user folder, so the program folder is returned even if
    // it failed the write test.
    if (base.empty()) return pathToUtf8(inProgramFolder);
    const fs::path folder = base / "menuvane";
    std::error_code ec;
    // The error_code overload keeps a failure from throwing; the path is returned either way.
    fs::create_directories(folder, ec);
    return pathToUtf8(folder / SettingsFileName);
}

// Only a caption without a value gets the default; one that was set to an empty text stays empty.
MenuLook MakeMenuLook(const Settings& settings, int programMode) {
    MenuLook look;
    look.rootCaption = settings.RootCaption.value_or(DefaultRootCaption(programMode));
    look.separatorCaption = settings.SeparatorCaption.value_or(std::string(DefaultSeparatorCaption));
    look.showFileIcon = settings.ShowFileIcon != 0;
    return look;
}

}  // namespace mv::settings
