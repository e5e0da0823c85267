// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "ComputeFixture.h"
#include "compute/BoardColumns.h"
#include "model/DateTexts.h"
#include "model/JVFormatter.h"
#include "model/ModelUtils.h"
#include "platform/DateFormatter.h"

using namespace jv;
using namespace jv::test;

namespace {

// Wednesday 25 March 2026, 10:30.
const QDateTime kNow = local(2026, 3, 25, 10, 30);

// Turns a space-separated literal into the list a test expects, and runs of spaces add no empty
// entries. A title that holds a space, such as "No Due Date", cannot go through here, so those
// lists are spelled out in the rows.
QStringList split(const char *ids)
{
    return QString::fromLatin1(ids).split(u' ', Qt::SkipEmptyParts);
}

QStringList titles(const QList<BoardColumn> &columns)
{
    QStringList result;
    for (const BoardColumn &column : columns)
        result.append(column.title);
    return result;
}

// Returns the identifiers under the first column with this title. A missing column gives a marker
// string instead of an empty list, so a test that expects an empty column fails when the column is
// not there at all.
QStringList itemsOf(const QList<BoardColumn> &columns, const QString &title)
{
    for (const BoardColumn &column : columns) {
        if (column.title == title)
            return identifiers(column.items);
    }
    return {QStringLiteral("<no column>")};
}

// One task for each rule of the date board, seen from 25 March: overdue, later today, the first
// moment of tomorrow, five days ahead, undated and completed. futureFive shares its day with
// inFive and differs by the flag set below, which keeps it out of Later.
QList<JVItem> dateTasks()
{
    QList<JVItem> tasks = {
        task(QStringLiteral("yesterday"), secs(2026, 3, 24, 9)),
        task(QStringLiteral("tonight"), secs(2026, 3, 25, 23)),
        task(QStringLiteral("midnight"), secs(2026, 3, 26)),
        task(QStringLiteral("inFive"), secs(2026, 3, 30, 9)),
        task(QStringLiteral("futureFive"), secs(2026, 3, 30, 12)),
        task(QStringLiteral("undated")),
        completedTask(QStringLiteral("doneToday"), secs(2026, 3, 25, 8), secs(2026, 3, 28)),
        completedTask(QStringLiteral("doneYesterday"), secs(2026, 3, 24, 8)),
    };
    // Index 4 is futureFive, so a task inserted before it in the list would move the flag to
    // another one.
    tasks[4].isFutureRecurring = true;
    return tasks;
}

// Expected titles go through the localization lookup too, so they hold no fixed English text.
// daysLater(5) puts 5 in the place of %i.
QString daysLater(int n)
{
    return localizedWithNumber("%i Days later", n);
}

// Makes one item for each identifier, in the order given, so the position of a name in the string
// is its index in the array. With isTask false the items are calendar events with both times zero.
QList<JVItem> named(const char *ids, bool isTask = true)
{
    QList<JVItem> items;
    for (const QString &id : split(ids)) {
        items.append(isTask ? task(id) : calendarEvent(id, 0, 0));
    }
    return items;
}

// Walks the column with its own iterators, which is a different way to read it than the lists from
// toList() and refs() that identifiers() takes.
QStringList identifiersOf(const BoardItems &items)
{
    QStringList result;
    for (const JVItem &item : items)
        result.append(item.identifier);
    return result;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot named without it. QFETCH finds a column by name and needs the exact type given to
// addColumn, so a change to one has to be made in both.
class TestBoardColumns : public QObject
{
    Q_OBJECT

private slots:
    void dateBoard_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("showCompleted");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("today");
        QTest::addColumn<QStringList>("later");
        // These two columns close the board whatever the number of days, so each row adds them
        // after its day columns.
        const QStringList fixed = {localized("Later"), localized("No Due Date")};
        QTest::newRow("two days (the default)")
            << 2 << false << QStringList{localized("Today"), localized("Tomorrow")} + fixed
            << split("yesterday tonight") << split("inFive");
        // doneToday shows under Today although its last argument is 28 March, so its completion
        // places it and not that later date. doneYesterday is in none of the expected columns,
        // even with completed tasks shown.
        QTest::newRow("with completed: today's completions in Today")
            << 2 << true << QStringList{localized("Today"), localized("Tomorrow")} + fixed
            << split("yesterday tonight doneToday") << split("inFive");
        // With a single day column there is no Tomorrow, and the midnight task of 26 March moves
        // to Later.
        QTest::newRow("one day: tomorrow is later")
            << 1 << false << QStringList{localized("Today")} + fixed << split("yesterday tonight")
            << split("midnight inFive");
        QStringList ten = {localized("Today"), localized("Tomorrow")};
        // Today and Tomorrow have names of their own and count as days 0 and 1, so n runs from 2
        // to 9 and the list reaches ten titles.
        for (int n = 2; n <= 9; ++n)
            ten.append(daysLater(n));
        // Ten days reach up to 3 April, so 30 March gets its own column and Later is left empty.
        // The future occurrence appears here but not in Later when the board is shorter.
        QTest::newRow("ten days: future occurrences in their day")
            << 10 << false << ten + fixed << split("yesterday tonight") << QStringList{};
        QTest::newRow("zero is held to one day")
            << 0 << false << QStringList{localized("Today")} + fixed << split("yesterday tonight")
            << split("midnight inFive");
        // The setting is clamped at both ends: 25 gives the same columns as 10, and 0 above gives
        // the same as 1.
        QTest::newRow("25 is held to ten days")
            << 25 << false << ten + fixed << split("yesterday tonight") << QStringList{};
    }

    void dateBoard()
    {
        QFETCH(int, days);
        QFETCH(bool, showCompleted);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, today);
        QFETCH(QStringList, later);
        ComputeWorld world(kNow);
        world.set(QStringLiteral("boardDateDays"), days);
        const QList<BoardColumn> columns =
            BoardColumns::boardColumns(dateTasks(), plainList(), 10, showCompleted);
        // The leading colons are needed because the fetched variable titles hides the helper
        // function of that name.
        QCOMPARE(::titles(columns), titles);
        QCOMPARE(itemsOf(columns, localized("Today")), today);
        QCOMPARE(itemsOf(columns, localized("Later")), later);
        QCOMPARE(itemsOf(columns, localized("No Due Date")), split("undated"));
        // Rows with 0 or 1 day have no Tomorrow column, and itemsOf would return its marker for
        // them.
        if (days >= 2)
            QCOMPARE(itemsOf(columns, localized("Tomorrow")), split("midnight"));
        if (days >= 10) {
            // 30 March is five days after 25 March. Both tasks of that day are expected in time
            // order, 9:00 before 12:00.
            QCOMPARE(itemsOf(columns, daysLater(5)), split("inFive futureFive"));
            QVERIFY(itemsOf(columns, daysLater(9)).isEmpty());
        }
        // Day columns carry their date; Later and No Due Date do not.
        const DateFormatter &subtitle = JVFormatter::shared().todayOneLineDateFormatter();
        // The last two columns are Later and No Due Date, so the loop stops before them. Column k
        // stands for 25 March plus k days: k = 0 is the 25th and k = 5 the 30th.
        for (qsizetype k = 0; k < columns.size() - 2; ++k)
            QCOMPARE(columns.at(k).subtitle, subtitle.string(local(2026, 3, 25).addDays(k)));
        QVERIFY(!columns.at(columns.size() - 2).subtitle);
        QVERIFY(!columns.last().subtitle);
    }

