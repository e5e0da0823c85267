// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "ComputeFixture.h"
#include "compute/TaskRules.h"

using namespace jv;
using namespace jv::test;

namespace {

// Wednesday 25 March 2026, 10:30 (Berlin, the week before the clocks go forward).
const QDateTime kNow = local(2026, 3, 25, 10, 30);

Subtask subtask()
{
    return Subtask(QStringLiteral("step"), false);
}

// Tasks with one distinguishing trait each, for the simple rules.
QList<JVItem> simpleTasks()
{
    // The letters follow the input order, so an expected list in alphabetical order means that the
    // order was kept. Creation dates rise from 10 to 100 in the same direction, which makes a
    // newest-first result run backwards.
    QList<JVItem> tasks;
    JVItem a = task(QStringLiteral("a-undated"));
    a.creationDate = 10;
    tasks.append(a);

    // The title has "Work" and the notes of d have "WORK", so the search for "work" must ignore
    // case and read both fields.
    JVItem b = task(QStringLiteral("b-overdue"), secs(2026, 3, 24, 14));
    b.title = QStringLiteral("Call #Work");
    b.hasRecurrenceRules = true;
    b.hasTimeAlarm = true;
    b.priority = 1;
    b.creationDate = 20;
    tasks.append(b);

    JVItem c = task(QStringLiteral("c-allday"), secs(2026, 3, 25));
    c.priority = 5;
    c.subtasks = {subtask()};
    c.creationDate = 30;
    tasks.append(c);

    // Shares its coordinates and radius with h and differs in proximity, 1 against 0. Only that
    // lets the saved place Office select d and not h.
    JVItem d = task(QStringLiteral("d-morning"), secs(2026, 3, 25, 8));
    d.notes = QStringLiteral("see WORK notes");
    d.priority = 6;
    d.hasLocation = true;
    d.locationLatitude = 52.52;
    d.locationLongitude = 13.405;
    d.locationRadius = 100;
    d.locationProximity = 1;
    d.creationDate = 40;
    tasks.append(d);

    JVItem e = task(QStringLiteral("e-evening"), secs(2026, 3, 25, 18));
    e.priority = 9;
    e.creationDate = 50;
    tasks.append(e);

    JVItem f = task(QStringLiteral("f-tomorrow"), secs(2026, 3, 26, 9));
    f.priority = 4;
    f.creationDate = 60;
    tasks.append(f);

    JVItem g = task(QStringLiteral("g-later"), secs(2026, 4, 1, 9));
    g.creationDate = 70;
    tasks.append(g);

    // Completed, but with the same priority and a subtask like c. It shows which rules keep
    // completed tasks: the priority and subtask rules return c and h together.
    JVItem h =
        completedTask(QStringLiteral("h-doneToday"), secs(2026, 3, 25, 9, 15), secs(2026, 3, 20));
    h.priority = 5;
    h.subtasks = {subtask()};
    h.hasLocation = true;
    h.locationLatitude = 52.52;
    h.locationLongitude = 13.405;
    h.locationRadius = 100;
    h.locationProximity = 0;
    h.creationDate = 80;
    tasks.append(h);

    JVItem i =
        completedTask(QStringLiteral("i-doneYesterday"), secs(2026, 3, 24, 20), secs(2026, 3, 24));
    i.creationDate = 90;
    tasks.append(i);

    // Has the newest creation date, yet the recent rule must skip it as a future occurrence. The
    // recurring rule does keep it.
    JVItem j = task(QStringLiteral("j-future"), secs(2026, 3, 28, 9));
    j.isFutureRecurring = true;
    j.hasRecurrenceRules = true;
    j.creationDate = 100;
    tasks.append(j);
    return tasks;
}

// The due times sit on the edges the rules test: d0 at midnight today, n9 and nn at both ends of a
// 09:00-12:00 window, and n1 one minute past it. u has no due date. dt was completed today though
// due on 20 March, and dy was completed yesterday.
QList<JVItem> scheduledTasks()
{
    QList<JVItem> tasks = {
        task(QStringLiteral("u"), 0),
        task(QStringLiteral("y"), secs(2026, 3, 24)),
        task(QStringLiteral("o"), secs(2026, 3, 25, 8)),
        task(QStringLiteral("d0"), secs(2026, 3, 25)),
        task(QStringLiteral("n9"), secs(2026, 3, 25, 9)),
        task(QStringLiteral("nn"), secs(2026, 3, 25, 12)),
        task(QStringLiteral("n1"), secs(2026, 3, 25, 12, 1)),
        task(QStringLiteral("ev"), secs(2026, 3, 25, 18)),
        task(QStringLiteral("st"), secs(2026, 3, 28, 12)),
        task(QStringLiteral("s11"), secs(2026, 3, 26, 17)),
        task(QStringLiteral("s15"), secs(2026, 3, 26, 9)),
        task(QStringLiteral("tm"), secs(2026, 3, 26)),
        task(QStringLiteral("nw"), secs(2026, 3, 30, 9)),
        completedTask(QStringLiteral("dt"), secs(2026, 3, 25, 9, 15), secs(2026, 3, 20)),
        completedTask(QStringLiteral("dy"), secs(2026, 3, 24, 20)),
    };
    // By position these are st, s11 and s15. st started yesterday and is due on 28 March, while
    // s11 and s15 start today at 11:00 and 15:00 and are due tomorrow. They appear under today
    // only when start dates are in use.
    tasks[8].startDateInt = secs(2026, 3, 24, 9);
    tasks[9].startDateInt = secs(2026, 3, 25, 11);
    tasks[10].startDateInt = secs(2026, 3, 25, 15);
    return tasks;
}

// c3 lies on the first instant of the week, Sunday 22 March, and c5 on the first instant of the
// month. c2 misses today by one minute. The open task op must never be returned by a completed
// rule.
QList<JVItem> completedTasks()
{
    return {
        completedTask(QStringLiteral("c1"), secs(2026, 3, 25, 9, 15)),
        completedTask(QStringLiteral("c2"), secs(2026, 3, 24, 23, 59)),
        completedTask(QStringLiteral("c3"), secs(2026, 3, 22)),
        completedTask(QStringLiteral("c4"), secs(2026, 3, 18, 12)),
        completedTask(QStringLiteral("c5"), secs(2026, 3, 1)),
        completedTask(QStringLiteral("c6"), secs(2026, 2, 10, 8)),
        completedTask(QStringLiteral("c7"), secs(2026, 1, 5)),
        task(QStringLiteral("op"), secs(2026, 3, 25)),
    };
}

// Skipping empty parts makes "" an empty list, which is how the rows state that no task is
// expected. Otherwise it would be a list with one empty identifier.
QStringList split(const char *ids)
{
    return QString::fromLatin1(ids).split(u' ', Qt::SkipEmptyParts);
}

// Latitude, radius and proximity are QVariants so that a row can store a value of the wrong type.
// The longitude is the one that d and h carry, so it never decides a match.
QVariantMap savedPlace(const char *title, QVariant latitude, QVariant radius, QVariant proximity)
{
    return rule({{"title", QString::fromLatin1(title)},
                 {"latitude", latitude},
                 {"longitude", 13.405},
                 {"radius", radius},
                 {"proximity", proximity}});
}

} // namespace

