// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/SettingsKeys.h"

#include "itemstore/JVData.h"
#include "itemstore/SortDescriptors.h"
#include "model/ItemStoreServices.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "model/List.h"
#include "model/PerItemData.h"

#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>
#include <numeric>

using namespace jv;

namespace {

// The store's list order as the sort descriptors read it.
class OrderedStore : public DefaultItemStoreServices
{
public:
    // Tests assign this directly, also after the store has been installed: the services and
    // m_store share one object, so the next listOrder() call returns the new value.
    QStringList order;
    QStringList listOrder() const override { return order; }
};

// Builds a task whose identifier, external identifier and title are the same text, so a test can
// name an item once, find it by ids() and key its manual place by the same word. Tests overwrite
// the fields they are about.
JVItem item(const char *identifier)
{
    JVItem result;
    result.identifier = QString::fromLatin1(identifier);
    result.externalIdentifier = result.identifier;
    result.title = result.identifier;
    result.isTask = true;
    result.calendarJVIdentifier = QStringLiteral("L1");
    return result;
}

// Reduces items to their identifiers, so an expected order can be written as a short word list and
// a failed comparison prints readable names.
QStringList ids(const QList<JVItem> &items)
{
    QStringList result;
    for (const JVItem &i : items)
        result.append(i.identifier);
    return result;
}

// Turns "b a c" into a three-entry list. SkipEmptyParts makes an empty text an empty list, not a
// list holding one empty string.
QStringList split(const char *text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

// The optional carries a distinction the tests rely on: std::nullopt is a list with no sort order
// of its own, while an engaged but empty QStringList is an order of its own that holds no keys.
List listWithSorts(const std::optional<QStringList> &sorts)
{
    List list;
    list.identifier = QStringLiteral("L1");
    list.sorts = sorts;
    return list;
}

} // namespace

// Data-driven tests of the sort descriptors, from key strings through single comparisons to whole
// sorts and kept sorts. The code under test reads process-wide state (settings, installed
// services, current tags, default locale), so init() and cleanup() bracket each data row and no
// row may count on what an earlier one left.
class TestSortDescriptors : public QObject
{
    Q_OBJECT

private:
    // Shared with the installed services, so changing order through this pointer changes what the
    // descriptors read.
    std::shared_ptr<OrderedStore> m_store;

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    // Qt Test runs this before each data row, not just once per test function, so a row starts
    // with an empty list order and no current tags.
    void init()
    {
        m_store = std::make_shared<OrderedStore>();
        ItemStoreServices::install(m_store);
        JVData::shared().setCurrentTagsArray({});
    }

    // Runs after each row, also one that failed halfway, which is why the resetting is done here
    // and not at the end of the tests.
    void cleanup()
    {
        // These are the five settings the tests write. A test that writes another one has to add
        // it here, or the value leaks into the rows that follow.
        for (const SettingsKey key :
             {SettingsKey::v3Sorts, SettingsKey::v3CaseSensitive, SettingsKey::jorvaneData,
              SettingsKey::readRemindersTags, SettingsKey::timedFirst})
            JVUser::shared().remove(key);
        ItemStoreServices::install(nullptr);
        // The kept-sort test switches the default locale, and title collation depends on it.
        QLocale::setDefault(QLocale::c());
    }

    // The expected lists spell out the fallback: the list's own order wins, then the stored one,
    // then a built-in order of four keys. After that createdTimeA and alphabetA are appended
    // unless already present, so sorting ends on the same two tie-breakers.
    void sortKeys_data()
    {
        QTest::addColumn<std::optional<QStringList>>("sorts");
        // An invalid QVariant in this column means that nothing is stored for the row.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("expected");
        using Sorts = std::optional<QStringList>;
        // The stored "priority" must not show up in the result: an empty order of its own still
        // counts as an order and shuts out the stored one.
        QTest::newRow("an empty list of its own: creation and title only")
            << Sorts(QStringList{}) << QVariant(QVariantList{QStringLiteral("priority")})
            << split("createdTimeA alphabetA");
        QTest::newRow("the user's order") << Sorts() << QVariant(QVariantList{"priority"})
                                          << split("priority createdTimeA alphabetA");
        // A plain string where a list belongs is ignored as a whole, not read as a one-key order;
        // otherwise the result would start with priority alone.
        QTest::newRow("a stored order that is no list")
            << Sorts() << QVariant(QStringLiteral("priority"))
            << split("dateA priority listOrder sort createdTimeA alphabetA");
        // The check for an existing key compares whole key names, so createdTimeB does not stand
        // in for createdTimeA and both end up in the result.
        QTest::newRow("descending keys do not stop the appending")
            << Sorts(split("alphabetB createdTimeB")) << QVariant()
            << split("alphabetB createdTimeB createdTimeA alphabetA");
        // Keys that are already present keep their place: alphabetA stays first and is not moved
        // to the end.
        QTest::newRow("nothing appended twice")
            << Sorts(split("alphabetA dateB createdTimeA")) << QVariant()
            << split("alphabetA dateB createdTimeA");
    }

