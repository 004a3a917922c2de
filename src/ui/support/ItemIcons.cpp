/*
 * Draws the program's pictures from compiled-in SVG files and turns images read from files into
 * square pixmaps and icons. SVG pictures go through render, which keeps each finished pixmap in
 * Qt's pixmap cache; images from files go through readNearest, which chooses one, and fitted,
 * which centres it on a transparent square. The icon makers sit on top: iconAtSizes fills an icon
 * from a fixed list of sizes, crispIcon from 1, 2 and 3 times one size. Failure travels upwards as
 * a null pixmap, which adds nothing to an icon, so fileIconOf can test the finished icon and fall
 * back to a built-in picture. Pixmaps need a running QGuiApplication, so the drawing functions are
 * for use after it exists.
 */
#include "ui/support/ItemIcons.h"

#include <QBuffer>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <functional>

#include "tc/ExeIcon.h"

// The pictures are compiled into this static library (ItemIcons.qrc). A
// static library's resources reach a program only when something names them,
// so the code that draws them does, for the editor and the tests alike.
static void registerItemIconResources() {
    // Q_INIT_RESOURCE declares a function of the global namespace, so this wrapper has to stay
    // outside mv::ui; inside it the name would not link.
    Q_INIT_RESOURCE(ItemIcons);
}

namespace mv::ui {

namespace {

// A picture of support/icons/ at size x size pixels. Every picture is drawn
// on a 16 x 16 grid, so one-unit lines on half coordinates stay sharp at 16
// and 32 pixels. A null pixmap for a size below 1 or a picture not there.
// Each picture and size is drawn once and then taken from the pixmap cache:
// the command catalogue alone asks for the same few images hundreds of times.
QPixmap render(const QString& picture, int size) {
    if (size < 1) return {};
    // The size is part of the key, so "open" at 16 and at 32 pixels are two entries.
    const QString cacheKey = QStringLiteral("menuvane/icons/%1/%2").arg(picture).arg(size);
    QPixmap pixmap;
    if (QPixmapCache::find(cacheKey, &pixmap)) return pixmap;
    // The comma expression runs the registration and yields true, so the static's initialisation
    // does it once, on the first picture not found in the cache. It has to come before the
    // renderer opens the ":/" path.
    [[maybe_unused]] static const bool registered = (registerItemIconResources(), true);
    QSvgRenderer svg(QStringLiteral(":/menuvane/icons/%1.svg").arg(picture));
    // Returns before the insert below, so a failed picture is not cached and is tried again on the
    // next call.
    if (!svg.isValid()) return {};
    pixmap = QPixmap(size, size);
    // A new pixmap's pixels are undefined; without this the parts the SVG leaves open would show
    // garbage.
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is shared with the cache and the
        // caller.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(0, 0, size, size));
    }
    QPixmapCache::insert(cacheKey, pixmap);
    return pixmap;
}

// The kind images' pictures are named by their keys.
bool isKindPicture(const QString& imageKey) {
    // The comparison is case-sensitive, unlike that of the toolbar names. "comment" is tested
    // apart because it has a picture but no position in the key list.
    return itemImageKeys().contains(imageKey) || imageKey == QStringLiteral("comment");
}

// Toolbar pictures by lower-cased name: a toolbar key finds its picture whatever its case.
const QHash<QString, QString>& toolbarPictures() {
    // The keys must be written in lower case, since toolbarIcon lower-cases the name before the
    // lookup. Several values reuse a kind image, such as "folderlink" for "directory menu".
    static const QHash<QString, QString> pictures{
        {QStringLiteral("open"), QStringLiteral("open")},
        {QStringLiteral("save"), QStringLiteral("save")},
        {QStringLiteral("add menu"), QStringLiteral("add-menu")},
        {QStringLiteral("add submenu"), QStringLiteral("add-submenu")},
        {QStringLiteral("add separator"), QStringLiteral("add-separator")},
        {QStringLiteral("add command"), QStringLiteral("add-command")},
        {QStringLiteral("delete"), QStringLiteral("delete")},
        {QStringLiteral("rename"), QStringLiteral("rename")},
        {QStringLiteral("options"), QStringLiteral("options")},
        {QStringLiteral("add folder link"), QStringLiteral("add-folder-link")},
        {QStringLiteral("properties"), QStringLiteral("document")},
        {QStringLiteral("export"), QStringLiteral("export")},
        {QStringLiteral("import"), QStringLiteral("import")},
        {QStringLiteral("browse program"), QStringLiteral("browse-program")},
        {QStringLiteral("browse folder"), QStringLiteral("browse-folder")},
        {QStringLiteral("start menu"), QStringLiteral("start-menu")},
        {QStringLiteral("directory menu"), QStringLiteral("folderlink")},
        {QStringLiteral("help"), QStringLiteral("help")},
        {QStringLiteral("donate"), QStringLiteral("donate")},
        {QStringLiteral("about"), QStringLiteral("about")},
        {QStringLiteral("run normal"), QStringLiteral("externalcommand")},
        {QStringLiteral("run minimized"), QStringLiteral("window-minimized")},
        {QStringLiteral("run maximized"), QStringLiteral("window-maximized")},
    };
    return pictures;
}

QIcon iconAtSizes(const QString& picture, std::initializer_list<int> sizes) {
    QIcon icon;
    // addPixmap ignores a null pixmap, so a picture that cannot be drawn leaves the icon null.
    for (int size : sizes) icon.addPixmap(render(picture, size));
    return icon;
}

}  // namespace