    void dateBoardHidesEmptyColumns()
    {
        ComputeWorld world(kNow);
        world.set(QStringLiteral("boardDateHideEmpty"), true);
        // With hiding on, even Today goes when it has no items, so a board without tasks has no
        // columns at all.
        QVERIFY(BoardColumns::boardColumns({}, plainList(), 10, false).isEmpty());
        const QList<BoardColumn> columns =
            BoardColumns::boardColumns({task(QStringLiteral("undated"))}, plainList(), 10, false);
        QCOMPARE(::titles(columns), QStringList{localized("No Due Date")});
    }

    void dateBoardEvents_data()
    {
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<bool>("separate");
        QTest::addColumn<bool>("showCompleted");
        QTest::addColumn<bool>("showDeclined");
        QTest::addColumn<QStringList>("today");
        QTest::addColumn<QStringList>("tomorrow");
        // breakfast ended at 9:00, before the 10:30 of kNow, and is left out. late runs from 22:00
        // to 1:00, so it belongs to both days and is expected under Today and Tomorrow.
        QTest::newRow("events after the tasks, past ones gone")
            << 12 << true << false << true << split("tonightTask declined late")
            << split("midnightTask late");
        QTest::newRow("events first with order 11")
            << 11 << true << false << true << split("declined late tonightTask")
            << split("late midnightTask");
        QTest::newRow("events first with order 15")
            << 15 << true << false << true << split("declined late tonightTask")
            << split("late midnightTask");
        // Without separation the order follows time: 14:00, 22:00, then the task at 23:00.
        // Tomorrow starts with late because its start at 22:00 the evening before comes ahead of
        // the midnight task.
        QTest::newRow("sorted together when not kept apart")
            << 11 << false << false << true << split("declined late tonightTask")
            << split("late midnightTask");
        // Showing completed tasks also keeps events that are over, so breakfast returns, first
        // among the events because it starts at 8:00.
        QTest::newRow("past events stay with completed tasks shown")
            << 12 << true << true << true << split("tonightTask breakfast declined late")
            << split("midnightTask late");
        QTest::newRow("declined events hidden")
            << 12 << true << false << false << split("tonightTask late")
            << split("midnightTask late");
    }

