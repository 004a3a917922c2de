// menuvane-cli copy-menu SOURCE DEST [--dir]: the menu of one file written into another.
#include <filesystem>
#include <system_error>

#include "cli/Cli.h"
#include "cli/Session.h"
#include "core/FilePath.h"

namespace mv::cli {

int cmdCopyMenu(const Args& a) {
    if (a.positional.size() != 2) return usageError();
    Session s(a.dir, false);
    if (!s.read(a.positional[0])) return 1;
    // A menu copied onto the file it came from: that file has been read already.
    std::error_code ec;
    const bool sameFile =
        std::filesystem::equivalent(pathFromUtf8(a.positional[0]), pathFromUtf8(a.positional[1]), ec);
    const Status st = sameFile && !ec ? s.doc.WriteMenuTo(a.positional[1], std::move(s.lastRead))
                                      : s.doc.WriteMenuTo(a.positional[1]);
    return st ? 0 : 1;  // the reason was printed by the document
}

}  // namespace mv::cli
