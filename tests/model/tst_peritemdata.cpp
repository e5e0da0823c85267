// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/ItemStoreServices.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "model/PerItemData.h"

#include <limits>

using namespace jv;

namespace {

// Checks the small per-item values (alarm difference, snooze, repeat, notes and sort place) that
// PerItemData keeps in one dictionary of the user settings. The outer key is an item's external
// identifier and the inner keys are the value names. Reader rows store raw data and compare what
// comes back, while writer rows make one save call and compare the whole stored dictionary along
// with the cloud sync flag. Settings and flag belong to shared objects, so init() resets both
// before each run.
constexpr SettingsKey kData = SettingsKey::jorvaneData;
// What sort() returns for an item without a usable place. No stored place can be larger.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// The two identifiers differ by default, so code that used the local one as the key would miss the
// entry and fail.
JVItem task(const QString &externalIdentifier,
            const QString &identifier = QStringLiteral("local-7"))
{
    JVItem item;
    item.isTask = true;
    item.identifier = identifier;
    item.externalIdentifier = externalIdentifier;
    return item;
}

QVariantMap entry(std::initializer_list<std::pair<const char *, QVariant>> fields)
{
    QVariantMap map;
    for (const auto &[key, value] : fields)
        map.insert(QString::fromLatin1(key), value);
    return map;
}

// The integer type that the readers accept. A string, bool or double under the same key reads as
// if it were missing.
QVariant ll(qint64 value)
{
    return QVariant(qlonglong(value));
}

// Names the save call a writer row makes, so that one table can cover five methods.
enum class Write { AlarmDiff, RepeatAfter, ClearNotes, RepeatOffset, Sort };

} // namespace

// Lets the enum be used as a test column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Write)

