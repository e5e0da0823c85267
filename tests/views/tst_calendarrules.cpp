// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"
#include "views/CalendarMonthGrid.h"
#include "views/CalendarSections.h"
#include "views/DateStripActions.h"
#include "views/DayMarks.h"
#include "views/HourBars.h"

using namespace jv;
using namespace jv::test;

namespace {

// Builds a moment in 2026 in the local time zone. With hour and minute left out it is midnight,
// which the callers use both as the start of a day and as the exclusive end of the day before.
QDateTime local(int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

// An invalid `due`, as in `task("undated", QDateTime())`, stands for a task without a due date;
// `toReferenceSeconds` gets it unchecked.
JVItem task(const QString &identifier, const QDateTime &due)
{
    JVItem item;
    item.isTask = true;
    item.identifier = identifier;
    item.externalIdentifier = identifier;
    item.dueDateInt = toReferenceSeconds(due);
    return item;
}

// An event keeps its end in `dueDateInt`, the field that holds a task's due date, so code reading
// that field has to look at `isTask` first. Two events built with one identifier also share the
// external identifier, which `marksOfADay` relies on for its duplicate.
JVItem eventItem(const QString &identifier, const QDateTime &start, const QDateTime &end,
                 bool allDay = false)
{
    JVItem item;
    item.isTask = false;
    item.identifier = identifier;
    item.externalIdentifier = identifier;
    item.startDateInt = toReferenceSeconds(start);
    item.dueDateInt = toReferenceSeconds(end);
    item.isAllDay = allDay;
    return item;
}

} // namespace

// The rules of the day, week and month views, without a display: the month grid, the day marks,
// the hour bars and their wall-clock hours, the right-click column and the period steps.
class TestCalendarRules : public QObject
{
    Q_OBJECT

private:
    // Both guards are optionals so that `init` can build them and `cleanup` can end them around
    // each test function and data row, instead of living as long as the test object.
    std::optional<ProcessStateGuard> m_process;
    std::optional<ScopedManualClock> m_clock;

private slots:
    // QtTest runs this before every data row. The process guard comes first, and the clock stands
    // at 10:30 on the day that `setToday` then sets as midnight, so the two agree on the date.
    void init()
    {
        m_process.emplace(Wiring::ItemStore);
        m_clock.emplace(local(12, 17, 10, 30));
        JVUser::shared().registerDefaults();
        JVData::shared().setToday(local(12, 17));
    }

    // Also runs after a failed check, so the two settings that `steppingBackToToday` writes don't
    // reach the next row. They are removed while the process guard still stands, and the guards
    // then end in the reverse of the order they were made in.
    void cleanup()
    {
        for (const char *key : {"v3StartWeek", "next5Weeks"})
            JVUser::shared().defaults().removeObjectForKey(QString::fromLatin1(key));
        m_clock.reset();
        m_process.reset();
    }

    // `firstNumber` and `lastNumber` are cell indexes counted from 0 at the top left, not days of
    // the month. For August, the 1st falls in cell 6 and the 31st in cell 6 + 30 = 36; 36 / 7 is
    // row 5, the sixth, hence six rows.
    void monthGrid_data()
    {
        QTest::addColumn<QDate>("anchor");
        QTest::addColumn<int>("startWeek");
        QTest::addColumn<bool>("next5Weeks");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("firstNumber");
        QTest::addColumn<int>("lastNumber");
        QTest::addColumn<QString>("mainText");
        QTest::addColumn<QString>("yearText");
        // Starts on a Sunday with 28 days: four rows, March 1 would open the fifth.
        QTest::newRow("February 2026, Sunday weeks")
            << QDate(2026, 2, 1) << 1 << false << 4 << 0 << 27 << "February, "
            << "2026";
        // Starts on a Saturday: six blanks, then 1; the last row shows 30 and 31 only.
        QTest::newRow("August 2026, Sunday weeks")
            << QDate(2026, 8, 1) << 1 << false << 6 << 6 << 36 << "August, "
            << "2026";
        // The same month as the first row, but 1 February is a Sunday and so the last day of a
        // Monday week: six blanks, numbers in cells 6 to 33, and five rows in place of four.
        QTest::newRow("February 2026, Monday weeks")
            << QDate(2026, 2, 1) << 2 << false << 5 << 6 << 33 << "February, "
            << "2026";
        // Five weeks are 35 days from the anchor with no blanks: cell 0 is 22 November and cell 34
        // is 26 December. The title then names both months and the year text is empty.
        QTest::newRow("five weeks across two months")
            << QDate(2026, 11, 22) << 1 << true << 5 << 0 << 34 << "November ~ December"
            << "";
        QTest::newRow("five weeks across the year's end")
            << QDate(2026, 12, 6) << 1 << true << 5 << 0 << 34 << "December ~ January"
            << "";
    }

