// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/SettingsKeys.h"

#include "ComputeFixture.h"
#include "compute/JVMainEx.h"

using namespace jv;
using namespace jv::test;

namespace {

// Wednesday 25 March 2026, 10:00.
const QDateTime kTen = local(2026, 3, 25, 10);

// Skips empty parts, so doubled or trailing spaces in a literal never add an empty identifier to
// an expected list.
QStringList split(const char *ids)
{
    return QString::fromLatin1(ids).split(u' ', Qt::SkipEmptyParts);
}

// Builds a Single list whose identifier is what a task's calendarJVIdentifier has to match, as
// "work" does with "L2".
List reminderList(const char *identifier, const char *title)
{
    List list;
    list.identifier = QString::fromLatin1(identifier);
    list.title = QString::fromLatin1(title);
    list.type = ListType::Single;
    return list;
}

// The folder and the blank entry come first on purpose: rows that fall back to the first real list
// must pass over both to reach L1.
QList<List> badgeLists()
{
    return {List::folder(QStringLiteral("Lists")), List::blank(), reminderList("L1", "Home"),
            reminderList("L2", "Work")};
}

// Each task sits on a different side of some badge rule, judged at 10:00 on 25 March. A due value
// at midnight stands for a day without a time, so "todayAllDay" is untimed while "morning" is due
// at 08:00. The tasks marked below are addressed by position, so a new entry belongs at the end.
QList<JVItem> badgeTasks()
{
    QList<JVItem> tasks = {
        task(QStringLiteral("overdue"), secs(2026, 3, 24, 9)),
        task(QStringLiteral("ydayAllDay"), secs(2026, 3, 24)),
        task(QStringLiteral("todayAllDay"), secs(2026, 3, 25)),
        task(QStringLiteral("morning"), secs(2026, 3, 25, 8)),
        task(QStringLiteral("tonight"), secs(2026, 3, 25, 23)),
        task(QStringLiteral("tomorrow"), secs(2026, 3, 26)),
        task(QStringLiteral("undated")),
        completedTask(QStringLiteral("done"), secs(2026, 3, 25, 7), secs(2026, 3, 24)),
        task(QStringLiteral("future"), secs(2026, 3, 25, 9)),
        task(QStringLiteral("work"), secs(2026, 3, 24)),
    };
    // "future" is due at 09:00 and would count as due by 10:00; only this flag keeps it out of the
    // expected lists.
    tasks[8].isFutureRecurring = true;
    // "work" was due yesterday but belongs to L2, so the rows that count L1 must leave it out
    // although its date qualifies.
    tasks[9].calendarJVIdentifier = QStringLiteral("L2");
    return tasks;
}

using Badges = QList<std::pair<int, QStringList>>;

} // namespace

