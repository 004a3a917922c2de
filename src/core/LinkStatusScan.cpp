/*
 * Works through the queries of one scan request on a thread of its own and hands the results on in
 * batches. The constructor starts the thread, run() sends each query through a cache that lasts
 * for that run, and the destructor asks for a stop and joins. The stop token alone ends a run
 * early.
 */
#include "core/LinkStatusScan.h"

#include <chrono>
#include <map>
#include <utility>

namespace mv {

namespace {
// Menus name the same few programs and folders many times over ("notepad.exe
// %1", "notepad.exe /p"): each is asked of the disk once a scan.
class RememberingLookup : public TargetLookup {
public:
    explicit RememberingLookup(TargetLookup& lookup) : lookup_(lookup) {}
    std::string resolveCommandTarget(const std::string& target, bool isFile) override {
        // `added` is true only the first time a pair comes up; isFile belongs to the key because
        // one text may name a file in one command and a folder in another.
        auto [it, added] = found_.try_emplace({target, isFile});
        if (added) it->second = lookup_.resolveCommandTarget(target, isFile);
        return it->second;
    }

private:
    TargetLookup& lookup_;
    std::map<std::pair<std::string, bool>, std::string> found_;
};
}  // namespace

LinkStatusScan::LinkStatusScan(LinkScanRequest request, TargetLookup& lookup, Deliver deliver)
    : request_(std::move(request)),
      round_(request_.round),
      ownLookup_(lookup.copyForScan()),
      lookup_(ownLookup_ ? *ownLookup_ : lookup),
      deliver_(std::move(deliver)),
      thread_([this](std::stop_token stop) { run(std::move(stop)); }) {}

LinkStatusScan::~LinkStatusScan() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
}

void LinkStatusScan::run(std::stop_token stop) {
    using Clock = std::chrono::steady_clock;
    RememberingLookup lookup(lookup_);
    std::vector<FoundLinkStatus> batch;
    auto sent = Clock::now();
    for (const LinkQuery& query : request_.queries) {
        if (stop.stop_requested()) break;
        batch.push_back(LookUpLinkStatus(round_, query, lookup));
        // A stop during the look-up holds its result back.
        if (stop.stop_requested()) break;
        if (batch.size() >= BatchSize || Clock::now() - sent >= BatchInterval) {
            deliver_(std::exchange(batch, {}), false);
            sent = Clock::now();
        }
    }
    if (stop.stop_requested()) batch.clear();
    deliver_(std::move(batch), true);
    finished_ = true;
}

}  // namespace mv
