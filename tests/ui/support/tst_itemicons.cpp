// The drawn pictures: every key and size gives a picture of that size, and
// pictures that stand for different things do not look the same.
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "ui/support/ItemIcons.h"

using namespace mv::ui;

namespace {

// Renders the program's pictures and judges them as pixels: their size, how much of the square is
// painted, and whether two of them differ. Icons are first turned into images of one fixed pixel
// format, so that they can be compared as a whole and read for transparency. The painted share
// then tells a real picture from an empty or a completely filled square. Pictures are asked for by
// key, number or name, and a null result is the required answer where no picture exists.
QImage imageOf(const QIcon& icon, int size) {
    return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Share of pixels that are not fully transparent.
double coverage(const QImage& image) {
    // Faint edge pixels count as fully as solid ones: 64 painted pixels in a 16 by 16 image give
    // 64 / 256 = 0.25. An image without pixels gives 0 / 0, which is not a number and fails the
    // range checks made on the result.
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) ++painted;
    return double(painted) / (image.width() * image.height());
}

}  // namespace

class TestItemIcons : public QObject {
    Q_OBJECT
private slots:
    void kindImagesAtBothSizes_data();
    void kindImagesAtBothSizes();
    void kindImagesAreDistinct();
    void unknownKeysAndSizes();
    void toolbarImages();
    void appIconSizes();
    void everyPictureIsPainted();
};

void TestItemIcons::kindImagesAtBothSizes_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("size");
    // The key "comment" is not in itemImageKeys() and has to be added by hand. Eight listed keys
    // and this one at two sizes give 18 rows, named like "root-16".
    for (const QString& key : itemImageKeys() + QStringList{"comment"})
        for (int size : {16, 32})
            QTest::newRow(qPrintable(QString("%1-%2").arg(key).arg(size))) << key << size;
}

void TestItemIcons::kindImagesAtBothSizes() {
    QFETCH(QString, key);
    QFETCH(int, size);
    const QPixmap pixmap = itemPixmap(key, size);
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.size(), QSize(size, size));
    // Drawn on a transparent ground, and something visible on it.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(image.hasAlphaChannel());
    const double c = coverage(image);
    // At size 16 the bounds mean 21 to 243 painted pixels of 256; at size 32 they mean 82 to 972
    // of 1024.
    QVERIFY2(c > 0.08 && c < 0.95, qPrintable(QString::number(c)));
    // value(0) gives an invalid size when the icon holds no picture, so the comparison fails
    // instead of reading past an empty list.
    QCOMPARE(itemIcon(key, size).availableSizes().value(0), QSize(size, size));
}

void TestItemIcons::kindImagesAreDistinct() {
    // The whole list is compared, so adding, renaming or reordering a key fails here.
    QCOMPARE(itemImageKeys(), (QStringList{"root", "closedmenu", "openedmenu", "separator", "internalcommand",
                                           "externalcommand", "folderlink", "brokenlink"}));
    for (int size : {16, 32}) {
        const QStringList keys = itemImageKeys();
        // Starting j after i compares each pair once and no picture with itself: 28 pairs for
        // eight keys.
        for (int i = 0; i < keys.size(); ++i)
            for (int j = i + 1; j < keys.size(); ++j)
                QVERIFY2(imageOf(itemIcon(keys[i], size), size) != imageOf(itemIcon(keys[j], size), size),
                         qPrintable(keys[i] + " looks like " + keys[j]));
    }
}

void TestItemIcons::unknownKeysAndSizes() {
    QVERIFY(itemPixmap("nosuchkey", 16).isNull());
    QVERIFY(itemIcon("Root", 16).isNull());  // keys compare exactly
    QVERIFY(itemPixmap("root", 0).isNull());
    // 20 lies between the two sizes used above; the picture must come in the size asked for, not
    // the nearest of those.
    QCOMPARE(itemPixmap("root", 20).size(), QSize(20, 20));  // any IconsSize from 16 to 64
    QCOMPARE(itemPixmap("root", 64).size(), QSize(64, 64));
}

void TestItemIcons::toolbarImages() {
    QCOMPARE(toolbarImageNames().size(), 10);
    QList<QImage> seen;
    // Toolbar numbers start at 1 but the list of names starts at 0, hence i - 1 in the message.
    // Each image is compared with those of the lower numbers.
    for (int i = 1; i <= 10; ++i) {
        const QIcon icon = toolbarIcon(i);
        QVERIFY2(!icon.isNull(), qPrintable(QString::number(i)));
        const QImage image = imageOf(icon, 16);
        QCOMPARE(image.size(), QSize(16, 16));
        QVERIFY2(!seen.contains(image),
                 qPrintable(toolbarImageNames().at(i - 1) + " repeats an earlier image"));
        seen.append(image);
    }
    QVERIFY(toolbarIcon(0).isNull());
    QVERIFY(toolbarIcon(11).isNull());
    // Names compare as the button keys do, lower-cased.
    QCOMPARE(imageOf(toolbarIcon("ADD SUBMENU"), 24), imageOf(toolbarIcon(4), 24));
    for (const char* name : {"Properties", "Export", "Import", "Browse Program", "Browse Folder",
                             "Start Menu", "Directory Menu", "Help", "Donate", "About"})
        QVERIFY2(!toolbarIcon(QString(name)).isNull(), name);
    QVERIFY(toolbarIcon("nothing").isNull());
}

void TestItemIcons::appIconSizes() {
    const QIcon icon = appIcon();
    QVERIFY(!icon.isNull());
    // QIcon may hand back a smaller pixmap than requested when it has nothing larger, so the exact
    // comparison shows that 256 pixels are really available.
    for (int size : {16, 32, 256}) QCOMPARE(icon.pixmap(size, size).size(), QSize(size, size));
}

void TestItemIcons::everyPictureIsPainted() {
    // Each picture is read from its SVG file: a missing or unreadable file would leave the square empty.
    QStringList names = toolbarImageNames();
    names.append({"Properties", "Export", "Import", "Browse Program", "Browse Folder", "Start Menu",
                  "Directory Menu", "Help", "Donate", "About"});
    for (const QString& name : names) {
        const double c = coverage(imageOf(toolbarIcon(name), 16));
        QVERIFY2(c > 0.08 && c < 0.95, qPrintable(name + ": " + QString::number(c)));
    }
    // The program's icon must fill more than half its square, over 512 of 1024 pixels, and has no
    // upper bound.
    QVERIFY(coverage(imageOf(appIcon(), 32)) > 0.5);
    // The pictures of programs and files that have no readable icon of their own.
    QTemporaryDir dir;
    // Nothing is written into the folder, so no icon can be read from the path and a drawn picture
    // must take its place for each kind.
    for (int kind : {0, 2, 4}) {
        const double c = coverage(imageOf(fileIconOf(dir.filePath("gone.txt"), kind, 16), 16));
        QVERIFY2(c > 0.08 && c < 0.95, qPrintable(QString::number(kind) + ": " + QString::number(c)));
    }
}

QTEST_MAIN(TestItemIcons)
#include "tst_itemicons.moc"
