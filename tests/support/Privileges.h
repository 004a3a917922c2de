#pragma once
// Runs a check as an unprivileged user. Tests of permissions mean nothing as
// root (root ignores them), and CI runs as root: there the check runs in a
// forked child that has given up root for the user "nobody" (65534).
#include <filesystem>
#include <functional>

#ifdef _WIN32

namespace mv::test {

// Windows has no root to give up: checks run in this process.
inline bool runningAsRoot() {
    return false;
}
inline void giveToUnprivileged(const std::filesystem::path&) {}
inline bool runUnprivileged(const std::function<bool()>& body) {
    return body();
}

}  // namespace mv::test

#else

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mv::test {

inline constexpr uid_t UnprivilegedId = 65534;

inline bool runningAsRoot() {
    return ::geteuid() == 0;
}

// Makes a path usable by the unprivileged user (when running as root).
inline void giveToUnprivileged(const std::filesystem::path& path) {
    if (runningAsRoot()) (void)::chown(path.c_str(), UnprivilegedId, UnprivilegedId);
}

// Runs body (returning whether its checks held) without root's rights: in a
// child process as 65534 when running as root, in this process otherwise.
// The child's failures are reported by its exit status; body should print
// what went wrong before returning false.
inline bool runUnprivileged(const std::function<bool()>& body) {
    if (!runningAsRoot()) return body();
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(UnprivilegedId) != 0 || ::setuid(UnprivilegedId) != 0)
            ::_exit(3);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace mv::test

#endif
