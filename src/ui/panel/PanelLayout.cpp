// The property panel's rows: the window gives the panel its place, the panel
// places its rows in it, those of the mode only.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <algorithm>

#include "core/MenuDocument.h"
#include "ui/panel/PropertyPanel.h"

namespace mv::ui {

namespace {
constexpr int TextChangeStartPath = 308;
}  // namespace

// Without a programMode callback this is false and the panel keeps its two-row form. The height,
// the step name, the label text and the layout all ask here, so they agree on the mode.
bool PropertyPanel::startMenuRows() const {
    return env_.programMode && env_.programMode() == StartMenuMode;
}

// The 400 twips cover the top margin, the gaps between rows and some room below. At 15 twips per
// pixel they give 27 pixels, so rows of 24 pixels make 4 * 24 + 27 = 123 or 2 * 24 + 27 = 75. A
// larger margin or gap in layoutRows() has to be matched here.
int PropertyPanel::heightForRows() const {
    const double tpp = env_.twipsPerPixel();
    const int rowHeight = cboCommandList->sizeHint().height();
    return (startMenuRows() ? 4 : 2) * rowHeight + static_cast<int>(400 / tpp + 0.5);
}

int PropertyPanel::pathStepName() const {
    // The step names the field as its label does.
    return startMenuRows() ? TextChangeStartPath : textNumber(TextId::ChangeTargetPath);
}

// The path label holds a copy of the hidden label's text, so this has to run again after the mode
// or the hidden labels' texts change. The text is set before the layout, which measures it.
void PropertyPanel::showModeRows() {
    Label2[2]->setText((startMenuRows() ? Label4 : Label3)->text());
    layoutRows();
}

void PropertyPanel::setFieldFont(const QFont& font) {
    for (QWidget* w : {static_cast<QWidget*>(cboCommandList), static_cast<QWidget*>(txtParameters),
                       static_cast<QWidget*>(txtStartPath), static_cast<QWidget*>(cboShortcutKeys),
                       static_cast<QWidget*>(cboWindowState)})
        w->setFont(font);
    // The row height comes from the command box's size hint, which follows the font.
    layoutRows();
}

void PropertyPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutRows();
}

void PropertyPanel::layoutRows() {
    const double tpp = env_.twipsPerPixel();
    auto px = [tpp](double twips) { return static_cast<int>(twips / tpp + 0.5); };
    const int panelWidth = width();
    const int gap = px(30);
    const int toolGap = px(60);
    const int rowHeight = cboCommandList->sizeHint().height();
    // The line edits take the combo box's height, so that every row is equally high.
    txtParameters->setFixedHeight(rowHeight);
    txtStartPath->setFixedHeight(rowHeight);
    const int labelWidth = [&] {
        int w = 0;
        for (QLabel* l : Label2) w = std::max(w, l->sizeHint().width());
        return w;
    }();
    const int fieldLeft = px(120) + labelWidth + px(60);

    const QSize tb2 = Toolbar2->sizeHint();
    const int toolbar2Left = panelWidth - px(90) - tb2.width();
    // The boxes take the width left between labels and toolbar. With 15 twips per pixel, a panel
    // of 500, labels of 80 and a toolbar of 50 pixels, fieldLeft is 8 + 80 + 4 = 92, toolbar2Left
    // 500 - 6 - 50 = 444 and the box 444 - 4 - 92 = 348. In a very narrow panel the floor of 40
    // keeps the width from going negative.
    const int boxWidth = std::max(40, toolbar2Left - toolGap - fieldLeft);
    const int top = px(180);

    auto placeRow = [&](QLabel* label, QWidget* box, int y, int width) {
        box->setGeometry(fieldLeft, y, width, rowHeight);
        label->setGeometry(px(120), y + rowHeight / 4, labelWidth, label->sizeHint().height());
    };

    int y = top;
    placeRow(Label2[0], cboCommandList, y, boxWidth);
    Toolbar2->setGeometry(toolbar2Left, y + (rowHeight - tb2.height()) / 2, tb2.width(), tb2.height());
    y += rowHeight + gap;
    const bool paramsShown = startMenuRows();
    for (QWidget* w : {static_cast<QWidget*>(Label2[1]), static_cast<QWidget*>(txtParameters),
                       static_cast<QWidget*>(cmdParamList), static_cast<QWidget*>(Label2[3]),
                       static_cast<QWidget*>(cboShortcutKeys), static_cast<QWidget*>(cboWindowState)})
        w->setVisible(paramsShown);
    if (paramsShown) {
        placeRow(Label2[1], txtParameters, y, boxWidth);
        cmdParamList->setGeometry(toolbar2Left, y, rowHeight, rowHeight);
        // Only a shown parameter row moves y on, so in the two-row form the path row closes up to
        // the command row.
        y += rowHeight + gap;
    }
    placeRow(Label2[2], txtStartPath, y, boxWidth);
    cmdBrowseForFolder->setGeometry(toolbar2Left, y, rowHeight, rowHeight);
    y += rowHeight + gap;
    if (paramsShown) {
        // The two boxes share one row and end where the boxes above do: of 348 pixels from 92 on,
        // the shortcut takes 174, the state starts at 270 and is 170 wide, up to 440.
        const int shortcutWidth = boxWidth / 2;
        placeRow(Label2[3], cboShortcutKeys, y, shortcutWidth);
        const int stateLeft = fieldLeft + shortcutWidth + toolGap;
        cboWindowState->setGeometry(stateLeft, y, std::max(40, toolbar2Left - toolGap - stateLeft),
                                    rowHeight);
    }
}

}  // namespace mv::ui
