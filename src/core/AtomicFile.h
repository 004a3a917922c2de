#pragma once
// Replacing a whole file so that it is either the old file or the new one,
// never a mix: the bytes go to a temporary file in the same folder, which is
// flushed, closed and then renamed over the original. Where that would change
// the file's identity (more than one hard link, an owner or group the
// temporary file cannot be given) or the folder refuses new files, the file is
// written in place instead, and put back as it was when that write fails.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/LargeAllocator.h"
#include "core/Result.h"

namespace mv {

// Files larger than this are refused on reading: far beyond any real profile
// or command list, and a guard against devices and runaway files.
inline constexpr std::uintmax_t MaxReadFileSize = 64u * 1024u * 1024u;

// How the last successful writeFileAtomically wrote (for tests and reports).
enum class WriteMethod { Replaced, InPlace };

// Writes bytes as the new contents of the file at hostPath (created when
// missing). An existing file keeps its permissions, owner, group and hard
// links; a symbolic link keeps pointing at its file, which is the one
// replaced. A read-only file is not replaced. Leftover temporary files of
// this program for the same file (from a save that was killed) are removed.
// On failure the file is as it was, no temporary file is left, and the status
// says why. `method`, when given, receives the way the file was written.
Status writeFileAtomically(const std::string& hostPath, std::string_view bytes,
                           WriteMethod* method = nullptr);
// The same, the new contents given as pieces written one after the other, so
// that a large file need not be put together in memory first.
Status writeFileAtomically(const std::string& hostPath, std::span<const std::string_view> pieces,
                           WriteMethod* method = nullptr);

// Reads a whole regular file in one go. A failure status names the path and
// the reason; folders, devices and files over MaxReadFileSize are refused.
Status readWholeFile(const std::string& hostPath, std::string& bytes);
Status readWholeFile(const std::string& hostPath, LargeString& bytes);

// Whether a file name is one of this program's temporary files for `target`
// (the file name alone, as in a folder listing).
bool isTemporaryFileOf(const std::string& fileName, const std::string& targetName);

}  // namespace mv
