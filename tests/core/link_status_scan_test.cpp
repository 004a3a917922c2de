// Link statuses looked up away from the document (another thread) and handed
// back: only what still holds is taken.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/IniFile.h"
#include "core/LinkStatusScan.h"
#include "core/Markers.h"
#include "core/MenuDocument.h"
#include "support/FakeHost.h"
#include "support/MenuNodes.h"

namespace mv {
namespace {

// Keys are kept in the order they were reported, repeats included, so a test can check order as
// well as number.
struct Told : DocumentObserver {
    std::vector<std::string> keys;
    void linkStatusFound(const MenuNode& n) override { keys.push_back(n.key); }
};

// A lookup whose disk answers only once the test lets it; what it was asked, in order.
class GatedLookup : public TargetLookup {
public:
    // Fill this before a scan starts: the scan's thread reads it under the lock, while the tests
    // write it without one.
    std::set<std::string> found;
    std::string resolveCommandTarget(const std::string& target, bool) override {
        std::unique_lock lock(mutex_);
        // The target is noted before the wait, so waitUntilAsked(1) returns while this very lookup
        // is still held back.
        asked_.push_back(target);
        changed_.notify_all();
        // Waiting releases the mutex, which lets open() and asked() in. Nothing closes the gate
        // again, so later lookups pass straight through.
        changed_.wait(lock, [&] { return open_; });
        return found.count(target) ? target : std::string(NotFoundMarker);
    }
    std::string fileIconKey(const std::string& path) override { return "icon:" + path; }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        // The condition variable is shared by held-back lookups and by waitUntilAsked, so all
        // waiters are woken and each checks its own condition.
        changed_.notify_all();
    }
    void waitUntilAsked(std::size_t n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return asked_.size() >= n; });
    }
    std::vector<std::string> asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> asked_;
    bool open_ = false;
};

// Batches as the scan sends them, collected for the test's thread.
struct Inbox {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<FoundLinkStatus> found;
    bool done = false;
    LinkStatusScan::Deliver deliver() {
        // The callback keeps a pointer to this Inbox, so the Inbox has to outlive the scan. The
        // tests declare it first for that reason.
        return [this](std::vector<FoundLinkStatus> batch, bool last) {
            std::lock_guard lock(mutex);
            for (auto& f : batch) found.push_back(std::move(f));
            // Once set, done stays set. The last batch may be empty, so the end is told by the
            // flag and not by the number of results.
            done = done || last;
            arrived.notify_all();
        };
    }
    std::vector<FoundLinkStatus> waitForAll() {
        std::unique_lock lock(mutex);
        arrived.wait(lock, [&] { return done; });
        return found;
    }
};

const char* const Menu =
    "[user]\r\n"
    "menu1=Notepad\r\ncmd1=C:\\Windows\\notepad.exe\r\n"
    "menu2=Notepad, print\r\ncmd2=C:\\Windows\\notepad.exe /p\r\n"
    "menu3=-Tools\r\n"
    "menu4=Gone\r\ncmd4=C:\\Tools\\gone.exe\r\n"
    "menu5=Data\r\ncmd5=cd D:\\Data\r\n"
    "menu6=--\r\n"
    "menu7=Copy\r\ncmd7=cm_Copy\r\n";

struct ScanTest : ::testing::Test {
    test::FakeHost host;
    // The disk knows notepad.exe and D:\Data. C:\Tools\gone.exe is in neither list, which is what
    // makes Key_4 a broken link.
    test::FakeLookup disk{{"C:\\Windows\\notepad.exe"}, {"D:\\Data"}};
    MenuDocument doc{host, disk};
    Told told;

