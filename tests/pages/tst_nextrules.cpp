// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "model/JVUser.h"
#include "pages/FocusPeriod.h"
#include "pages/GoalsDocument.h"
#include "pages/NextEntries.h"
#include "platform/DateConversion.h"

#include <QTest>

using namespace jv;
using namespace jv::test;

Q_DECLARE_METATYPE(QList<jv::Subtask>)

namespace {

// Without a title the identifier serves as the title, so most tables need to name a list only
// once. offeredLists() passes titles explicitly to get two lists with the same one.
List list(const QString &id, ListType type, const QString &title = {})
{
    List made;
    made.identifier = id;
    made.title = title.isEmpty() ? id : title;
    made.type = type;
    return made;
}

// Identifier, external identifier and title are all the same string, so a test can recognise an
// item by any of them. Passing false for isTask makes an item that is not a task, such as the
// "event" in theNextTaskOfEachEntry().
JVItem task(const QString &id, bool completed = false, bool pending = false, bool isTask = true)
{
    JVItem item;
    item.isTask = isTask;
    item.identifier = id;
    item.externalIdentifier = id;
    item.title = id;
    item.isCompleted = completed;
    item.pendingComplete = pending;
    return item;
}

QList<Subtask> subtasks(const QString &names)
{
    // "a B c": capitals are completed.
    QList<Subtask> result;
    // The case carries the state: "a X b" gives a open, x completed and b open, with the titles
    // stored in lower case. An empty string gives an empty list, since empty parts are skipped.
    for (const QString &name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        result << Subtask(name.toLower(), name != name.toLower());
    return result;
}

// The reverse of subtasks(): completed titles are written in capitals again, so order and state
// can be compared as one short string.
QString titles(const QList<Subtask> &list)
{
    QStringList names;
    for (const Subtask &subtask : list)
        names << (subtask.completed ? subtask.title.toUpper() : subtask.title);
    return names.join(QLatin1Char(' '));
}

// Holds only two of the five keys a default entry has. The tables use it for stored entries that
// count as valid without the other three.
QVariantMap entry(const QString &id, int view)
{
    return {{"identifier", id}, {"view", view}};
}

} // namespace

// The Next page's and the goals' rules without a window: the stored entries' repair, the next
// task of each entry, the card's menu, the focus clock, the settings' reorder and the goal keys.
class TestNextRules : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetProcessState(); }

    void repairOfTheStoredEntries_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QVariant>("written"); // invalid: nothing is written
        const QList<List> lists;               // the table's lists are set in the test
        // What is written when no usable entry is stored. It names A because the first two lists
        // in the test, a folder and a blank one, can't serve as an entry.
        const QVariantMap defaultEntry{{"identifier", "A"},
                                       {"view", 1},
                                       {"followListOrder", false},
                                       {"ignoreSubtasks", false},
                                       {"isSingle", false}};
        QTest::newRow("none stored: one entry for the first list, view 1")
            << QVariant() << true << QVariant(QVariantList{defaultEntry});
        // A value of the wrong shape is treated like a missing one and replaced by the default
        // entry, not kept and not reported.
        QTest::newRow("not an array of dictionaries counts as none")
            << QVariant(QVariantList{1, 2}) << true << QVariant(QVariantList{defaultEntry});
        // The entry that stays is written back as it was, without the three missing keys being
        // filled in.
        QTest::newRow("a deleted list's entry goes")
            << QVariant(QVariantList{entry("A", 0), entry("GONE", 2)}) << true
            << QVariant(QVariantList{entry("A", 0)});
        // B is a filter and not a plain list, and it is still a valid target for an entry.
        QTest::newRow("only valid entries: nothing written")
            << QVariant(QVariantList{entry("A", 2), entry("B", 3)}) << true << QVariant();
        // Before the lists are loaded, a list that isn't there yet can't be told from a deleted
        // one. Writing at that moment could drop good entries, so the repair has to hold back.
        QTest::newRow("nothing loaded yet writes nothing")
            << QVariant(QVariantList{entry("A", 0), entry("GONE", 2)}) << false << QVariant();
        QTest::newRow("nothing loaded yet, none stored: nothing written")
            << QVariant() << false << QVariant();
    }
    void repairOfTheStoredEntries()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, loaded);
        QFETCH(QVariant, written);
        // The folder and the blank list come first on purpose, so that simply taking the first
        // list would fail the rows that expect A.
        const QList<List> lists = {list("F", ListType::Folder), list("S", ListType::Blank),
                                   list("A", ListType::Single), list("B", ListType::NewFilter)};
        const auto repaired = NextEntries::repairedEntries(stored, lists, loaded);
        // An empty optional means that there is nothing to write, which is different from writing
        // an empty list.
        QCOMPARE(repaired.has_value(), written.isValid());
        if (repaired)
            QCOMPARE(QVariant(*repaired), written);
    }

    void theNextTaskOfEachEntry()
    {
        const QList<List> lists = {list("A", ListType::Single), list("B", ListType::Single)};
        // A holds one item for each reason to be passed over, namely not a task, completed and
        // pending, before its two open tasks. B has nothing open at all.
        const QHash<QString, QList<JVItem>> tasks = {
            {"A",
             {task("event", false, false, false), task("done", true), task("pending", false, true),
              task("first"), task("second")}},
            {"B", {task("closed", true)}}};
        // A list without an item table gives nullopt rather than an empty list.
        const auto tasksFor = [&](const QString &id) -> std::optional<QList<JVItem>> {
            if (!tasks.contains(id))
                return std::nullopt;
            return tasks.value(id);
        };
        const auto inOrder = [](const QList<JVItem> &items, const List &, int view) {
            // The week view reads the list backwards, so the two views differ.
            QList<JVItem> ordered = items;
            if (view == 2)
                std::reverse(ordered.begin(), ordered.end());
            return std::optional(ordered);
        };
        // The second value of each entry is the task it showed before. Nullopt marks entries that
        // have not been computed yet.
        QList<NextEntry> entries = {{entry("A", 0), std::nullopt},
                                    {entry("A", 2), std::nullopt},
                                    {entry("B", 1), std::nullopt},
                                    {entry("GONE", 1), std::nullopt},
                                    {QVariantMap{{"view", 1}}, std::nullopt}};
        QList<int> changed;
        QList<NextEntry> next = NextEntries::computeCurrentItems({.entries = entries,
                                                                  .lists = lists,
                                                                  .tasksForList = tasksFor,
                                                                  .sectioned = inOrder,
                                                                  .completed = {},
                                                                  .changed = &changed});
        QCOMPARE(next.size(), 3); // the gone list and the entry without identifier drop out
        // View 0 reads A forwards, passes over event, done and pending, and stops at "first".
        QCOMPARE(next.at(0).item->identifier, QStringLiteral("first"));
        // View 2 reads the same list backwards, so "second" is the first open task it meets.
        QCOMPARE(next.at(1).item->identifier, QStringLiteral("second"));
        QVERIFY(!next.at(2).item); // only completed tasks: no task
        // The indexes count the rows of the result, not those of the input. Row 2 had no task
        // before and has none now, so it doesn't count as changed.
        QCOMPARE(changed, QList<int>({0, 1}));

        // The same again: nothing changed.
        changed.clear();
        // The previous result goes in as the entries. Its items are what the new ones are compared
        // with, so the same tasks must report no change.
        next = NextEntries::computeCurrentItems({.entries = next,
                                                 .lists = lists,
                                                 .tasksForList = tasksFor,
                                                 .sectioned = inOrder,
                                                 .completed = {},
                                                 .changed = &changed});
        QVERIFY(changed.isEmpty());
        // Just completed by the page: still on its row, marked pending.
        next = NextEntries::computeCurrentItems({.entries = next,
                                                 .lists = lists,
                                                 .tasksForList = tasksFor,
                                                 .sectioned = inOrder,
                                                 .completed = {"first"},
                                                 .changed = &changed});
        QCOMPARE(next.at(0).item->identifier, QStringLiteral("first"));
        // The task list still holds "first" as open. The pending mark comes only from its
        // identifier being in the completed set.
        QVERIFY(next.at(0).item->pendingComplete);
        // The row shows the same task as before, yet it is reported, because the pending mark
        // counts as a change too. Row 1 with "second" is not affected.
        QCOMPARE(changed, QList<int>({0}));
    }

    void menuTexts_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QTime>("due");
        QTest::addColumn<QTime>("target");
        // The target is normally the next full hour after now, 14:00 at 13:20. A task already due
        // at that hour would not move, so it gets the hour after, 15:00.
        QTest::newRow("13:20, due 14:00: 15:00") << QTime(13, 20) << QTime(14, 0) << QTime(15, 0);
        // A due time earlier in the day has no influence; the target is counted from now.
        QTest::newRow("13:20, due 10:00: 14:00") << QTime(13, 20) << QTime(10, 0) << QTime(14, 0);
        QTest::newRow("13:59, undated: 14:00") << QTime(13, 59) << QTime() << QTime(14, 0);
    }
    void menuTexts()
    {
        QFETCH(QTime, now);
        QFETCH(QTime, due);
        QFETCH(QTime, target);
        const QDate day(2026, 3, 2);
        // An invalid time in the table stands for a task without a due date.
        const std::optional<QDateTime> dueDate =
            due.isValid() ? std::optional(QDateTime(day, due)) : std::nullopt;
        QCOMPARE(NextEntries::nextHourTarget(QDateTime(day, now), dueDate), QDateTime(day, target));
    }

    void priorityItems_data()
    {
        QTest::addColumn<int>("priority");
        QTest::addColumn<bool>("exchange");
        QTest::addColumn<QString>("mark"); // empty: no item
        QTest::addColumn<int>("target");
        // The steps go down one level at a time: 1 to 5, 5 to 9, 9 to none. The mark shown is that
        // of the level to be set, not of the current one.
        QTest::newRow("1: !! sets 5") << 1 << false << "!!" << 5;
        QTest::newRow("5: ! sets 9") << 5 << false << "!" << 9;
        QTest::newRow("9: bullet sets 0") << 9 << false << "\u2022" << 0;
        QTest::newRow("none: no item") << 0 << false << "" << 0;
        // For Exchange there is no step in between: 1 goes straight to 0, and 5 offers no item.
        QTest::newRow("Exchange 1: bullet sets 0") << 1 << true << "\u2022" << 0;
        QTest::newRow("Exchange 5: no item") << 5 << true << "" << 0;
    }
    void priorityItems()
    {
        QFETCH(int, priority);
        QFETCH(bool, exchange);
        QFETCH(QString, mark);
        QFETCH(int, target);
        const auto step = NextEntries::priorityStep(priority, exchange);
        // An empty mark in the table means that no item is expected, and the target column is then
        // not looked at.
        QCOMPARE(step.has_value(), !mark.isEmpty());
        if (step) {
            QCOMPARE(step->mark, mark);
            QCOMPARE(step->target, target);
        }
    }

    void subtaskMoves_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("last");
        // The first open subtask is the one that moves. In "a b c" it is a, which goes behind b
        // for "next" and behind c for "last".
        QTest::newRow("a b c") << "a b c"
                               << "b a c"
                               << "b c a";
        // Completed subtasks come to the front and the move counts only the open ones: the open a,
        // b, c become b, a, c behind the X.
        QTest::newRow("a X b c") << "a X b c"
                                 << "X b a c"
                                 << "X b c a";
        // With two open subtasks both commands give the same order.
        QTest::newRow("a X b") << "a X b"
                               << "X b a"
                               << "X b a";
        // With a single open subtask there is nothing to change places with, so both functions
        // return nothing and the expected text is empty.
        QTest::newRow("one open: no move") << "A b"
                                           << ""
                                           << "";
    }
    void subtaskMoves()
    {
        QFETCH(QString, before);
        QFETCH(QString, next);
        QFETCH(QString, last);
        QString moved;
        const auto toNext = NextEntries::moveSubtaskToNext(subtasks(before), &moved);
        QCOMPARE(toNext ? titles(*toNext) : QString(), next);
        const auto toLast = NextEntries::moveSubtaskToLast(subtasks(before), &moved);
        QCOMPARE(toLast ? titles(*toLast) : QString(), last);
        // Both functions report the title of the subtask they moved. The second call overwrites
        // the first one's, so this checks moveSubtaskToLast(); for "a X b c" it is "a".
        if (toLast)
            QCOMPARE(moved, subtasks(before).at(before.startsWith("A") ? 1 : 0).title);
    }

    void focusClock_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("rest");
        // 3725 seconds are 1 hour, 2 minutes and 5 seconds, split into "01:02" and "05".
        QTest::newRow("3725 s") << qint64(3725) << "01:02"
                                << "05";
        // Hours go on past two digits and do not turn into days: 360,000 / 3,600 = 100.
        QTest::newRow("360,000 s") << qint64(360000) << "100:00"
                                   << "00";
        // Minutes are cut off and not rounded, so 59 seconds still show as "00:00".
        QTest::newRow("59 s") << qint64(59) << "00:00"
                              << "59";
    }
    void focusClock()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, clock);
        QFETCH(QString, rest);
        const auto [shown, remaining] = FocusPeriod::elapsedTimeStrings(seconds);
        QCOMPARE(shown, clock);
        QCOMPARE(remaining, rest);
    }

    // Checks the map stored for one action of a focus period: its time is in reference seconds,
    // and the list's title comes from the item.
    void actionRecords()
    {
        JVItem item = task("T-1");
        item.title = QStringLiteral("Write");
        item.calendarTitle = QStringLiteral("Work");
        const QDateTime now(QDate(2026, 3, 1), QTime(9, 5, 27));
        const QVariantMap record = NextEntries::actionRecord("complete", item, now, "Draft");
        QCOMPARE(record.value("type").toString(), QStringLiteral("complete"));
        QCOMPARE(record.value("time").toLongLong(), toReferenceSeconds(now));
        QCOMPARE(record.value("calendarTitle").toString(), QStringLiteral("Work"));
        QCOMPARE(record.value("subtaskTitle").toString(), QStringLiteral("Draft"));
        // Without a subtask the key is left out altogether instead of being stored with an empty
        // text.
        QVERIFY(!NextEntries::actionRecord("defer", item, now).contains("subtaskTitle"));
    }

    void settingsReorder_data()
    {
        QTest::addColumn<QList<int>>("from");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("after");
        // The target row is counted before the move. Rows 0 and 1 go above E3, and because they
        // leave two places free they end up at 1 and 2. They keep their order among themselves.
        QTest::newRow("rows 0 and 1 above 3")
            << QList<int>{0, 1} << 3 << QStringList{"E2", "E0", "E1", "E3"};
        QTest::newRow("row 3 above 0") << QList<int>{3} << 0 << QStringList{"E3", "E0", "E1", "E2"};
        // Target 3 means above E3, so the moved row lands at index 2 once its old place is gone.
        QTest::newRow("first above the fourth: third")
            << QList<int>{0} << 3 << QStringList{"E1", "E2", "E0", "E3"};
        // Index 7 doesn't exist in a list of four. Such a row is ignored and the rest keeps its
        // order.
        QTest::newRow("a row past the end moves nothing")
            << QList<int>{7} << 0 << QStringList{"E0", "E1", "E2", "E3"};
    }
    void settingsReorder()
    {
        QFETCH(QList<int>, from);
        QFETCH(int, row);
        QFETCH(QStringList, after);
        QStringList items = {"E0", "E1", "E2", "E3"};
        moveRows(items, from, row);
        QCOMPARE(items, after);
    }

    void offeredLists()
    {
        // resetProcessState() has run in init(), so the default settings are registered again
        // before the lists are chosen.
        JVUser::shared().registerDefaults();
        const QList<List> lists = {list("A", ListType::Single, "Same"),
                                   list("R", ListType::Folder, "Recent Searches"),
                                   list("S1", ListType::NewFilter), list("S2", ListType::NewFilter),
                                   list("B", ListType::Single, "Same")};
        // Filled by offeredLists() in step with the returned lists. The local name hides the
        // helper titles() within this test.
        QStringList titles;
        const QList<List> offered = NextEntries::offeredLists(lists, &titles);
        QStringList ids;
        for (const List &shown : offered)
            ids << *shown.identifier;
        // The two filters are left out, while the folder "Recent Searches" stays in its place
        // between the plain lists.
        QCOMPARE(ids, QStringList({"A", "R", "B"}));
        // The second "Same" gets a trailing space, so that no two offered titles are equal even
        // though the lists share a name.
        QCOMPARE(titles, QStringList({"Same", "Recent Searches", "Same "}));
    }

    void goalKeys()
    {
        const QDateTime march(QDate(2026, 3, 9), QTime(10, 0));
        // The month has no leading zero: March is "3" and not "03". Goals already stored can be
        // found only under the same form.
        QCOMPARE(GoalsDocument::monthKey(march), QStringLiteral("3"));
        QCOMPARE(GoalsDocument::yearKey(march), QStringLiteral("2026"));
    }

    // Goals lie under "all", or under a year and then under "year" or a month number. The category
    // is the innermost key, so a rename has to reach each of these levels and keep the texts.
    void renamingACategoryMovesItsGoals()
    {
        const QVariantMap before{
            {"all", QVariantMap{{"Health", "Run"}, {"overview", "Be well"}}},
            {"2025", QVariantMap{{"year", QVariantMap{{"Health", "Swim"}, {"Career", "Ship"}}},
                                 {"12", QVariantMap{{"Health", "Walk"}}}}},
            {"2026",
             QVariantMap{{"3", QVariantMap{{"Growth", "Read"}}}, {"note", "kept as it is"}}},
            {"stray", 5}};
        // Values that are not maps where a map is expected, here "note" and "stray", must come
        // through unchanged. The same goes for the "overview" key and the other categories.
        const QVariantMap after = GoalsDocument::renamedCategory(before, "Health", "Body");
        const QVariantMap expected{
            {"all", QVariantMap{{"Body", "Run"}, {"overview", "Be well"}}},
            {"2025", QVariantMap{{"year", QVariantMap{{"Body", "Swim"}, {"Career", "Ship"}}},
                                 {"12", QVariantMap{{"Body", "Walk"}}}}},
            {"2026",
             QVariantMap{{"3", QVariantMap{{"Growth", "Read"}}}, {"note", "kept as it is"}}},
            {"stray", 5}};
        QCOMPARE(after, expected);
    }

    void editsLandUnderTheirKeys_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("category");
        QTest::addColumn<QVariantMap>("expected");
        // Categories: Health, Career. Shown: March 2026.
        QTest::newRow("month row of Career")
            << 1 << 2 << -1
            << QVariantMap{{"2026", QVariantMap{{"3", QVariantMap{{"Career", "T"}}}}}};
        QTest::newRow("year row of the overview")
            << 2 << 0 << -1
            << QVariantMap{{"2026", QVariantMap{{"year", QVariantMap{{"overview", "T"}}}}}};
        QTest::newRow("all-time Health")
            << 3 << 1 << -1 << QVariantMap{{"all", QVariantMap{{"Health", "T"}}}};
        // In the categories view the sections are spans of time and section 2 is the month. The
        // category then comes from the index, where 0 is Health.
        QTest::newRow("categories view, Health of the month")
            << 0 << 2 << 0
            << QVariantMap{{"2026", QVariantMap{{"3", QVariantMap{{"Health", "T"}}}}}};
    }
    void editsLandUnderTheirKeys()
    {
        QFETCH(int, view);
        QFETCH(int, section);
        QFETCH(int, category);
        QFETCH(QVariantMap, expected);
        const QDateTime march(QDate(2026, 3, 9), QTime(10, 0));
        const QStringList categories = {"Health", "Career"};
        // Each row runs twice, once on an empty document and once on the example that a document
        // shows when it finishes loading without data.
        for (const bool fromExample : {false, true}) {
            GoalsDocument document;
            document.finishLoading(march);
            QCOMPARE(document.isExample(), true);
            if (!fromExample)
                document.setData({});
            const auto kind = GoalsDocument::View(view);
            // The sections are built from the document's current data, as they stand before the
            // edit. In the second round that is the example.
            const QList<GoalSection> sections =
                GoalsDocument::buildRows(document.data(), kind, march, categories);
            document.applyEditedText("T", {.section = sections.at(section),
                                           .view = kind,
                                           .categoryIndex = category,
                                           .categories = categories,
                                           .selectedDate = march});
            // The first edit of the example too lands where it was written.
            QCOMPARE(document.data(), expected);
            // A single edit makes the document the user's own in both rounds.
            QVERIFY(!document.isExample());
        }
    }

    void sectionsOfTheViews()
    {
        const QDateTime march(QDate(2026, 3, 9), QTime(10, 0));
        const QVariantMap data{{"2026", QVariantMap{{"3", QVariantMap{{"Health", "Walk"}}}}}};
        const QStringList categories = {"Health", "Career", "Growth"};
        const auto month =
            GoalsDocument::buildRows(data, GoalsDocument::View::Month, march, categories);
        // One row for the overview and one for each of the three categories, including those
        // without a goal.
        QCOMPARE(month.size(), 4);
        // Row 1 is Health, the first category after the overview. The category index is -1 because
        // the row itself names the category in this view.
        QCOMPARE(GoalsDocument::goalText(month.at(1), GoalsDocument::View::Month, -1, categories),
                 QStringLiteral("Walk"));
        QCOMPARE(GoalsDocument::sectionTitle(month.at(0), GoalsDocument::View::Month), QString());
        const auto overview =
            GoalsDocument::buildRows(data, GoalsDocument::View::Categories, march, categories);
        // Three spans of time, whatever the number of categories; the year comes second and the
        // month third.
        QCOMPARE(overview.size(), 3);
        QCOMPARE(GoalsDocument::sectionTitle(overview.at(1), GoalsDocument::View::Categories),
                 QStringLiteral("2026"));
        // The month's title follows the locale, so the expected name is taken from QLocale rather
        // than written out.
        QCOMPARE(GoalsDocument::sectionTitle(overview.at(2), GoalsDocument::View::Categories),
                 QLocale().standaloneMonthName(3));
        // An index past a shortened category list reads nothing.
        QCOMPARE(
            GoalsDocument::goalText(overview.at(2), GoalsDocument::View::Categories, 7, categories),
            QString());
    }
};

JV_TEST_MAIN(TestNextRules)
#include "tst_nextrules.moc"
