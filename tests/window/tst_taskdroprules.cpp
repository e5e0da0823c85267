// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/PerItemData.h"
#include "platform/DateConversion.h"
#include "window/SidebarDropRules.h"
#include "window/TaskDragPayload.h"
#include "window/TaskDropRules.h"
#include "window/TaskDropValidation.h"
#include "window/TaskManualOrder.h"

#include <QMimeData>
#include <QTest>

using namespace jv;

namespace {

// Gives a local time in December 2026 as reference seconds, so day runs from 1 to 31. Inputs and
// expected values both pass through here, so the rows can be read as plain clock times.
qint64 at(int day, int hour, int minute, int second = 0)
{
    return toReferenceSeconds(QDateTime(QDate(2026, 12, day), QTime(hour, minute, second)));
}

// A task from a short pattern: due seconds (0 none), all-day, list, priority.
JVItem task(qint64 due, bool allDay = false, const QString &list = QStringLiteral("L1"),
            int priority = 0)
{
    JVItem item;
    item.isTask = true;
    item.dueDateInt = due;
    item.isAllDay = allDay;
    item.calendarJVIdentifier = list;
    item.priority = priority;
    // Built from due date and list alone, so two tasks that differ only in priority, or not at
    // all, share an identifier. Rows that hold such twins need another way to tell them apart.
    item.identifier = QStringLiteral("t-%1-%2").arg(due).arg(list);
    return item;
}

// An event keeps its end in dueDateInt, the field that holds a task's due date, and isTask stays
// at its default. Its identifier comes from the start alone.
JVItem calendarEvent(qint64 start, qint64 end, bool allDay = false)
{
    JVItem item;
    item.startDateInt = start;
    item.dueDateInt = end;
    item.isAllDay = allDay;
    item.identifier = QStringLiteral("e-%1").arg(start);
    return item;
}

using Change = TaskDropRules::DateOutcome::Change;

} // namespace

// QTest columns carry their values as meta types, which these types need before addColumn and
// QFETCH can use them. The macro specialises a Qt template, so it has to stand outside the unnamed
// namespace above.
Q_DECLARE_METATYPE(std::optional<JVItem>)
Q_DECLARE_METATYPE(std::optional<QDateTime>)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(QList<qint64>)

