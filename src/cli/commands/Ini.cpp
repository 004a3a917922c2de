// menuvane-cli ini get|set|delete-section: one key or section of an ini file.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Cli.h"
#include "core/IniFile.h"
#include "core/Profile.h"

namespace mv::cli {

// Reads, writes or deletes in one ini file, using the raw arguments after the operation: file,
// section, then key and value where they apply. A wrong operation or argument count ends in the
// usage error before anything is written.
int cmdIni(int argc, char** argv) {
    if (argc < 3) return usageError();
    const std::string op = argv[2];
    std::vector<std::string> p(argv + 3, argv + argc);
    if (op == "get" && (p.size() == 3 || p.size() == 4)) {
        auto [ini, status] = IniFile::load(p[0]);
        if (!status) {
            std::cerr << status.error << '\n';
            return 1;
        }
        std::cout << ini.read(p[1], p[2], p.size() == 4 ? p[3] : std::string()) << '\n';
        return 0;
    }
    Status st;
    // Three arguments pass no value at all, while a fourth that is empty passes an empty string:
    // the two stay distinct.
    if (op == "set" && (p.size() == 3 || p.size() == 4))
        st = WriteIniKey(p[1], p[2], p.size() == 4 ? std::optional<std::string_view>(p[3]) : std::nullopt,
                         p[0]);
    else if (op == "delete-section" && p.size() == 2)
        st = DeleteIniSection(p[1], p[0]);
    else
        return usageError();
    if (!st) {
        std::cerr << st.error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace mv::cli
