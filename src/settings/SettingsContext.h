#pragma once
// What the settings routines need to know of the running program: where the
// settings file is, which mode is being edited, the screen (for the default
// window placement) and the recent-files list of the current mode.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mv::settings {

inline constexpr std::string_view SettingsFileName = "veltrix editors.ini";
inline constexpr std::string_view CommonSection = "Common";
inline constexpr std::string_view StartMenuSettingsSection = "StartMenuSettings";
inline constexpr std::string_view DirectoryMenuSettingsSection = "DirectoryMenuSettings";

// "StartMenuSettings" for the Start Menu mode (1), else "DirectoryMenuSettings".
std::string SettingsSectionOf(int programMode);

// A fixed array indexed from 1, as the settings number their keys.
template <class T, std::size_t N>
class Positions {
public:
    static constexpr int count = static_cast<int>(N);
    T& operator[](int position) { return items_.at(index(position)); }
    const T& operator[](int position) const { return items_.at(index(position)); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    bool operator==(const Positions&) const = default;

private:
    static std::size_t index(int position) {
        if (position < 1 || position > count) throw std::out_of_range("position out of range");
        return static_cast<std::size_t>(position - 1);
    }
    std::array<T, N> items_{};
};

inline constexpr int RecentFileCount = 8;

// strRecentFiles: positions 1 to 8, 1 the most recent, "" a free position.
using RecentFileList = Positions<std::string, RecentFileCount>;

// Screen size in twips (1/1440 inch; 15 per pixel at 96 dots per inch).
struct ScreenSize {
    double width = 0;
    double height = 0;
};

struct SettingsContext {
    std::string strSettingsFile;  // host path of "veltrix editors.ini"
    std::string strSettingsSection = std::string(StartMenuSettingsSection);
    int intProgramMode = 1;  // 1 Start Menu, 0 Directory Menu
    ScreenSize screen;
    RecentFileList strRecentFiles;

    // Sets the mode and the settings section that goes with it.
    void setProgramMode(int mode) {
        intProgramMode = mode != 0 ? 1 : 0;
        strSettingsSection = SettingsSectionOf(intProgramMode);
    }
};

inline std::string SettingsSectionOf(int programMode) {
    return std::string(programMode != 0 ? StartMenuSettingsSection : DirectoryMenuSettingsSection);
}

}  // namespace mv::settings
