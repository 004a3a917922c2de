// The real prompt: message-box buttons and answers map both ways, closing a
// box without a button gives the safe answer, the input box hands back text.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "ui/support/Prompt.h"

using namespace mv;
using namespace mv::ui;

namespace {

// Runs `act` on the modal window as soon as it is up.
void whenModal(std::function<void(QWidget*)> act) {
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

class TestQtPrompt : public QObject {
    Q_OBJECT
private slots:
    void messageButtonsAndAnswers_data();
    void messageButtonsAndAnswers();
    void inputText();
    void shortMessageShowsTheWholeTitle();
    void dialogsOfferTheExtraPlaces();
};

// The prefix's drives sit in the sidebar of both the file and the folder picker.
void TestQtPrompt::dialogsOfferTheExtraPlaces() {
    const QString drive = QDir::tempPath();
    QtPrompt prompt;
    prompt.setExtraPlaces({drive});
    QList<QList<QUrl>> seen;
    QStringList titles;
    auto look = [&](QWidget* w) {
        if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
            seen << dialog->sidebarUrls();
            titles << dialog->windowTitle();
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    };
    whenModal(look);
    QCOMPARE(prompt.pickFolder(nullptr, QStringLiteral("Select the folder"), drive), QString());
    whenModal(look);
    FileDialogRequest request;
    request.title = QStringLiteral("Select the program");
    request.initialFolder = drive;
    QCOMPARE(prompt.openFile(nullptr, request), QString());
    QCOMPARE(seen.size(), 2);
    for (const auto& urls : seen) QVERIFY(urls.contains(QUrl::fromLocalFile(drive)));
    QCOMPARE(titles, QStringList({"Select the folder", "Select the program"}));
}

// The frame's own icon and buttons take a part of the title bar: a box no
// wider than its text would cut the program's name.
void TestQtPrompt::shortMessageShowsTheWholeTitle() {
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
    prompt.message(nullptr, MessageRequest{3009, "Sure?", MessageIcon::Question, MessageButtons::Ok, {}});
    QVERIFY(titleWidth > 0);
    QVERIFY2(width >= titleWidth + 120,
             qPrintable(QStringLiteral("%1 < %2 + 120").arg(width).arg(titleWidth)));
}

void TestQtPrompt::messageButtonsAndAnswers_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("press");  // QMessageBox button, or 0 for Escape
    QTest::addColumn<int>("answer");
    QTest::newRow("ok") << int(MessageButtons::Ok) << int(QMessageBox::Ok) << int(Answer::Ok);
    QTest::newRow("yes") << int(MessageButtons::YesNo) << int(QMessageBox::Yes) << int(Answer::Yes);
    QTest::newRow("no") << int(MessageButtons::YesNo) << int(QMessageBox::No) << int(Answer::No);
    QTest::newRow("cancel") << int(MessageButtons::YesNoCancel) << int(QMessageBox::Cancel)
                            << int(Answer::Cancel);
    QTest::newRow("escape yes/no/cancel") << int(MessageButtons::YesNoCancel) << 0 << int(Answer::Cancel);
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
        defaultIsNo = box->button(QMessageBox::No) && box->defaultButton() == box->button(QMessageBox::No);
        if (press == 0)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(QMessageBox::StandardButton(press))->click();
    });
    QtPrompt prompt;
    MessageRequest request{3051, "Save changes now?", MessageIcon::Question, MessageButtons(buttons),
                           "Remember"};
    request.defaultButton = buttons == int(MessageButtons::Ok) ? Answer::None : Answer::No;
    QCOMPARE(int(prompt.message(nullptr, request)), answer);
    QCOMPARE(shownText, QString("Save changes now?"));
    QCOMPARE(shownTitle, QString("Remember"));
    QCOMPARE(defaultIsNo, buttons != int(MessageButtons::Ok));
}

void TestQtPrompt::inputText() {
    whenModal([](QWidget* w) {
        if (auto* input = qobject_cast<QInputDialog*>(w)) {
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
    QCOMPARE(prompt.inputText(nullptr, "Title", "Name", "old", &ok), QString());
    QVERIFY(!ok);
}

QTEST_MAIN(TestQtPrompt)
#include "tst_qtprompt.moc"
