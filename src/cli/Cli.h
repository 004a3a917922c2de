#pragma once
// What the subcommands of menuvane-cli share: the usage text, the arguments
// and the settings file to use; one entry point per subcommand, each in its
// own file under commands/.
#include <string>
#include <vector>

namespace mv::cli {

extern const char* const Usage;

// The editor's settings file, as `--settings` gave it; empty: the one the
// editor uses.
extern std::string settingsFileOverride;

struct Args {
    std::vector<std::string> positional;
    bool dir = false;
    bool json = false;
    bool all = false;
    bool codes = false;
};

// The arguments from argv[first] on.
Args parseArgs(int argc, char** argv, int first);

// Prints the usage to standard error and gives the exit code for a command
// line that is not understood.
int usageError();

int cmdShow(const Args& a);
// The broken links: status 1 when there is any, 0 when there is none.
int cmdCheck(const Args& a);
int cmdCopyMenu(const Args& a);
int cmdIni(int argc, char** argv);
int cmdCommands(const Args& a);
int cmdExportInc(const Args& a);
int cmdLocate(bool argsOk);
int cmdBackups(const Args& a);

}  // namespace mv::cli
