#include "core/Profile.h"

#include "core/IniFile.h"

namespace mv {

std::string ReadIniKey(std::string_view section, std::string_view key, std::string_view defaultValue,
                       const std::string& file) {
    auto [ini, status] = IniFile::load(file);
    (void)status;  // an unreadable file reads like a missing one
    return ini.read(section, key, defaultValue);
}

// A call that changes nothing (removing a key that is not there) leaves the
// file alone and creates no file.
Status WriteIniKey(std::string_view section, std::string_view key, std::optional<std::string_view> value,
                   const std::string& file) {
    if (Status valid = validateIniWrite(section, key, value); !valid) return valid;
    auto [ini, status] = IniFile::load(file);
    if (!status) return status;
    if (Status s = ini.write(section, key, value); !s) return s;
    return ini.modified() ? ini.save(file) : Status::success();
}

Status DeleteIniSection(std::string_view section, const std::string& file) {
    auto [ini, status] = IniFile::load(file);
    if (!status) return status;
    ini.deleteSection(section);
    return ini.modified() ? ini.save(file) : Status::success();
}

}  // namespace mv
