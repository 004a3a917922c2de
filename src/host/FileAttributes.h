#pragma once
// The read-only and hidden attributes of a file, as Windows keeps them; on
// other systems read-only is the owner's missing write permission and no file
// is hidden.
#include <string>

#include "core/Result.h"

namespace mv::host {

struct FileAttributes {
    bool readOnly = false;
    bool hidden = false;
};

// Of a host path; both false when the file cannot be asked.
FileAttributes readFileAttributes(const std::string& hostPath);
// Sets exactly these two; on Windows every other attribute is cleared, as
// the file manager's own export does.
Status setFileAttributes(const std::string& hostPath, const FileAttributes& attributes);

}  // namespace mv::host
