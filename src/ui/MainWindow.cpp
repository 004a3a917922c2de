/*
 * Builds the main window and gives it its object name.
 */
#include "ui/MainWindow.h"

namespace mv::ui {
frmMain::frmMain(QWidget* parent) : QMainWindow(parent) { setObjectName("frmMain"); }
}  // namespace mv::ui
