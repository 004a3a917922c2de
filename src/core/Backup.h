#pragma once
// Copies of the user's files taken before this program first replaces them in
// a run, kept in a folder of the user's own: "<file name>.<time>.<tag>.bak",
// the tag telling apart files of the same name in different folders. The
// newest BackupStore::Keep copies of each file are kept.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"

namespace mv {

struct BackupInfo {
    std::string path;  // host path of the copy
    std::string time;  // "YYYY-MM-DD HH:MM:SS", local time of the copy
    std::uintmax_t size = 0;
};

class BackupStore {
public:
    static constexpr std::size_t Keep = 20;

    explicit BackupStore(std::string folder);

    // %APPDATA%\menuvane\backups on Windows; elsewhere
    // $XDG_STATE_HOME/menuvane/backups, else ~/.local/state/menuvane/backups.
    // Empty when none of these variables is set.
    using Environment = std::function<std::optional<std::string>(const std::string&)>;
    static std::string defaultFolder(const Environment& environment = {});

    const std::string& folder() const { return folder_; }

    // Keeps bytes (the file at hostPath as it is on disk) as a copy, unless a
    // copy of that file was made by this store already.
    Status backupOnce(const std::string& hostPath, std::string_view bytes);
    // Keeps a copy now and drops the oldest beyond Keep.
    Status backup(const std::string& hostPath, std::string_view bytes);

    // The copies of a file, newest first.
    std::vector<BackupInfo> list(const std::string& hostPath) const;

private:
    std::string folder_;
    std::set<std::string> done_;
};

}  // namespace mv
