#include "ui/tree/MenuPreview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>

#include "core/Markers.h"
#include "ui/support/PanelText.h"

namespace mv::ui {

void PreviewMenu::closeEvent(QCloseEvent* event) {
    // Choosing a command closes a menu up to its top level; the preview's
    // top level lies in its window and stays.
    if (!isWindow()) {
        event->ignore();
        return;
    }
    QMenu::closeEvent(event);
}

void PreviewMenu::keyPressEvent(QKeyEvent* event) {
    // Escape on the top level closes the preview, as it closes a menu.
    if (!isWindow() && event->key() == Qt::Key_Escape) {
        window()->close();
        return;
    }
    QMenu::keyPressEvent(event);
}

MenuPreview::MenuPreview(MenuDocument& document, IconProvider icons, QWidget* parent)
    : QWidget(parent, Qt::Tool), doc_(document), icons_(std::move(icons)) {
    setObjectName(QStringLiteral("MenuPreview"));
    menu_ = new PreviewMenu(this);
    menu_->setObjectName(QStringLiteral("MenuPreviewMenu"));
    menu_->setWindowFlags(Qt::Widget);
    menu_->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(menu_);
    doc_.addObserver(*this);
    rebuildTimer_.setSingleShot(true);
    connect(&rebuildTimer_, &QTimer::timeout, this, &MenuPreview::rebuild);
    rebuild();
}

MenuPreview::~MenuPreview() {
    detachFromDocument();
}

void MenuPreview::detachFromDocument() {
    if (attached_) doc_.removeObserver(*this);
    attached_ = false;
    rebuildTimer_.stop();
}

void MenuPreview::setTexts(const QString& title, const QString& empty) {
    setWindowTitle(title);
    if (empty == empty_) return;
    empty_ = empty;
    rebuild();
}

void MenuPreview::scheduleRebuild() {
    // One rebuild for all the changes of an edit (a sort, an import); a
    // hidden preview is built when it is shown again.
    if (attached_ && isVisible() && !rebuildTimer_.isActive()) rebuildTimer_.start(0);
}

void MenuPreview::showAt(QPoint at) {
    rebuild();
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        at.setX(std::max(area.left(), std::min(at.x(), area.right() - width())));
        at.setY(std::max(area.top(), std::min(at.y(), area.bottom() - height())));
    }
    move(at);
    show();
}

QString MenuPreview::shortcutText(const std::string& field) {
    const int key = field == AbsentMarker ? 0 : LeadingNumber(field);
    if (key >= 1 && key <= 12) return QStringLiteral("CTRL+ALT+F%1").arg(key);
    if (key >= 13 && key <= 24) return QStringLiteral("CTRL+ALT+SHIFT+F%1").arg(key - 12);
    return {};
}

namespace {

// The caption as the menu shows it: "&" marks the accelerator and "&&" is
// one "&" there as in the file manager; a tab would start the shortcut column.
QString caption(const MenuNode& node) {
    return QString::fromStdString(node.text).replace(QLatin1Char('\t'), QLatin1Char(' '));
}

}  // namespace

void MenuPreview::rebuild() {
    if (!attached_) return;
    // An open submenu is not pulled away under the mouse: the menu is built
    // again once it closes.
    for (QObject* open = QApplication::activePopupWidget(); open; open = open->parent()) {
        if (open == menu_) {
            rebuildTimer_.start(200);
            return;
        }
    }
    rebuildTimer_.stop();
    menu_->clear();
    qDeleteAll(menu_->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    if (const MenuNode* root = doc_.RootNode()) fill(*menu_, *root);
    fitToMenu();
}

void MenuPreview::fill(QMenu& menu, const MenuNode& parent) {
    // Separators show where the user put them, also first, last or twice.
    menu.setSeparatorsCollapsible(false);
    for (const auto& child : parent.children) {
        const MenuNode& node = *child;
        if (node.isSeparator()) {
            menu.addSeparator()->setData(QString::fromStdString(node.key));
        } else if (node.isPopup()) {
            auto* sub = new PreviewMenu(caption(node), &menu);
            menu.addMenu(sub);
            sub->menuAction()->setData(QString::fromStdString(node.key));
            fill(*sub, node);
        } else {
            addCommand(menu, node);
        }
    }
    if (menu.isEmpty()) menu.addAction(empty_)->setEnabled(false);
}

void MenuPreview::addCommand(QMenu& menu, const MenuNode& node) {
    QString text = caption(node);
    if (const ItemRow* row = doc_.items().find(node.key)) {
        const QString shortcut = shortcutText(row->shortcut);
        // Not a real shortcut: the key belongs to the file manager, not to this window.
        if (!shortcut.isEmpty()) text += QLatin1Char('\t') + shortcut;
    }
    QAction* action = menu.addAction(text);
    action->setData(QString::fromStdString(node.key));
    if (node.image == images::BrokenLink) {
        if (icons_)
            action->setIcon(icons_(QString::fromLatin1(images::BrokenLink.data(),
                                                       static_cast<qsizetype>(images::BrokenLink.size()))));
        QFont font = action->font();
        font.setStrikeOut(true);
        action->setFont(font);
    }
}

void MenuPreview::fitToMenu() {
    const QSize size = menu_->sizeHint();
    menu_->resize(size);
    setFixedSize(size);
}

void MenuPreview::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}

}  // namespace mv::ui
