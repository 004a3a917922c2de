#include "core/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <random>
#include <system_error>

#include "core/FilePath.h"
#include "core/ReasonText.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mv {

namespace fs = std::filesystem;

namespace {

// Temporary files are named "<file>.menuvane-<process>-<random>.tmp", so that
// a later save can tell its own leftovers from anybody else's files.
constexpr std::string_view TempMarker = ".menuvane-";
constexpr std::string_view TempSuffix = ".tmp";

constexpr std::string_view CannotWrite = "Cannot write \"%1\": %2";
constexpr std::string_view CannotRead = "Cannot read \"%1\": %2";

std::string failed(std::string_view what, const fs::path& path, const std::string& reason) {
    return ReasonText(what == CannotWrite ? TextId::CannotWriteFile : TextId::CannotReadFile, what,
                      {pathToUtf8(path), reason});
}

std::string readOnly() {
    return ReasonText(TextId::ReasonReadOnly, "it is read-only");
}

std::string notAFile() {
    return ReasonText(TextId::ReasonNotAFile, "it is not a file");
}

Status cannotWrite(const fs::path& path, const std::string& reason) {
    return Status::failure(failed(CannotWrite, path, reason));
}

std::string errnoText(int error) {
    return std::generic_category().message(error);
}

// Opens a file to read; on failure `reason` says why. Windows knows more than
// errno does: a file that another program holds open without sharing (the
// file manager while it writes its settings) is "in use", not "Permission denied".
std::FILE* openToRead(const fs::path& path, std::string& reason) {
#ifdef _WIN32
    _doserrno = 0;
#endif
    std::FILE* f = openFile(path, "rb");
    if (f) return f;
    const int error = errno;
#ifdef _WIN32
    if (_doserrno != 0) {
        reason = std::system_category().message(static_cast<int>(_doserrno));
        return nullptr;
    }
#endif
    reason = errnoText(error);
    return nullptr;
}

long processId() {
#ifdef _WIN32
    return 0;
#else
    return static_cast<long>(::getpid());
#endif
}

// The process number in a temporary file's name, or -1.
long processOfTemporary(const std::string& fileName, const std::string& targetName) {
    if (!isTemporaryFileOf(fileName, targetName)) return -1;
    const std::size_t start = targetName.size() + TempMarker.size();
    const std::size_t dash = fileName.find('-', start);
    try {
        return std::stol(fileName.substr(start, dash - start));
    } catch (...) {
        return -1;
    }
}

// Leftovers of saves that were killed: temporary files of the same target
// whose process is gone (or is this one: its own saves never overlap).
void removeLeftovers(const fs::path& target) {
    std::error_code ec;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string targetName = pathToUtf8(target.filename());
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = pathToUtf8(it->path().filename());
        const long pid = processOfTemporary(name, targetName);
        if (pid < 0) continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
#ifndef _WIN32
        if (pid != processId() && pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH))
            continue;
#endif
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

fs::path temporaryName(const fs::path& target, unsigned random) {
    fs::path path = target;
    path += std::string(TempMarker) + std::to_string(processId()) + "-" + std::to_string(random % 1000000) +
            std::string(TempSuffix);
    return path;
}

// The file a save writes: the one named, or the file a link there points at
// (a save replaces that file, not the link itself).
fs::path fileToWrite(const std::string& hostPath) {
    fs::path target = pathFromUtf8(hostPath);
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    return target;
}

// A new temporary file beside target, made by create(path), which is true
// when it made the file and leaves errno set when not; other names are tried
// while a name is taken. Its path, or an empty path and the error.
fs::path createTemporary(const fs::path& target, int& error,
                         const std::function<bool(const fs::path&)>& create) {
    std::random_device device;
    std::mt19937 random(device());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path tempPath = temporaryName(target, static_cast<unsigned>(random()));
        if (create(tempPath)) return tempPath;
        error = errno;
        if (error != EEXIST) break;
    }
    return {};
}

}  // namespace

bool isTemporaryFileOf(const std::string& fileName, const std::string& targetName) {
    if (fileName.size() <= targetName.size() + TempMarker.size() + TempSuffix.size()) return false;
    if (fileName.compare(0, targetName.size(), targetName) != 0) return false;
    if (fileName.compare(targetName.size(), TempMarker.size(), TempMarker) != 0) return false;
    if (!fileName.ends_with(TempSuffix)) return false;
    const std::string_view middle = std::string_view(fileName).substr(
        targetName.size() + TempMarker.size(),
        fileName.size() - targetName.size() - TempMarker.size() - TempSuffix.size());
    for (char c : middle)
        if (!(c >= '0' && c <= '9') && c != '-') return false;
    return true;
}

#ifndef _WIN32

