/*
 * Finds Totalcmd.inc and wincmd.ini by trying the known places in a fixed order and taking the
 * first whose file exists. Registry texts have their percent variables expanded before they are
 * used as paths, and the resolver tests each candidate. TCInstallDir and LastFile must be filled
 * in before a search; the results come back in TCInstallDir and strCurrentFile as well as in the
 * return value.
 */
#include "tc/Locate.h"

#include <utility>

#include "core/Text.h"

namespace mv::tc {
namespace {

// The registry reader's buffer: a value with its terminating NUL must fit.
constexpr std::size_t RegistryBufferSize = 2048;

std::optional<host::RegistryHive> rootKey(const std::string& name) {
    static const std::pair<const char*, host::RegistryHive> roots[] = {
        {"HKEY_CLASSES_ROOT", host::RegistryHive::ClassesRoot},
        {"HKEY_CURRENT_USER", host::RegistryHive::CurrentUser},
        {"HKEY_LOCAL_MACHINE", host::RegistryHive::LocalMachine},
        {"HKEY_USERS", host::RegistryHive::Users},
        {"HKEY_CURRENT_CONFIG", host::RegistryHive::CurrentConfig},
        {"HKEY_DYN_DATA", host::RegistryHive::DynData},
    };
    // The whole name has to match, in any letter case; a short form such as "HKCU" finds no hive.
    for (const auto& [text, hive] : roots)
        if (equalsIgnoreCase(name, text)) return hive;
    return std::nullopt;
}

std::string incIn(const std::string& folder) {
    return AddBackslash(folder) + TotalcmdIncName;
}

}  // namespace

std::string ReadRegistryValue(const host::Platform& platform, const std::string& strKeyPath,
                              const std::string& strValueName) {
    const auto slash = strKeyPath.find('\\');
    // Without a backslash, find gives npos and substr takes the whole text, so the path names the
    // hive itself with an empty subkey.
    const auto hive = rootKey(strKeyPath.substr(0, slash));
    if (!hive) return std::string(RegistryValueNotFound);
    const std::string subkey = slash == std::string::npos ? std::string() : strKeyPath.substr(slash + 1);
    auto value = platform.registryValue(*hive, subkey, strValueName);
    // The longest value passed on has 2046 bytes; at 2047 the sum reaches 2048 and the value
    // counts as not found.
    if (!value || value->size() + 1 >= RegistryBufferSize) return std::string(RegistryValueNotFound);
    return std::move(*value);
}

TcLocator::TcLocator(const host::Platform& platform, const TargetResolver& resolver)
    : platform_(platform), resolver_(resolver) {}

std::string TcLocator::LocateTotalcmdInc(Feedback& feedback, TextQuestion& question) {
    const std::string fromEnvironment = platform_.environment("Commander_Path").value_or(std::string());
    if (resolver_.FileExists(incIn(fromEnvironment))) {
        TCInstallDir = fromEnvironment;
        return incIn(fromEnvironment);
    }

    for (const char* key : {TcMachineKey, TcUserKey}) {
        const std::string folder = expandVariables(ReadRegistryValue(key, "InstallDir"));
        if (folder != RegistryValueNotFound && resolver_.FileExists(incIn(folder))) {
            TCInstallDir = folder;
            return incIn(folder);
        }
    }

    // TCInstallDir still holds the caller's folder here, because the steps above change it only
    // when they return.
    if (resolver_.FileExists(incIn(TCInstallDir))) return incIn(TCInstallDir);

    // A dismissed question and an empty answer both become an empty string, which later selects
    // the message.
    const std::string answer =
        question.askText(textNumber(TextId::EnterInstallFolder), ProposedInstallDir).value_or(std::string());
    TCInstallDir = answer;
    if (!answer.empty() && resolver_.FileExists(incIn(answer))) {
        if (saveSettings) saveSettings(answer);
        return incIn(answer);
    }
    feedback.message(answer.empty() ? TextId::TotalcmdIncNotFound : TextId::FolderNotFound,
                     MessageIcon::Information);
    return std::string();
}

// When nothing is found strCurrentFile keeps its earlier value, so callers must test the returned
// text against IniFileNotFound.
std::string TcLocator::LocateWincmdIni() {
    const std::string machine = ReadRegistryValue(TcMachineKey, "IniFileName");
    const std::string user = ReadRegistryValue(TcUserKey, "IniFileName");
    // A value in the machine key settles the registry part, found or not.
    if (machine != RegistryValueNotFound) {
        if (ResolveIniFileName(machine)) return strCurrentFile;
    } else if (user != RegistryValueNotFound && ResolveIniFileName(user)) {
        return strCurrentFile;
    }
    // Also reached when a registry value was there but named a file that does not exist.
    if (resolver_.FileExists(LastFile)) {
        strCurrentFile = LastFile;
        return LastFile;
    }
    return std::string(IniFileNotFound);
}

// %APPDATA% and the like, as the file manager expands them in the values
// its installer writes (IniFileName=%APPDATA%\GHISLER\wincmd.ini).
std::string TcLocator::expandVariables(const std::string& value) const {
    // The marker must come through unchanged, since LocateTotalcmdInc compares with it after
    // expanding.
    if (value == RegistryValueNotFound) return value;
    return ExpandPercentVariables(value,
                                  [this](const std::string& name) { return platform_.environment(name); });
}

// Turns a stored name into a full path by its form. With TCInstallDir "c:\totalcmd",
// ".\wincmd.ini" becomes "c:\totalcmd\wincmd.ini"; a drive or server path stays as it is; a bare
// "wincmd.ini" is looked for in the folder named by windir, for instance "C:\Windows\wincmd.ini".
bool TcLocator::ResolveIniFileName(const std::string& stored) {
    const std::string strValue = expandVariables(stored);
    std::string candidate;
    // The size check in the drive test matters for an empty value: compare from position 1 would
    // throw out_of_range.
    if (strValue.compare(0, 2, ".\\") == 0)
        candidate = AddBackslash(TCInstallDir) + strValue.substr(2);
    else if (strValue.size() >= 3 && strValue.compare(1, 2, ":\\") == 0)
        candidate = strValue;
    else if (strValue.compare(0, 2, "\\\\") == 0)  // \\server\share\...
        candidate = strValue;
    else
        candidate = AddBackslash(platform_.environment("windir").value_or(std::string())) + strValue;
    // strCurrentFile is written only after this test, so a failed attempt leaves it untouched.
    if (!resolver_.FileExists(candidate)) return false;
    strCurrentFile = std::move(candidate);
    return true;
}

}  // namespace mv::tc
