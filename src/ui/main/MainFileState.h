#pragma once
// What the edited file looked like on disk when it was last read or saved, so
// that a save can tell whether another program (the file manager rewrites
// wincmd.ini when it closes) changed it in between.
#include <QString>
#include <memory>

#include "core/IniFile.h"

namespace mv::ui {

struct FileFingerprint {
    bool known = false;  // false: nothing read or saved yet
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedMs = 0;
    // The file as read or written. Kept whole and compared byte for byte when
    // a save asks, so that a read makes no further pass over a large file.
    std::shared_ptr<const IniFile> content;

    // The state of a file whose contents are given (as just read or written).
    static FileFingerprint of(const QString& hostPath, IniFile content);

    // True when the file now on disk, just read as onDisk, differs from this one.
    bool changedTo(const QString& hostPath, const IniFile& onDisk) const;
};

}  // namespace mv::ui
