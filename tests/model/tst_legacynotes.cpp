// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/JVUser.h"
#include "model/LegacyNotesBlock.h"
#include "model/PerItemData.h"

using namespace jv;

namespace {

// Checks the move of an old settings block, written inside a reminder's notes as ..jv3[{...}]jv3,
// into the dictionary that JVUser stores under PerItemData::kKey. The tests build a reminder with
// one fixed identifier, call migrateLegacyDataBlock and then look at both results: the rewritten
// notes and the stored entry. The store is shared by the whole run, so it gets its defaults once
// and loses the key again before each test. The last test reads the same entries through
// repeatOffset.
calstore::Reminder reminderWithNotes(const std::optional<QString> &notes)
{
    calstore::Reminder reminder;
    // Both identifiers are equal, so the tests can look an entry up by the literal "LEGACY-7" as
    // well as by the external identifier.
    reminder.calendarItemIdentifier = reminder.calendarItemExternalIdentifier =
        QStringLiteral("LEGACY-7");
    reminder.title = QStringLiteral("Buy milk");
    reminder.notes = notes;
    return reminder;
}

// A missing identifier gives an invalid QVariant, which the tests read as "nothing stored".
QVariant storedEntry(const QString &identifier)
{
    return JVUser::shared().dictionary(PerItemData::kKey).value(identifier);
}

} // namespace

