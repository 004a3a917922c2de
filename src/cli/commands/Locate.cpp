// menuvane-cli locate: the editor's settings file, Totalcmd.inc and wincmd.ini, and
// where each was found.
#include <iostream>
#include <string>
#include <utility>

#include "cli/Cli.h"
#include "cli/Locating.h"

namespace mv::cli {

// Prints the settings file, then each located file with the step that found it. One file not found
// doesn't stop the other's report, but makes the exit code 1.
int cmdLocate(bool argsOk) {
    if (!argsOk) return usageError();
    const auto platform = host::makeSystemPlatform();
    std::cout << "settings: " << editorSettingsFile(*platform) << '\n';
    int status = 0;
    for (const auto& [name, found] :
         {std::pair{"Totalcmd.inc", locateInc(*platform)}, std::pair{"wincmd.ini", locateIni(*platform)}}) {
        if (found.path.empty()) {
            std::cout << name << ": not found\n";
            status = 1;
        } else {
            std::cout << name << ": " << found.path << "  (" << found.where << ")\n";
            const std::string host = platform->toHostPath(found.path);
            // The host path is added where it differs from the located one, as on a system whose
            // paths aren't Windows paths.
            if (host != found.path) std::cout << "  host path: " << host << '\n';
        }
    }
    return status;
}

}  // namespace mv::cli