    void sortKeys()
    {
        QFETCH(std::optional<QStringList>, sorts);
        QFETCH(QVariant, stored);
        QFETCH(QStringList, expected);
        // Rows without a stored value leave the setting untouched, which is not the same as
        // storing an invalid value.
        if (stored.isValid())
            JVUser::shared().setValue(SettingsKey::v3Sorts, stored);
        const List list = listWithSorts(sorts);
        QCOMPARE(sortKeysForList(&list), expected);
    }

    void descriptors_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("property");
        QTest::addColumn<bool>("ascending");
        // The enum travels as an int, which Qt Test can fetch and print without the enum being
        // registered as a metatype.
        QTest::addColumn<int>("comparison");
        using C = SortDescriptor::Comparison;
        // The key doubles as the row name, so a failure names the key it belongs to.
        auto row = [](const char *key, const char *property, bool ascending, C comparison) {
            QTest::newRow(key) << QString::fromLatin1(key) << QString::fromLatin1(property)
                               << ascending << int(comparison);
        };
        row("dateA", "sortUsedDueDateInt", true, C::ZeroLast);
        // Descending turns the whole comparison round, zeros included. ZeroLast together with
        // false therefore puts undated items first, as the dateB row of comparators_data shows.
        row("dateB", "sortUsedDueDateInt", false, C::ZeroLast);
        row("priority", "priority", true, C::Priority);
        row("alertA", "alertInt", true, C::ZeroLast);
        // Unlike dateB this uses ZeroFirst: reversed by the descending direction, it leaves items
        // without an alert last in both alert orders.
        row("alertB", "alertInt", false, C::ZeroFirst);
        row("createdTimeA", "creationDate", true, C::Natural);
        row("createdTimeB", "creationDate", false, C::Natural);
        row("alphabetA", "title", true, C::Text);
        row("alphabetB", "title", false, C::Text);
        row("sort", "sort", true, C::Natural);
        row("listOrder", "calendarJVIdentifier", true, C::Position);
        row("completed", "isCompleted", true, C::Natural);
        row("completionDateA", "completionDateInt", true, C::ZeroLast);
        row("completionDateB", "completionDateInt", false, C::ZeroLast);
        // A tag order has no single property to read, as tags can stand in the title, the notes or
        // the reminders' tags, so the property is empty.
        row("tag", "", true, C::Tag);
    }

    void descriptors()
    {
        QFETCH(QString, key);
        QFETCH(QString, property);
        QFETCH(bool, ascending);
        QFETCH(int, comparison);
        // No list is passed, so this also holds that a descriptor, even the one for tags, can be
        // made without one.
        const std::optional<SortDescriptor> descriptor = sortDescriptorForKey(key, nullptr);
        QVERIFY(descriptor);
        QCOMPARE(descriptor->sortKey(), key);
        QCOMPARE(descriptor->property(), property);
        QCOMPARE(descriptor->ascending(), ascending);
        QCOMPARE(int(descriptor->comparison()), comparison);
    }

