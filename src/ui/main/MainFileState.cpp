#include "ui/main/MainFileState.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace mv::ui {

FileFingerprint FileFingerprint::of(const QString& hostPath, std::string_view bytes) {
    FileFingerprint f;
    f.known = true;
    const QFileInfo info(hostPath);
    f.exists = info.exists();
    if (f.exists) {
        f.size = info.size();
        f.modifiedMs = info.lastModified().toMSecsSinceEpoch();
        f.hash = QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                          QCryptographicHash::Sha256);
    }
    return f;
}

bool FileFingerprint::changedTo(const FileFingerprint& now) const {
    if (!known) return false;
    if (exists != now.exists) return true;
    if (!exists) return false;
    // A new time stamp alone (a touch, a copy of the same bytes) is no change.
    return size != now.size || hash != now.hash;
}

}  // namespace mv::ui