    void dateBoardEvents()
    {
        QFETCH(int, sortOrder);
        QFETCH(bool, separate);
        QFETCH(bool, showCompleted);
        QFETCH(bool, showDeclined);
        QFETCH(QStringList, today);
        QFETCH(QStringList, tomorrow);
        ComputeWorld world(kNow);
        world.set(QStringLiteral("v3SortOrder"), sortOrder);
        world.set(QStringLiteral("v3SeparateCalendarEvents"), separate);
        world.set(QStringLiteral("showDeclinedEvents"), showDeclined);
        // The anchor is the start of the day in kNow, and the events set next cover that day and
        // the first hour of the following one.
        world.services->anchor = local(2026, 3, 25);
        world.services->events = {
            calendarEvent(QStringLiteral("breakfast"), secs(2026, 3, 25, 8), secs(2026, 3, 25, 9)),
            calendarEvent(QStringLiteral("late"), secs(2026, 3, 25, 22), secs(2026, 3, 26, 1)),
            calendarEvent(QStringLiteral("declined"), secs(2026, 3, 25, 14), secs(2026, 3, 25, 15)),
        };
        // Index 2 is the event named declined, so the flag depends on the order of the list above.
        world.services->events[2].isDeclinedEvent = true;
        List list = plainList();
        list.showCalendars = true;
        const QList<JVItem> tasks = {task(QStringLiteral("tonightTask"), secs(2026, 3, 25, 23)),
                                     task(QStringLiteral("midnightTask"), secs(2026, 3, 26))};
        const QList<BoardColumn> columns =
            BoardColumns::boardColumns(tasks, list, 10, showCompleted);
        QCOMPARE(itemsOf(columns, localized("Today")), today);
        QCOMPARE(itemsOf(columns, localized("Tomorrow")), tomorrow);
        // A list that does not show calendars never gets events.
        list.showCalendars.reset();
        QCOMPARE(
            itemsOf(BoardColumns::boardColumns(tasks, list, 10, showCompleted), localized("Today")),
            split("tonightTask"));
    }

