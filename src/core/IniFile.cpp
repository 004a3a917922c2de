#include "core/IniFile.h"

namespace mv {

// Placeholder until the profile parser lands.
IniFile::IniFile() = default;
IniFile IniFile::fromBytes(std::string_view) { return {}; }
std::string IniFile::toBytes() const { return {}; }
std::pair<IniFile, Status> IniFile::load(const std::string&) { return {IniFile{}, Status::success()}; }
Status IniFile::save(const std::string&) const { return Status::failure("not implemented"); }
bool IniFile::exists() const { return exists_; }
IniEncoding IniFile::encoding() const { return encoding_; }
std::string IniFile::read(std::string_view, std::string_view, std::string_view d) const { return std::string(d); }
std::optional<std::string> IniFile::value(std::string_view, std::string_view) const { return std::nullopt; }
bool IniFile::hasSection(std::string_view) const { return false; }
Status IniFile::write(std::string_view, std::string_view, std::optional<std::string_view>) { return Status::success(); }
void IniFile::deleteSection(std::string_view) {}
Status IniFile::replaceSection(std::string_view, const std::vector<std::pair<std::string, std::string>>&) {
    return Status::success();
}
Status validateIniWrite(std::string_view, std::string_view, std::optional<std::string_view>) { return Status::success(); }

}  // namespace mv