    void monthGrid()
    {
        QFETCH(QDate, anchor);
        QFETCH(int, startWeek);
        QFETCH(bool, next5Weeks);
        QFETCH(int, firstNumber);
        QFETCH(int, lastNumber);
        const CalendarMonthGrid grid(anchor, startWeek, next5Weeks);
        QTEST(grid.shownRows(), "rows");
        // Walks the cells of hidden rows as well, so a number outside the shown rows fails too.
        // `numberShown` and `inPeriod` must give the same answer for a cell, one by index and the
        // other by date.
        for (int index = 0; index < CalendarMonthGrid::kCells; ++index) {
            const bool shown = index >= firstNumber && index <= lastNumber;
            QVERIFY2(grid.numberShown(index) == shown, qPrintable(QString::number(index)));
            QCOMPARE(grid.inPeriod(grid.dayAt(index)), shown);
        }
        QCOMPARE(grid.dayAt(firstNumber), anchor);
        // Qt counts weekdays from Monday = 1 to Sunday = 7, while `startWeek` 1 means Sunday and 2
        // means Monday. Cell 0 has to be the first weekday even when it is a blank before the
        // period.
        QCOMPARE(grid.dayAt(0).dayOfWeek(), startWeek == 1 ? 7 : 1);
        QTEST(grid.mainText(), "mainText");
        QTEST(grid.yearText(), "yearText");
        // Row 5 is the sixth row, counted from 0, and may be shown only when the grid has six.
        QVERIFY(!grid.rowShown(5) || grid.shownRows() == 6);
    }

    // The end of an event is exclusive: one that ends at midnight does not touch the day that
    // begins then. So 23:00 to midnight marks only the 17th, while an end at 01:00 marks the 18th
    // too.
    void dayMarksOfAnEvent_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QList<int>>("markedDays");
        QTest::newRow("all-day, one day")
            << local(12, 17) << local(12, 18) << true << QList<int>{17};
        QTest::newRow("22:00 to 01:00")
            << local(12, 17, 22) << local(12, 18, 1) << false << QList<int>{17, 18};
        QTest::newRow("23:00 to midnight")
            << local(12, 17, 23) << local(12, 18) << false << QList<int>{17};
        QTest::newRow("three days")
            << local(12, 16, 10) << local(12, 18, 9) << false << QList<int>{16, 17, 18};
        // An all-day event ends at the midnight after its last day, so an end of 19 December marks
        // the 17th and 18th.
        QTest::newRow("all-day, two days")
            << local(12, 17) << local(12, 19) << true << QList<int>{17, 18};
    }

