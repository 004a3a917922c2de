#pragma once
// Wine's registry files (system.reg and user.reg in a prefix): their text
// read into the string values of each key, and a file kept read while it
// does not change.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace mv::host {

// String values by folded key and folded value name.
using WineRegistryData = std::map<std::string, std::map<std::string, std::string>>;

// The string values of a registry file's text; lines Wine would not have
// written are skipped.
WineRegistryData parseWineRegistry(std::string_view text);

// A string value of read registry data; nullopt when the key or a string
// value of that name is missing. Key and value names are matched without
// regard to letter case; "" or "@" names the default value.
std::optional<std::string> findWineRegistryValue(const WineRegistryData& data, const std::string& key,
                                                 const std::string& valueName);

// The same, from a registry file's text.
std::optional<std::string> readWineRegistryValue(const std::string& regFileText, const std::string& key,
                                                 const std::string& valueName);

// A registry file as last read. Wine rewrites the files while it runs, so
// data() reads the file again unless its time stamp is unchanged and old
// enough that a later write would have moved it. A missing file has no values.
class WineRegistryFile {
public:
    explicit WineRegistryFile(std::filesystem::path file) : file_(std::move(file)) {}
    const WineRegistryData& data();

private:
    struct Snapshot {
        std::filesystem::file_time_type stamp{};
        std::uintmax_t size = 0;
        bool trusted = false;
        std::string text;
        WineRegistryData data;
    };
    std::filesystem::path file_;
    Snapshot last_;
};

}  // namespace mv::host
