// The Wine registry file reader (system.reg / user.reg text). The first line
// of the input names the key and value looked up ("key|value"), the rest is
// the file; the lookups the program itself makes are tried as well.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/WineRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string query = newline == std::string::npos ? std::string() : input.substr(0, newline);
    const std::string text = newline == std::string::npos ? input : input.substr(newline + 1);
    const std::size_t bar = query.find('|');
    (void)mv::host::readWineRegistryValue(text, query.substr(0, bar),
                                          bar == std::string::npos ? std::string() : query.substr(bar + 1));
    (void)mv::host::readWineRegistryValue(text, "Software\\Ghisler\\Total Commander", "InstallDir");
    (void)mv::host::readWineRegistryValue(text, "Software\\Ghisler\\Total Commander", "IniFileName");
    (void)mv::host::readWineRegistryValue(
        text, "System\\CurrentControlSet\\Control\\Session Manager\\Environment", "windir");
    (void)mv::host::readWineRegistryValue(text, "Software\\Wine", "@");
    return 0;
}
