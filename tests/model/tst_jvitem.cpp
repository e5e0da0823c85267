// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/JVItem.h"
#include "platform/KeyedArchive.h"

#include <QFile>

using namespace jv;

namespace {

// Every field set, no two numbers alike.
JVItem sampleItem()
{
    // fixtureDecodes compares a stored archive with this record, so a value changed here no longer
    // matches that file.
    JVItem item;
    item.identifier = "3F2A-item";
    item.externalIdentifier = "3F2A-ext";
    item.title = "Call the plumber";
    item.notes = "Bring keys\n\n[ ] find invoice\n[x] check tap";
    item.realNotes = "Bring keys";
    item.calendarTitle = "Home";
    item.calendarJVIdentifier = "home-list";
    item.isTask = true;
    item.isCompleted = true;
    item.completionDateInt = 804587400;
    // This flag and isFutureRecurring must both be true here, or copyResetsTransientFlags would
    // have nothing to see reset.
    item.pendingComplete = true;
    item.dueDateInt = 804580200;
    item.startDateInt = 804576600;
    item.isAllDay = false;
    item.alertInt = 804579300;
    item.priority = 5;
    item.subtasks = {Subtask("find invoice", false), Subtask("check tap", true)};
    item.hasRecurrenceRules = true;
    item.hasLocation = true;
    item.hasTimeAlarm = true;
    item.urlString = "https://example.org/a?b=1";
    // The fraction .625 is exact in binary, so a round trip can be checked with ==. It also keeps
    // this value distinct from creationDateInt, which holds the whole number.
    item.creationDate = 804500000.625;
    item.creationDateInt = 804500000;
    item.modifiedDateInt = 804510000;
    item.locationTitle = "Office";
    item.locationProximity = 2;
    item.locationRadius = 150.5;
    item.locationLatitude = 52.5163;
    item.locationLongitude = 13.3777;
    item.recurrenceFrequency = 2;
    item.recurrenceInterval = 3;
    item.recurrenceDaysOfTheWeek = {2, 6};
    // Negative entries check that the sign survives in the archived arrays.
    item.recurrenceDaysOfTheWeekNumber = {1, -1};
    item.recurrenceDaysOfTheMonth = {15, -2};
    item.recurrenceDaysOfTheYear = {100};
    item.recurrenceWeeksOfTheYear = {20, 30};
    item.recurrenceMonthsOfTheYear = {4, 11};
    item.recurrenceSetPositions = {-1};
    item.recurrenceEndDateInt = 830000000;
    item.recurrenceEndOccurenceCount = 7;
    item.isDeclinedEvent = true;
    item.tentative = true;
    item.isBirthday = true;
    item.remindersTags = {"home", "urgent"};
    item.isFutureRecurring = true;
    return item;
}

// isEqual passes over the four fields added here, as the last four rows of kFieldChanges show. A
// field that is left out of isEqual has to be added here, or the archive tests will not notice its
// loss.
bool allFieldsEqual(const JVItem &a, const JVItem &b)
{
    return a.isEqual(&b) && a.creationDate == b.creationDate &&
           a.modifiedDateInt == b.modifiedDateInt && a.remindersTags == b.remindersTags &&
           a.isFutureRecurring == b.isFutureRecurring;
}

// One change to a sample item and whether equality must still hold afterwards. The lambdas capture
// nothing, so they convert to the plain function pointer.
struct FieldChange
{
    const char *name;
    void (*change)(JVItem &);
    bool stillEqual;
};

// Each change must really alter the value set in sampleItem, otherwise a row that expects a
// difference fails. Adding 0.25 to creationDate gives 804500000.875: a different value, yet the
// items stay equal.
const FieldChange kFieldChanges[] = {
    {"identifier", [](JVItem &i) { i.identifier += "x"; }, false},
    {"title", [](JVItem &i) { i.title = "other"; }, false},
    {"notes", [](JVItem &i) { i.notes.chop(1); }, false},
    {"pendingComplete", [](JVItem &i) { i.pendingComplete = false; }, false},
    {"dueDateInt", [](JVItem &i) { i.dueDateInt += 1; }, false},
    {"subtask completed", [](JVItem &i) { i.subtasks[1].completed = false; }, false},
    {"subtask order", [](JVItem &i) { i.subtasks.swapItemsAt(0, 1); }, false},
    {"creationDateInt", [](JVItem &i) { i.creationDateInt += 1; }, false},
    {"locationLongitude", [](JVItem &i) { i.locationLongitude = 52.5163; }, false},
    {"recurrence array", [](JVItem &i) { i.recurrenceSetPositions = {1}; }, false},
    {"isBirthday", [](JVItem &i) { i.isBirthday = false; }, false},
    {"creationDate", [](JVItem &i) { i.creationDate += 0.25; }, true},
    {"modifiedDateInt", [](JVItem &i) { i.modifiedDateInt = 0; }, true},
    {"remindersTags", [](JVItem &i) { i.remindersTags = {"other"}; }, true},
    {"isFutureRecurring", [](JVItem &i) { i.isFutureRecurring = false; }, true},
};

} // namespace

