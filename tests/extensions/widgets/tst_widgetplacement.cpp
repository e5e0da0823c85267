// SPDX-License-Identifier: GPL-3.0-or-later

// Where Add Widget puts a new widget: where it was asked for when that is free, else the free
// place nearest to it beside or below the widgets already placed, never over one of them, and
// on the screen.

#include "testmain/TestMain.h"

#include "extensions/widgets/data/WidgetPlacement.h"

using namespace jv;

Q_DECLARE_METATYPE(QList<QRect>)

class TestWidgetPlacement : public QObject
{
    Q_OBJECT

private slots:
    void freePlace_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QList<QRect>>("taken");
        QTest::addColumn<QRect>("expected");
        const QRect screen(0, 0, 1600, 1000);
        const QSize medium(360, 170);
        QTest::newRow("free where asked")
            << QRect(QPoint(100, 100), medium) << QList<QRect>{QRect(800, 100, 360, 170)}
            << QRect(QPoint(100, 100), medium);
        QTest::newRow("over the widget it was added from: the nearest free place, below")
            << QRect(QPoint(124, 124), medium) << QList<QRect>{QRect(100, 100, 360, 170)}
            << QRect(QPoint(124, 282), medium);
        QTest::newRow("below is taken too: beside")
            << QRect(QPoint(124, 124), medium)
            << QList<QRect>{QRect(100, 100, 360, 170), QRect(100, 282, 360, 170),
                            QRect(100, 464, 360, 170)}
            << QRect(QPoint(472, 124), medium);
        QTest::newRow("at the right edge: on the screen, below")
            << QRect(QPoint(1250, 100), medium) << QList<QRect>{QRect(1230, 100, 360, 170)}
            << QRect(QPoint(1240, 282), medium);
        QTest::newRow("asked for off the screen: kept on it")
            << QRect(QPoint(1500, 950), medium) << QList<QRect>{}
            << QRect(QPoint(1240, 830), medium);
    }
    void freePlace()
    {
        QFETCH(QRect, wanted);
        QFETCH(QList<QRect>, taken);
        QFETCH(QRect, expected);
        const QRect screen(0, 0, 1600, 1000);
        const QRect placed = WidgetPlacement::freePlace(wanted, taken, screen);
        QCOMPARE(placed, expected);
        QVERIFY(screen.contains(placed));
        for (const QRect &other : std::as_const(taken))
            QVERIFY2(!placed.intersects(other),
                     qPrintable(QStringLiteral("over %1,%2").arg(other.x()).arg(other.y())));
    }

    // A screen full of widgets leaves no free place: the new one goes where it was asked for.
    void aFullScreenKeepsTheWantedPlace()
    {
        const QRect screen(0, 0, 400, 200);
        const QRect wanted(20, 20, 360, 170);
        QCOMPARE(WidgetPlacement::freePlace(wanted, {QRect(0, 0, 400, 200)}, screen), wanted);
    }
};

JV_TEST_MAIN(TestWidgetPlacement)
#include "tst_widgetplacement.moc"