// The rules a hand-made move obeys, without a display: the due date a dropped task takes, the
// manual order of a tie group, where drops are taken and what dragged text becomes.
class TestTaskDropRules : public QObject
{
    Q_OBJECT

private slots:
    // One row is one drop: the sort key, the dragged item, its new neighbours and section, then
    // the expected outcome. The values must be streamed in the order and with the exact types of
    // the columns. The seconds count only for Change::Set, so rows with Keep or Clear carry a
    // filler 0.
    void dropDate_data()
    {
        QTest::addColumn<QString>("primary");
        QTest::addColumn<JVItem>("item");
        QTest::addColumn<std::optional<JVItem>>("above");
        QTest::addColumn<std::optional<JVItem>>("below");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<std::optional<QDateTime>>("sectionDate");
        QTest::addColumn<bool>("timedFirst");
        QTest::addColumn<Change>("change");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<bool>("stop");

        const QString dateA = QStringLiteral("dateA");
        // Typed empty values, since a bare std::nullopt would not match the type of its column.
        const std::optional<JVItem> none;
        const std::optional<QDateTime> noDate;
        // The day after the date that dropDate() sets as today, so a result on the 18th can only
        // come from the section.
        const QDateTime friday(QDate(2026, 12, 18), QTime(0, 0));
        const JVItem undated = task(0);
        const JVItem at1420 = task(at(20, 14, 20));
        JVItem repeating = at1420;
        repeating.hasRecurrenceRules = true;

        // The item's own 14:20 on the 20th plays no part: halfway between 09:00 and 10:00 on the
        // 17th is 09:30, and stop tells that no further sort key is to be applied.
        QTest::newRow("between 09:00 and 10:00: half past nine, stop")
            << dateA << at1420 << std::optional(task(at(17, 9, 0)))
            << std::optional(task(at(17, 10, 0))) << false << noDate << false << Change::Set
            << at(17, 9, 30) << true;
        QTest::newRow("descending 10:00 over 09:00: half past nine")
            << QStringLiteral("dateB") << at1420 << std::optional(task(at(17, 10, 0)))
            << std::optional(task(at(17, 9, 0))) << true << noDate << false << Change::Set
            << at(17, 9, 30) << true;
        // The neighbours are 3 seconds apart, and half of that in whole seconds is 1, so 09:00:00
        // becomes 09:00:01.
        QTest::newRow("midpoint rounds down")
            << dateA << undated << std::optional(task(at(17, 9, 0, 0)))
            << std::optional(task(at(17, 9, 0, 3))) << false << noDate << false << Change::Set
            << at(17, 9, 0, 1) << true;
        // No midpoint here: halfway between the 17th and the 19th would be the 18th, but the task
        // takes the 17th. It then ties with the task above, so stop is false.
        QTest::newRow("two all-day days: the day above, next key decides")
            << dateA << at1420 << std::optional(task(at(17, 0, 0), true))
            << std::optional(task(at(19, 0, 0), true)) << false << noDate << false << Change::Set
            << at(17, 0, 0) << false;
        // The event starts at 08:00 on the 15th while today is the 17th, which gives 08:01. In
        // ascending order a minute later sorts the task just below the event.
        QTest::newRow("under a timed event of another day, ascending: start + 60 s")
            << dateA << at1420 << std::optional(calendarEvent(at(15, 8, 0), at(15, 9, 0))) << none
            << false << noDate << false << Change::Set << at(15, 8, 1) << false;
        // The sign turns with the order: below 08:00 in a descending list means earlier, so 07:59.
        QTest::newRow("under a timed event of another day, descending: start - 60 s")
            << QStringLiteral("dateB") << at1420
            << std::optional(calendarEvent(at(15, 8, 0), at(15, 9, 0))) << none << true << noDate
            << false << Change::Set << at(15, 7, 59) << false;
        // The event runs from 08:00 to 11:00 on the 17th, the day set as today, so its end is used
        // where the event of the 15th above gave its start plus a minute.
        QTest::newRow("under an event ending today, ascending: its end")
            << dateA << at1420 << std::optional(calendarEvent(at(17, 8, 0), at(17, 11, 0))) << none
            << false << noDate << false << Change::Set << at(17, 11, 0) << false;
        QTest::newRow("under an all-day event: its start")
            << dateA << at1420 << std::optional(calendarEvent(at(15, 0, 0), at(16, 0, 0), true))
            << none << false << noDate << false << Change::Set << at(15, 0, 0) << false;
        // Only the time comes from the new-task settings, 08:15. The day is the section's 18th,
        // not today plus newTaskDueDays, which would be the 17th.
        QTest::newRow("lone undated item: the new-task time on the section's day")
            << dateA << undated << none << none << false << std::optional(friday) << false
            << Change::Set << at(18, 8, 15) << true;
        QTest::newRow("lone dated item keeps its time on the section's day")
            << dateA << at1420 << none << none << false << std::optional(friday) << false
            << Change::Set << at(18, 14, 20) << true;
        QTest::newRow("lone item, section without a date: nothing, next key")
            << dateA << at1420 << none << none << false << noDate << false << Change::Keep
            << qint64(0) << false;
        // The all-day neighbour gives the day, the 19th, and the dragged task keeps its 14:20.
        // With timed tasks sorted first, it can stay timed and still stand above the all-day one.
        QTest::newRow("top of a section of all-day tasks, timed first: own time on that day")
            << dateA << at1420 << none << std::optional(task(at(19, 0, 0), true)) << false << noDate
            << true << Change::Set << at(19, 14, 20) << false;
        QTest::newRow("undated below an all-day task, timed first: the new-task time")
            << dateA << undated << none << std::optional(task(at(19, 0, 0), true)) << false
            << noDate << true << Change::Set << at(19, 8, 15) << false;
        // Undated tasks stand at the end of this section, so a task dropped below one loses its
        // date. The next row makes the same drop with priority as the primary key, where the place
        // says nothing about dates.
        QTest::newRow("end of a section under an undated task, date order: cleared")
            << dateA << at1420 << std::optional(task(0)) << none << false << noDate << false
            << Change::Clear << qint64(0) << false;
        QTest::newRow("the same in a priority list: the date stays")
            << QStringLiteral("priority") << at1420 << std::optional(task(0)) << none << false
            << noDate << false << Change::Keep << qint64(0) << false;
        // A task due on a day without a time takes only the day of its new place.
        const JVItem dayOnly = task(at(20, 0, 0), true);
        // The midpoint would be 09:30, but an all-day task must not gain a time, so the result is
        // cut to midnight of the 17th. Stop stays true, as for the timed task in the same gap.
        QTest::newRow("date-only between 09:00 and 10:00: that day, no time")
            << dateA << dayOnly << std::optional(task(at(17, 9, 0)))
            << std::optional(task(at(17, 10, 0))) << false << noDate << false << Change::Set
            << at(17, 0, 0) << true;
        QTest::newRow("date-only above a task due 17:45: that day, no time")
            << dateA << dayOnly << none << std::optional(task(at(19, 17, 45))) << false << noDate
            << false << Change::Set << at(19, 0, 0) << false;
        QTest::newRow("date-only under a timed event: that day, no time")
            << dateA << dayOnly << std::optional(calendarEvent(at(15, 8, 0), at(15, 9, 0))) << none
            << false << noDate << false << Change::Set << at(15, 0, 0) << false;
        QTest::newRow("date-only alone in a section: the section's day, no time")
            << dateA << dayOnly << none << none << false << std::optional(friday) << false
            << Change::Set << at(18, 0, 0) << true;
        // The same drop clears the date of a plain task further up. Only hasRecurrenceRules
        // differs, and it turns Clear into Keep.
        QTest::newRow("a repeating task keeps its date and rule")
            << dateA << repeating << std::optional(task(0)) << none << false << noDate << false
            << Change::Keep << qint64(0) << false;
    }