// A rule is a map whose numeric type picks its kind: 0 undated, 1 scheduled, 2 recurring, 3
// location, 4 recent, 5 alert, 6 text, 7 priority, 8 subtasks, 9 completed and 10 attachments. The
// tests pin how each kind treats completed tasks, the not key, and values that are missing or of
// the wrong type, since these differ from kind to kind.
class TestTaskRules : public QObject
{
    Q_OBJECT

private slots:
    void simpleRules_data()
    {
        QTest::addColumn<QVariantMap>("rule");
        QTest::addColumn<QStringList>("expected");
        auto row = [](const char *name, const QVariantMap &r, const char *ids) {
            QTest::newRow(name) << r << split(ids);
        };
        // Undated, recurring and alert rules keep open tasks only.
        row("undated", rule({{"type", 0}}), "a-undated");
        row("undated ignores not", rule({{"type", 0}, {"not", true}}), "a-undated");
        row("recurring", rule({{"type", 2}}), "b-overdue j-future");
        // The inversion stays within the open tasks: h and i do not repeat either, but they are
        // completed and so not listed.
        row("not recurring", rule({{"type", 2}, {"not", true}}),
            "a-undated c-allday d-morning e-evening f-tomorrow g-later");
        row("alert", rule({{"type", 5}}), "b-overdue");
        row("no alert", rule({{"type", 5}, {"not", true}}),
            "a-undated c-allday d-morning e-evening f-tomorrow g-later j-future");
        // Text, priority, subtask and attachment rules keep completed tasks too.
        row("text in title or notes, any case", rule({{"type", 6}, {"text", "work"}}),
            "b-overdue d-morning");
        row("text not", rule({{"type", 6}, {"text", "work"}, {"not", true}}),
            "a-undated c-allday e-evening f-tomorrow g-later h-doneToday i-doneYesterday "
            "j-future");
        row("no text finds nothing", rule({{"type", 6}}), "");
        row("empty text finds nothing", rule({{"type", 6}, {"text", ""}}), "");
        // Inverting takes the complement of what the rule found. A rule without text finds
        // nothing, so its inversion returns all ten tasks, completed ones included.
        row("no text inverted keeps all", rule({{"type", 6}, {"not", true}}),
            "a-undated b-overdue c-allday d-morning e-evening f-tomorrow g-later h-doneToday "
            "i-doneYesterday j-future");
        row("text not a string", rule({{"type", 6}, {"text", 5}}), "");
        // Several bands add up. Priorities 1, 4, 6 and 9 fall under high or low, 5 is mid, and 0
        // is normal.
        row("high and low", rule({{"type", 7}, {"high", true}, {"low", true}}),
            "b-overdue d-morning e-evening f-tomorrow");
        row("mid", rule({{"type", 7}, {"mid", true}}), "c-allday h-doneToday");
        row("normal", rule({{"type", 7}, {"normal", true}}),
            "a-undated g-later i-doneYesterday j-future");
        row("no band", rule({{"type", 7}}), "");
        row("band not a Boolean", rule({{"type", 7}, {"high", 1}}), "");
        row("subtasks", rule({{"type", 8}}), "c-allday h-doneToday");
        row("no subtasks", rule({{"type", 8}, {"not", true}}),
            "a-undated b-overdue d-morning e-evening f-tomorrow g-later i-doneYesterday j-future");
        // Only h has a file. The test also gives c an entry with an empty list, and that counts as
        // no attachment.
        row("attachments", rule({{"type", 10}}), "h-doneToday");
        row("no attachments", rule({{"type", 10}, {"not", true}}),
            "a-undated b-overdue c-allday d-morning e-evening f-tomorrow g-later i-doneYesterday "
            "j-future");
        // Recent: open, not future occurrences, newest first.
        row("recent, 10 by default", rule({{"type", 4}}),
            "g-later f-tomorrow e-evening d-morning c-allday b-overdue a-undated");
        row("recent 3", rule({{"type", 4}, {"count", 3}}), "g-later f-tomorrow e-evening");
        row("recent 0", rule({{"type", 4}, {"count", 0}}), "");
        row("recent negative", rule({{"type", 4}, {"count", -2}}), "");
        // Location.
        row("any location", rule({{"type", 3}}), "d-morning h-doneToday");
        row("no location", rule({{"type", 3}, {"not", true}}),
            "a-undated b-overdue c-allday e-evening f-tomorrow g-later i-doneYesterday j-future");
        // Office is stored with radius 0, which is taken as 100 and so equals the radius of d. h
        // has the same position, but its proximity of 0 does not match the stored 1.
        row("saved place, radius 0 as 100, proximity must match",
            rule({{"type", 3}, {"title", "Office"}}), "d-morning");
        row("saved place inverted", rule({{"type", 3}, {"title", "Office"}, {"not", true}}),
            "a-undated b-overdue c-allday e-evening f-tomorrow g-later h-doneToday "
            "i-doneYesterday j-future");
        // Near differs from d by 0.0009 degrees of latitude and 0.05 of radius, and both are
        // accepted. Edge is 0.0011 degrees away and fails on that alone.
        row("near enough", rule({{"type", 3}, {"title", "Near"}}), "d-morning");
        row("latitude off by more than 0.001", rule({{"type", 3}, {"title", "Edge"}}), "");
        row("unknown place", rule({{"type", 3}, {"title", "Nowhere"}}), "");
        row("unknown place inverted", rule({{"type", 3}, {"title", "Nowhere"}, {"not", true}}),
            "a-undated b-overdue c-allday d-morning e-evening f-tomorrow g-later h-doneToday "
            "i-doneYesterday j-future");
        row("place with a text radius", rule({{"type", 3}, {"title", "Broken"}}), "");
        // Rules that cannot be applied select nothing.
        row("no type", rule({{"text", "work"}}), "");
        row("type 11", rule({{"type", 11}}), "");
        // The text "0" is not converted to a number. If it were, this would be the undated rule
        // and return a.
        row("type as text", rule({{"type", "0"}}), "");
        row("type negative", rule({{"type", -1}}), "");
    }