class TestPerItemData : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row. Without it a row with
    // nothing stored would see the data of the row before, and a raised sync flag would stay
    // raised.
    void init()
    {
        JVUser::shared().remove(kData);
        ItemStoreServices::shared().setTasksEditedLocallyCheckingForCloudSync(false);
    }

    void readers_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
        QTest::addColumn<bool>("isTask");
        QTest::addColumn<QList<qint64>>("expected");
        // alarmDiff, autoSnoozeMinutes, autoSnoozeTimes, repeatAfter, clearNotes, offsetType,
        // offsetNumber, sort

        const QVariantMap full = entry({{"AlarmDiff", ll(-900)},
                                        {"AutoSnoozeMinutes", ll(15)},
                                        {"AutoSnoozeTimes", ll(4)},
                                        {"After", ll(1)},
                                        {"ClearNotes", ll(2)},
                                        {"OffsetType", ll(3)},
                                        {"OffsetNumber", ll(6)},
                                        {"Sort", ll(12)}});
        // The defaults are not all 0: autoSnoozeTimes reads as -1, so a stored 0 stays
        // distinguishable, and sort reads as kMax.
        QTest::newRow("nothing stored")
            << QVariant() << true << QList<qint64>{0, 0, -1, 0, 0, 0, 0, kMax};
        QTest::newRow("full entry") << QVariant(QVariantMap{{"ext-A", full}}) << true
                                    << QList<qint64>{-900, 15, 4, 1, 2, 3, 6, 12};
        // Same entry as in the row above. Just the sort place is withheld when the item is not a
        // task.
        QTest::newRow("event never has a place") << QVariant(QVariantMap{{"ext-A", full}}) << false
                                                 << QList<qint64>{-900, 15, 4, 1, 2, 3, 6, kMax};
        // Each value is judged by itself: the text "12", true and 2.5 fall back to their defaults,
        // while the valid 9 beside them is still read.
        QTest::newRow("wrongly typed values")
            << QVariant(QVariantMap{{"ext-A", entry({{"Sort", QStringLiteral("12")},
                                                     {"AutoSnoozeTimes", true},
                                                     {"OffsetType", 2.5},
                                                     {"OffsetNumber", ll(9)}})}})
            << true << QList<qint64>{0, 0, -1, 0, 0, 0, 9, kMax};
        // Wrong types are tolerated one level up as well, for the entry here and for the whole
        // dictionary in the next row.
        QTest::newRow("entry is no dictionary")
            << QVariant(QVariantMap{{"ext-A", QVariantList{ll(1)}}}) << true
            << QList<qint64>{0, 0, -1, 0, 0, 0, 0, kMax};
        QTest::newRow("data is no dictionary") << QVariant(QStringLiteral("broken")) << true
                                               << QList<qint64>{0, 0, -1, 0, 0, 0, 0, kMax};
        // The entry is keyed by the stable identifier, never by the local item identifier.
        QTest::newRow("entry under the local identifier")
            << QVariant(QVariantMap{{"local-7", full}}) << true
            << QList<qint64>{0, 0, -1, 0, 0, 0, 0, kMax};
    }

    void readers()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, isTask);
        QFETCH(QList<qint64>, expected);
        // An invalid variant means that the key is left absent, which is a different case from
        // storing an empty value.
        if (stored.isValid())
            JVUser::shared().setValue(kData, stored);
        JVItem item = task(QStringLiteral("ext-A"));
        item.isTask = isTask;
        // The order must match the list given in the data function, as the values are compared by
        // position.
        const QList<qint64> actual = {
            PerItemData::alarmDiff(item),       PerItemData::autoSnoozeMinutes(item),
            PerItemData::autoSnoozeTimes(item), PerItemData::repeatAfter(item),
            PerItemData::clearNotes(item),      PerItemData::offsetType(item),
            PerItemData::offsetNumber(item),    PerItemData::sort(item)};
        QCOMPARE(actual, expected);
        // The combined reader has to agree with the two single ones, at positions 5 and 6 of the
        // list.
        const PerItemData::RepeatOffset offset = PerItemData::repeatOffset(item);
        QCOMPARE(offset.type, expected[5]);
        QCOMPARE(offset.number, expected[6]);
    }

    void writers_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
        QTest::addColumn<Write>("write");
        QTest::addColumn<qint64>("value");
        // Used by RepeatOffset alone, the one save call that takes two values.
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QVariant>("expected"); // invalid: nothing stored afterwards
        // The rows expect true where a value is stored and no dictionary was there before. Changes
        // to an existing dictionary leave the flag down, even if they add an entry.
        QTest::addColumn<bool>("syncFlag");

        // A neighbouring entry that has to survive whatever happens to ext-A.
        const QVariantMap other{{"ext-B", entry({{"Sort", ll(1)}})}};
        auto with = [&other](const QVariantMap &entryA) {
            QVariantMap data = other;
            data.insert(QStringLiteral("ext-A"), entryA);
            return QVariant(data);
        };

        // A negative sort place means removal. With nothing stored there is nothing to remove, and
        // no empty dictionary may be left behind.
        QTest::newRow("removing without data writes nothing")
            << QVariant() << Write::Sort << qint64(-1) << qint64(0) << QVariant() << false;
        QTest::newRow("first value creates the data")
            << QVariant() << Write::Sort << qint64(5) << qint64(0)
            << QVariant(QVariantMap{{"ext-A", entry({{"Sort", ll(5)}})}}) << true;
        // The broken text counts as no dictionary, so this is a first value again and raises the
        // flag.
        QTest::newRow("data of another type is replaced")
            << QVariant(QStringLiteral("broken")) << Write::AlarmDiff << qint64(0) << qint64(0)
            << QVariant(QVariantMap{{"ext-A", entry({{"AlarmDiff", ll(0)}})}}) << true;
        // An entry that loses its last key goes too, so no empty entries pile up.
        QTest::newRow("last key removes the entry")
            << with(entry({{"ClearNotes", ll(1)}})) << Write::ClearNotes << qint64(0) << qint64(0)
            << QVariant(other) << false;
        // The outer dictionary, in contrast, stays in the settings when it becomes empty.
        QTest::newRow("removing the only entry leaves an empty dictionary")
            << QVariant(QVariantMap{{"ext-A", entry({{"Sort", ll(3)}})}}) << Write::Sort
            << qint64(-2) << qint64(0) << QVariant(QVariantMap()) << false;
        QTest::newRow("clear notes keeps other values")
            << with(entry({{"ClearNotes", ll(1)}})) << Write::ClearNotes << qint64(2) << qint64(0)
            << with(entry({{"ClearNotes", ll(2)}})) << false;
        // 1 is stored, but 2 removes the key, after which the reader returns its default of 0.
        QTest::newRow("repeat after 2 removes the key")
            << with(entry({{"After", ll(1)}, {"Sort", ll(4)}})) << Write::RepeatAfter << qint64(2)
            << qint64(0) << with(entry({{"Sort", ll(4)}})) << false;
        QTest::newRow("repeat after 1 stores 1")
            << QVariant(other) << Write::RepeatAfter << qint64(1) << qint64(0)
            << with(entry({{"After", ll(1)}})) << false;
        // Type 0 switches the offset off, so the 3 passed along with it is dropped and both keys
        // go together.
        QTest::newRow("offset type 0 removes both keys")
            << with(entry({{"OffsetType", ll(2)}, {"OffsetNumber", ll(5)}, {"AlarmDiff", ll(60)}}))
            << Write::RepeatOffset << qint64(0) << qint64(3) << with(entry({{"AlarmDiff", ll(60)}}))
            << false;
        QTest::newRow("offset stores both values")
            << QVariant(other) << Write::RepeatOffset << qint64(2) << qint64(-3)
            << with(entry({{"OffsetType", ll(2)}, {"OffsetNumber", ll(-3)}})) << false;
        // 0 is a real alarm difference and overwrites the 600. For ClearNotes the same 0 removes
        // the key.
        QTest::newRow("alarm difference 0 is kept")
            << with(entry({{"AlarmDiff", ll(600)}})) << Write::AlarmDiff << qint64(0) << qint64(0)
            << with(entry({{"AlarmDiff", ll(0)}})) << false;
        // The dictionary itself is intact and just the entry is replaced, so the flag stays down.
        // Sort place 0 is stored, as removal starts below 0.
        QTest::newRow("wrongly typed entry is replaced")
            << QVariant(QVariantMap{{"ext-A", QStringLiteral("x")}}) << Write::Sort << qint64(0)
            << qint64(0) << QVariant(QVariantMap{{"ext-A", entry({{"Sort", ll(0)}})}}) << false;
    }

    void writers()
    {
        QFETCH(QVariant, stored);
        QFETCH(Write, write);
        QFETCH(qint64, value);
        QFETCH(qint64, number);
        QFETCH(QVariant, expected);
        QFETCH(bool, syncFlag);
        JVUser &user = JVUser::shared();
        if (stored.isValid())
            user.setValue(kData, stored);
        const JVItem item = task(QStringLiteral("ext-A"));
        switch (write) {
        case Write::AlarmDiff:
            PerItemData::saveAlarmDiff(item, value);
            break;
        case Write::RepeatAfter:
            PerItemData::saveRepeatAfter(item, value);
            break;
        case Write::ClearNotes:
            PerItemData::saveClearNotes(item, value);
            break;
        case Write::RepeatOffset:
            PerItemData::saveRepeatOffset(item, value, number);
            break;
        case Write::Sort:
            PerItemData::saveSort(item, value);
            break;
        }
        // Compares the whole dictionary and not just the changed value, so a damaged neighbour or
        // a leftover key fails too. Two invalid variants compare equal, which covers the row where
        // nothing may be written.
        QCOMPARE(user.object(kData), expected);
        QCOMPARE(ItemStoreServices::shared().tasksEditedLocallyCheckingForCloudSync(), syncFlag);
    }

    // Two items with different local identifiers but one external identifier use the same entry.
    // Each writes one value that is then read through the other.
    void itemsWithOneStableIdentifierShareTheirEntry()
    {
        const JVItem first = task(QStringLiteral("UID-9"), QStringLiteral("UID-9"));
        JVItem second = task(QStringLiteral("UID-9"), QStringLiteral("UID-9 (2)"));
        QCOMPARE(PerItemData::entryKey(first), QStringLiteral("UID-9"));
        PerItemData::saveSort(first, 42);
        QCOMPARE(PerItemData::sort(second), 42);
        PerItemData::saveRepeatAfter(second, 1);
        QCOMPARE(PerItemData::repeatAfter(first), 1);
        // A single key shows that no second entry was made under "UID-9 (2)".
        QCOMPARE(user().object(kData).toMap().keys(), QStringList{QStringLiteral("UID-9")});
    }

    // With both identifiers empty there is no key to store under. The save calls must do nothing,
    // or unsaved items would all share one entry under an empty key.
    void itemWithoutIdentifierWritesNothing()
    {
        const JVItem unsaved = task(QString(), QString());
        PerItemData::saveSort(unsaved, 3);
        PerItemData::saveAlarmDiff(unsaved, 60);
        // Not even an empty dictionary may appear.
        QVERIFY(!user().object(kData).isValid());
        QCOMPARE(PerItemData::sort(unsaved), kMax);
        QVERIFY(!ItemStoreServices::shared().tasksEditedLocallyCheckingForCloudSync());
    }

private:
    static JVUser &user() { return JVUser::shared(); }
};

JV_TEST_MAIN(TestPerItemData)
#include "tst_peritemdata.moc"
