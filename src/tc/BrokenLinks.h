#pragma once
// The broken-link report: every command of a menu whose target cannot be
// found, with where it sits in the menu and why it is missing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/MenuDocument.h"
#include "core/TextId.h"
#include "host/Platform.h"

namespace mv::tc {

enum class BrokenReason {
    NoCommand,       // the command is empty or absent
    NoSuchFile,      // a program that is nowhere
    NoSuchFolder,    // a folder link ("cd X") to a folder that is not there
    DriveNotMapped,  // the path's drive letter leads to no folder on this machine
    NoWinePrefix,    // a path with a drive letter, and no drive letters to look in
};

struct BrokenLink {
    std::string key;
    std::string caption;
    std::string menuPath;  // the captions of the submenus holding it, "Packing > Later"
    std::string target;    // the program or folder as the command names it
    BrokenReason reason = BrokenReason::NoSuchFile;
    bool operator==(const BrokenLink&) const = default;
};

// The reason in the program's texts, and as a fixed word for scripts.
TextId reasonText(BrokenReason reason);
std::string_view reasonName(BrokenReason reason);

// Why the target of a command cannot be found (the command is known to be
// broken), and the target as it names it.
struct WhyBroken {
    std::string target;
    BrokenReason reason = BrokenReason::NoSuchFile;
};
WhyBroken ExplainBroken(const std::string& cmd, TargetLookup& lookup, const host::Platform& platform);

// The command with the folder that holds its target replaced by folder
// ("C:\\Old\\x.exe /s" -> "D:\\New\\x.exe /s"); nullopt when the target
// names no folder (no command, a bare program name).
std::optional<std::string> WithTargetFolder(const std::string& cmd, const std::string& folder);
// The folder that holds the command's target, "" when it names none.
std::string TargetFolder(const std::string& cmd);

// Fields of the items that the folder of each one's target is put in place of
// where they name it: the command (its target), the parameters, the start or
// target path.
struct TargetFolderFields {
    bool cmd = true;
    bool param = true;
    bool path = true;
};
// Which fields of the items name the folder of their target (the command
// always does when its target names a folder).
TargetFolderFields FieldsNamingTargetFolder(const MenuDocument& doc, const std::vector<std::string>& keys);
// The edits that put `folder` in place of the folder of each item's target,
// in the fields given; the parameters and path change where they name that
// folder as a whole name, whatever its letter case.
std::vector<MenuEdit> ReplaceTargetFolder(const MenuDocument& doc, const std::vector<std::string>& keys,
                                          const std::string& folder, const TargetFolderFields& fields);

// Every broken command of the document, in menu order. Statuses still left
// for later are worked out first (and told to the document's observers).
std::vector<BrokenLink> FindBrokenLinks(MenuDocument& doc, const host::Platform& platform);
// The same without looking anything up: the commands known to be broken now.
// One still waiting for its status is listed as it was last found (after a
// read: not at all), so that a list follows the statuses as they come in.
std::vector<BrokenLink> KnownBrokenLinks(const MenuDocument& doc, const host::Platform& platform);

}  // namespace mv::tc