    void simpleRules()
    {
        QFETCH(QVariantMap, rule);
        QFETCH(QStringList, expected);
        ComputeWorld world(kNow);
        // The rule names a place by its title only. Position, radius and proximity come from this
        // setting, which must be stored before the rule runs.
        world.set(QStringLiteral("v3Locations"),
                  QVariantList{savedPlace("Office", 52.52, 0, 1),
                               savedPlace("Near", 52.5209, 100.05, 1),
                               savedPlace("Edge", 52.5211, 100, 1),
                               savedPlace("Broken", 52.52, QStringLiteral("100"), 1)});
        world.store->attachments = {{QStringLiteral("h-doneToday"), {QStringLiteral("scan.pdf")}},
                                    {QStringLiteral("c-allday"), {}}};
        const QList<JVItem> tasks = simpleTasks();
        QCOMPARE(identifiers(TaskRules::tasksForRule(rule, tasks)), expected);
        // The input is never changed.
        QCOMPARE(tasks, simpleTasks());
    }

    void scheduledRule_data()
    {
        QTest::addColumn<QVariantMap>("rule");
        QTest::addColumn<bool>("useStart");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("expected");
        // The last two arguments have defaults, so a row states them only when it turns start
        // dates on. A row with another time must give both.
        auto row = [](const char *name, const QVariantMap &r, const char *ids,
                      bool useStart = false, const QDateTime &now = kNow) {
            QTest::newRow(name) << r << useStart << now << split(ids);
        };
        const auto today = [](std::initializer_list<std::pair<const char *, QVariant>> more) {
            QVariantMap r = rule({{"type", 1}, {"today", true}});
            for (const auto &[key, value] : more)
                r.insert(QString::fromLatin1(key), value);
            return r;
        };
        // Any date, and what every period but tomorrow appends: the tasks completed today.
        row("any date", rule({{"type", 1}}), "y o d0 n9 nn n1 ev st s11 s15 tm nw dt");
        // dt has a due date and does not match the inverted rule. It is there because the tasks
        // completed today are appended whatever not says.
        row("any date inverted: undated", rule({{"type", 1}, {"not", true}}), "u dt");
        row("ndays 0 names no period", rule({{"type", 1}, {"ndays", 0}}),
            "y o d0 n9 nn n1 ev st s11 s15 tm nw dt");
        // Overdue: before now, never the all-day task of today.
        row("overdue at 10:30", rule({{"type", 1}, {"overdue", true}}), "y o n9 dt");
        row("overdue wins over today", rule({{"type", 1}, {"overdue", true}, {"today", true}}),
            "y o n9 dt");
        // This is not the full complement: u without a date and the all-day d0 are in neither this
        // row nor the overdue one.
        row("not overdue", rule({{"type", 1}, {"overdue", true}, {"not", true}}),
            "nn n1 ev st s11 s15 tm nw dt");
        // Today and its options.
        row("today", today({}), "o d0 n9 nn n1 ev dt");
        row("today, hide no time", today({{"hideNoTime", true}}), "o n9 nn n1 ev dt");
        // nn, n1 and ev are later than 10:30 and go. d0 has no time of day to be later, so it
        // stays.
        row("today, hide later at 10:30", today({{"hideLater", true}}), "o d0 n9 dt");
        row("today 09:00-12:00, both ends in",
            today({{"startTime", "09:00"}, {"endTime", "12:00"}}), "n9 nn dt");
        // A window that ends before it starts is valid but empty and leaves only dt. A time that
        // cannot be read, as in the next row, drops the window altogether.
        row("today, end before start", today({{"startTime", "12:00"}, {"endTime", "09:00"}}), "dt");
        row("today, time not HH:mm", today({{"startTime", "nine"}, {"endTime", "12:00"}}),
            "o d0 n9 nn n1 ev dt");
        row("today, start dates", today({}), "o d0 n9 nn n1 ev st s11 s15 dt", true);
        row("today, due ignores start dates", today({{"due", true}}), "o d0 n9 nn n1 ev dt", true);
        // At 10:30 s11 and s15 have not yet started and are hidden, while st started yesterday and
        // stays. At 15:30 both starts have passed and both tasks are back.
        row("today, hide unstarted at 10:30", today({{"hideUnstarted", true}}),
            "o d0 n9 nn n1 ev st dt", true);
        row("today, hide unstarted at 15:30", today({{"hideUnstarted", true}}),
            "o d0 n9 nn n1 ev st s11 s15 dt", true, local(2026, 3, 25, 15, 30));
        // A task with a start date is judged by the time of day of its start: st at 09:00, though
        // a day earlier, and s11 at 11:00 lie in the window, s15 at 15:00 does not.
        row("today 09:00-12:00 with start dates",
            today({{"startTime", "09:00"}, {"endTime", "12:00"}}), "n9 nn st s11 dt", true);
        row("today, hide later judged by start", today({{"hideLater", true}}), "o d0 n9 st dt",
            true);
        // Here the inversion does take in undated and completed tasks. dt is already among them,
        // so it must not be appended a second time.
        row("not today: every other task once", today({{"not", true}}),
            "u y st s11 s15 tm nw dt dy");
        // Tomorrow never appends the tasks completed today.
        row("tomorrow", rule({{"type", 1}, {"tomorrow", true}}), "s11 s15 tm");
        // Unlike the inversion of today, this keeps only open tasks with a date: u, dt and dy are
        // missing.
        row("not tomorrow", rule({{"type", 1}, {"tomorrow", true}, {"not", true}}),
            "y o d0 n9 nn n1 ev st nw");
        row("tomorrow, start dates", rule({{"type", 1}, {"tomorrow", true}}), "st s11 s15 tm",
            true);
        row("tomorrow 09:00-12:00",
            rule({{"type", 1}, {"tomorrow", true}, {"startTime", "09:00"}, {"endTime", "12:00"}}),
            "s15");
        // n days and n weeks include the overdue tasks.
        row("ndays 1", rule({{"type", 1}, {"ndays", 1}}), "y o d0 n9 nn n1 ev dt");
        row("ndays 2", rule({{"type", 1}, {"ndays", 2}}), "y o d0 n9 nn n1 ev s11 s15 tm dt");
        // The limit is the start of the week, 22 March, plus n weeks. With 0, nothing open is due
        // before it, with 1 it is 29 March and takes st on the 28th, and with 2 it is 5 April and
        // takes nw on the 30th.
        row("nweeks 0: before this week", rule({{"type", 1}, {"nweeks", 0}}), "dt");
        row("nweeks 1", rule({{"type", 1}, {"nweeks", 1}}), "y o d0 n9 nn n1 ev st s11 s15 tm dt");
        row("nweeks 2 across the clock change", rule({{"type", 1}, {"nweeks", 2}}),
            "y o d0 n9 nn n1 ev st s11 s15 tm nw dt");
        row("not nweeks 1", rule({{"type", 1}, {"nweeks", 1}, {"not", true}}), "nw dt");
        // The count keeps the earliest due, then the tasks completed today.
        row("today, count 2", today({{"count", 2}}), "d0 o dt");
        row("today, count 0", today({{"count", 0}}), "dt");
        row("today, count as text is ignored", today({{"count", "2"}}), "o d0 n9 nn n1 ev dt");
    }

