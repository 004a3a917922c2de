/*
 * Replaces text across the menu in two stages: the tree is walked to list the changes without
 * touching the document, and each listed change can later be turned into an edit. One matcher
 * serves every field, working on bytes and testing each position first for the text and then, if
 * asked, for name boundaries. Each change is checked through the very edit that would carry it
 * out, so the reported problem belongs to that edit.
 */
#include "core/FindReplace.h"

#include "core/EditRules.h"
#include "core/Markers.h"
#include "core/MenuDocument.h"

namespace mv {

namespace {

// Characters that end a name in a path or a command line. Everything else,
// UTF-8 bytes of other scripts included, is part of a name.
bool endsName(char c) {
    switch (c) {
        case ' ':
        case '\t':
        case '\\':
        case '/':
        case '"':
        case '\'':
        case ';':
        case ',':
        case '%':
        case '|':
        case '<':
        case '>':
        case '(':
        case ')':
        case '[':
        case ']':
        case '=':
        case ':':
        case '*':
        case '?':
            return true;
        default:
            return false;
    }
}

// Bytes outside A-Z stay as they are, so accented letters match only in the same case.
char foldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool matchesAt(std::string_view text, std::size_t at, std::string_view find, bool matchCase) {
    if (at + find.size() > text.size()) return false;
    for (std::size_t i = 0; i < find.size(); ++i) {
        const char a = text[at + i];
        const char b = find[i];
        if (matchCase ? a != b : foldAscii(a) != foldAscii(b)) return false;
    }
    return true;
}

// A side is checked only where `find` itself has a name character at that end: "C:\Tools\" ends in
// a separator, so it matches in "C:\Tools\a.exe" although "a" follows. `find` must not be empty,
// since its first and last characters are read.
bool wholeAt(std::string_view text, std::size_t at, std::string_view find) {
    const std::size_t end = at + find.size();
    if (!endsName(find.front()) && at > 0 && !endsName(text[at - 1])) return false;
    if (!endsName(find.back()) && end < text.size() && !endsName(text[end])) return false;
    return true;
}

RowField rowFieldOf(ReplaceField field) {
    switch (field) {
        case ReplaceField::Param:
            return RowField::Param;
        case ReplaceField::Path:
            return RowField::Path;
        // Caption would land here too, so EditOf handles it before calling.
        default:
            return RowField::Cmd;
    }
}

}  // namespace

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view with,
                       const ReplaceOptions& options, int* count) {
    int replaced = 0;
    std::string out;
    if (find.empty()) {
        if (count) *count = 0;
        return std::string(text);
    }
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        // Matches are looked for in the original text, never in the output, so replacing "a" with
        // "aa" turns "aa" into "aaaa" and ends.
        if (matchesAt(text, at, find, options.matchCase) &&
            (!options.wholeNames || wholeAt(text, at, find))) {
            out += with;
            at += find.size();
            ++replaced;
        } else {
            out += text[at++];
        }
    }
    if (count) *count = replaced;
    return out;
}

std::vector<ReplaceChange> FindReplacements(const MenuDocument& doc, std::string_view find,
                                            std::string_view with, const ReplaceOptions& options) {
    std::vector<ReplaceChange> changes;
    if (find.empty()) return changes;
    auto consider = [&](const std::string& key, ReplaceField field, const std::string& value) {
        if (value == AbsentMarker) return;
        int count = 0;
        std::string after = ReplaceAll(value, find, with, options, &count);
        // A match can still change nothing: "tools" replaced by "Tools" without matching case
        // counts one in "Tools" but leaves it the same.
        if (count == 0 || after == value) return;
        ReplaceChange change{key, field, value, std::move(after), 0};
        // Checked against the document as it stands, without the other changes in the list.
        change.problem = CheckEdit(doc, EditOf(change));
        changes.push_back(std::move(change));
    };
    doc.tree().forEach([&](const MenuNode& node) {
        if (node.isRoot() || node.isSeparator()) return;
        if (options.caption) consider(node.key, ReplaceField::Caption, node.text);
        if (!node.isCommand()) return;
        const ItemRow* row = doc.items().find(node.key);
        if (!row) return;
        if (options.cmd) consider(node.key, ReplaceField::Cmd, row->cmd);
        if (options.param) consider(node.key, ReplaceField::Param, row->param);
        if (options.path) consider(node.key, ReplaceField::Path, row->path);
    });
    return changes;
}

MenuEdit EditOf(const ReplaceChange& change) {
    if (change.field == ReplaceField::Caption) return SetCaption{change.key, change.after, std::nullopt};
    return SetField{change.key, rowFieldOf(change.field), change.after, false};
}

}  // namespace mv