    void dropDate()
    {
        QFETCH(QString, primary);
        QFETCH(JVItem, item);
        QFETCH(std::optional<JVItem>, above);
        QFETCH(std::optional<JVItem>, below);
        QFETCH(bool, descending);
        QFETCH(std::optional<QDateTime>, sectionDate);
        QFETCH(bool, timedFirst);
        QFETCH(Change, change);
        QFETCH(qint64, seconds);
        QFETCH(bool, stop);

        TaskDropRules::DateSettings settings;
        settings.timedFirst = timedFirst;
        settings.newTaskDueDays = 0;
        settings.newTaskDueTime = QTime(8, 15);
        // A fixed today keeps the row about an event ending today independent of the day the test
        // runs.
        settings.today = QDate(2026, 12, 17);
        // The rule takes its neighbours as pointers, with null for none. They point into the
        // optionals fetched above, which live until the end of this method.
        const auto outcome = TaskDropRules::dateOutcome(primary, item,
                                                        {.above = above ? &*above : nullptr,
                                                         .below = below ? &*below : nullptr,
                                                         .descending = descending,
                                                         .sectionDate = sectionDate},
                                                        settings);
        QCOMPARE(outcome.change, change);
        // For Keep and Clear the outcome's seconds carry no checked meaning, so they are compared
        // for Set alone.
        if (change == Change::Set)
            QCOMPARE(fromReferenceSeconds(outcome.seconds), fromReferenceSeconds(seconds));
        QCOMPARE(outcome.stop, stop);
    }

    // A lone undated task without a new-task day takes the section's day itself.
    void loneUndatedWithoutDefaultDay()
    {
        TaskDropRules::DateSettings settings;
        // A value of -100 days means that new tasks get no due day. The 08:15 set below must then
        // be ignored too: the expected result is midnight of the 18th, not 08:15.
        settings.newTaskDueDays = -100;
        settings.newTaskDueTime = QTime(8, 15);
        const auto outcome = TaskDropRules::dateOutcome(
            QStringLiteral("dateA"), task(0),
            {.sectionDate = QDateTime(QDate(2026, 12, 18), QTime(0, 0))}, settings);
        QCOMPARE(outcome.seconds, at(18, 0, 0));
        QVERIFY(outcome.stop);
    }

