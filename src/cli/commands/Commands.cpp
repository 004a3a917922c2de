// menuvane-cli commands TOTALCMD_INC: the file manager's internal commands.
#include <iostream>
#include <string>

#include "cli/Cli.h"
#include "tc/Catalogue.h"

namespace mv::cli {

// Prints the command catalogue read from the given file, two spaces of indentation per level.
// Entries that came with an error are printed before it, and the exit code is then 1.
int cmdCommands(const Args& a) {
    if (a.positional.size() != 1) return usageError();
    const tc::Catalogue catalogue = tc::LoadTCinternalCommands(a.positional[0]);
    for (const auto& e : catalogue.entries)
        std::cout << std::string(static_cast<std::size_t>(e.indentation) * 2, ' ') << e.text << '\n';
    if (catalogue.error) {
        // Flushed so that the entries come out ahead of the error text.
        std::cout.flush();
        std::cerr << tc::CatalogueErrorText(*catalogue.error, a.positional[0]) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace mv::cli
