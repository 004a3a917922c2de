#pragma once
// How the document layer talks to the user without knowing any toolkit.
// The editor implements it with real dialogs; tests script it.
#include <string>

#include "core/TextId.h"

namespace mv {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class Answer { None = 0, Ok, Yes, No, Cancel };

// The answer that gets out of a box without doing anything: what a box
// closed with Escape, or nobody there to ask, gives.
inline Answer DecliningAnswer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return Answer::Ok;
        case MessageButtons::YesNo:
            return Answer::No;
        case MessageButtons::YesNoCancel:
            return Answer::Cancel;
    }
    return Answer::Cancel;
}

struct MessageRequest {
    int number = 0;    // text number of the message's main text, 0 when composed freely
    std::string text;  // the full text shown
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    std::string title;                    // empty: the program's own title
    Answer defaultButton = Answer::None;  // None: the first button
};

class Feedback {
public:
    virtual ~Feedback() = default;

    // Text of a number in the current language (the message table).
    virtual std::string text(int number) const = 0;
    std::string text(TextId id) const { return text(textNumber(id)); }

    virtual Answer message(const MessageRequest& request) = 0;

    // The progress panel shown while a menu is read or written.
    virtual void showProgress(const std::string& /*caption*/, int /*maximum*/) {}
    virtual void setProgress(int /*value*/) {}
    virtual void hideProgress() {}

    // Convenience: a plain message by number.
    Answer message(int number, MessageIcon icon, MessageButtons buttons = MessageButtons::Ok) {
        return message(MessageRequest{number, text(number), icon, buttons, {}});
    }
    Answer message(TextId id, MessageIcon icon, MessageButtons buttons = MessageButtons::Ok) {
        return message(textNumber(id), icon, buttons);
    }
};

}  // namespace mv