    void priorityBoard_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("hideEmpty");
        QTest::addColumn<QStringList>("titles");
        const QString high = localized("High Priority");
        const QString mid = localized("Mid Priority");
        const QString low = localized("Low Priority");
        const QString none = localized("No Priority");
        QTest::newRow("high to none") << 0 << false << QStringList{high, mid, low, none};
        QTest::newRow("none to high") << 1 << false << QStringList{none, low, mid, high};
        QTest::newRow("none, then high to low") << 2 << false << QStringList{none, high, mid, low};
        // A stored value outside 0 to 2 falls back to the order of type 0.
        QTest::newRow("unknown order") << 7 << false << QStringList{high, mid, low, none};
        // No Priority is hidden here, which proves that neither doneYesterday nor the future
        // occurrence was put in it. The item checks in the test rule them out of the other three
        // columns.
        QTest::newRow("empty columns hidden") << 0 << true << QStringList{high, mid, low};
    }

    void priorityBoard()
    {
        QFETCH(int, type);
        QFETCH(bool, hideEmpty);
        QFETCH(QStringList, titles);
        ComputeWorld world(kNow);
        world.set(QStringLiteral("boardPriorityType"), type);
        world.set(QStringLiteral("boardPriorityHideEmpty"), hideEmpty);
        QList<JVItem> tasks;
        // The values sit on the edges of the groups: 1 and 4 are high, 5 alone is mid, 6 and 9 are
        // low.
        for (int p : {1, 4, 5, 6, 9}) {
            tasks.append(task(QStringLiteral("p%1").arg(p), secs(2026, 3, 26)));
            tasks.last().priority = p;
        }
        tasks.append(completedTask(QStringLiteral("doneYesterday"), secs(2026, 3, 24)));
        tasks.append(task(QStringLiteral("future"), secs(2026, 3, 30)));
        tasks.last().isFutureRecurring = true;
        // Completed tasks are shown in this call, so doneYesterday is absent because it was
        // completed before today and not because completed tasks are hidden.
        const QList<BoardColumn> columns = BoardColumns::boardColumns(tasks, plainList(), 11, true);
        QCOMPARE(::titles(columns), titles);
        QCOMPARE(itemsOf(columns, localized("High Priority")), split("p1 p4"));
        QCOMPARE(itemsOf(columns, localized("Mid Priority")), split("p5"));
        QCOMPARE(itemsOf(columns, localized("Low Priority")), split("p6 p9"));
    }

    void listBoard_data()
    {
        // The optional tells a list that names nothing (no value) from one that names an empty
        // set. Rows wrap their values in Named so that the stored type matches this column and the
        // QFETCH in the test.
        QTest::addColumn<std::optional<QStringList>>("named");
        QTest::addColumn<bool>("exclude");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QStringList>("titles");
        using Named = std::optional<QStringList>;
        QTest::newRow("every list in order")
            << Named() << false << false << split("Home Errands Work");
        // The names are given as L2 L1 but the columns come out as L1 L2, so the order is the
        // store's and not that of the filter.
        QTest::newRow("named lists, in the list order")
            << Named(split("L2 L1")) << false << false << split("Home Errands");
        QTest::newRow("named lists left out")
            << Named(split("L2 L1")) << true << false << split("Work");
        // An empty set of names depends on the type of list: a single list shows its own column,
        // while the filter in the next row shows every list.
        QTest::newRow("a single list names none: its own")
            << Named(QStringList{}) << false << true << split("Home");
        QTest::newRow("another list naming none: all")
            << Named(QStringList{}) << false << false << split("Home Errands Work");
    }

    void listBoard()
    {
        QFETCH(std::optional<QStringList>, named);
        QFETCH(bool, exclude);
        QFETCH(bool, single);
        QFETCH(QStringList, titles);
        ComputeWorld world(kNow);
        world.store->order = split("L1 L2 L3");
        world.services->titles = {{QStringLiteral("L1"), QStringLiteral("Home")},
                                  {QStringLiteral("L2"), QStringLiteral("Errands")},
                                  {QStringLiteral("L3"), QStringLiteral("Work")}};
        List list = plainList();
        list.type = single ? ListType::Single : ListType::NewFilter;
        list.reminderCalendars = named;
        list.excludeLists = exclude;
        JVItem work = task(QStringLiteral("w"), secs(2026, 3, 26));
        work.calendarJVIdentifier = QStringLiteral("L3");
        const QList<JVItem> tasks = {work, task(QStringLiteral("h"), secs(2026, 3, 26))};
        const QList<BoardColumn> columns = BoardColumns::boardColumns(tasks, list, 12, false);
        QCOMPARE(::titles(columns), titles);
        // The rows that leave L3 out have no Work column to look into.
        if (titles.contains(QStringLiteral("Work")))
            QCOMPARE(itemsOf(columns, QStringLiteral("Work")), split("w"));

        // The setting changes in the same world, so the board built next has to read it again and
        // not keep the value of the first call.
        world.set(QStringLiteral("boardListHideEmpty"), true);
        const QList<BoardColumn> compact = BoardColumns::boardColumns(tasks, list, 12, false);
        for (const BoardColumn &column : compact)
            QVERIFY(!column.items.isEmpty());
    }

    void tagBoard_data()
    {
        QTest::addColumn<bool>("noTagsFirst");
        QTest::addColumn<bool>("hideEmpty");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("No Tags last") << false << false
                                      << QStringList{QStringLiteral("#a"), QStringLiteral("#b"),
                                                     QStringLiteral("#c"), localized("No Tags")};
        QTest::newRow("No Tags first") << true << false
                                       << QStringList{localized("No Tags"), QStringLiteral("#a"),
                                                      QStringLiteral("#b"), QStringLiteral("#c")};
        // #c is the tag no task carries, so it is the one column that goes.
        QTest::newRow("empty tags hidden")
            << false << true
            << QStringList{QStringLiteral("#a"), QStringLiteral("#b"), localized("No Tags")};
    }

    void tagBoard()
    {
        QFETCH(bool, noTagsFirst);
        QFETCH(bool, hideEmpty);
        QFETCH(QStringList, titles);
        ComputeWorld world(kNow);
        world.set(QStringLiteral("boardNoTagsFirst"), noTagsFirst);
        world.set(QStringLiteral("boardTagHideEmpty"), hideEmpty);
        QList<JVItem> tasks = {task(QStringLiteral("both")), task(QStringLiteral("onlyB")),
                               task(QStringLiteral("plain"))};
        // The tags are found in the text of a task, in the title here and in the notes of the next
        // one. A task with two tags appears in both columns, and the columns follow the order of
        // list.tags and not the order in the title.
        tasks[0].title = QStringLiteral("#b and #a");
        tasks[1].notes = QStringLiteral("note #b");
        List list = plainList();
        list.tags = QStringList{QStringLiteral("#a"), QStringLiteral("#b"), QStringLiteral("#c")};
        const QList<BoardColumn> columns = BoardColumns::boardColumns(tasks, list, 13, false);
        QCOMPARE(::titles(columns), titles);
        QCOMPARE(itemsOf(columns, QStringLiteral("#a")), split("both"));
        QCOMPARE(itemsOf(columns, QStringLiteral("#b")), split("both onlyB"));
        QCOMPARE(itemsOf(columns, localized("No Tags")), split("plain"));
    }

    // With no tags to make columns from, the board still has its No Tags column, and the tasks
    // keep the order they were given in.
    void tagBoardWithoutTags()
    {
        ComputeWorld world(kNow);
        world.set(QStringLiteral("tagType"), 5); // accepts no tag from quick actions or lists
        world.set(QStringLiteral("v3Tags"), QVariantList{});
        const QList<JVItem> tasks = {task(QStringLiteral("a")), task(QStringLiteral("b"))};
        const QList<BoardColumn> columns =
            BoardColumns::boardColumns(tasks, plainList(), 13, false);
        QCOMPARE(::titles(columns), QStringList{localized("No Tags")});
        QCOMPARE(itemsOf(columns, localized("No Tags")), split("a b"));
    }

    // A column reads its items in place, in the arrays it shares with the list and the other
    // columns: positions name tasks, then the events after them; a column that edits its rows
    // gets a list of its own, and the arrays the others read stay as they were.
    void itemsInPlace_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QList<qsizetype>>("positions");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("tasks in a new order") << false << QList<qsizetype>{2, 0} << split("c a");
        // The three tasks take positions 0 to 2, so the events x and y are 3 and 4, and {3, 1, 4}
        // reads x, b, y. Events and tasks may alternate in a column.
        QTest::newRow("events after the tasks")
            << false << QList<qsizetype>{3, 1, 4} << split("x b y");
        QTest::newRow("none") << false << QList<qsizetype>{} << QStringList{};
        // The positions are not used in this row, because the test builds the column from the task
        // list alone.
        QTest::newRow("a whole list, shared") << true << QList<qsizetype>{} << split("a b c");
    }

    void itemsInPlace()
    {
        QFETCH(bool, whole);
        QFETCH(QList<qsizetype>, positions);
        QFETCH(QStringList, shown);
        const QList<JVItem> tasks = named("a b c");
        BoardItems items =
            whole ? BoardItems(tasks) : BoardItems(tasks, named("x y", false), positions);
        QCOMPARE(identifiersOf(items), shown);
        QCOMPARE(identifiers(items.toList()), shown);
        QCOMPARE(identifiers(items.refs()), shown);
        QCOMPARE(items.size(), shown.size());
        // An empty column has no first or last item to read, and no row to edit below.
        if (shown.isEmpty())
            return;
        QCOMPARE(items.first().identifier, shown.first());
        QCOMPARE(items.at(shown.size() - 1).identifier, shown.last());

        // The column's own rows, edited: neither its earlier copy nor the arrays change, and a
        // row read after the column took its rows is the row edited.
        const BoardItems before = items;
        QList<JVItem> &own = items.owned();
        // The pointer is taken after owned(), so it must lead into the column's own list. If at()
        // still read the shared array, the edit on the next line would not show through it.
        const JVItem *read = &items.at(0);
        own.first().title = QStringLiteral("edited");
        QCOMPARE(read->title, QStringLiteral("edited"));
        // Appending may move the rows in memory, so neither own nor read is used past this point.
        items << task(QStringLiteral("added"));
        QCOMPARE(items.first().title, QStringLiteral("edited"));
        QCOMPARE(identifiersOf(items), shown + QStringList{QStringLiteral("added")});
        QVERIFY(before.first().title != QStringLiteral("edited"));
        QCOMPARE(identifiersOf(before), shown);
        QVERIFY(items != before);
        // The identifiers would reveal a row added to the original array, and the title check
        // after them would reveal an edited one.
        QCOMPARE(identifiers(tasks), split("a b c"));
        QVERIFY(tasks.first().title != QStringLiteral("edited"));
    }

    // Every item of the board, column after column: the same items whether the columns share
    // their arrays (positions are joined) or not (the items are copied).
    void joinedColumns_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QList<QList<qsizetype>>>("columns");
        QTest::addColumn<QStringList>("joined");
        QTest::newRow("shared arrays")
            << true << QList<QList<qsizetype>>{{1, 3}, {}, {0, 2}} << split("b x a c");
        // The number in front is the index of the column an item came from. Column 1 is empty, so
        // no expected name starts with 1.
        QTest::newRow("arrays of their own")
            << false << QList<QList<qsizetype>>{{1, 3}, {}, {0, 2}} << split("0b 0x 2a 2c");
        QTest::newRow("one column") << true << QList<QList<qsizetype>>{{3, 0}} << split("x a");
        QTest::newRow("empty columns") << true << QList<QList<qsizetype>>{{}, {}} << QStringList{};
    }

    void joinedColumns()
    {
        QFETCH(bool, shared);
        QFETCH(QList<QList<qsizetype>>, columns);
        QFETCH(QStringList, joined);
        const QList<JVItem> tasks = named("a b c");
        const QList<JVItem> events = named("x", false);
        QList<BoardItems> items;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            if (shared) {
                items.append(BoardItems(tasks, events, columns.at(c)));
                continue;
            }
            // Arrays of their own, their items named after the column.
            const QString prefix = QString::number(c);
            // The list is a copy, and renaming its items detaches it from tasks and events, so
            // each column ends up with arrays that no other column shares.
            QList<JVItem> own = tasks + events;
            for (JVItem &item : own)
                item.identifier.prepend(prefix);
            // The first part holds the three tasks and the rest the event, which keeps the
            // positions valid: 3 still means x.
            items.append(
                BoardItems(own.mid(0, tasks.size()), own.mid(tasks.size()), columns.at(c)));
        }
        // The parts point at elements of items, so that list has to be complete before the
        // addresses are taken and must not grow while they are in use.
        QList<const BoardItems *> parts;
        for (const BoardItems &column : std::as_const(items))
            parts.append(&column);
        const BoardItems all = BoardItems::joined(parts);
        QCOMPARE(identifiersOf(all), joined);
        // Equal to the columns' items copied one after the other.
        QList<JVItem> copied;
        // This builds the expected result the plain way. It has to equal the joined one whether or
        // not the columns shared their arrays.
        for (const BoardItems &column : std::as_const(items))
            copied += column.toList();
        QVERIFY(all == BoardItems(copied));
    }

    // What the board made of its items last time stands only for the same items: the same
    // task array at the same positions, events equal in every field (those the records'
    // equality leaves out included).
    void sameItems_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("same");
        QTest::newRow("the same arrays") << QString() << true;
        QTest::newRow("events made again, equal") << QStringLiteral("events") << true;
        QTest::newRow("another position") << QStringLiteral("positions") << false;
        QTest::newRow("a task retitled in a new array") << QStringLiteral("title") << false;
        QTest::newRow("an event's modification date") << QStringLiteral("modified") << false;
        QTest::newRow("an event's tags") << QStringLiteral("tags") << false;
        QTest::newRow("an event's creation date") << QStringLiteral("created") << false;
        QTest::newRow("an event's title") << QStringLiteral("eventTitle") << false;
    }

    void sameItems()
    {
        QFETCH(QString, change);
        QFETCH(bool, same);
        const QList<JVItem> tasks = named("a b c");
        const QList<JVItem> events = named("x y", false);
        // Tasks are 0 to 2 and events 3 and 4, so the column reads c, x, a, y. Every item changed
        // below is at one of these positions; b is the one item not shown.
        const QList<qsizetype> positions{2, 3, 0, 4};
        const BoardItems before(tasks, events, positions);
        // These copies share their data with the originals until one is written to. In the row
        // without a change, the second column is therefore built on the very same task array.
        QList<JVItem> newTasks = tasks;
        QList<JVItem> newEvents = events;
        QList<qsizetype> newPositions = positions;
        // An empty change matches no branch and leaves all three lists as they were. Each other
        // value alters one thing, so a failing row names the difference that was missed.
        if (change == u"events")
            newEvents = named("x y", false);
        else if (change == u"positions")
            newPositions[0] = 1;
        else if (change == u"title")
            newTasks[2].title = QStringLiteral("changed");
        else if (change == u"modified")
            newEvents[1].modifiedDateInt += 60;
        else if (change == u"tags")
            newEvents[1].remindersTags = QStringList{QStringLiteral("work")};
        else if (change == u"created")
            newEvents[1].creationDate += 1.5;
        else if (change == u"eventTitle")
            newEvents[0].title = QStringLiteral("changed");
        const BoardItems after(newTasks, newEvents, newPositions);
        QCOMPARE(after.sameItemsAs(before), same);
        // The comparison must give the same answer from either side.
        QCOMPARE(before.sameItemsAs(after), same);
        // Same items must also be equal. The reverse is not tested, since equality ignores some of
        // the fields changed above.
        if (same)
            QVERIFY(after == before);
    }

    void noBoard()
    {
        ComputeWorld world(kNow);
        const QList<JVItem> tasks = {task(QStringLiteral("a"), secs(2026, 3, 26))};
        // Views 10 to 13 are the date, priority, list and tag boards. 9 and 14 lie just outside
        // that range, and the task passed in shows that the view, not a lack of tasks, leaves the
        // result empty.
        for (int view : {0, 1, 3, 9, 14})
            QVERIFY(BoardColumns::boardColumns(tasks, plainList(), view, false).isEmpty());
        // Without a current day, the date and priority boards return no columns instead of columns
        // for a wrong day.
        world.clearToday();
        QVERIFY(BoardColumns::boardColumns(tasks, plainList(), 10, false).isEmpty());
        QVERIFY(BoardColumns::boardColumns(tasks, plainList(), 11, false).isEmpty());
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated moc code has to be included
// here, after the class, for the test to link.
JV_TEST_MAIN(TestBoardColumns)
#include "tst_boardcolumns.moc"
