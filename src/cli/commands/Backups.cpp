// menuvane-cli backups FILE [--dir]: the backup copies of a file, newest first.
#include <iostream>
#include <string>

#include "cli/Cli.h"
#include "core/Backup.h"
#include "core/IniFile.h"
#include "core/MenuDocument.h"

namespace mv::cli {

// Lists the stored copies of one file from the default backup folder, with time, size, item count
// and path. Each copy is loaded again to count the items of the section that --dir selects. Having
// no backups is a normal answer and exits 0.
int cmdBackups(const Args& a) {
    if (a.positional.size() != 1) return usageError();
    const std::string& file = a.positional[0];
    const BackupStore store(BackupStore::defaultFolder());
    const auto copies = store.list(file);
    if (copies.empty()) {
        std::cout << "No backups of " << file << " in " << store.folder() << '\n';
        return 0;
    }
    const std::string section = menuSectionOf(a.dir ? DirectoryMenuMode : StartMenuMode);
    std::cout << "Backups of " << file << " in " << store.folder() << " (items of [" << section
              << "]), newest first:\n";
    for (const BackupInfo& copy : copies) {
        auto [ini, status] = IniFile::load(copy.path);
        // A copy that fails to load is still listed, with "?" for its count.
        const std::string items = status ? std::to_string(CountMenuItems(ini, section)) : std::string("?");
        std::cout << copy.time << "  " << copy.size << " bytes  " << items << " items  " << copy.path << '\n';
    }
    return 0;
}

}  // namespace mv::cli
