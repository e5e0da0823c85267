// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "ComputeFixture.h"
#include "compute/JVDBCalculate.h"
#include "model/DateTexts.h"
#include "model/ModelUtils.h"

#include <algorithm>

using namespace jv;
using namespace jv::test;

namespace {

// Wednesday 25 March 2026, 10:30; weeks start on Sunday 22 March.
const QDateTime kNow = local(2026, 3, 25, 10, 30);

// Turns a space-separated row such as "late none fut" into three ids. Empty parts are skipped, so
// a doubled space adds nothing, but an id that itself contains a space can't be written this way.
QStringList split(const char *ids)
{
    return QString::fromLatin1(ids).split(u' ', Qt::SkipEmptyParts);
}

// Takes the list by value, so the caller's list keeps its order. Sorting both sides makes a
// comparison independent of order, while a missing or doubled id still fails it.
QStringList sorted(QStringList ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Nine open tasks and two completed ones around Wednesday 25 March. The rows of taskSelection_data
// name them by id, so a new task or a moved date changes the ids and counts expected there. For
// doneT the rows go by its first date, 25 March, and not by the second, 20 March.
QList<JVItem> viewTasks()
{
    QList<JVItem> tasks = {
        task(QStringLiteral("old"), secs(2026, 3, 22, 9)),
        task(QStringLiteral("yday"), secs(2026, 3, 24, 9)),
        task(QStringLiteral("late"), secs(2026, 3, 25, 18)),
        task(QStringLiteral("tmrw"), secs(2026, 3, 26, 9)),
        task(QStringLiteral("none")),
        task(QStringLiteral("span"), secs(2026, 3, 27, 9)),
        task(QStringLiteral("apr25"), secs(2026, 4, 25, 9)),
        task(QStringLiteral("apr26"), secs(2026, 4, 26, 9)),
        task(QStringLiteral("fut"), secs(2026, 3, 25, 20)),
        completedTask(QStringLiteral("doneT"), secs(2026, 3, 25, 9), secs(2026, 3, 20)),
        completedTask(QStringLiteral("doneY"), secs(2026, 3, 24, 9)),
    };
    // Index 5 is span and index 8 is fut, so a task inserted above them would shift both
    // assignments to the wrong tasks. Starting on the 23rd and due on the 27th, span covers the
    // 25th and 26th without being due on either.
    tasks[5].startDateInt = secs(2026, 3, 23, 9);
    tasks[8].isFutureRecurring = true;
    return tasks;
}

// Sorted by title, so the sections are the untitled one and the split-off ones.
List titleList()
{
    List list = plainList({QStringLiteral("alphabetA")});
    list.sortOrder = 10;
    return list;
}

// Settings of one taskSelection row. The three flags are written to the world's settings, while
// hideUndated goes onto the list itself. Its integers are view numbers, as in the view column, and
// when unset it leaves the list without a value.
struct Options
{
    bool overdueNow = true;
    bool useStart = false;
    bool fiveWeeks = false;
    std::optional<QList<int>> hideUndated;
};

} // namespace

// Lets QTest keep Options in a data column and QFETCH read it back as a QVariant. It must come
// after the complete struct and stand outside any namespace.
Q_DECLARE_METATYPE(Options)

class TestViewSections : public QObject
{
    Q_OBJECT

private slots:
    // Each row runs dispatch() on the same single task, due on 26 March with priority 5, so only
    // the sort keys decide which section titles come out.
    void dispatch_data()
    {
        QTest::addColumn<QStringList>("sorts");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("withDates");
        // Date titles come from the same formatter the expected sections use, so the rows don't
        // depend on how a date is written out.
        const QString tomorrow = oneLineDateString(local(2026, 3, 26));
        const QString today = oneLineDateString(local(2026, 3, 25));
        // Today's section is expected although the only task is due tomorrow and includeToday is
        // false.
        QTest::newRow("dateA") << split("dateA") << QStringList{today, tomorrow} << true;
        // Only the first key makes sections. With dateB first they are the two days in descending
        // order, and the priority adds no title of its own.
        QTest::newRow("dateB, then priority inside")
            << split("dateB priority") << QStringList{tomorrow, today} << true;
        // The reverse of the row above: priority now makes the section, and the date key that
        // follows leaves no dated sections behind.
        QTest::newRow("priority, then dateA")
            << split("priority dateA") << QStringList{localized("Mid Priority")} << false;
        QTest::newRow("listOrder")
            << split("listOrder") << QStringList{QStringLiteral("Home")} << false;
        QTest::newRow("tag") << split("tag") << QStringList{localized("No Tags")} << false;
        // Sort keys are matched with their case. "Priority" isn't the key "priority", so the task
        // lands in the one untitled section that title sorting gives, instead of under Mid
        // Priority.
        QTest::newRow("Priority with a capital: by title")
            << split("Priority") << QStringList{QString()} << false;
        QTest::newRow("own sort keys empty: by creation and title")
            << QStringList{} << QStringList{QString()} << false;
    }

