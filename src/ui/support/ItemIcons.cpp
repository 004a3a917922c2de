#include "ui/support/ItemIcons.h"

#include <QBuffer>
#include <QFile>
#include <QFileIconProvider>
#include <QImageReader>
#include <QMimeDatabase>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>

#include "tc/ExeIcon.h"

namespace mv::ui {

namespace {

// Every picture is drawn on a 16 x 16 grid and scaled to the pixel size, so
// one-unit lines on half coordinates stay sharp at 16 and 32 pixels.
using Draw = std::function<void(QPainter&)>;

QPen outline(const QColor& c, qreal width = 1.0) {
    QPen pen(c, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

QPixmap render(const Draw& draw, int size) {
    if (size < 1) return {};
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    draw(p);
    return pixmap;
}

// Draws `draw` into the square (x, y, side) of the grid.
void inBox(QPainter& p, qreal x, qreal y, qreal side, const Draw& draw) {
    p.save();
    p.translate(x, y);
    p.scale(side / 16.0, side / 16.0);
    draw(p);
    p.restore();
}

// --- shapes -----------------------------------------------------------------

const QColor kFolderFill(0xF4, 0xC8, 0x4E);
const QColor kFolderBack(0xD9, 0xA4, 0x2A);
const QColor kFolderLine(0x9A, 0x6B, 0x0B);

void drawClosedFolder(QPainter& p) {
    QPainterPath body;
    body.moveTo(1.5, 3.5);
    body.lineTo(6.0, 3.5);
    body.lineTo(7.5, 5.0);
    body.lineTo(14.5, 5.0);
    body.lineTo(14.5, 13.5);
    body.lineTo(1.5, 13.5);
    body.closeSubpath();
    p.setPen(outline(kFolderLine));
    p.setBrush(kFolderFill);
    p.drawPath(body);
    p.drawLine(QPointF(1.5, 6.5), QPointF(14.5, 6.5));
}

void drawOpenFolder(QPainter& p) {
    QPainterPath back;
    back.moveTo(1.5, 13.5);
    back.lineTo(1.5, 3.5);
    back.lineTo(6.0, 3.5);
    back.lineTo(7.5, 5.0);
    back.lineTo(13.5, 5.0);
    back.lineTo(13.5, 7.5);
    p.setPen(outline(kFolderLine));
    p.setBrush(kFolderBack);
    p.drawPath(back);
    QPolygonF flap({QPointF(4.0, 7.5), QPointF(15.5, 7.5), QPointF(13.0, 13.5), QPointF(1.5, 13.5)});
    p.setBrush(kFolderFill);
    p.drawPolygon(flap);
}

// Short menu lines on a folder front, which tell a submenu from a folder link.
void drawMenuLines(QPainter& p, qreal left, qreal right, std::initializer_list<qreal> rows) {
    p.setPen(outline(QColor(0x7A, 0x52, 0x00)));
    for (qreal y : rows) p.drawLine(QPointF(left, y), QPointF(right, y));
}

void drawStar(QPainter& p, QPointF centre, qreal outer, qreal inner, const QColor& fill, const QColor& line) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2 == 0) ? outer : inner;
        const qreal a = qDegreesToRadians(-90.0 + i * 36.0);
        star << QPointF(centre.x() + r * qCos(a), centre.y() + r * qSin(a));
    }
    p.setPen(outline(line));
    p.setBrush(fill);
    p.drawPolygon(star);
}

void drawGear(QPainter& p, const QColor& fill, const QColor& line) {
    const QPointF c(8.0, 8.0);
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        // Each tooth: two points on the tip circle, two on the root circle.
        const qreal r = (i % 4 == 1 || i % 4 == 2) ? 7.3 : 5.4;
        const qreal a = qDegreesToRadians(i * 360.0 / (teeth * 4) - 90.0 + 360.0 / (teeth * 8));
        const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    gear.addEllipse(c, 2.2, 2.2);  // the hole (odd-even fill leaves it empty)
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(outline(line));
    p.setBrush(fill);
    p.drawPath(gear);
}

void drawProgramWindow(QPainter& p) {
    const QColor frame(0x2B, 0x4C, 0x7E);
    p.setPen(outline(frame));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13.0, 11.0));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3C, 0x78, 0xC8));
    p.drawRect(QRectF(2.0, 3.0, 12.0, 2.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(11.5, 3.5, 1.5, 1.5));
    p.setPen(outline(QColor(0x9A, 0xA8, 0xB8)));
    p.drawLine(QPointF(4.0, 8.0), QPointF(12.0, 8.0));
    p.drawLine(QPointF(4.0, 10.5), QPointF(9.5, 10.5));
}

