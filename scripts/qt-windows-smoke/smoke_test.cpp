// A Qt Test case of the kind the editor's tests are: widgets driven by
// simulated keys, and an SVG picture drawn to pixels.
#include <QLineEdit>
#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

class SmokeTest : public QObject {
    Q_OBJECT
private slots:
    void typingReachesALineEdit() {
        QLineEdit edit;
        QTest::keyClicks(&edit, QStringLiteral("cmd.exe"));
        QCOMPARE(edit.text(), QStringLiteral("cmd.exe"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("cmd.ex"));
    }
    void svgIsDrawn() {
        // No raw string here: moc of Qt 6.4 loses the class after one.
        QSvgRenderer svg{
            QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'>"
                       "<rect width='4' height='2' fill='#ff0000'/></svg>")};
        QVERIFY(svg.isValid());
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        svg.render(&p);
        p.end();
        QCOMPARE(image.pixel(4, 1), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(4, 6), qRgb(255, 255, 255));
    }
};

QTEST_MAIN(SmokeTest)
#include "smoke_test.moc"
