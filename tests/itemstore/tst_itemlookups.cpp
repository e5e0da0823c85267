// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/EditTransactionServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/SortDescriptors.h"
#include "platform/DateConversion.h"

#include <algorithm>
#include <atomic>

using namespace jv;
using namespace jv::test;

namespace {

JVItem task(const QString &identifier, const QString &title, const QString &list = QString())
{
    JVItem item;
    item.identifier = identifier;
    item.externalIdentifier = identifier;
    item.title = title;
    item.isTask = true;
    item.calendarJVIdentifier = list;
    return item;
}

QStringList identifiers(const ItemArray &items)
{
    QStringList result;
    for (const JVItem &item : items)
        result << item.identifier;
    return result;
}

// The plain list computations, counting their calls; with `givesPositions` they also say where
// the tasks lie, as the program's list computations do.
class CountingComputations : public DefaultListComputationServices
{
public:
    QList<JVItem> tasksForList(List &list, const ItemArray &items, bool updateCounts) const override
    {
        ++calls;
        return DefaultListComputationServices::tasksForList(list, items, updateCounts);
    }
    std::optional<QList<qsizetype>> positionsForList(List &list, const ItemArray &items,
                                                     bool updateCounts) const override
    {
        if (!givesPositions)
            return std::nullopt;
        ++calls;
        QList<qsizetype> positions;
        QList<JVItem> picked;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (list.type == ListType::All ||
                (list.identifier && items.at(i).calendarJVIdentifier == *list.identifier)) {
                positions << i;
                picked << items.at(i);
            }
        }
        if (updateCounts)
            ListComputationServices::updateCounts(list, picked);
        return positions;
    }
    bool givesPositions = false;
    mutable std::atomic<int> calls = 0;
};

List singleList(const QString &identifier)
{
    List list;
    list.identifier = identifier;
    list.type = ListType::Single;
    return list;
}

} // namespace

class TestItemLookups : public QObject
{
    Q_OBJECT

    std::shared_ptr<CountingComputations> m_computations;

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void init()
    {
        ItemStoreInstances::reset();
        clearStoredSettings();
        m_computations = std::make_shared<CountingComputations>();
        ListComputationServices::install(m_computations);
        EditTransactionServices::install(nullptr);
    }

    void cleanup()
    {
        settle();
        ListComputationServices::install(nullptr);
        EditTransactionServices::install(nullptr);
    }

    void taskWithTitle()
    {
        JVDB &store = JVDB::shared();
        JVItem first = task(QStringLiteral("1"), QStringLiteral("Call"));
        JVItem second = task(QStringLiteral("2"), QStringLiteral("call"));
        JVDBTestAccess(store).published().tasksArray = {first, second};
        QCOMPARE(store.taskWithTitle(QStringLiteral("CALL"))->identifier, QStringLiteral("1"));
        JVDBTestAccess(store).published().tasksArray[1].dueDateInt = 800000000;
        QCOMPARE(store.taskWithTitle(QStringLiteral("CALL"))->identifier, QStringLiteral("2"));
        JVDBTestAccess(store).published().tasksArray[0].dueDateInt = 790000000;
        QCOMPARE(store.taskWithTitle(QStringLiteral("CALL"))->identifier, QStringLiteral("1"));
        // An open task beats a completed one; of two completed the later completion.
        JVDBTestAccess(store).published().tasksArray[0].isCompleted = true;
        QCOMPARE(store.taskWithTitle(QStringLiteral("call"))->identifier, QStringLiteral("2"));
        JVDBTestAccess(store).published().tasksArray[1].isCompleted = true;
        JVDBTestAccess(store).published().tasksArray[1].completionDateInt = 10;
        JVDBTestAccess(store).published().tasksArray[0].completionDateInt = 20;
        QCOMPARE(store.taskWithTitle(QStringLiteral("call"))->identifier, QStringLiteral("1"));
        QCOMPARE(store.taskWithTitle(QStringLiteral("Mail")), std::nullopt);
    }

