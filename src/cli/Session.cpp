#include "cli/Session.h"

#include <iostream>

#include "cli/Locating.h"

namespace mv::cli {

bool Session::read(const std::string& file) {
    auto [ini, status] = IniFile::load(file);
    if (!status) {
        std::cerr << status.error << '\n';
        return false;
    }
    if (!ini.exists()) {
        std::cerr << "Cannot find " << file << '\n';
        return false;
    }
    doc.resetCounters();
    doc.strCurrentFile = file;
    // A menu kept in another file may name it with the file manager's variables.
    if (linkStatus || RedirectionOf(ini, doc.strSection)) useCommanderContext(resolver, *platform, file);
    const bool loaded = doc.ReadStartMenu(ini, file).loaded;
    if (!doc.strMenuFile.empty())
        std::cerr << "[" << doc.strSection << "] is kept in " << doc.strMenuFile << '\n';
    lastRead = std::move(ini);
    return loaded;
}

}  // namespace mv::cli
