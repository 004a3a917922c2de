#pragma once
// The menu as the file manager pops it up: a real menu built from the tree,
// in a small window of its own that stays open beside the editor and is built
// anew after every change of the document. It only shows: nothing runs.
#include <QIcon>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "core/MenuDocument.h"

namespace mv::ui {

// A menu of the preview. The top level lies inside the preview window: it
// stays there when a command is chosen or a submenu closes.
class PreviewMenu : public QMenu {
    Q_OBJECT
public:
    using QMenu::QMenu;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class MenuPreview : public QWidget, private DocumentObserver {
    Q_OBJECT
public:
    // The tree's pictures by image key.
    using IconProvider = std::function<QIcon(const QString& imageKey)>;

    MenuPreview(MenuDocument& document, IconProvider icons, QWidget* parent);
    ~MenuPreview() override;

    // The document is going away: the preview stops listening to it.
    void detachFromDocument();
    // The window's title and the entry an empty menu shows.
    void setTexts(const QString& title, const QString& empty);
    // Builds the menu again soon while it shows; a read replaces the tree
    // without telling observers, so the window asks for this after one.
    void scheduleRebuild();
    // Builds the menu from the document now.
    void rebuild();
    // Shows the menu as it now stands, its top left corner at `at` (global)
    // or as near as the screen allows.
    void showAt(QPoint at);
    QMenu& menu() { return *menu_; }

    // The text the file manager shows beside a caption for a shortcut field;
    // empty for none.
    static QString shortcutText(const std::string& field);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void inserted(const MenuNode&) override { scheduleRebuild(); }
    void removed(const MenuNode&, std::size_t) override { scheduleRebuild(); }
    void moved(const MenuNode&) override { scheduleRebuild(); }
    void changed(const MenuNode&) override { scheduleRebuild(); }
    void linkStatusFound(const MenuNode&) override { scheduleRebuild(); }

    void fill(QMenu& menu, const MenuNode& parent);
    void addCommand(QMenu& menu, const MenuNode& node);
    void fitToMenu();

    MenuDocument& doc_;
    IconProvider icons_;
    PreviewMenu* menu_ = nullptr;
    QString empty_;
    QTimer rebuildTimer_;
    bool attached_ = true;
};

}  // namespace mv::ui
