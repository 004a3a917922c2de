// The real prompt: message-box buttons and answers map both ways, closing a
// box without a button gives the safe answer, the input box hands back text.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "support/WinePrefix.h"
#include "ui/support/Prompt.h"

using namespace mv;
using namespace mv::ui;

namespace {

// Runs `act` on the modal window as soon as it is up.
void whenModal(std::function<void(QWidget*)> act) {
    // The timer fires in the next pass of an event loop, which is the dialog's own loop once it
    // blocks, so this must be called before the dialog is opened. While no modal window is up it
    // arms itself again and hands `act` on, which is why the lambda is mutable. Each call serves
    // one dialog.
    QTimer::singleShot(0, [act = std::move(act)]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            whenModal(std::move(act));
            return;
        }
        act(modal);
    });
}

}  // namespace

// The cases open real dialogs, which block until they are closed. Each therefore arms whenModal()
// first and then calls the prompt; the callback runs inside the dialog's event loop, works its
// widgets and closes it. What it saw is carried out in captured locals and checked after the call
// has returned.
class TestQtPrompt : public QObject {
    Q_OBJECT
private slots:
    void messageButtonsAndAnswers_data();
    void messageButtonsAndAnswers();
    void inputText();
    void shortMessageShowsTheWholeTitle();
    void dialogsOfferTheExtraPlaces();
    void picksOnThePrefixDrivesMapBack_data();
    void picksOnThePrefixDrivesMapBack();
    void filtersReadAsWrittenAndIgnoreLetterCase();
};

// The prefix's drives sit in the sidebar of both the file and the folder picker.
void TestQtPrompt::dialogsOfferTheExtraPlaces() {
    const QString drive = QDir::tempPath();
    QtPrompt prompt;
    prompt.setExtraPlaces({drive});
    QList<QList<QUrl>> seen;
    QStringList titles;
    // Notes what the dialog shows and cancels it with Escape, which is why both calls below must
    // return an empty string.
    auto look = [&](QWidget* w) {
        if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
            seen << dialog->sidebarUrls();
            titles << dialog->windowTitle();
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    };
    whenModal(look);
    QCOMPARE(prompt.pickFolder(nullptr, QStringLiteral("Select the folder"), drive), QString());
    // The first callback was used up by the folder picker, so the file dialog needs a new one.
    whenModal(look);
    FileDialogRequest request;
    request.title = QStringLiteral("Select the program");
    request.initialFolder = drive;
    QCOMPARE(prompt.openFile(nullptr, request), QString());
    // Without this count the loop below would pass even if no file dialog had been seen.
    QCOMPARE(seen.size(), 2);
    for (const auto& urls : seen) QVERIFY(urls.contains(QUrl::fromLocalFile(drive)));
    QCOMPARE(titles, QStringList({"Select the folder", "Select the program"}));
}

void TestQtPrompt::picksOnThePrefixDrivesMapBack_data() {
    QTest::addColumn<QString>("folder");  // Windows path of the folder the dialog starts in
    QTest::newRow("c:") << QStringLiteral("C:\\Tools");
    // Only a marker. The real path is that of a temporary folder outside the prefix, which is not
    // known before the test runs.
    QTest::newRow("z:") << QStringLiteral("z:");  // the host folder, through z:
}

