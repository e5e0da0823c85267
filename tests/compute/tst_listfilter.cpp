// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "ComputeFixture.h"
#include "compute/JVDBCalculate.h"
#include "compute/ListFilter.h"
#include "itemstore/ListComputationServices.h"

using namespace jv;
using namespace jv::test;

namespace {

// Checks which tasks ListFilter::tasksForList picks for a list, in what order, and which counts it
// leaves on the list. In the data-driven tests a _data slot supplies the list settings and the
// expected identifiers, and the slot of the same name sets up a ComputeWorld at this fixed time,
// runs the filter over a small task set and compares the identifiers in order. Smart lists join
// their condition rules, while reminder lists and built-in types go by list membership or by one
// trait of the task. Later tests reach the same filter through ListComputationServices and read
// the two counters.
const QDateTime kNow = local(2026, 3, 25, 10, 30);

JVItem titled(const char *id, const char *title, const char *list, int priority = 0)
{
    JVItem item = task(QString::fromLatin1(id));
    item.title = QString::fromLatin1(title);
    item.calendarJVIdentifier = QString::fromLatin1(list);
    item.priority = priority;
    return item;
}

// Deliberately not in identifier order: a smart list's result is sorted by identifier.
QList<JVItem> wordTasks()
{
    // Red is in t2 t3 t4, apple in t1 t3 and car in t2 t5. So red and apple share only t3, red and
    // car share only t2, and apple and car share nothing, which lets the rows tell the groupings
    // apart. Changing a title or a list here shifts the expected results of several tests.
    QList<JVItem> tasks = {
        titled("t3", "red apple", "L1", 1), titled("t1", "green apple", "L2", 3),
        titled("t2", "red car", "L1", 5),   titled("t5", "blue car", "L3", 0),
        titled("t4", "red bus", "L2", 9),
    };
    // Index 4 is t4, the only completed task. Rows that expect t4 therefore also show that
    // completed tasks pass the filter.
    tasks[4].isCompleted = true;
    tasks[4].completionDateInt = secs(2026, 3, 24);
    return tasks;
}

// Builds a text rule. The two keys are inserted only when given, because a missing order or isAnd
// is a case of its own. The connective is a QVariant so that a row can also store a value that is
// not a Boolean.
QVariantMap text(const char *word, std::optional<int> order = std::nullopt,
                 std::optional<QVariant> isAnd = std::nullopt)
{
    QVariantMap r = rule({{"type", 6}, {"text", QString::fromLatin1(word)}});
    if (order)
        r.insert(QStringLiteral("order"), *order);
    if (isAnd)
        r.insert(QStringLiteral("isAnd"), *isAnd);
    return r;
}

QStringList split(const char *ids)
{
    return QString::fromLatin1(ids).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

// QtTest runs a slot once for each row of the slot with the same name plus _data, so the two names
// must stay in step. QFETCH finds a column by its name and type, and both must match addColumn
// exactly.
class TestListFilter : public QObject
{
    Q_OBJECT

private slots:
    // isAnd joins a rule to the one before it in the list, and order ranks these joins: the lowest
    // rank is worked out first, as if bracketed. With red, apple (order 2, OR) and car (order 1,
    // AND), apple AND car comes first and is empty, so red OR nothing gives t2 t3 t4. Plain left
    // to right would give (red OR apple) AND car, which is t2 alone.
    void conditionGroups_data()
    {
        QTest::addColumn<QList<QVariantMap>>("filters");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no rules: every task") << QList<QVariantMap>{} << split("t1 t2 t3 t4 t5");
        QTest::newRow("one rule") << QList<QVariantMap>{text("red")} << split("t2 t3 t4");
        QTest::newRow("A or B") << QList<QVariantMap>{text("red"), text("apple", 1, false)}
                                << split("t1 t2 t3 t4");
        QTest::newRow("A and B: B on A's result")
            << QList<QVariantMap>{text("red"), text("apple", 1, true)} << split("t3");
        QTest::newRow("(A or B) and C")
            << QList<QVariantMap>{text("red"), text("apple", 1, false), text("car", 2, true)}
            << split("t2");
        QTest::newRow("A or (B and C)")
            << QList<QVariantMap>{text("red"), text("apple", 2, false), text("car", 1, true)}
            << split("t2 t3 t4");
        // Here isAnd holds the number 1. Read as true it would mean AND and leave only t3.
        QTest::newRow("isAnd not a Boolean is OR")
            << QList<QVariantMap>{text("red"), text("apple", 1, 1)} << split("t1 t2 t3 t4");
        // Ranks out of order still join every rule: no rule is passed over, and a smart list
        // never lets every task through for it.
        QTest::newRow("B without order joins by its connective")
            << QList<QVariantMap>{text("red"), text("apple")} << split("t1 t2 t3 t4");
        // The text "1" gives no rank, yet the rule still joins, and its Boolean isAnd still
        // counts: red AND apple is t3.
        QTest::newRow("order as text joins after the ranked rules")
            << QList<QVariantMap>{text("red"), rule({{"type", 6},
                                                     {"text", "apple"},
                                                     {"order", "1"},
                                                     {"isAnd", true}})}
            << split("t3");
        QTest::newRow("a gap in the numbers joins in rank order")
            << QList<QVariantMap>{text("red"), text("apple", 1, false), text("car", 3, true)}
            << split("t2");
        // Only the relation between ranks matters. The AND before car has the lower one, so apple
        // AND car is joined first and red is added to that empty result.
        QTest::newRow("ranks 2 and 3 join as 1 and 2")
            << QList<QVariantMap>{text("red"), text("apple", 3, false), text("car", 2, true)}
            << split("t2 t3 t4");
        QTest::newRow("the first rule's own order joins nothing")
            << QList<QVariantMap>{text("red", 1, false), text("apple", 2, true)} << split("t3");
        // The ranked OR goes first although it stands later: car OR apple is t1 t2 t3 t5, and red
        // AND that leaves t2 t3. Joined the other way round, (red AND car) OR apple would give t1
        // t2 t3.
        QTest::newRow("an unranked rule joins last")
            << QList<QVariantMap>{text("red"), text("car", std::nullopt, true),
                                  text("apple", 1, false)}
            << split("t2 t3");
        QTest::newRow("a rule that selects nothing, joined by OR")
            << QList<QVariantMap>{text("red"), rule({{"type", 42}, {"order", 1}})}
            << split("t2 t3 t4");
    }

    void conditionGroups()
    {
        QFETCH(QList<QVariantMap>, filters);
        QFETCH(QStringList, expected);
        ComputeWorld world(kNow);
        // Not const, since tasksForList can write counts into the list. The calls below pass
        // false, which leaves the counts alone, so the list can be compared with its copy
        // afterwards.
        List list = smartList(filters);
        const List before = list;
        QCOMPARE(identifiers(ListFilter::tasksForList(list, wordTasks(), false)), expected);
        // The stored rules never change, so a second evaluation agrees with the first.
        QCOMPARE(list, before);
        QCOMPARE(identifiers(ListFilter::tasksForList(list, wordTasks(), false)), expected);
    }

    void membership_data()
    {
        QTest::addColumn<List>("list");
        QTest::addColumn<QStringList>("expected");
        // L1 holds t3 and t2, L2 holds t1 and t4, and L3 holds t5. Results keep the input order t3
        // t1 t2 t5 t4, whatever the order in which the lists are named: L3 before L1 still gives
        // t3 t2 t5.
        List single = plainList();
        QTest::newRow("a reminder list") << single << split("t3 t2");
        // The row above already holds its own copy, so the variable can be changed for the next
        // row. Without an identifier there is no list to match, and every task is expected.
        single.identifier.reset();
        QTest::newRow("a reminder list without identifier") << single << split("t3 t1 t2 t5 t4");
        List all;
        all.type = ListType::All;
        QTest::newRow("no reminder lists named") << all << split("t3 t1 t2 t5 t4");
        List named = all;
        named.reminderCalendars = QStringList{QStringLiteral("L3"), QStringLiteral("L1")};
        QTest::newRow("named lists") << named << split("t3 t2 t5");
        named.excludeLists = true;
        QTest::newRow("named lists left out") << named << split("t1 t4");
        List none = all;
        none.reminderCalendars = QStringList{};
        QTest::newRow("an empty selection takes every list") << none << split("t3 t1 t2 t5 t4");
        // With no names given, excludeLists turns the result from every task to none. It does not
        // mean that nothing is left out.
        none.excludeLists = true;
        QTest::newRow("an empty exclusion takes none") << none << QStringList{};
        List typeless;
        typeless.reminderCalendars = QStringList{QStringLiteral("L2")};
        QTest::newRow("no type") << typeless << split("t1 t4");
        List smart = smartList({});
        smart.reminderCalendars = QStringList{QStringLiteral("L2")};
        QTest::newRow("a smart list's own lists") << smart << split("t1 t4");
    }

    void membership()
    {
        QFETCH(List, list);
        QFETCH(QStringList, expected);
        ComputeWorld world(kNow);
        QCOMPARE(identifiers(ListFilter::tasksForList(list, wordTasks())), expected);
    }

    void builtInTypes_data()
    {
        // The type travels as an int and is turned back with listTypeFromRaw in the test, so that
        // conversion is covered as well.
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("expected");
        // At 10:30 only the task of yesterday and the one at 09:00 count. The all-day task is due
        // at 00:00 today, which is earlier than now but still not overdue, and the two completed
        // tasks are left out although they were due on 23 March. The other types below do take
        // completed tasks.
        QTest::newRow("overdue: before now, never exactly today's start")
            << int(ListType::Overdue) << split("yesterday nine");
        QTest::newRow("recurring") << int(ListType::Recurring) << split("nine doneRepeating");
        QTest::newRow("undated") << int(ListType::Undated) << split("undated");
        QTest::newRow("scheduled")
            << int(ListType::Scheduled)
            << split("yesterday allDay nine evening doneYesterday doneRepeating");
        QTest::newRow("location") << int(ListType::Location) << split("evening");
        QTest::newRow("alert") << int(ListType::Alert) << split("allDay doneYesterday");
        QTest::newRow("all") << int(ListType::All)
                             << split("yesterday allDay nine evening undated doneYesterday "
                                      "doneRepeating");
    }

    void builtInTypes()
    {
        QFETCH(int, type);
        QFETCH(QStringList, expected);
        ComputeWorld world(kNow);
        QList<JVItem> tasks = {
            task(QStringLiteral("yesterday"), secs(2026, 3, 24, 14)),
            task(QStringLiteral("allDay"), secs(2026, 3, 25)),
            task(QStringLiteral("nine"), secs(2026, 3, 25, 9)),
            task(QStringLiteral("evening"), secs(2026, 3, 25, 18)),
            task(QStringLiteral("undated")),
            completedTask(QStringLiteral("doneYesterday"), secs(2026, 3, 24), secs(2026, 3, 23)),
            completedTask(QStringLiteral("doneRepeating"), secs(2026, 3, 24), secs(2026, 3, 23)),
        };
        // Traits are set by position: 1 is allDay, 2 nine, 3 evening, 5 doneYesterday and 6
        // doneRepeating. A task inserted in the middle of the list would move them to the wrong
        // tasks.
        tasks[1].hasTimeAlarm = true;
        tasks[2].hasRecurrenceRules = true;
        tasks[3].locationTitle = QStringLiteral("Office");
        tasks[5].hasTimeAlarm = true;
        tasks[6].hasRecurrenceRules = true;
        List list;
        list.type = listTypeFromRaw(type);
        QCOMPARE(identifiers(ListFilter::tasksForList(list, tasks)), expected);
    }

    // With no today set, even a task due on 1 March is not reported as overdue: the answer is
    // empty rather than a guess from the clock.
    void overdueNeedsToday()
    {
        ComputeWorld world(kNow);
        world.clearToday();
        List list;
        list.type = ListType::Overdue;
        QVERIFY(ListFilter::tasksForList(list, {task(QStringLiteral("old"), secs(2026, 3, 1))})
                    .isEmpty());
    }

    void recentTakesTheTenNewest()
    {
        ComputeWorld world(kNow);
        QList<JVItem> tasks;
        // 7 and 25 share no factor, so (i * 7) % 25 gives each value from 0 to 24 once: 0, 7, 14,
        // 21, 3 and so on. The ten newest are then exactly 24 down to 15, with no ties to upset
        // the order.
        for (int i = 0; i < 25; ++i) {
            JVItem item = task(QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0')));
            item.creationDate = (i * 7) % 25; // created out of order
            tasks.append(item);
        }
        // The future occurrence and the completed task below get the highest creation dates, 1000
        // and 999. If either were let in, it would stand first and fail the comparison.
        JVItem future = task(QStringLiteral("future"));
        future.creationDate = 1000;
        future.isFutureRecurring = true;
        tasks.append(future);
        tasks.append(completedTask(QStringLiteral("done"), secs(2026, 3, 24)));
        tasks.last().creationDate = 999;
        List list;
        list.type = ListType::Recent;
        const QList<JVItem> recent = ListFilter::tasksForList(list, tasks);
        QCOMPARE(recent.size(), 10);
        for (int i = 0; i < recent.size(); ++i)
            QCOMPARE(recent.at(i).creationDate, double(24 - i));
    }

    // Each field is optional, and unset differs from empty: an unset field filters nothing, while
    // an empty one may remove every task.
    void olderFields_data()
    {
        QTest::addColumn<std::optional<QStringList>>("included");
        QTest::addColumn<std::optional<QStringList>>("excluded");
        QTest::addColumn<std::optional<QStringList>>("priorities");
        QTest::addColumn<bool>("isOr");
        QTest::addColumn<QStringList>("expected");
        using Texts = std::optional<QStringList>;
        const Texts none;
        // The value must be wrapped as the exact column type, since QTest does not convert what is
        // streamed into a row.
        auto texts = [](const char *words) { return Texts(split(words)); };
        QTest::newRow("included, any case")
            << texts("RED") << none << none << false << split("t3 t2 t4");
        QTest::newRow("included, all of them")
            << texts("red car") << none << none << false << split("t2");
        QTest::newRow("included, one of them")
            << texts("red car") << none << none << true << split("t3 t2 t5 t4");
        // OR asks for at least one match, which an empty list cannot give. AND asks that no text
        // be missing, which an empty list always meets, hence the opposite result in the next row.
        QTest::newRow("included empty, OR: nothing")
            << Texts(QStringList{}) << none << none << true << QStringList{};
        QTest::newRow("included empty, AND: unchanged")
            << Texts(QStringList{}) << none << none << false << split("t3 t1 t2 t5 t4");
        // QString::contains is true for an empty text, so a bare contains would let every task
        // through here.
        QTest::newRow("an empty text is found nowhere")
            << Texts(QStringList{QString()}) << none << none << false << QStringList{};
        QTest::newRow("excluded") << none << texts("car") << none << false << split("t3 t1 t4");
        // isOr affects the included texts only. A task is still dropped for either excluded word:
        // car removes t2 and t5, apple removes t3 and t1, and t4 remains.
        QTest::newRow("excluded, joined by OR too")
            << none << texts("car apple") << none << true << split("t4");
        QTest::newRow("priorities match exactly")
            << none << none << texts("1 9") << false << split("t3 t4");
        QTest::newRow("no priorities: nothing")
            << none << none << Texts(QStringList{}) << false << QStringList{};
        // Red gives t3 t2 t4, leaving out bus removes t4, and the priorities 1 and 5 then keep
        // both t3 and t2.
        QTest::newRow("all three in order")
            << texts("red") << texts("bus") << texts("1 5") << false << split("t3 t2");
    }

    void olderFields()
    {
        QFETCH(std::optional<QStringList>, included);
        QFETCH(std::optional<QStringList>, excluded);
        QFETCH(std::optional<QStringList>, priorities);
        QFETCH(bool, isOr);
        QFETCH(QStringList, expected);
        ComputeWorld world(kNow);
        List list;
        list.type = ListType::All;
        list.includedStringArray = included;
        list.excludedStringArray = excluded;
        list.priorityStringArray = priorities;
        list.isOr = isOr;
        QCOMPARE(identifiers(ListFilter::tasksForList(list, wordTasks())), expected);
        // A smart list does not read the older fields.
        List smart = smartList({});
        smart.includedStringArray = included;
        smart.priorityStringArray = priorities;
        // All five tasks must come back in every row, even in those whose fields leave the All
        // list empty.
        QCOMPARE(ListFilter::tasksForList(smart, wordTasks()).size(), 5);
    }

    // Takes the way the item store uses, through the shared services, and must get the same answer
    // as a direct call. The services have to be installed before shared() is asked. Red AND apple
    // is t3, an open task, so the count is 1.
    void theItemStoreFiltersThroughTheRules()
    {
        ComputeWorld world(kNow);
        installListComputations();
        List list = smartList({text("red"), text("apple", 1, true)});
        QCOMPARE(
            identifiers(ListComputationServices::shared().tasksForList(list, wordTasks(), true)),
            split("t3"));
        QCOMPARE(list.count, 1);
        ListComputationServices::install(nullptr);
    }

    void counts()
    {
        ComputeWorld world(kNow);
        QList<JVItem> tasks = wordTasks();
        // A future occurrence is returned with the others but enters neither counter: of the six
        // tasks, four are counted as open, t4 as completed, and t6 not at all.
        JVItem future = task(QStringLiteral("t6"), secs(2026, 3, 30));
        future.isFutureRecurring = true;
        tasks.append(future);

        List list;
        list.type = ListType::All;
        ListFilter::tasksForList(list, tasks, false);
        QVERIFY(!list.count && !list.completedCount);
        QCOMPARE(ListFilter::tasksForList(list, tasks, true).size(), 6);
        QCOMPARE(list.count, 4);
        QCOMPARE(list.completedCount, 1);

        // Only t4 has bus in its title and it is completed, so the open count is filled in as 0.
        // The counts cover the tasks the rules selected, not the whole input.
        List smart = smartList({text("bus")});
        ListFilter::tasksForList(smart, tasks, true);
        QCOMPARE(smart.count, 0);
        QCOMPARE(smart.completedCount, 1);
    }
};

// A Q_OBJECT class defined in a .cpp needs its moc code included after the class, as on the next
// line. Without it the test does not link.
JV_TEST_MAIN(TestListFilter)
#include "tst_listfilter.moc"
