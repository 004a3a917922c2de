#pragma once
// The menu tree as the main window shows it: the current-menu colours stand
// in for the view's own selection highlight.
#include <QTreeView>

namespace mv::ui {

class MenuTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit MenuTreeView(QWidget* parent = nullptr);

protected:
    // A row's own background (the selection's and the current menu's colours)
    // spans the whole row, indentation and branch area included, so that
    // marked rows are full bars that line up.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace mv::ui
