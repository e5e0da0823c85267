// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/ItemStoreServices.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "model/NullableSortDescriptor.h"
#include "model/PerItemData.h"
#include "model/SettingsKeys.h"
#include "model/SortKeys.h"
#include "platform/DateConversion.h"
#include "platform/calstore/CalendarTypes.h"

#include <limits>

using namespace jv;

namespace {

// 15 July 2026, 00:00 and 10:30 local time (Berlin, summer).
const QDateTime kDayStart(QDate(2026, 7, 15), QTime(0, 0));
// Reads kDayStart, which works because objects at namespace scope in one file are initialized in
// the order of their definitions. Keep it below kDayStart and above the two values derived from
// it.
const qint64 kDay = toReferenceSeconds(kDayStart);
const qint64 kTimed = kDay + 10 * 3600 + 30 * 60;
// 12 July at 17:00, three days before kDay. Days of 86400 seconds are exact here, as no clock
// change falls between the two dates.
const qint64 kCompleted = kDay - 3 * 86400 + 17 * 3600;
// Expected for an item without a manual order. As the largest qint64 it sorts such items behind
// all ordered ones when ascending.
constexpr qint64 kNoSort = std::numeric_limits<qint64>::max();

// A row for the sort tests with two kinds of absent value: an invalid variant for a missing one
// and a variant holding nullptr for a null one.
struct Row
{
    QString name;
    QVariant value; // invalid: missing
};

// The reader handed to the descriptor. It answers for "date" only, so a descriptor that asked for
// another key would see every row as missing.
QVariant rowValue(const Row &row, const QString &key)
{
    return key == u"date" ? row.value : QVariant();
}

QStringList names(const QList<Row> &rows)
{
    QStringList result;
    for (const Row &row : rows)
        result.append(row.name);
    return result;
}

} // namespace

