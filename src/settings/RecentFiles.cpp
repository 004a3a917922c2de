/*
 * Maintains a most-recent-first list of paths, held in the settings context and mirrored in one
 * section of the settings file. The list operations work in memory with positions counted from 1.
 * The context functions change the list first and then load, alter and save the file, so the
 * in-memory change stands even when the file step fails.
 */
#include "settings/RecentFiles.h"

#include "core/Text.h"

namespace mv::settings {

std::string RecentFilesKey(int position) {
    return "RecentFiles" + std::to_string(position);
}

void LoadRecentFiles(const IniFile& ini, const std::string& section, RecentFileList& list) {
    // A missing key reads as "", so each position is assigned and no entry of the previous list
    // stays behind.
    for (int i = 1; i <= RecentFileCount; ++i) list[i] = ini.read(section, RecentFilesKey(i), "");
}

Status SaveRecentFiles(IniFile& ini, const std::string& section, const RecentFileList& list) {
    Status result;
    for (int i = 1; i <= RecentFileCount; ++i) {
        Status s = ini.write(section, RecentFilesKey(i), std::string_view(list[i]));
        if (!s && result) result = s;
    }
    return result;
}

void PutRecentFileFirst(RecentFileList& list, const std::string& path) {
    if (path.empty()) return;
    int last = RecentFileCount;  // the position that is overwritten
    for (int i = 1; i <= RecentFileCount; ++i) {
        if (equalsIgnoreCase(list[i], path)) {
            last = i;
            break;
        }
    }
    // Runs downward so that each entry is copied before it is overwritten. Moving C up in A, B, C,
    // D gives last = 3: position 3 takes B, position 2 takes A, C goes first, and D stays at 4.
    for (int i = last; i > 1; --i) list[i] = list[i - 1];
    list[1] = path;
}

void RemoveRecentFile(RecentFileList& list, int position) {
    if (position < 1 || position > RecentFileCount) return;
    list[position].clear();
    RecentFileList closed;
    int n = 0;
    for (const auto& entry : list)
        if (!entry.empty()) closed[++n] = entry;
    list = closed;
}

namespace {

// Loads the settings file, applies `change` and saves it: one read, one write.
template <class Change>
Status updateSettingsFile(const std::string& file, Change change) {
    auto [ini, status] = IniFile::load(file);
    if (!status) return status;  // never overwrite a file that could not be read
    Status changed = change(ini);
    Status saved = ini.save(file);
    // The file is saved even when the change failed in part, and the change's error is the one
    // returned.
    return changed ? saved : changed;
}

}  // namespace

Status LoadRecentFiles(SettingsContext& ctx) {
    auto [ini, status] = IniFile::load(ctx.strSettingsFile);
    LoadRecentFiles(ini, ctx.strSettingsSection, ctx.strRecentFiles);
    return status;
}

Status SaveRecentFiles(const SettingsContext& ctx) {
    return updateSettingsFile(ctx.strSettingsFile, [&](IniFile& ini) {
        return SaveRecentFiles(ini, ctx.strSettingsSection, ctx.strRecentFiles);
    });
}

Status AddRecentFile(SettingsContext& ctx, const std::string& path) {
    if (path.empty()) return Status::success();
    PutRecentFileFirst(ctx.strRecentFiles, path);
    return SaveRecentFiles(ctx);
}

Status DropMissingRecentFile(SettingsContext& ctx, int position) {
    // A position out of range removes nothing, but the list is still saved and read back.
    RemoveRecentFile(ctx.strRecentFiles, position);
    Status saved = SaveRecentFiles(ctx);
    // The list is read back, so it shows what the file now holds.
    Status loaded = LoadRecentFiles(ctx);
    return saved ? loaded : saved;
}

Status ClearRecentFiles(SettingsContext& ctx) {
    ctx.strRecentFiles = RecentFileList();
    auto [ini, status] = IniFile::load(ctx.strSettingsFile);
    if (!status) return status;
    // With no settings file there is nothing to delete, and returning here avoids creating one.
    if (!ini.exists()) return Status::success();
    ini.deleteSection(ctx.strSettingsSection);
    return ini.save(ctx.strSettingsFile);
}

std::string RecentFileCaption(int position, const std::string& path) {
    std::string caption = "&" + std::to_string(position) + " ";
    for (char c : path) {
        // Position 2 with "C:\A&B" gives "&2 C:\A&&B": the digit is the access key and the path
        // shows a single "&".
        if (c == '&') caption += '&';
        caption += c;
    }
    return caption;
}

std::string MissingRecentFileText(const MessageTable& messages, const std::string& path) {
    return MessageText(messages, TextId::CannotFindFile) + " \n" + path + "\n\n" +
           MessageText(messages, TextId::VerifyPathAndName);
}

}  // namespace mv::settings
