#pragma once
// The document's window, for a terminal: messages go to standard error.
#include <iostream>

#include "core/MenuDocument.h"
#include "settings/BuiltinTexts.h"

namespace mv::cli {

class CliHost : public DocumentHost {
public:
    std::string text(int number) const override { return settings::GetBuiltinText(number).value_or(""); }

    Answer message(const MessageRequest& request) override {
        std::cerr << request.text << '\n';
        ++messages;
        // Nobody to ask: questions are declined.
        switch (request.buttons) {
            case MessageButtons::Ok: return Answer::Ok;
            case MessageButtons::YesNo: return Answer::No;
            case MessageButtons::YesNoCancel: return Answer::Cancel;
        }
        return Answer::Ok;
    }

    int messages = 0;
};

}  // namespace mv::cli
