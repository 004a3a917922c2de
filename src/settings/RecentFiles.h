#pragma once
// The recent-files list of a mode: keys "RecentFiles1" to "RecentFiles8" in
// the mode's section of the settings file. Every change is written at once.
#include <string>
#include <string_view>

#include "core/IniFile.h"
#include "core/Result.h"
#include "settings/BuiltinTexts.h"
#include "settings/SettingsContext.h"

namespace mv::settings {

// "RecentFiles" + position.
std::string RecentFilesKey(int position);

// --- on a loaded settings file (one read, one write per user action) -------
void LoadRecentFiles(const IniFile& ini, const std::string& section, RecentFileList& list);
// All eight keys, empty positions as empty values. Fails on the first key
// the file refuses (the others are still written).
Status SaveRecentFiles(IniFile& ini, const std::string& section, const RecentFileList& list);

// --- list operations, no file ----------------------------------------------
// Puts path at position 1 with the letter case given. An entry equal to it
// without regard to letter case is moved up (positions above it shift down
// one); otherwise every entry shifts down and position 8 falls off. An empty
// path changes nothing.
void PutRecentFileFirst(RecentFileList& list, const std::string& path);
// Empties a position and closes the gap: the remaining entries keep their
// order at positions 1 to n.
void RemoveRecentFile(RecentFileList& list, int position);

// --- the operations of the window, on ctx.strRecentFiles and the file ------
// Reads the mode's eight keys (missing keys give "").
Status LoadRecentFiles(SettingsContext& ctx);
Status SaveRecentFiles(const SettingsContext& ctx);
// After a menu file has been read or saved: to the top, then saved.
Status AddRecentFile(SettingsContext& ctx, const std::string& path);
// After an entry was found missing (the caller has shown
// MissingRecentFileText): removed, saved and read back.
Status DropMissingRecentFile(SettingsContext& ctx, int position);
// Clear List: every position emptied and the mode's whole section deleted
// from the settings file; its other settings are written again by the next
// SaveSettings.
Status ClearRecentFiles(SettingsContext& ctx);

// Caption of a filled position in the menus: "&", the digit, a blank and the
// path, its own "&" doubled so that they show instead of marking access keys.
std::string RecentFileCaption(int position, const std::string& path);
// CannotFindFile, a blank, a line feed, the path, two line feeds, VerifyPathAndName.
std::string MissingRecentFileText(const MessageTable& messages, const std::string& path);

}  // namespace mv::settings
