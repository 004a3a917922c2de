// The scripted prompt used by every UI test: answers in order, records what
// was asked, and fails the test on a request nobody expected.
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "support/FakePrompt.h"

using namespace mv;
using namespace mv::ui;
using mv::ui::test::FakePrompt;
using mv::ui::test::PromptKind;

// Drives FakePrompt through its whole cycle: steps are queued by chained expect calls, requests
// are answered from the front of that queue, and each request leaves a record. A case queues its
// script, asks in the same order, then checks satisfied(), with problems() as the text shown when
// that fails. A request that does not fit makes the prompt fail the running test itself, so the
// cases that provoke this must announce it with QEXPECT_FAIL just before the call. No state passes
// between cases, since each builds its own prompts.
class TestFakePrompt : public QObject {
    Q_OBJECT
private slots:
    void answersInOrderAndRecords();
    void dialogScriptWorksWidgets();
    void unexpectedPromptFailsWithSafeAnswer();
    void mismatchedMessageFails();
    void lenientMessages();
    void colourAndFontPickers();
};

void TestFakePrompt::answersInOrderAndRecords() {
    FakePrompt prompt;
    prompt.expectMessage(3008, Answer::Ok)
        .expectOpenFile("/tmp/wincmd.ini")
        .expectSaveFile({})
        .expectFolder("/tmp")
        .expectInput("Tools")
        .expectInputCancel()
        .expectMessageContaining("Save changes", Answer::Yes);

    QCOMPARE(prompt.message(nullptr, {3008, "There is nothing to save!", MessageIcon::Error,
                                      MessageButtons::Ok, "Menuvane"}),
             Answer::Ok);
    QCOMPARE(prompt.openFile(nullptr, {"Open", "*.ini", "/tmp", {}, true, true}), QString("/tmp/wincmd.ini"));
    // The empty path in the script comes back as an empty string, the same result as a save dialog
    // closed without a choice.
    QCOMPARE(prompt.saveFile(nullptr, {}), QString());
    QCOMPARE(prompt.pickFolder(nullptr, "Folder", "/home"), QString("/tmp"));
    // Starting from false proves that the first call sets ok. The second call must then clear it
    // again, because an empty text alone could also be an empty entry that was confirmed.
    bool ok = false;
    QCOMPARE(prompt.inputText(nullptr, "t", "Name", "x", &ok), QString("Tools"));
    QVERIFY(ok);
    QCOMPARE(prompt.inputText(nullptr, "t", "Name", "x", &ok), QString());
    QVERIFY(!ok);
    QCOMPARE(prompt.message(nullptr,
                            {0, "Save changes to x?", MessageIcon::Warning, MessageButtons::YesNoCancel, {}}),
             Answer::Yes);

    QVERIFY2(prompt.satisfied(), qPrintable(prompt.problems()));
    // All seven requests are recorded, but messageNumbers() lists only the two message boxes, with
    // 0 for the one matched by its words.
    QCOMPARE(prompt.records().size(), 7);
    QCOMPARE(prompt.messageNumbers(), (QList<int>{3008, 0}));
    const auto first = prompt.messages().first();
    QCOMPARE(first.icon, MessageIcon::Error);
    QCOMPARE(first.title, std::string("Menuvane"));
    // Records are indexed in the order of asking: 1 is the open dialog, 3 the folder picker with
    // its starting folder.
    QCOMPARE(prompt.records().at(1).file.filter, QString("*.ini"));
    QCOMPARE(prompt.records().at(3).initial, QString("/home"));
}

void TestFakePrompt::dialogScriptWorksWidgets() {
    QDialog dialog;
    dialog.setObjectName("frmSample");
    auto* box = new QCheckBox(&dialog);
    box->setObjectName("chkOption");
    auto* ok = new QPushButton("OK", &dialog);
    ok->setObjectName("cmdOk");
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

    FakePrompt prompt;
    // The script works on the dialog passed to exec(). click() only builds a second script, which
    // is called at once on the same dialog; the press reaches accept() through the connection
    // above and so decides what exec() returns.
    prompt.expectDialog("frmSample", [](QDialog& d) {
        d.findChild<QCheckBox*>("chkOption")->setChecked(true);
        return FakePrompt::click("cmdOk")(d);
    });
    QCOMPARE(prompt.exec(dialog), int(QDialog::Accepted));
    QVERIFY(box->isChecked());
    QVERIFY(!dialog.isVisible());
    QVERIFY2(prompt.satisfied(), qPrintable(prompt.problems()));
    QCOMPARE(prompt.records().first().dialogName, QString("frmSample"));
}

