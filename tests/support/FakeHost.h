#pragma once
// Small fakes of what the document asks of the window and of target lookup.
// Header-only; include as "support/FakeHost.h".
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Markers.h"
#include "core/MenuDocument.h"
#include "settings/BuiltinTexts.h"

namespace mv::test {

// A DocumentHost that answers texts from the built-in table (overridable per
// number), records every message and host call, and answers questions from a
// script.
class FakeHost : public DocumentHost {
public:
    // Texts that replace the built-in ones (as a language file would).
    std::map<int, std::string> texts;
    // Answers handed out to the messages, in order. When it runs dry, an OK box
    // answers Ok and any other box answers `defaultAnswer`.
    std::deque<Answer> answers;
    Answer defaultAnswer = Answer::Cancel;
    // Path mapping; identity when unset.
    std::function<std::string(const std::string&)> hostPath;

    // Everything recorded.
    std::vector<MessageRequest> messages;
    std::vector<std::pair<std::string, int>> progressShown;  // caption, maximum
    std::vector<int> progressValues;
    int progressHidden = 0;

    std::string text(int number) const override {
        if (auto it = texts.find(number); it != texts.end()) return it->second;
        return settings::GetBuiltinText(number).value_or(std::string());
    }
    using Feedback::text;

    Answer message(const MessageRequest& request) override {
        messages.push_back(request);
        if (!answers.empty()) {
            const Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return request.buttons == MessageButtons::Ok ? Answer::Ok : defaultAnswer;
    }
    using Feedback::message;

    void showProgress(const std::string& caption, int maximum) override {
        progressShown.emplace_back(caption, maximum);
    }
    void setProgress(int value) override { progressValues.push_back(value); }
    void hideProgress() override { ++progressHidden; }

    std::string toHostPath(const std::string& path) const override {
        return hostPath ? hostPath(path) : path;
    }

    // Numbers of the messages shown, in order.
    std::vector<int> messageNumbers() const {
        std::vector<int> out;
        for (const auto& m : messages) out.push_back(m.number);
        return out;
    }
};

// A TargetLookup that finds exactly the programs and folders it was given
// (compared as given, letter case included).
class FakeLookup : public TargetLookup {
public:
    std::set<std::string> files;
    std::set<std::string> folders;
    std::vector<std::pair<std::string, bool>> requests;  // target, isFile

    FakeLookup() = default;
    FakeLookup(std::set<std::string> existingFiles, std::set<std::string> existingFolders = {})
        : files(std::move(existingFiles)), folders(std::move(existingFolders)) {}

    std::string resolveCommandTarget(const std::string& target, bool isFile) override {
        requests.emplace_back(target, isFile);
        const auto& set = isFile ? files : folders;
        return set.count(target) ? target : std::string(NotFoundMarker);
    }

    // %NAME% replaced by variables[NAME]; unknown names stay.
    std::map<std::string, std::string> variables;
    std::string expandSettingsPath(const std::string& path) override {
        std::string out = path;
        for (const auto& [name, value] : variables) {
            const std::string ref = "%" + name + "%";
            for (auto at = out.find(ref); at != std::string::npos; at = out.find(ref, at + value.size()))
                out.replace(at, ref.size(), value);
        }
        return out;
    }
};

}  // namespace mv::test
