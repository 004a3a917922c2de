#include "core/Profile.h"

#include "core/IniFile.h"

namespace mv {

std::string ReadIniKey(std::string_view section, std::string_view key, std::string_view defaultValue,
                       const std::string& file) {
    auto [ini, status] = IniFile::load(file);
    (void)status;  // an unreadable file reads like a missing one
    return ini.read(section, key, defaultValue);
}

Status WriteIniKey(std::string_view section, std::string_view key, std::optional<std::string_view> value,
                   const std::string& file) {
    auto [ini, status] = IniFile::load(file);
    if (!status) return status;
    if (auto s = ini.write(section, key, value); !s) return s;
    return ini.save(file);
}

Status DeleteIniSection(std::string_view section, const std::string& file) {
    auto [ini, status] = IniFile::load(file);
    if (!status) return status;
    if (!ini.exists()) return Status::success();
    ini.deleteSection(section);
    return ini.save(file);
}

}  // namespace mv
