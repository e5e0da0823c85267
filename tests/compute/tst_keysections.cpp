// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "ComputeFixture.h"
#include "compute/KeySections.h"
#include "model/ModelUtils.h"

using namespace jv;
using namespace jv::test;

namespace {

// Wednesday, half an hour before the 11:00 meeting used below; tasks made by prioritized() fall
// due the next morning.
const QDateTime kNow = local(2026, 3, 25, 10, 30);

// Also used for section titles in the list tests, so those titles have to be single words.
QStringList split(const char *ids)
{
    return QString::fromLatin1(ids).split(u' ', Qt::SkipEmptyParts);
}

// All these tasks share one due date, so only their priority, and completion where a test sets it,
// can tell them apart.
JVItem prioritized(const char *id, int priority)
{
    JVItem item = task(QString::fromLatin1(id), secs(2026, 3, 26, 9));
    item.priority = priority;
    return item;
}

// The list carries its own sort key, which makes its own sortOrder count instead of the
// v3SortOrder setting. A test that wants the setting has to reset sorts.
List sortedBy(const char *key, int sortOrder = 10)
{
    List list = plainList({QString::fromLatin1(key)});
    list.sortOrder = sortOrder;
    return list;
}

// Section names are compared in localized form, so the expectations go through the same lookup as
// the code and hold in any language.
QStringList localizedAll(std::initializer_list<const char *> texts)
{
    QStringList result;
    for (const char *text : texts)
        result.append(localized(text));
    return result;
}

} // namespace

// Checks how KeySections divides items into named sections by priority, list, tag or title, and
// how it sorts the items inside them. A Sections result has two parts that are tested separately:
// sortedSections gives the order of the headings and sections maps each heading to its items.
// ComputeWorld supplies the settings, list order and titles that the functions read besides their
// arguments, so each test creates it first and sets what its rows depend on.
class TestKeySections : public QObject
{
    Q_OBJECT

private slots:
    // The values 4, 5 and 6 mark the edges of the bands: 1 to 4 is high, 5 alone is mid, 6 to 9 is
    // low and 0 is none. The input is mixed, so both the order of the bands and "p1 p4" within a
    // band have to come from the function.
    void priorityBands()
    {
        ComputeWorld world(kNow);
        const QList<JVItem> items = {prioritized("p6", 6), prioritized("p0", 0),
                                     prioritized("p4", 4), prioritized("p5", 5),
                                     prioritized("p9", 9), prioritized("p1", 1)};
        const Sections result = KeySections::prioritySections(items, sortedBy("priority"), 0, kNow);
        QCOMPARE(result.sortedSections,
                 localizedAll({"High Priority", "Mid Priority", "Low Priority", "No Priority"}));
        QCOMPARE(identifiers(result.sections.value(localized("High Priority"))), split("p1 p4"));
        QCOMPARE(identifiers(result.sections.value(localized("Mid Priority"))), split("p5"));
        QCOMPARE(identifiers(result.sections.value(localized("Low Priority"))), split("p6 p9"));
        QCOMPARE(identifiers(result.sections.value(localized("No Priority"))), split("p0"));
        QVERIFY(result.sortedSectionsWithDate.isEmpty());
    }

    void emptyBands()
    {
        ComputeWorld world(kNow);
        // Without a stored setting empty bands are hidden, so no items means no sections at all.
        QVERIFY(KeySections::prioritySections({}, sortedBy("priority"), 0, kNow)
                    .sortedSections.isEmpty());
        world.set(QStringLiteral("listViewHideEmptySections"), false);
        const Sections result = KeySections::prioritySections({}, sortedBy("priority"), 0, kNow);
        QCOMPARE(result.sortedSections,
                 localizedAll({"High Priority", "Mid Priority", "Low Priority", "No Priority"}));
        // Empty bands that are shown also get an entry in the map, not only a heading.
        QCOMPARE(result.sections.size(), 4);
    }