void drawRightArrow(QPainter& p, const QColor& fill, const QColor& line) {
    QPolygonF arrow({QPointF(6.5, 9.5), QPointF(10.5, 9.5), QPointF(10.5, 7.0), QPointF(15.0, 11.0),
                     QPointF(10.5, 15.0), QPointF(10.5, 12.5), QPointF(6.5, 12.5)});
    p.setPen(outline(line));
    p.setBrush(fill);
    p.drawPolygon(arrow);
}

void drawLeftArrow(QPainter& p, const QColor& fill, const QColor& line) {
    p.save();
    p.translate(16.0, 0.0);
    p.scale(-1.0, 1.0);
    drawRightArrow(p, fill, line);
    p.restore();
}

void drawDocument(QPainter& p, const QColor& line, const QColor& fill) {
    QPolygonF page({QPointF(3.5, 1.5), QPointF(9.5, 1.5), QPointF(12.5, 4.5), QPointF(12.5, 14.5),
                    QPointF(3.5, 14.5)});
    p.setPen(outline(line));
    p.setBrush(fill);
    p.drawPolygon(page);
    p.drawPolyline(QPolygonF({QPointF(9.5, 1.5), QPointF(9.5, 4.5), QPointF(12.5, 4.5)}));
}

void drawDocumentLines(QPainter& p) {
    p.setPen(outline(QColor(0x8C, 0x99, 0xA8)));
    for (qreal y : {7.0, 9.5, 12.0}) p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
}

void drawCross(QPainter& p, QPointF c, qreal half, const QColor& colour, qreal width) {
    p.setPen(outline(colour, width));
    p.drawLine(c + QPointF(-half, -half), c + QPointF(half, half));
    p.drawLine(c + QPointF(-half, half), c + QPointF(half, -half));
}

// A round green badge with a plus, bottom right: "add".
void drawAddBadge(QPainter& p) {
    p.setPen(outline(QColor(0x1B, 0x6B, 0x2C)));
    p.setBrush(QColor(0x34, 0xA8, 0x4A));
    p.drawEllipse(QPointF(12.0, 12.0), 3.6, 3.6);
    p.setPen(outline(Qt::white, 1.3));
    p.drawLine(QPointF(12.0, 10.0), QPointF(12.0, 14.0));
    p.drawLine(QPointF(10.0, 12.0), QPointF(14.0, 12.0));
}

void drawSeparatorBar(QPainter& p) {
    p.setPen(outline(QColor(0x4F, 0x5B, 0x69)));
    p.setBrush(QColor(0xA7, 0xB1, 0xBD));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13.0, 3.0), 1.0, 1.0);
    p.setPen(outline(QColor(0xE6, 0xEA, 0xEE)));
    p.drawLine(QPointF(3.0, 7.5), QPointF(13.0, 7.5));
}

// --- the kind images --------------------------------------------------------

void drawRoot(QPainter& p) {
    drawStar(p, QPointF(8.0, 8.6), 7.2, 3.0, QColor(0xF7, 0xC5, 0x1E), QColor(0xA0, 0x70, 0x00));
}

void drawClosedMenu(QPainter& p) {
    drawClosedFolder(p);
    drawMenuLines(p, 4.0, 12.0, {9.0, 11.0});
}

void drawOpenedMenu(QPainter& p) {
    drawOpenFolder(p);
    drawMenuLines(p, 5.0, 12.0, {10.0, 12.0});
}

void drawInternalCommand(QPainter& p) { drawGear(p, QColor(0x4A, 0x78, 0xB5), QColor(0x22, 0x43, 0x70)); }

void drawFolderLink(QPainter& p) {
    drawClosedFolder(p);
    drawRightArrow(p, QColor(0x34, 0xA8, 0x4A), QColor(0x1B, 0x6B, 0x2C));
}

void drawBrokenLink(QPainter& p) {
    drawDocument(p, QColor(0x90, 0x90, 0x90), QColor(0xEE, 0xEE, 0xEE));
    p.setPen(outline(QColor(0x90, 0x1B, 0x1B)));
    p.setBrush(QColor(0xD9, 0x2D, 0x2D));
    p.drawEllipse(QPointF(11.0, 11.0), 4.3, 4.3);
    drawCross(p, QPointF(11.0, 11.0), 1.9, Qt::white, 1.5);
}

