// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "../compute/ComputeFixture.h"
#include "compute/JVDBCalculate.h"
#include "model/JVItem.h"
#include "window/TaskListItems.h"

using namespace jv;
using namespace jv::test;

namespace {

// Wednesday 25 March 2026; the week shown starts on Sunday 22 March.
const QDateTime kNow = local(2026, 3, 25, 10, 30);
// Midnight at the start of the week. weekCut passes it both as the current date and as the date of
// the cut, so the tasks of Thursday 26, Friday 27 and the added Saturday 28 March all fall in the
// seven days from the 22nd.
const QDateTime kWeek = local(2026, 3, 22);

// The cut refers to the items by pointer into the given array, so the tasks must outlive the
// result. They come in by const reference for the same reason: the address of their array is part
// of what the tests compare. A null previous cut stands for the first cut, with nothing to build
// on.
ViewSections weekCut(const QList<JVItem> &tasks, const List &list, const ViewSections *previous)
{
    return JVDBCalculate::shared().sectionsForCurrentView(tasks, list,
                                                          {.view = 2,
                                                           .currentDate = kWeek,
                                                           .date = kWeek,
                                                           .showCompleted = false,
                                                           .moreDays = 0,
                                                           .previous = previous});
}

// Each item has its own identifier and title, so a swapped, doubled or lost item shows up in a
// comparison. The tags repeat every seven items: item 9 gets "#t2".
QList<JVItem> numberedItems(int count)
{
    QList<JVItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        JVItem item;
        item.isTask = true;
        item.identifier = QStringLiteral("task-%1").arg(i);
        item.title = QStringLiteral("Task number %1").arg(i);
        item.remindersTags = {QStringLiteral("#t%1").arg(i % 7)};
        items.append(item);
    }
    return items;
}