// Archive tests compare through allFieldsEqual, since == alone would miss fields that are stored
// but take no part in equality. The equality tests call isEqual and == directly.
class TestJVItem : public QObject
{
    Q_OBJECT

private slots:
    // decodeRules builds on these values: a key that is absent or of the wrong kind leaves its
    // field as it is in a new item.
    void defaults()
    {
        const JVItem item;
        QVERIFY(item.identifier.isEmpty() && item.title.isEmpty() && item.notes.isEmpty());
        QVERIFY(!item.isTask && !item.isCompleted && !item.pendingComplete);
        QCOMPARE(item.dueDateInt, 0);
        QCOMPARE(item.creationDate, 0.0);
        QVERIFY(item.subtasks.isEmpty() && item.remindersTags.isEmpty());
    }

    void archiveRoundTrip()
    {
        const JVItem item = sampleItem();
        const std::optional<JVItem> back =
            KeyedUnarchiver::unarchive<JVItem>(KeyedArchiver::archive(item));
        QVERIFY(back);
        QVERIFY(allFieldsEqual(*back, item));
        // The archive keeps this flag, whereas copy() clears it.
        QVERIFY(back->pendingComplete);
        QCOMPARE(back->subtasks, item.subtasks);
    }

    void archiveArrayRoundTrip()
    {
        JVItem event;
        event.identifier = "event-1";
        // A negative number must come back with its sign. The list mixes a full, a sparse and an
        // untouched item.
        event.startDateInt = -3600;
        const QList<JVItem> items = {sampleItem(), event, JVItem()};
        const auto back =
            KeyedUnarchiver::unarchiveArray<JVItem>(KeyedArchiver::archiveArray(items));
        QVERIFY(back);
        // The size is checked first because the loop takes its bound from items and uses it to
        // index the decoded list.
        QCOMPARE(back->size(), 3);
        for (qsizetype i = 0; i < items.size(); ++i)
            QVERIFY(allFieldsEqual(back->at(i), items.at(i)));
    }