    // Calls sortAndSection directly, without the choice of tasks by view and date that
    // sectionsForCurrentView adds. That way a failure here points at the sort keys and not at the
    // selection.
    void dispatch()
    {
        QFETCH(QStringList, sorts);
        QFETCH(QStringList, expected);
        QFETCH(bool, withDates);
        ComputeWorld world(kNow);
        // The listOrder row needs both lines: the order names L1, and the title map turns L1 into
        // the section title Home.
        world.store->order = {QStringLiteral("L1")};
        world.services->titles = {{QStringLiteral("L1"), QStringLiteral("Home")}};
        List list = plainList();
        list.sorts = sorts;
        QList<JVItem> items = {task(QStringLiteral("a"), secs(2026, 3, 26, 9))};
        // Priority 5 is what puts the task under Mid Priority in the row that sorts by priority
        // first.
        items[0].priority = 5;
        const Sections result = JVDBCalculate::shared().sortAndSection(
            items, list,
            {.view = 0, .currentDate = kNow, .includeToday = false, .showCompleted = false});
        QCOMPARE(result.sortedSections, expected);
        // The dated sections must be filled exactly when the first sort key is a date; their
        // contents aren't compared here.
        QCOMPARE(!result.sortedSectionsWithDate.isEmpty(), withDates);
    }

    // Rows give a view (0 list, 1 day, 2 week, 3 month, 10 board), a date and the settings, then
    // the ids shown and the two counts. Shown ids and counts are separate on purpose of the check:
    // completed tasks are counted even when showCompleted is false and they stay hidden.
    void taskSelection_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("showCompleted");
        QTest::addColumn<int>("moreDays");
        QTest::addColumn<Options>("options");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("tasksCount");
        QTest::addColumn<int>("completedCount");
        const QDateTime today = local(2026, 3, 25);
        const Options defaults;
        // Switches overdueNow off, so a task stays on its own day instead of gathering under
        // today. The later variants copy this one or start from the defaults, so a change here
        // also reaches startDates and fiveWeeksOff.
        Options overdueOff;
        overdueOff.overdueNow = false;
        Options startDates = overdueOff;
        startDates.useStart = true;
        Options fiveWeeks;
        fiveWeeks.fiveWeeks = true;
        Options fiveWeeksOff = overdueOff;
        fiveWeeksOff.fiveWeeks = true;
        // The 2 is the week view, so undated tasks are to vanish there and stay in the day view.
        Options hideInWeek;
        hideInWeek.hideUndated = QList<int>{2};

