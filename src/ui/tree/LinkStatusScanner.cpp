#include "ui/tree/LinkStatusScanner.h"

#include <algorithm>

namespace mv::ui {

LinkStatusScanner::LinkStatusScanner(MenuDocument& document, std::function<bool()> mayApply, QObject* parent)
    : QObject(parent), doc_(document), mayApply_(std::move(mayApply)) {
    start_.setSingleShot(true);
    connect(&start_, &QTimer::timeout, this, &LinkStatusScanner::startScan);
}

LinkStatusScanner::~LinkStatusScanner() {
    stop();
}

void LinkStatusScanner::schedule() {
    if (stopped_) return;
    if (current_ && current_->round() == doc_.linkStatusRound()) {
        again_ = true;
        return;
    }
    // Not now: the caller may be in the middle of changing the document.
    if (!start_.isActive()) start_.start(0);
}

void LinkStatusScanner::stop() {
    stopped_ = true;
    start_.stop();
    // All told first, then each waited for: the waits overlap.
    if (current_) current_->stop();
    for (auto& [serial, scan] : retired_) scan->stop();
    current_.reset();
    currentSerial_ = 0;
    retired_.clear();
}

void LinkStatusScanner::startScan() {
    if (stopped_) return;
    if (current_) {
        if (current_->round() == doc_.linkStatusRound()) {
            again_ = true;
            return;
        }
        // Looked up for a menu or a moment that is gone: let it wind down.
        current_->stop();
        retired_.emplace_back(currentSerial_, std::move(current_));
        currentSerial_ = 0;
    }
    again_ = false;
    LinkScanRequest request = doc_.pendingLinkScan();
    if (request.queries.empty()) return;
    const std::uint64_t serial = ++lastSerial_;
    currentSerial_ = serial;
    // The scan calls back on its own thread; the batch is taken here, in the
    // event loop. No scan outlives this object (stop), so `this` holds.
    current_ = std::make_unique<LinkStatusScan>(
        std::move(request), doc_.lookup(), [this, serial](std::vector<FoundLinkStatus> found, bool done) {
            QMetaObject::invokeMethod(
                this, [this, serial, found = std::move(found), done] { take(serial, found, done); },
                Qt::QueuedConnection);
        });
}

void LinkStatusScanner::take(std::uint64_t serial, const std::vector<FoundLinkStatus>& found, bool done) {
    if (serial != 0 && serial == currentSerial_) {
        if (mayApply_ && !mayApply_())
            again_ = true;  // still waiting in the document: looked up again
        else
            for (const FoundLinkStatus& f : found) doc_.applyFoundLinkStatus(f);
        if (!done) return;
        current_.reset();  // its thread is at its end: the wait is short
        currentSerial_ = 0;
        if (again_) schedule();
        return;
    }
    if (!done) return;
    const auto it =
        std::find_if(retired_.begin(), retired_.end(), [&](const auto& r) { return r.first == serial; });
    if (it != retired_.end()) retired_.erase(it);
}

}  // namespace mv::ui
