#pragma once
// Export of the Start Menu's entries to the file manager's Totalcmd.inc as
// user commands: "cm_usermenu" N "=" 700+N ";" description, N being the
// item's menu line number as the section writer numbers it. Each export
// replaces the block of the one before.
#include <string>
#include <string_view>
#include <vector>

#include "core/MenuModel.h"
#include "core/Result.h"

namespace mv::tc {

inline constexpr std::string_view UserMenuHeading = "[________UserMenu________]=0";
inline constexpr int UserMenuCodeBase = 700;

struct ExportOptions {
    bool ExportCommandOnly = true;      // only command items get a line
    bool AddCodeToDescription = false;  // "    [code]" after a command's caption
};

// The lines of the block (without its heading), as the review dialog lists
// them and as they are written.
class UserMenuList {
public:
    explicit UserMenuList(ExportOptions options = {}) : options_(options) {}

    ExportOptions& options() { return options_; }
    const ExportOptions& options() const { return options_; }

    // Empties the list and builds it from the root's first child (an empty
    // menu gives an empty list).
    void AddUserMenu(const MenuTree& tree);
    // Appends the lines of one run of siblings and everything below them.
    void BuildUserMenuList(const MenuNode* objFirstNode);

    const std::vector<std::string>& lines() const { return List1_; }
    int intItemNumber() const { return intItemNumber_; }

private:
    ExportOptions options_;
    int intItemNumber_ = 0;
    std::vector<std::string> List1_;
};

// Shortcut: the block's lines for a menu and options.
std::vector<std::string> UserMenuLines(const MenuTree& tree, const ExportOptions& options);

// The new contents of Totalcmd.inc: every line of the old contents trimmed of
// spaces, without lines starting with "cm_usermenu" or with the UserMenu
// heading (any letter case), then the heading and the block lines; each line
// ends with CRLF. Old lines are kept as bytes; block lines (UTF-8) are
// written in Windows-1252, a character it lacks becoming "?". A file with a
// byte-order mark (UTF-8 or UTF-16 LE) keeps it and its encoding.
std::string BuildTotalcmdIncBytes(std::string_view oldBytes, const std::vector<std::string>& userMenuLines);

// The file's read-only and hidden attributes. Where the system has no hidden
// attribute (POSIX), hidden is always false and setting it does nothing; the
// owner's write permission stands for "not read-only".
struct FileAttributes {
    bool readOnly = false;
    bool hidden = false;
};
FileAttributes readFileAttributes(const std::string& hostPath);
Status setFileAttributes(const std::string& hostPath, const FileAttributes& attributes);

// Rewrites the file at hostPath: one read, one atomic write. The attributes
// are noted, cleared for the write and given back afterwards (also when the
// write fails). A file that cannot be read or written is left as it was and
// the status says why. Reloading the catalogue is the caller's.
Status ExportToTotalcmdInc(const std::string& hostPath, const std::vector<std::string>& userMenuLines);

}  // namespace mv::tc