void drawComment(QPainter& p) {
    p.setPen(outline(QColor(0x8C, 0x99, 0xA8), 1.4));
    p.drawLine(QPointF(3.0, 6.0), QPointF(13.0, 6.0));
    p.drawLine(QPointF(3.0, 10.0), QPointF(10.0, 10.0));
}

const QHash<QString, Draw>& kindDrawings() {
    static const QHash<QString, Draw> drawings{
        {QStringLiteral("root"), drawRoot},
        {QStringLiteral("closedmenu"), drawClosedMenu},
        {QStringLiteral("openedmenu"), drawOpenedMenu},
        {QStringLiteral("separator"), drawSeparatorBar},
        {QStringLiteral("internalcommand"), drawInternalCommand},
        {QStringLiteral("externalcommand"), drawProgramWindow},
        {QStringLiteral("folderlink"), drawFolderLink},
        {QStringLiteral("brokenlink"), drawBrokenLink},
        {QStringLiteral("comment"), drawComment},
    };
    return drawings;
}

// --- toolbar images ---------------------------------------------------------

void drawSave(QPainter& p) {
    p.setPen(outline(QColor(0x1F, 0x3A, 0x66)));
    p.setBrush(QColor(0x3C, 0x6E, 0xB4));
    QPolygonF disk({QPointF(1.5, 1.5), QPointF(12.5, 1.5), QPointF(14.5, 3.5), QPointF(14.5, 14.5),
                    QPointF(1.5, 14.5)});
    p.drawPolygon(disk);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7.0, 5.0));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x3A, 0x66));
    p.drawRect(QRectF(9.0, 2.5, 1.5, 3.0));
    p.setBrush(QColor(0xE8, 0xEC, 0xF2));
    p.drawRect(QRectF(4.0, 9.0, 8.0, 5.0));
}

void drawAddSubmenu(QPainter& p) {
    // A tree branch leading to a smaller folder.
    p.setPen(outline(QColor(0x6A, 0x74, 0x80)));
    p.drawPolyline(QPolygonF({QPointF(2.5, 1.5), QPointF(2.5, 9.5), QPointF(5.0, 9.5)}));
    inBox(p, 4.0, 2.0, 12.0, drawClosedMenu);
    drawAddBadge(p);
}

void drawDelete(QPainter& p) {
    drawCross(p, QPointF(8.0, 8.0), 5.0, QColor(0x9E, 0x1A, 0x1A), 3.6);
    drawCross(p, QPointF(8.0, 8.0), 5.0, QColor(0xE0, 0x3A, 0x3A), 2.2);
}

void drawRename(QPainter& p) {
    // A caption line with a pencil over it.
    p.setPen(outline(QColor(0x6A, 0x74, 0x80)));
    p.drawLine(QPointF(1.5, 14.5), QPointF(9.0, 14.5));
    p.save();
    p.translate(8.5, 7.5);
    p.rotate(45.0);
    p.setPen(outline(QColor(0x6B, 0x4A, 0x10)));
    p.setBrush(QColor(0xF4, 0xB9, 0x3A));
    p.drawRect(QRectF(-1.8, -6.5, 3.6, 9.0));
    p.setBrush(QColor(0xE0, 0x8A, 0x8A));
    p.drawRect(QRectF(-1.8, -7.5, 3.6, 1.5));
    p.setBrush(QColor(0xF3, 0xE2, 0xC0));
    p.drawPolygon(QPolygonF({QPointF(-1.8, 2.5), QPointF(1.8, 2.5), QPointF(0.0, 5.5)}));
    p.restore();
}

void drawOptions(QPainter& p) { drawGear(p, QColor(0x8E, 0x99, 0xA6), QColor(0x46, 0x50, 0x5C)); }

void drawProperties(QPainter& p) {
    drawDocument(p, QColor(0x55, 0x62, 0x72), Qt::white);
    drawDocumentLines(p);
}

void drawExport(QPainter& p) {
    inBox(p, -2.0, 0.0, 16.0, [](QPainter& q) {
        drawDocument(q, QColor(0x55, 0x62, 0x72), Qt::white);
        drawDocumentLines(q);
    });
    drawRightArrow(p, QColor(0x34, 0x7C, 0xD0), QColor(0x1C, 0x4C, 0x88));
}

