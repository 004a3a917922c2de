#include "core/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "core/FilePath.h"

namespace mv {

namespace fs = std::filesystem;

namespace {

std::string failed(const char* what, const fs::path& path, const std::string& reason) {
    return std::string(what) + " \"" + pathToUtf8(path) + "\": " + reason;
}

std::string errnoText(int error) { return std::generic_category().message(error); }

// A name for the temporary file beside the target that does not exist yet.
// Created with exclusive access so that no existing file is ever overwritten.
std::FILE* createTemporary(const fs::path& target, fs::path& tempPath, int& error) {
    std::random_device device;
    std::mt19937 random(device());
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = target;
        tempPath += ".~" + std::to_string(random() % 1000000) + ".tmp";
        if (std::FILE* f = openFile(tempPath, "wbx")) return f;
        error = errno;
        if (error != EEXIST) return nullptr;
    }
    return nullptr;
}

}  // namespace

Status writeFileAtomically(const std::string& hostPath, std::string_view bytes) {
    std::error_code ec;
    fs::path target = pathFromUtf8(hostPath);
    // Replace the file a link points at, not the link itself.
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    const fs::file_status oldStatus = fs::status(target, ec);
    const bool existed = !ec && fs::exists(oldStatus);
    if (existed && !fs::is_regular_file(oldStatus))
        return Status::failure(failed("Cannot write", target, "it is not a file"));
    // A read-only file stays as it is: the rename would replace it all the same.
    if (existed && (oldStatus.permissions() & fs::perms::owner_write) == fs::perms::none)
        return Status::failure(failed("Cannot write", target, "it is read-only"));
#ifndef _WIN32
    if (existed && ::access(target.c_str(), W_OK) != 0)
        return Status::failure(failed("Cannot write", target, errnoText(errno)));
#endif

    fs::path tempPath;
    int error = 0;
    std::FILE* f = createTemporary(target, tempPath, error);
    if (!f) return Status::failure(failed("Cannot write", target, errnoText(error)));

    bool ok = true;
    std::string reason;
    // The old file's permissions before any byte is written, so that the
    // contents are never readable by more people than before.
    if (existed) {
        fs::permissions(tempPath, oldStatus.permissions(), fs::perm_options::replace, ec);
        if (ec) {
            ok = false;
            reason = ec.message();
        }
    }
    if (ok && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        ok = false;
        error = errno;
    }
    if (std::fflush(f) != 0 && ok) {
        ok = false;
        error = errno;
    }
#ifndef _WIN32
    // The bytes must be on the disk before the rename makes them the file.
    if (ok && ::fsync(fileno(f)) != 0) {
        ok = false;
        error = errno;
    }
#endif
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok && reason.empty()) reason = errnoText(error);

    if (ok) {
        fs::rename(tempPath, target, ec);
        if (ec) {
            ok = false;
            reason = ec.message();
        }
    }
    if (!ok) {
        std::error_code ignored;
        fs::remove(tempPath, ignored);
        return Status::failure(failed("Cannot write", target, reason));
    }
#ifndef _WIN32
    // The rename itself must reach the disk too; failing here loses nothing.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
#endif
    return Status::success();
}

Status readWholeFile(const std::string& hostPath, std::string& bytes) {
    bytes.clear();
    std::FILE* f = openFile(pathFromUtf8(hostPath), "rb");
    if (!f) return Status::failure(failed("Cannot read", hostPath, errnoText(errno)));
    // One buffer of the file's size, read in one go: growing it chunk by
    // chunk copies a large profile over and over.
    std::error_code sizeError;
    const auto size = fs::file_size(pathFromUtf8(hostPath), sizeError);
    if (!sizeError && size > 0) bytes.resize(static_cast<std::size_t>(size));
    std::size_t used = std::fread(bytes.data(), 1, bytes.size(), f);
    bytes.resize(used);
    // A file that grew since its size was taken is read to its end.
    char buffer[65536];
    for (std::size_t n = 0; !std::ferror(f) && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
        bytes.append(buffer, n);
        used += n;
    }
    const bool bad = std::ferror(f) != 0;
    const int error = errno;
    std::fclose(f);
    if (bad) {
        bytes.clear();
        return Status::failure(failed("Cannot read", hostPath, errnoText(error)));
    }
    return Status::success();
}

}  // namespace mv
