#pragma once
// Carries the document's requests (messages, progress, selection, recent
// files, dirty flag, path mapping) to the main window and its prompt.
#include "core/MenuDocument.h"

namespace mv::host {
class Platform;
}

namespace mv::ui {

class frmMain;
class Prompt;

class DocumentBridge : public DocumentHost {
public:
    DocumentBridge(frmMain& window, Prompt& prompt, const host::Platform& platform);

    std::string text(int number) const override;
    Answer message(const MessageRequest& request) override;
    using Feedback::message;
    void showProgress(const std::string& caption, int maximum) override;
    void setProgress(int value) override;
    void hideProgress() override;
    void selectItem(MenuNode& node) override;
    void addRecentFile(const std::string& path) override;
    void changedStateChanged(bool changed) override;
    std::string toHostPath(const std::string& path) const override;

private:
    frmMain& window_;
    Prompt& prompt_;
    const host::Platform& platform_;
};

}  // namespace mv::ui
