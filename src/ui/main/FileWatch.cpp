#include "ui/main/FileWatch.h"

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace mv::ui {

FileWatch::FileWatch(QObject* parent) : QObject(parent) {
    // A save by another program comes as several signals (new file, rename,
    // attributes): one look once they have stopped.
    settle_.setSingleShot(true);
    settle_.setInterval(300);
    connect(&settle_, &QTimer::timeout, this, &FileWatch::check);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
}

void FileWatch::watch(const QStringList& files) {
    settle_.stop();
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    files_.clear();
    for (const QString& file : files) {
        if (file.isEmpty()) continue;
        const QString path = QFileInfo(file).absoluteFilePath();
        if (this->files().contains(path)) continue;
        files_.push_back({path, stampOf(path)});
    }
    rearm();
}

QStringList FileWatch::files() const {
    QStringList paths;
    for (const Watched& w : files_) paths << w.path;
    return paths;
}

void FileWatch::acceptCurrentState(const QString& file) {
    const QString path = QFileInfo(file).absoluteFilePath();
    for (Watched& w : files_)
        if (w.path == path) w.known = stampOf(w.path);
    rearm();
}

FileWatch::Stamp FileWatch::stampOf(const QString& path) {
    Stamp stamp;
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return stamp;
    stamp.exists = true;
    stamp.size = static_cast<std::uintmax_t>(info.st_size);
    stamp.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.fileId = static_cast<std::uint64_t>(info.st_ino);
#else
    const std::filesystem::path p(path.toStdWString());
    std::error_code error;
    if (!std::filesystem::is_regular_file(p, error)) return stamp;
    stamp.exists = true;
    stamp.size = std::filesystem::file_size(p, error);
    stamp.modified = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::filesystem::last_write_time(p, error).time_since_epoch())
                         .count();
#endif
    return stamp;
}

// The watch on a file ends when the file is replaced; the folder's watch
// sees the new one come, and the file is watched again.
void FileWatch::rearm() {
    const QStringList armed = watcher_.files();
    if (!armed.isEmpty()) watcher_.removePaths(armed);
    QStringList folders;
    for (const Watched& w : files_) {
        const QFileInfo info(w.path);
        if (info.exists()) watcher_.addPath(w.path);
        const QString folder = info.absolutePath();
        if (!folders.contains(folder) && QFileInfo(folder).isDir()) folders << folder;
    }
    for (const QString& folder : folders)
        if (!watcher_.directories().contains(folder)) watcher_.addPath(folder);
}

void FileWatch::check() {
    if (ready_ && !ready_()) {
        settle_.start();
        return;
    }
    rearm();
    QStringList changed;
    for (Watched& w : files_) {
        const Stamp now = stampOf(w.path);
        // A file gone is one being replaced, or one a save will ask about: wait for it to come back.
        if (!now.exists || now == w.known) continue;
        w.known = now;
        changed << w.path;
    }
    if (!changed.isEmpty()) emit changedOnDisk(changed);
}

}  // namespace mv::ui
