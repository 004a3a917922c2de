/*
 * Declares the main window, a QMainWindow with an optional parent.
 */
#pragma once
#include <QMainWindow>

namespace mv::ui {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
};

}  // namespace mv::ui
