/*
 * Finds the file or folder that a command text names: first the text itself, then a leading
 * %variable%, then the folders of the search path. Existence checks go through FileExists and
 * FolderExists, so the network option holds for each attempt. Names are looked up by variable(),
 * which asks the platform first and then derives the COMMANDER_ values from what
 * setCommanderContext stored. Until that has been called with a folder, expandSettingsPath cannot
 * complete relative paths.
 */
#include "tc/TargetResolver.h"

#include "core/Markers.h"
#include "core/Text.h"

namespace mv::tc {

std::string AddBackslash(const std::string& path) {
    return (!path.empty() && path.back() == '\\') ? path : path + "\\";
}

// A host path ("/home/u/bin/tool") also separates its names with "/".
static std::size_t lastSeparator(const std::string& path) {
    return path.starts_with('/') ? path.find_last_of("\\/") : path.rfind('\\');
}

std::string GetFileName(const std::string& path) {
    const auto p = lastSeparator(path);
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string GetFolderPath(const std::string& path) {
    const auto p = lastSeparator(path);
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::optional<std::string> StripExtension(const std::string& name) {
    const auto p = name.rfind('.');
    if (p == std::string::npos) return std::nullopt;
    return name.substr(0, p);
}

std::vector<std::string> SplitSearchPath(const std::string& searchPath) {
    // The appended ";0:\" closes the last real entry and is never one itself.
    const std::string text = searchPath + ";0:\\";
    std::vector<std::string> entries;
    std::size_t start = 0;
    // Starting at 2 passes over the first entry's own colon and keeps colon - 2 from going below
    // zero. For "C:\a;D:\b" the colon at 6 yields "C:\a" and sets start to 5; the appended one at
    // 11 yields "D:\b".
    for (std::size_t colon = 2; colon + 1 < text.size(); ++colon) {
        if (text[colon] != ':' || text[colon + 1] != '\\') continue;
        // The drive letter is at colon-1 and the separator before it at colon-2.
        entries.push_back(text.substr(start, colon - 2 - start));
        start = colon - 1;
    }
    return entries;
}

TargetResolver::TargetResolver(const host::Platform& platform) : platform_(platform) {}

void TargetResolver::setCommanderContext(const std::string& installDir, const std::string& iniPath) {
    // Trailing backslashes go, so "C:\totalcmd\" is kept as "C:\totalcmd" and "C:\" as "C:"; a
    // lone "\" counts as no folder.
    commanderDir_ = installDir;
    while (commanderDir_.size() > 1 && commanderDir_.back() == '\\') commanderDir_.pop_back();
    if (commanderDir_ == "\\") commanderDir_.clear();
    commanderIni_ = iniPath;
}

static bool isNetworkPath(const std::string& path) {
    return path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
}

bool TargetResolver::FileExists(const std::string& path) const {
    if (networkOption_ == 0 && isNetworkPath(path)) return false;
    return platform_.fileExists(path);
}

bool TargetResolver::FolderExists(const std::string& path) const {
    if (networkOption_ == 0 && isNetworkPath(path)) return false;
    // With the backslash added, "C:" is asked for as "C:\", the root rather than the drive's
    // current folder.
    return platform_.folderExists(AddBackslash(path));
}

bool TargetResolver::exists(const std::string& path, bool isFile) const {
    return isFile ? FileExists(path) : FolderExists(path);
}

std::optional<std::string> TargetResolver::probe(const std::string& candidate, bool isFile) const {
    if (exists(candidate, isFile)) return candidate;
    if (isFile)
        for (const char* extension : ProgramExtensions)
            if (FileExists(candidate + extension)) return candidate + extension;
    return std::nullopt;
}

std::string TargetResolver::ResolveCommandTarget(const std::string& strTarget, bool blnIsFile) const {
    // Menus hold quoted paths ("C:\Program Files\x.exe", cd "C:\My Folder");
    // the quotes are the command processor's, not part of the name.
    const std::string_view trimmed = trimBlanks(strTarget);
    // The length test keeps a single quote character from passing as a pair. Each call removes one
    // pair, so the recursion ends.
    if (trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"')
        return ResolveCommandTarget(std::string(trimmed.substr(1, trimmed.size() - 2)), blnIsFile);

    if (exists(strTarget, blnIsFile)) return strTarget;

    // A leading %variable%: the character right after the closing "%" is
    // skipped unexamined (normally the "\" before the file name).
    if (!strTarget.empty() && strTarget[0] == '%') {
        const auto close = strTarget.find('%', 1);
        // close > 1 rules out "%%", which holds no name. In "%windir%\notepad.exe" the closing
        // sign is at 7, so the file name starts at 9. The variable-alone case is split off because
        // substr(close + 2) would start past the end and throw.
        if (close != std::string::npos && close > 1) {
            const auto value = variable(strTarget.substr(1, close - 1));
            if (value && !value->empty()) {
                // A variable alone ("%COMMANDER_EXE%") names the file itself.
                const std::string candidate = close + 1 == strTarget.size()
                                                  ? *value
                                                  : AddBackslash(*value) + strTarget.substr(close + 2);
                if (auto found = probe(candidate, blnIsFile)) return *found;
            }
        }
    }

    const std::string searchPath(trimBlanks(variable("path").value_or(std::string())));
    const std::string name(trimmed);
    // Also reached when a variable was expanded without a hit; the whole trimmed text is then
    // appended to each entry in turn, and the first match wins.
    for (const auto& entry : SplitSearchPath(searchPath))
        if (auto found = probe(AddBackslash(entry) + name, blnIsFile)) return *found;

    return std::string(NotFoundMarker);
}

std::string TargetResolver::expandSettingsPath(const std::string& path) {
    const std::string out =
        ExpandPercentVariables(path, [this](const std::string& name) { return variable(name); });
    // Judged after expansion, so a variable that supplies the drive makes the path absolute. With
    // the folder "C:\totalcmd", ".\wincmd.ini" becomes "C:\totalcmd\wincmd.ini".
    const bool absolute =
        (out.size() >= 2 && out[1] == ':') || (!out.empty() && (out[0] == '\\' || out[0] == '/'));
    if (!absolute && !commanderDir_.empty()) {
        std::string relative = out;
        if (relative.starts_with(".\\")) relative.erase(0, 2);
        return AddBackslash(commanderDir_) + relative;
    }
    return out;
}

std::optional<std::string> TargetResolver::variable(const std::string& name) const {
    if (auto value = platform_.environment(name)) return value;

    // Tested before the folder check, so the ini path is available even when no installation
    // folder is known.
    if (!commanderIni_.empty() && equalsIgnoreCase(name, "COMMANDER_INI")) return commanderIni_;
    if (commanderDir_.empty()) return std::nullopt;
    if (equalsIgnoreCase(name, "COMMANDER_PATH")) return commanderDir_;
    if (equalsIgnoreCase(name, "COMMANDER_DRIVE")) {
        if (commanderDir_.size() >= 2 && commanderDir_[1] == ':') return commanderDir_.substr(0, 2);
        if (isNetworkPath(commanderDir_)) {  // \\server\share
            const auto server = commanderDir_.find('\\', 2);
            if (server == std::string::npos) return commanderDir_;
            const auto share = commanderDir_.find('\\', server + 1);
            // "\\srv\share\tc" gives "\\srv\share"; when nothing follows the share, npos makes
            // substr return the whole string.
            return commanderDir_.substr(0, share);
        }
        return std::nullopt;
    }
    if (equalsIgnoreCase(name, "COMMANDER_EXE")) {
        for (const char* exe : {"TOTALCMD64.EXE", "TOTALCMD.EXE"}) {
            const std::string path = AddBackslash(commanderDir_) + exe;
            // FileExists applies the network option, so an installation on a network path leaves
            // this variable unset while the option is 0.
            if (FileExists(path)) return path;
        }
    }
    return std::nullopt;
}

}  // namespace mv::tc