    // Two kinds of nothing must stay apart here: a neighbour of 0 is a task without a priority,
    // while -1 means that there is no neighbour. Likewise an expected 0 removes the priority, and
    // -1 leaves it as it is.
    void dropPriority_data()
    {
        QTest::addColumn<QString>("primary");
        QTest::addColumn<int>("itemPriority");
        QTest::addColumn<int>("above"); // -1: none
        QTest::addColumn<int>("below");
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("priority"); // -1: unchanged
        QTest::addColumn<bool>("stop");

        const QString p = QStringLiteral("priority");
        const QString d = QStringLiteral("dateA");
        QTest::newRow("alone in Mid Priority")
            << p << 0 << -1 << -1 << QStringLiteral("Mid Priority") << 5 << true;
        // A title that names no priority leaves the task's priority unchanged, yet stop is still
        // true, as it is for a title that does name one.
        QTest::newRow("alone, unknown title still stops")
            << p << 0 << -1 << -1 << QStringLiteral("Work") << -1 << true;
        QTest::newRow("between 1 and 9: mid, stop") << p << 0 << 1 << 9 << QString() << 5 << true;
        // A neighbour without a priority is not averaged in as 0: the task takes the 1 of the one
        // above. It now ties with that task, so the next sort key still has its say.
        QTest::newRow("between 1 and none: high, next key")
            << p << 0 << 1 << 0 << QString() << 1 << false;
        QTest::newRow("between none and 5: below's") << d << 0 << 0 << 5 << QString() << 5 << false;
        QTest::newRow("end of section, primary: above's")
            << p << 9 << 5 << -1 << QString() << 5 << false;
        // The item has 5 and the task above has 1. With dateA as the primary key the item does not
        // copy the 1 but drops to 0, which places it after the task above.
        QTest::newRow("end, other primary, both set: none, stop")
            << d << 5 << 1 << -1 << QString() << 0 << true;
        // The counterpart at the top: to stand above a 9 the task gets 1, while above a 3, in the
        // last row, it takes the 3 itself and leaves the order to the next key.
        QTest::newRow("top, other primary, below 9: high, stop")
            << d << 0 << -1 << 9 << QString() << 1 << true;
        QTest::newRow("top, other primary, below none, item set: stop")
            << d << 5 << -1 << 0 << QString() << -1 << true;
        QTest::newRow("top, other primary, below 3: takes it")
            << d << 0 << -1 << 3 << QString() << 3 << false;
    }

    void dropPriority()
    {
        QFETCH(QString, primary);
        QFETCH(int, itemPriority);
        QFETCH(int, above);
        QFETCH(int, below);
        QFETCH(QString, section);
        QFETCH(int, priority);
        QFETCH(bool, stop);

        const JVItem item = task(0, false, QStringLiteral("L1"), itemPriority);
        // Raising -1 to 0 only keeps the unused task well formed. Whether there is a neighbour is
        // decided by the pointer in the call below, which is null for any negative value.
        const JVItem up = task(1, false, QStringLiteral("L1"), std::max(0, above));
        const JVItem down = task(2, false, QStringLiteral("L1"), std::max(0, below));
        const auto outcome = TaskDropRules::priorityOutcome(
            primary, item, above >= 0 ? &up : nullptr, below >= 0 ? &down : nullptr, section);
        // An empty optional means unchanged and is read as -1, so it can't be mistaken for an
        // outcome of 0.
        QCOMPARE(outcome.priority.value_or(-1), priority);
        QCOMPARE(outcome.stop, stop);
    }

