#include "tc/TargetResolver.h"

#include "core/Markers.h"

namespace mv::tc {
// Placeholder until target resolution lands.
std::string AddBackslash(const std::string& path) {
    return (!path.empty() && path.back() == '\\') ? path : path + "\\";
}
std::string GetFileName(const std::string& path) {
    auto p = path.rfind('\\');
    return p == std::string::npos ? path : path.substr(p + 1);
}
std::string GetFolderPath(const std::string& path) {
    auto p = path.rfind('\\');
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}
std::optional<std::string> StripExtension(const std::string& name) {
    auto p = name.rfind('.');
    if (p == std::string::npos) return std::nullopt;
    return name.substr(0, p);
}
std::vector<std::string> SplitSearchPath(const std::string& s) { return {s}; }

TargetResolver::TargetResolver(const host::Platform& platform) : platform_(platform) {}
bool TargetResolver::FileExists(const std::string& path) const { return platform_.fileExists(path); }
bool TargetResolver::FolderExists(const std::string& path) const { return platform_.folderExists(path); }
std::string TargetResolver::ResolveCommandTarget(const std::string& t, bool isFile) const {
    if (isFile ? FileExists(t) : FolderExists(t)) return t;
    return std::string(NotFoundMarker);
}
std::optional<std::string> TargetResolver::variable(const std::string& name) const {
    return platform_.environment(name);
}
}  // namespace mv::tc
