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
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
};

}  // namespace mv::ui
