/*
 * Plays the user's part for code that asks through Prompt: a test queues expectations, and each
 * request is answered from the front of that queue. The expect functions build an Expectation and
 * append it through push; the Prompt overrides fetch one through take, store a PromptRecord and
 * return the scripted reply or a declining one. Expectations have to be queued before the program
 * asks, because the reply is needed at once. Leftover expectations fail nothing by themselves, so
 * a test has to check satisfied or problems at its end.
 */
#include "support/FakePrompt.h"

#include <QAbstractButton>
#include <QDialog>
#include <QTest>

namespace mv::ui::test {

QString kindName(PromptKind kind) {
    switch (kind) {
        case PromptKind::Message:
            return QStringLiteral("message box");
        case PromptKind::OpenFile:
            return QStringLiteral("open-file dialog");
        case PromptKind::SaveFile:
            return QStringLiteral("save-file dialog");
        case PromptKind::Folder:
            return QStringLiteral("folder picker");
        case PromptKind::Input:
            return QStringLiteral("input box");
        case PromptKind::Dialog:
            return QStringLiteral("dialog");
        case PromptKind::Color:
            return QStringLiteral("colour picker");
        case PromptKind::Font:
            return QStringLiteral("font picker");
    }
    // Reached only for a value outside the enumerators. With no default case above, compilers can
    // warn when a new PromptKind is not handled.
    return {};
}

namespace {

QString describeMessage(const MessageRequest& r) {
    // Text and title go into one arg call so that both are filled in a single pass. With chained
    // calls, a message text that itself contains "%3" would have the title inserted into it.
    return QStringLiteral("message box #%1 \"%2\" (title \"%3\")")
        .arg(r.number)
        .arg(QString::fromStdString(r.text), QString::fromStdString(r.title));
}

}  // namespace

FakePrompt& FakePrompt::push(Expectation e) {
    queue_.push_back(std::move(e));
    return *this;
}

FakePrompt& FakePrompt::expectMessage(int number, Answer answer) {
    Expectation e;
    e.kind = PromptKind::Message;
    e.what = QStringLiteral("message box #%1").arg(number);
    // The number is captured by value because the predicate runs later, when the program asks,
    // long after this call has returned.
    e.match = [number](const MessageRequest& r) { return r.number == number; };
    e.answer = answer;
    return push(std::move(e));
}

FakePrompt& FakePrompt::expectMessage(MessageMatch match, Answer answer) {
    Expectation e;
    e.kind = PromptKind::Message;
    e.what = QStringLiteral("message box (by predicate)");
    e.match = std::move(match);
    e.answer = answer;
    return push(std::move(e));
}

FakePrompt& FakePrompt::expectMessageContaining(const QString& part, Answer answer) {
    Expectation e;
    e.kind = PromptKind::Message;
    e.what = QStringLiteral("message box containing \"%1\"").arg(part);
    // The search is case-sensitive and looks at the text only, not the title. An empty part
    // matches every message.
    e.match = [part](const MessageRequest& r) { return QString::fromStdString(r.text).contains(part); };
    e.answer = answer;
    return push(std::move(e));
}

FakePrompt& FakePrompt::expectOpenFile(const QString& path) {
    // The values are positional and must follow the member order of Expectation: kind, what,
    // match, answer, text, cancelled, dialogName, script. A member inserted among these shifts the
    // later values. The colour and font keep their defaults.
    return push({PromptKind::OpenFile,
                 QStringLiteral("open-file dialog -> \"%1\"").arg(path),
                 {},
                 {},
                 path,
                 path.isEmpty(),
                 {},
                 {}});
}

FakePrompt& FakePrompt::expectSaveFile(const QString& path) {
    return push({PromptKind::SaveFile,
                 QStringLiteral("save-file dialog -> \"%1\"").arg(path),
                 {},
                 {},
                 path,
                 path.isEmpty(),
                 {},
                 {}});
}

FakePrompt& FakePrompt::expectFolder(const QString& path) {
    return push({PromptKind::Folder,
                 QStringLiteral("folder picker -> \"%1\"").arg(path),
                 {},
                 {},
                 path,
                 path.isEmpty(),
                 {},
                 {}});
}

FakePrompt& FakePrompt::expectInput(const QString& text) {
    // An empty text still counts as accepted, unlike an empty path in the file and folder
    // expectations, so cancelling needs its own function.
    return push(
        {PromptKind::Input, QStringLiteral("input box -> \"%1\"").arg(text), {}, {}, text, false, {}, {}});
}

FakePrompt& FakePrompt::expectInputCancel() {
    return push({PromptKind::Input, QStringLiteral("input box -> cancel"), {}, {}, {}, true, {}, {}});
}

FakePrompt& FakePrompt::expectDialog(DialogScript script) {
    // An empty name makes exec skip its name check, so the script runs for whichever dialog comes
    // next.
    return expectDialog(QString(), std::move(script));
}

FakePrompt& FakePrompt::expectDialog(const QString& objectName, DialogScript script) {
    Expectation e;
    e.kind = PromptKind::Dialog;
    e.what = objectName.isEmpty() ? QStringLiteral("a dialog") : QStringLiteral("dialog %1").arg(objectName);
    e.dialogName = objectName;
    e.script = std::move(script);
    return push(std::move(e));
}

QList<MessageRequest> FakePrompt::messages() const {
    QList<MessageRequest> out;
    // Takes in unexpected and leniently answered messages too, in the order they were asked.
    for (const auto& r : records_)
        if (r.kind == PromptKind::Message) out.append(r.message);
    return out;
}

QList<int> FakePrompt::messageNumbers() const {
    QList<int> out;
    for (const auto& r : records_)
        if (r.kind == PromptKind::Message) out.append(r.message.number);
    return out;
}

// Failures come first, then one line for each expectation still queued. The result is empty
// exactly when satisfied returns true.
QString FakePrompt::problems() const {
    QStringList lines = failures_;
    for (const auto& e : queue_) lines.append(QStringLiteral("expected but never asked: %1").arg(e.what));
    return lines.join(QLatin1Char('\n'));
}

// The lenient answer is a setting rather than a result, and it stays in force after this call.
void FakePrompt::clear() {
    queue_.clear();
    records_.clear();
    failures_.clear();
}

void FakePrompt::fail(const QString& why) {
    failures_.append(why);
    // Marks the running test as failed without leaving the program's code
    // path; the caller then hands back a safe answer.
    QTest::qFail(qPrintable(QStringLiteral("FakePrompt: ") + why), __FILE__, __LINE__);
}

std::optional<FakePrompt::Expectation> FakePrompt::take(PromptKind kind, const QString& describe) {
    if (queue_.empty()) {
        fail(QStringLiteral("unexpected %1").arg(describe));
        return std::nullopt;
    }
    // On a kind mismatch the expectation stays at the front. With an open-file step queued, a
    // stray folder request fails, yet the open-file request after it still gets its path.
    if (queue_.front().kind != kind) {
        fail(QStringLiteral("got %1 while expecting %2").arg(describe, queue_.front().what));
        return std::nullopt;
    }
    Expectation e = std::move(queue_.front());
    queue_.pop_front();
    return e;
}

Answer FakePrompt::message(QWidget*, const MessageRequest& request) {
    PromptRecord record;
    record.kind = PromptKind::Message;
    record.message = request;
    record.title = QString::fromStdString(request.title);
    const QString describe = describeMessage(request);

    // The order of these tests matters: only message expectations carry a predicate, and calling
    // an empty std::function throws.
    const bool nextIsMatchingMessage =
        !queue_.empty() && queue_.front().kind == PromptKind::Message && queue_.front().match(request);
    // The queue is left untouched here, so an incidental message does not use up the step that is
    // waiting. The record is marked unexpected although nothing fails.
    if (!nextIsMatchingMessage && lenientMessages_) {
        record.expected = false;
        records_.append(record);
        return *lenientMessages_;
    }
    if (!nextIsMatchingMessage && !queue_.empty() && queue_.front().kind == PromptKind::Message) {
        fail(QStringLiteral("got %1 while expecting %2").arg(describe, queue_.front().what));
        queue_.pop_front();  // the mismatch used it up; later steps stay in step
        record.expected = false;
        records_.append(record);
        return DecliningAnswer(request.buttons);
    }
    // What remains is a matching message, an empty queue or a front of another kind. take tells
    // these apart by kind alone, since the predicate has already been checked.
    auto e = take(PromptKind::Message, describe);
    record.expected = e.has_value();
    records_.append(record);
    return e ? e->answer : DecliningAnswer(request.buttons);
}

QString FakePrompt::fileDialog(PromptKind kind, const QString& what, const FileDialogRequest& request) {
    PromptRecord record;
    record.kind = kind;
    record.file = request;
    record.title = request.title;
    auto e = take(kind, QStringLiteral("%1 \"%2\"").arg(what, request.title));
    record.expected = e.has_value();
    records_.append(record);
    // An empty path serves as the cancel reply, so a scripted cancel and a failed request look the
    // same to the caller; only the record differs.
    return e ? e->text : QString();
}

QString FakePrompt::openFile(QWidget*, const FileDialogRequest& request) {
    return fileDialog(PromptKind::OpenFile, QStringLiteral("open-file dialog"), request);
}

QString FakePrompt::saveFile(QWidget*, const FileDialogRequest& request) {
    return fileDialog(PromptKind::SaveFile, QStringLiteral("save-file dialog"), request);
}

QString FakePrompt::pickFolder(QWidget*, const QString& title, const QString& initialFolder) {
    PromptRecord record;
    record.kind = PromptKind::Folder;
    record.title = title;
    record.initial = initialFolder;
    auto e = take(PromptKind::Folder, QStringLiteral("folder picker \"%1\"").arg(title));
    record.expected = e.has_value();
    records_.append(record);
    return e ? e->text : QString();
}

QString FakePrompt::inputText(QWidget*, const QString& title, const QString& label, const QString& initial,
                              bool* ok) {
    PromptRecord record;
    record.kind = PromptKind::Input;
    record.title = title;
    record.label = label;
    record.initial = initial;
    auto e = take(PromptKind::Input, QStringLiteral("input box \"%1\"").arg(label));
    record.expected = e.has_value();
    records_.append(record);
    // ok is what separates an accepted empty text from a cancel, as both return an empty string.
    // Callers may pass null for it.
    const bool accepted = e && !e->cancelled;
    if (ok) *ok = accepted;
    return accepted ? e->text : QString();
}

int FakePrompt::exec(QDialog& dialog) {
    PromptRecord record;
    record.kind = PromptKind::Dialog;
    record.dialogName = dialog.objectName();
    record.title = dialog.windowTitle();
    auto e = take(PromptKind::Dialog, QStringLiteral("dialog %1").arg(dialog.objectName()));
    // By now take has removed the expectation, so a wrong name uses it up, whereas a wrong kind
    // leaves it queued. Resetting e makes the record unexpected and the result Rejected.
    if (e && !e->dialogName.isEmpty() && e->dialogName != dialog.objectName()) {
        fail(QStringLiteral("got dialog %1 while expecting %2").arg(dialog.objectName(), e->what));
        e.reset();
    }
    record.expected = e.has_value();
    // Recorded before the script runs, so prompts raised from inside the dialog follow it in
    // records. Its expectation is already off the queue too: after expectDialog and then
    // expectMessage, a message box opened by the script meets the message step.
    records_.append(record);
    if (!e || !e->script) return QDialog::Rejected;
    // Shown as exec would show it (so that its show-time set-up runs), but
    // without a nested event loop.
    dialog.show();
    const int result = e->script(dialog);
    // Accepting or rejecting already hides the dialog; this covers scripts that return a result
    // without closing it.
    if (dialog.isVisible()) dialog.hide();
    return result;
}

FakePrompt::DialogScript FakePrompt::click(const QString& buttonName) {
    return [buttonName](QDialog& dialog) {
        auto* button = dialog.findChild<QAbstractButton*>(buttonName);
        if (!button) {
            // A static function has no failures_ list to add to, so this failure reaches QTest
            // only.
            QTest::qFail(qPrintable(QStringLiteral("FakePrompt: dialog %1 has no button %2")
                                        .arg(dialog.objectName(), buttonName)),
                         __FILE__, __LINE__);
            return static_cast<int>(QDialog::Rejected);
        }
        // click runs the connected slots before returning, so an accept or reject they make is
        // already in result. On a disabled button it does nothing and the result stays as it was.
        button->click();
        return dialog.result();
    };
}

}  // namespace mv::ui::test