    void scheduledRule()
    {
        QFETCH(QVariantMap, rule);
        QFETCH(bool, useStart);
        QFETCH(QDateTime, now);
        QFETCH(QStringList, expected);
        ComputeWorld world(now);
        // Written for each row, false included, so that no row depends on a default.
        world.set(QStringLiteral("v3UseStartDate"), useStart);
        QCOMPARE(identifiers(TaskRules::tasksForRule(rule, scheduledTasks())), expected);
    }

    // Each period is reckoned from today, so without it the result is empty, and no tasks
    // completed today are appended either. That is why dt is missing from the any-date result
    // below, unlike in the rows above.
    void scheduledRuleWithoutToday()
    {
        ComputeWorld world(kNow);
        world.clearToday();
        for (const char *period : {"today", "tomorrow", "overdue"}) {
            const QVariantMap r = rule({{"type", 1}, {period, true}});
            QVERIFY2(TaskRules::tasksForRule(r, scheduledTasks()).isEmpty(), period);
        }
        QVERIFY(
            TaskRules::tasksForRule(rule({{"type", 1}, {"ndays", 3}}), scheduledTasks()).isEmpty());
        // Any date needs no today, and then nothing is appended.
        QCOMPARE(identifiers(TaskRules::tasksForRule(rule({{"type", 1}}), scheduledTasks())),
                 split("y o d0 n9 nn n1 ev st s11 s15 tm nw"));
    }