// The order is the image-list position, and each key is also the name of its SVG file, so renaming
// one means renaming the picture too.
const QStringList& itemImageKeys() {
    static const QStringList keys{
        QStringLiteral("root"),       QStringLiteral("closedmenu"),      QStringLiteral("openedmenu"),
        QStringLiteral("separator"),  QStringLiteral("internalcommand"), QStringLiteral("externalcommand"),
        QStringLiteral("folderlink"), QStringLiteral("brokenlink")};
    return keys;
}

QPixmap itemPixmap(const QString& imageKey, int size) {
    if (!isKindPicture(imageKey)) return {};
    return render(imageKey, size);
}

QIcon itemIcon(const QString& imageKey, int size) {
    if (!isKindPicture(imageKey) || size < 1) return {};
    // For size 16 the icon holds 16, 32 and 48 pixels, each drawn from the SVG rather than
    // enlarged.
    return crispIcon([&imageKey](int pixels) { return itemPixmap(imageKey, pixels); }, size);
}

QIcon appIcon() {
    static const QIcon icon = iconAtSizes(QStringLiteral("app"), {16, 24, 32, 48, 64, 128, 256});
    return icon;
}

// Each name, lower-cased, must be a key of toolbarPictures, or its position gives a null icon.
const QStringList& toolbarImageNames() {
    static const QStringList names{QStringLiteral("Open"),          QStringLiteral("Save"),
                                   QStringLiteral("Add Menu"),      QStringLiteral("Add Submenu"),
                                   QStringLiteral("Add Separator"), QStringLiteral("Add Command"),
                                   QStringLiteral("Delete"),        QStringLiteral("Rename"),
                                   QStringLiteral("Options"),       QStringLiteral("Add Folder Link")};
    return names;
}

QIcon toolbarIcon(int imageIndex) {
    const auto& names = toolbarImageNames();
    if (imageIndex < 1 || imageIndex > names.size()) return {};
    // Positions count from 1: index 6 takes names.at(5), "Add Command".
    return toolbarIcon(names.at(imageIndex - 1));
}

QIcon toolbarIcon(const QString& name) {
    const auto& pictures = toolbarPictures();
    const auto it = pictures.constFind(name.toLower());
    if (it == pictures.constEnd()) return {};
    return iconAtSizes(*it, {16, 24, 32, 48, 64});  // the larger ones for high-density screens
}

namespace {

// The image of an icon reader nearest to `size` (the smallest not below it,
// else the largest), scaled into the square when it does not fit exactly.
QImage readNearest(QImageReader& reader, int size, QSize* natural) {
    QImage best;
    // A reader that cannot count its images reports 0; the first one is still tried.
    const int count = std::max(1, reader.imageCount());
    // The limit of 64 bounds the work on a file that announces a huge number of images.
    for (int i = 0; i < count && i < 64; ++i) {
        // The reader already stands at the first image, so formats that cannot jump still deliver
        // that one.
        if (i > 0 && !reader.jumpToImage(i)) break;
        QImage image = reader.read();
        if (image.isNull()) continue;
        const int side = std::max(image.width(), image.height());
        const int bestSide = best.isNull() ? 0 : std::max(best.width(), best.height());
        // For size 32 and sides 16, 48, 256: 16 is taken as the first, 48 replaces it because it
        // reaches 32, and 256 loses to the closer 48. With 16 and 24 alone, 24 wins as the larger.
        // Of equal sides the earlier image stays.
        const bool better = best.isNull() || (side >= size && (bestSide < size || side < bestSide)) ||
                            (side < size && bestSide < size && side > bestSide);
        if (better) best = image;
    }
    // The size before any scaling; an invalid QSize when no image could be read.
    if (natural) *natural = best.isNull() ? QSize() : best.size();
    return best;
}

// Centres the image on a transparent square and only ever shrinks it: 64 x 32 at size 32 becomes
// 32 x 16, drawn 8 pixels down, while 16 x 16 keeps its pixels and sits 8 in from each edge.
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

// Kinds as tc::IconFileKind numbers them.
enum FileKind { Ordinary = 0, IconFile = 1, DosProgram = 2, WindowsProgram = 3, Shortcut = 4 };

QPixmap themeIcon(const QString& hostPath, int size) {
    static QMimeDatabase mimes;
    const QMimeType type = mimes.mimeTypeForFile(hostPath);
    QIcon icon = QIcon::fromTheme(type.iconName());
    // The exact type's icon comes first, then the one for its general class; a null result lets
    // the caller draw its own picture.
    if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull()) return {};
    const QPixmap pixmap = icon.pixmap(QSize(size, size));
    // A theme may hand back a smaller pixmap than asked for, so fitted brings it to the full
    // square.
    return pixmap.isNull() ? QPixmap() : fitted(pixmap.toImage(), size);
}

}  // namespace