    void SetUp() override {
        // Set ahead of the read, so that the read leaves the statuses waiting and asks the disk
        // nothing.
        doc.setLinkStatusOnDemand(true);
        read();
        doc.addObserver(told);
    }
    // told is declared after doc and therefore destroyed before it; without this, doc would be
    // left with an observer that is gone.
    void TearDown() override { doc.removeObserver(told); }
    void read(const char* file = "C:\\tc\\wincmd.ini") {
        // Numbering starts over with each read, so the literal keys in the tests fit after a
        // second read too.
        doc.resetCounters();
        ASSERT_TRUE(doc.ReadStartMenu(IniFile::fromBytes(Menu), file));
    }
    // The key must be in the tree, as the result of find is dereferenced unchecked.
    MenuNode& node(const char* key) { return *doc.tree().find(key); }
    // What the look finds for an item, as the scan would send it.
    FoundLinkStatus lookUp(const char* key) {
        // Round and command are those of the moment of the call. A test that wants a stale result
        // calls this first and changes the document afterwards.
        return LookUpLinkStatus(doc.linkStatusRound(), {key, doc.items().find(key)->cmd}, disk);
    }
};

TEST_F(ScanTest, TheRequestHoldsTheWaitingCommandsTopLevelFirst) {
    const LinkScanRequest request = doc.pendingLinkScan();
    EXPECT_EQ(request.round, doc.linkStatusRound());
    std::vector<std::pair<std::string, std::string>> queries;
    for (const LinkQuery& q : request.queries) queries.emplace_back(q.key, q.cmd);
    // Key_3 is a submenu and Key_7 an internal command, so neither is asked for. Key_4 and Key_5
    // lie inside the submenu and follow the top-level items.
    EXPECT_EQ(queries,
              (std::vector<std::pair<std::string, std::string>>{{"Key_1", "C:\\Windows\\notepad.exe"},
                                                                {"Key_2", "C:\\Windows\\notepad.exe /p"},
                                                                {"Key_4", "C:\\Tools\\gone.exe"},
                                                                {"Key_5", "cd D:\\Data"}}));
    // Handing them out leaves them waiting.
    EXPECT_EQ(doc.pendingLinkStatusCount(), 4u);
    EXPECT_TRUE(disk.requests.empty());
}

TEST_F(ScanTest, WhatStillHoldsIsTakenAndToldOnce) {
    const FoundLinkStatus gone = lookUp("Key_4");
    const FoundLinkStatus data = lookUp("Key_5");
    EXPECT_TRUE(doc.applyFoundLinkStatus(gone));
    EXPECT_TRUE(doc.applyFoundLinkStatus(data));
    EXPECT_EQ(node("Key_4").image, images::BrokenLink);
    EXPECT_EQ(node("Key_5").image, images::FolderLink);
    EXPECT_FALSE(node("Key_4").linkStatusPending);
    EXPECT_EQ(told.keys, (std::vector<std::string>{"Key_4", "Key_5"}));
    // The same again is old news.
    EXPECT_FALSE(doc.applyFoundLinkStatus(gone));
    EXPECT_EQ(told.keys.size(), 2u);
    // Of the four waiting, Key_4 and Key_5 are settled; Key_1 and Key_2 remain.
    EXPECT_EQ(doc.pendingLinkStatusCount(), 2u);
}

