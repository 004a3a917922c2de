#pragma once
// A menu document wired to this machine's platform, for the subcommands that
// read a menu file.
#include <memory>
#include <string>

#include "cli/CliHost.h"
#include "core/Backup.h"
#include "core/IniFile.h"
#include "core/MenuDocument.h"
#include "host/Platform.h"
#include "tc/TargetResolver.h"

namespace mv::cli {

// For commands that only move menus: every target counts as found, so no
// file is looked up for a link status nobody sees.
class NoLinkStatus : public TargetLookup {
public:
    explicit NoLinkStatus(TargetLookup& paths) : paths_(paths) {}
    std::string resolveCommandTarget(const std::string& target, bool) override { return target; }
    std::string expandSettingsPath(const std::string& path) override {
        return paths_.expandSettingsPath(path);
    }

private:
    TargetLookup& paths_;
};

// A document wired to this machine's platform, for one file and mode.
struct Session {
    CliHost host;
    std::unique_ptr<host::Platform> platform = host::makeSystemPlatform();
    tc::TargetResolver resolver{*platform};
    NoLinkStatus noLinkStatus{resolver};
    const bool linkStatus;
    MenuDocument doc;
    BackupStore backups{BackupStore::defaultFolder()};

    explicit Session(bool directoryMenu, bool withLinkStatus = true)
        : linkStatus(withLinkStatus),
          doc(host, withLinkStatus ? static_cast<TargetLookup&>(resolver) : noLinkStatus) {
        host.platform = platform.get();
        doc.setProgramMode(directoryMenu ? DirectoryMenuMode : StartMenuMode);
        doc.look.rootCaption =
            directoryMenu ? "Total Commander Directory Menu" : "Total Commander Start Menu";
        doc.backups = &backups;
    }

    // The file read last, as it was read.
    IniFile lastRead;

    // Reads the menu of a file given as a host path; false when it has none.
    bool read(const std::string& file);
};

}  // namespace mv::cli
