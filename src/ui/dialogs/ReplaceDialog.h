#pragma once
// Edit > Replace: a text changed in many items at once. The list shows every
// change before anything is changed; unticked ones are left out.
#include <QDialog>
#include <functional>
#include <vector>

#include "core/FindReplace.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace mv {
class MenuDocument;
}

namespace mv::ui {

class frmReplace : public QDialog {
    Q_OBJECT
public:
    using TextOf = std::function<QString(int)>;
    frmReplace(const MenuDocument& doc, TextOf text, QWidget* parent = nullptr);

    // The ticked changes, in list order.
    std::vector<ReplaceChange> chosenChanges() const;
    QString findText() const;

    QLineEdit* txtFind = nullptr;
    QLineEdit* txtReplaceWith = nullptr;
    QCheckBox* chkCaptions = nullptr;
    QCheckBox* chkCommands = nullptr;
    QCheckBox* chkParameters = nullptr;
    QCheckBox* chkPaths = nullptr;
    QCheckBox* chkMatchCase = nullptr;
    QCheckBox* chkWholeNames = nullptr;
    QTreeWidget* lstChanges = nullptr;
    QLabel* lblCount = nullptr;
    QPushButton* cmdReplace = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void refill();
    void showCount();
    ReplaceOptions options() const;

    const MenuDocument& doc_;
    TextOf text_;
    std::vector<ReplaceChange> changes_;
};

}  // namespace mv::ui