        // The list rules: future occurrences shown, not counted.
        QTest::newRow("list") << 0 << today << false << 0 << defaults
                              << split("old yday late tmrw none span apr25 apr26 fut") << 8 << 2;
        // The counts stay 8 and 2 although eleven ids are shown: showCompleted changes what is
        // listed, not what is counted.
        QTest::newRow("list with completed")
            << 0 << today << true << 0 << defaults
            << split("old yday late tmrw none span apr25 apr26 fut doneT doneY") << 8 << 2;
        QTest::newRow("board takes the list rules")
            << 10 << today << false << 0 << defaults
            << split("old yday late tmrw none span apr25 apr26 fut") << 8 << 2;
        // Today's day view.
        QTest::newRow("today, overdue now")
            << 1 << today << false << 0 << defaults << split("old yday late none fut") << 5 << 1;
        // Only doneT joins, because doneY was completed on the 24th. The tasks count is 5 for five
        // open ids, so in the day view fut is counted, unlike in the list view.
        QTest::newRow("today, with completed") << 1 << today << true << 0 << defaults
                                               << split("old yday late none fut doneT") << 5 << 1;
        QTest::newRow("today, days only")
            << 1 << today << false << 0 << overdueOff << split("late none fut") << 3 << 1;
        // With overdueNow off the two extra days have no effect, and the result equals the row
        // without them.
        QTest::newRow("today plus 2 days, days only: the first day")
            << 1 << today << false << 2 << overdueOff << split("late none fut") << 3 << 1;
        // With overdueNow on, the two extra days reach to 27 March: tmrw (26th) and span (27th)
        // join the five tasks of today, which makes 7. The completed count stays 1, since doneY
        // still belongs to the 24th.
        QTest::newRow("today plus 2 days, overdue now")
            << 1 << today << false << 2 << defaults << split("old yday late tmrw none span fut")
            << 7 << 1;
        // span runs from the 23rd to the 27th, so today lies inside it once start dates are used.
        // Being overdue doesn't matter here, as this variant has overdueNow off.
        QTest::newRow("today, a task that started")
            << 1 << today << false << 0 << startDates << split("late none span fut") << 4 << 1;
        QTest::newRow("today, undated hidden only in the week view")
            << 1 << today << false << 0 << hideInWeek << split("old yday late none fut") << 5 << 1;
        // Past and future days.
        QTest::newRow("yesterday, overdue now: what was completed")
            << 1 << local(2026, 3, 24) << false << 0 << defaults << split("doneY") << 0 << 1;
        // With overdueNow off, yday returns to its own day, next to doneY.
        QTest::newRow("yesterday, days only")
            << 1 << local(2026, 3, 24) << false << 0 << overdueOff << split("yday doneY") << 1 << 1;
        // Undated tasks belong to today only, so none isn't listed, and showCompleted has nothing
        // to add on a day without completed tasks.
        QTest::newRow("tomorrow") << 1 << local(2026, 3, 26) << true << 0 << defaults
                                  << split("tmrw") << 1 << 0;
        QTest::newRow("tomorrow, a task spanning it")
            << 1 << local(2026, 3, 26) << false << 0 << startDates << split("tmrw span") << 2 << 0;
        // Without start dates span shows on its due day, the 27th, and not on the days before it.
        QTest::newRow("the span's due day")
            << 1 << local(2026, 3, 27) << false << 0 << defaults << split("span") << 1 << 0;
        // Weeks and months.
        QTest::newRow("this week") << 2 << local(2026, 3, 22) << false << 0 << defaults
                                   << split("old yday late tmrw none span fut") << 7 << 2;
        QTest::newRow("this week, undated hidden")
            << 2 << local(2026, 3, 22) << false << 0 << hideInWeek
            << split("old yday late tmrw span fut") << 6 << 2;
        // The week from 29 March holds no due date and doesn't contain today, so the undated and
        // overdue tasks stay out as well.
        QTest::newRow("next week")
            << 2 << local(2026, 3, 29) << false << 0 << defaults << QStringList{} << 0 << 0;
        QTest::newRow("this month") << 3 << local(2026, 3, 1) << false << 0 << defaults
                                    << split("old yday late tmrw none span fut") << 7 << 2;
        // Counting 22 March as day 0, 25 April is day 34 and 26 April is day 35. The span ends
        // before day 35, so apr25 is in and apr26 is out.
        QTest::newRow("five weeks, overdue now: before day 35")
            << 3 << local(2026, 3, 22) << false << 0 << fiveWeeks
            << split("old yday late tmrw none span apr25 fut") << 8 << 2;
        // The same result without overdueNow, because old lies on day 0 itself and yday on day 2.
        QTest::newRow("five weeks, days 0 to 34")
            << 3 << local(2026, 3, 22) << false << 0 << fiveWeeksOff
            << split("old yday late tmrw none span apr25 fut") << 8 << 2;
    }

    void taskSelection()
    {
        QFETCH(int, view);
        QFETCH(QDateTime, date);
        QFETCH(bool, showCompleted);
        QFETCH(int, moreDays);
        QFETCH(Options, options);
        QFETCH(QStringList, shown);
        QFETCH(int, tasksCount);
        QFETCH(int, completedCount);
        ComputeWorld world(kNow);
        world.set(QStringLiteral("v3OverdueNow"), options.overdueNow);
        world.set(QStringLiteral("v3UseStartDate"), options.useStart);
        world.set(QStringLiteral("next5Weeks"), options.fiveWeeks);
        // Nothing split off: the title sections then show every selected task, future
        // occurrences included.
        world.set(QStringLiteral("v3SeparateCalendarEvents"), false);
        world.set(QStringLiteral("separateCompleted"), false);
        // Today is set apart from the clock passed to the world. Without it no task would be
        // selected, as noTodayShowsNoTasks checks.
        world.setToday(local(2026, 3, 25));
        List list = titleList();
        list.hideUndatedTasks = options.hideUndated;
        const ViewSections result =
            JVDBCalculate::shared().sectionsForCurrentView(viewTasks(), list,
                                                           {.view = view,
                                                            .currentDate = date,
                                                            .date = date,
                                                            .showCompleted = showCompleted,
                                                            .moreDays = moreDays});
        // Compared as sets of ids, because the rows list tasks in the order of viewTasks and not
        // in title order.
        QCOMPARE(sorted(identifiers(result.itemsArray)), sorted(shown));
        QCOMPARE(result.tasksCount, tasksCount);
        QCOMPARE(result.completedCount, completedCount);
        QCOMPARE(result.eventsCount, 0);
    }