    void dayMarksOfAnEvent()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, allDay);
        const JVItem item = eventItem(QStringLiteral("e"), start, end, allDay);
        QList<int> marked;
        // The range reaches past the widest expected span on both sides, so a day marked too early
        // or too late shows up in the list.
        for (int day = 14; day <= 20; ++day) {
            if (DayMarks::eventTouchesDay(item, QDate(2026, 12, day)))
                marked << day;
        }
        QTEST(marked, "markedDays");
    }

    // Tasks first, in list order; an event listed twice marks once; a task without a due date
    // and a completed task of another day mark nothing.
    void marksOfADay()
    {
        // Due on the 17th but completed on the 16th: the completion day decides, so it is missing
        // from the three marks of the 17th and is the single mark of the 16th.
        JVItem done = task(QStringLiteral("done"), local(12, 17, 9));
        done.isCompleted = true;
        done.completionDateInt = toReferenceSeconds(local(12, 16, 8));
        const QList<JVItem> items{
            task(QStringLiteral("a"), local(12, 17, 9)),
            eventItem(QStringLiteral("sync"), local(12, 17, 10), local(12, 17, 11)),
            task(QStringLiteral("undated"), QDateTime()),
            done,
            task(QStringLiteral("b"), local(12, 17, 18)),
            eventItem(QStringLiteral("sync"), local(12, 17, 10), local(12, 17, 11)),
        };
        const CalendarSections sections(items, 2);
        const QList<DayMarks::Mark> marks = DayMarks::marksForDay(sections, QDate(2026, 12, 17));
        // The three are tasks a and b and one mark for the doubled event. A failed comparison
        // leaves the function, which keeps the `at()` calls below within the list.
        QCOMPARE(marks.size(), 3);
        QVERIFY(marks.at(0).isTask && marks.at(1).isTask && !marks.at(2).isTask);
        QCOMPARE(marks.at(0).color.alpha(), 128);
        // The default colour of an item without a list.
        QCOMPARE(marks.at(0).color.red(), 39);
        QCOMPARE(marks.at(0).color.green(), 69);
        QCOMPARE(marks.at(0).color.blue(), 95);
        QCOMPARE(DayMarks::marksForDay(sections, QDate(2026, 12, 16)).size(), 1);
        QVERIFY(DayMarks::marksForDay(CalendarSections({}, 2), QDate(2026, 12, 17)).isEmpty());
    }

    // Heights are 30 divided by the number of bars, rounded down: 30 / 4 gives 7. An hour keeps at
    // most 30 bars, so 31 tasks give 30 bars of height 1 and the height never falls to 0.
    void barHeights_data()
    {
        QTest::addColumn<int>("tasksInBusiestHour");
        QTest::addColumn<int>("bars");
        QTest::addColumn<int>("height");
        QTest::newRow("one") << 1 << 1 << 30;
        QTest::newRow("two") << 2 << 2 << 15;
        QTest::newRow("four") << 4 << 4 << 7;
        QTest::newRow("sixteen") << 16 << 16 << 1;
        QTest::newRow("thirty-one") << 31 << 30 << 1;
    }

    void barHeights()
    {
        QFETCH(int, tasksInBusiestHour);
        QList<JVItem> tasks;
        for (int i = 0; i < tasksInBusiestHour; ++i)
            tasks << task(QStringLiteral("t%1").arg(i), local(12, 17, 14, i % 60));
        // A lone task in another hour shows that hours are counted apart and that the height
        // follows the busiest hour, not the total.
        tasks << task(QStringLiteral("other"), local(12, 17, 9, 15));
        const HourBars::Hours hours = HourBars::hourColors(tasks);
        QTEST(int(hours[14].size()), "bars");
        QCOMPARE(hours[9].size(), 1);
        QTEST(HourBars::barHeight(HourBars::busiest(hours)), "height");
    }

    // A task due at midnight counts in hour 0; a completed one at its completion hour.
    void hoursOfTasks()
    {
        JVItem done = task(QStringLiteral("done"), local(12, 17, 9));
        done.isCompleted = true;
        done.completionDateInt = toReferenceSeconds(local(12, 17, 16, 45));
        // The undated task must not fall into hour 0, where it would make the count two. The
        // completed one leaves its due hour, 9, and counts at 16.
        const HourBars::Hours hours =
            HourBars::hourColors({task(QStringLiteral("midnight"), local(12, 17)), done,
                                  task(QStringLiteral("undated"), QDateTime())});
        QCOMPARE(hours[0].size(), 1);
        QCOMPARE(hours[16].size(), 1);
        QCOMPARE(hours[9].size(), 0);
        // With no tasks the busiest count is 0, and the height must be 0 too, not the result of
        // dividing by it.
        QCOMPARE(HourBars::barHeight(0), 0);
    }

    // Hour cells are the wall-clock hours of the day, on the days the clocks change too.
    void hourCells_data()
    {
        // The expected values hold for a local zone one hour ahead of UTC in winter and two in
        // summer, changing on these two Sundays. The days then last 23 hours (82800 s) and 25
        // hours (90000 s).
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("hour");
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<qint64>("length");
        const auto utc = [](int month, int day, int hour) {
            return QDateTime(QDate(2026, month, day), QTime(hour, 0), Qt::UTC);
        };
        QTest::newRow("29 March, midnight") << QDate(2026, 3, 29) << 0 << utc(3, 28, 23) << 82800LL;
        // 02:00 does not exist on this day. Its cell gives the same moment as 03:00, which is
        // 01:00 UTC.
        QTest::newRow("29 March, the skipped hour")
            << QDate(2026, 3, 29) << 2 << utc(3, 29, 1) << 82800LL;
        QTest::newRow("29 March, 03:00") << QDate(2026, 3, 29) << 3 << utc(3, 29, 1) << 82800LL;
        QTest::newRow("29 March, 09:00") << QDate(2026, 3, 29) << 9 << utc(3, 29, 7) << 82800LL;
        // By 03:00 the clocks have gone back, so four hours have passed since midnight. Adding
        // three hours to the day's start would give 01:00 UTC, an hour too early.
        QTest::newRow("25 October, 03:00") << QDate(2026, 10, 25) << 3 << utc(10, 25, 2) << 90000LL;
        QTest::newRow("25 October, 23:00")
            << QDate(2026, 10, 25) << 23 << utc(10, 25, 22) << 90000LL;
        QTest::newRow("an ordinary day, 09:00")
            << QDate(2026, 12, 17) << 9 << utc(12, 17, 8) << 86400LL;
        QTest::newRow("an hour past the last is clamped")
            << QDate(2026, 12, 17) << 24 << utc(12, 17, 22) << 86400LL;
    }

    void hourCells()
    {
        QFETCH(QDate, day);
        QFETCH(int, hour);
        const HourBars bars(day);
        QTEST(bars.hourCell(hour).toUTC(), "utc");
        QTEST(bars.dayLength(), "length");
    }

    // A span is given as fractions of the day and cut to it: 22:00 the evening before to 02:00
    // becomes 0 to 2/24, and an event running past midnight ends at 1.
    void eventSpans_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("from the day before")
            << local(12, 16, 22) << local(12, 17, 2) << 0.0 << 2.0 / 24;
        QTest::newRow("into the next day")
            << local(12, 17, 20) << local(12, 18, 1) << 20.0 / 24 << 1.0;
        QTest::newRow("inside the day")
            << local(12, 17, 9) << local(12, 17, 15) << 9.0 / 24 << 15.0 / 24;
    }

    void eventSpans()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(double, from);
        QFETCH(double, to);
        const std::optional<HourBars::Span> span =
            HourBars(QDate(2026, 12, 17)).eventSpan(eventItem(QStringLiteral("e"), start, end));
        QVERIFY(span);
        // `qFuzzyCompare` works relative to its operands and is no use when one of them is 0, as
        // `from` is in the first row. Adding 1 to both sides avoids that.
        QVERIFY(qFuzzyCompare(1 + span->start, 1 + from));
        QVERIFY(qFuzzyCompare(1 + span->end, 1 + to));
    }

    // On the 23-hour day noon stands at 11 / 23 of the day: its real length counts.
    void fractionOnTheShortDay()
    {
        const HourBars bars(QDate(2026, 3, 29));
        // The hour from 02:00 to 03:00 is skipped, so only 11 hours have passed by noon.
        QVERIFY(
            qFuzzyCompare(bars.fraction(QDateTime(QDate(2026, 3, 29), QTime(12, 0))), 11.0 / 23));
        // An event wholly outside the day gives no span at all, rather than an empty one at its
        // edge.
        QVERIFY(!bars.eventSpan(eventItem(QStringLiteral("e"), local(3, 30, 9), local(3, 30, 10))));
    }

    // A column is `width / count` wide and x is rounded down to one: 55 in cells of 10 is column
    // 5. The right edge would give 24 of 24, so results are held between 0 and `count - 1`.
    void clickColumns_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("column");
        QTest::newRow("0.99 of the first hour") << 0.99 * 10 << 240.0 << 24 << 0;
        QTest::newRow("middle of the sixth hour") << 55.0 << 240.0 << 24 << 5;
        QTest::newRow("right edge of the day") << 240.0 << 240.0 << 24 << 23;
        QTest::newRow("right edge of the week") << 700.0 << 700.0 << 7 << 6;
        QTest::newRow("past the week") << 760.0 << 700.0 << 7 << 6;
        QTest::newRow("left of the cells") << -5.0 << 700.0 << 7 << 0;
    }

    void clickColumns()
    {
        QFETCH(double, x);
        QFETCH(double, width);
        QFETCH(int, count);
        // A missing column becomes -1, which no row expects. With a width of 0 there are no cells
        // to divide into, so no column may come back.
        QTEST(DateStripActions::column(x, width, count).value_or(-1), "column");
        QVERIFY(!DateStripActions::column(x, 0, count));
    }

    // Week: right then left is today again. Five weeks: right is 35 days on.
    void steppingBackToToday_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("next5Weeks");
        QTest::newRow("week") << 2 << false;
        QTest::newRow("month") << 3 << false;
        QTest::newRow("five weeks") << 3 << true;
        QTest::newRow("day") << 1 << false;
    }

    void steppingBackToToday()
    {
        QFETCH(int, view);
        QFETCH(bool, next5Weeks);
        JVUser::shared().setValue(SettingsKey::v3StartWeek, 2);
        JVUser::shared().defaults().setBool(QStringLiteral("next5Weeks"), next5Weeks);
        JVData &data = JVData::shared();
        data.setToday(local(12, 17));
        data.viewState().setCurrentView(viewKindFromCode(view));
        data.setCurrentDate(data.today());
        // Read before the step, because `shiftPeriod` moves the current date and the 35 days are
        // counted from the start of the period shown until then.
        const QDateTime fiveWeeksStart = *data.startingDateMonthViewNextConsidered();
        QVERIFY(DateStripActions::shiftPeriod(data, 1));
        if (next5Weeks)
            QCOMPARE(*data.currentDate(), fiveWeeksStart.addDays(35));
        QVERIFY(DateStripActions::shiftPeriod(data, -1));
        // Compares the full moment, so coming back to the first day of the period instead of today
        // would fail.
        QCOMPARE(*data.currentDate(), *data.today());
    }
};

// The `Q_OBJECT` class is defined in a .cpp file, so the moc output has to be included here, after
// the class.
JV_TEST_MAIN(TestCalendarRules)
#include "tst_calendarrules.moc"