// Checks the number put on the application icon and the timer armed for the next moment a task
// starts or falls due. Each test builds a ComputeWorld, fills its store and services with lists,
// tasks and events, calls a static JVMainEx function and then reads what the services recorded:
// badges, event count requests or timers. Qt Test runs every private slot as a test and takes its
// rows from the slot of the same name ending in _data.
class TestJVMainEx : public QObject
{
    Q_OBJECT

private slots:
    void badge_data()
    {
        QTest::addColumn<QVariantMap>("settings");
        // An absent value means that there is no event calendar, which differs from a calendar
        // with zero events.
        QTest::addColumn<std::optional<int>>("eventCount");
        QTest::addColumn<int>("count");
        // Holds task identifiers only. Events raise the count but never appear here, so the count
        // can exceed the length of this list.
        QTest::addColumn<QStringList>("counted");
        QTest::addColumn<int>("eventRequests");
        using Events = std::optional<int>;
        // Sets the three date switches and leaves out the event switches, so a row asks for no
        // events unless it adds them itself.
        auto dateMode = [](bool today, bool noTime, bool undated) {
            return rule({{"appIconBadge", true},
                         {"listIdentifier", ""},
                         {"includeToday", today},
                         {"includeTodayNoTime", noTime},
                         {"includeUndated", undated}});
        };
        // The four rows of the date mode (tasks due by now, or by tomorrow).
        QTest::newRow("by now, untimed today too (the defaults)")
            << dateMode(false, true, false) << Events() << 4
            << split("overdue ydayAllDay todayAllDay morning") << 0;
        // Dropping untimed tasks affects today's only: "ydayAllDay" is untimed too but already
        // overdue, so 4 becomes 3.
        QTest::newRow("by now, no untimed today") << dateMode(false, false, false) << Events() << 3
                                                  << split("overdue ydayAllDay morning") << 0;
        // Moving the limit to the end of the day adds "tonight" at 23:00, while "tomorrow", due at
        // midnight on the 26th, stays out.
        QTest::newRow("by tomorrow, no untimed today")
            << dateMode(true, false, false) << Events() << 4
            << split("overdue ydayAllDay morning tonight") << 0;
        QTest::newRow("by tomorrow, everything") << dateMode(true, true, false) << Events() << 5
                                                 << split("overdue ydayAllDay todayAllDay morning "
                                                          "tonight")
                                                 << 0;
        // The undated switch works on top of the date limit: the four default tasks plus "undated"
        // make 5.
        QTest::newRow("with undated")
            << dateMode(false, true, true) << Events() << 5
            << split("overdue ydayAllDay todayAllDay morning undated") << 0;
        // Events of the day.
        QVariantMap timed = dateMode(false, true, false);
        timed.insert(QStringLiteral("includeEvents"), true);
        // Four tasks plus three events give 7, and the events are fetched with a single request.
        QTest::newRow("timed events added")
            << timed << Events(3) << 7 << split("overdue ydayAllDay todayAllDay morning") << 1;
        // The request is still made, but its absent answer adds nothing and must not suppress the
        // count of the tasks.
        QTest::newRow("no event calendar: the tasks alone, handed over")
            << timed << Events() << 4 << split("overdue ydayAllDay todayAllDay morning") << 1;
        QVariantMap allDayOnly = dateMode(false, true, false);
        allDayOnly.insert(QStringLiteral("includeEvents"), false);
        allDayOnly.insert(QStringLiteral("includeEventsAllDay"), true);
        QTest::newRow("all-day events only")
            << allDayOnly << Events(2) << 6 << split("overdue ydayAllDay todayAllDay morning") << 1;
        // Copied from the all-day settings, so both switches are present and false rather than
        // missing.
        QVariantMap noEvents = allDayOnly;
        noEvents.insert(QStringLiteral("includeEventsAllDay"), false);
        // Two events are on offer, yet the count stays at 4 and no request is made: the switches
        // are examined before the service is asked.
        QTest::newRow("both event switches off")
            << noEvents << Events(2) << 4 << split("overdue ydayAllDay todayAllDay morning") << 0;
        // The other modes.
        QTest::newRow("off") << rule({{"appIconBadge", false}, {"isDate", true}}) << Events() << 0
                             << QStringList{} << 0;
        // The date mode of the icon wins over isAllItems when both are set; the 25 is the day in
        // the moment passed in, and no task is handed over.
        QTest::newRow("day of the month")
            << rule({{"appIconBadge", true}, {"isDate", true}, {"isAllItems", true}}) << Events()
            << 25 << QStringList{} << 0;
        // No date limit applies here, so "tonight", "tomorrow" and "undated" join in. "done" is
        // completed, "future" is a future recurrence and "work" is in L2, which leaves 7 of the 10
        // tasks.
        QTest::newRow("all tasks of the first real list")
            << rule({{"appIconBadge", true}, {"listIdentifier", ""}, {"isAllTasks", true}})
            << Events() << 7
            << split("overdue ydayAllDay todayAllDay morning tonight tomorrow undated") << 0;
        QTest::newRow("all tasks of a named list")
            << rule({{"appIconBadge", true}, {"listIdentifier", "L2"}, {"isAllTasks", true}})
            << Events() << 1 << split("work") << 0;
        // An identifier that matches no list gives zero; it does not fall back to another list.
        QTest::newRow("all tasks of a missing list")
            << rule({{"appIconBadge", true}, {"listIdentifier", "gone"}, {"isAllTasks", true}})
            << Events() << 0 << QStringList{} << 0;
        QVariantMap missingList = timed;
        missingList.insert(QStringLiteral("listIdentifier"), QStringLiteral("gone"));
        // The missing list removes the tasks but not the events, so 0 + 2 gives 2 and the request
        // still happens.
        QTest::newRow("date mode without the list: the events alone")
            << missingList << Events(2) << 2 << QStringList{} << 1;
        // Only an explicit false turns the badge off. With the switch absent, "work" in L2 is
        // still counted as overdue.
        QTest::newRow("a stored badge without the switch is on")
            << rule({{"listIdentifier", "L2"}, {"includeTodayNoTime", true}}) << Events() << 1
            << split("work") << 0;
    }

