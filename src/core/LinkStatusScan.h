#pragma once
// The link statuses of a menu looked up on a thread of its own, so that a
// slow disk (a network place, a large Wine prefix) never holds up the one who
// asked. The scan only looks: what it finds goes back through `deliver`, and
// the document decides whether it still holds (applyFoundLinkStatus).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "core/MenuDocument.h"

namespace mv {

class LinkStatusScan {
public:
    // Called on the scan's thread with a batch of what was found; `done` with
    // the last call, which always comes (an empty batch when stopped early).
    using Deliver = std::function<void(std::vector<FoundLinkStatus> found, bool done)>;

    // Starts at once. lookup.copyForScan() is taken here, on the caller's
    // thread; without a copy, `lookup` itself is asked from the scan's thread
    // and must outlive the scan.
    LinkStatusScan(LinkScanRequest request, TargetLookup& lookup, Deliver deliver);
    // Stops the scan and waits for the look-up under way.
    ~LinkStatusScan();
    LinkStatusScan(const LinkStatusScan&) = delete;
    LinkStatusScan& operator=(const LinkStatusScan&) = delete;

    // Asks the scan to end after the look-up under way; what it has not sent
    // yet is not sent. Does not wait.
    void stop() { thread_.request_stop(); }
    std::uint64_t round() const { return round_; }
    // The scan has sent its last batch and touches nothing any more.
    bool finished() const { return finished_.load(); }

    // A batch goes out once it holds this many, or once this long has passed
    // since the last one, whichever comes first.
    static constexpr std::size_t BatchSize = 64;
    static constexpr std::chrono::milliseconds BatchInterval{40};

private:
    void run(std::stop_token stop);

    LinkScanRequest request_;
    std::uint64_t round_;
    std::unique_ptr<TargetLookup> ownLookup_;
    TargetLookup& lookup_;
    Deliver deliver_;
    std::atomic<bool> finished_{false};
    std::jthread thread_;  // last: starts once everything it reads is there
};

}  // namespace mv
