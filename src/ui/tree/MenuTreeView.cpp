#include "ui/tree/MenuTreeView.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyledItemDelegate>

#include "ui/support/TreeAppearance.h"

namespace mv::ui {

namespace {

// The current-menu colours mark the selection; the view's own highlight would hide them.
class CurrentColoursDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_Selected;
    }
};

// The selected row's branch area takes the current-menu background: its
// expand arrow is drawn in the current-menu text colour to stay visible.
class BranchArrowStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_IndicatorBranch && (option->state & State_Selected)) {
            QStyleOption selected(*option);
            const QColor arrow = option->palette.color(QPalette::HighlightedText);
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                selected.palette.setColor(role, arrow);
            QProxyStyle::drawPrimitive(element, &selected, painter, widget);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

}  // namespace

MenuTreeView::MenuTreeView(QWidget* parent) : QTreeView(parent) {
    setItemDelegate(new CurrentColoursDelegate(this));
    auto* branchStyle = new BranchArrowStyle;
    branchStyle->setParent(this);
    setStyle(branchStyle);
}

// The lines between levels (when the settings ask for them) under the expand arrows.
void MenuTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    drawTreeLines(*painter, rect, index, *this);
    QTreeView::drawBranches(painter, rect, index);
}

}  // namespace mv::ui
