#pragma once
// The user-editable list of parameter placeholders, section "ParametersList"
// of the settings file, and the three forms an entry takes:
//   stored value   "%P  inserts actual source path." (one or more blanks)
//   caption/line   "%P\tinserts actual source path." (one TAB; "-" a separator)
//   text field     "%P inserts actual source path."  (one blank)
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/IniFile.h"
#include "core/Result.h"

namespace mv::settings {

inline constexpr std::string_view ParametersListSection = "ParametersList";
// Read as the default, so that a missing key and this value both end the list.
inline constexpr std::string_view EndOfParametersList = "EndOfParametersList";

// "Parameter" + number.
std::string ParameterKey(int number);

// The 25 stored values of the default list, in order.
std::span<const std::string_view> DefaultParametersList();

// Writes the default list as Parameter1..Parameter25, leaving other keys of
// the section alone.
Status WriteDefaultParametersList(IniFile& ini);
Status WriteDefaultParametersList(const std::string& settingsFile);

// Stored values from Parameter1 on, up to the first missing key or the
// value "EndOfParametersList".
std::vector<std::string> ReadParameterEntries(const IniFile& ini);

// The popup captions of the stored list, in order (without the trailing
// separator and edit item, which the window adds). When the list has no
// first entry the default list is written first. `status` tells whether the
// file could be read and, when needed, written.
std::vector<std::string> ReadParametersList(const std::string& settingsFile, Status* status = nullptr);
// Same on a loaded file; true when the default list was written into it
// (the caller then saves it).
std::vector<std::string> ReadParametersList(IniFile& ini, bool* wroteDefaults = nullptr);

// A stored value that, trimmed, is "-" or "separator" in any letter case.
bool IsParameterSeparator(std::string_view stored);

// Stored value -> popup caption: "-" for a separator, else the trimmed text
// before the first blank, a TAB, the trimmed text after it.
std::string ParameterCaption(std::string_view stored);
// Default list value -> editor list line (a separator becomes "-" and a TAB).
std::string DefaultListLine(std::string_view stored);
// Editor text field -> list line: split at the first blank, joined by a TAB.
std::string ListLineFromText(std::string_view text);
// List line -> text field, and list line -> stored value: split at the first
// TAB, joined by one blank ("-" becomes "- ", which reads as a separator).
std::string TextFromListLine(std::string_view line);
std::string StoredValueFromListLine(std::string_view line);
// The placeholder a caption inserts: its text before the first TAB.
std::string PlaceholderOfCaption(std::string_view caption);

// The editor's OK: the section replaced by these list lines as
// Parameter1..ParameterN (one read, one write).
Status WriteParametersList(const std::string& settingsFile, const std::vector<std::string>& listLines);

}  // namespace mv::settings