namespace {

bool writeAll(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

std::size_t totalSize(std::span<const std::string_view> pieces) {
    std::size_t total = 0;
    for (std::string_view piece : pieces) total += piece.size();
    return total;
}

bool writeAll(int fd, std::span<const std::string_view> pieces) {
    off_t offset = 0;
    for (std::string_view piece : pieces) {
        if (!writeAll(fd, piece, offset)) return false;
        offset += static_cast<off_t>(piece.size());
    }
    return true;
}

// Writes the file's own inode: its owner, group, permissions and links stay.
// When the write fails midway the old bytes go back.
Status writeInPlace(const fs::path& target, std::span<const std::string_view> pieces,
                    const std::string& why) {
    std::string old;
    if (Status read = readWholeFile(target.string(), old); !read) return read;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return Status::failure(
            failed(CannotWrite, target, errnoText(errno) + " (writing in place, as " + why + ")"));
    int error = 0;
    bool ok = writeAll(fd, pieces);
    if (!ok) error = errno;
    if (ok && ::ftruncate(fd, static_cast<off_t>(totalSize(pieces))) != 0) ok = false, error = errno;
    if (ok && ::fsync(fd) != 0) ok = false, error = errno;
    if (!ok) {
        const bool restored =
            writeAll(fd, old, 0) && ::ftruncate(fd, static_cast<off_t>(old.size())) == 0 && ::fsync(fd) == 0;
        ::close(fd);
        return Status::failure(failed(
            CannotWrite, target,
            errnoText(error) + " (writing in place, as " + why + "; " +
                (restored ? "the old contents were put back" : "the old contents could not be put back") +
                ")"));
    }
    if (::close(fd) != 0)
        return Status::failure(
            failed(CannotWrite, target, errnoText(errno) + " (writing in place, as " + why + ")"));
    return Status::success();
}

void syncFolder(const fs::path& target) {
    // The rename itself must reach the disk too; failing here loses nothing.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

Status writeFileAtomically(const std::string& hostPath, std::span<const std::string_view> pieces,
                           WriteMethod* method) {
    const fs::path target = fileToWrite(hostPath);
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (!existed && errno != ENOENT) return cannotWrite(target, errnoText(errno));
    if (existed && !S_ISREG(old.st_mode)) return cannotWrite(target, notAFile());
    // A read-only file stays as it is: the rename would replace it all the same.
    if (existed && (old.st_mode & S_IWUSR) == 0) return cannotWrite(target, readOnly());
    if (existed && ::access(target.c_str(), W_OK) != 0) return cannotWrite(target, errnoText(errno));

    removeLeftovers(target);
    auto inPlace = [&](const std::string& why) {
        Status s = writeInPlace(target, pieces, why);
        if (s && method) *method = WriteMethod::InPlace;
        return s;
    };
    // A rename would cut the other links off the new contents.
    if (existed && old.st_nlink > 1) return inPlace("the file has more than one hard link");

    int fd = -1;
    int error = 0;
    const fs::path tempPath = createTemporary(target, error, [&](const fs::path& path) {
        // A new file gets the usual permissions (0666 less the umask), as any
        // editor's new file does; a replacement starts private and takes the
        // old file's permissions below.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existed ? 0600 : 0666);
        return fd >= 0;
    });
    if (fd < 0) {
        if (existed) return inPlace("the folder does not allow a temporary file: " + errnoText(error));
        return cannotWrite(target, errnoText(error));
    }

    auto discard = [&]() {
        ::close(fd);
        std::error_code ignored;
        fs::remove(tempPath, ignored);
    };
    if (existed) {
        // The old owner and group, then the old permissions, before any byte
        // is written, so that the contents are never readable by more people
        // than before. An owner that cannot be given keeps the file as it is.
        struct stat made {};
        if (::fstat(fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            discard();
            return inPlace("its owner or group could not be kept");
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0) {
            discard();
            return inPlace("its permissions could not be kept");
        }
    }
    bool ok = writeAll(fd, pieces);
    if (!ok) error = errno;
    // The bytes must be on the disk before the rename makes them the file.
    if (ok && ::fsync(fd) != 0) ok = false, error = errno;
    if (!ok) {
        discard();
        return cannotWrite(target, errnoText(error));
    }
    if (::close(fd) != 0) {
        error = errno;
        std::error_code ignored;
        fs::remove(tempPath, ignored);
        return cannotWrite(target, errnoText(error));
    }
    if (::rename(tempPath.c_str(), target.c_str()) != 0) {
        error = errno;
        std::error_code ignored;
        fs::remove(tempPath, ignored);
        return cannotWrite(target, errnoText(error));
    }
    syncFolder(target);
    if (method) *method = WriteMethod::Replaced;
    return Status::success();
}

#else  // _WIN32

Status writeFileAtomically(const std::string& hostPath, std::span<const std::string_view> pieces,
                           WriteMethod* method) {
    const fs::path target = fileToWrite(hostPath);
    std::error_code ec;
    const fs::file_status oldStatus = fs::status(target, ec);
    const bool existed = !ec && fs::exists(oldStatus);
    if (existed && !fs::is_regular_file(oldStatus)) return cannotWrite(target, notAFile());
    if (existed && (oldStatus.permissions() & fs::perms::owner_write) == fs::perms::none)
        return cannotWrite(target, readOnly());

    removeLeftovers(target);
    std::FILE* f = nullptr;
    int error = 0;
    const fs::path tempPath = createTemporary(target, error, [&](const fs::path& path) {
        f = openFile(path, "wbx");
        return f != nullptr;
    });
    if (!f) return cannotWrite(target, errnoText(error));
    bool ok = true;
    for (std::string_view piece : pieces)
        if (ok && std::fwrite(piece.data(), 1, piece.size(), f) != piece.size()) ok = false;
    if (!ok) error = errno;
    if (std::fflush(f) != 0 && ok) ok = false, error = errno;
    if (std::fclose(f) != 0 && ok) ok = false, error = errno;
    std::string reason = ok ? std::string() : errnoText(error);
    // MoveFileExW rather than std::filesystem::rename, whose error is
    // "Permission denied" for every cause. Windows refuses the move onto a
    // file that another program holds open as "access denied" too: a look at
    // the file tells whether it is in use ("used by another process").
    if (ok && !::MoveFileExW(tempPath.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED) {
            const HANDLE probe = ::CreateFileW(target.c_str(), GENERIC_READ,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (probe != INVALID_HANDLE_VALUE)
                ::CloseHandle(probe);
            else if (::GetLastError() == ERROR_SHARING_VIOLATION)
                error = ERROR_SHARING_VIOLATION;
        }
        ok = false;
        reason = std::system_category().message(static_cast<int>(error));
    }
    if (!ok) {
        std::error_code ignored;
        fs::remove(tempPath, ignored);
        return cannotWrite(target, reason);
    }
    if (method) *method = WriteMethod::Replaced;
    return Status::success();
}

#endif

Status writeFileAtomically(const std::string& hostPath, std::string_view bytes, WriteMethod* method) {
    return writeFileAtomically(hostPath, std::span<const std::string_view>(&bytes, 1), method);
}

namespace {

template <typename String>
Status readInto(const std::string& hostPath, String& bytes) {
    bytes.clear();
    const fs::path path = pathFromUtf8(hostPath);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec) return Status::failure(failed(CannotRead, path, ec.message()));
    if (fs::is_directory(status))
        return Status::failure(failed(CannotRead, path, ReasonText(TextId::ReasonFolder, "it is a folder")));
    if (!fs::is_regular_file(status)) return Status::failure(failed(CannotRead, path, notAFile()));
    const std::uintmax_t size = fs::file_size(path, ec);
    auto tooLarge = [&] {
        bytes.clear();
        bytes.shrink_to_fit();
        return Status::failure(
            failed(CannotRead, path,
                   ReasonText(TextId::ReasonTooLarge, "it is too large (over %1 MB) to be a settings file",
                              {std::to_string(MaxReadFileSize / (1024 * 1024))})));
    };
    if (!ec && size > MaxReadFileSize) return tooLarge();

    std::string openFailure;
    std::FILE* f = openToRead(path, openFailure);
    if (!f) return Status::failure(failed(CannotRead, path, openFailure));
    try {
        // One buffer of the file's size, read in one go: growing it chunk by
        // chunk copies a large profile over and over.
        if (!ec && size > 0) bytes.resize(static_cast<std::size_t>(size));
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        // A file that grew since its size was taken is read to its end, and
        // stops at the limit all the same.
        char buffer[65536];
        for (std::size_t n = 0; !std::ferror(f) && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
            if (bytes.size() + n > MaxReadFileSize) {
                std::fclose(f);
                return tooLarge();
            }
            bytes.append(buffer, n);
        }
    } catch (const std::bad_alloc&) {
        std::fclose(f);
        bytes.clear();
        bytes.shrink_to_fit();
        return Status::failure(failed(CannotRead, path, "not enough memory"));
    }
    const bool bad = std::ferror(f) != 0;
    const int error = errno;
    std::fclose(f);
    if (bad) {
        bytes.clear();
        return Status::failure(failed(CannotRead, path, errnoText(error)));
    }
    return Status::success();
}

}  // namespace

Status readWholeFile(const std::string& hostPath, std::string& bytes) {
    return readInto(hostPath, bytes);
}
Status readWholeFile(const std::string& hostPath, LargeString& bytes) {
    return readInto(hostPath, bytes);
}

}  // namespace mv
