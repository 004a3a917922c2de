/*
 * Works out why the target of a broken menu command cannot be found, and swaps the folder that
 * holds the targets of chosen items. Both jobs start from commandTarget, which cuts a command down
 * to its program or its "cd " folder. For a report, explain turns that target into a reason and
 * asks about drives through a DriveCheck that remembers the answers. For a folder change,
 * TargetFolder supplies the old folder, WithTargetFolder rewrites the command and withFolderIn the
 * other fields; the outcome is a list of edits, and the document stays as it was. FindBrokenLinks
 * settles the link statuses before KnownBrokenLinks reads them.
 */
#include "tc/BrokenLinks.h"

#include <limits>
#include <map>

#include "core/FindReplace.h"
#include "core/Markers.h"
#include "core/Text.h"
#include "tc/TargetResolver.h"

namespace mv::tc {

// NoSuchFile leaves the switch and shares the final return, so a value outside the enumerators
// also gets that text. Without a default label, a compiler can warn when a new reason is not
// handled here.
TextId reasonText(BrokenReason reason) {
    switch (reason) {
        case BrokenReason::NoCommand:
            return TextId::BrokenNoCommand;
        case BrokenReason::NoSuchFolder:
            return TextId::BrokenNoSuchFolder;
        case BrokenReason::DriveNotMapped:
            return TextId::BrokenDriveNotMapped;
        case BrokenReason::NoWinePrefix:
            return TextId::BrokenNoWinePrefix;
        case BrokenReason::NoSuchFile:
            break;
    }
    return TextId::BrokenNoSuchFile;
}

std::string_view reasonName(BrokenReason reason) {
    switch (reason) {
        case BrokenReason::NoCommand:
            return "no-command";
        case BrokenReason::NoSuchFolder:
            return "no-such-folder";
        case BrokenReason::DriveNotMapped:
            return "drive-not-mapped";
        case BrokenReason::NoWinePrefix:
            return "no-wine-prefix";
        case BrokenReason::NoSuchFile:
            break;
    }
    return "no-such-file";
}

namespace {

// What a command names: its program, or after "cd " its folder (without the
// "cd "); "*" (run as administrator) and the file manager's switches left
// out. Quotes stay.
std::pair<std::string, bool> commandTarget(const std::string& cmd) {
    // An absent command yields an empty target, which explain reports as NoCommand just like an
    // empty one.
    if (cmd == AbsentMarker) return {{}, false};
    std::string_view command = trimBlanks(cmd);
    if (command.starts_with('*')) command = trimBlanks(command.substr(1));
    std::string named = CommandTargetText(command);
    if (!startsWithIgnoreCase(named, "cd ")) return {named, false};
    // The flag tells explain that a folder was named, so that its first guess is NoSuchFolder
    // instead of NoSuchFile.
    return {std::string(trimBlanks(std::string_view(named).substr(3))), true};
}

// "%windir%\x.exe" -> "C:\windows\x.exe" when the variable is known, so that
// its drive can be told; anything else as it is.
std::string withLeadingVariable(const std::string& name, TargetLookup& lookup) {
    if (!name.starts_with('%')) return name;
    const auto close = name.find('%', 1);
    // A lone "%" or a leading "%%" encloses no variable name.
    if (close == std::string::npos || close == 1) return name;
    const std::string token = name.substr(0, close + 1);
    const std::string value = lookup.expandSettingsPath(token);
    // An unchanged or only partly expanded value counts as unknown. The name then keeps its
    // leading "%", which explain looks for afterwards.
    if (value == token || value.find('%') != std::string::npos) return name;
    // For "%windir%\x.exe", close is 7, the token is the first 8 characters, and "\x.exe" is
    // appended to the value.
    return value + name.substr(close + 1);
}

bool hasDriveLetter(std::string_view path) {
    if (path.size() < 2 || path[1] != ':') return false;
    const char c = path[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

namespace {
// The reasons of a whole list ask the platform about the same few drives.
class DriveCheck {
public:
    // Keeps a reference, so the platform must outlive this object. Answers are kept for the
    // object's lifetime: a drive mapped during a run is not noticed until the next DriveCheck.
    explicit DriveCheck(const host::Platform& platform) : platform_(platform) {}
    bool hasDriveLetters() {
        if (!hasDrives_) hasDrives_ = platform_.hasDriveLetters();
        return *hasDrives_;
    }
    bool driveExists(char letter) {
        // "c:" and "C:" share one entry, so the platform is asked once for both.
        const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
        // The false is a placeholder; only a newly added letter leads to a question, and its
        // answer overwrites the placeholder.
        auto [it, added] = drives_.try_emplace(upper, false);
        if (added) it->second = platform_.folderExists(std::string{letter, ':', '\\'});
        return it->second;
    }

private:
    const host::Platform& platform_;
    std::optional<bool> hasDrives_;
    std::map<char, bool> drives_;
};

// Takes for granted that the command is broken and does not test whether the target exists. The
// reason starts as missing file or folder and is replaced when the drive or the prefix explains
// more. Bare names and network paths keep the first reason.
WhyBroken explain(const std::string& cmd, TargetLookup& lookup, DriveCheck& drives) {
    const std::pair<std::string, bool> target = commandTarget(cmd);
    if (target.first.empty()) return {{}, BrokenReason::NoCommand};
    WhyBroken why{target.first, target.second ? BrokenReason::NoSuchFolder : BrokenReason::NoSuchFile};
    std::string_view path = why.target;
    // Quotes come off only for the drive test; why.target keeps them. The view points into
    // why.target, which must not change while it is in use.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    const std::string where = withLeadingVariable(std::string(path), lookup);
    if (hasDriveLetter(where)) {
        // Comes before the question about the single drive, which means nothing when the machine
        // has no drive letters at all.
        if (!drives.hasDriveLetters())
            why.reason = BrokenReason::NoWinePrefix;
        else if (!drives.driveExists(where[0]))
            why.reason = BrokenReason::DriveNotMapped;
    } else if (where.starts_with('%') && where.find('%', 1) != std::string::npos &&
               !drives.hasDriveLetters()) {
        // %USERPROFILE% and the like come from the prefix: without one they name nothing.
        why.reason = BrokenReason::NoWinePrefix;
    }
    return why;
}
}  // namespace

WhyBroken ExplainBroken(const std::string& cmd, TargetLookup& lookup, const host::Platform& platform) {
    DriveCheck drives(platform);
    return explain(cmd, lookup, drives);
}

namespace {
// The target as the command names it, and where it starts in the command.
std::pair<std::string, std::size_t> namedTarget(const std::string& cmd) {
    std::string named = commandTarget(cmd).first;
    if (named.size() >= 2 && named.front() == '"' && named.back() == '"')
        named = named.substr(1, named.size() - 2);
    // The position is looked up in the untouched command, because commandTarget has dropped
    // blanks, "*" and switches from its copy. For a command starting with a quoted "C:\Old\x.exe"
    // it is 1, just after the quote. An empty target, or one not found word for word, gives npos,
    // which callers take as no folder.
    return {named, named.empty() ? std::string::npos : cmd.find(named)};
}
}  // namespace

std::string TargetFolder(const std::string& cmd) {
    const auto [named, at] = namedTarget(cmd);
    return at == std::string::npos ? std::string() : GetFolderPath(named);
}

std::optional<std::string> WithTargetFolder(const std::string& cmd, const std::string& folder) {
    const auto [named, at] = namedTarget(cmd);
    const std::string old = at == std::string::npos ? std::string() : GetFolderPath(named);
    // Also keeps now.back() below from being called on an empty string.
    if (old.empty() || folder.empty()) return std::nullopt;
    std::string now = folder;
    // The new folder's own style decides the separator, not the old one's.
    const char separator = folder.starts_with('/') ? '/' : '\\';
    if (now.back() != separator) now += separator;
    std::string out = cmd;
    // The old folder is the beginning of the target, so both start at the same position. In
    // "C:\Old\x.exe /s" the 7 characters "C:\Old\" give way to "D:\New\", and the file name and
    // switches stay.
    out.replace(at, old.size(), now);
    return out;
}

namespace {
// "C:\\Old\\" -> "C:\\Old": the folder as a whole name in other text; a root keeps its separator.
std::string folderName(std::string folder) {
    // "C:\" without its separator would no longer mean the root, and a lone "/" would become
    // empty.
    if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/') && !folder.ends_with(":\\"))
        folder.pop_back();
    return folder;
}

// The field with the old folder replaced, or nullopt when it does not name it.
std::optional<std::string> withFolderIn(const std::string& text, const std::string& oldFolder,
                                        const std::string& newFolder) {
    if (text == AbsentMarker || oldFolder.empty()) return std::nullopt;
    ReplaceOptions options;
    int count = 0;
    // Both names lose their final separator, so a field that ends in "C:\Old" matches as well as
    // one that goes on with "\x.txt".
    std::string out = ReplaceAll(text, folderName(oldFolder), folderName(newFolder), options, &count);
    // Text that comes out unchanged, as when old and new folder are the same, makes no edit.
    if (count == 0 || out == text) return std::nullopt;
    return out;
}
}  // namespace

TargetFolderFields FieldsNamingTargetFolder(const MenuDocument& doc, const std::vector<std::string>& keys) {
    // Spelled out because the struct's defaults are all true, and the loop can only turn fields
    // on.
    TargetFolderFields found{false, false, false};
    for (const std::string& key : keys) {
        const ItemRow* row = doc.items().find(key);
        if (!row) continue;
        const std::string old = TargetFolder(row->cmd);
        if (old.empty()) continue;
        found.cmd = true;
        // "\x" is a throwaway replacement: only whether the field names the folder counts. Once
        // one item says yes, the rest are not searched for that field.
        found.param = found.param || withFolderIn(row->param, old, "\\x").has_value();
        found.path = found.path || withFolderIn(row->path, old, "\\x").has_value();
    }
    return found;
}

std::vector<MenuEdit> ReplaceTargetFolder(const MenuDocument& doc, const std::vector<std::string>& keys,
                                          const std::string& folder, const TargetFolderFields& fields) {
    std::vector<MenuEdit> edits;
    // Counts the keys asked for, not the rows found or the edits made, so each edit of a call
    // carries the same value.
    const bool one = keys.size() == 1;
    for (const std::string& key : keys) {
        const ItemRow* row = doc.items().find(key);
        if (!row) continue;
        // Read from the row's present command. The edits are only collected here, so the
        // parameters and path are still compared with the old folder after the command's edit is
        // queued.
        const std::string old = TargetFolder(row->cmd);
        if (fields.cmd)
            if (std::optional<std::string> cmd = WithTargetFolder(row->cmd, folder))
                edits.emplace_back(SetField{key, RowField::Cmd, std::move(*cmd), one});
        if (fields.param)
            if (std::optional<std::string> param = withFolderIn(row->param, old, folder))
                edits.emplace_back(SetField{key, RowField::Param, std::move(*param), one});
        if (fields.path)
            if (std::optional<std::string> path = withFolderIn(row->path, old, folder))
                edits.emplace_back(SetField{key, RowField::Path, std::move(*path), one});
    }
    return edits;
}

std::vector<BrokenLink> FindBrokenLinks(MenuDocument& doc, const host::Platform& platform) {
    // Both calls must come before the list is built, since KnownBrokenLinks goes by the image each
    // node already carries.
    doc.resolvePendingLinkStatus(std::numeric_limits<std::size_t>::max());
    doc.resolveAllLinkStatus();
    return KnownBrokenLinks(doc, platform);
}

std::vector<BrokenLink> KnownBrokenLinks(const MenuDocument& doc, const host::Platform& platform) {
    // One DriveCheck serves the whole walk, so many broken links on the same drive cost one
    // question.
    DriveCheck drives(platform);
    std::vector<BrokenLink> out;
    doc.tree().forEach([&](const MenuNode& node) {
        if (!node.isCommand() || node.image != images::BrokenLink) return;
        const ItemRow* row = doc.items().find(node.key);
        // A node without a row is treated as having an absent command and is listed as NoCommand.
        WhyBroken why = explain(row ? row->cmd : std::string(AbsentMarker), doc.lookup(), drives);
        std::string menuPath;
        // Climbs from the innermost submenu and puts each caption in front: "Later", then "Packing
        // > Later". The root is left out, so a command at the top level has an empty path.
        for (const MenuNode* p = node.parent; p && !p->isRoot(); p = p->parent)
            menuPath = menuPath.empty() ? p->text : p->text + " > " + menuPath;
        out.push_back({node.key, node.text, std::move(menuPath), std::move(why.target), why.reason});
    });
    return out;
}

}  // namespace mv::tc