    // Key names are matched exactly, letter case included. An unknown key gives no descriptor, and
    // within a list it is passed over without stopping the keys after it.
    void unknownKeys()
    {
        QVERIFY(!sortDescriptorForKey(QStringLiteral("DateA"), nullptr));
        QVERIFY(!sortDescriptorForKey(QString(), nullptr));
        const List list = listWithSorts(split("Priority bogus alphabetB"));
        const QList<SortDescriptor> descriptors = sortDescriptorsForList(&list);
        QStringList keys;
        for (const SortDescriptor &d : descriptors)
            keys.append(d.sortKey());
        // "Priority" and "bogus" drop out, alphabetB remains, and the two tie-breakers are still
        // appended.
        QCOMPARE(keys, split("alphabetB createdTimeA alphabetA"));
    }

    void comparators_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<JVItem>>("items");
        QTest::addColumn<QStringList>("expected");
        // Makes one item per pair and lets the setter write the number into the field under test.
        // The setter is a plain function pointer, so the lambdas handed in must not capture
        // anything.
        auto valued = [](std::initializer_list<std::pair<const char *, qint64>> values,
                         void (*set)(JVItem &, qint64)) {
            QList<JVItem> result;
            for (const auto &[id, value] : values) {
                JVItem i = item(id);
                set(i, value);
                result.append(i);
            }
            return result;
        };
        const auto due = [](JVItem &i, qint64 v) { i.dueDateInt = v; };
        const auto alert = [](JVItem &i, qint64 v) { i.alertInt = v; };
        const auto priority = [](JVItem &i, qint64 v) { i.priority = int(v); };
        // Marks the item completed as well, so c0 below is a completed item with no completion
        // date, not an open one.
        const auto completion = [](JVItem &i, qint64 v) {
            i.isCompleted = true;
            i.completionDateInt = v;
        };
        // The creation date is a double. The shared quarter makes the values fractional without
        // changing their order.
        const auto created = [](JVItem &i, qint64 v) { i.creationDate = double(v) + 0.25; };
        const QList<JVItem> dates = valued({{"d100", 100}, {"none", 0}, {"d50", 50}}, due);
        QTest::newRow("dateA: undated last")
            << QStringLiteral("dateA") << dates << split("d50 d100 none");
        // The exact reverse of the dateA order: 100 before 50, with the zero moved from the end to
        // the front.
        QTest::newRow("dateB: undated first")
            << QStringLiteral("dateB") << dates << split("none d100 d50");
        const QList<JVItem> alerts = valued({{"a100", 100}, {"none", 0}, {"a50", 50}}, alert);
        QTest::newRow("alertA") << QStringLiteral("alertA") << alerts << split("a50 a100 none");
        QTest::newRow("alertB: no alert last")
            << QStringLiteral("alertB") << alerts << split("a100 a50 none");
        // Priority 0 means none and sorts behind 1, 5 and 9, although it is the smallest number.
        QTest::newRow("priority: none after 9")
            << QStringLiteral("priority")
            << valued({{"p5", 5}, {"p0", 0}, {"p1", 1}, {"p9", 9}}, priority)
            << split("p1 p5 p9 p0");
        // 0 compares as if it were 10. The input is p11, p0, p10, so p0 and p10 tie and keep their
        // order of arrival, and p11 follows.
        QTest::newRow("priority: none same as 10, before 11")
            << QStringLiteral("priority") << valued({{"p11", 11}, {"p0", 0}, {"p10", 10}}, priority)
            << split("p0 p10 p11");
        const QList<JVItem> completions =
            valued({{"c100", 100}, {"c0", 0}, {"c50", 50}}, completion);
        QTest::newRow("completionDateA")
            << QStringLiteral("completionDateA") << completions << split("c50 c100 c0");
        QTest::newRow("completionDateB")
            << QStringLiteral("completionDateB") << completions << split("c0 c100 c50");
        const QList<JVItem> creations = valued({{"t3", 3}, {"t1", 1}, {"t2", 2}}, created);
        QTest::newRow("createdTimeA")
            << QStringLiteral("createdTimeA") << creations << split("t1 t2 t3");
        QTest::newRow("createdTimeB")
            << QStringLiteral("createdTimeB") << creations << split("t3 t2 t1");
        QList<JVItem> mixed = {item("done"), item("open")};
        mixed[0].isCompleted = true;
        QTest::newRow("completed: open first")
            << QStringLiteral("completed") << mixed << split("open done");
        // comparators() sets the store's order to L2, L1. That puts inL2 before inL1 against their
        // order of arrival, and L9, which the store does not list, goes last.
        QList<JVItem> lists = {item("inL1"), item("unlisted"), item("inL2")};
        lists[1].calendarJVIdentifier = QStringLiteral("L9");
        lists[2].calendarJVIdentifier = QStringLiteral("L2");
        QTest::newRow("listOrder: by the store's order, unknown last")
            << QStringLiteral("listOrder") << lists << split("inL2 inL1 unlisted");
        // The places come from the dictionary that comparators() stores: s3 has 3, s1 has 1, and
        // the item "none" has no entry.
        QTest::newRow("sort: the stored places, none last")
            << QStringLiteral("sort") << QList<JVItem>{item("s3"), item("none"), item("s1")}
            << split("s1 s3 none");
    }

    // Sorts by one descriptor alone, without the appended tie-breakers, so equal items show
    // whether the sort is stable. Each row is sorted three ways: from a const reference or copy,
    // from a list with storage of its own, and from a list whose storage is shared.
    void comparators()
    {
        QFETCH(QString, key);
        QFETCH(QList<JVItem>, items);
        QFETCH(QStringList, expected);
        m_store->order = split("L2 L1");
        // The dictionary is keyed by external identifier, which item() sets to the same word as
        // the identifier.
        JVUser::shared().setValue(
            SettingsKey::jorvaneData,
            QVariantMap{{QStringLiteral("s3"), QVariantMap{{QStringLiteral("Sort"), 3}}},
                        {QStringLiteral("s1"), QVariantMap{{QStringLiteral("Sort"), 1}}}});
        const std::optional<SortDescriptor> descriptor = sortDescriptorForKey(key, nullptr);
        QVERIFY(descriptor);
        QCOMPARE(ids(sortItems(items, {*descriptor})), expected);
        // Sorting a list handed over moves its items; one still shared with another holder
        // leaves the other's items as they were.
        const QStringList before = ids(items);
        // Building from iterators gives this list its own storage. A plain copy would share it
        // with items, as the next case does on purpose.
        QList<JVItem> own(items.cbegin(), items.cend());
        QCOMPARE(ids(sortItems(std::move(own), {*descriptor})), expected);
        // QList copies share their data until one is written to, so sorting this one in place
        // without detaching would reorder items too. The last comparison catches that.
        QList<JVItem> shared = items;
        QCOMPARE(ids(sortItems(std::move(shared), {*descriptor})), expected);
        QCOMPARE(ids(items), before);
    }

    void titles_data()
    {
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ignoring case")
            << false << QStringLiteral("alphabetA")
            << QStringList{QStringLiteral("apple"), QStringLiteral("Banana"),
                           QStringLiteral("cherry")};
        QTest::newRow("ignoring case, descending")
            << false << QStringLiteral("alphabetB")
            << QStringList{QStringLiteral("cherry"), QStringLiteral("Banana"),
                           QStringLiteral("apple")};
        // With case respected, the capital B comes before every small letter, so Banana moves
        // ahead of apple.
        QTest::newRow("case-sensitive: capitals first")
            << true << QStringLiteral("alphabetA")
            << QStringList{QStringLiteral("Banana"), QStringLiteral("apple"),
                           QStringLiteral("cherry")};
    }

    // The identifiers play no part here; the result is read back as titles because these are what
    // the rows list.
    void titles()
    {
        QFETCH(bool, caseSensitive);
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        JVUser::shared().setValue(SettingsKey::v3CaseSensitive, caseSensitive);
        QList<JVItem> items = {item("1"), item("2"), item("3")};
        items[0].title = QStringLiteral("cherry");
        items[1].title = QStringLiteral("apple");
        items[2].title = QStringLiteral("Banana");
        const QList<JVItem> sorted = sortItems(items, {*sortDescriptorForKey(key, nullptr)});
        QStringList titles;
        for (const JVItem &i : sorted)
            titles.append(i.title);
        QCOMPARE(titles, expected);
    }

    // Items rank by where their tags stand in the list's own tag order, here #home before #work,
    // with untagged items last.
    void tags()
    {
        List list = listWithSorts(split("tag"));
        list.tags = QStringList{QStringLiteral("#home"), QStringLiteral("#work")};
        // homeOnly arrives before homeWork, so homeWork coming first in the result is no tie:
        // holding both tags ranks it ahead of holding #home alone.
        QList<JVItem> items = {item("untagged"), item("workshop"), item("homeOnly"), item("work"),
                               item("homeWork")};
        items[1].title = QStringLiteral("plan the #workshop");
        // This tag is in the notes, so the notes have to be read as well as the title.
        items[2].notes = QStringLiteral("#home");
        items[3].title = QStringLiteral("#work");
        items[4].title = QStringLiteral("#work at #home");
        // The list is passed this time, because the order of the tags comes from it.
        const std::optional<SortDescriptor> byTag =
            sortDescriptorForKey(QStringLiteral("tag"), &list);
        QVERIFY(byTag);
        // "#workshop" holds "#work": it ties with "#work" and keeps its place before it.
        QCOMPARE(ids(sortItems(items, {*byTag})),
                 split("homeWork homeOnly workshop work untagged"));
        // Checks the comparison directly in both directions: a tagged item precedes an untagged
        // one, the reverse gives the opposite sign, and the #workshop tie is exactly 0.
        QCOMPARE(byTag->compare(items[3], items[0]), -1);
        QCOMPARE(byTag->compare(items[0], items[1]), 1);
        QCOMPARE(byTag->compare(items[1], items[3]), 0);
    }

    void listSortsAreAppliedInTurn()
    {
        QList<JVItem> items;
        // Priority 1 is held by items 1 and 4, priority 5 by items 0 and 2, and item 3 has none,
        // so it goes last.
        const int priorities[] = {5, 1, 5, 0, 1};
        for (int i = 0; i < 5; ++i) {
            items.append(item(QByteArray::number(i).constData()));
            items.last().priority = priorities[i];
            // Later items were created earlier, so the appended createdTimeA reverses each tied
            // pair: 4 (6) before 1 (9), then 2 (8) before 0 (10). Without it the result would be 1
            // 4 0 2 3.
            items.last().creationDate = 10 - i;
        }
        const List list = listWithSorts(split("priority"));
        QCOMPARE(ids(sortItemsForList(items, &list)), split("4 1 2 0 3"));
        QCOMPARE(ids(sortItemsForList({}, &list)), QStringList{});
    }

    // The sort reads each value once per item, and the settings those values depend on (the
    // manual order's dictionary, "timedFirst") once per sort; it must order exactly as the
    // descriptors' own comparison does, which reads them per item.
    void tableSortAgreesWithTheComparison_data()
    {
        QTest::addColumn<QStringList>("sorts");
        QTest::addColumn<bool>("timedFirst");
        const QStringList mixed =
            split("dateB priority listOrder alertB completionDateA alphabetB");
        QTest::newRow("mixed keys") << mixed << false;
        QTest::newRow("mixed keys, timed first") << mixed << true;
        QTest::newRow("dates, timed first") << split("dateA sort alphabetA") << true;
        QTest::newRow("manual order first") << split("sort listOrder dateA") << false;
    }

    void tableSortAgreesWithTheComparison()
    {
        QFETCH(QStringList, sorts);
        QFETCH(bool, timedFirst);
        JVUser::shared().setValue(SettingsKey::timedFirst, timedFirst);
        m_store->order = split("L3 L1 L2");
        QVariantMap places;
        // A fixed seed gives the same items on each run, so a failure can be repeated. Adding or
        // reordering draws below changes all the data after them.
        QRandomGenerator random(20260325);
        QList<JVItem> items;
        for (int i = 0; i < 400; ++i) {
            JVItem it = item(QByteArray::number(i).constData());
            // Thirty titles for 400 items force many ties, so the later descriptors get to decide.
            it.title = QStringLiteral("t%1").arg(random.bounded(30));
            // Gives 0 or a whole number of days up to 4. Zero is common, as the second draw can
            // yield it too.
            it.dueDateInt = random.bounded(4) == 0 ? 0 : random.bounded(5) * 86400;
            it.priority = random.bounded(10);
            it.alertInt = random.bounded(3) * 60;
            it.isCompleted = random.bounded(5) == 0;
            it.completionDateInt = it.isCompleted ? random.bounded(3) * 3600 : 0;
            // Draws L0 to L4 while the store lists L3, L1 and L2, so some items belong to lists
            // without a position.
            it.calendarJVIdentifier = QStringLiteral("L%1").arg(random.bounded(5));
            it.creationDate = random.bounded(50);
            it.isAllDay = random.bounded(3) == 0;
            // Some events among the tasks: they have no manual place even with an entry.
            it.isTask = random.bounded(6) != 0;
            it.startDateInt = it.isTask ? 0 : random.bounded(5) * 86400;
            // About a third of the items get a manual place, and with 40 places to draw from some
            // share one.
            if (random.bounded(3) == 0)
                places.insert(it.externalIdentifier,
                              QVariantMap{{QStringLiteral("Sort"), random.bounded(40)}});
            items.append(it);
        }
        // A value that is not a map, under a key no item has: reading the whole dictionary once
        // per sort must get past such an entry.
        places.insert(QStringLiteral("not a dictionary"), 7);
        JVUser::shared().setValue(SettingsKey::jorvaneData, places);
        const List list = listWithSorts(sorts);
        const QList<SortDescriptor> descriptors = sortDescriptorsForList(&list);
        const QList<JVItem> sorted = sortItems(items, descriptors);
        // The loop below looks at neighbours alone and would not notice items that were lost.
        QCOMPARE(sorted.size(), items.size());
        // Checking neighbours is enough, since the comparison is transitive. The first descriptor
        // that tells a pair apart decides; a tie on every descriptor passes, and the order of such
        // ties is left to the test of the sorted run.
        for (qsizetype i = 1; i < sorted.size(); ++i) {
            int result = 0;
            for (const SortDescriptor &d : descriptors) {
                result = d.compare(sorted.at(i - 1), sorted.at(i));
                if (result != 0)
                    break;
            }
            QVERIFY2(result <= 0, qPrintable(sorted.at(i).identifier));
        }
    }

    // Items mostly come in the store's order with others after them: the sort keeps the run
    // in order and sorts only the rest into it. The result must be the stable sort of the
    // whole, equal items keeping the order they came in (the run's before the others').
    void aSortedRunWithOthersAfterItSortsAsAWhole_data()
    {
        QTest::addColumn<int>("runLength");
        QTest::addColumn<int>("othersLength");
        // How many different titles are drawn from: 1 makes the titles all alike, leaving the
        // three due dates to decide and many full ties.
        QTest::addColumn<int>("titles");
        QTest::newRow("all in order") << 60 << 0 << 5;
        QTest::newRow("a long run, a few after it") << 80 << 7 << 4;
        QTest::newRow("a short run, many after it") << 3 << 90 << 4;
        QTest::newRow("one alike title everywhere") << 40 << 40 << 1;
        QTest::newRow("titles all different") << 50 << 30 << 200;
        // A run of one item is sorted by itself, so the remaining 70 have to be sorted nearly from
        // scratch.
        QTest::newRow("nothing in order") << 1 << 70 << 6;
    }

    void aSortedRunWithOthersAfterItSortsAsAWhole()
    {
        QFETCH(int, runLength);
        QFETCH(int, othersLength);
        QFETCH(int, titles);
        const List list = listWithSorts(split("dateA alphabetA"));
        const QList<SortDescriptor> descriptors = sortDescriptorsForList(&list);
        QRandomGenerator random(20261229);
        // The number becomes the identifier, so the caller must pass a different one for each
        // item. Title and due date come from small ranges to produce ties.
        const auto make = [&](int i) {
            JVItem it = item(QByteArray::number(i).constData());
            it.title = QStringLiteral("t%1").arg(random.bounded(titles));
            it.dueDateInt = random.bounded(3) * 86400;
            return it;
        };
        QList<JVItem> run;
        for (int i = 0; i < runLength; ++i)
            run.append(make(i));
        // Sorting the first part alone creates the run in order; the items appended afterwards
        // stay unsorted.
        QList<JVItem> items = sortItems(run, descriptors);
        for (int i = 0; i < othersLength; ++i)
            items.append(make(runLength + i));
        // These point into the storage of items, which must not be changed from here on or the
        // pointers would dangle.
        QList<const JVItem *> pointers;
        for (const JVItem &it : std::as_const(items))
            pointers.append(&it);

        // The reference result: positions 0 to n-1 put in order by std::stable_sort with the
        // descriptors' own comparison. Equal items keep rising positions, so the run's come before
        // the others'.
        QList<qsizetype> expected(items.size());
        std::iota(expected.begin(), expected.end(), qsizetype(0));
        std::stable_sort(expected.begin(), expected.end(), [&](qsizetype a, qsizetype b) {
            for (const SortDescriptor &d : descriptors) {
                if (const int result = d.compare(items.at(a), items.at(b)); result != 0)
                    return result < 0;
            }
            // Items equal under every descriptor must compare as not less, or the comparison would
            // break the strict weak ordering that std::stable_sort requires.
            return false;
        });
        // Comparing positions, not values, also catches two equal items that changed places.
        QCOMPARE(sortedPositions(pointers, descriptors), expected);
    }

    // A refresh takes a section's order from the last refresh when the section holds the same
    // references and every setting the sort reads is the same. Each row changes one thing
    // between the two sorts (a setting, the list's keys, the store's list order, the items of
    // the section, the manual order); the order taken must then be the one sorted afresh.
    void aKeptSortStandsOnlyUnderTheSameSettings_data()
    {
        // Names the branch taken in the test body. A name without a branch, as "nothing" is,
        // changes nothing between the two sorts.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("sorts");
        QTest::addColumn<bool>("changesTheOrder");
        QTest::newRow("nothing") << QStringLiteral("nothing") << split("dateA alphabetA") << false;
        QTest::newRow("another sort key") << QStringLiteral("keys") << split("alphabetA") << true;
        QTest::newRow("the direction") << QStringLiteral("direction") << split("alphabetA") << true;
        QTest::newRow("letter case") << QStringLiteral("case") << split("alphabetA") << true;
        QTest::newRow("the collation's language")
            << QStringLiteral("locale") << split("alphabetA") << true;
        QTest::newRow("the store's list order")
            << QStringLiteral("listOrder") << split("listOrder alphabetA") << true;
        QTest::newRow("the list's tag order")
            << QStringLiteral("tags") << split("tag alphabetA") << true;
        QTest::newRow("the reminders' own tags")
            << QStringLiteral("remindersTags") << split("tag alphabetA") << true;
        QTest::newRow("timed first")
            << QStringLiteral("timedFirst") << split("dateA alphabetA") << true;
        QTest::newRow("the manual order")
            << QStringLiteral("manual") << split("sort alphabetA") << true;
        QTest::newRow("other items in the section")
            << QStringLiteral("items") << split("dateA alphabetA") << true;
    }

    // Sorts a section once, makes the row's change, then sorts again with the first result on
    // offer. The second order is held against one computed without any kept sort, so an order
    // wrongly taken over shows up as a difference.
    void aKeptSortStandsOnlyUnderTheSameSettings()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, sorts);
        QFETCH(bool, changesTheOrder);
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        m_store->order = split("L1 L2");
        JVData::shared().setCurrentTagsArray({});
        QList<JVItem> items = {item("1"), item("2"), item("3"), item("4")};
        const char *titles[] = {"zebra", "Banana", "\u00f6l", "apple"};
        const char *lists[] = {"L1", "L2", "L1", "L2"};
        for (int i = 0; i < 4; ++i) {
            items[i].title = QString::fromUtf8(titles[i]);
            items[i].calendarJVIdentifier = QString::fromLatin1(lists[i]);
            items[i].dueDateInt = 86400 + 3600 * i;
        }
        // One all-day item beside timed ones on the same day gives "timedFirst" something to move.
        items[0].isAllDay = true;
        items[0].dueDateInt = 86400;
        items[1].title += QStringLiteral(" #work");
        // This tag is not in the title, so it counts only once the reminders' own tags are read.
        // The item then joins the #home group and moves ahead of the #work item.
        items[2].remindersTags = {QStringLiteral("#home")};
        items[3].title += QStringLiteral(" #home");
        QVariantMap places;
        for (int i = 0; i < 4; ++i)
            places.insert(items[i].externalIdentifier, QVariantMap{{QStringLiteral("Sort"), i}});
        JVUser::shared().setValue(SettingsKey::jorvaneData, places);
        List list = listWithSorts(sorts);
        list.tags = QStringList{QStringLiteral("#home"), QStringLiteral("#work")};
        // The section is held as pointers into items, so items stays unchanged from here; the
        // row's change is made to the settings, the list, the store or the pointer list.
        QList<const JVItem *> refs;
        for (const JVItem &it : std::as_const(items))
            refs.append(&it);
        const auto idsOf = [](const QList<const JVItem *> &sorted) {
            QStringList result;
            for (const JVItem *it : sorted)
                result.append(it->identifier);
            return result;
        };

        // With no earlier sorts passed in, this one has nothing to take over and has to sort.
        KeptSorts first(sortDescriptorsForList(&list));
        const QStringList before = idsOf(first.sorted(QStringLiteral("day"), refs, nullptr));

        // A separate list, so that removing an entry for the "items" row leaves refs as the first
        // sort saw it.
        QList<const JVItem *> now = refs;
        if (change == u"keys")
            list.sorts = split("priority listOrder");
        else if (change == u"direction")
            list.sorts = split("alphabetB");
        else if (change == u"case")
            JVUser::shared().setValue(SettingsKey::v3CaseSensitive, true);
        else if (change == u"locale")
            QLocale::setDefault(QLocale(QStringLiteral("sv_SE")));
        else if (change == u"listOrder")
            m_store->order = split("L2 L1");
        else if (change == u"tags")
            list.tags = QStringList{QStringLiteral("#work"), QStringLiteral("#home")};
        else if (change == u"remindersTags")
            JVUser::shared().setValue(SettingsKey::readRemindersTags, true);
        else if (change == u"timedFirst")
            JVUser::shared().setValue(SettingsKey::timedFirst,
                                      !JVUser::shared().boolValue(SettingsKey::timedFirst));
        else if (change == u"manual")
            JVUser::shared().setValue(
                SettingsKey::jorvaneData,
                QVariantMap{
                    {items[0].externalIdentifier, QVariantMap{{QStringLiteral("Sort"), 9}}},
                    {items[1].externalIdentifier, QVariantMap{{QStringLiteral("Sort"), 0}}}});
        else if (change == u"items")
            now.removeFirst();

        // Built anew after the change, as a caller refreshing would, so new keys and a new tag
        // order reach the second sort. For the manual row the order goes from 1 2 3 4 to 2 1 4 3:
        // item 2 has place 0, item 1 has 9, and the two without a place follow by title.
        const QList<SortDescriptor> descriptors = sortDescriptorsForList(&list);
        QList<const JVItem *> afresh;
        // sortedPositions() gives, for each place in the result, the index of the item in the
        // input, so mapping it back through now yields the items in order.
        for (const qsizetype position : sortedPositions(now, descriptors))
            afresh.append(now.at(position));
        KeptSorts second(descriptors);
        QCOMPARE(idsOf(second.sorted(QStringLiteral("day"), now, &first)), idsOf(afresh));
        // The row's change must move the order, or the row shows nothing.
        QCOMPARE(idsOf(afresh) != before, changesTheOrder);
        // What the second sort kept stands for a third of the same.
        KeptSorts third(descriptors);
        QCOMPARE(idsOf(third.sorted(QStringLiteral("day"), now, &second)), idsOf(afresh));
    }

    // Notifications are ordered by alert time alone, earliest first, with no tie-breakers appended
    // as they are for a list.
    void notificationOrder()
    {
        const QList<SortDescriptor> descriptors = notificationSortDescriptors();
        QCOMPARE(descriptors.size(), 1);
        QCOMPARE(descriptors.first().sortKey(), QStringLiteral("alertA"));
    }
};

// The moc include has to follow because the Q_OBJECT class is declared in a .cpp file: without it
// the class's meta-object code would not be compiled in and the program would not link.
JV_TEST_MAIN(TestSortDescriptors)
#include "tst_sortdescriptors.moc"