    void recentlyCompletedTaskWithTitle_data()
    {
        QTest::addColumn<int>("minutesAgo");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("found");
        QTest::newRow("59 minutes ago") << 59 << "Water plants" << true;
        QTest::newRow("61 minutes ago") << 61 << "Water plants" << false;
        QTest::newRow("another case") << 5 << "water plants" << false;
    }

    void recentlyCompletedTaskWithTitle()
    {
        QFETCH(int, minutesAgo);
        QFETCH(QString, title);
        QFETCH(bool, found);
        ScopedManualClock clock(localTime(2026, 3, 15, 10, 30));
        JVDB &store = JVDB::shared();
        JVItem done = task(QStringLiteral("D"), QStringLiteral("Water plants"));
        done.isCompleted = true;
        done.completionDateInt =
            toReferenceSeconds(localTime(2026, 3, 15, 10, 30).addSecs(-60 * minutesAgo));
        JVDBTestAccess(store).published().tasksArray = {
            task(QStringLiteral("O"), QStringLiteral("Water plants")), done};
        QCOMPARE(store.recentlyCompletedTaskWithTitle(title).has_value(), found);
    }

    void removeItem_data()
    {
        QTest::addColumn<int>("futureSetting");
        QTest::addColumn<QStringList>("remaining");
        QTest::newRow("with future occurrences") << 2 << QStringList{"other"};
        QTest::newRow("setting below 0: only the task") << -1 << QStringList{"F1", "F2", "other"};
    }

    void removeItem()
    {
        QFETCH(int, futureSetting);
        QFETCH(QStringList, remaining);
        JVUser::shared().setValue(SettingsKey::recurringTasksFuture, qlonglong(futureSetting));
        JVDB &store = JVDB::shared();
        JVItem repeating = task(QStringLiteral("R"), QStringLiteral("Repeat"));
        repeating.hasRecurrenceRules = true;
        JVItem f1 = repeating;
        f1.identifier = QStringLiteral("F1");
        f1.externalIdentifier = QStringLiteral("R");
        f1.isFutureRecurring = true;
        JVItem f2 = f1;
        f2.identifier = QStringLiteral("F2");
        JVDBTestAccess(store).published().tasksArray = {
            repeating, f1, f2, task(QStringLiteral("other"), QStringLiteral("x"))};
        JVDBTestAccess(store).published().tasksInList.insert(QStringLiteral("L"), {});
        NotificationLog log;
        store.removeItem(repeating);
        QCOMPARE(identifiers(store.tasksArray()), remaining);
        QVERIFY(store.published().tasksInList.isEmpty());
        QCOMPARE(log.entries().mid(0, 2),
                 (QStringList{"tasksPublished", "RefreshListsNotification"}));

        log.clear();
        store.removeItem(task(QStringLiteral("unknown"), QString()));
        QVERIFY(log.entries().isEmpty());
    }

    void upsertItem()
    {
        JVDB &store = JVDB::shared();
        JVDBTestAccess(store).published().tasksArray = {
            task(QStringLiteral("A"), QStringLiteral("a")),
            task(QStringLiteral("B"), QStringLiteral("b"))};
        NotificationLog log;
        store.upsertItem(task(QStringLiteral("A"), QStringLiteral("a2")));
        settle();
        QCOMPARE(identifiers(store.tasksArray()), (QStringList{"A", "B"}));
        QCOMPARE(JVDBTestAccess(store).published().tasksArray.first().title, QStringLiteral("a2"));
        QCOMPARE(log.entries().mid(0, 2),
                 (QStringList{"RefreshListsNotification", "tasksPublished"}));
        store.upsertItem(task(QStringLiteral("C"), QStringLiteral("c")));
        settle();
        QCOMPARE(identifiers(store.tasksArray()), (QStringList{"A", "B", "C"}));
    }