    void completedAndFutureTasks_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QStringList>("sections");
        // With both tasks of priority 5 completed and moved out, the mid band is empty and
        // disappears.
        QTest::newRow("list view: completed last, latest first")
            << 0 << localizedAll({"High Priority", "Completed"});
        QTest::newRow("day view: completed stay in their band")
            << 1 << localizedAll({"High Priority", "Mid Priority"});
    }

    // The same four tasks are laid out for view 0, the list, and view 1, the day. "future" shares
    // the high band's priority with "open" but must be missing from it in both.
    void completedAndFutureTasks()
    {
        QFETCH(int, view);
        QFETCH(QStringList, sections);
        ComputeWorld world(kNow);
        QList<JVItem> items = {prioritized("open", 2), prioritized("earlier", 5),
                               prioritized("later", 5), prioritized("future", 2)};
        items[1].isCompleted = true;
        // "earlier" was completed on the 24th and "later" on the 25th. The input has them in that
        // order, so "later earlier" proves that the section is sorted by completion, latest first.
        items[1].completionDateInt = secs(2026, 3, 24, 9);
        items[2].isCompleted = true;
        items[2].completionDateInt = secs(2026, 3, 25, 9);
        items[3].isFutureRecurring = true;
        const Sections result =
            KeySections::prioritySections(items, sortedBy("priority"), view, local(2026, 3, 25));
        QCOMPARE(result.sortedSections, sections);
        QCOMPARE(identifiers(result.sections.value(localized("High Priority"))), split("open"));
        // The day view has no Completed section, so its content is checked for the list view only.
        if (view == 0) {
            QCOMPARE(identifiers(result.sections.value(localized("Completed"))),
                     split("later earlier"));
        }
    }

    void eventsPlacedBySortOrder_data()
    {
        QTest::addColumn<int>("listOrder");
        QTest::addColumn<bool>("ownSorts");
        QTest::addColumn<bool>("eventsFirst");
        QTest::newRow("order 10: after the bands") << 10 << true << false;
        QTest::newRow("order 11: before the bands") << 11 << true << true;
        QTest::newRow("a list's own order wins over the setting") << 11 << true << true;
        // The list says 11 and the setting says 10. Since the list has no sorts of its own its 11
        // is ignored, and the events follow the bands.
        QTest::newRow("without own sorts the setting decides") << 11 << false << false;
    }

    // Order 10 puts Calendar Events after the priority bands and order 11 puts it before them. The
    // order is taken from the list when it has its own sorts and from the setting otherwise.
    void eventsPlacedBySortOrder()
    {
        QFETCH(int, listOrder);
        QFETCH(bool, ownSorts);
        QFETCH(bool, eventsFirst);
        ComputeWorld world(kNow);
        // Kept at 10 in every row, so events placed first can only be due to the list's own order
        // of 11.
        world.set(QStringLiteral("v3SortOrder"), 10);
        List list = sortedBy("priority", listOrder);
        if (!ownSorts) {
            // Without own sorts the key has to come from the setting as well, so "priority" is
            // stored there to keep the sorting itself unchanged.
            list.sorts.reset();
            world.set(QStringLiteral("v3Sorts"), QVariantList{QStringLiteral("priority")});
        }
        const QList<JVItem> items = {
            prioritized("task", 5),
            calendarEvent(QStringLiteral("meeting"), secs(2026, 3, 25, 11), secs(2026, 3, 25, 12))};
        const QStringList expected = eventsFirst
                                         ? localizedAll({"Calendar Events", "Mid Priority"})
                                         : localizedAll({"Mid Priority", "Calendar Events"});
        QCOMPARE(KeySections::prioritySections(items, list, 0, kNow).sortedSections, expected);
    }

    void listSections_data()
    {
        QTest::addColumn<bool>("hideEmpty");
        // An absent value means that the list names no particular reminder lists, so all of them
        // are candidates.
        QTest::addColumn<std::optional<QStringList>>("named");
        QTest::addColumn<bool>("single");
        QTest::addColumn<bool>("storeHasLists");
        QTest::addColumn<QStringList>("expected");
        using Named = std::optional<QStringList>;
        // "Errands" has no items and drops out. "Home" precedes "Work" although the Work task
        // comes first in the input.
        QTest::newRow("compact: only lists with items, in list order")
            << true << Named() << false << true << split("Home Work");
        QTest::newRow("full: every list, empty or not")
            << false << Named() << false << true << split("Home Errands Work");
        // The named identifiers set both the choice and the order: L3 then L1 gives Work before
        // Home, and L2 is left out.
        QTest::newRow("full: the lists a smart list names, in its order")
            << false << Named(split("L3 L1")) << false << true << split("Work Home");
        // Empty sections are switched on here, yet "Errands" does not appear: the type of the list
        // overrides the setting.
        QTest::newRow("a single reminder list is always compact")
            << false << Named() << true << true << split("Home Work");
        // With no lists to take an order from, the sections follow the items, and the Work task is
        // first in the input.
        QTest::newRow("no reminder lists: first appearance")
            << true << Named() << false << false << split("Work Home");
    }

    void listSections()
    {
        QFETCH(bool, hideEmpty);
        QFETCH(std::optional<QStringList>, named);
        QFETCH(bool, single);
        QFETCH(bool, storeHasLists);
        QFETCH(QStringList, expected);
        ComputeWorld world(kNow);
        world.set(QStringLiteral("listViewHideEmptySections"), hideEmpty);
        world.store->order = split("L1 L2 L3");
        world.services->titles = {{QStringLiteral("L1"), QStringLiteral("Home")},
                                  {QStringLiteral("L2"), QStringLiteral("Errands")},
                                  {QStringLiteral("L3"), QStringLiteral("Work")}};
        world.services->reminderLists = storeHasLists;
        JVItem work = task(QStringLiteral("w"), secs(2026, 3, 26));
        // Moves this task to L3; the other one keeps the default of task(), whose section is Home.
        work.calendarJVIdentifier = QStringLiteral("L3");
        work.calendarTitle = QStringLiteral("Work");
        const QList<JVItem> items = {work, task(QStringLiteral("h"), secs(2026, 3, 26))};
        List list = sortedBy("listOrder");
        list.type = single ? ListType::Single : ListType::NewFilter;
        list.reminderCalendars = named;
        const Sections result = KeySections::listOrderSections(items, list, 0, kNow);
        QCOMPARE(result.sortedSections, expected);
        // Whatever the order of the headings, the Work section has to hold just this task.
        QCOMPARE(identifiers(result.sections.value(QStringLiteral("Work"))), split("w"));
    }

    void tagSections_data()
    {
        QTest::addColumn<bool>("hideEmpty");
        QTest::addColumn<bool>("separateEvents");
        QTest::addColumn<QStringList>("expected");
        // Sorted by tag first, the task with both tags comes first and opens its section.
        QTest::newRow("sections as the tags fall, No Tags last")
            << true << true
            << QStringList{QStringLiteral("#a, #b"), QStringLiteral("#a"), localized("No Tags"),
                           localized("Calendar Events")};
        // Each tag of the list gets a heading in list order, including "#c", which no item
        // carries. The combination "#a, #b" follows, and "#a" is not listed a second time although
        // it has items.
        QTest::newRow("empty tags first, then the runs")
            << false << true << QStringList{QStringLiteral("#a"), QStringLiteral("#b"),
                                            QStringLiteral("#c"), QStringLiteral("#a, #b"),
                                            localized("No Tags"), localized("Calendar Events")};
        // The event carries "#a", so it moves into that section and the heading Calendar Events
        // goes away.
        QTest::newRow("events join the tag sections")
            << true << false
            << QStringList{QStringLiteral("#a, #b"), QStringLiteral("#a"), localized("No Tags")};
    }

    void tagSections()
    {
        QFETCH(bool, hideEmpty);
        QFETCH(bool, separateEvents);
        QFETCH(QStringList, expected);
        ComputeWorld world(kNow);
        world.set(QStringLiteral("listViewHideEmptySections"), hideEmpty);
        world.set(QStringLiteral("v3SeparateCalendarEvents"), separateEvents);
        QList<JVItem> items = {
            task(QStringLiteral("none")), task(QStringLiteral("both")),
            task(QStringLiteral("onlyA")), task(QStringLiteral("homework")),
            calendarEvent(QStringLiteral("party"), secs(2026, 3, 25, 20), secs(2026, 3, 25, 23))};
        // The tags stand in the title as #b, then #a, but the section is called "#a, #b": the
        // heading does not follow the order of the text.
        items[1].title = QStringLiteral("plan #b and #a");
        // Only the notes hold the tag here, so notes have to be searched as well as titles.
        items[2].notes = QStringLiteral("#a");
        items[3].title = QStringLiteral("#about the tags"); // not the tag #a
        items[4].title = QStringLiteral("party #a");
        List list = sortedBy("tag");
        list.tags = QStringList{QStringLiteral("#a"), QStringLiteral("#b"), QStringLiteral("#c")};
        const Sections result = KeySections::tagSections(items, list, 0, kNow);
        QCOMPARE(result.sortedSections, expected);
        QCOMPARE(identifiers(result.sections.value(QStringLiteral("#a, #b"))), split("both"));
        QStringList onlyA = identifiers(result.sections.value(QStringLiteral("#a")));
        // The order of the task and the event within the section is left open, so the identifiers
        // are sorted before they are compared.
        std::sort(onlyA.begin(), onlyA.end());
        QCOMPARE(onlyA, separateEvents ? split("onlyA") : split("onlyA party"));
        // "homework" belongs here because "#about" merely begins with the letters of "#a"; tags
        // match as whole words, not as prefixes.
        QCOMPARE(identifiers(result.sections.value(localized("No Tags"))), split("homework none"));
    }

    void titleSections_data()
    {
        QTest::addColumn<bool>("separateEvents");
        QTest::addColumn<bool>("separateCompleted");
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<bool>("onlyEvents");
        QTest::addColumn<QStringList>("expected");
        // The count tells apart a section that exists from a heading without an entry in the map,
        // which is marked by -1.
        QTest::addColumn<int>("untitled"); // items in the untitled section; -1: no entry
        const QString untitled;
        // With nothing split off all 4 items stay together, even the future recurring task.
        QTest::newRow("nothing split off: one section with everything")
            << false << false << 10 << false << QStringList{untitled} << 4;
        // The event and the completed task move to their own sections and the future recurring
        // task is left out, so of 4 items only "open" remains untitled.
        QTest::newRow("events after the untitled section with order 10")
            << true << true << 10 << false
            << QStringList{untitled, localized("Calendar Events"), localized("Completed")} << 1;
        // 13 behaves like 11 in the row further down: an order other than 10 moves the events to
        // the front.
        QTest::newRow("events first otherwise")
            << true << true << 13 << false
            << QStringList{localized("Calendar Events"), untitled, localized("Completed")} << 1;
        // The untitled heading is still listed although no item belongs to it, so a caller must
        // expect a name in sortedSections without an entry in the map.
        QTest::newRow("only events, order 10")
            << true << false << 10 << true << QStringList{untitled, localized("Calendar Events")}
            << -1;
        QTest::newRow("only events, order 11")
            << true << false << 11 << true << QStringList{localized("Calendar Events"), untitled}
            << -1;
        // Calendar Events gets its section here even though events are not set to be separate, and
        // order 11 does not move it to the front as it does when they are.
        QTest::newRow("completed split off, events in first-seen order")
            << false << true << 11 << false
            << QStringList{untitled, localized("Calendar Events"), localized("Completed")} << 1;
    }

    void titleSections()
    {
        QFETCH(bool, separateEvents);
        QFETCH(bool, separateCompleted);
        QFETCH(int, sortOrder);
        QFETCH(bool, onlyEvents);
        QFETCH(QStringList, expected);
        QFETCH(int, untitled);
        ComputeWorld world(kNow);
        world.set(QStringLiteral("v3SeparateCalendarEvents"), separateEvents);
        world.set(QStringLiteral("separateCompleted"), separateCompleted);
        // The setting and the list below receive the same order, so the rows hold whichever of the
        // two is read.
        world.set(QStringLiteral("v3SortOrder"), sortOrder);
        QList<JVItem> items = {
            calendarEvent(QStringLiteral("meeting"), secs(2026, 3, 25, 11), secs(2026, 3, 25, 12)),
            completedTask(QStringLiteral("done"), secs(2026, 3, 24)), task(QStringLiteral("open")),
            task(QStringLiteral("future"), secs(2026, 3, 30))};
        items[3].isFutureRecurring = true;
        // The first item is the meeting, so the list shrinks to that one event.
        if (onlyEvents)
            items = {items.first()};
        List list = plainList();
        list.sorts = QStringList{QStringLiteral("alphabetA")};
        list.sortOrder = sortOrder;
        const Sections result = KeySections::titleSections(items, list, 0);
        QCOMPARE(result.sortedSections, expected);
        // value() would return an empty list both for a missing entry and for an empty one, so the
        // missing entry is checked with contains().
        if (untitled < 0)
            QVERIFY(!result.sections.contains(QString()));
        else
            QCOMPARE(result.sections.value(QString()).size(), untitled);
    }

    // Completed is normally left as it arrives, since it has an order of its own. It is sorted
    // only if the list has both a completed rule and its own sorts; either one missing keeps "b
    // a".
    void sortSectionItems_data()
    {
        QTest::addColumn<QList<QVariantMap>>("filters");
        QTest::addColumn<bool>("ownSorts");
        QTest::addColumn<QStringList>("completed");
        QTest::newRow("Completed keeps its order") << QList<QVariantMap>{} << true << split("b a");
        QTest::newRow("a completed rule and own sorts: sorted")
            << QList<QVariantMap>{rule({{"type", 9}})} << true << split("a b");
        QTest::newRow("a completed rule without own sorts: kept")
            << QList<QVariantMap>{rule({{"type", 9}})} << false << split("b a");
    }

    void sortSectionItems()
    {
        QFETCH(QList<QVariantMap>, filters);
        QFETCH(bool, ownSorts);
        QFETCH(QStringList, completed);
        ComputeWorld world(kNow);
        // Gives the rows without own sorts a key to use, so "other" is sorted in every row and
        // only Completed differs.
        world.set(QStringLiteral("v3Sorts"), QVariantList{QStringLiteral("alphabetA")});
        List list = smartList(filters);
        if (ownSorts)
            list.sorts = QStringList{QStringLiteral("alphabetA")};
        // Both sections start in reverse alphabetical order, so a section that was sorted can be
        // told from one that was left alone.
        const SectionMap sections = {
            {localized("Completed"), {task(QStringLiteral("b")), task(QStringLiteral("a"))}},
            {QStringLiteral("other"), {task(QStringLiteral("d")), task(QStringLiteral("c"))}}};
        const SectionMap sorted = KeySections::sortSectionItems(sections, list);
        QCOMPARE(identifiers(sorted.value(localized("Completed"))), completed);
        // The exception covers Completed only: any other section goes from "d c" to "c d" in each
        // row.
        QCOMPARE(identifiers(sorted.value(QStringLiteral("other"))), split("c d"));
    }
};

// The moc source included next defines the meta-object through which Qt Test finds the slots, and
// it has to come after the class it describes.
JV_TEST_MAIN(TestKeySections)
#include "tst_keysections.moc"
