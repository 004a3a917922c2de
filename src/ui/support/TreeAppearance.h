#pragma once
// The look of the menu tree as the settings give it: the tree font, borders,
// indentation, lines and icons, and the toolbar's borders.
#include <QFont>
#include <QModelIndex>

#include "settings/Settings.h"

class QPainter;
class QRect;
class QToolBar;
class QTreeView;

namespace mv::ui {

// The tree font: face, size in points, style bits (1 bold, 2 italic,
// 4 strikeout, 8 underline). The old Windows face "MS Sans Serif" and an
// empty name give the desktop's own face.
QFont treeFontOf(const settings::TextSetting& name, int pointSize, int style);
QFont TreeFont(const settings::Settings& s);
// The font of the property fields: the tree font, or 8 points of its face.
QFont propertyFieldFont(const settings::Settings& s);

// Font, border, indentation (100 twips a level, at least room for the
// expand arrows and the icons) and tree lines onto the view. Values a setting
// may hold that the view cannot show leave that part as it was.
void applyTreeViewLook(QTreeView& view, const settings::Settings& s, double twipsPerPixel);
// The toolbar takes the two border settings crosswise.
void applyToolbarLook(QToolBar& toolbar, const settings::Settings& s);

// Dotted lines between tree levels, for a view whose "showTreeLines"
// property is true; drawn in the branch area `rect` of `index`'s row.
inline constexpr char ShowTreeLinesProperty[] = "showTreeLines";
void drawTreeLines(QPainter& painter, const QRect& rect, const QModelIndex& index, const QTreeView& view);

}  // namespace mv::ui
