// Link statuses are looked up away from the window: while the disk is slow
// the user goes on editing, and what the disk says arrives afterwards, each
// item with the status of the command it has by then.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QUndoStack>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "support/MainWindowMachine.h"
#include "ui/main/MainWindow.h"
#include "ui/tree/MenuTreeView.h"

using namespace mv;
using namespace mv::ui;
using mv::ui::test::child;
using mv::ui::test::Machine;
using mv::ui::test::withUserSection;

namespace {

// The prefix as a slow network share would give it: files and folders asked
// for from any thread but the window's wait until the test opens the gate.
class SlowDisk : public host::Platform {
public:
    explicit SlowDisk(const host::Platform& real) : real_(real), window_(std::this_thread::get_id()) {}

    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // A look-up off the window's thread waits at the gate.
    bool scanWaiting() const {
        std::lock_guard lock(mutex_);
        return waiting_ > 0;
    }

    std::optional<std::string> environment(const std::string& name) const override {
        return real_.environment(name);
    }
    bool fileExists(const std::string& path) const override {
        gate();
        return real_.fileExists(path);
    }
    bool folderExists(const std::string& path) const override {
        gate();
        return real_.folderExists(path);
    }
    bool hasDriveLetters() const override { return real_.hasDriveLetters(); }
    std::vector<std::pair<char, std::string>> driveFolders() const override { return real_.driveFolders(); }
    std::optional<std::string> registryValue(host::RegistryHive hive, const std::string& key,
                                             const std::string& valueName) const override {
        return real_.registryValue(hive, key, valueName);
    }
    std::string programFolder() const override { return real_.programFolder(); }
    std::string programFileName() const override { return real_.programFileName(); }
    std::string toHostPath(const std::string& path) const override { return real_.toHostPath(path); }
    std::string toWindowsPath(const std::string& path) const override { return real_.toWindowsPath(path); }

private:
    void gate() const {
        if (std::this_thread::get_id() == window_) return;
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
        --waiting_;
    }

    const host::Platform& real_;
    const std::thread::id window_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable int waiting_ = 0;
    bool open_ = false;
};

// A Start Menu whose first item needs no disk; the rest do.
const std::string Menu = withUserSection(
    "menu1=Copy\r\ncmd1=cm_Copy\r\n"
    "menu2=Notepad\r\ncmd2=%windir%\\notepad.exe\r\n"
    "menu3=Gone\r\ncmd3=C:\\Tools\\gone.exe\r\n"
    "menu4=-Later\r\n"
    "menu5=Archives\r\ncmd5=cd C:\\Archives\r\n"
    "menu6=--\r\n");

struct SlowMachine {
    Machine m{true, Menu};
    SlowDisk disk{*m.platform};

    std::unique_ptr<frmMain> start() {
        MainWindowOptions o;
        o.platform = &disk;
        o.prompt = &m.prompt;
        o.programFolder = QString::fromStdString(m.program.path().string());
        o.donationAtStart = false;
        o.userDataFolder = QString::fromStdString(m.user.path().string());
        o.backupFolder = QString::fromStdString(m.backups.path().string());
        auto w = std::make_unique<frmMain>(o);
        w->show();
        for (int i = 0; i < 500 && !w->firstActivationDone(); ++i) QTest::qWait(10);
        return w;
    }
};

MenuNode* itemNamed(frmMain& w, const std::string& caption) {
    MenuNode* found = nullptr;
    w.document().tree().forEach([&](MenuNode& n) {
        if (!found && n.text == caption) found = &n;
    });
    return found;
}

}  // namespace

class TestLinkScan : public QObject {
    Q_OBJECT
private slots:
    void theWindowAnswersWhileTheDiskIsSlow();
    void closingWhileAScanWaitsForTheDisk();
    void aStatusFoundWhileRenamingKeepsTheTyping();
};