    // The whole list of recorded badges is compared, so one call must report exactly one badge,
    // even when the badge is off and its count is 0.
    void badge()
    {
        QFETCH(QVariantMap, settings);
        QFETCH(std::optional<int>, eventCount);
        QFETCH(int, count);
        QFETCH(QStringList, counted);
        QFETCH(int, eventRequests);
        ComputeWorld world(local(2026, 3, 25, 10, 30));
        world.set(QStringLiteral("v3AppIconBadge"), settings);
        world.store->lists = badgeLists();
        world.services->tasks = badgeTasks();
        world.services->eventCount = eventCount;
        JVMainEx::appIconBadgeCount(kTen);
        QCOMPARE(world.services->badges, (Badges{{count, counted}}));
        QCOMPARE(world.services->eventCountRequests.size(), eventRequests);
    }

    void badgeEventSwitches_data()
    {
        QTest::addColumn<QVariantMap>("switches");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("timed");
        QTest::addColumn<bool>("allDay");
        QTest::newRow("timed") << rule({{"includeEvents", true}}) << true << true << false;
        QTest::newRow("both") << rule({{"includeEvents", true}, {"includeEventsAllDay", true}})
                              << true << true << true;
        QTest::newRow("all-day") << rule({{"includeEventsAllDay", true}}) << true << false << true;
        QTest::newRow("neither") << QVariantMap{} << false << false << false;
        // A number or a text does not count as a switch that is on: neither value leads to a
        // request.
        QTest::newRow("not Booleans")
            << rule({{"includeEvents", 1}, {"includeEventsAllDay", "yes"}}) << false << false
            << false;
    }

    void badgeEventSwitches()
    {
        QFETCH(QVariantMap, switches);
        QFETCH(bool, asked);
        QFETCH(bool, timed);
        QFETCH(bool, allDay);
        ComputeWorld world(local(2026, 3, 25, 10, 30));
        QVariantMap settings = rule({{"appIconBadge", true},
                                     {"listIdentifier", ""},
                                     {"includeTodayNoTime", true},
                                     {"includeUndated", false}});
        // Merges the row's switches over the common settings; the "neither" row adds no keys and
        // so covers absent switches.
        settings.insert(switches);
        world.set(QStringLiteral("v3AppIconBadge"), settings);
        world.store->lists = badgeLists();
        world.services->eventCount = 0;
        JVMainEx::appIconBadgeCount(kTen);
        QCOMPARE(world.services->eventCountRequests.size(), asked ? 1 : 0);
        // The list of requests is empty when none was expected, and first() needs at least one
        // entry.
        if (asked) {
            // The world is set to 10:30 but the request carries 10:00, so the day and time come
            // from the argument, not from the clock.
            QCOMPARE(world.services->eventCountRequests.first().date, kTen);
            QCOMPARE(world.services->eventCountRequests.first().timed, timed);
            QCOMPARE(world.services->eventCountRequests.first().allDay, allDay);
        }
        // A badge is reported once whether or not events were asked for.
        QCOMPARE(world.services->badges.size(), 1);
    }

