#pragma once
// Replacing a whole file so that it is either the old file or the new one,
// never a mix: the bytes go to a temporary file in the same folder, which is
// flushed, closed and then renamed over the original.
#include <string>
#include <string_view>

#include "core/Result.h"

namespace mv {

// Writes bytes as the new contents of the file at hostPath (created when
// missing). An existing file keeps its permissions; a symbolic link keeps
// pointing at its file, which is the one replaced. A read-only file is not
// replaced. On failure the file is as it was, no temporary file is left, and
// the status says why.
Status writeFileAtomically(const std::string& hostPath, std::string_view bytes);

// Reads a whole file in one go. A failure status names the path and the reason.
Status readWholeFile(const std::string& hostPath, std::string& bytes);

}  // namespace mv