// Each way a found status can have gone stale while it was looked up.
TEST_F(ScanTest, WhatNoLongerHoldsIsDropped) {
    struct Case {
        const char* name;
        std::function<void(ScanTest&)> meanwhile;
    };
    // The last two cases leave an item with the same key and the same command, so those two alone
    // could not tell that the result is old.
    const std::vector<Case> cases{
        {"command typed",
         [](ScanTest& t) {
             t.doc.apply(SetField{"Key_4", RowField::Cmd, "C:\\Windows\\notepad.exe"});
         }},
        {"item deleted", [](ScanTest& t) { t.doc.apply(RemoveItems{"Key_4"}); }},
        {"its submenu deleted", [](ScanTest& t) { t.doc.apply(RemoveItems{"Key_3"}); }},
        {"shown in the panel", [](ScanTest& t) { t.doc.ensureLinkStatus(t.node("Key_4")); }},
        {"looked up again (F5)", [](ScanTest& t) { t.doc.lookUpLinkStatusAgain(); }},
        {"another file read", [](ScanTest& t) { t.read("C:\\tc\\other.ini"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh read undoes what the previous case did, so Key_4 is there and waiting again.
        read();
        const FoundLinkStatus found = lookUp("Key_4");
        c.meanwhile(*this);
        // The change itself may report statuses; only what applying the old result reports is to
        // be counted.
        told.keys.clear();
        // Two of the cases remove Key_4, and node() may not be called for a missing key.
        const std::string imageBefore = doc.tree().find("Key_4") ? node("Key_4").image : "";
        EXPECT_FALSE(doc.applyFoundLinkStatus(found));
        EXPECT_TRUE(told.keys.empty());
        if (doc.tree().find("Key_4")) {
            EXPECT_EQ(node("Key_4").image, imageBefore);
        }
    }
}

// A command changed among many (a replace) waits for the scan, and so does
// its undo; the disk is not asked while the edits are applied.
TEST_F(ScanTest, ACommandEditedAmongManyWaitsForTheScan) {
    // Settling all four first leaves nothing waiting, so the single query expected below can only
    // be the edited command.
    for (const char* key : {"Key_1", "Key_2", "Key_4", "Key_5"}) doc.ensureLinkStatus(node(key));
    disk.requests.clear();
    std::optional<MenuEdit> undo = doc.apply(SetField{"Key_1", RowField::Cmd, "C:\\Tools\\gone.exe", false});
    ASSERT_TRUE(undo);
    EXPECT_TRUE(disk.requests.empty());
    EXPECT_TRUE(node("Key_1").linkStatusPending);
    EXPECT_EQ(node("Key_1").image, images::ExternalCommand);  // what it most likely is, meanwhile
    ASSERT_EQ(doc.pendingLinkScan().queries.size(), 1u);
    EXPECT_TRUE(doc.applyFoundLinkStatus(lookUp("Key_1")));
    EXPECT_EQ(node("Key_1").image, images::BrokenLink);

    disk.requests.clear();
    // The undo brings back the command but not its settled status: Key_1 waits again until a new
    // look finds notepad.exe.
    ASSERT_TRUE(doc.apply(std::move(*undo)));
    EXPECT_TRUE(disk.requests.empty());
    EXPECT_TRUE(node("Key_1").linkStatusPending);
    EXPECT_TRUE(doc.applyFoundLinkStatus(lookUp("Key_1")));
    EXPECT_EQ(node("Key_1").image, images::ExternalCommand);
    // What the text alone tells needs no scan.
    doc.apply(SetField{"Key_2", RowField::Cmd, "cm_About", false});
    EXPECT_FALSE(node("Key_2").linkStatusPending);
    EXPECT_EQ(node("Key_2").image, images::InternalCommand);
}

TEST(LinkStatusEdits, WithoutOnDemandStatusesACommandEditedAmongManyIsLookedUpAtOnce) {
    test::FakeHost host;
    // Nothing exists on this disk, so any path looked up comes out as a broken link.
    test::FakeLookup disk{{}, {}};
    MenuDocument doc{host, disk};
    ASSERT_TRUE(doc.ReadStartMenu(IniFile::fromBytes(Menu), "C:\\tc\\wincmd.ini"));
    ASSERT_TRUE(doc.apply(SetField{"Key_1", RowField::Cmd, "C:\\Tools\\other.exe", false}));
    EXPECT_FALSE(doc.tree().find("Key_1")->linkStatusPending);
    EXPECT_EQ(doc.tree().find("Key_1")->image, images::BrokenLink);
}

// The undo puts the item back under its old key with its old command, still waiting and in the
// same round, so the earlier result fits again.
TEST_F(ScanTest, AnUndoneDeleteTakesWhatWasFoundForTheSameCommand) {
    const FoundLinkStatus found = lookUp("Key_4");
    std::optional<MenuEdit> undo = doc.apply(RemoveItems{"Key_4"});
    ASSERT_TRUE(undo);
    ASSERT_TRUE(doc.apply(std::move(*undo)));
    EXPECT_TRUE(doc.applyFoundLinkStatus(found));
    EXPECT_EQ(node("Key_4").image, images::BrokenLink);
}

TEST_F(ScanTest, FileIconsAreNamedWhenTaken) {
    GatedLookup icons;
    // These lookups run on the test's own thread; with the gate shut, the first would wait for
    // ever.
    icons.open();
    MenuDocument d(host, icons);
    d.setLinkStatusOnDemand(true);
    d.look.showFileIcon = true;
    icons.found = {"C:\\Windows\\notepad.exe"};
    ASSERT_TRUE(d.ReadStartMenu(IniFile::fromBytes(Menu), "C:\\tc\\wincmd.ini"));
    // The look itself names no icon: that may be the window's business.
    const FoundLinkStatus found =
        LookUpLinkStatus(d.linkStatusRound(), {"Key_1", "C:\\Windows\\notepad.exe"}, icons);
    EXPECT_EQ(found.status.image, images::ExternalCommand);
    ASSERT_TRUE(d.applyFoundLinkStatus(found));
    EXPECT_EQ(d.tree().find("Key_1")->image, "icon:C:\\Windows\\notepad.exe");
}

// The scan on its thread: each target asked once, every waiting command
// answered, and the answers taken on this thread give the statuses a read
// without waiting would have given.
TEST_F(ScanTest, TheScanAnswersEveryWaitingCommand) {
    GatedLookup gate;
    gate.found = {"C:\\Windows\\notepad.exe"};
    MenuDocument d(host, gate);
    d.setLinkStatusOnDemand(true);
    ASSERT_TRUE(d.ReadStartMenu(IniFile::fromBytes(Menu), "C:\\tc\\wincmd.ini"));
    Inbox inbox;
    LinkStatusScan scan(d.pendingLinkScan(), d.lookup(), inbox.deliver());
    // The first lookup is now under way and held, so the edit below surely falls between the
    // request and its answers.
    gate.waitUntilAsked(1);
    // While the disk is slow, the document is edited here.
    ASSERT_TRUE(d.apply(SetField{"Key_4", RowField::Cmd, "cm_About"}));
    gate.open();
    const std::vector<FoundLinkStatus> found = inbox.waitForAll();
    // Four answers come from three lookups: Key_1 and Key_2 differ only by the parameter /p and
    // share the target notepad.exe.
    EXPECT_EQ(found.size(), 4u);
    EXPECT_EQ(gate.asked(),
              (std::vector<std::string>{"C:\\Windows\\notepad.exe", "C:\\Tools\\gone.exe", "D:\\Data"}));
    // The result for gone.exe is refused, since Key_4 now holds cm_About; the return value is
    // therefore not checked here.
    for (const FoundLinkStatus& f : found) d.applyFoundLinkStatus(f);
    EXPECT_FALSE(d.hasPendingLinkStatus());
    EXPECT_EQ(d.tree().find("Key_1")->image, images::ExternalCommand);
    EXPECT_EQ(d.tree().find("Key_2")->image, images::ExternalCommand);
    EXPECT_EQ(d.tree().find("Key_4")->image, images::InternalCommand);  // its own, typed meanwhile
    // This gate was not given D:\Data, so the folder counts as missing here, unlike on the
    // fixture's disk.
    EXPECT_EQ(d.tree().find("Key_5")->image, images::BrokenLink);
}

TEST_F(ScanTest, AStoppedScanEndsAfterTheLookUpUnderWayAndSendsNothingMore) {
    GatedLookup gate;
    MenuDocument d(host, gate);
    d.setLinkStatusOnDemand(true);
    ASSERT_TRUE(d.ReadStartMenu(IniFile::fromBytes(Menu), "C:\\tc\\wincmd.ini"));
    Inbox inbox;
    {
        LinkStatusScan scan(d.pendingLinkScan(), d.lookup(), inbox.deliver());
        gate.waitUntilAsked(1);
        // Stopping comes before opening the gate; the other way round, the scan could go on to the
        // next target first. It returns while the lookup is still held, so it does not wait for
        // the thread.
        scan.stop();
        gate.open();
        // A stopped scan still sends its closing batch, without results; otherwise this wait would
        // not end.
        inbox.waitForAll();
    }
    EXPECT_TRUE(inbox.found.empty());
    // Only notepad.exe was asked for; the other two targets were never reached.
    EXPECT_EQ(gate.asked().size(), 1u);
}

}  // namespace
}  // namespace mv
