#pragma once
// Where the target of a folder link or a program lies, found the way a
// command processor finds it; plus the small path helpers the program uses.
#include <optional>
#include <string>

#include "core/MenuDocument.h"
#include "host/Platform.h"

namespace mv::tc {

inline constexpr const char* ProgramExtensions[] = {".exe", ".com", ".bat", ".pif", ".cmd"};

std::string AddBackslash(const std::string& path);
std::string GetFileName(const std::string& path);
std::string GetFolderPath(const std::string& path);
// Text before the last "."; nullopt when the name has no dot.
std::optional<std::string> StripExtension(const std::string& name);

// Splits a search path into entries at drive designators (see the rules of
// ResolveCommandTarget: entries without a drive letter stay with the one before).
std::vector<std::string> SplitSearchPath(const std::string& searchPath);

class TargetResolver : public TargetLookup {
public:
    explicit TargetResolver(const host::Platform& platform);

    // SearchForNetworkPaths: 0 makes every "\\" path count as absent.
    void setSearchForNetworkPaths(int value) { networkOption_ = value; }
    int searchForNetworkPaths() const { return networkOption_; }

    bool FileExists(const std::string& path) const;
    bool FolderExists(const std::string& path) const;
    std::string ResolveCommandTarget(const std::string& strTarget, bool blnIsFile) const;

    std::string resolveCommandTarget(const std::string& target, bool isFile) override {
        return ResolveCommandTarget(target, isFile);
    }

    // Value of an environment variable as resolution sees it (nullopt: unset).
    // Hook for the file manager's own variables (COMMANDER_PATH ...).
    virtual std::optional<std::string> variable(const std::string& name) const;

protected:
    const host::Platform& platform_;
    int networkOption_ = 0;
};

}  // namespace mv::tc
