#pragma once
// Replace the Folder Part (View > Broken Links): another folder in place of the
// one holding each selected item's target, in the command and, where they
// name it, the parameters and the start or target path.
#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace mv::ui {

class frmReplaceFolder : public QDialog {
    Q_OBJECT
public:
    using TextOf = std::function<QString(int)>;
    // Given the folder typed so far, the folder picked (empty when cancelled).
    using PickFolder = std::function<QString(const QString& current)>;
    struct Fields {
        bool cmd = true;
        bool param = true;
        bool path = true;
    };
    // `ticked`: the fields ticked at first, those that name the folder.
    frmReplaceFolder(const QString& folder, Fields ticked, TextOf text, PickFolder pick,
                     QWidget* parent = nullptr);

    QString folder() const;
    Fields fields() const;

    QLineEdit* txtNewFolder = nullptr;
    QPushButton* cmdBrowseNewFolder = nullptr;
    QCheckBox* chkCommands = nullptr;
    QCheckBox* chkParameters = nullptr;
    QCheckBox* chkPaths = nullptr;
    QPushButton* cmdReplace = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void enableReplace();

    PickFolder pick_;
};

}  // namespace mv::ui