void drawImport(QPainter& p) {
    inBox(p, 2.0, 0.0, 16.0, [](QPainter& q) {
        drawDocument(q, QColor(0x55, 0x62, 0x72), Qt::white);
        drawDocumentLines(q);
    });
    drawLeftArrow(p, QColor(0x34, 0x7C, 0xD0), QColor(0x1C, 0x4C, 0x88));
}

void drawBrowseDots(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x22, 0x22, 0x22));
    for (qreal x : {9.0, 11.5, 14.0}) p.drawEllipse(QPointF(x, 13.5), 1.0, 1.0);
}

void drawStartMenu(QPainter& p) {
    p.setPen(outline(QColor(0x2B, 0x4C, 0x7E)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 10.0, 13.0));
    drawMenuLines(p, 3.5, 9.5, {5.0, 8.0, 11.0});
    drawStar(p, QPointF(11.5, 11.5), 4.2, 1.8, QColor(0xF7, 0xC5, 0x1E), QColor(0xA0, 0x70, 0x00));
}

void drawHelp(QPainter& p) {
    p.setPen(outline(QColor(0x1C, 0x4C, 0x88)));
    p.setBrush(QColor(0x34, 0x7C, 0xD0));
    p.drawEllipse(QPointF(8.0, 8.0), 6.5, 6.5);
    QFont font;
    font.setBold(true);
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(1.5, 1.5, 13.0, 13.0), Qt::AlignCenter, QStringLiteral("?"));
}

void drawDonate(QPainter& p) {
    QPainterPath heart;
    heart.moveTo(8.0, 14.0);
    heart.cubicTo(1.0, 9.0, 0.5, 4.5, 3.5, 3.0);
    heart.cubicTo(5.8, 1.9, 7.4, 3.3, 8.0, 5.0);
    heart.cubicTo(8.6, 3.3, 10.2, 1.9, 12.5, 3.0);
    heart.cubicTo(15.5, 4.5, 15.0, 9.0, 8.0, 14.0);
    p.setPen(outline(QColor(0x90, 0x1B, 0x3A)));
    p.setBrush(QColor(0xE0, 0x3E, 0x6A));
    p.drawPath(heart);
}

void drawAbout(QPainter& p) {
    p.setPen(outline(QColor(0x1C, 0x4C, 0x88)));
    p.setBrush(QColor(0x34, 0x7C, 0xD0));
    p.drawEllipse(QPointF(8.0, 8.0), 6.5, 6.5);
    p.setPen(outline(Qt::white, 2.0));
    p.drawLine(QPointF(8.0, 7.5), QPointF(8.0, 11.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8.0, 4.8), 1.2, 1.2);
}

Draw withBadge(Draw base) {
    return [base = std::move(base)](QPainter& p) {
        base(p);
        drawAddBadge(p);
    };
}

Draw withDots(Draw base) {
    return [base = std::move(base)](QPainter& p) {
        inBox(p, 0.0, 0.0, 13.0, base);
        drawBrowseDots(p);
    };
}

// Lower-cased names: a toolbar key finds its image whatever its case.
const QHash<QString, Draw>& toolbarDrawings() {
    static const QHash<QString, Draw> drawings{
        {QStringLiteral("open"), drawOpenFolder},
        {QStringLiteral("save"), drawSave},
        {QStringLiteral("add menu"), withBadge(drawClosedMenu)},
        {QStringLiteral("add submenu"), drawAddSubmenu},
        {QStringLiteral("add separator"), withBadge(drawSeparatorBar)},
        {QStringLiteral("add command"), withBadge(drawProgramWindow)},
        {QStringLiteral("delete"), drawDelete},
        {QStringLiteral("rename"), drawRename},
        {QStringLiteral("options"), drawOptions},
        {QStringLiteral("add folder link"), withBadge(drawFolderLink)},
        {QStringLiteral("properties"), drawProperties},
        {QStringLiteral("export"), drawExport},
        {QStringLiteral("import"), drawImport},
        {QStringLiteral("browse program"), withDots(drawProgramWindow)},
        {QStringLiteral("browse folder"), withDots(drawClosedFolder)},
        {QStringLiteral("start menu"), drawStartMenu},
        {QStringLiteral("directory menu"), drawFolderLink},
        {QStringLiteral("help"), drawHelp},
        {QStringLiteral("donate"), drawDonate},
        {QStringLiteral("about"), drawAbout},
    };
    return drawings;
}