// The dialogs start in a folder as the prefix's drive links show it: a name
// typed there (of a file that exists, a new file or a folder) must map to a
// Windows path that leads back to it.
void TestQtPrompt::picksOnThePrefixDrivesMapBack() {
    QFETCH(QString, folder);
#ifdef _WIN32
    QSKIP("Wine prefixes are seen from Linux only; Windows dialogs show the drives themselves");
#endif
    test::WinePrefix wine;
    wine.writeFile("C:\\Tools\\menu.ini", "[user]\r\n");
    test::TempDir outside;
    // The file has the same name in both places, so one test body serves both rows.
    outside.write("menu.ini", "[user]\r\n");
    auto platform = wine.platform();
    const std::string windowsFolder = folder == QStringLiteral("z:")
                                          ? platform->toWindowsPath(outside.path().string())
                                          : folder.toStdString();
    const QString start = QString::fromStdString(platform->toHostPath(windowsFolder));
    // The start folder must go through one of Wine's drive links; otherwise the way back to a
    // Windows path would not be put to the test.
    QVERIFY(start.contains(QStringLiteral("/dosdevices/")));
    QtPrompt prompt;
    // Prepares the typing for one dialog. The name is captured by value because the callback runs
    // after this lambda has returned. "fileNameEdit" is the object name inside Qt's own file
    // dialog, so a native dialog would not be found this way.
    auto typeName = [](const QString& name) {
        whenModal([name](QWidget* w) {
            auto* edit = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!edit) return;
            edit->clear();
            QTest::keyClicks(edit, name);
            QTest::keyClick(edit, Qt::Key_Return);
        });
    };
    FileDialogRequest request;
    request.initialFolder = start;

    typeName(QStringLiteral("menu.ini"));
    const QString opened = prompt.openFile(nullptr, request);
    QVERIFY(!opened.isEmpty());
    const std::string openedWindows = platform->toWindowsPath(opened.toStdString());
    // "C:\Tools" gets a backslash and becomes "C:\Tools\menu.ini". A folder that already ends in
    // one, like a drive's root, gets no second.
    QCOMPARE(
        QString::fromStdString(openedWindows),
        QString::fromStdString(windowsFolder + (windowsFolder.ends_with('\\') ? "" : "\\") + "menu.ini"));
    QVERIFY(platform->fileExists(openedWindows));

    typeName(QStringLiteral("new.ini"));
    // new.ini has not been created, so the request must allow a name that does not exist yet.
    request.mustExist = false;
    const QString saved = prompt.saveFile(nullptr, request);
    QVERIFY(!saved.isEmpty());
    const std::string savedHost = platform->toHostPath(platform->toWindowsPath(saved.toStdString()));
    // canonicalFilePath() resolves the drive links, so two spellings of one folder compare equal.
    // It gives an empty string for a path that does not exist, hence the parent folder is compared
    // and not the new file.
    QCOMPARE(QFileInfo(QFileInfo(QString::fromStdString(savedHost)).path()).canonicalFilePath(),
             QFileInfo(start).canonicalFilePath());

    whenModal([](QWidget* w) {
        auto* buttons = w->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (!buttons) return;
        // Choose: the folder the dialog shows.
        if (QPushButton* choose = buttons->button(QDialogButtonBox::Open))
            QTest::mouseClick(choose, Qt::LeftButton);
    });
    const QString picked = prompt.pickFolder(nullptr, QStringLiteral("Folder"), start);
    QVERIFY(!picked.isEmpty());
    QVERIFY(platform->folderExists(platform->toWindowsPath(picked.toStdString())));
}

// The filters show as Windows writes them and match as Windows does: letter
// case aside, "*.*" every file (one without an extension too).
void TestQtPrompt::filtersReadAsWrittenAndIgnoreLetterCase() {
    test::TempDir dir;
    // Three program files in different letter case, one other file and one without an extension:
    // the first filter must show five names, the second three.
    for (const char* name : {"tool.EXE", "Setup.Exe", "run.bat", "notes.txt", "README"}) dir.write(name, "x");
    FileDialogRequest request;
    request.initialFolder = QString::fromStdString(dir.path().string());
    request.filter = QStringLiteral("All Files (*.*);;Programs (*.EXE;*.COM;*.BAT;*.PIF)");
    QStringList shownFilters;
    QStringList allFiles, programs;
    whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) return;
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        // Without these widgets the dialog is closed at once, so openFile() returns and the
        // comparisons below fail instead of the test waiting forever.
        if (!types || !list) {
            dialog->reject();
            return;
        }
        for (int i = 0; i < types->count(); ++i) shownFilters << types->itemText(i);
        // Reads the rows anew on each call, since the model changes while the folder loads and
        // when the filter changes. Sorting without regard to case makes the result independent of
        // the order in the view.
        auto names = [list] {
            QStringList out;
            for (int i = 0; i < list->model()->rowCount(list->rootIndex()); ++i)
                out << list->model()->index(i, 0, list->rootIndex()).data().toString();
            out.sort(Qt::CaseInsensitive);
            return out;
        };
        // The folder is read in the background.
        for (int i = 0; i < 500 && names().size() < 5; ++i) QTest::qWait(10);
        allFiles = names();
        types->setFocus();
        // A key press counts as the user's choice and makes the box send activated(); setting the
        // index from code would not send it.
        QTest::keyClick(types, Qt::Key_Down);
        // The list now shrinks from five names to three, so the wait is for exactly three.
        for (int i = 0; i < 500 && names().size() != 3; ++i) QTest::qWait(10);
        programs = names();
        dialog->reject();
    });
    QtPrompt prompt;
    QCOMPARE(prompt.openFile(nullptr, request), QString());
    // The filter string is split at ";;" into two entries, with the patterns kept as written.
    QCOMPARE(shownFilters, QStringList({"All Files (*.*)", "Programs (*.EXE;*.COM;*.BAT;*.PIF)"}));
    QCOMPARE(allFiles, QStringList({"notes.txt", "README", "run.bat", "Setup.Exe", "tool.EXE"}));
    QCOMPARE(programs, QStringList({"run.bat", "Setup.Exe", "tool.EXE"}));
}