    // Passes the view and day of the "today, overdue now" row, which shows five tasks, but with
    // today cleared. Nothing may be shown or counted then, not even the undated or completed
    // tasks.
    void noTodayShowsNoTasks()
    {
        ComputeWorld world(kNow);
        world.clearToday();
        const ViewSections result =
            JVDBCalculate::shared().sectionsForCurrentView(viewTasks(), titleList(),
                                                           {.view = 1,
                                                            .currentDate = kNow,
                                                            .date = local(2026, 3, 25),
                                                            .showCompleted = false,
                                                            .moreDays = 0});
        QVERIFY(result.itemsArray.isEmpty());
        QCOMPARE(result.tasksCount, 0);
        QCOMPARE(result.completedCount, 0);
    }

    // Rows for the calendar side alone, judged at 10:30. showCalendars has three states, and both
    // unset and false must give no events.
    void events_data()
    {
        QTest::addColumn<std::optional<bool>>("showCalendars");
        QTest::addColumn<int>("view");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("showCompleted");
        QTest::addColumn<bool>("showDeclined");
        QTest::addColumn<QStringList>("expected");
        const QDateTime today = local(2026, 3, 25);
        const QDateTime yesterday = local(2026, 3, 24);
        QTest::newRow("no calendars shown")
            << std::optional<bool>() << 1 << today << false << true << QStringList{};
        QTest::newRow("calendars off")
            << std::optional<bool>(false) << 1 << today << false << true << QStringList{};
        // At 10:30 the 9:00 to 9:30 meeting is over and the 10:00 to 11:00 one isn't. The end time
        // decides, so a meeting that has begun stays.
        QTest::newRow("today: the finished meeting leaves, the running one stays")
            << std::optional<bool>(true) << 1 << today << false << true
            << split("running declined");
        QTest::newRow("today with completed tasks: all")
            << std::optional<bool>(true) << 1 << today << true << true
            << split("finished running declined");
        QTest::newRow("declined events hidden")
            << std::optional<bool>(true) << 1 << today << false << false << split("running");
        // Hiding finished meetings applies to today only. This one ended on the 24th at 9:00 and
        // is still listed with showCompleted false.
        QTest::newRow("yesterday keeps its past meetings")
            << std::optional<bool>(true) << 1 << yesterday << false << true << split("monday");
        // The list view has no day of its own, so a list without a date condition gets no events.
        // listViewEventsOfADateCondition covers the opposite case.
        QTest::newRow("list view of a list without a date condition")
            << std::optional<bool>(true) << 0 << today << false << true << QStringList{};
    }

    void events()
    {
        QFETCH(std::optional<bool>, showCalendars);
        QFETCH(int, view);
        QFETCH(QDateTime, date);
        QFETCH(bool, showCompleted);
        QFETCH(bool, showDeclined);
        QFETCH(QStringList, expected);
        ComputeWorld world(kNow);
        world.set(QStringLiteral("showDeclinedEvents"), showDeclined);
        world.services->anchor = local(2026, 3, 25);
        world.services->events = {
            calendarEvent(QStringLiteral("monday"), secs(2026, 3, 24, 8), secs(2026, 3, 24, 9)),
            calendarEvent(QStringLiteral("finished"), secs(2026, 3, 25, 9),
                          secs(2026, 3, 25, 9, 30)),
            calendarEvent(QStringLiteral("running"), secs(2026, 3, 25, 10), secs(2026, 3, 25, 11)),
            calendarEvent(QStringLiteral("declined"), secs(2026, 3, 25, 14), secs(2026, 3, 25, 15)),
        };
        // Index 3 is the event named declined, so this line depends on the order of the list
        // above.
        world.services->events[3].isDeclinedEvent = true;
        List list = titleList();
        list.showCalendars = showCalendars;
        // No tasks are passed, so the items array can hold events only, and both task counts must
        // be 0.
        const ViewSections result =
            JVDBCalculate::shared().sectionsForCurrentView({}, list,
                                                           {.view = view,
                                                            .currentDate = date,
                                                            .date = date,
                                                            .showCompleted = showCompleted,
                                                            .moreDays = 0});
        QCOMPARE(sorted(identifiers(result.itemsArray)), sorted(expected));
        QCOMPARE(result.eventsCount, int(expected.size()));
        QCOMPARE(result.tasksCount, 0);
        QCOMPARE(result.completedCount, 0);
    }