void TestLinkScan::theWindowAnswersWhileTheDiskIsSlow() {
    SlowMachine s;
    auto w = s.start();
    // A failed check leaves early: the disk must answer, or closing the window waits for it.
    const std::shared_ptr<void> answerAtTheEnd(nullptr, [&](void*) { s.disk.open(); });
    QVERIFY(w->firstActivationDone());
    QTRY_VERIFY(s.disk.scanWaiting());
    MenuNode* gone = itemNamed(*w, "Gone");
    MenuNode* notepad = itemNamed(*w, "Notepad");
    QVERIFY(gone && notepad);
    QVERIFY(gone->linkStatusPending && notepad->linkStatusPending);

    // The list of broken links shows what is known, and that more is coming.
    QTest::keyClick(w.get(), Qt::Key_B, Qt::ControlModifier);
    auto* waiting = child<QLabel>(*w, "lblBrokenLinksPending");
    QVERIFY(waiting->isVisible());
    QCOMPARE(waiting->text(), QStringLiteral("Still looking for 3 targets on the disk..."));
    QCOMPARE(child<QTreeWidget>(*w, "lstBrokenLinks")->topLevelItemCount(), 0);

    // The tree takes keys: Gone is renamed with F2 ...
    auto* tree = static_cast<MenuTreeView*>(child<QTreeView>(*w, "TreeView1"));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    tree->setFocus();
    tree->reveal(gone);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->viewIndex(gone)).center());
    QCOMPARE(QString::fromStdString(w->selectedNode()->text), QString("Gone"));
    QTest::keyClick(tree, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && tree->isAncestorOf(editor));
    QTest::keyClicks(editor, "Windows");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(gone->text, std::string("Windows"));  // committed from the event loop
    // ... and given a folder that is there, typed into the panel.
    QLineEdit* command = child<QComboBox>(*w, "cboCommandList")->lineEdit();
    QTest::mouseClick(command, Qt::LeftButton);
    QTest::keyClick(command, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(command, "cd C:\\windows");
    QCOMPARE(w->document().items().find(gone->key)->cmd, std::string("cd C:\\windows"));
    QCOMPARE(gone->image, std::string(images::FolderLink));
    // Meanwhile the folder Archives names is made, and F5 asks again.
    s.m.wine.makeFolder("C:\\Archives");
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F5);
    QVERIFY(w->document().hasPendingLinkStatus());

    // The disk answers: every item gets the status of its command as it is now.
    const int steps = w->editor().stack().count();
    s.disk.open();
    QTRY_VERIFY(!w->document().hasPendingLinkStatus());
    QCOMPARE(notepad->image, std::string(images::ExternalCommand));
    QCOMPARE(gone->image, std::string(images::FolderLink));
    QCOMPARE(itemNamed(*w, "Archives")->image, std::string(images::FolderLink));
    QTRY_VERIFY(!waiting->isVisible());
    QCOMPARE(child<QTreeWidget>(*w, "lstBrokenLinks")->topLevelItemCount(), 0);
    // Looking is no edit.
    QCOMPARE(w->editor().stack().count(), steps);
    s.m.prompt.answerUnexpectedMessages(Answer::No);
}

// The window goes while its scan waits on the disk: the scan is told to stop
// and waited for; what it finds goes nowhere.
void TestLinkScan::closingWhileAScanWaitsForTheDisk() {
    SlowMachine s;
    auto w = s.start();
    QTRY_VERIFY(s.disk.scanWaiting());
    std::thread answerLater([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        s.disk.open();
    });
    w.reset();
    answerLater.join();
    // Whatever was on its way is dropped with the window.
    QTest::qWait(20);
    QVERIFY2(s.m.prompt.satisfied(), qPrintable(s.m.prompt.problems()));
}

// The disk answers while the user types a new caption for that very item:
// its picture changes, the typing stays.
void TestLinkScan::aStatusFoundWhileRenamingKeepsTheTyping() {
    SlowMachine s;
    auto w = s.start();
    const std::shared_ptr<void> answerAtTheEnd(nullptr, [&](void*) { s.disk.open(); });
    QTRY_VERIFY(s.disk.scanWaiting());
    MenuNode* gone = itemNamed(*w, "Gone");
    QVERIFY(gone && gone->linkStatusPending);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    auto* tree = static_cast<MenuTreeView*>(child<QTreeView>(*w, "TreeView1"));
    w->SelectItem(*gone);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && tree->isAncestorOf(editor));
    editor->selectAll();
    QTest::keyClicks(editor, "Old tool");
    s.disk.open();
    QTRY_VERIFY(!gone->linkStatusPending);
    QCOMPARE(gone->image, std::string(images::BrokenLink));
    QCOMPARE(editor->text(), QString("Old tool"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(gone->text, std::string("Old tool"));
    s.m.prompt.answerUnexpectedMessages(Answer::No);
}

QTEST_MAIN(TestLinkScan)
#include "tst_linkscan.moc"
