#pragma once
// The document's window, for a terminal: messages go to standard error.
#include <iostream>

#include "core/MenuDocument.h"
#include "host/Platform.h"
#include "settings/BuiltinTexts.h"

namespace mv::cli {

class CliHost : public DocumentHost {
public:
    std::string text(int number) const override { return settings::GetBuiltinText(number).value_or(""); }
    using Feedback::text;

    Answer message(const MessageRequest& request) override {
        std::cerr << request.text << '\n';
        ++messages;
        // Nobody to ask: questions are declined.
        return DecliningAnswer(request.buttons);
    }

    // A stored name may be a Windows path or, through a variable such as
    // COMMANDER_PATH, a host path written with "\": the platform maps both.
    std::string toHostPath(const std::string& path) const override {
        return platform ? platform->toHostPath(path) : path;
    }

    int messages = 0;
    const host::Platform* platform = nullptr;
};

}  // namespace mv::cli