    // A change of the published tasks made while an update is being built is kept, with the
    // update laid into it.
    void anUpdateMergesIntoTasksReplacedMeanwhile()
    {
        JVDB &store = JVDB::shared();
        const JVItem removed = task(QStringLiteral("X"), QStringLiteral("removed"));
        JVDBTestAccess(store).published().tasksArray = {
            task(QStringLiteral("A"), QStringLiteral("a")), removed};
        store.upsertItem(task(QStringLiteral("NEW"), QStringLiteral("typed")));
        store.removeItem(removed); // replaces the tasks before the update lands
        settle();
        QCOMPARE(identifiers(store.tasksArray()), (QStringList{"A", "NEW"}));
    }

    void storeObjectLookups()
    {
        JVDB &store = JVDB::shared();
        calstore::Reminder a;
        a.calendarItemIdentifier = a.calendarItemExternalIdentifier = QStringLiteral("r-a");
        a.title = QStringLiteral("Pay Rent");
        a.creationDate = localTime(2026, 3, 1, 9, 15, 30);
        calstore::Reminder b = a;
        b.calendarItemIdentifier = b.calendarItemExternalIdentifier = QStringLiteral("r-b");
        b.creationDate.reset();
        JVDBTestAccess(store).published().remindersArray = {a, b};
        QCOMPARE(store.reminderWithExternalIdentifier(QStringLiteral("r-b"))->title, a.title);
        QCOMPARE(store.reminderWithExternalIdentifier(QString()), std::nullopt);
        QCOMPARE(store
                     .reminderWithTitleAndCreationDate(QStringLiteral("pay rent"),
                                                       toReferenceSeconds(*a.creationDate))
                     ->calendarItemIdentifier,
                 QStringLiteral("r-a"));
        QCOMPARE(store.reminderWithTitleAndCreationDate(QStringLiteral("PAY RENT"), 0)
                     ->calendarItemIdentifier,
                 QStringLiteral("r-b"));
        QCOMPARE(store.reminderWithTitleAndCreationDate(QStringLiteral("pay rent"), 12),
                 std::nullopt);

        calstore::Event first;
        first.calendarItemIdentifier = QStringLiteral("ev");
        first.startDate = localTime(2026, 3, 17, 18, 30);
        first.recurrenceRules = {calstore::RecurrenceRule()};
        calstore::Event second = first;
        second.startDate = localTime(2026, 3, 24, 18, 30);
        JVDBTestAccess(store).published().calendarEventsArray = {first, second};
        JVItem shown;
        shown.startDateInt = toReferenceSeconds(second.startDate);
        QCOMPARE(store.eventOccurrenceForItem(QStringLiteral("ev"), &shown)->startDate,
                 second.startDate);
        shown.startDateInt += 60;
        QCOMPARE(store.eventOccurrenceForItem(QStringLiteral("ev"), &shown), std::nullopt);
        QCOMPARE(store.eventOccurrenceForItem(QStringLiteral("ev"), nullptr)->startDate,
                 first.startDate);
        QCOMPARE(store.eventWithIdentifier(QStringLiteral("ev"))->startDate, first.startDate);
    }

    void tasksOfAListAreCachedAndShowQueuedEdits_data()
    {
        QTest::addColumn<bool>("givesPositions");
        QTest::newRow("computations give the items") << false;
        QTest::newRow("computations give the places") << true;
    }

