#pragma once
// Looks up the link statuses the document left for later on a thread of its
// own and hands what it finds back to the document on this thread, so that a
// slow disk never holds up the window.
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/LinkStatusScan.h"
#include "core/MenuDocument.h"

namespace mv::ui {

class LinkStatusScanner : public QObject {
    Q_OBJECT
public:
    // mayApply: false while the document is in no state to take statuses (a
    // read under way); what comes back then is dropped and looked up again.
    LinkStatusScanner(MenuDocument& document, std::function<bool()> mayApply, QObject* parent = nullptr);
    ~LinkStatusScanner() override;

    // A scan of whatever waits, once the program waits for the user again.
    // One of the same round under way goes on, and what came to wait since
    // is looked up after it; one of an older round is dropped.
    void schedule();
    // Every scan ends, waiting for the look-up under way; what they found and
    // has not been applied yet is dropped. Nothing is scheduled afterwards.
    void stop();
    bool scanning() const { return current_ != nullptr; }

private:
    void startScan();
    void take(std::uint64_t serial, const std::vector<FoundLinkStatus>& found, bool done);

    MenuDocument& doc_;
    std::function<bool()> mayApply_;
    QTimer start_;
    std::unique_ptr<LinkStatusScan> current_;
    std::uint64_t currentSerial_ = 0;
    std::uint64_t lastSerial_ = 0;
    // Scans of older rounds, told to stop, until their last batch is in.
    std::vector<std::pair<std::uint64_t, std::unique_ptr<LinkStatusScan>>> retired_;
    bool again_ = false;  // more came to wait while the current scan ran
    bool stopped_ = false;
};

}  // namespace mv::ui
