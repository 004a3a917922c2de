#pragma once
// View > Broken Links: a dock listing every command whose target is missing,
// with where it sits in the menu and why. It listens to the document, so the
// list follows every edit and every status the disk gives back; it looks
// nothing up itself, and says so while statuses are still on their way.
#include <QDockWidget>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "core/MenuDocument.h"
#include "core/TextId.h"
#include "host/Platform.h"
#include "tc/BrokenLinks.h"

class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace mv::ui {

class BrokenLinksDock : public QDockWidget, private DocumentObserver {
    Q_OBJECT
public:
    // What the list asks of the window.
    struct Hooks {
        std::function<QString(TextId)> text;
        std::function<void(MenuNode&)> select;
        // A new target for the item (a program or, for a folder link, a folder).
        std::function<void(MenuNode&)> browse;
        // The folder holding the items' targets replaced by one the user gives.
        std::function<void(const std::vector<std::string>& keys)> replaceFolder;
        // The items taken out of the menu, as one step of Undo.
        std::function<void(const std::vector<std::string>& keys)> remove;
    };

    BrokenLinksDock(MenuDocument& document, const host::Platform& platform, Hooks hooks,
                    QWidget* parent = nullptr);
    ~BrokenLinksDock() override;

    // The document is going away: the list stops listening to it.
    void detachFromDocument();
    void retranslate();
    // The list made anew once the program waits for the user again; nothing
    // while the dock is hidden.
    void scheduleRefresh();
    void refresh();

    // The report as last listed.
    const std::vector<tc::BrokenLink>& entries() const { return entries_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void inserted(const MenuNode&) override { scheduleRefresh(); }
    void removed(const MenuNode&, std::size_t) override { scheduleRefresh(); }
    void moved(const MenuNode&) override { scheduleRefresh(); }
    void changed(const MenuNode&) override { scheduleRefresh(); }
    void linkStatusFound(const MenuNode&) override { scheduleRefresh(); }

    // The items of the selected rows still in the menu, current row first.
    std::vector<MenuNode*> selectedNodes() const;
    void showContextMenu(const QPoint& pos);
    void browseSelected();
    void deleteSelected();
    void replaceFolderOfSelected();
    void activate(QTreeWidgetItem* row);

    MenuDocument& doc_;
    const host::Platform& platform_;
    Hooks hooks_;
    QTreeWidget* list_ = nullptr;
    QLabel* pending_ = nullptr;  // how many targets are still being looked up
    QMenu* menu_ = nullptr;
    QAction* browse_ = nullptr;
    QAction* delete_ = nullptr;
    QAction* replaceFolder_ = nullptr;
    QTimer refreshTimer_;
    std::vector<tc::BrokenLink> entries_;
    bool attached_ = true;
};

}  // namespace mv::ui