    void tasksOfAListAreCachedAndShowQueuedEdits()
    {
        QFETCH(bool, givesPositions);
        m_computations->givesPositions = givesPositions;
        JVDB &store = JVDB::shared();
        JVDBTestAccess(store).listsArray() = {singleList(QStringLiteral("L1")),
                                              List::folder(QStringLiteral("F"))};
        JVDBTestAccess(store).published().tasksArray = {
            task(QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("L1")),
            task(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("L1")),
            task(QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("L2")),
            task(QStringLiteral("D"), QStringLiteral("d"), QStringLiteral("L1"))};
        List l1 = JVDBTestAccess(store).listsArray().first();
        const QList<JVItem> expected = sortItemsForList(
            DefaultListComputationServices().tasksForList(l1, store.tasksArray(), false), &l1);
        QCOMPARE(identifiers(*store.tasksForListIdentifier(QStringLiteral("L1"))),
                 identifiers(expected));
        QCOMPARE(JVDBTestAccess(store).listsArray().first().count, std::optional(3));
        // The cache keeps places in the published tasks, sharing their records, when the
        // computations give them.
        const JVDB::ListTasks cached = store.published().tasksInList.value(QStringLiteral("L1"));
        QCOMPARE(cached.positions.has_value(), givesPositions);
        QCOMPARE(cached.from.isSharedWith(store.tasksArray()), givesPositions);
        // A task changed in the published array afterwards: the cache answers with the tasks
        // as it took them, as a cache of copies does.
        store.updatePublishedTasks(QStringLiteral("A"),
                                   [](JVItem &item) { item.title = QStringLiteral("changed"); });
        const QList<JVItem> again = *store.tasksForListIdentifier(QStringLiteral("L1"));
        QCOMPARE(identifiers(again), identifiers(expected));
        for (const JVItem &item : again)
            QVERIFY(item.title != QLatin1String("changed"));
        auto edit = std::make_shared<JVActionItem>(QStringLiteral("A"));
        edit->title = QStringLiteral("a edited");
        EditTransactionServices::shared().setActionItems({edit});
        const QList<JVItem> edited = *store.tasksForListIdentifier(QStringLiteral("L1"));
        const auto a = std::find_if(edited.cbegin(), edited.cend(), [](const JVItem &item) {
            return item.identifier == QLatin1String("A");
        });
        QVERIFY(a != edited.cend());
        QCOMPARE(a->title, QStringLiteral("a edited"));
        QCOMPARE(m_computations->calls.load(), 1);
        QCOMPARE(store.tasksForListIdentifier(QStringLiteral("F")), std::nullopt);
        QCOMPARE(store.tasksForListIdentifier(QStringLiteral("nothing")), std::nullopt);
    }

    // The records of the two lists asked for last are handed out again without a copy, while
    // the cache holds what they were made from.
    void theTwoListsAskedForLastShareTheirRecords()
    {
        m_computations->givesPositions = true;
        JVDB &store = JVDB::shared();
        JVDBTestAccess(store).listsArray() = {singleList(QStringLiteral("L1")),
                                              singleList(QStringLiteral("L2")),
                                              singleList(QStringLiteral("L3"))};
        JVDBTestAccess(store).published().tasksArray = {
            task(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("L1")),
            task(QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("L2")),
            task(QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("L3"))};
        const QList<JVItem> l1 = *store.tasksForListIdentifier(QStringLiteral("L1"));
        const QList<JVItem> l2 = *store.tasksForListIdentifier(QStringLiteral("L2"));
        QVERIFY(store.tasksForListIdentifier(QStringLiteral("L1"))->isSharedWith(l1));
        QVERIFY(store.tasksForListIdentifier(QStringLiteral("L2"))->isSharedWith(l2));
        // A third list: the one asked for longest ago is made again from the cache.
        QCOMPARE(identifiers(*store.tasksForListIdentifier(QStringLiteral("L3"))),
                 QStringList{"C"});
        const QList<JVItem> again = *store.tasksForListIdentifier(QStringLiteral("L1"));
        QVERIFY(!again.isSharedWith(l1));
        QCOMPARE(identifiers(again), QStringList{"A"});
        QCOMPARE(m_computations->calls.load(), 3);
        // The cache emptied and the tasks replaced: the records handed out before are not.
        JVDBTestAccess(store).published().tasksInList.clear();
        JVDBTestAccess(store).published().tasksArray = {
            task(QStringLiteral("A"), QStringLiteral("a changed"), QStringLiteral("L1"))};
        QCOMPARE(store.tasksForListIdentifier(QStringLiteral("L1"))->first().title,
                 QStringLiteral("a changed"));
    }

