#pragma once
// frmAbout: the about box of the Help menu.
#include <QCoreApplication>
#include <QDialog>
#include <QString>

#include "ui/support/LanguageApply.h"

class QLabel;
class QPushButton;

namespace mv::ui {

// The program's name as its windows show it.
inline constexpr char ProgramName[] = "Veltrix Menuvane";

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(LanguageHook applyLanguage = {},
                      const QString& version = QCoreApplication::applicationVersion(),
                      QWidget* parent = nullptr);

    QLabel* lblProgram = nullptr;         // the program's name (not translated)
    QLabel* lblDescription = nullptr;     // 1502
    QLabel* lblVersionCaption = nullptr;  // 1503
    QLabel* lblVersion = nullptr;
    QLabel* lblAuthorCaption = nullptr;  // 1504
    QLabel* lblAuthor = nullptr;
    QLabel* lblFreeware = nullptr;   // 1505
    QLabel* lblTrademark = nullptr;  // 1506
    QPushButton* cmdOk = nullptr;    // 1507
};

}  // namespace mv::ui