    void badgeDayOfMonth()
    {
        ComputeWorld world(local(2026, 1, 31, 23, 59));
        world.set(QStringLiteral("v3AppIconBadge"),
                  rule({{"appIconBadge", true}, {"isDate", true}}));
        // The last minute of a month with 31 days must still give 31, without rolling over to the
        // 1st.
        JVMainEx::appIconBadgeCount(local(2026, 1, 31, 23, 59));
        QCOMPARE(world.services->badges, (Badges{{31, {}}}));
    }

    // The all-items mode shows what the smart list itself would show: its matching open tasks
    // plus, if the list shows calendars, the events that are not over yet.
    void badgeAllItemsCountsComingEvents()
    {
        ComputeWorld world(local(2026, 3, 25, 10, 30));
        List smart = smartList({rule({{"type", 1}, {"today", true}})});
        smart.showCalendars = true;
        world.store->lists = {smart};
        world.set(QStringLiteral("v3AppIconBadge"),
                  rule({{"appIconBadge", true}, {"listIdentifier", "S1"}, {"isAllItems", true}}));
        world.services->tasks = badgeTasks();
        world.services->anchor = local(2026, 3, 25);
        // At 10:00 the first event has been over since 09:30 and the second starts at 14:00, so
        // only one adds to the three tasks.
        world.services->events = {
            calendarEvent(QStringLiteral("over"), secs(2026, 3, 25, 9), secs(2026, 3, 25, 9, 30)),
            calendarEvent(QStringLiteral("coming"), secs(2026, 3, 25, 14), secs(2026, 3, 25, 15))};
        JVMainEx::appIconBadgeCount(kTen);
        // Today's open tasks (sorted by identifier, as a smart list gives them) and one event.
        QCOMPARE(world.services->badges, (Badges{{4, split("morning todayAllDay tonight")}}));
        // Without calendars shown the events do not count.
        smart.showCalendars.reset();
        // The store holds its own copy of the list, so the change to showCalendars has to be
        // assigned again before the next call.
        world.store->lists = {smart};
        JVMainEx::appIconBadgeCount(kTen);
        // The second call appends to the same record, hence last(): the three tasks remain and the
        // coming event is gone.
        QCOMPARE(world.services->badges.last().first, 3);
    }

