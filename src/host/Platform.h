#pragma once
// The platform layer: everything the program needs from the machine, in
// Windows terms. On Windows it asks the system; on Linux it serves the file
// manager as it runs under Wine (see WinePlatform).
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mv::host {

// The root keys of the registry. ClassesRoot, Users, CurrentConfig and
// DynData exist for completeness; the program itself reads the first two.
enum class RegistryHive { LocalMachine, CurrentUser, ClassesRoot, Users, CurrentConfig, DynData };

// Its queries may come from more than one thread at once (link statuses are
// looked up on a thread of their own).
class Platform {
public:
    virtual ~Platform() = default;

    // Environment variable, names matched without regard to letter case;
    // nullopt when unset.
    virtual std::optional<std::string> environment(const std::string& name) const = 0;

    // Existence of a file or folder named by a Windows path (or a host path
    // beginning with "/" on Linux). Relative paths are taken relative to the
    // current folder, "\name" to the root of the current drive. fileExists
    // is true only for files, folderExists only for folders. Never throws.
    virtual bool fileExists(const std::string& windowsPath) const = 0;
    virtual bool folderExists(const std::string& windowsPath) const = 0;
    // Whether a drive letter leads anywhere: false where the machine has none
    // to look in (no Wine prefix), so that no Windows path can be checked.
    virtual bool hasDriveLetters() const { return true; }
    // The drives a file dialog should offer besides the machine's own places:
    // (letter, host folder) pairs, by letter. Empty where the system's
    // dialogs show the drives themselves.
    virtual std::vector<std::pair<char, std::string>> driveFolders() const { return {}; }

    // A string value (plain or expandable, returned unexpanded) of a registry
    // key ("Software\\Ghisler\\Total Commander"); nullopt when the key or a
    // string value of that name is missing. Text is UTF-8.
    virtual std::optional<std::string> registryValue(RegistryHive hive, const std::string& key,
                                                     const std::string& valueName) const = 0;

    // Folder holding the program's executable (host path, no trailing
    // separator) and the executable's file name.
    virtual std::string programFolder() const = 0;
    virtual std::string programFileName() const = 0;

    // Mapping between the Windows paths the program stores and host paths.
    // toHostPath of a path that cannot be mapped returns it unchanged.
    virtual std::string toHostPath(const std::string& windowsPath) const = 0;
    virtual std::string toWindowsPath(const std::string& hostPath) const = 0;
};

// The platform of the machine the program runs on.
std::unique_ptr<Platform> makeSystemPlatform();

}  // namespace mv::host
