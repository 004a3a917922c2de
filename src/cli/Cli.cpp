/*
 * Holds what the subcommands share: the usage text, the settings file override, and the splitting
 * of a command line into flags and positional arguments.
 */
#include "cli/Cli.h"

#include <iostream>

namespace mv::cli {

// The extern declaration in Cli.h gives this const pointer external linkage; without that include
// it would be private to this file.
const char* const Usage =
    "usage: menuvane-cli show FILE [--dir] [--json]\n"
    "       menuvane-cli check FILE [--dir] [--json]\n"
    "       menuvane-cli copy-menu SOURCE DEST [--dir]\n"
    "       menuvane-cli ini get FILE SECTION KEY [DEFAULT]\n"
    "       menuvane-cli ini set FILE SECTION KEY [VALUE]\n"
    "       menuvane-cli ini delete-section FILE SECTION\n"
    "       menuvane-cli commands TOTALCMD_INC\n"
    "       menuvane-cli export-inc WINCMD_INI [TOTALCMD_INC] [--all] [--codes]\n"
    "       menuvane-cli locate\n"
    "       menuvane-cli backups FILE [--dir]\n"
    "check lists every broken link (caption, menu, target, why; --json: an array of\n"
    "{key, caption, path, target, reason}); status 1 when there is any or the file\n"
    "cannot be read, 0 when there is none.\n"
    "Before the first change of a file, a copy of it goes to the backups.\n"
    "--settings FILE before the command names the editor's settings file to use\n"
    "(default: the one the editor uses).\n"
    "--codepage N before the command reads and writes 8-bit files in Windows code\n"
    "page N (1250-1258, 874, 932, 936, 949, 950; default: the system's, which under\n"
    "Wine follows LC_ALL, LC_CTYPE or LANG).\n";

// Read afresh by editorSettingsFile at each call, so it has to be set before anything is located.
std::string settingsFileOverride;

// Flags may stand before, between or after the positional arguments. An unknown option such as
// "--foo" is not refused here but lands in positional, in its original order.
Args parseArgs(int argc, char** argv, int first) {
    Args a;
    for (int i = first; i < argc; ++i) {
        const std::string s = argv[i];
        if (s == "--dir")
            a.dir = true;
        else if (s == "--json")
            a.json = true;
        else if (s == "--all")
            a.all = true;
        else if (s == "--codes")
            a.codes = true;
        else
            a.positional.push_back(s);
    }
    return a;
}

// Status 2 keeps a misunderstood command line apart from the 1 that check gives for broken links.
int usageError() {
    std::cerr << Usage;
    return 2;
}

}  // namespace mv::cli
