// menuvane-cli show FILE [--dir] [--json], and check FILE [--dir]: the menu as a tree
// or as JSON; check lists the broken links only.
#include <iostream>
#include <string>

#include "cli/Cli.h"
#include "cli/Json.h"
#include "cli/Session.h"
#include "core/Markers.h"

namespace mv::cli {
namespace {

std::string kindOf(const MenuNode& n) {
    if (n.isPopup()) return "submenu";
    if (n.isSeparator()) return "separator";
    if (n.image == images::InternalCommand) return "internal";
    if (n.image == images::FolderLink) return "folder";
    if (n.image == images::BrokenLink) return "broken";
    return "program";
}

std::string fieldOrNull(const std::string& v) {
    return v == AbsentMarker ? "null" : jsonString(v);
}

void printJson(const MenuNode& n, Session& s, int depth, std::ostream& out) {
    const std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
    const ItemRow* row = s.doc.items().find(n.key);
    out << pad << "{\"key\": " << jsonString(n.key) << ", \"kind\": " << jsonString(kindOf(n))
        << ", \"caption\": " << jsonString(ShownCaption(n, s.doc.look));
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
        out << (n.children.empty() ? "]" : "\n" + pad + "]");
    }
    out << "}";
}

void printTree(const MenuNode& n, Session& s, int depth, bool brokenOnly) {
    const ItemRow* row = s.doc.items().find(n.key);
    const std::string kind = kindOf(n);
    if (!brokenOnly || kind == "broken") {
        std::cout << std::string(static_cast<std::size_t>(depth) * 2, ' ') << '[' << kind << "] "
                  << ShownCaption(n, s.doc.look);
        if (n.isCommand() && row) {
            if (row->cmd != AbsentMarker) std::cout << "  =>  " << row->cmd;
            const LinkStatus st = ClassifyCommand(row->cmd, s.resolver, false);
            if (!st.target.empty()) std::cout << "  ->  " << st.target;
        }
        std::cout << '\n';
    }
    for (const auto& c : n.children) printTree(*c, s, brokenOnly ? 0 : depth + 1, brokenOnly);
}

}  // namespace

int cmdShow(const Args& a, bool brokenOnly) {
    if (a.positional.size() != 1) return usageError();
    Session s(a.dir);
    if (!s.read(a.positional[0])) return 1;
    const MenuNode& root = *s.doc.RootNode();
    if (a.json && !brokenOnly) {
        std::cout << "{\"file\": " << jsonString(a.positional[0])
                  << ", \"section\": " << jsonString(s.doc.strSection) << ", \"items\": [";
        for (std::size_t i = 0; i < root.children.size(); ++i) {
            std::cout << (i ? ",\n" : "\n");
            printJson(*root.children[i], s, 1, std::cout);
        }
        std::cout << "\n]}\n";
        return 0;
    }
    int broken = 0;
    s.doc.tree().forEach([&](const MenuNode& n) { broken += kindOf(n) == "broken" ? 1 : 0; });
    for (const auto& c : root.children) printTree(*c, s, 0, brokenOnly);
    return brokenOnly && broken > 0 ? 1 : 0;
}

}  // namespace mv::cli