class TestLegacyNotes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }
    // Qt Test calls init before every data row too. All rows share one identifier, so without this
    // an entry from one row could satisfy the next.
    void init() { JVUser::shared().remove(PerItemData::kKey); }

    void migration_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("migratedNotes");
        QTest::addColumn<QVariantMap>("itemData");

        // The first character of a subtask is its state and the rest its text: "1done" gives "[x]
        // done", "0open" gives "[ ] open". Each goes on a new line, and one more newline separates
        // them from text already there.
        QTest::newRow("numbers and subtasks")
            << "Buy milk\n..jv3[{\"After\":1,\"Sort\":3,\"Subtasks\":[\"1done\",\"0open\"]}]jv3"
            << "Buy milk\n\n\n[x] done\n[ ] open" << QVariantMap{{"After", 1}, {"Sort", 3}};
        QTest::newRow("After 2 carries nothing")
            << "Call\n..jv3[{\"After\":2,\"Colour\":\"red\"}]jv3"
            << "Call\n"
            << QVariantMap();
        // Three snoozes of 0 minutes drop both snooze keys, while a Sort of 0 is a real value and
        // is stored.
        QTest::newRow("auto-snooze needs both at least 1")
            << "..jv3[{\"AutoSnoozeTimes\":3,\"AutoSnoozeMinutes\":0,\"Sort\":0}]jv3"
            << "" << QVariantMap{{"Sort", 0}};
        // The JSON number 15.0 counts as the integer 15, but a Sort of -1 is not carried over.
        QTest::newRow("auto-snooze carried")
            << "..jv3[{\"AutoSnoozeTimes\":3,\"AutoSnoozeMinutes\":15.0,\"Sort\":-1}]jv3"
            << "" << QVariantMap{{"AutoSnoozeTimes", 3}, {"AutoSnoozeMinutes", 15}};
        // "1" is a finished subtask with empty text and still gets a line; "" has no state
        // character and adds none.
        QTest::newRow("block at the start with subtasks")
            << "..jv3[{\"Subtasks\":[\"0first\",\"1\",\"\"]}]jv3"
            << "\n[ ] first\n[x] " << QVariantMap();
        QTest::newRow("text after the block is kept")
            << "Before ..jv3[{\"After\":1}]jv3 and after"
            << "Before  and after" << QVariantMap{{"After", 1}};
        // One element that is not text discards the whole subtask list, so "1a" is lost as well.
        QTest::newRow("subtasks of mixed kinds add none")
            << "Keys ..jv3[{\"Subtasks\":[\"1a\",2]}]jv3"
            << "Keys " << QVariantMap();
        QTest::newRow("true is not the integer 1") << "..jv3[{\"After\":true}]jv3"
                                                   << "" << QVariantMap();
    }

    void migration()
    {
        QFETCH(QString, notes);
        QFETCH(QString, migratedNotes);
        QFETCH(QVariantMap, itemData);
        calstore::Reminder reminder = reminderWithNotes(notes);
        QVERIFY(!legacyDataBlock(reminder).isEmpty());
        QVERIFY(migrateLegacyDataBlock(reminder, nullptr));
        // The word "absent" keeps missing notes apart from empty ones, which several rows expect.
        QCOMPARE(reminder.notes.value_or(QStringLiteral("absent")), migratedNotes);
        const QVariant entry = storedEntry(reminder.calendarItemExternalIdentifier);
        if (itemData.isEmpty()) {
            QVERIFY(!entry.isValid());
        } else {
            // QMap returns its keys sorted, so this compares the exact set of keys. The values are
            // then compared as integers, whatever integer or floating type they were stored with.
            QCOMPARE(entry.toMap().keys(), itemData.keys());
            for (auto it = itemData.cbegin(); it != itemData.cend(); ++it)
                QCOMPARE(entry.toMap().value(it.key()).toLongLong(), it.value().toLongLong());
        }
        QVERIFY(legacyDataBlock(reminder).isEmpty()); // nothing left to migrate
    }

    void noBlock_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::newRow("no markers") << "Just notes";
        QTest::newRow("opening only") << "..jv3[{\"After\":1}";
        QTest::newRow("closing before opening") << "]jv3 then ..jv3[{\"After\":1}]";
        QTest::newRow("overlapping markers") << "..jv3]jv3";
        // From here on the block is complete, but its content is not a JSON object with at least
        // one key.
        QTest::newRow("not JSON") << "..jv3[After=1]jv3";
        QTest::newRow("JSON array") << "..jv3[[1,2]]jv3";
        QTest::newRow("empty object") << "..jv3[{}]jv3";
    }

    void noBlock()
    {
        QFETCH(QString, notes);
        calstore::Reminder reminder = reminderWithNotes(notes);
        QVERIFY(legacyDataBlock(reminder).isEmpty());
        QVERIFY(!migrateLegacyDataBlock(reminder, nullptr));
        // A refused migration must leave the notes exactly as they were.
        QCOMPARE(reminder.notes, std::optional<QString>(notes));
        QVERIFY(!storedEntry(reminder.calendarItemExternalIdentifier).isValid());
    }

    void absentNotes()
    {
        calstore::Reminder reminder = reminderWithNotes(std::nullopt);
        QVERIFY(legacyDataBlock(reminder).isEmpty());
        QVERIFY(!migrateLegacyDataBlock(reminder, nullptr));
        QVERIFY(!reminder.notes);
    }

    void migrationReplacesTheEntryAndKeepsOthers()
    {
        JVUser::shared().setValue(
            PerItemData::kKey,
            QVariantMap{{"LEGACY-7", QVariantMap{{"OffsetType", 5}, {"Sort", 9}}},
                        {"OTHER", QVariantMap{{"ClearNotes", 1}}}});
        calstore::Reminder reminder = reminderWithNotes(QStringLiteral("..jv3[{\"Sort\":4}]jv3"));
        QVERIFY(migrateLegacyDataBlock(reminder, nullptr));
        // OffsetType is gone: the new entry replaces the old one and is not merged into it.
        // "OTHER" must survive, because all items live in one dictionary that is written back as a
        // whole.
        QCOMPARE(storedEntry(QStringLiteral("LEGACY-7")).toMap(), (QVariantMap{{"Sort", 4}}));
        QCOMPARE(storedEntry(QStringLiteral("OTHER")).toMap(), (QVariantMap{{"ClearNotes", 1}}));
    }

    void repeatOffset()
    {
        const calstore::Reminder reminder = reminderWithNotes(QStringLiteral("notes"));
        // The jv:: is needed, since this slot has the same name and would hide the free function.
        QCOMPARE(jv::repeatOffset(reminder, nullptr), (PerItemData::RepeatOffset{0, 0}));
        JVUser::shared().setValue(
            PerItemData::kKey,
            QVariantMap{{"LEGACY-7", QVariantMap{{"OffsetType", 5}, {"OffsetNumber", 3}}}});
        QCOMPARE(jv::repeatOffset(reminder, nullptr), (PerItemData::RepeatOffset{5, 3}));
        // The text "5" is not converted to a number, so the offset reads as {0, 0}, just as when
        // the whole stored value is no dictionary.
        JVUser::shared().setValue(PerItemData::kKey,
                                  QVariantMap{{"LEGACY-7", QVariantMap{{"OffsetType", "5"}}}});
        QCOMPARE(jv::repeatOffset(reminder, nullptr), (PerItemData::RepeatOffset{0, 0}));
        JVUser::shared().setValue(PerItemData::kKey, QStringLiteral("broken"));
        QCOMPARE(jv::repeatOffset(reminder, nullptr), (PerItemData::RepeatOffset{0, 0}));
    }
};

JV_TEST_MAIN(TestLegacyNotes)
#include "tst_legacynotes.moc"
