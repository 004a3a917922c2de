#pragma once
// The three profile operations, each one read (and at most one write) of the
// file. Paths are host paths; mapping from Windows paths is the caller's.
#include <optional>
#include <string>
#include <string_view>

#include "core/Result.h"

namespace mv {

std::string ReadIniKey(std::string_view section, std::string_view key, std::string_view defaultValue,
                       const std::string& file);

// nullopt ("no value at all") removes the key.
Status WriteIniKey(std::string_view section, std::string_view key, std::optional<std::string_view> value,
                   const std::string& file);

Status DeleteIniSection(std::string_view section, const std::string& file);

}  // namespace mv