    // Each row gives a list already in its new order and the values stored before the move. The
    // expected list has one entry per item, with -1 for an item that must not be written.
    void manualOrder_data()
    {
        QTest::addColumn<QList<JVItem>>("items");
        QTest::addColumn<QList<qint64>>("sorts"); // stored "Sort" per item, -1 none
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("timedFirst");
        QTest::addColumn<QList<qint64>>("expected"); // new value per item, -1 unchanged

        const QStringList defaults = {QStringLiteral("dateA"), QStringLiteral("priority"),
                                      QStringLiteral("listOrder"), QStringLiteral("sort")};
        // Without "listOrder" among the keys, tasks of different lists can tie and share a group,
        // which the row about the gap relies on.
        const QStringList noList = {QStringLiteral("dateA"), QStringLiteral("sort")};
        const qint64 nine = at(17, 9, 0);
        // The smallest stored value is 4, and the item without one does not pull it lower.
        // Counting up from 4 gives 4, 5, 6.
        QTest::newRow("ties from the smallest value, in their new order")
            << QList<JVItem>{task(nine), task(nine), task(nine)} << QList<qint64>{7, 4, -1}
            << defaults << false << QList<qint64>{4, 5, 6};
        QTest::newRow("no stored value: from 0")
            << QList<JVItem>{task(nine), task(nine)} << QList<qint64>{-1, -1} << defaults << false
            << QList<qint64>{0, 1};
        // The second item differs in due date and the third in priority, so their 1 and 2 are not
        // considered either: the group starts at 3, its own smallest value, and the last item goes
        // from 9 to 4.
        QTest::newRow("other due date or priority stays out")
            << QList<JVItem>{task(nine), task(at(17, 10, 0)),
                             task(nine, false, QStringLiteral("L1"), 1), task(nine)}
            << QList<qint64>{3, 1, 2, 9} << defaults << false << QList<qint64>{3, -1, -1, 4};
        // Each change of list skips 30 values on top of the usual step of one: 11 + 1 + 30 = 42
        // from A to B, then 42 + 1 + 30 = 73 back to A.
        QTest::newRow("a gap of 30 where the list changes")
            << QList<JVItem>{task(nine, false, QStringLiteral("A")),
                             task(nine, false, QStringLiteral("A")),
                             task(nine, false, QStringLiteral("B")),
                             task(nine, false, QStringLiteral("A"))}
            << QList<qint64>{10, 11, 12, 13} << noList << false << QList<qint64>{10, 11, 42, 73};
        // The event neither gets a value nor splits the group: the tasks on both sides of it are
        // numbered 2 and 3.
        QTest::newRow("events never join")
            << QList<JVItem>{task(nine), calendarEvent(nine, nine + 60), task(nine)}
            << QList<qint64>{2, -1, 5} << defaults << false << QList<qint64>{2, -1, 3};
        QTest::newRow("a group of one writes nothing")
            << QList<JVItem>{task(nine), task(at(17, 11, 0))} << QList<qint64>{1, 2} << defaults
            << false << QList<qint64>{-1, -1};
        const JVItem allDay = task(at(18, 0, 0), true);
        const JVItem nextDayMidnight = task(at(19, 0, 0));
        // With timed first, the all-day task of the 18th compares as midnight of the 19th, the
        // same moment as the timed task, so the two tie. The next row turns the setting off and
        // they fall apart into groups of one.
        QTest::newRow("all-day shifted a day with timed first")
            << QList<JVItem>{allDay, nextDayMidnight} << QList<qint64>{5, 6} << noList << true
            << QList<qint64>{5, 6};
        QTest::newRow("without timed first they differ")
            << QList<JVItem>{allDay, nextDayMidnight} << QList<qint64>{5, 6} << noList << false
            << QList<qint64>{-1, -1};
    }

    void manualOrder()
    {
        QFETCH(QList<JVItem>, items);
        QFETCH(QList<qint64>, sorts);
        QFETCH(QStringList, keys);
        QFETCH(bool, timedFirst);
        QFETCH(QList<qint64>, expected);

        // Items of one row can share an identifier, so the index is stored in externalIdentifier
        // for sortOf to find the right entry in sorts. This must happen before the items are
        // handed over.
        for (int index = 0; index < items.size(); ++index)
            items[index].externalIdentifier = QString::number(index);
        const auto sortOf = [&](const JVItem &item) {
            const qint64 value = sorts.at(item.externalIdentifier.toInt());
            return value < 0 ? PerItemData::kNoSort : value;
        };
        const auto values = TaskManualOrder::assignments(
            items, 0, {.sortKeys = keys, .timedFirst = timedFirst, .currentSort = sortOf});
        // Starting from -1 lets the comparison catch both a missing assignment and one made to an
        // item that should have been left alone.
        QList<qint64> actual(items.size(), -1);
        for (const auto &value : values)
            actual[value.index] = value.sort;
        QCOMPARE(actual, expected);
    }

    // Kinds and operations travel as int and are cast back in validation(), so the enums need no
    // meta type. With on set the drop lands on the row itself, otherwise between rows at that
    // place.
    void validation_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("ours");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("separate");
        QTest::addColumn<int>("operation");

