#pragma once
// Finding the file manager's files: Totalcmd.inc in its installation folder
// and the wincmd.ini to edit, through the environment, its registry keys,
// the remembered folder and finally the user.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/Feedback.h"
#include "host/Platform.h"
#include "tc/TargetResolver.h"

namespace mv::tc {

// Reserved results that callers compare with.
inline constexpr std::string_view RegistryValueNotFound = "ThisValueNotFoundInRegistry";
inline constexpr std::string_view IniFileNotFound = "inifilenotfounded";

inline constexpr const char* TcMachineKey = "HKEY_LOCAL_MACHINE\\Software\\Ghisler\\Total Commander";
inline constexpr const char* TcUserKey = "HKEY_CURRENT_USER\\Software\\Ghisler\\Total Commander";
inline constexpr const char* TotalcmdIncName = "Totalcmd.inc";
// Proposed in the input box, always this text (not the remembered folder).
inline constexpr const char* ProposedInstallDir = "C:\\Program Files\\Totalcmd\\";

// The text-input box; the editor shows a dialog, tests script the answers.
class TextQuestion {
public:
    virtual ~TextQuestion() = default;
    // Asks with the text of `number` as prompt and `initial` as the proposed
    // answer; nullopt when the user cancels.
    virtual std::optional<std::string> askText(int number, const std::string& initial) = 0;
};

// A string value of a registry key given as a full path
// ("HKEY_CURRENT_USER\Software\..."), or RegistryValueNotFound. The root key
// name is matched without regard to letter case; a value that would not fit
// 2048 bytes (terminator included) counts as not found.
std::string ReadRegistryValue(const host::Platform& platform, const std::string& strKeyPath,
                              const std::string& strValueName);

// The lookups, with the state they read and change. Copy the settings in
// before a lookup and TCInstallDir (and strCurrentFile) out after it.
class TcLocator {
public:
    TcLocator(const host::Platform& platform, const TargetResolver& resolver);

    // The setting TCInstallDir: read by the lookups, replaced by each
    // successful one and by any answer the user gives (even a wrong one).
    std::string TCInstallDir;
    // The setting LastFile: the fallback for wincmd.ini.
    std::string LastFile;
    // The file to edit; set only when LocateWincmdIni or ResolveIniFileName succeed.
    std::string strCurrentFile;
    // Called with the new TCInstallDir when the user entered a folder that
    // holds Totalcmd.inc: the caller stores it and saves all settings at once.
    std::function<void(const std::string& installDir)> saveSettings;

    // Full path of Totalcmd.inc ("<folder>\Totalcmd.inc"), or "" when it
    // cannot be found; may ask the user (EnterInstallFolder) and then tell them
    // TotalcmdIncNotFound or FolderNotFound (information) when the answer does not lead to the file.
    std::string LocateTotalcmdInc(Feedback& feedback, TextQuestion& question);

    // Full path of the wincmd.ini to edit, or IniFileNotFound.
    std::string LocateWincmdIni();

    // True, with strCurrentFile set, when a registry IniFileName value
    // (".\name" in the installation folder, "X:\path", or a name in the
    // Windows folder) names an existing file.
    bool ResolveIniFileName(const std::string& strValue);

    std::string ReadRegistryValue(const std::string& strKeyPath, const std::string& strValueName) const {
        return tc::ReadRegistryValue(platform_, strKeyPath, strValueName);
    }

private:
    std::string expandVariables(const std::string& value) const;
    const host::Platform& platform_;
    const TargetResolver& resolver_;
};

}  // namespace mv::tc