    // The archive form is shared with the widget programs and the cache files already on disk:
    // an archive written by this version must keep decoding to the same record.
    void fixtureDecodes()
    {
        QFile file(jv::test::dataPath("model/items/jvitem-sample.cbor"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::optional<JVItem> item = KeyedUnarchiver::unarchive<JVItem>(file.readAll());
        QVERIFY(item);
        QVERIFY(allFieldsEqual(*item, sampleItem()));
    }

    // Both columns hold archives, and decodeRules decodes both before comparing. The expected one
    // is written from an item that has the wanted values.
    void decodeRules_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QByteArray>("expected");

        const JVItem empty;
        // An archive that names the class but has no keys is valid and gives a default item.
        QTest::newRow("empty archive")
            << KeyedArchiver("JVItem").encodedData() << KeyedArchiver::archive(empty);
        {
            KeyedArchiver a("JVItem");
            // One value of the wrong kind costs just its own field: title stays empty while notes
            // and dueDateInt are still read.
            a.encodeInt64("title", 42);
            a.encodeString("notes", "kept");
            a.encodeInt64("dueDateInt", 804580200);
            JVItem e;
            e.notes = "kept";
            e.dueDateInt = 804580200;
            QTest::newRow("number in title") << a.encodedData() << KeyedArchiver::archive(e);
        }
        {
            KeyedArchiver a("JVItem");
            a.encodeBool("isFutureRecurring", true);
            JVItem e;
            e.isFutureRecurring = true;
            QTest::newRow("future recurring kept") << a.encodedData() << KeyedArchiver::archive(e);
        }
        {
            // Of these five values one is taken: the integer 7 for creationDate, as 7.0. The text
            // "YES" is no bool, 5.5 is not cut to 5, 2^40 exceeds 32 bits, and null leaves
            // urlString empty.
            KeyedArchiver a("JVItem");
            a.encodeString("isTask", "YES");
            a.encodeDouble("dueDateInt", 5.5);
            a.encodeInt64("creationDate", 7);
            a.encodeInt64("priority", qint64(1) << 40);
            a.encodeNull("urlString");
            JVItem e;
            e.creationDate = 7.0;
            QTest::newRow("kinds are not converted")
                << a.encodedData() << KeyedArchiver::archive(e);
        }
        {
            KeyedArchiver a("JVItem");
            a.encodeStringArray("subtasks", {"[ ] a"});
            a.encodeStringArray("recurrenceDaysOfTheWeek", {"2"});
            // A single entry out of range drops the whole array: 2^35 does not fit 32 bits, so the
            // 4 is lost too.
            a.encodeInt64Array("recurrenceMonthsOfTheYear", {4, qint64(1) << 35});
            a.encodeInt64Array("remindersTags", {1});
            QTest::newRow("arrays of the wrong kind")
                << a.encodedData() << KeyedArchiver::archive(JVItem());
        }
        {
            // A record of another class among the subtasks empties the list, including the good
            // subtask "a".
            KeyedArchiver a("JVItem");
            KeyedArchiver foreign("List");
            foreign.encodeString("title", "a list");
            a.encodeRecordArray(
                "subtasks",
                QList<KeyedArchiver>{KeyedArchiver::archiverFor(Subtask("a", true)), foreign});
            QTest::newRow("subtasks with a foreign record")
                << a.encodedData() << KeyedArchiver::archive(JVItem());
        }
        {
            // Here both records have the right class, so both stay in the list. Just the bad
            // values are replaced: the first becomes a default Subtask, the second keeps
            // completed.
            KeyedArchiver a("JVItem");
            KeyedArchiver bad("Subtask");
            bad.encodeString("completed", "yes");
            bad.encodeInt64("title", 3);
            KeyedArchiver good("Subtask");
            good.encodeBool("completed", true);
            a.encodeRecordArray("subtasks", QList<KeyedArchiver>{bad, good});
            JVItem e;
            e.subtasks = {Subtask(), Subtask("", true)};
            QTest::newRow("subtask values of the wrong kind")
                << a.encodedData() << KeyedArchiver::archive(e);
        }
    }

    void decodeRules()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QByteArray, expected);
        const auto item = KeyedUnarchiver::unarchive<JVItem>(archive);
        const auto wanted = KeyedUnarchiver::unarchive<JVItem>(expected);
        QVERIFY(item && wanted);
        QVERIFY(allFieldsEqual(*item, *wanted));
    }

    // In decodeRules a bad value yields a default; here the data as a whole is unusable and no
    // item may come back. The first row has a title key that JVItem also knows, so the class name
    // must decide.
    void foreignArchivesRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        KeyedArchiver list("List");
        list.encodeString("title", "Groceries");
        QTest::newRow("another class") << list.encodedData();
        QTest::newRow("not an archive") << QByteArray("bplist00\x01\x02", 10);
        QTest::newRow("empty") << QByteArray();
        // A good archive that lacks its last 3 bytes must be refused, not read up to the break.
        QByteArray truncated = KeyedArchiver::archive(sampleItem());
        truncated.chop(3);
        QTest::newRow("truncated") << truncated;
    }

    void foreignArchivesRefused()
    {
        QFETCH(QByteArray, data);
        QVERIFY(!KeyedUnarchiver::unarchive<JVItem>(data));
    }

    void copyResetsTransientFlags()
    {
        JVItem source = sampleItem();
        const JVItem copy = source.copy();
        QVERIFY(!copy.pendingComplete);
        QVERIFY(!copy.isFutureRecurring);
        // isFutureRecurring differs as well, but equality ignores it, so clearing pendingComplete
        // in the source is enough to make the two equal below.
        QVERIFY(!copy.isEqual(&source)); // pendingComplete differs
        source.pendingComplete = false;
        QVERIFY(copy.isEqual(&source));
        QCOMPARE(copy.modifiedDateInt, source.modifiedDateInt);
        QCOMPARE(copy.remindersTags, source.remindersTags);

        // Lists must behave as values: edits to this item may not reach the one it was copied
        // from.
        JVItem changed = copy;
        changed.subtasks[0].title = "changed";
        changed.recurrenceDaysOfTheWeek.append(7);
        QCOMPARE(copy.subtasks[0].title, QString("find invoice"));
        QCOMPARE(copy.recurrenceDaysOfTheWeek, QList<int>({2, 6}));
    }

    // A row carries the index into kFieldChanges, so a new entry in the table is tested without a
    // change here.
    void equality_data()
    {
        QTest::addColumn<int>("change");
        for (int i = 0; i < int(std::size(kFieldChanges)); ++i)
            QTest::newRow(kFieldChanges[i].name) << i;
    }

    void equality()
    {
        QFETCH(int, change);
        const FieldChange &fieldChange = kFieldChanges[change];
        const JVItem item = sampleItem();
        // This is a plain copy on purpose: copy() would clear pendingComplete, and the rows that
        // expect equality would then fail.
        JVItem other = item;
        fieldChange.change(other);
        QCOMPARE(item.isEqual(&other), fieldChange.stillEqual);
        // The operands are swapped against the line above, so the result must not depend on their
        // order.
        QCOMPARE(other == item, fieldChange.stillEqual);
    }

    // A null pointer is a valid argument and equals no item, not even a default one.
    void equalityWithNothing()
    {
        const JVItem item;
        QVERIFY(!item.isEqual(nullptr));
        QVERIFY(item.isEqual(&item));
    }
};

// The class with Q_OBJECT lives in a .cpp file, so the moc file included below must follow it.
JV_TEST_MAIN(TestJVItem)
#include "tst_jvitem.moc"