// Checks the values that items, reminders and events offer for sorting, first through typed
// functions and then through the reads by name, which have to agree. The later tests cover the
// descriptor that orders such values: it gets each one from a reader function and keeps absent
// ones at the end. init() resets the setting and the services that the derived values depend on.
class TestSortKeys : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row. The fresh service object drops the "today" that an earlier row of
    // eventValues() set, which the row with today unknown relies on.
    void init()
    {
        JVUser::shared().remove(SettingsKey::timedFirst);
        ItemStoreServices::install(std::make_shared<DefaultItemStoreServices>());
    }

    void itemSortDates_data()
    {
        QTest::addColumn<bool>("isTask");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<qint64>("date"); // due date of a task, start of an event
        QTest::addColumn<bool>("timedFirst");
        QTest::addColumn<qint64>("sortDate");
        QTest::addColumn<qint64>("dragDate");

        // With timed first, an all-day entry sorts at the end of its day: kDay + 86400 comes after
        // kTimed, which is kDay + 37800. The drag date stays at kDay, so dragging still sees the
        // real day.
        QTest::newRow("all-day task, timed first")
            << true << false << true << kDay << true << kDay + 86400 << kDay;
        QTest::newRow("timed task, timed first")
            << true << false << false << kTimed << true << kTimed << kTimed;
        QTest::newRow("all-day task") << true << false << true << kDay << false << kDay << kDay;
        // A date of 0 means no date, and it stays 0. Adding the day would turn it into 86400, a
        // real date.
        QTest::newRow("all-day task without date, timed first")
            << true << false << true << qint64(0) << true << qint64(0) << qint64(0);
        // Once a task is completed, its completion date replaces the due date for both values, and
        // the shift for all-day entries no longer applies.
        QTest::newRow("completed all-day task, timed first")
            << true << true << true << kDay << true << kCompleted << kCompleted;
        QTest::newRow("all-day event, timed first")
            << false << false << true << kDay << true << kDay + 86400 << kDay;
        // The completed flag is set on purpose: on an event it has no effect, and the start still
        // counts.
        QTest::newRow("timed event")
            << false << true << false << kTimed << true << kTimed << kTimed;
    }

    void itemSortDates()
    {
        QFETCH(bool, isTask);
        QFETCH(bool, completed);
        QFETCH(bool, allDay);
        QFETCH(qint64, date);
        QFETCH(bool, timedFirst);
        QFETCH(qint64, sortDate);
        QFETCH(qint64, dragDate);

        JVUser::shared().setValue(SettingsKey::timedFirst, timedFirst);
        JVItem item;
        item.isTask = isTask;
        item.isCompleted = completed;
        item.isAllDay = allDay;
        // Set in every row, so an open task or an event that used it would be noticed. The date
        // field of the other kind gets date + 7200 below for the same reason: reading the wrong
        // field gives a wrong number.
        item.completionDateInt = kCompleted;
        (isTask ? item.dueDateInt : item.startDateInt) = date;
        (isTask ? item.startDateInt : item.dueDateInt) = date + 7200;
        QCOMPARE(sortUsedDueDateInt(item), sortDate);
        QCOMPARE(dragUsedDueDateInt(item), dragDate);
        // The read by name has to give the same numbers as the direct calls above.
        QCOMPARE(itemValueForKey(item, "sortUsedDueDateInt"), QVariant(qlonglong(sortDate)));
        QCOMPARE(itemValueForKey(item, "dragUsedDueDateInt"), QVariant(qlonglong(dragDate)));
    }

    void itemValuesByName()
    {
        JVItem item;
        item.isTask = true;
        item.externalIdentifier = "ext-sort-1";
        item.title = "Water plants";
        item.priority = 5;
        // The fraction .625 is 5/8, which a double holds exactly, so the comparison further down
        // needs no tolerance.
        item.creationDate = 804500000.625;
        QCOMPARE(itemValueForKey(item, "title"), QVariant("Water plants"));
        QCOMPARE(itemValueForKey(item, "priority"), QVariant(5));
        QCOMPARE(itemValueForKey(item, "creationDate"), QVariant(804500000.625));
        // The manual order comes from PerItemData: the same read gives kNoSort before the save and
        // 12 after it.
        QCOMPARE(itemValueForKey(item, "sort"), QVariant(qlonglong(kNoSort)));
        PerItemData::saveSort(item, 12);
        QCOMPARE(itemValueForKey(item, "sort"), QVariant(qlonglong(12)));
        // A key that is not offered by name gives an invalid variant, just like an unknown one, so
        // a caller cannot tell the two apart.
        QVERIFY(!itemValueForKey(item, "notes").isValid());
        QVERIFY(!itemValueForKey(item, "noSuchKey").isValid());

        QVERIFY(setItemValueForKey(item, "dueDateInt", qlonglong(kTimed)));
        QCOMPARE(item.dueDateInt, kTimed);
        QVERIFY(setItemValueForKey(item, "isCompleted", true));
        QVERIFY(item.isCompleted);
        // A number for a text field is refused, not converted to "5". The setter reports this by
        // returning false and leaves the title as it was, as the last line checks.
        QVERIFY(!setItemValueForKey(item, "title", 5));
        QVERIFY(!setItemValueForKey(item, "notes", "not writable by name"));
        QCOMPARE(item.title, QString("Water plants"));
    }

    void reminderValues()
    {
        calstore::Reminder reminder;
        reminder.calendarItemIdentifier = "item-7";
        reminder.calendarItemExternalIdentifier = "ext-7";
        reminder.priority = 1;
        // The components hold a date without a time, so the due date read from them is local
        // midnight, equal to kDayStart.
        reminder.dueDateComponents = calstore::DateComponents::fromDate(kDayStart.date());
        // The completion date is set while the reminder is still open. The checks below show that
        // the flag decides, not the presence of a date.
        reminder.completionDate = QDateTime(QDate(2026, 7, 12), QTime(17, 0));

        QCOMPARE(sortUsedDueDate(reminder), std::optional<QDateTime>(kDayStart));
        QVERIFY(!sortUsedCompleted(reminder));
        QCOMPARE(sortUsedCompletionDate(reminder), std::optional<QDateTime>());
        QCOMPARE(sortUsedPriority(reminder), 1);

        reminder.isCompleted = true;
        // Completing moves the date used for sorting from the due date, 15 July, to the completion
        // date, 12 July.
        QCOMPARE(sortUsedDueDate(reminder), reminder.completionDate);
        QVERIFY(sortUsedCompleted(reminder));
        QCOMPARE(sortUsedCompletionDate(reminder), reminder.completionDate);

        reminder.isCompleted = false;
        // Open and without a due date, the reminder gives an empty optional, which becomes an
        // invalid variant in the read by name. A descriptor can therefore treat it as missing.
        reminder.dueDateComponents.reset();
        QCOMPARE(sortUsedDueDate(reminder), std::optional<QDateTime>());
        QVERIFY(!storeValueForKey(reminder, nullptr, "sortUsedDueDate").isValid());
        QVERIFY(!storeValueForKey(reminder, nullptr, "noSuchKey").isValid());
    }

    // The manual order of a store reminder is found under the same key as its item's.
    void reminderSortByStableIdentifier()
    {
        calstore::Reminder reminder;
        reminder.calendarItemIdentifier = "item-8";
        reminder.calendarItemExternalIdentifier = "ext-8";
        calstore::Calendar exchange;
        // The source type selects the identifier under which the order is looked up. Exchange
        // leads to "ext-8", the key used when the order is saved through the item below.
        exchange.source.sourceType = calstore::SourceType::Exchange;

        JVItem item;
        item.isTask = true;
        item.externalIdentifier = "ext-8"; // the stable identifier on an Exchange list
        PerItemData::saveSort(item, 31);
        QCOMPARE(storeSort(reminder, &exchange), qint64(31));
        QCOMPARE(storeValueForKey(reminder, &exchange, "sort"), QVariant(qlonglong(31)));
        QCOMPARE(storeSort(reminder, nullptr), kNoSort); // keyed by "item-8" there
    }

    void eventValues_data()
    {
        QTest::addColumn<bool>("todayKnown");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("completed");

        // An event counts as completed once its end is not later than the start of today. The end
        // itself is included: 00:00 counts, 00:00:01 does not.
        QTest::newRow("ended at the start of today") << true << kDayStart << true;
        QTest::newRow("ends a second later") << true << kDayStart.addSecs(1) << false;
        // Without a known today, no event is taken as completed, even one that has ended.
        QTest::newRow("ended yesterday, today unknown") << false << kDayStart.addDays(-1) << false;
    }

    void eventValues()
    {
        QFETCH(bool, todayKnown);
        QFETCH(QDateTime, end);
        QFETCH(bool, completed);

        if (todayKnown)
            ItemStoreServices::shared().setToday(kDayStart);
        calstore::Event event;
        // Starts 90 minutes before the end, so the due date check below can tell the start from
        // the end.
        event.startDate = end.addSecs(-5400);
        event.endDate = end;
        QCOMPARE(sortUsedCompleted(event), completed);
        QCOMPARE(sortUsedCompletionDate(event),
                 completed ? std::optional<QDateTime>(end) : std::nullopt);
        QCOMPARE(sortUsedDueDate(event), std::optional<QDateTime>(event.startDate));
        // Events carry neither a priority nor a manual order, so they give the fixed values 0 and
        // kNoSort.
        QCOMPARE(sortUsedPriority(event), 0);
        QCOMPARE(storeSort(event), kNoSort);
        QCOMPARE(storeValueForKey(event, "sortUsedCompleted"), QVariant(completed));
    }

    void nullableSort_data()
    {
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QStringList>("order");

        // Absent values stay at the end in every direction; only the two dates change places.
        // "missing" stays before "null" because both compare as equal and the sort keeps their
        // input order.
        QTest::newRow("ascending")
            << true << false << QStringList{"first", "third", "missing", "null"};
        QTest::newRow("descending")
            << false << false << QStringList{"third", "first", "missing", "null"};
        QTest::newRow("reversed ascending")
            << true << true << QStringList{"third", "first", "missing", "null"};
    }

    void nullableSort()
    {
        QFETCH(bool, ascending);
        QFETCH(bool, reversed);
        QFETCH(QStringList, order);

        // The input is in none of the expected orders, and an absent value stands between the two
        // dates, so each row of the table needs real moves.
        QList<Row> rows = {{"third", QDateTime(QDate(2026, 5, 3), QTime(10, 30))},
                           {"missing", QVariant()},
                           {"first", QDateTime(QDate(2026, 5, 1), QTime(10, 30))},
                           {"null", QVariant::fromValue(nullptr)}};
        NullableSortDescriptor descriptor("date", ascending);
        // reversed() returns a new descriptor, so the result has to be assigned to take effect.
        if (reversed)
            descriptor = descriptor.reversed();
        descriptor.sort(rows, rowValue);
        QCOMPARE(names(rows), order);
    }

    void nullableCompare()
    {
        for (bool ascending : {true, false}) {
            const NullableSortDescriptor descriptor("date", ascending);
            // Missing and null are equal to each other and come after any present value, whichever
            // the direction. Only the comparison of 2 with 3 below changes its sign.
            QCOMPARE(descriptor.compareValues(QVariant(), QVariant::fromValue(nullptr)), 0);
            QCOMPARE(descriptor.compareValues(3, QVariant()), -1);
            QCOMPARE(descriptor.compareValues(QVariant(), 3), 1);
            QCOMPARE(descriptor.compareValues(3, 3), 0);
            QCOMPARE(descriptor.compareValues(2, 3), ascending ? -1 : 1);
        }
        // A comparator of its own: by length of text.
        const NullableSortDescriptor byLength(
            "title", true, [](const QVariant &a, const QVariant &b) {
                // For "zz" and "aaa" this gives 2 - 3 = -1, and the reversed descriptor turns it
                // into 1. The missing value is still placed last after reversing.
                return int(a.toString().size() - b.toString().size());
            });
        QCOMPARE(byLength.compareValues("zz", "aaa"), -1);
        QCOMPARE(byLength.reversed().compareValues("zz", "aaa"), 1);
        QCOMPARE(byLength.reversed().compareValues(QVariant(), "aaa"), 1);
        // Without a key the values compare as they are.
        QCOMPARE(NullableSortDescriptor(QString()).compareValues(2, 3), -1);
    }

    // Items sorted by a derived value through the read by name.
    void sortItemsByName()
    {
        JVItem undated;
        undated.title = "undated";
        undated.isTask = true;
        // Copies of the undated item, so the three differ only in title and due date.
        JVItem late = undated;
        late.title = "late";
        late.dueDateInt = kTimed;
        JVItem early = undated;
        early.title = "early";
        early.dueDateInt = kDay;
        // The undated item stands first: sorted by the raw number 0 it would stay there, so the
        // expected order depends on the reader below.
        QList<JVItem> items = {undated, late, early};
        // Missing dates are 0 on records; a reader that maps 0 to missing puts them last.
        NullableSortDescriptor("dueDateInt")
            .sort(items, [](const JVItem &item, const QString &key) {
                const QVariant value = itemValueForKey(item, key);
                return value.toLongLong() == 0 ? QVariant() : value;
            });
        QCOMPARE(items[0].title, QString("early"));
        QCOMPARE(items[1].title, QString("late"));
        QCOMPARE(items[2].title, QString("undated"));
    }
};

JV_TEST_MAIN(TestSortKeys)
#include "tst_sortkeys.moc"