void drawApp(QPainter& p) {
    // A menu panel with a vane on top: the program's mark.
    p.setPen(outline(QColor(0x12, 0x26, 0x44)));
    p.setBrush(QColor(0x24, 0x4A, 0x80));
    p.drawRoundedRect(QRectF(1.5, 1.5, 13.0, 13.0), 2.5, 2.5);
    p.setPen(outline(Qt::white, 1.4));
    for (qreal y : {6.5, 9.5, 12.0}) p.drawLine(QPointF(4.0, y), QPointF(11.5, y));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF7, 0xC5, 0x1E));
    p.drawPolygon(QPolygonF({QPointF(4.0, 2.5), QPointF(12.0, 2.5), QPointF(9.5, 4.5), QPointF(4.0, 4.5)}));
}

QIcon iconAtSizes(const Draw& draw, std::initializer_list<int> sizes) {
    QIcon icon;
    for (int size : sizes) icon.addPixmap(render(draw, size));
    return icon;
}

}  // namespace

const QStringList& itemImageKeys() {
    static const QStringList keys{QStringLiteral("root"),           QStringLiteral("closedmenu"),
                                  QStringLiteral("openedmenu"),     QStringLiteral("separator"),
                                  QStringLiteral("internalcommand"), QStringLiteral("externalcommand"),
                                  QStringLiteral("folderlink"),     QStringLiteral("brokenlink")};
    return keys;
}

QPixmap itemPixmap(const QString& imageKey, int size) {
    const auto& drawings = kindDrawings();
    const auto it = drawings.constFind(imageKey);
    if (it == drawings.constEnd()) return {};
    return render(*it, size);
}

QIcon itemIcon(const QString& imageKey, int size) {
    if (!kindDrawings().contains(imageKey) || size < 1) return {};
    return crispIcon([&imageKey](int pixels) { return itemPixmap(imageKey, pixels); }, size);
}

QIcon appIcon() {
    static const QIcon icon = iconAtSizes(drawApp, {16, 24, 32, 48, 64, 128, 256});
    return icon;
}

const QStringList& toolbarImageNames() {
    static const QStringList names{QStringLiteral("Open"),         QStringLiteral("Save"),
                                   QStringLiteral("Add Menu"),     QStringLiteral("Add Submenu"),
                                   QStringLiteral("Add Separator"), QStringLiteral("Add Command"),
                                   QStringLiteral("Delete"),       QStringLiteral("Rename"),
                                   QStringLiteral("Options"),      QStringLiteral("Add Folder Link")};
    return names;
}

QIcon toolbarIcon(int imageIndex) {
    const auto& names = toolbarImageNames();
    if (imageIndex < 1 || imageIndex > names.size()) return {};
    return toolbarIcon(names.at(imageIndex - 1));
}

QIcon toolbarIcon(const QString& name) {
    const auto& drawings = toolbarDrawings();
    const auto it = drawings.constFind(name.toLower());
    if (it == drawings.constEnd()) return {};
    return iconAtSizes(*it, {16, 24, 32, 48, 64});  // the larger ones for high-density screens
}

namespace {

// The image of an icon reader nearest to `size` (the smallest not below it,
// else the largest), scaled into the square when it does not fit exactly.
QImage readNearest(QImageReader& reader, int size, QSize* natural) {
    QImage best;
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count && i < 64; ++i) {
        if (i > 0 && !reader.jumpToImage(i)) break;
        QImage image = reader.read();
        if (image.isNull()) continue;
        const int side = std::max(image.width(), image.height());
        const int bestSide = best.isNull() ? 0 : std::max(best.width(), best.height());
        const bool better = best.isNull() || (side >= size && (bestSide < size || side < bestSide)) ||
                            (side < size && bestSide < size && side > bestSide);
        if (better) best = image;
    }
    if (natural) *natural = best.isNull() ? QSize() : best.size();
    return best;
}

