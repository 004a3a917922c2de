/*
 * Turns the stored look settings into Qt fonts, frames and indentation, and paints the dotted
 * lines of the tree. The fonts are all built by treeFontOf, so the face and size rules sit in one
 * place. applyTreeViewLook leaves the line setting on the view as a dynamic property, and
 * drawTreeLines reads it back at paint time; without that property nothing is drawn.
 */
#include "ui/support/TreeAppearance.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QToolBar>
#include <QTreeView>

namespace mv::ui {

QFont treeFontOf(const settings::TextSetting& name, int pointSize, int style) {
    QFont font = QApplication::font();
    const std::string& face = settings::TextOf(name);
    if (!face.empty() && face != "MS Sans Serif") font.setFamily(QString::fromStdString(face));
    // Zero or a negative size keeps the application font's own size, since Qt accepts only sizes
    // above zero; anything over 200 is cut to 200.
    if (pointSize > 0) font.setPointSize(std::min(pointSize, 200));
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setStrikeOut(style & 4);
    font.setUnderline(style & 8);
    return font;
}

QFont TreeFont(const settings::Settings& s) {
    return treeFontOf(s.FontName, s.FontSize, s.FontStyle);
}

QFont propertyFieldFont(const settings::Settings& s) {
    const QFont tree = TreeFont(s);
    if (s.ApllyFontToCmdProperty != 0) return tree;
    QFont plain = treeFontOf(s.FontName, 8, 0);
    plain.setFamily(tree.family());
    return plain;
}

void applyTreeViewLook(QTreeView& view, const settings::Settings& s, double twipsPerPixel) {
    view.setFont(TreeFont(s));
    if (s.FixedBorders == 0 || s.FixedBorders == 1) {
        view.setFrameShape(s.FixedBorders ? QFrame::StyledPanel : QFrame::NoFrame);
    }
    if (s.FlatUserInterface == 0 || s.FlatUserInterface == 1)
        view.setFrameShadow(s.FlatUserInterface ? QFrame::Plain : QFrame::Sunken);
    // The icon size belongs to the tree's images, which may wait for the next start.
    const int size = std::max(16, view.iconSize().width());
    // The added 0.5 rounds to the nearest pixel: at 15 twips a pixel, 100 / 15 + 0.5 is 7.17, so
    // 7. A zero or negative ratio takes 7 instead of being divided by.
    const int indent = twipsPerPixel > 0 ? static_cast<int>(100 / twipsPerPixel + 0.5) : 7;
    // The widest need wins: icons of 16 pixels ask for 16 and the floor of 20 holds, while icons
    // of 64 ask for 64 / 2 + 8 = 40.
    view.setIndentation(std::max({20, indent, size / 2 + 8}));
    const int style = 2 * s.MenuTreeShowIcons + s.MenuTreeShowLines;
    if (style >= 0 && style <= 3) {
        view.setProperty(ShowTreeLinesProperty, s.MenuTreeShowLines == 1);
        view.setRootIsDecorated(true);
        view.viewport()->update();
    }
}

void applyToolbarLook(QToolBar& toolbar, const settings::Settings& s) {
    // Border: none with the flat look; raised buttons with fixed borders.
    if (s.FlatUserInterface == 0 || s.FlatUserInterface == 1)
        toolbar.setStyleSheet(s.FlatUserInterface ? QStringLiteral("QToolBar { border: none; }") : QString());
}

void drawTreeLines(QPainter& painter, const QRect& rect, const QModelIndex& index, const QTreeView& view) {
    if (!view.property(ShowTreeLinesProperty).toBool()) return;
    const int indent = view.indentation();
    if (indent <= 0) return;
    // Depth of the row: 0 for a top-level row.
    int depth = 0;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) ++depth;
    painter.save();
    QPen pen(view.palette().color(QPalette::Mid));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    const int top = rect.top();
    const int bottom = rect.bottom();
    const int mid = rect.center().y();
    auto columnX = [&](int level) { return rect.left() + level * indent + indent / 2; };
    auto hasNextSibling = [](const QModelIndex& i) { return i.sibling(i.row() + 1, 0).isValid(); };
    // The row's own joint.
    const int x = columnX(depth);
    const bool topLevel = depth == 0;
    // The first top-level row has nothing above it to join, so its line starts at the middle.
    if (!(topLevel && index.row() == 0)) painter.drawLine(x, top, x, mid);
    if (hasNextSibling(index)) painter.drawLine(x, mid, x, bottom);
    painter.drawLine(x, mid, rect.left() + (depth + 1) * indent, mid);
    // Lines passing by for the ancestors that go on below.
    int level = depth - 1;
    // A row at depth 2 checks its parent for column 1, then its grandparent for column 0; an
    // ancestor that is the last of its siblings leaves its column blank.
    for (QModelIndex a = index.parent(); a.isValid() && level >= 0; a = a.parent(), --level)
        if (hasNextSibling(a)) painter.drawLine(columnX(level), top, columnX(level), bottom);
    painter.restore();
}

}  // namespace mv::ui
