#pragma once
// Changing one text in many items at once: a tools folder moved from C:\Tools
// to D:\Apps changes in every command, parameter and start path that names it.
// The changes are listed first, so that the user can leave some out, and each
// becomes an ordinary edit of the document.
#include <string>
#include <string_view>
#include <vector>

#include "core/DocumentEdit.h"

namespace mv {

class MenuDocument;

enum class ReplaceField { Caption, Cmd, Param, Path };

struct ReplaceOptions {
    bool caption = true;
    bool cmd = true;
    bool param = true;
    bool path = true;
    bool matchCase = false;
    // Only whole names match: "C:\Tools" leaves "C:\Toolset" and "C:\Tools.old"
    // alone, "Tools" leaves "MyTools" alone.
    bool wholeNames = true;
};

// One field of one item as it stands and as the replace would leave it.
struct ReplaceChange {
    std::string key;
    ReplaceField field = ReplaceField::Caption;
    std::string before;
    std::string after;
    int problem = 0;  // the text number saying why the edit would be refused; 0: none
};

// `text` with every match of `find` replaced, left to right, matches never
// overlapping; `count` (when given) receives how many were replaced. An empty
// `find` matches nothing.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view with,
                       const ReplaceOptions& options, int* count = nullptr);

// Every change the replace makes, in tree order and, within an item, in the
// order caption, command, parameters, path. Fields the item does not hold are
// left alone, and so are separators and the root.
std::vector<ReplaceChange> FindReplacements(const MenuDocument& doc, std::string_view find,
                                            std::string_view with, const ReplaceOptions& options);

// The edit that makes one change.
MenuEdit EditOf(const ReplaceChange& change);

}  // namespace mv