QPixmap fitted(const QImage& image, int size) {
    if (image.isNull() || size < 1) return {};
    QImage scaled = image;
    if (image.width() != size || image.height() != size) {
        if (image.width() > size || image.height() > size)
            scaled = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QPixmap canvas(size, size);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    return canvas;
}

void drawDosProgram(QPainter& p) {
    p.setPen(outline(QColor(0x30, 0x30, 0x30)));
    p.setBrush(QColor(0x10, 0x10, 0x10));
    p.drawRect(QRectF(1.5, 2.5, 13.0, 11.0));
    p.setPen(outline(QColor(0xC0, 0xC0, 0xC0), 1.2));
    p.drawPolyline(QPolygonF({QPointF(3.5, 6.0), QPointF(5.5, 8.0), QPointF(3.5, 10.0)}));
    p.drawLine(QPointF(7.0, 10.5), QPointF(10.5, 10.5));
}

void drawShortcut(QPainter& p) {
    drawDocument(p, QColor(0x55, 0x62, 0x72), Qt::white);
    p.setPen(outline(QColor(0x55, 0x62, 0x72)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 8.5, 6.0, 6.0));
    p.setPen(outline(QColor(0x1C, 0x4C, 0x88), 1.3));
    p.drawLine(QPointF(3.0, 13.0), QPointF(6.0, 10.0));
    p.drawPolyline(QPolygonF({QPointF(4.0, 10.0), QPointF(6.0, 10.0), QPointF(6.0, 12.0)}));
}

void drawPlainDocument(QPainter& p) {
    drawDocument(p, QColor(0x55, 0x62, 0x72), Qt::white);
    drawDocumentLines(p);
}

// Kinds as tc::IconFileKind numbers them.
enum FileKind { Ordinary = 0, IconFile = 1, DosProgram = 2, WindowsProgram = 3, Shortcut = 4 };

QPixmap themeIcon(const QString& hostPath, int size) {
    static QMimeDatabase mimes;
    const QMimeType type = mimes.mimeTypeForFile(hostPath);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull()) return {};
    const QPixmap pixmap = icon.pixmap(QSize(size, size));
    return pixmap.isNull() ? QPixmap() : fitted(pixmap.toImage(), size);
}

}  // namespace

QPixmap loadIconData(const QByteArray& data, int size) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    return fitted(readNearest(reader, size, nullptr), size);
}

QPixmap loadIconFile(const QString& hostPath, int size) {
    QImageReader reader(hostPath);
    reader.setDecideFormatFromContent(true);
    return fitted(readNearest(reader, size, nullptr), size);
}

QSize iconFileSize(const QString& hostPath, int size) {
    QImageReader reader(hostPath);
    reader.setDecideFormatFromContent(true);
    QSize natural;
    readNearest(reader, size, &natural);
    return natural;
}

QIcon fileIconOf(const QString& hostPath, int kind, int size) {
    QIcon icon;
#ifdef Q_OS_WIN
    static QFileIconProvider provider;
    const QIcon shell = provider.icon(QFileInfo(hostPath));
    if (!shell.isNull())
        icon = crispIcon(
            [&shell](int pixels) { return fitted(shell.pixmap(pixels, pixels).toImage(), pixels); }, size);
#else
    // Each file is read once; its pictures are then made at every scale.
    QByteArray data;
    switch (kind) {
        case WindowsProgram:
            if (const auto ico = tc::ReadExeIcon(QFile::encodeName(hostPath).toStdString()))
                data = QByteArray(reinterpret_cast<const char*>(ico->data()),
                                  static_cast<qsizetype>(ico->size()));
            if (!data.isEmpty())
                icon = crispIcon([&data](int pixels) { return loadIconData(data, pixels); }, size);
            break;
        case IconFile: {
            QFile file(hostPath);
            if (file.open(QIODevice::ReadOnly)) data = file.read(16 * 1024 * 1024);
            const QByteArray format =
                hostPath.endsWith(QLatin1String(".cur"), Qt::CaseInsensitive) ? "cur" : "ico";
            icon = crispIcon(
                [&data, &format](int pixels) {
                    QBuffer buffer(&data);
                    buffer.open(QIODevice::ReadOnly);
                    QImageReader reader(&buffer, format);
                    return fitted(readNearest(reader, pixels, nullptr), pixels);
                },
                size);
            break;
        }
        case DosProgram:
            icon = crispIcon([](int pixels) { return render(drawDosProgram, pixels); }, size);
            break;
        case Shortcut:
            icon = crispIcon([](int pixels) { return render(drawShortcut, pixels); }, size);
            break;
        default:
            icon = crispIcon(
                [&hostPath](int pixels) {
                    const QPixmap theme = themeIcon(hostPath, pixels);
                    return theme.isNull() ? render(drawPlainDocument, pixels) : theme;
                },
                size);
            break;
    }
#endif
    if (icon.isNull() || icon.availableSizes().isEmpty())
        icon = itemIcon(QStringLiteral("externalcommand"), size);
    return icon;
}

QIcon crispIcon(const std::function<QPixmap(int)>& draw, int size) {
    QIcon icon;
    for (int scale : {1, 2, 3}) {
        const QPixmap pixmap = draw(size * scale);
        if (!pixmap.isNull()) icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace mv::ui
