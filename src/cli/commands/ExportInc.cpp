// menuvane-cli export-inc WINCMD_INI [TOTALCMD_INC] [--all] [--codes]: the menu written
// into Totalcmd.inc as user-defined commands.
#include "tc/ExportInc.h"

#include <iostream>
#include <string>

#include "cli/Cli.h"
#include "cli/Locating.h"
#include "cli/Session.h"

namespace mv::cli {

// Reads the start menu of the given ini file, turns its tree into command lines and writes them
// into the inc file named second, or into the located one. Success prints the path written, so a
// script can pick it up.
int cmdExportInc(const Args& a) {
    if (a.positional.empty() || a.positional.size() > 2) return usageError();
    Session s(false);
    if (!s.read(a.positional[0])) return 1;
    std::string inc;
    if (a.positional.size() == 2) {
        inc = a.positional[1];
    } else {
        const std::string located = locateTotalcmdInc(*s.platform);
        if (located.empty()) {
            std::cerr << s.host.text(TextId::TotalcmdIncNotFound) << '\n';
            return 1;
        }
        // The located path is a Windows path, while the export takes a host path.
        inc = s.platform->toHostPath(located);
    }
    const auto lines = tc::UserMenuLines(s.doc.tree(), tc::ExportOptions{!a.all, a.codes});
    const Status st = tc::ExportToTotalcmdInc(inc, lines);
    if (!st) {
        std::cerr << st.error << '\n';
        return 1;
    }
    std::cout << inc << '\n';
    return 0;
}

}  // namespace mv::cli
