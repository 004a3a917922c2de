#pragma once
// What the edited file looked like on disk when it was last read or saved, so
// that a save can tell whether another program (the file manager rewrites
// wincmd.ini when it closes) changed it in between.
#include <QByteArray>
#include <QString>
#include <string_view>

namespace mv::ui {

struct FileFingerprint {
    bool known = false;   // false: nothing read or saved yet
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedMs = 0;
    QByteArray hash;      // of the file's bytes

    // The state of a file whose bytes are given (as just read or written).
    static FileFingerprint of(const QString& hostPath, std::string_view bytes);

    // True when the file now on disk (described by `now`) differs from this one.
    bool changedTo(const FileFingerprint& now) const;
};

}  // namespace mv::ui
