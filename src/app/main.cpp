#include <QApplication>

#include "ui/MainWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    mv::ui::frmMain window;
    window.show();
    return app.exec();
}