        using V = TaskDropValidation;
        // This name hides the task() helper for the rest of the method.
        const int task = int(V::Kind::Task);
        const int subtask = int(V::Kind::Subtask);
        const int text = int(V::Kind::Text);
        const int none = int(V::Operation::None);
        const int link = int(V::Operation::Link);
        const int move = int(V::Operation::Move);
        // Rows: 0 memo; 1 "Today" header, 2 A, 3 B; 4 "Completed" header, 5 C;
        // 6 "Calendar Events" header, 7 E; 8 after the last row.
        QTest::newRow("memo row refused") << task << true << 0 << false << false << none;
        QTest::newRow("between tasks") << task << true << 3 << false << false << move;
        QTest::newRow("onto another task") << task << true << 3 << true << false << link;
        // Row 2 is the row being dragged, as set in drag.taskRows, so linking would make the task
        // its own target.
        QTest::newRow("onto its own row") << task << true << 2 << true << false << none;
        QTest::newRow("onto a header") << task << true << 1 << true << false << none;
        QTest::newRow("onto an event") << task << true << 7 << true << false << none;
        QTest::newRow("foreign task drag") << task << false << 3 << false << false << none;
        QTest::newRow("foreign subtask drag") << subtask << false << 3 << false << false << none;
        // Row 7 lies in the events section. A task can't be moved into it while events are kept
        // apart, but the subtask row below shows that a drop of subtasks at the same place is
        // still a move.
        QTest::newRow("separated events refused") << task << true << 7 << false << true << none;
        QTest::newRow("separated completed refused") << task << true << 5 << false << true << none;
        QTest::newRow("after the last row, events last")
            << task << true << 8 << false << true << none;
        QTest::newRow("after the last row, not separated")
            << task << true << 8 << false << false << move;
        QTest::newRow("subtasks between rows anywhere")
            << subtask << true << 7 << false << true << move;
        QTest::newRow("subtasks onto their own task")
            << subtask << true << 2 << true << false << none;
        QTest::newRow("subtasks onto another task")
            << subtask << true << 3 << true << false << link;
        // Text is accepted from another process, unlike tasks and subtasks, but only onto a task;
        // the next row refuses it between rows.
        QTest::newRow("text onto a task") << text << false << 3 << true << false << link;
        QTest::newRow("text between rows") << text << false << 3 << false << false << none;
    }

    void validation()
    {
        QFETCH(int, kind);
        QFETCH(bool, ours);
        QFETCH(int, row);
        QFETCH(bool, on);
        QFETCH(bool, separate);
        QFETCH(int, operation);

        const QString completed = QStringLiteral("Completed");
        const QString events = QStringLiteral("Calendar Events");
        const QStringList sections = {QStringLiteral("Today"), completed, events};
        QList<JVItem> items = {task(1), task(2), task(3), calendarEvent(4, 5)};
        items[0].identifier = QStringLiteral("A");
        items[1].identifier = QStringLiteral("B");
        // Maps table rows to indexes in items. It must agree with the section counts given to
        // TaskRows below; the memo and the headers are left out, so itemAt returns null for them.
        const QHash<int, int> itemRows = {{2, 0}, {3, 1}, {5, 2}, {7, 3}};

        TaskDropValidation::Table table;
        table.rows = TaskRows(true, sections, {{sections[0], 2}, {completed, 1}, {events, 1}});
        table.sortedSections = sections;
        // Returns pointers into items, which therefore must not change size while the table is in
        // use.
        table.itemAt = [&](int r) { return itemRows.contains(r) ? &items[itemRows[r]] : nullptr; };
        TaskDropValidation::Drag drag;
        drag.kind = TaskDropValidation::Kind(kind);
        drag.fromThisProcess = ours;
        // Both the dragged row and the subtask parent point at A in row 2, so one drag serves
        // every kind, and row 2 is the own row for tasks and subtasks alike.
        drag.taskRows = {2};
        drag.subtaskParent = QStringLiteral("A");
        TaskDropValidation::Settings settings;
        // One column switches both settings, so a refusal in a row comes from the section the drop
        // falls in.
        settings.separateEvents = separate;
        settings.separateCompleted = separate;
        QCOMPARE(int(TaskDropValidation::validate(drag, table, row, on, settings)), operation);
    }

    // The first section's header is the table's first row: after the last row a drop counts as
    // section 0, so a separated events section there refuses it too.
    void afterLastRowIsSectionZero()
    {
        const QString events = QStringLiteral("Calendar Events");
        // Without a memo row the rows are 0 header, 1 event, 2 header, 3 task, so 4 is the place
        // after the last one. The events section comes first here, in contrast to the table in
        // validation().
        TaskDropValidation::Table table;
        table.rows = TaskRows(false, {events, QStringLiteral("Today")},
                              {{events, 1}, {QStringLiteral("Today"), 1}});
        table.sortedSections = {events, QStringLiteral("Today")};
        TaskDropValidation::Drag drag;
        drag.kind = TaskDropValidation::Kind::Task;
        drag.fromThisProcess = true;
        TaskDropValidation::Settings settings;
        settings.separateEvents = true;
        QCOMPARE(TaskDropValidation::validate(drag, table, 4, false, settings),
                 TaskDropValidation::Operation::None);
        settings.separateEvents = false;
        QCOMPARE(TaskDropValidation::validate(drag, table, 4, false, settings),
                 TaskDropValidation::Operation::Move);
    }

    // Positions count from 1, the first item below the header. The end of a section is thus its
    // item count plus one: 3 for S0 with two items, 2 for S1 with one.
    void placeForDrop_data()
    {
        QTest::addColumn<int>("dropRow");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("position");
        // Rows: 0 memo; 1 header S0, 2, 3; 4 header S1, 5; 6 after the last.
        QTest::newRow("before the second item") << 3 << 0 << 2;
        QTest::newRow("on a header: end of the section before") << 4 << 0 << 3;
        // There is no section before the first header to append to, so the drop goes to the top of
        // its own section.
        QTest::newRow("first header: top of the first section") << 1 << 0 << 1;
        QTest::newRow("after the last row: end of the last section") << 6 << 1 << 2;
    }

    void placeForDrop()
    {
        QFETCH(int, dropRow);
        QFETCH(int, section);
        QFETCH(int, position);
        const TaskRows rows(true, {QStringLiteral("S0"), QStringLiteral("S1")},
                            {{QStringLiteral("S0"), 2}, {QStringLiteral("S1"), 1}});
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(TaskDropValidation::placeForDrop(rows, dropRow), (RowPosition{section, position}));
    }

    void payloadRoundTrip()
    {
        // The second task has no row, and that must come back as an empty optional rather than as
        // row 0, which would be a real place.
        const QByteArray data = TaskDragPayload::encodeTasks(
            {{7, QStringLiteral("id-7")}, {std::nullopt, QStringLiteral("x")}});
        const auto tasks = TaskDragPayload::decodeTasks(data);
        // QCOMPARE leaves the method when it fails, so the at() calls below are not reached with
        // too few tasks.
        QCOMPARE(tasks.size(), 2);
        QCOMPARE(tasks.at(0).row, std::optional<int>(7));
        QCOMPARE(tasks.at(0).identifier, QStringLiteral("id-7"));
        QVERIFY(!tasks.at(1).row);
        // Bytes that can't be decoded give an empty list, the same as a drag without tasks.
        QVERIFY(TaskDragPayload::decodeTasks("not cbor").isEmpty());
    }

    void textLines()
    {
        // The dash and the circle are stripped as list marks, blank lines are dropped and the
        // spaces around Bread are trimmed, which leaves three titles.
        QCOMPARE(
            TaskDragPayload::subtaskTitlesFromText({QStringLiteral("- Milk\n◯ Eggs\n\n  Bread ")}),
            (QStringList{QStringLiteral("Milk"), QStringLiteral("Eggs"), QStringLiteral("Bread")}));
        // Pasted lines are trimmed too, but empty ones are kept. The carriage return and the line
        // feed each end a line, so "\r\n" yields one empty entry and the line of blanks yields the
        // other.
        QCOMPARE(TaskDragPayload::pasteLines(QStringLiteral("a\r\n \t\n b ")),
                 (QStringList{QStringLiteral("a"), QString(), QString(), QStringLiteral("b")}));
    }
};

JV_TEST_MAIN(TestTaskDropRules)
#include "tst_taskdroprules.moc"