    void completedRule_data()
    {
        QTest::addColumn<QVariantMap>("rule");
        QTest::addColumn<QStringList>("expected");
        auto row = [](const char *name, const QVariantMap &r, const char *ids) {
            QTest::newRow(name) << r << split(ids);
        };
        row("all, in input order", rule({{"type", 9}}), "c1 c2 c3 c4 c5 c6 c7");
        row("today", rule({{"type", 9}, {"today", true}}), "c1");
        row("yesterday", rule({{"type", 9}, {"yesterday", true}}), "c2");
        row("yesterday wins over today", rule({{"type", 9}, {"today", true}, {"yesterday", true}}),
            "c2");
        // 22 March at 00:00 belongs to this week and also to last week, whose upper end is
        // inclusive, so c3 is in both rows. c5, on 1 March at 00:00, is in both month rows for the
        // same reason.
        row("this week from its first instant", rule({{"type", 9}, {"thisweek", true}}),
            "c1 c2 c3");
        row("last week up to and with this week's first instant",
            rule({{"type", 9}, {"lastweek", true}}), "c3 c4");
        row("this month", rule({{"type", 9}, {"thismonth", true}}), "c1 c2 c3 c4 c5");
        row("last month with the month's first instant", rule({{"type", 9}, {"lastmonth", true}}),
            "c5 c6");
        // Covers today and the two days before it, from 23 March on. c3, on the 22nd, is just
        // outside.
        row("ndays 3", rule({{"type", 9}, {"ndays", 3}}), "c1 c2");
        row("ndays wins over the Booleans", rule({{"type", 9}, {"ndays", 3}, {"lastmonth", true}}),
            "c1 c2");
        row("ndays 1", rule({{"type", 9}, {"ndays", 1}}), "c1");
        row("ndays 0", rule({{"type", 9}, {"ndays", 0}}), "");
        row("ndays as text is ignored", rule({{"type", 9}, {"ndays", "3"}, {"today", true}}), "c1");
        row("count 2, newest first", rule({{"type", 9}, {"count", 2}}), "c1 c2");
        // 0 means no limit here, whereas the recent rule returns nothing for a count of 0 and the
        // scheduled rule only the tasks completed today.
        row("count 0 sets no limit", rule({{"type", 9}, {"count", 0}}), "c1 c2 c3 c4 c5 c6 c7");
        row("count 3 of last month", rule({{"type", 9}, {"count", 3}, {"lastmonth", true}}),
            "c5 c6");
    }

