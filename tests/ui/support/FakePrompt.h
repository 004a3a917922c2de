#pragma once
// A scripted stand-in for the prompt: each dialog the program asks for must
// have been expected, in order, with the answer to give. Every request is
// recorded so that tests can check its number, text, icon, buttons and title.
// An unexpected or mismatched request fails the running test and gets a safe
// answer (Cancel / No / an empty path / a rejected dialog), so nothing hangs.
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

#include "ui/support/Prompt.h"

namespace mv::ui::test {

enum class PromptKind { Message, OpenFile, SaveFile, Folder, Input, Dialog, Color, Font };

QString kindName(PromptKind kind);

// One request as the program made it.
struct PromptRecord {
    PromptKind kind = PromptKind::Message;
    MessageRequest message;  // Message
    FileDialogRequest file;  // OpenFile, SaveFile
    QString title;           // Folder, Input, and a copy of the message/file title
    QString label;           // Input
    QString initial;         // Folder: initial folder; Input: initial text
    QString dialogName;      // Dialog: the dialog's objectName
    QColor initialColor;     // Color
    QFont initialFont;       // Font
    bool expected = true;    // false when it matched no expectation
};

class FakePrompt : public Prompt {
public:
    using MessageMatch = std::function<bool(const MessageRequest&)>;
    using DialogScript = std::function<int(QDialog&)>;

    // Scripting; each call adds one expectation to the end of the queue.
    FakePrompt& expectMessage(int number, Answer answer);
    FakePrompt& expectMessage(TextId id, Answer answer) { return expectMessage(textNumber(id), answer); }
    FakePrompt& expectMessage(MessageMatch match, Answer answer);
    FakePrompt& expectMessageContaining(const QString& part, Answer answer);
    FakePrompt& expectOpenFile(const QString& path);  // empty: cancelled
    FakePrompt& expectSaveFile(const QString& path);  // empty: cancelled
    FakePrompt& expectFolder(const QString& path);    // empty: cancelled
    FakePrompt& expectInput(const QString& text);
    FakePrompt& expectInputCancel();
    FakePrompt& expectColor(const QColor& color);  // invalid colour: cancelled
    FakePrompt& expectFont(const QFont& font);
    FakePrompt& expectFontCancel();
    // The script works the dialog's widgets (by objectName) and returns the
    // result exec would have given; the dialog is never really shown modal.
    FakePrompt& expectDialog(DialogScript script);
    FakePrompt& expectDialog(const QString& objectName, DialogScript script);
    // A script that clicks the dialog's button of that objectName and
    // returns the dialog's result.
    static DialogScript click(const QString& buttonName);

    // Messages that match no expectation are answered with this instead of
    // failing (for tests that do not care about incidental messages).
    void answerUnexpectedMessages(std::optional<Answer> answer) { lenientMessages_ = answer; }

    // What happened.
    const QList<PromptRecord>& records() const { return records_; }
    QList<MessageRequest> messages() const;
    QList<int> messageNumbers() const;
    const QStringList& failures() const { return failures_; }
    int pending() const { return static_cast<int>(queue_.size()); }
    // True when every expectation was used and nothing unexpected came.
    bool satisfied() const { return queue_.empty() && failures_.isEmpty(); }
    // Readable summary of what is wrong, for QVERIFY2.
    QString problems() const;
    void clear();

    // Prompt
    Answer message(QWidget* parent, const MessageRequest& request) override;
    QString openFile(QWidget* parent, const FileDialogRequest& request) override;
    QString saveFile(QWidget* parent, const FileDialogRequest& request) override;
    QString pickFolder(QWidget* parent, const QString& title, const QString& initialFolder) override;
    QString inputText(QWidget* parent, const QString& title, const QString& label, const QString& initial,
                      bool* ok) override;
    int exec(QDialog& dialog) override;
    std::optional<QColor> pickColor(QWidget* parent, const QColor& initial, const QString& title) override;
    std::optional<QFont> pickFont(QWidget* parent, const QFont& initial, const QString& title) override;

private:
    struct Expectation {
        PromptKind kind = PromptKind::Message;
        QString what;  // description for failure texts
        MessageMatch match;
        Answer answer = Answer::None;
        QString text;  // path or input text
        bool cancelled = false;
        QString dialogName;
        DialogScript script;
        QColor color{};
        QFont font{};
    };

    // Takes the next expectation when it is of the given kind; otherwise
    // records a failure and returns nothing.
    std::optional<Expectation> take(PromptKind kind, const QString& describe);
    QString fileDialog(PromptKind kind, const QString& what, const FileDialogRequest& request);
    void fail(const QString& why);
    FakePrompt& push(Expectation e);

    std::deque<Expectation> queue_;
    QList<PromptRecord> records_;
    QStringList failures_;
    std::optional<Answer> lenientMessages_;
};

}  // namespace mv::ui::test