QPixmap loadIconData(const QByteArray& data, int size) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // The buffer is declared before the reader because the reader uses it until it is destroyed.
    QImageReader reader(&buffer, "ico");
    return fitted(readNearest(reader, size, nullptr), size);
}

QPixmap loadIconFile(const QString& hostPath, int size) {
    QImageReader reader(hostPath);
    // The content decides the format, so a picture with the wrong extension still loads.
    reader.setDecideFormatFromContent(true);
    return fitted(readNearest(reader, size, nullptr), size);
}

QSize iconFileSize(const QString& hostPath, int size) {
    QImageReader reader(hostPath);
    reader.setDecideFormatFromContent(true);
    QSize natural;
    // Uses the same reader set-up and choice as loadIconFile, so both settle on the same image;
    // the two must change together.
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
            // Without an icon in the program, data stays empty and the icon null, which leads to
            // the fallback at the end.
            if (const auto ico = tc::ReadExeIcon(QFile::encodeName(hostPath).toStdString()))
                data = QByteArray(reinterpret_cast<const char*>(ico->data()),
                                  static_cast<qsizetype>(ico->size()));
            if (!data.isEmpty())
                icon = crispIcon([&data](int pixels) { return loadIconData(data, pixels); }, size);
            break;
        case IconFile: {
            QFile file(hostPath);
            // Reads at most 16 MiB. If the file does not open, data stays empty, no image decodes
            // and the fallback applies.
            if (file.open(QIODevice::ReadOnly)) data = file.read(16 * 1024 * 1024);
            const QByteArray format =
                hostPath.endsWith(QLatin1String(".cur"), Qt::CaseInsensitive) ? "cur" : "ico";
            icon = crispIcon(
                [&data, &format](int pixels) {
                    // Each scale decodes the bytes afresh and chooses its own image, so a file
                    // with 16 and 32 pixel images serves both the first and the second scale of
                    // size 16 exactly.
                    QBuffer buffer(&data);
                    buffer.open(QIODevice::ReadOnly);
                    QImageReader reader(&buffer, format);
                    return fitted(readNearest(reader, pixels, nullptr), pixels);
                },
                size);
            break;
        }
        case DosProgram:
            icon = crispIcon([](int pixels) { return render(QStringLiteral("dos-program"), pixels); }, size);
            break;
        case Shortcut:
            icon = crispIcon([](int pixels) { return render(QStringLiteral("shortcut"), pixels); }, size);
            break;
        default:
            icon = crispIcon(
                [&hostPath](int pixels) {
                    const QPixmap theme = themeIcon(hostPath, pixels);
                    return theme.isNull() ? render(QStringLiteral("document"), pixels) : theme;
                },
                size);
            break;
    }
#endif
    // Reached on every platform, whenever the steps above produced no pixmap.
    if (icon.isNull() || icon.availableSizes().isEmpty())
        icon = itemIcon(QStringLiteral("externalcommand"), size);
    return icon;
}

// Calls draw three times before returning and does not keep it, which is why callers may capture
// locals by reference. A scale whose pixmap is null is left out; if all are, the icon is null.
QIcon crispIcon(const std::function<QPixmap(int)>& draw, int size) {
    QIcon icon;
    for (int scale : {1, 2, 3}) {
        const QPixmap pixmap = draw(size * scale);
        if (!pixmap.isNull()) icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace mv::ui