namespace mv::ui::test {

FakePrompt& FakePrompt::expectColor(const QColor& color) {
    Expectation e;
    e.kind = PromptKind::Color;
    // The description shows name(), for example "colour picker -> #ff0000", which leaves out
    // alpha; the stored colour keeps it.
    e.what =
        QStringLiteral("colour picker -> %1").arg(color.isValid() ? color.name() : QStringLiteral("cancel"));
    e.cancelled = !color.isValid();
    e.color = color;
    return push(e);
}

FakePrompt& FakePrompt::expectFont(const QFont& font) {
    Expectation e;
    e.kind = PromptKind::Font;
    e.what = QStringLiteral("font picker -> %1").arg(font.toString());
    e.font = font;
    return push(e);
}

// A default QFont is a usable font, so no font value can stand for cancel the way an invalid
// QColor does.
FakePrompt& FakePrompt::expectFontCancel() {
    Expectation e;
    e.kind = PromptKind::Font;
    e.what = QStringLiteral("font picker -> cancel");
    e.cancelled = true;
    return push(e);
}

std::optional<QColor> FakePrompt::pickColor(QWidget*, const QColor& initial, const QString& title) {
    PromptRecord record;
    record.kind = PromptKind::Color;
    record.title = title;
    record.initialColor = initial;
    auto e = take(PromptKind::Color, QStringLiteral("colour picker \"%1\"").arg(title));
    record.expected = e.has_value();
    records_.append(record);
    // A failed request and a scripted cancel both give nullopt; the record's expected flag tells
    // them apart.
    if (!e || e->cancelled) return std::nullopt;
    return e->color;
}

std::optional<QFont> FakePrompt::pickFont(QWidget*, const QFont& initial, const QString& title) {
    PromptRecord record;
    record.kind = PromptKind::Font;
    record.title = title;
    record.initialFont = initial;
    auto e = take(PromptKind::Font, QStringLiteral("font picker \"%1\"").arg(title));
    record.expected = e.has_value();
    records_.append(record);
    if (!e || e->cancelled) return std::nullopt;
    return e->font;
}

}  // namespace mv::ui::test
