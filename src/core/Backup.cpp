/*
 * Writes timestamped copies of a file's bytes into one folder, finds them again by name and
 * deletes the oldest. A copy's name carries all that is known about it: the file name, a local
 * time stamp and a hash of the resolved path, so list() needs no index and reads the folder
 * afresh. backupOnce() goes through backup(), which writes the copy first and then uses list() to
 * prune. Only the set of files already copied is held in memory, so it starts empty with each
 * store.
 */
#include "core/Backup.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "core/AtomicFile.h"
#include "core/ReasonText.h"

namespace mv {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Suffix = ".bak";

// Symbolic links are resolved as far as the path exists, so a file that is not there yet still
// gets a stable key. Both the tag and done_ rely on this: two spellings of one path must come out
// the same.
std::string canonicalOf(const std::string& hostPath) {
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(hostPath, ec);
    return ec ? fs::absolute(hostPath, ec).lexically_normal().string() : canonical.string();
}

// Eight hex digits of FNV-1a over the full path.
std::string tagOf(const std::string& hostPath) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : canonicalOf(hostPath)) hash = (hash ^ c) * 16777619u;
    static const char* digits = "0123456789abcdef";
    std::string tag(8, '0');
    // Filled from the last digit back, the lowest four bits first, so leading zeros stay: a hash
    // of 0x1A2B gives "00001a2b".
    for (int i = 7; i >= 0; --i, hash >>= 4) tag[static_cast<std::size_t>(i)] = digits[hash & 15u];
    return tag;
}

// "20261213-161530-123": sorts as it happened.
std::string stampNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    char ms[8];
    // The zero padding keeps every stamp 19 characters long (7 ms gives "-007"), which
    // readableTime() checks and the sorting by text in list() depends on.
    std::snprintf(ms, sizeof ms, "-%03d", static_cast<int>(millis));
    return std::string(text) + ms;
}

// "YYYY-MM-DD HH:MM:SS" from a stamp; empty when it is not one.
std::string readableTime(std::string_view stamp) {
    // Eight digits, a dash, six digits, a dash and three digits make 19. Only the shape is
    // checked, not whether month or hour is in range; "20261213-161530-123" gives "2026-12-13
    // 16:15:30", the milliseconds dropped.
    if (stamp.size() != 19 || stamp[8] != '-' || stamp[15] != '-') return {};
    for (std::size_t i : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 16, 17, 18})
        if (stamp[i] < '0' || stamp[i] > '9') return {};
    return std::string(stamp.substr(0, 4)) + "-" + std::string(stamp.substr(4, 2)) + "-" +
           std::string(stamp.substr(6, 2)) + " " + std::string(stamp.substr(9, 2)) + ":" +
           std::string(stamp.substr(11, 2)) + ":" + std::string(stamp.substr(13, 2));
}

}  // namespace

BackupStore::BackupStore(std::string folder) : folder_(std::move(folder)) {}

std::string BackupStore::defaultFolder(const Environment& environment) {
    auto env = [&](const char* name) -> std::optional<std::string> {
        std::optional<std::string> value;
        if (environment) {
            value = environment(name);
        } else if (const char* v = std::getenv(name)) {
            value = std::string(v);
        }
        // A variable set to nothing counts as not set, so the next choice is tried.
        if (value && value->empty()) return std::nullopt;
        return value;
    };
#ifdef _WIN32
    if (auto appData = env("APPDATA")) return (fs::path(*appData) / "menuvane" / "backups").string();
#else
    // A relative path here is passed over in favour of HOME, since it would depend on the current
    // directory.
    if (auto state = env("XDG_STATE_HOME"); state && fs::path(*state).is_absolute())
        return (fs::path(*state) / "menuvane" / "backups").string();
    if (auto home = env("HOME"))
        return (fs::path(*home) / ".local" / "state" / "menuvane" / "backups").string();
#endif
    // backup() answers an empty folder with a failure status.
    return {};
}

Status BackupStore::backupOnce(const std::string& hostPath, std::string_view bytes) {
    const std::string key = canonicalOf(hostPath);
    if (done_.count(key)) return Status::success();
    Status status = backup(hostPath, bytes);
    // Recorded only on success, so after a failed copy the next call tries again.
    if (status) done_.insert(key);
    return status;
}

Status BackupStore::backup(const std::string& hostPath, std::string_view bytes) {
    if (folder_.empty())
        return Status::failure(
            ReasonText(TextId::NoBackupFolder, "No folder for backups is known (HOME is not set)"));
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec)
        return Status::failure(ReasonText(TextId::CannotCreateBackupFolder,
                                          "Cannot create the backup folder \"%1\": %2",
                                          {folder_, ec.message()}));
    // Copies of settings may hold passwords: the folder is the user's alone.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace, ec);

    const std::string name = fs::path(hostPath).filename().string();
    const std::string tag = tagOf(hostPath);
    std::string copy;
    // Two copies within one millisecond would share a name, and the second would replace the
    // first; each turn takes a new stamp until the name is free.
    for (int attempt = 0; attempt < 100; ++attempt) {
        copy = (fs::path(folder_) / (name + "." + stampNow() + "." + tag + std::string(Suffix))).string();
        if (!fs::exists(copy, ec)) break;
    }
    // Leaving here on failure means no older copy is deleted unless a new one has been written.
    if (Status written = writeFileAtomically(copy, bytes); !written) return written;

    const std::vector<BackupInfo> all = list(hostPath);
    // The list is newest first and already holds the copy just written: with 21 copies only
    // all[20] goes. A copy that cannot be deleted does not make the backup fail.
    for (std::size_t i = Keep; i < all.size(); ++i) fs::remove(all[i].path, ec);
    return Status::success();
}

std::vector<BackupInfo> BackupStore::list(const std::string& hostPath) const {
    std::vector<std::pair<std::string, BackupInfo>> found;  // stamp, copy
    const std::string prefix = fs::path(hostPath).filename().string() + ".";
    const std::string ending = "." + tagOf(hostPath) + std::string(Suffix);
    std::error_code ec;
    // A missing or unreadable folder sets ec at once and gives an empty list; an error midway ends
    // the loop with what was found so far.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        // The name must be longer than both parts together, so they cannot overlap and the length
        // taken for the stamp below stays above zero.
        if (file.size() <= prefix.size() + ending.size() || !file.starts_with(prefix) ||
            !file.ends_with(ending))
            continue;
        const std::string stamp = file.substr(prefix.size(), file.size() - prefix.size() - ending.size());
        const std::string time = readableTime(stamp);
        std::error_code sizeError;
        // The prefix for "a" also fits copies of "a.b"; what is left between prefix and ending is
        // then no stamp, and the file is skipped.
        if (time.empty() || !it->is_regular_file(sizeError)) continue;
        found.push_back({stamp, BackupInfo{it->path().string(), time, it->file_size(sizeError)}});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<BackupInfo> out;
    for (auto& [stamp, info] : found) out.push_back(std::move(info));
    return out;
}

}  // namespace mv
