#include "ui/main/MainFileState.h"

#include <QFileInfo>

namespace mv::ui {

FileFingerprint FileFingerprint::of(const QString& hostPath, IniFile content) {
    FileFingerprint f;
    f.known = true;
    const QFileInfo info(hostPath);
    f.exists = info.exists();
    if (f.exists) {
        f.size = info.size();
        f.modifiedMs = info.lastModified().toMSecsSinceEpoch();
        f.content = std::make_shared<const IniFile>(std::move(content));
    }
    return f;
}

bool FileFingerprint::changedTo(const QString& hostPath, const IniFile& onDisk) const {
    if (!known) return false;
    const QFileInfo info(hostPath);
    if (exists != info.exists()) return true;
    if (!exists) return false;
    // A new time stamp alone (a touch, a copy of the same bytes) is no change.
    if (size != info.size()) return true;
    if (!content) return true;
    // A file as read is its bytes as read; one as written is put together again.
    const std::string_view now = onDisk.bytesAsRead();
    return content->modified() ? content->toBytes() != now : content->bytesAsRead() != now;
}

}  // namespace mv::ui
