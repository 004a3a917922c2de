#pragma once
// The property panel below the tree: the rows that show and change the
// command, parameters, start path, shortcut key and window state of an item.
#include <QWidget>
#include <array>
#include <functional>

class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace mv::ui {

// What the panel needs of the window around it.
struct PanelEnvironment {
    std::function<int()> programMode;  // the rows of the start menu or of the directory menu
    std::function<double()> twipsPerPixel;
};

class PropertyPanel : public QWidget {
    Q_OBJECT
public:
    explicit PropertyPanel(PanelEnvironment environment, QWidget* parent = nullptr);

    // The height the rows of the current mode take; the window gives the width.
    int heightForRows() const;
    // The rows of the current mode, the path row named as the mode names it
    // (again after a change of language).
    void showModeRows();
    // The font of the boxes; their rows follow its height.
    void setFieldFont(const QFont& font);

    // The rows; the window still drives them.
    QComboBox* cboCommandList = nullptr;
    QLineEdit* txtParameters = nullptr;
    QLineEdit* txtStartPath = nullptr;
    QComboBox* cboShortcutKeys = nullptr;
    QComboBox* cboWindowState = nullptr;
    QToolBar* Toolbar2 = nullptr;
    QPushButton* cmdParamList = nullptr;
    QPushButton* cmdBrowseForFolder = nullptr;
    std::array<QLabel*, 4> Label2{};  // the four row labels
    QLabel* Label3 = nullptr;         // hidden: "Target Path :"
    QLabel* Label4 = nullptr;         // hidden: "Start Path :"

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool startMenuRows() const;
    void layoutRows();

    PanelEnvironment env_;
};

}  // namespace mv::ui
