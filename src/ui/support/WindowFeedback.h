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

private:
    QWidget& window_;
    Prompt& prompt_;
    TextSource text_;
    ProgressPanel& progress_;
    QWidget& covered_;
};

}  // namespace mv::ui
