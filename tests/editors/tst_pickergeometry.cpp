// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/DatePickerKind.h"
#include "editors/MonthGrid.h"
#include "editors/PanelPlacement.h"
#include "editors/RelativeDays.h"
#include "testmain/TestMain.h"

using namespace jv;

// The small rules of the pickers: where a panel opens, the month-day grid, the kinds of the
// date-picker panel and the days of the relative date sheet.
class TestPickerGeometry : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a wished corner, a panel size and the free area, then the corner that must
    // come out; Qt Test runs placement() once per row.
    void placement_data()
    {
        QTest::addColumn<QPoint>("requested");
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        const QRect screen(0, 30, 1920, 1050); // bottom edge at 1080
        QTest::newRow("fits") << QPoint(400, 200) << QSize(300, 260) << screen << QPoint(400, 200);
        // The right edge would land at 1820 + 300 = 2120, past 1920, so x becomes 1920 - 300 - 5 =
        // 1615.
        QTest::newRow("100 from the right edge ends 5 inside")
            << QPoint(1820, 200) << QSize(300, 260) << screen << QPoint(1615, 200);
        // 900 + 260 = 1160 passes the bottom at 1080, so y becomes 1080 - 260 = 820, with no
        // margin as on the right.
        QTest::newRow("too low sits on the bottom edge")
            << QPoint(400, 900) << QSize(300, 260) << screen << QPoint(400, 820);
        // The two corrections are independent: x = 1920 - 276 - 5 = 1639 and y = 1080 - 440 = 640.
        QTest::newRow("both") << QPoint(1900, 1000) << QSize(276, 440) << screen
                              << QPoint(1639, 640);
        // The limit is the right edge of the given area, here 1920 + 1920 = 3840, so x = 3840 -
        // 300 - 5 = 3535.
        QTest::newRow("second screen") << QPoint(3800, 100) << QSize(300, 200)
                                       << QRect(1920, 0, 1920, 1200) << QPoint(3535, 100);
        // Only overflow to the right and below is corrected; a corner left of or above the area
        // stays as requested.
        QTest::newRow("left and top are left alone")
            << QPoint(-40, -20) << QSize(300, 200) << screen << QPoint(-40, -20);
    }
    void placement()
    {
        QFETCH(QPoint, requested);
        QFETCH(QSize, panel);
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        QCOMPARE(PanelPlacement::topLeft(requested, panel, available), expected);
    }

    void besideControl()
    {
        // For this control the panel goes 20 left of its left edge (300 to 280) and 10 below its
        // top (500 to 510).
        QCOMPARE(PanelPlacement::besideControl(QRect(300, 500, 24, 30)), QPoint(280, 510));
    }

    void monthGrid()
    {
        // The order runs down the columns of a seven-column grid: 1, 8, 15, 22, then 2, 9 and so
        // on. The short last row follows with 29, 30, 31 and -1, which makes 28 + 4 = 32 entries.
        const QList<int> &order = MonthGrid::order();
        QCOMPARE(order.size(), 32);
        QCOMPARE(order.mid(0, 6), (QList<int>{1, 8, 15, 22, 2, 9}));
        QCOMPARE(order.mid(24), (QList<int>{7, 14, 21, 28, 29, 30, 31, -1}));
        // Round trip: each listed day has a cell, and that cell leads back to the same day.
        for (const int day : order)
            QCOMPARE(MonthGrid::dayAt(*MonthGrid::cellOf(day)), day);
        QCOMPARE(MonthGrid::cellOf(-1), std::optional(MonthGrid::Cell{4, 3}));
        // Cells are row, then column, both from 0: 23 = 3 * 7 + 2 is row 3, column 1.
        QCOMPARE(MonthGrid::cellOf(23), std::optional(MonthGrid::Cell{3, 1}));
        // Values without a cell give an empty optional, so callers must check before they
        // dereference.
        QVERIFY(!MonthGrid::cellOf(0));
        QVERIFY(!MonthGrid::cellOf(32));
        QVERIFY(!MonthGrid::cellOf(-2));
        // An empty cell reads as 0, which is no day; the last row ends at column 3 with -1.
        QCOMPARE(MonthGrid::dayAt({4, 4}), 0);
        // Sorted with -1 after the real days, and the repeated 2 is kept once.
        QCOMPARE(MonthGrid::inOrder({31, 2, -1, 2}), (QList<int>{2, 31, -1}));
    }

    // A title does not identify a kind: 5 and 6 are both "End Date" and differ only in dateOnly,
    // as do 7 and 8 for "Start Date".
    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("dateOnly");
        QTest::addColumn<bool>("canSwitchOff");
        QTest::addColumn<bool>("noTime");
        QTest::newRow("0") << 0 << "Due Date" << false << true << true;
        QTest::newRow("1") << 1 << "Start Date" << false << true << true;
        QTest::newRow("2") << 2 << "Alert" << false << true << false;
        QTest::newRow("3") << 3 << "End Repeat" << true << true << false;
        QTest::newRow("5") << 5 << "End Date" << false << false << false;
        QTest::newRow("6") << 6 << "End Date" << true << false << false;
        QTest::newRow("7") << 7 << "Start Date" << false << false << false;
        QTest::newRow("8") << 8 << "Start Date" << true << false << false;
        QTest::newRow("9") << 9 << "Completed Date" << false << true << false;
    }
    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(bool, dateOnly);
        QFETCH(bool, canSwitchOff);
        QFETCH(bool, noTime);
        QCOMPARE(DatePickerKind::title(kind), title);
        QCOMPARE(DatePickerKind::dateOnly(kind), dateOnly);
        QCOMPARE(DatePickerKind::canSwitchOff(kind), canSwitchOff);
        QCOMPARE(DatePickerKind::offersNoTime(kind), noTime);
    }

    void wholeDay()
    {
        // Exactly midnight counts as a whole day; one minute later does not, and neither does an
        // invalid date-time.
        QVERIFY(DatePickerKind::isWholeDay(QDateTime(QDate(2027, 3, 28), QTime(0, 0))));
        QVERIFY(!DatePickerKind::isWholeDay(QDateTime(QDate(2027, 3, 28), QTime(0, 1))));
        QVERIFY(!DatePickerKind::isWholeDay(QDateTime(QDate(2027, 3, 28), QTime(12, 0))));
        QVERIFY(!DatePickerKind::isWholeDay(QDateTime()));
    }

    void relativeDays()
    {
        // The argument is the number of days before, so index = offset + 100 here: 201 entries for
        // -100 to 100, with "The day" at 100.
        const QStringList titles = RelativeDays::titles(100);
        QCOMPARE(titles.size(), 201);
        // The entry for -100 reads "-" instead of "100 Days Before".
        QCOMPARE(titles.first(), QStringLiteral("-"));
        QCOMPARE(titles.at(100), QStringLiteral("The day"));
        QCOMPARE(titles.at(99), QStringLiteral("Previous day"));
        QCOMPARE(titles.at(101), QStringLiteral("Next day"));
        QCOMPARE(titles.at(103), QStringLiteral("3 Days After"));
        QCOMPARE(titles.at(98), QStringLiteral("2 Days Before"));
        QCOMPARE(titles.last(), QStringLiteral("100 Days After"));
        // The two conversions are inverse: 103 - 100 = 3 and -7 + 100 = 93.
        QCOMPARE(RelativeDays::offsetAt(103, 100), 3);
        QCOMPARE(RelativeDays::indexOf(-7, 100), 93);
        // Only the lower end moves with the argument; the upper stays at 100, so -3 to 100 gives
        // 104 entries, and the first is an ordinary title.
        QCOMPARE(RelativeDays::titles(3).size(), 104);
        QCOMPARE(RelativeDays::titles(3).first(), QStringLiteral("3 Days Before"));
    }
};

JV_TEST_MAIN(TestPickerGeometry)
#include "tst_pickergeometry.moc"
