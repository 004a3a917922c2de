/*
 * Passes messages and progress on to the prompt and the panel, or holds part of them back while a
 * quiet note is set. The panel and the covered widget take turns: showProgress hides the widget
 * and shows the panel, and hideProgress reverses it.
 */
#include "ui/support/WindowFeedback.h"

#include <QWidget>

#include "ui/support/ProgressPanel.h"
#include "ui/support/Prompt.h"

namespace mv::ui {

WindowFeedback::WindowFeedback(QWidget& window, Prompt& prompt, TextSource text, ProgressPanel& progress,
                               QWidget& covered)
    : window_(window), prompt_(prompt), text_(std::move(text)), progress_(progress), covered_(covered) {}

std::string WindowFeedback::text(int number) const {
    return text_(number).toStdString();
}

Answer WindowFeedback::message(const MessageRequest& request) {
    // A request with other buttons or another icon still reaches the prompt, even in quiet mode.
    if (quiet_ && request.buttons == MessageButtons::Ok && request.icon == MessageIcon::Information) {
        quiet_(QString::fromStdString(request.text));
        return Answer::Ok;
    }
    return prompt_.message(&window_, request);
}

void WindowFeedback::showProgress(const std::string& caption, int maximum) {
    if (quiet_) return;
    covered_.hide();
    progress_.ShowProgressPanel(QString::fromStdString(caption), maximum);
}

void WindowFeedback::setProgress(int value) {
    if (quiet_) return;
    progress_.setValue(value);
}

void WindowFeedback::hideProgress() {
    // The quiet state must be the same as at showProgress: set in between, it would leave the
    // panel up and the covered widget hidden.
    if (quiet_) return;
    progress_.HideProgressPanel();
    covered_.show();
    covered_.setFocus();
}

}  // namespace mv::ui
