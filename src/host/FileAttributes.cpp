/*
 * Reads and sets a file's read-only and hidden flags, through Win32 attributes on Windows and
 * through the owner's write permission elsewhere. A failed read gives both flags as false, so
 * callers cannot tell it from a plain file; a failed change returns a Status with the path and the
 * system's message.
 */
#include "host/FileAttributes.h"

#include <filesystem>
#include <system_error>

#include "core/FilePath.h"
#include "core/ReasonText.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace mv::host {

namespace fs = std::filesystem;

namespace {
Status cannotChange(const std::string& hostPath, const std::string& why) {
    return Status::failure(ReasonText(TextId::CannotChangeAttributes,
                                      "Cannot change the attributes of \"%1\": %2", {hostPath, why}));
}
}  // namespace

#ifdef _WIN32

FileAttributes readFileAttributes(const std::string& hostPath) {
    const DWORD a = GetFileAttributesW(pathFromUtf8(hostPath).c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return {};
    return {(a & FILE_ATTRIBUTE_READONLY) != 0, (a & FILE_ATTRIBUTE_HIDDEN) != 0};
}

Status setFileAttributes(const std::string& hostPath, const FileAttributes& attributes) {
    DWORD a = 0;
    if (attributes.readOnly) a |= FILE_ATTRIBUTE_READONLY;
    if (attributes.hidden) a |= FILE_ATTRIBUTE_HIDDEN;
    // FILE_ATTRIBUTE_NORMAL is valid only on its own and means no other attribute, so it is what
    // clears both flags.
    if (!SetFileAttributesW(pathFromUtf8(hostPath).c_str(), a ? a : FILE_ATTRIBUTE_NORMAL))
        return cannotChange(hostPath, std::system_category().message(static_cast<int>(GetLastError())));
    return Status::success();
}

#else

FileAttributes readFileAttributes(const std::string& hostPath) {
    std::error_code ec;
    const fs::perms perms = fs::status(pathFromUtf8(hostPath), ec).permissions();
    if (ec) return {};
    return {(perms & fs::perms::owner_write) == fs::perms::none, false};
}

Status setFileAttributes(const std::string& hostPath, const FileAttributes& attributes) {
    std::error_code ec;
    // Only the owner's write bit changes: read-only turns mode 0644 into 0444. The hidden flag is
    // ignored here.
    fs::permissions(pathFromUtf8(hostPath), fs::perms::owner_write,
                    attributes.readOnly ? fs::perm_options::remove : fs::perm_options::add, ec);
    if (ec) return cannotChange(hostPath, ec.message());
    return Status::success();
}

#endif

}  // namespace mv::host
