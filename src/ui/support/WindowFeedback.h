#pragma once
// How the document and the file-manager searches talk to the user from the
// editor: messages through the prompt, texts of the current language, and the
// progress panel shown over the tree while a menu is read or written.
#include <QString>
#include <functional>

#include "core/Feedback.h"

class QWidget;

namespace mv::ui {

class ProgressPanel;
class Prompt;

class WindowFeedback final : public Feedback {
public:
    using TextSource = std::function<QString(int)>;
    // `covered` is hidden while the progress panel shows and gets the focus back after.
    WindowFeedback(QWidget& window, Prompt& prompt, TextSource text, ProgressPanel& progress,
                   QWidget& covered);

    std::string text(int number) const override;
    Answer message(const MessageRequest& request) override;
    using Feedback::message;
    void showProgress(const std::string& caption, int maximum) override;
    void setProgress(int value) override;
    void hideProgress() override;

    // While set, information that needs no answer goes here instead of a
    // message box, and no progress panel shows: a read the user did not ask
    // for neither stops the user's typing nor takes the focus. Empty: off.
    using Note = std::function<void(const QString&)>;
    void setQuiet(Note note) { quiet_ = std::move(note); }

private:
    QWidget& window_;
    Prompt& prompt_;
    TextSource text_;
    ProgressPanel& progress_;
    QWidget& covered_;
    Note quiet_;
};

}  // namespace mv::ui
