// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "extensions/widgets/data/MonthCalendar.h"
#include "extensions/widgets/data/WidgetFonts.h"
#include "platform/DateConversion.h"

using namespace jv;

// The month grid of the list widgets: its first day, its slots, which items cover a day and
// the heat-map shades, without a display.
class TestWidgetMonth : public QObject
{
    Q_OBJECT

    static JVItem spanning(const QDateTime &start, const QDateTime &end, bool isTask)
    {
        JVItem item;
        item.isTask = isTask;
        item.startDateInt = toReferenceSeconds(start);
        item.dueDateInt = toReferenceSeconds(end);
        return item;
    }

private slots:
    void monthWalk_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("firstWeekday");
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<int>("leadingBlanks");
        // February 2026 begins on a Sunday and has 28 days.
        QTest::newRow("February from Sunday") << QDate(2026, 2, 10) << 1 << 28 << 0;
        // August 2026 begins on a Saturday and has 31 days.
        QTest::newRow("31 days from the last weekday") << QDate(2026, 8, 31) << 1 << 42 << 6;
        // A month beginning on a Sunday with weeks from Monday.
        QTest::newRow("Sunday start, Monday weeks") << QDate(2026, 3, 1) << 2 << 42 << 6;
        QTest::newRow("setting 0 reads Sunday") << QDate(2026, 2, 1) << 0 << 28 << 0;
    }

    void monthWalk()
    {
        QFETCH(QDate, month);
        QFETCH(int, firstWeekday);
        QFETCH(int, slotCount);
        QFETCH(int, leadingBlanks);
        const int weekday = MonthCalendar::normalisedFirstWeekday(firstWeekday);
        const QDate first = MonthCalendar::firstWeekdayDay(month, weekday, false);
        const QStringList days = MonthCalendar::dayNumberStrings(first);
        QCOMPARE(days.size(), slotCount);
        for (int i = 0; i < leadingBlanks; ++i)
            QVERIFY(days.at(i).isEmpty());
        QCOMPARE(days.at(leadingBlanks), QStringLiteral("1"));
        QCOMPARE(days.count(QString()) + month.daysInMonth(), slotCount);
    }

    void weekdayNames()
    {
        QCOMPARE(MonthCalendar::weekdayStrings(2, QStringLiteral("en_US")),
                 (QStringList{QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("W"),
                              QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("S"),
                              QStringLiteral("S")}));
        QCOMPARE(MonthCalendar::weekdayStrings(1, QStringLiteral("de_DE")).first(),
                 QStringLiteral("S"));
        // Weeks from Monday: column 6 is Sunday, column 5 Saturday.
        QCOMPARE(MonthCalendar::weekdayOfColumn(2, 6), 1);
        QCOMPARE(MonthCalendar::weekdayOfColumn(2, 5), 7);
    }

    void coveredDays()
    {
        const QDate day(2026, 3, 10);
        const qint64 start = toReferenceSeconds(day.startOfDay());
        const qint64 next = toReferenceSeconds(day.addDays(1).startOfDay());
        const qint64 after = toReferenceSeconds(day.addDays(2).startOfDay());
        // An event from midnight to midnight covers its one day.
        const JVItem event = spanning(day.startOfDay(), day.addDays(1).startOfDay(), false);
        QVERIFY(MonthCalendar::covers(event, start, next));
        QVERIFY(!MonthCalendar::covers(event, next, after));
        // A task from its start to its due date covers both days.
        const JVItem task = spanning(day.startOfDay(), day.addDays(1).startOfDay(), true);
        QVERIFY(MonthCalendar::covers(task, next, after));
        // Without a start there is nothing to cover.
        JVItem undated = task;
        undated.startDateInt = 0;
        QVERIFY(!MonthCalendar::covers(undated, start, next));
    }

    void heatMapShades()
    {
        const QDate today(2026, 3, 16);
        MonthCalendar::DaysRequest request;
        request.firstDay = MonthCalendar::firstWeekdayDay(today, 1, false);
        request.today = today;
        request.showHeatmap = true;
        request.theme = {
            {QStringLiteral("heatmapColor"), QStringLiteral("{1.0, 0.0, 0.0, 1.0}")},
            {QStringLiteral("heatmapLowColor"), QStringLiteral("{1.0, 1.0, 1.0, 1.0}")}};
        // Four items on the 10th, five on the 11th.
        for (int i = 0; i < 4; ++i)
            request.items.append(spanning(QDateTime(QDate(2026, 3, 10), QTime(9, 0)),
                                          QDateTime(QDate(2026, 3, 10), QTime(10, 0)), false));
        for (int i = 0; i < 5; ++i)
            request.items.append(spanning(QDateTime(QDate(2026, 3, 11), QTime(9, 0)),
                                          QDateTime(QDate(2026, 3, 11), QTime(10, 0)), false));
        const MonthCalendarDaysData data = MonthCalendar::daysData(request);
        const qsizetype tenth = data.dayNumberStrings.indexOf(QStringLiteral("10"));
        const std::array<QColor, 4> shades =
            WidgetFonts::heatmapColors(QColor(255, 0, 0), QColor(255, 255, 255));
        QCOMPARE(data.heatMapColors.at(tenth), shades[3]);
        QCOMPARE(data.heatMapColors.at(tenth + 1), QColor(255, 0, 0));
        QCOMPARE(data.heatMapColors.at(tenth + 2).alpha(), 0);
        QVERIFY(data.isToday.at(data.dayNumberStrings.indexOf(QStringLiteral("16"))));
        // Without the heat map every shade is clear.
        request.showHeatmap = false;
        QCOMPARE(MonthCalendar::daysData(request).heatMapColors.at(tenth).alpha(), 0);
    }

    // Five weeks from the week of the day, each day from midnight; the title's second month is
    // that of the grid's last day.
    void fiveWeeks()
    {
        const QDate date(2026, 1, 29);
        const QDate first = MonthCalendar::firstWeekdayDay(date, 1, true);
        QCOMPARE(first, QDate(2026, 1, 25));
        QCOMPARE(MonthCalendar::titleText(QStringLiteral("en_US"), date, first, true),
                 QStringLiteral("JANUARY ~ FEBRUARY"));
        QCOMPARE(MonthCalendar::titleText(QStringLiteral("en_US"), date, first, false),
                 QStringLiteral("JANUARY"));
        MonthCalendar::DaysRequest request;
        request.firstDay = first;
        request.today = date;
        request.fiveWeeks = true;
        request.showHeatmap = true;
        // An event of the morning of the first day is on the first day only.
        request.items.append(
            spanning(QDateTime(first, QTime(8, 0)), QDateTime(first, QTime(9, 0)), false));
        const MonthCalendarDaysData data = MonthCalendar::daysData(request);
        QCOMPARE(data.size(), 35);
        QCOMPARE(data.dayNumberStrings.first(), QStringLiteral("25"));
        QVERIFY(data.heatMapColors.at(0).alpha() > 0);
        QCOMPARE(data.heatMapColors.at(1).alpha(), 0);
    }
};

JV_TEST_MAIN(TestWidgetMonth)
#include "tst_widgetmonth.moc"
