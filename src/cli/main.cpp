// menuvane-cli: the menu document from a terminal, for scripts and backups.
// This file reads the command line and hands it to the subcommand's file
// under commands/.
#include <iostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "core/LargeAllocator.h"
#include "host/CodePages.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <filesystem>

#include "core/FilePath.h"

namespace {
// The arguments as UTF-8 from the system's UTF-16 command line: file names
// need not fit the ANSI code page that argv is given in.
std::vector<std::string> utf8Arguments() {
    std::vector<std::string> args;
    int count = 0;
    if (wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) args.push_back(mv::pathToUtf8(std::filesystem::path(wide[i])));
        ::LocalFree(wide);
    }
    return args;
}
}  // namespace
#endif

int main(int argc, char** argv) {
    using namespace mv::cli;
    // Each command builds its document from nothing and ends: its heap is best grown in huge pages.
    mv::preferHugePagesForTheHeap();
#ifdef _WIN32
    std::vector<std::string> args = utf8Arguments();
    std::vector<char*> pointers;
    for (auto& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    if (!args.empty()) {
        argc = static_cast<int>(args.size());
        argv = pointers.data();
    }
#endif
    // --settings FILE and --codepage N, before the command.
    std::vector<char*> rest(argv, argv + argc);
    unsigned codePage = 0;
    while (rest.size() >= 3) {
        const std::string option = rest[1];
        if (option == "--settings") {
            settingsFileOverride = rest[2];
        } else if (option == "--codepage") {
            const std::string number = rest[2];
            codePage = number.find_first_not_of("0123456789") == std::string::npos && number.size() <= 5
                           ? static_cast<unsigned>(std::stoul(number))
                           : 0;
            if (codePage == 0 || !mv::host::loadCodePage(codePage)) {
                std::cerr << "menuvane-cli: code page \"" << number << "\" is not available here\n";
                return 2;
            }
        } else {
            break;
        }
        rest.erase(rest.begin() + 1, rest.begin() + 3);
    }
    // 8-bit files are read in the code page the file manager's process has.
    mv::host::useCodePage(codePage);
    argc = static_cast<int>(rest.size());
    argv = rest.data();
    if (argc < 2) return usageError();
    const std::string command = argv[1];
    if (command == "show") return cmdShow(parseArgs(argc, argv, 2));
    if (command == "check") return cmdCheck(parseArgs(argc, argv, 2));
    if (command == "copy-menu") return cmdCopyMenu(parseArgs(argc, argv, 2));
    if (command == "ini") return cmdIni(argc, argv);
    if (command == "commands") return cmdCommands(parseArgs(argc, argv, 2));
    if (command == "export-inc") return cmdExportInc(parseArgs(argc, argv, 2));
    if (command == "locate") return cmdLocate(argc == 2);
    if (command == "backups") return cmdBackups(parseArgs(argc, argv, 2));
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << Usage;
        return 0;
    }
    return usageError();
}
