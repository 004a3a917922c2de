#pragma once
#include <string>
#include <utility>

namespace mv {

// Outcome of a file operation: ok, or the reason it failed in words the
// user can read (usually the system's error text and the path).
struct Status {
    bool ok = true;
    std::string error;

    static Status success() { return {}; }
    static Status failure(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

}  // namespace mv
