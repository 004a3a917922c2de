// Opens a window with a tree, a line edit and an SVG icon, reports what Qt
// chose (platform, style) and closes itself; with a number of seconds as its
// argument it stays open that long, for a screenshot.
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <cstdio>

static const char picture[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
    R"(<rect x="1.5" y="1.5" width="13" height="13" rx="2" fill="#3a7bd5" stroke="#1d3d6b"/></svg>)";

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QSvgRenderer svg{QByteArray(picture)};
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        svg.render(&p);
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Menuvane Qt smoke"));
    auto* tree = new QTreeWidget;
    tree->setHeaderLabels({QStringLiteral("Caption"), QStringLiteral("Command")});
    auto* menu = new QTreeWidgetItem(tree, {QStringLiteral("Programs"), QString()});
    menu->setIcon(0, QIcon(pixmap));
    new QTreeWidgetItem(menu, {QStringLiteral("Notepad"), QStringLiteral("notepad.exe")});
    tree->expandAll();
    auto* edit = new QLineEdit(QStringLiteral("Jürgen – Юрий"));
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(tree);
    layout->addWidget(edit);
    window.resize(480, 240);
    window.show();

    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    const int status = app.exec();
    const QRgb centre = pixmap.toImage().pixel(16, 16);
    std::printf("widgets ok: platform=%s style=%s svg=%s\n", qPrintable(QApplication::platformName()),
                qPrintable(QApplication::style()->name()), qGray(centre) < 200 ? "drawn" : "blank");
    return status;
}