// Empty parts are skipped, so an empty text gives an empty list and not a list holding one empty
// string. The identifiers must not contain spaces.
QStringList split(const char *ids)
{
    return QString::fromLatin1(ids).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

// The item arrays of the shown list: the same items in the same order whether they are
// shared, copied in one go or copied in parts.
class TestTaskListItems : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds this table by its name and runs itemsOf once for each row. Sharing is expected
    // for the two rows that pick the whole array in order. "reversed" has as many items as its
    // source and still must be copied, so an equal size is not enough to share.
    void itemsOf_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<bool>("shared");
        QTest::newRow("whole array in order") << 5000 << "all" << true;
        QTest::newRow("whole short array") << 12 << "all" << true;
        QTest::newRow("reversed") << 5000 << "reversed" << false;
        QTest::newRow("every other, long") << 9001 << "even" << false;
        QTest::newRow("every other, short") << 300 << "even" << false;
        // 4096 references, the first of them at the start of the array: a run from the beginning
        // that stops one short must not be taken for the whole array.
        QTest::newRow("all but the last") << 4097 << "butLast" << false;
        QTest::newRow("none") << 100 << "none" << false;
    }

    void itemsOf()
    {
        QFETCH(int, count);
        QFETCH(QString, pick);
        QFETCH(bool, shared);
        const QList<JVItem> source = numberedItems(count);
        ItemRefs refs;
        QStringList expected;
        for (int i = 0; i < count; ++i) {
            // With 5000 items reversed, i = 0 gives index 4999 and i = 4999 gives index 0; the
            // other picks walk the array forwards.
            const int index = pick == QLatin1String("reversed") ? count - 1 - i : i;
            // "even" leaves out the odd indexes: of 300 items, 0 to 298 stay, 150 in all, and of
            // 9001 items 4501 stay. "none" skips every index and leaves both lists empty.
            if ((pick == QLatin1String("even") && index % 2) ||
                (pick == QLatin1String("butLast") && index == count - 1) ||
                pick == QLatin1String("none"))
                continue;
            // The reference points into the buffer of the source. The source is const, so nothing
            // can detach or move that buffer while the references are in use.
            refs.append(source.constData() + index);
            expected.append(source.at(index).identifier);
        }
        const QList<JVItem> items = TaskListItems::itemsOf(refs, source);
        // A copied QList shares its buffer until one side is written to, so equal data pointers
        // prove that no item was copied. Both lists are const, which keeps the comparison itself
        // from detaching one of them.
        QCOMPARE(items.constData() == source.constData(), shared);
        QStringList identifiers;
        for (const JVItem &item : items)
            identifiers.append(item.identifier);
        QCOMPARE(identifiers, expected);
        // Identifiers alone would miss a copy with lost fields, so title and tags are compared as
        // well. The identifier check before has already proved equal lengths, so refs.at(i) stays
        // in range; the first difference ends the test with its index.
        for (qsizetype i = 0; i < items.size(); ++i) {
            const JVItem &item = items.at(i);
            const JVItem &from = *refs.at(i);
            if (item.title != from.title || item.remindersTags != from.remindersTags)
                QFAIL(qPrintable(QStringLiteral("item %1 differs from its source").arg(i)));
        }
    }

    // A cut of the same items as the last one publishes the last arrays again; any other cut
    // (another array of the store, an event changed in any field, another period) publishes
    // its own items, never the kept ones.
    void aKeptCutStandsOnlyForTheSameItems_data()
    {
        // "kept" is about the array of all items, "listKept" about the array of listed tasks made
        // from it. They part in the last row, where the first array is published again while the
        // listed one has to be made anew.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("listKept");
        QTest::newRow("nothing changed") << "none" << true << true;
        QTest::newRow("the store's array published again alike") << "republished" << false << false;
        QTest::newRow("a task retitled") << "taskTitle" << false << false;
        QTest::newRow("an event retitled") << "eventTitle" << false << false;
        QTest::newRow("an event's tags changed") << "eventTags" << false << false;
        QTest::newRow("an event's date of change moved") << "eventModified" << false << false;
        QTest::newRow("an event added") << "eventAdded" << false << false;
        QTest::newRow("a task added") << "taskAdded" << false << false;
        // The cut is the same; the rows shown carry an edit not yet written.
        QTest::newRow("an edit pending over the same cut") << "pendingEdit" << true << false;
    }

    void aKeptCutStandsOnlyForTheSameItems()
    {
        QFETCH(QString, change);
        QFETCH(bool, kept);
        QFETCH(bool, listKept);
        ComputeWorld world(kNow);
        world.services->anchor = local(2026, 3, 25);
        world.services->events = {
            calendarEvent(QStringLiteral("meeting"), secs(2026, 3, 25, 14), secs(2026, 3, 25, 15)),
            calendarEvent(QStringLiteral("lunch"), secs(2026, 3, 26, 12), secs(2026, 3, 26, 13))};
        List list = plainList();
        // With calendars shown the cut holds the two events after the three tasks, which the event
        // rows of the table rely on. The listed items below leave the events out again.
        list.showCalendars = true;
        QList<JVItem> tasks = {task(QStringLiteral("thursday"), secs(2026, 3, 26, 9)),
                               task(QStringLiteral("friday"), secs(2026, 3, 27, 9)),
                               task(QStringLiteral("undated"))};

        ShownItems shown;
        // The cut passed in is a temporary, so the second cut can refer to it only through what
        // shown holds on to. firstAll keeps its own hold on the buffer until the end of the test;
        // its address therefore cannot be given to a new array, and comparing pointers later is
        // sound.
        const QList<JVItem> firstAll = shown.allItemsOf(weekCut(tasks, list, nullptr), tasks);
        const QList<JVItem> firstListed = shown.listItemsOf(firstAll);
        QCOMPARE(identifiers(firstAll), split("thursday friday undated meeting lunch"));
        QCOMPARE(identifiers(firstListed), split("thursday friday undated"));

        if (change == u"republished") {
            // Building from iterators makes a new buffer with equal items. A plain copy would
            // share the old buffer and change nothing that the test could see.
            tasks = QList<JVItem>(tasks.cbegin(), tasks.cend());
        } else if (change == u"taskTitle") {
            // Writing through the non-const operator detaches the list if its buffer is shared, so
            // items handed out earlier keep the old title.
            tasks[1].title = QStringLiteral("changed");
        } else if (change == u"taskAdded") {
            tasks.append(task(QStringLiteral("saturday"), secs(2026, 3, 28, 9)));
        } else if (change == u"eventTitle") {
            world.services->events[1].title = QStringLiteral("changed");
        } else if (change == u"eventTags") {
            world.services->events[1].remindersTags = {QStringLiteral("#changed")};
        } else if (change == u"eventModified") {
            // The stamp moves by 60 while title, tags and times stay as they were, so this row
            // shows that the stamp alone makes the event a different one.
            world.services->events[1].modifiedDateInt += 60;
        } else if (change == u"eventAdded") {
            world.services->events.append(calendarEvent(
                QStringLiteral("call"), secs(2026, 3, 27, 16), secs(2026, 3, 27, 17)));
        }
        // The last cut is handed in as the previous one, so it must be read before allItemsOf is
        // given the new cut.
        const ViewSections cut = weekCut(tasks, list, shown.lastCut());
        const QList<JVItem> all = shown.allItemsOf(cut, tasks);
        QCOMPARE(all.constData() == firstAll.constData(), kept);
        // Whatever was kept, the arrays hold what the cut shows, field for field.
        QCOMPARE(all.size(), cut.itemsArray.size());
        // The sizes were compared just before, so both lists can be read at the same index.
        for (qsizetype i = 0; i < all.size(); ++i) {
            const JVItem &item = all.at(i);
            const JVItem &from = *cut.itemsArray.at(i);
            QVERIFY2(sameFields(item, from), qPrintable(item.identifier));
        }
        // This copy shares the buffer of all. For "pendingEdit" the write to given[1] detaches it,
        // so the edit reaches neither all nor firstAll; without a write it still has the same
        // address, which lets "nothing changed" expect the kept list.
        QList<JVItem> given = all;
        if (change == u"pendingEdit")
            given[1].title = QStringLiteral("edited");
        const QList<JVItem> listed = shown.listItemsOf(given);
        QCOMPARE(listed.constData() == firstListed.constData(), listKept);
        QList<JVItem> expectedListed;
        // The expected list is worked out independently: tasks that are not future occurrences, in
        // the order given. Events drop out here, so five items become three when nothing was
        // added.
        for (const JVItem &item : std::as_const(given)) {
            if (item.isTask && !item.isFutureRecurring)
                expectedListed.append(item);
        }
        QCOMPARE(listed.size(), expectedListed.size());
        for (qsizetype i = 0; i < listed.size(); ++i)
            QVERIFY2(sameFields(listed.at(i), expectedListed.at(i)),
                     qPrintable(listed.at(i).identifier));
    }

    // The cut of a view not shown is dropped once the list's tasks are another array, so no
    // older array of the store lives on for it.
    void aKeptCutIsDroppedForOtherTasks()
    {
        ComputeWorld world(kNow);
        List list = plainList();
        QList<JVItem> tasks = {task(QStringLiteral("thursday"), secs(2026, 3, 26, 9))};
        ShownItems shown;
        // The returned array is not needed; the call is made so that shown has a cut to keep or
        // drop.
        shown.allItemsOf(weekCut(tasks, list, nullptr), tasks);
        shown.keepOnlyFor(tasks);
        QVERIFY(shown.lastCut());
        // Equal items in another buffer. As tasks is still alive, the two addresses must differ,
        // and the cut has to go although no field has changed.
        const QList<JVItem> republished(tasks.cbegin(), tasks.cend());
        shown.keepOnlyFor(republished);
        QVERIFY(!shown.lastCut());
    }
};

JV_TEST_MAIN(TestTaskListItems)
#include "tst_tasklistitems.moc"