    void completedRule()
    {
        QFETCH(QVariantMap, rule);
        QFETCH(QStringList, expected);
        ComputeWorld world(kNow);
        QCOMPARE(identifiers(TaskRules::tasksForRule(rule, completedTasks())), expected);
    }

    // A count makes the rule sort by completion time, even when the limit of 5 is more than the
    // two tasks given. Without a count the input order stays, so the input is reversed here to
    // show the sorting.
    void completedRuleCountSortsNewestFirst()
    {
        ComputeWorld world(kNow);
        const QList<JVItem> reversed = {completedTask(QStringLiteral("older"), secs(2026, 3, 2)),
                                        completedTask(QStringLiteral("newer"), secs(2026, 3, 20))};
        QCOMPARE(identifiers(TaskRules::tasksForRule(rule({{"type", 9}, {"count", 5}}), reversed)),
                 split("newer older"));
    }

    // Only a period needs today. The plain rule still returns the seven completed tasks and leaves
    // out op.
    void completedRuleWithoutToday()
    {
        ComputeWorld world(kNow);
        world.clearToday();
        QVERIFY(TaskRules::tasksForRule(rule({{"type", 9}, {"today", true}}), completedTasks())
                    .isEmpty());
        QCOMPARE(TaskRules::tasksForRule(rule({{"type", 9}}), completedTasks()).size(), 7);
    }
};

JV_TEST_MAIN(TestTaskRules)
#include "tst_taskrules.moc"
