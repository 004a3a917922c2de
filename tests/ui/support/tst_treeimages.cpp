// The tree's image list: kind images at every size, custom icon files with
// the built-in fallback, the size clamp, and the icons of target files.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include "support/PeBuilder.h"
#include "ui/support/ItemIcons.h"
#include "ui/support/TreeImages.h"

using namespace mv;
using namespace mv::ui;

namespace {

// Runs the tree's image list against real files written to a temporary directory. A test fills a
// Settings, hands it to PrepareTreeIcons, and reads pictures back by key. GetFileIconKey adds
// target files' images to the same list, while iconFileSize and fileIconOf are tried directly on
// files. Solid colours tell which picture was chosen, and fallbacks are compared pixel by pixel
// with itemPixmap. Each test makes its own lists and directories, so no test depends on another.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

// Copies the bytes, so the result stays valid after the vector goes, even when buildPe's temporary
// result is passed straight in.
QByteArray bytesOf(const test::ByteVector& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

// A picture file of one colour in a format Qt writes ("png", "bmp", "ico").
QString writePicture(const QTemporaryDir& dir, const QString& name, int size, const QColor& colour) {
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; the fill sets them all, so the centre has a known
    // colour.
    image.fill(colour);
    const QString path = dir.filePath(name);
    // With no format named, Qt takes it from the file name's suffix, so the name decides between
    // png and bmp.
    image.save(path);
    return path;
}

QColor centre(const QIcon& icon, int size, qreal dpr = 1.0) {
    const QImage image = icon.pixmap(QSize(size, size), dpr).toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

}  // namespace

class TestTreeImages : public QObject {
    Q_OBJECT
private slots:
    void kindImagesAreDrawnAtEverySize();
    void iconsSizeIsClamped();
    void customIconsWithBuiltinFallback();
    void customIconOnANetworkPathFollowsTheSetting();
    void pickedIconFiles();
    void programIconsFromTheExecutable();
    void keysAndSharing();
    void unreadableFilesTakeAKindImage();
};

void TestTreeImages::kindImagesAreDrawnAtEverySize() {
    for (const QString& key : itemImageKeys())
        for (int size : {16, 20, 32, 64}) {
            const QIcon icon = itemIcon(key, size);
            QCOMPARE(icon.pixmap(QSize(size, size)).size(), QSize(size, size));
            // High-density screens get a picture drawn at their own pixel size, not an enlarged one.
            const QPixmap doubled = icon.pixmap(QSize(size, size), 2.0);
            // A pixmap's size counts device pixels, so 16 at ratio 2.0 must report 32 by 32.
            QCOMPARE(doubled.size(), QSize(2 * size, 2 * size));
            QImage drawn = doubled.toImage();
            // The ratio is only a note on the image. Setting it back to 1.0 leaves the pixels
            // alone, so the comparison is with a picture drawn directly at twice the size.
            drawn.setDevicePixelRatio(1.0);
            QCOMPARE(drawn, itemPixmap(key, 2 * size).toImage());
        }
}

void TestTreeImages::iconsSizeIsClamped() {
    const struct {
        int stored, used;
    } cases[] = {{16, 16}, {20, 20}, {32, 32}, {100, 64}, {8, 16}, {0, 16}, {-5, 16}};
    // Values from 16 to 64 are kept and others go to the nearer end: 100 becomes 64, while 8, 0
    // and -5 become 16.
    for (const auto& c : cases) {
        settings::Settings s;
        s.IconsSize = static_cast<std::int16_t>(c.stored);
        TreeImageList list;
        list.PrepareTreeIcons(s);
        // PrepareTreeIcons writes the clamped size back into the settings, so the stored value and
        // the list's own size agree afterwards.
        QCOMPARE(int(s.IconsSize), c.used);
        QCOMPARE(list.imageSize(), c.used);
        // Before any target file is asked for, the list holds just the built-in kinds, in their
        // own order.
        QCOMPARE(list.keys(), itemImageKeys());
        QCOMPARE(list.icon("root").pixmap(QSize(c.used, c.used)).size(), QSize(c.used, c.used));
    }
}

void TestTreeImages::customIconsWithBuiltinFallback() {
    QTemporaryDir dir;
    settings::Settings s;
    s.UseDefaultIcons = 0;
    s.IconsSize = 32;
    // Slot 3 supplies "openedmenu" and slot 7 "folderlink", as the colour checks below show. Slots
    // 5 and 6 name a missing file and one that is no picture, and neither may leave a kind without
    // an image.
    s.Icon[3] = writePicture(dir, "open.png", 32, Qt::red).toStdString();
    s.Icon[5] = dir.filePath("missing.ico").toStdString();
    s.Icon[6] = writeFile(dir, "broken.ico", "not a picture").toStdString();
    s.Icon[7] = writePicture(dir, "link.bmp", 16, Qt::blue).toStdString();
    TreeImageList list;
    list.PrepareTreeIcons(s);
    QCOMPARE(centre(list.icon("openedmenu"), 32), QColor(Qt::red));
    QCOMPARE(centre(list.icon("folderlink"), 32),
             QColor(Qt::blue));  // smaller pictures are centred, not enlarged
    for (const char* builtin : {"internalcommand", "externalcommand", "root"})
        QCOMPARE(list.icon(builtin).pixmap(QSize(32, 32)).toImage(), itemPixmap(builtin, 32).toImage());
    // With UseDefaultIcons 1 the files are not used.
    s.UseDefaultIcons = 1;
    // The same list is prepared again with the paths still set, so the red picture of the first
    // pass has to give way to the built-in one.
    list.PrepareTreeIcons(s);
    QCOMPARE(list.icon("openedmenu").pixmap(QSize(32, 32)).toImage(), itemPixmap("openedmenu", 32).toImage());
}

// An icon file on a network place is looked at only when network paths are searched.
void TestTreeImages::customIconOnANetworkPathFollowsTheSetting() {
    QTemporaryDir dir;
    const QString local = writePicture(dir, "share.png", 32, Qt::green);
    settings::Settings s;
    s.UseDefaultIcons = 0;
    s.IconsSize = 32;
    s.Icon[3] = "\\\\server\\icons\\open.png";
    // This machine reaches the share as a folder of its own.
    const auto hostPath = [&local](const QString& stored) {
        // Only the share's path is redirected to the local picture; other paths come back
        // unchanged.
        return stored.startsWith(QLatin1String("\\\\server")) ? local : stored;
    };
    TreeImageList list;
    // The green file can be reached through hostPath in both passes, so only the setting can
    // explain the built-in image here and the green one below.
    s.SearchForNetworkPaths = 0;
    list.PrepareTreeIcons(s, hostPath);
    QCOMPARE(list.icon("openedmenu").pixmap(QSize(32, 32)).toImage(), itemPixmap("openedmenu", 32).toImage());
    s.SearchForNetworkPaths = 1;
    list.PrepareTreeIcons(s, hostPath);
    QCOMPARE(centre(list.icon("openedmenu"), 32), QColor(Qt::green));
}

void TestTreeImages::pickedIconFiles() {
    QTemporaryDir dir;
    QCOMPARE(iconFileSize(writePicture(dir, "small.png", 32, Qt::green), 32), QSize(32, 32));
    // The result is the picture's own size, not the size asked for: a 64-pixel file asked for at
    // 32 still reports 64.
    QCOMPARE(iconFileSize(writePicture(dir, "big.png", 64, Qt::green), 32), QSize(64, 64));
    // An invalid QSize is how iconFileSize reports a file it can't read as a picture.
    QVERIFY(!iconFileSize(writeFile(dir, "bad.ico", "xx"), 16).isValid());
#ifdef Q_OS_WIN
    // QSKIP leaves the function here, so the size checks above still run on Windows.
    QSKIP("the Windows build takes target files' icons from the shell, not from the files");
#endif
    // An icon file with several images: the one nearest the size asked for.
    const QByteArray program = bytesOf(test::buildPe(
        {{16, test::dibIconImage(16, 0xFFFF0000u)}, {32, test::dibIconImage(32, 0xFF00FF00u)}}));
    const QString path = writeFile(dir, "prog.exe", program);
    const QIcon icon = fileIconOf(path, int(tc::IconFileKind::WindowsProgram), 16);
    // The 16-pixel image is red and the 32-pixel one green, so the colour shows which was taken.
    QCOMPARE(centre(icon, 16), QColor(255, 0, 0));
    QCOMPARE(centre(icon, 16, 2.0), QColor(0, 255, 0));  // the 32-pixel image on a doubled screen
}

void TestTreeImages::programIconsFromTheExecutable() {
#ifdef Q_OS_WIN
    QSKIP("the Windows build takes target files' icons from the shell, not from the files");
#endif
    QTemporaryDir dir;
    const QString windows =
        writeFile(dir, "tool.exe", bytesOf(test::buildPe({{32, test::dibIconImage(32, 0xFF0000FFu)}})));
    settings::Settings s;
    s.IconsSize = 32;
    TreeImageList list;
    list.PrepareTreeIcons(s);
    // Asking for the key also puts the file's image into the list, which is why icon(key) finds it
    // two lines down.
    const QString key = QString::fromStdString(list.GetFileIconKey(windows.toStdString()));
    // The file name is part of a program's key, so programs with different names get separate
    // entries.
    QCOMPARE(key, QString("k1tool.exeexelnkfile"));
    QCOMPARE(centre(list.icon(key), 32), QColor(0, 0, 255));
}

void TestTreeImages::keysAndSharing() {
    QTemporaryDir dir;
    TreeImageList list;
    settings::Settings s;
    list.PrepareTreeIcons(s);
    auto key = [&](const QString& path) {
        return QString::fromStdString(list.GetFileIconKey(path.toStdString()));
    };
    const QString a = writeFile(dir, "a.txt", "a");
    const QString b = writeFile(dir, "b.TXT", "b");
    // Ordinary files are keyed by their lower-cased extension, so a.txt and b.TXT share one image.
    QCOMPARE(key(a), QString("ktxt"));
    QCOMPARE(key(b), QString("ktxt"));
    const QString dos1 = writeFile(dir, "old.exe", bytesOf(test::buildDosProgram()));
    const QString dos2 = writeFile(dir, "older.exe", bytesOf(test::buildDosProgram()));
    // MS-DOS programs share one fixed key whatever their names, unlike the Windows program in the
    // test above.
    QCOMPARE(key(dos1), QString("DOSExeIcon"));
    QCOMPARE(key(dos2), QString("DOSExeIcon"));
    QCOMPARE(key(writeFile(dir, "x.ico", "")), QString("kico0"));
    // The content "L" is no real shortcut, yet the key still follows the file name.
    QCOMPARE(key(writeFile(dir, "y.lnk", "L")), QString("k1y.lnkexelnkfile"));
    // Two lookups have led to this key; the second must reuse the entry, not add a duplicate.
    QCOMPARE(list.keys().count("ktxt"), 1);
    QCOMPARE(list.keys().count("DOSExeIcon"), 1);
    // A rebuild drops the file icons; the MS-DOS image is made again when met.
    list.PrepareTreeIcons(s);
    QCOMPARE(list.keys(), itemImageKeys());
    QCOMPARE(key(dos2), QString("DOSExeIcon"));
    // The key alone would not prove that the image is back after the rebuild, so the list itself
    // is asked.
    QVERIFY(list.contains("DOSExeIcon"));
}

void TestTreeImages::unreadableFilesTakeAKindImage() {
#ifdef Q_OS_WIN
    QSKIP("the Windows build takes target files' icons from the shell, not from the files");
#endif
    QTemporaryDir dir;
    // A damaged program, an empty icon file and a file that vanished all show a picture.
    test::ByteVector damaged = test::buildPe({{16, test::dibIconImage(16, 0xFFFFFFFFu)}});
    // Keeps the first 0x210 (528) bytes, leaving an incomplete program file.
    damaged.resize(0x210);
    const QString broken = writeFile(dir, "broken.exe", bytesOf(damaged));
    const QString emptyIcon = writeFile(dir, "empty.ico", "");
    // The last path was never written, so it stands for a file that is gone by the time it is
    // read.
    for (const auto& [path, kind] : {std::pair{broken, tc::IconFileKind::WindowsProgram},
                                     std::pair{emptyIcon, tc::IconFileKind::IconFile},
                                     std::pair{dir.filePath("gone.exe"), tc::IconFileKind::WindowsProgram}}) {
        const QIcon icon = fileIconOf(path, int(kind), 16);
        QCOMPARE(icon.pixmap(QSize(16, 16)).toImage(), itemPixmap("externalcommand", 16).toImage());
    }
}

QTEST_MAIN(TestTreeImages)
#include "tst_treeimages.moc"