    void tasksOfEveryList()
    {
        JVDB &store = JVDB::shared();
        List all;
        all.identifier = QStringLiteral("ALL");
        all.type = ListType::All;
        JVDBTestAccess(store).listsArray() = {singleList(QStringLiteral("L1")),
                                              List::folder(QStringLiteral("F")), all,
                                              singleList(QStringLiteral("L2"))};
        const QList<JVItem> tasks = {task(QStringLiteral("A"), QStringLiteral("a"), "L1"),
                                     task(QStringLiteral("B"), QStringLiteral("b"), "L2")};
        const QHash<QString, QList<JVItem>> byList = store.tasksInListForAllLists(tasks);
        QCOMPARE(byList.size(), 3);
        QCOMPARE(identifiers(byList.value(QStringLiteral("L1"))), QStringList{"A"});
        QCOMPARE(identifiers(byList.value(QStringLiteral("ALL"))), (QStringList{"A", "B"}));
        JVDBTestAccess(store).compactList() = all;
        QVERIFY(store.tasksInListForAllLists(tasks).isEmpty());
        JVDBTestAccess(store).compactList().reset();

        JVDBTestAccess(store).published().tasksInList.insert(QStringLiteral("L1"), {});
        NotificationLog log;
        store.resetListCacheAndNotify();
        QVERIFY(store.published().tasksInList.isEmpty());
        QCOMPARE(log.entries().mid(0, 2),
                 (QStringList{"tasksPublished", "RefreshListsNotification"}));
    }

    void requestsDuringARecountLeaveOneMoreRun()
    {
        JVDB &store = JVDB::shared();
        JVDBTestAccess(store).listsArray() = {singleList(QStringLiteral("L1")), List::blank()};
        const QList<JVItem> first = {task(QStringLiteral("A"), QStringLiteral("a"), "L1")};
        JVDBTestAccess(store).published().tasksArray = first;
        NotificationLog log;
        store.refreshAllListCounts(first);
        for (int i = 0; i < 5; ++i)
            store.refreshAllListCounts(first);
        // The further run counts what is published when it starts.
        JVDBTestAccess(store).published().tasksArray =
            first + QList<JVItem>{task(QStringLiteral("B"), "b", "L1")};
        settle();
        QCOMPARE(m_computations->calls.load(), 2);
        QCOMPARE(log.count(QStringLiteral("RefreshListsNotification")), 2);
        QCOMPARE(JVDBTestAccess(store).listsArray().first().count, std::optional(2));
        QCOMPARE(JVDBTestAccess(store).listsArray().last().count, std::nullopt);
        QVERIFY(!store.refreshFlags().refreshAllListRunning &&
                !store.refreshFlags().refreshAllListRunAgain);

        // The URL handler's flag swallows exactly one request.
        JVDBTestAccess(store).refresh().doNotRunIfFromSearch = true;
        store.refreshAllListCounts(first);
        settle();
        QCOMPARE(m_computations->calls.load(), 2);
        store.refreshAllListCounts(first);
        settle();
        QCOMPARE(m_computations->calls.load(), 3);

        // Set by the URL handler, the flag swallows a request made while the handler runs, and
        // no request that comes after control went back to the event loop (a later tick).
        store.setDoNotRunIfFromSearch(true);
        store.refreshAllListCounts(first);
        settle();
        QCOMPARE(m_computations->calls.load(), 3);
        store.setDoNotRunIfFromSearch(true);
        settle();
        QVERIFY(!store.refreshFlags().doNotRunIfFromSearch);
        store.refreshAllListCounts(first);
        settle();
        QCOMPARE(m_computations->calls.load(), 4);

        JVUser::shared().setValue(SettingsKey::showListCount, false);
        store.refreshAllListCounts(first);
        settle();
        QCOMPARE(m_computations->calls.load(), 4);
    }
};

JV_TEST_MAIN(TestItemLookups)
#include "tst_itemlookups.moc"