// The frame's own icon and buttons take a part of the title bar: a box no
// wider than its text would cut the program's name.
void TestQtPrompt::shortMessageShowsTheWholeTitle() {
    // Both widths stay 0 if the callback meets no message box, and the check on titleWidth then
    // fails.
    int width = 0;
    int titleWidth = 0;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) return;
        width = box->width();
        titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QtPrompt prompt;
    // The request has an empty title, so the width measured is that of a title the prompt puts in
    // itself.
    prompt.message(nullptr, MessageRequest{3009, "Sure?", MessageIcon::Question, MessageButtons::Ok, {}});
    QVERIFY(titleWidth > 0);
    // 120 pixels are set aside for the frame's icon and buttons: a title 70 pixels wide needs a
    // box of at least 190.
    QVERIFY2(width >= titleWidth + 120,
             qPrintable(QStringLiteral("%1 < %2 + 120").arg(width).arg(titleWidth)));
}

void TestQtPrompt::messageButtonsAndAnswers_data() {
    // The enum values travel as int and are turned back into enums where the test uses them.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("press");  // QMessageBox button, or 0 for Escape
    QTest::addColumn<int>("answer");
    QTest::newRow("ok") << int(MessageButtons::Ok) << int(QMessageBox::Ok) << int(Answer::Ok);
    QTest::newRow("yes") << int(MessageButtons::YesNo) << int(QMessageBox::Yes) << int(Answer::Yes);
    QTest::newRow("no") << int(MessageButtons::YesNo) << int(QMessageBox::No) << int(Answer::No);
    QTest::newRow("cancel") << int(MessageButtons::YesNoCancel) << int(QMessageBox::Cancel)
                            << int(Answer::Cancel);
    QTest::newRow("escape yes/no/cancel") << int(MessageButtons::YesNoCancel) << 0 << int(Answer::Cancel);
    // With a single button, Escape counts as pressing it, so the answer is Ok and not Cancel.
    QTest::newRow("escape ok") << int(MessageButtons::Ok) << 0 << int(Answer::Ok);
}

void TestQtPrompt::messageButtonsAndAnswers() {
    QFETCH(int, buttons);
    QFETCH(int, press);
    QFETCH(int, answer);
    QString shownText, shownTitle;
    bool defaultIsNo = false;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) return;
        shownText = box->text();
        shownTitle = box->windowTitle();
        // button() gives null when the box has no No. Without the first test, a box that also has
        // no default button would compare null with null and count as true.
        defaultIsNo = box->button(QMessageBox::No) && box->defaultButton() == box->button(QMessageBox::No);
        // 0 is no real button in QMessageBox, so it can stand for the Escape key in the table.
        if (press == 0)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(QMessageBox::StandardButton(press))->click();
    });
    QtPrompt prompt;
    MessageRequest request{3051, "Save changes now?", MessageIcon::Question, MessageButtons(buttons),
                           "Remember"};
    // A box with only Ok has no No to make the default, so None is requested there and defaultIsNo
    // must stay false.
    request.defaultButton = buttons == int(MessageButtons::Ok) ? Answer::None : Answer::No;
    QCOMPARE(int(prompt.message(nullptr, request)), answer);
    QCOMPARE(shownText, QString("Save changes now?"));
    QCOMPARE(shownTitle, QString("Remember"));
    QCOMPARE(defaultIsNo, buttons != int(MessageButtons::Ok));
}

void TestQtPrompt::inputText() {
    whenModal([](QWidget* w) {
        if (auto* input = qobject_cast<QInputDialog*>(w)) {
            // Replaces the initial "old", so the returned text shows that the edited value is
            // handed back.
            input->setTextValue("Tools");
            input->accept();
        }
    });
    QtPrompt prompt;
    bool ok = false;
    QCOMPARE(prompt.inputText(nullptr, "Title", "Name", "old", &ok), QString("Tools"));
    QVERIFY(ok);

    whenModal([](QWidget* w) {
        if (auto* input = qobject_cast<QInputDialog*>(w)) input->reject();
    });
    // ok is still true from the first call, so the check below proves that cancelling clears it.
    // The result is empty and not the initial "old".
    QCOMPARE(prompt.inputText(nullptr, "Title", "Name", "old", &ok), QString());
    QVERIFY(!ok);
}

QTEST_MAIN(TestQtPrompt)
#include "tst_qtprompt.moc"
