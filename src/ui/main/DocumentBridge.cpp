/*
 * Forwards each call at once to the window, the prompt or the platform, keeping no state beyond
 * three references and converting between UTF-8 std::string and QString where the window needs it.
 */
#include "ui/main/DocumentBridge.h"

#include "host/Platform.h"
#include "ui/main/MainWindow.h"
#include "ui/support/Prompt.h"

namespace mv::ui {

// Only binds the references, so all three objects must outlive the bridge.
DocumentBridge::DocumentBridge(frmMain& window, Prompt& prompt, const host::Platform& platform)
    : window_(window), prompt_(prompt), platform_(platform) {}

std::string DocumentBridge::text(int number) const { return window_.message(number).toStdString(); }

Answer DocumentBridge::message(const MessageRequest& request) { return prompt_.message(&window_, request); }

// fromStdString reads the caption as UTF-8; text in another encoding would show garbled.
void DocumentBridge::showProgress(const std::string& caption, int maximum) {
    window_.ShowProgressPanel(QString::fromStdString(caption), maximum);
}
void DocumentBridge::setProgress(int value) { window_.setProgressValue(value); }
void DocumentBridge::hideProgress() { window_.HideProgressPanel(); }
void DocumentBridge::selectItem(MenuNode& node) { window_.SelectItem(node); }
void DocumentBridge::addRecentFile(const std::string& path) { window_.AddRecentFile(QString::fromStdString(path)); }
void DocumentBridge::changedStateChanged(bool changed) { window_.changedStateChanged(changed); }
// No QString in between: the path's bytes reach the platform unchanged.
std::string DocumentBridge::toHostPath(const std::string& path) const { return platform_.toHostPath(path); }

}  // namespace mv::ui
