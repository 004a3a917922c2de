#pragma once
// Where the file manager's files are, found as the editor finds them, and
// the editor's settings file.
#include <string>

#include "host/Platform.h"
#include "tc/TargetResolver.h"

namespace mv::cli {

// The settings file the editor uses: the editor finds it from its own folder,
// which is this program's when both are installed together, and the build
// folder's editor when run from a build.
std::string editorSettingsFile(const host::Platform& platform);

struct Located {
    std::string path;        // empty when not found
    std::string where;       // environment, registry, remembered
    std::string installDir;  // the installation folder as located
};

// Totalcmd.inc, and which step found it.
Located locateInc(const host::Platform& platform);
// wincmd.ini, and which step found it.
Located locateIni(const host::Platform& platform);
// Totalcmd.inc as a Windows path; empty when not found.
std::string locateTotalcmdInc(const host::Platform& platform);

// %COMMANDER_PATH% and friends, as the file manager sets them for what it starts.
void useCommanderContext(tc::TargetResolver& resolver, const host::Platform& platform,
                         const std::string& iniFile);

}  // namespace mv::cli
