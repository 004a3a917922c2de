// The tree view draws a marked row as one full bar, from the left edge
// (indentation and expand arrow included) to the right edge.
#include <QStandardItemModel>
#include <QTest>

#include "ui/tree/MenuTreeView.h"

class TestMenuTreeView : public QObject {
    Q_OBJECT
private slots:
    void markedRowsAreFullBars();
};

void TestMenuTreeView::markedRowsAreFullBars() {
    QStandardItemModel model;
    auto* menu = new QStandardItem(QStringLiteral("Programs"));
    auto* item = new QStandardItem(QStringLiteral("Notepad"));
    menu->appendRow(item);
    model.appendRow(menu);
    const QColor mark(0, 0, 128);
    menu->setBackground(mark);
    item->setBackground(mark);

    mv::ui::MenuTreeView view;
    view.setModel(&model);
    view.resize(300, 200);
    view.expandAll();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = view.viewport()->grab().toImage();
    for (const QModelIndex& index : {model.indexFromItem(menu), model.indexFromItem(item)}) {
        const QRect row = view.visualRect(index);
        const int y = row.center().y();
        // Left of the text (the branch area) and past its end both carry the
        // mark (the style may tint the current row a little).
        for (const int x : {1, image.width() - 2}) {
            const QColor seen = image.pixelColor(x, y);
            QVERIFY2(qAbs(seen.red() - mark.red()) < 24 && qAbs(seen.green() - mark.green()) < 24 &&
                         qAbs(seen.blue() - mark.blue()) < 24,
                     qPrintable(QStringLiteral("x %1: %2").arg(x).arg(seen.name())));
        }
    }
}

QTEST_MAIN(TestMenuTreeView)
#include "tst_menutreeview.moc"