void TestFakePrompt::unexpectedPromptFailsWithSafeAnswer() {
    FakePrompt prompt;
    // The expectation covers one failing check, the one raised inside message(). If the prompt let
    // the question pass, the next check that succeeds would be reported as an unexpected pass.
    QEXPECT_FAIL("", "an unexpected question must fail the test", Continue);
    const Answer a =
        prompt.message(nullptr, {3009, "Are you sure?", MessageIcon::Question, MessageButtons::YesNo, {}});
    QCOMPARE(a, Answer::No);
    QCOMPARE(prompt.failures().size(), 1);
    QVERIFY(!prompt.satisfied());
    QVERIFY(!prompt.records().first().expected);

    QDialog dialog;
    // The arguments of QCOMPARE are evaluated first, so the failure raised inside exec() uses up
    // the expectation and the comparison with Rejected counts normally.
    QEXPECT_FAIL("", "an unexpected dialog must fail the test", Continue);
    QCOMPARE(prompt.exec(dialog), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

void TestFakePrompt::mismatchedMessageFails() {
    FakePrompt prompt;
    prompt.expectMessage(3047, Answer::Ok).expectOpenFile("/x");
    QEXPECT_FAIL("", "wrong message number must fail", Continue);
    QCOMPARE(prompt.message(nullptr, {3046, "x", MessageIcon::Warning, MessageButtons::YesNoCancel, {}}),
             Answer::Cancel);
    // The mismatch used up its step; the next one still lines up.
    QCOMPARE(prompt.openFile(nullptr, {}), QString("/x"));
    QVERIFY(prompt.problems().contains("3046"));

    FakePrompt other;
    other.expectOpenFile("/y");
    QEXPECT_FAIL("", "a message where a file dialog was expected must fail", Continue);
    QCOMPARE(other.message(nullptr, {1, "x", MessageIcon::None, MessageButtons::Ok, {}}), Answer::Ok);
    // A request of another kind leaves the step in the queue, unlike a message with the wrong
    // number, so the open-file step is still pending.
    QCOMPARE(other.pending(), 1);
}

void TestFakePrompt::lenientMessages() {
    FakePrompt prompt;
    prompt.answerUnexpectedMessages(Answer::Yes);
    prompt.expectMessage(3050, Answer::No);
    // 3063 does not match the step for 3050, so it gets the standing answer, here Yes although the
    // box offers only Ok, and uses up no step. 3050 then still finds its own answer.
    QCOMPARE(prompt.message(nullptr, {3063, "x", MessageIcon::Information, MessageButtons::Ok, {}}),
             Answer::Yes);
    QCOMPARE(prompt.message(nullptr, {3050, "x", MessageIcon::Question, MessageButtons::YesNo, {}}),
             Answer::No);
    QVERIFY2(prompt.satisfied(), qPrintable(prompt.problems()));
}

void TestFakePrompt::colourAndFontPickers() {
    FakePrompt prompt;
    // An invalid QColor scripts a cancelled colour picker, which comes back as an empty optional.
    prompt.expectColor(Qt::red).expectColor(QColor()).expectFont(QFont("DejaVu Sans", 11)).expectFontCancel();
    QCOMPARE(prompt.pickColor(nullptr, Qt::blue, "Colour"), std::optional<QColor>(QColor(Qt::red)));
    QVERIFY(!prompt.pickColor(nullptr, Qt::blue, "Colour"));
    const auto font = prompt.pickFont(nullptr, QFont(), "Font");
    QVERIFY(font && font->family() == "DejaVu Sans" && font->pointSize() == 11);
    QVERIFY(!prompt.pickFont(nullptr, QFont(), "Font"));
    QVERIFY2(prompt.satisfied(), qPrintable(prompt.problems()));
    QCOMPARE(prompt.records().at(0).kind, PromptKind::Color);
    // The record keeps the colour the caller started from, blue, not the red that was answered.
    QCOMPARE(prompt.records().at(0).initialColor, QColor(Qt::blue));
    QCOMPARE(prompt.records().at(2).kind, PromptKind::Font);
}

QTEST_MAIN(TestFakePrompt)
#include "tst_fakeprompt.moc"