    void firstUpcomingDate_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<std::optional<QDateTime>>("expected");
        using Moment = std::optional<QDateTime>;
        QTest::newRow("13:00: the start at 14:00")
            << local(2026, 3, 25, 13) << Moment(local(2026, 3, 25, 14));
        QTest::newRow("14:30: the due date at 15:00")
            << local(2026, 3, 25, 14, 30) << Moment(local(2026, 3, 25, 15));
        // A task counts twice over, by its start and by its due date. Once 14:00 has passed, the
        // task "startsAtTwo" comes back with its due date at 18:00.
        QTest::newRow("15:30: the started task falls due at 18:00")
            << local(2026, 3, 25, 15, 30) << Moment(local(2026, 3, 25, 18));
        QTest::newRow("19:00: the last second of the day")
            << local(2026, 3, 25, 19) << Moment(local(2026, 3, 25, 23, 59, 59));
        // The moment must lie strictly after now: 23:59:59 itself no longer qualifies, and
        // midnight on the 26th belongs to the next day.
        QTest::newRow("nothing left today") << local(2026, 3, 25, 23, 59, 59) << Moment();
    }

    void firstUpcomingDate()
    {
        QFETCH(QDateTime, now);
        QFETCH(std::optional<QDateTime>, expected);
        ComputeWorld world(now);
        QList<JVItem> tasks = {
            task(QStringLiteral("startsAtTwo"), secs(2026, 3, 25, 18)),
            task(QStringLiteral("dueAtThree"), secs(2026, 3, 25, 15)),
            task(QStringLiteral("lastSecond"), secs(2026, 3, 25, 23, 59, 59)),
            task(QStringLiteral("midnight"), secs(2026, 3, 26)),
            completedTask(QStringLiteral("done"), secs(2026, 3, 25, 9), secs(2026, 3, 25, 12)),
            task(QStringLiteral("undatedStart")),
        };
        // The start at 14:00 precedes the due date of every other task of the day, which makes it
        // the answer at 13:00 although this task is due only at 18:00.
        tasks[0].startDateInt = secs(2026, 3, 25, 14);
        tasks[5].startDateInt = secs(2026, 3, 25, 11);
        world.services->tasks = tasks;
        JVMainEx::firstUpcomingDueDate();
        if (!expected) {
            // With nothing left today no timer may be armed, and the checks on repeated calls
            // below do not apply.
            QVERIFY(world.services->timers.isEmpty());
            return;
        }
        QCOMPARE(world.services->timers, QList<QDateTime>{*expected});
        // The moment is also written to the settings, where a later call can compare it with its
        // own result.
        QCOMPARE(JVUser::shared().object(SettingsKey::firstUpcomingDate).toDateTime(), *expected);
        // The same moment again arms no second timer; a new one does.
        JVMainEx::firstUpcomingDueDate();
        QCOMPARE(world.services->timers.size(), 1);
        // One minute after now is earlier than the expected moment in each row that gets here, for
        // example 13:01 against 14:00, so it must replace it and arm a second timer.
        world.services->tasks.append(task(QStringLiteral("sooner"), toReferenceSeconds(now) + 60));
        JVMainEx::firstUpcomingDueDate();
        QCOMPARE(world.services->timers.size(), 2);
        QCOMPARE(world.services->timers.last(), now.addSecs(60));
        // The settings object is shared, so the stored moment is removed before another test can
        // find it.
        JVUser::shared().remove(SettingsKey::firstUpcomingDate);
    }

    // The moment stored by an earlier run of the program (quit before the task fell due,
    // started again) still gets its timer in this run, once.
    void firstUpcomingDateStoredByAnEarlierRun()
    {
        const QDateTime due = local(2026, 3, 25, 14);
        ComputeWorld world(local(2026, 3, 25, 13));
        world.services->tasks = {task(QStringLiteral("soon"), secs(2026, 3, 25, 14))};
        // Stored before the first call and equal to the result to come. A comparison with this
        // value alone would wrongly skip the timer, so the code must also know whether it has
        // armed one in this run.
        JVUser::shared().setValue(SettingsKey::firstUpcomingDate, due);
        JVMainEx::firstUpcomingDueDate();
        QCOMPARE(world.services->timers, QList<QDateTime>{due});
        JVMainEx::firstUpcomingDueDate();
        QCOMPARE(world.services->timers.size(), 1);
        JVUser::shared().remove(SettingsKey::firstUpcomingDate);
    }

    void firstUpcomingDateWithoutToday()
    {
        ComputeWorld world(local(2026, 3, 25, 13));
        world.services->tasks = {task(QStringLiteral("soon"), secs(2026, 3, 25, 14))};
        world.clearToday();
        // The task is assigned again after clearToday(), so the empty timer list comes from the
        // missing day and not from a missing task.
        world.services->tasks = {task(QStringLiteral("soon"), secs(2026, 3, 25, 14))};
        JVMainEx::firstUpcomingDueDate();
        QVERIFY(world.services->timers.isEmpty());
    }
};

// A class with Q_OBJECT inside a .cpp file needs its generated moc source included after the
// class, as the next line does; without it the program does not link.
JV_TEST_MAIN(TestJVMainEx)
#include "tst_jvmainex.moc"
