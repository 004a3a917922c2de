#pragma once
// Where the target of a folder link or a program lies, found the way a
// command processor finds it; plus the small path helpers the program uses.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MenuDocument.h"
#include "host/Platform.h"

namespace mv::tc {

// Tried in this order after the name as written.
inline constexpr const char* ProgramExtensions[] = {".exe", ".com", ".bat", ".pif", ".cmd"};

// path with "\" appended unless it already ends with one ("" gives "\").
std::string AddBackslash(const std::string& path);
// Text after the last "\" (or "/" in a host path, one that starts with "/");
// all of it when there is none.
std::string GetFileName(const std::string& path);
// Text up to and including the last "\" (or "/" in a host path); empty when
// there is none.
std::string GetFolderPath(const std::string& path);
// Text before the last "."; nullopt when the name has no dot.
std::optional<std::string> StripExtension(const std::string& name);

// Splits a search path into entries at drive designators: an entry begins at
// each drive letter followed by ":\" (from the third character on), and the
// one before it ends before the separator. Entries without a drive letter
// (network paths, relative folders) stay with the entry before, an empty
// entry leaves its ";" behind, and an empty search path gives one empty entry.
std::vector<std::string> SplitSearchPath(const std::string& searchPath);

class TargetResolver : public TargetLookup {
public:
    explicit TargetResolver(const host::Platform& platform);

    // SearchForNetworkPaths: 0 makes every "\\" path count as absent.
    void setSearchForNetworkPaths(int value) { networkOption_ = value; }
    int searchForNetworkPaths() const { return networkOption_; }

    // The file manager's own variables, as it sets them for the programs it
    // starts, for when the environment does not set them: COMMANDER_PATH (the
    // installation folder without a trailing "\"), COMMANDER_DRIVE (its drive,
    // "C:"), COMMANDER_INI (iniPath) and COMMANDER_EXE (TOTALCMD64.EXE or
    // TOTALCMD.EXE in that folder, whichever exists; the 64-bit one first).
    // An empty installDir or iniPath leaves its variables unset.
    void setCommanderContext(const std::string& installDir, const std::string& iniPath);

    // True only for an existing file (not a folder); "\\" paths only when
    // the network option allows them.
    bool FileExists(const std::string& path) const;
    // True for an existing folder, same network rule.
    bool FolderExists(const std::string& path) const;

    // The path of the program (blnIsFile) or folder the command text names,
    // or NotFoundMarker: the text as written, then with a leading %variable%
    // expanded, then along the search path, programs also with each of the
    // ProgramExtensions. A text wholly in double quotes is looked up without them.
    std::string ResolveCommandTarget(const std::string& strTarget, bool blnIsFile) const;

    std::string resolveCommandTarget(const std::string& target, bool isFile) override {
        return ResolveCommandTarget(target, isFile);
    }
    // The same settings over the same platform, which is then asked from two
    // threads. A subclass's file icons stay with the original.
    std::unique_ptr<TargetLookup> copyForScan() const override {
        return std::make_unique<TargetResolver>(*this);
    }

    // Every %variable% the file manager knows replaced (unknown ones stay);
    // a name without a drive or a leading "\" taken in the installation
    // folder when that is known.
    std::string expandSettingsPath(const std::string& path) override;

    // Value of an environment variable as resolution sees it (nullopt: unset):
    // the platform's environment, then the file manager's variables above.
    virtual std::optional<std::string> variable(const std::string& name) const;

protected:
    const host::Platform& platform_;
    int networkOption_ = 0;

private:
    // First existing form of candidate: itself, then (files) with each extension.
    std::optional<std::string> probe(const std::string& candidate, bool isFile) const;
    bool exists(const std::string& path, bool isFile) const;

    std::string commanderDir_;  // without trailing "\"
    std::string commanderIni_;
};

}  // namespace mv::tc
