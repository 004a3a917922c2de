// menuvane-cli show FILE [--dir] [--json], and check FILE [--dir] [--json]: the menu as
// a tree or as JSON; check reports the broken links only, with why each is broken.
#include <iostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/Json.h"
#include "cli/Session.h"
#include "core/Markers.h"
#include "tc/BrokenLinks.h"

namespace mv::cli {
namespace {

// Prints a menu as an indented tree or as JSON, or reports its broken links. Both commands read
// the file into a Session first, and exit with 1 if that fails. For show, printTree and printJson
// recurse from the root's children and join each node to its item row by key; for check, the
// search is left to FindBrokenLinks.
std::string kindOf(const MenuNode& n) {
    if (n.isPopup()) return "submenu";
    if (n.isSeparator()) return "separator";
    if (n.image == images::InternalCommand) return "internal";
    if (n.image == images::FolderLink) return "folder";
    if (n.image == images::BrokenLink) return "broken";
    return "program";
}

// An absent field becomes a bare JSON null, so a reader can tell it from a field that is present
// but empty, which becomes a quoted string.
std::string fieldOrNull(const std::string& v) {
    return v == AbsentMarker ? "null" : jsonString(v);
}

// Writes no newline or comma after the object: the caller puts the separators between siblings.
void printJson(const MenuNode& n, Session& s, int depth, std::ostream& out) {
    const std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
    const ItemRow* row = s.doc.items().find(n.key);
    out << pad << "{\"key\": " << jsonString(n.key) << ", \"kind\": " << jsonString(kindOf(n))
        << ", \"caption\": " << jsonString(ShownCaption(n, s.doc.look));
    // A node without a row still gets its key, kind and caption, so the object stays valid JSON.
    if (row) {
        out << ", \"menu\": " << jsonString(row->menu) << ", \"cmd\": " << fieldOrNull(row->cmd)
            << ", \"param\": " << fieldOrNull(row->param) << ", \"path\": " << fieldOrNull(row->path)
            << ", \"key_value\": " << fieldOrNull(row->shortcut)
            << ", \"iconic\": " << fieldOrNull(row->iconic);
        if (n.isCommand()) {
            const LinkStatus st = ClassifyCommand(row->cmd, s.resolver, false);
            out << ", \"target\": " << (st.target.empty() ? "null" : jsonString(st.target));
        }
    }
    if (n.isPopup()) {
        out << ", \"children\": [";
        for (std::size_t i = 0; i < n.children.size(); ++i) {
            out << (i ? ",\n" : "\n");
            printJson(*n.children[i], s, depth + 1, out);
        }
        // An empty submenu closes on the same line as []. Otherwise the bracket goes on its own
        // line under the object's start: at depth 1, after two spaces.
        out << (n.children.empty() ? "]" : "\n" + pad + "]");
    }
    out << "}";
}

// The command as stored follows "=>" and the target it resolves to follows "->"; either is left
// out when there is none. Children come one level deeper, below their parent's line.
void printTree(const MenuNode& n, Session& s, int depth) {
    const ItemRow* row = s.doc.items().find(n.key);
    std::cout << std::string(static_cast<std::size_t>(depth) * 2, ' ') << '[' << kindOf(n) << "] "
              << ShownCaption(n, s.doc.look);
    if (n.isCommand() && row) {
        if (row->cmd != AbsentMarker) std::cout << "  =>  " << row->cmd;
        const LinkStatus st = ClassifyCommand(row->cmd, s.resolver, false);
        if (!st.target.empty()) std::cout << "  ->  " << st.target;
    }
    std::cout << '\n';
    for (const auto& c : n.children) printTree(*c, s, depth + 1);
}

}  // namespace

// The root itself isn't printed, as it stands for the whole menu. JSON items start at depth 1,
// inside the enclosing object, and tree lines at depth 0.
int cmdShow(const Args& a) {
    if (a.positional.size() != 1) return usageError();
    Session s(a.dir);
    if (!s.read(a.positional[0])) return 1;
    const MenuNode& root = *s.doc.RootNode();
    if (a.json) {
        std::cout << "{\"file\": " << jsonString(a.positional[0])
                  << ", \"section\": " << jsonString(s.doc.strSection) << ", \"items\": [";
        for (std::size_t i = 0; i < root.children.size(); ++i) {
            std::cout << (i ? ",\n" : "\n");
            printJson(*root.children[i], s, 1, std::cout);
        }
        std::cout << "\n]}\n";
        return 0;
    }
    for (const auto& c : root.children) printTree(*c, s, 0);
    return 0;
}

// Exits with 0 when no link is broken and 1 when some are, so that a script can test the result
// without reading the output.
int cmdCheck(const Args& a) {
    if (a.positional.size() != 1) return usageError();
    Session s(a.dir);
    if (!s.read(a.positional[0])) return 1;
    const std::vector<tc::BrokenLink> broken = tc::FindBrokenLinks(s.doc, *s.platform);
    if (a.json) {
        std::cout << "[";
        for (std::size_t i = 0; i < broken.size(); ++i) {
            const tc::BrokenLink& b = broken[i];
            std::cout << (i ? ",\n" : "\n") << "  {\"key\": " << jsonString(b.key)
                      << ", \"caption\": " << jsonString(b.caption)
                      << ", \"path\": " << jsonString(b.menuPath) << ", \"target\": " << jsonString(b.target)
                      << ", \"reason\": " << jsonString(tc::reasonName(b.reason)) << "}";
        }
        // With nothing broken the output is [] on one line, still a valid array.
        std::cout << (broken.empty() ? "]\n" : "\n]\n");
    } else {
        for (const tc::BrokenLink& b : broken) {
            std::cout << b.caption;
            if (!b.menuPath.empty()) std::cout << "  [" << b.menuPath << "]";
            if (!b.target.empty()) std::cout << "  =>  " << b.target;
            std::cout << "  (" << s.host.text(tc::reasonText(b.reason)) << ")\n";
        }
    }
    return broken.empty() ? 0 : 1;
}

}  // namespace mv::cli
