#pragma once
// Watches the files the open menu comes from and tells, once a burst of
// writes has settled, that another program changed one of them. The file
// manager writes a new file and renames it over the old one, which ends a
// watch on the file itself: the folders are watched too and the files are
// armed again after every change. The program's own saves are made known
// (acceptCurrentState) and are no change.
#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

namespace mv::ui {

class FileWatch : public QObject {
    Q_OBJECT
public:
    explicit FileWatch(QObject* parent = nullptr);

    // Watches these host paths from their state now; empty and repeated ones
    // are left out. An empty list stops watching.
    void watch(const QStringList& files);
    QStringList files() const;
    // The file (host path) as it is now is its known state: the program wrote it.
    // Only that one: another file's change waiting to be told is still told.
    void acceptCurrentState(const QString& file);
    // While this says no (a dialog is open, a save is running), a change waits.
    void setReady(std::function<bool()> ready) { ready_ = std::move(ready); }
    // How long the files must stay quiet before a change is told.
    void setSettleTime(int milliseconds) { settle_.setInterval(milliseconds); }

signals:
    // One or more files differ from their known state; they are the known state now.
    void changedOnDisk(const QStringList& files);

private:
    struct Stamp {
        bool exists = false;
        std::uintmax_t size = 0;
        std::int64_t modified = 0;  // nanoseconds of the file's clock
        std::uint64_t fileId = 0;   // a file renamed over the old one is another file
        bool operator==(const Stamp&) const = default;
    };
    struct Watched {
        QString path;
        Stamp known;
    };
    static Stamp stampOf(const QString& path);
    void rearm();
    void check();

    QFileSystemWatcher watcher_;
    QTimer settle_;
    std::vector<Watched> files_;
    std::function<bool()> ready_;
};

}  // namespace mv::ui