    void listViewEventsOfADateCondition()
    {
        ComputeWorld world(kNow);
        world.services->anchor = local(2026, 3, 25);
        world.services->events = {
            calendarEvent(QStringLiteral("running"), secs(2026, 3, 25, 10), secs(2026, 3, 25, 11)),
            calendarEvent(QStringLiteral("friday"), secs(2026, 3, 27, 10), secs(2026, 3, 27, 11))};
        // The condition on today gives the list view a date range. The meeting on the 25th falls
        // into it and the one on the 27th doesn't.
        List list = smartList({rule({{"type", 1}, {"today", true}})});
        list.sorts = QStringList{QStringLiteral("alphabetA")};
        list.showCalendars = true;
        const ViewSections result = JVDBCalculate::shared().sectionsForCurrentView(
            {}, list,
            {.view = 0, .currentDate = kNow, .date = kNow, .showCompleted = false, .moreDays = 0});
        QCOMPARE(identifiers(result.itemsArray), split("running"));
        QCOMPARE(result.eventsCount, 1);
    }

    // The sections refer to the items; they stay readable when the caller's array changes or
    // goes away.
    void sectionsOutliveTheCallersArray()
    {
        ComputeWorld world(kNow);
        world.services->anchor = local(2026, 3, 25);
        world.services->events = {
            calendarEvent(QStringLiteral("meeting"), secs(2026, 3, 25, 14), secs(2026, 3, 25, 15))};
        List list = plainList();
        list.showCalendars = true;
        // Declared outside the block so that it survives items, which is destroyed at the closing
        // brace.
        ViewSections kept;
        {
            QList<JVItem> items = {task(QStringLiteral("a"), secs(2026, 3, 26, 9)),
                                   task(QStringLiteral("b"), secs(2026, 3, 27, 9))};
            kept =
                JVDBCalculate::shared().sectionsForCurrentView(items, list,
                                                               {.view = 2,
                                                                .currentDate = local(2026, 3, 22),
                                                                .date = local(2026, 3, 22),
                                                                .showCompleted = false,
                                                                .moreDays = 0});
            // Changed after the sections were made. If they pointed into the caller's list, the
            // title check below would read "changed" or freed memory.
            items[0].title = QStringLiteral("changed");
            items.clear();
            world.services->events.clear();
        }
        // Resetting the first result after copying it checks that a copy keeps the items alive by
        // itself.
        const ViewSections copy = kept;
        kept = ViewSections();
        QCOMPARE(identifiers(copy.itemsArray), split("a b meeting"));
        QCOMPARE(copy.itemsArray.first()->title, QStringLiteral("a"));
        QCOMPARE(identifiers(copy.sections.value(localized("Calendar Events"))), split("meeting"));
    }

    void itemsFollowTheSectionOrder()
    {
        ComputeWorld world(kNow);
        world.services->anchor = local(2026, 3, 25);
        world.services->events = {
            calendarEvent(QStringLiteral("meeting"), secs(2026, 3, 25, 14), secs(2026, 3, 25, 15))};
        List list = plainList();
        list.showCalendars = true;
        // Given in an order that differs from the expected one, so a result that merely kept the
        // input order would fail.
        const QList<JVItem> items = {task(QStringLiteral("friday"), secs(2026, 3, 27, 9)),
                                     task(QStringLiteral("undated")),
                                     task(QStringLiteral("thursday"), secs(2026, 3, 26, 9))};
        const ViewSections result =
            JVDBCalculate::shared().sectionsForCurrentView(items, list,
                                                           {.view = 2,
                                                            .currentDate = local(2026, 3, 22),
                                                            .date = local(2026, 3, 22),
                                                            .showCompleted = false,
                                                            .moreDays = 0});
        // Days in order, then No Due Date and Calendar Events (sort order 10); today is empty.
        QCOMPARE(result.sortedSections,
                 (QStringList{oneLineDateString(local(2026, 3, 25)),
                              oneLineDateString(local(2026, 3, 26)),
                              oneLineDateString(local(2026, 3, 27)), localized("No Due Date"),
                              localized("Calendar Events")}));
        QCOMPARE(identifiers(result.itemsArray), split("thursday friday undated meeting"));
        // The undated sections count too: three days, No Due Date and Calendar Events make five.
        QCOMPARE(result.sortedSectionsWithDate.size(), 5);
        QCOMPARE(result.tasksCount, 3);
        QCOMPARE(result.eventsCount, 1);
    }
};

JV_TEST_MAIN(TestViewSections)
#include "tst_viewsections.moc"
