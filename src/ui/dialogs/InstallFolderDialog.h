#pragma once
// The question for Total Commander's installation folder: the folder typed
// in, or picked with the folder dialog.
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace mv::ui {

class frmInstallFolder : public QDialog {
    Q_OBJECT
public:
    // pick: shows the folder picker starting at the typed folder and gives
    // the chosen folder as the program stores it, or an empty text.
    frmInstallFolder(const QString& question, const QString& initial, const QString& browseCaption,
                     std::function<QString(const QString&)> pick, QWidget* parent = nullptr);

    QString folder() const;

    QLabel* lblQuestion = nullptr;
    QLineEdit* txtFolder = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

}  // namespace mv::ui
