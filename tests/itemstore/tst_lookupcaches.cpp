// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/CalendarColorCache.h"
#include "itemstore/ContainerFiles.h"
#include "itemstore/ItemStoreServicesAdapter.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/ColorUtils.h"
#include "platform/Paths.h"

using ColorTable = QHash<QString, QColor>;
// The alias is needed because the macro would take the comma inside QHash<QString, QColor> for a
// second argument. The declaration has to stand outside any namespace and before the type's first
// use in addColumn or QFETCH.
Q_DECLARE_METATYPE(ColorTable)

using namespace jv;
using namespace jv::test;

namespace {

// Calendar identifiers are the collection's folder, a colon and its kind, as in exchangeFlags(),
// which writes office/tasks with kind=reminder and looks up office/tasks:reminders.
const QString kInbox = QStringLiteral("home/inbox:reminders");
const QString kWorkA = QStringLiteral("sync/work-a:reminders");
const QString kPersonal = QStringLiteral("home/events:events");

QString identifierOf(const QString &calendarIdentifier)
{
    return JVDB::shared()
        .listIdentifierForCalendarIdentifier(calendarIdentifier)
        .value_or(QString());
}

QString cacheFile()
{
    return Paths::containerDataFolder() + QStringLiteral("/calendarCache");
}

// Reads the file directly and not through JVData, so the tests see what is on disk and not the
// copies in memory. A missing file, a failed read and an archive without colours all look like an
// empty table.
ColorTable savedColors()
{
    QString error;
    const auto data = ContainerFiles::read(cacheFile(), &error);
    if (!data)
        return {};
    return ContainerFiles::colorsFromArchive(*data).value_or(ColorTable());
}

// QHash has no fixed order, so the entries are sorted before they are compared. QColor(31, 122,
// 60) under L1 becomes "L1=1F7A3C".
QStringList hashes(const ColorTable &table)
{
    QStringList result;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        result << it.key() + QLatin1Char('=') + hashString(it.value());
    result.sort();
    return result;
}

} // namespace

class TestLookupCaches : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void init()
    {
        ItemStoreInstances::reset();
        clearStoredSettings();
    }

    void cleanup() { ItemStoreServices::install(nullptr); }

    // --- the colour file

    void colourTablesAreSimilarWithinOneStep_data()
    {
        QTest::addColumn<ColorTable>("inMemory");
        QTest::addColumn<ColorTable>("onDisk");
        QTest::addColumn<bool>("similar");
        // 31, 122, 60 against 32, 123, 61 is one step in each channel and still similar, so the
        // differences are not added up.
        QTest::newRow("one step in every channel")
            << ColorTable{{"L1", QColor(31, 122, 60)}} << ColorTable{{"L1", QColor(32, 123, 61)}}
            << true;
        QTest::newRow("two steps in one channel")
            << ColorTable{{"L1", QColor(31, 122, 60)}} << ColorTable{{"L1", QColor(31, 124, 60)}}
            << false;
        QTest::newRow("a list the file lacks")
            << ColorTable{{"L1", QColor(31, 122, 60)}, {"L2", QColor(200, 10, 5)}}
            << ColorTable{{"L1", QColor(31, 122, 60)}} << false;
        // Equal sizes are not enough, since the lists are matched by key.
        QTest::newRow("the same count, another list")
            << ColorTable{{"L2", QColor(31, 122, 60)}} << ColorTable{{"L1", QColor(31, 122, 60)}}
            << false;
        QTest::newRow("more on disk")
            << ColorTable{{"L1", QColor(31, 122, 60)}}
            << ColorTable{{"L1", QColor(31, 122, 60)}, {"L9", QColor(1, 2, 3)}} << false;
        QTest::newRow("both empty") << ColorTable() << ColorTable() << true;
    }

    void colourTablesAreSimilarWithinOneStep()
    {
        QFETCH(ColorTable, inMemory);
        QFETCH(ColorTable, onDisk);
        QFETCH(bool, similar);
        QCOMPARE(colorCachesSimilar(inMemory, onDisk), similar);
    }

    void theColourFileGrowsAndIsWrittenOnlyWhenItDiffers()
    {
        JVData &data = JVData::shared();
        // With nothing cached, both tables are empty and count as similar, so no file is made.
        saveCalendarColorCache();
        QVERIFY(!QFileInfo::exists(cacheFile()));

        JVDataTestAccess(data).cachedCalendarColor() = {{"L1", QColor(31, 122, 60)}};
        saveCalendarColorCache();
        QCOMPARE(hashes(savedColors()), QStringList{"L1=1F7A3C"});

        // Removing the file makes a write visible. The next save still finds the tables similar,
        // so it compares with the table JVData keeps of the saved colours and not with the file
        // itself.
        QFile::remove(cacheFile());
        JVDataTestAccess(data).cachedCalendarColor() = {{"L1", QColor(32, 123, 61)}};
        saveCalendarColorCache();
        QVERIFY(!QFileInfo::exists(cacheFile())); // similar: not written

        // Green goes from the saved 122 to 124, which is two steps, and L2 is new, so the file is
        // written again.
        JVDataTestAccess(data).cachedCalendarColor() = {{"L1", QColor(31, 124, 60)},
                                                        {"L2", QColor(200, 10, 5)}};
        saveCalendarColorCache();
        QCOMPARE(hashes(savedColors()), (QStringList{"L1=1F7C3C", "L2=C80A05"}));

        // Another process reads them; colours only on disk stay at the next save.
        JVDataTestAccess(data).diskCachedCalendarColor().clear();
        loadCalendarColorCache();
        QCOMPARE(hashes(data.diskCachedCalendarColor()), (QStringList{"L1=1F7C3C", "L2=C80A05"}));
        // Only L3 is cached here, while L1 and L2 are known just from the disk table. The save
        // merges them; writing the cache alone would lose the colours of lists this process never
        // looked up.
        JVDataTestAccess(data).cachedCalendarColor() = {{"L3", QColor(1, 2, 3)}};
        saveCalendarColorCache();
        QCOMPARE(hashes(savedColors()), (QStringList{"L1=1F7C3C", "L2=C80A05", "L3=010203"}));
    }

    void aBrokenColourFileChangesNothing()
    {
        QDir().mkpath(Paths::containerDataFolder());
        // The file is a well-formed archive, but of items and not of colours. writeAtomically()
        // gives a value that tests false when the write worked, hence the negation.
        QVERIFY(!ContainerFiles::writeAtomically(cacheFile(),
                                                 ContainerFiles::archiveItems({JVItem()})));
        JVData &data = JVData::shared();
        // This entry would vanish if a failed read replaced the table by an empty one.
        JVDataTestAccess(data).diskCachedCalendarColor() = {{"KEEP", QColor(1, 2, 3)}};
        loadCalendarColorCache();
        QCOMPARE(hashes(data.diskCachedCalendarColor()), QStringList{"KEEP=010203"});
    }

    // --- lookups

    void colourLookupsPreferTheLiveCalendar()
    {
        FixtureVdir vdir(QStringLiteral("check"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        JVData &data = JVData::shared();
        const QString inbox = identifierOf(kInbox);
        const QString personal = identifierOf(kPersonal);

        QCOMPARE(hashString(data.calendarColorForIdentifier(inbox, true)), "3A7BD5");
        QCOMPARE(hashString(data.calendarColorForIdentifier(personal, false)), "8E44AD");
        QStringList live = {inbox + "=3A7BD5", personal + "=8E44AD"};
        live.sort();
        QCOMPARE(hashes(data.cachedCalendarColor()), live);
        QVERIFY(data.readOnlyCachedCalendarColor().value(inbox));
        // An event calendar is no reminder list.
        QCOMPARE(data.calendarColorForIdentifier(personal + "x", true), defaultItemColor());

        // A colour saved by another process, for a list this one cannot see.
        JVDataTestAccess(data).diskCachedCalendarColor().clear();
        QDir().mkpath(Paths::containerDataFolder());
        QVERIFY(!ContainerFiles::writeAtomically(
            cacheFile(), ContainerFiles::archiveColors({{"SAVED", QColor(10, 20, 30)}})));
        QCOMPARE(hashString(data.calendarColorForIdentifier("SAVED", true)), "0A141E");
        // A colour from the file answers the call but stays out of both tables that a live
        // calendar fills.
        QVERIFY(!data.readOnlyCachedCalendarColor().value("SAVED"));
        QVERIFY(!data.cachedCalendarColor().contains("SAVED"));
        // Unknown everywhere: the default colour, nothing kept.
        QCOMPARE(data.calendarColorForIdentifier("NOWHERE", true), defaultItemColor());
        QVERIFY(!data.readOnlyCachedCalendarColor().value("NOWHERE"));
    }

    void everyMissLoadsTheSavedColoursWhileThereAreNone()
    {
        JVData &data = JVData::shared();
        // This lookup fails and must not be remembered. The file appears only afterwards, and the
        // second lookup finds A because a miss loads the file again while the disk table is empty.
        QCOMPARE(data.calendarColorForIdentifier("A", true), defaultItemColor());
        QDir().mkpath(Paths::containerDataFolder());
        QVERIFY(!ContainerFiles::writeAtomically(
            cacheFile(), ContainerFiles::archiveColors({{"A", QColor(10, 20, 30)}})));
        QCOMPARE(hashString(data.calendarColorForIdentifier("A", true)), "0A141E");
    }

    void exchangeFlags()
    {
        FixtureVdir vdir(QStringLiteral("check"));
        vdir.write("office/.jorvane-account", "type=2\n");
        vdir.write("office/tasks/.jorvane-collection", "kind=reminder\n");
        vdir.write("office/tasks/displayname", "Office");
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        JVData &data = JVData::shared();
        const QString work = identifierOf("office/tasks:reminders");
        const QString inbox = identifierOf(kInbox);
        QVERIFY(!work.isEmpty());
        QVERIFY(!data.isExchangeCalendar(identifierOf(kWorkA))); // a synced account of another kind
        QVERIFY(data.isExchangeCalendar(work));
        QVERIFY(!data.isExchangeCalendar(inbox));
        QCOMPARE(data.cachedExchangeBool().value(work), std::optional(true));
        QCOMPARE(data.cachedExchangeBool().value(inbox), std::optional(false));
        QVERIFY(!data.isExchangeCalendar("UNKNOWN"));
        // The cache knows three states: true, false and no entry. An unknown calendar answers
        // false, but that false is not kept as its answer.
        QCOMPARE(data.cachedExchangeBool().value("UNKNOWN"), std::nullopt);
        // The answer stays until the cache is emptied, even when the account goes.
        QVERIFY(vdir.remove("office"));
        // After the reset and the refresh the store no longer has the office account, so the true
        // can come only from the cache.
        JVDB::shared().resetEventStore();
        session.refresh();
        QVERIFY(data.isExchangeCalendar(work));
    }

    void linksAreCachedOnlyForAFetchedReminder()
    {
        ItemStoreServices::install(std::make_shared<ItemStoreServicesAdapter>());
        JVDB &store = JVDB::shared();
        calstore::Reminder reminder;
        reminder.calendarItemIdentifier = "R1";
        reminder.calendarItemExternalIdentifier = "R1";
        reminder.url = QUrl("https://example.org/plan");
        // The reminder is placed straight into the published array, so the test needs no session.
        // R1 counts as fetched by this entry alone.
        JVDBTestAccess(store).published().remindersArray = {reminder};
        JVData &data = JVData::shared();

        JVItem item;
        item.identifier = "R1";
        item.isTask = true;
        item.urlString = "https://example.org/plan";
        QCOMPARE(data.cachedURLsForItem("R1", item), QList<QUrl>{QUrl("https://example.org/plan")});
        QVERIFY(data.cachedURLs().value("R1"));

        // R2 has the same link but no entry in the array. The link is still returned, worked out
        // from the item, but not cached.
        JVItem other = item;
        other.identifier = "R2";
        QCOMPARE(data.cachedURLsForItem("R2", other),
                 QList<QUrl>{QUrl("https://example.org/plan")});
        QVERIFY(!data.cachedURLs().value("R2"));

        // An empty list counts as an answer.
        data.cachedURLs().insert("R3", {});
        // The item still carries its link, so working it out again would give one URL. An empty
        // result proves that the cached empty list was used.
        other.identifier = "R3";
        QCOMPARE(data.cachedURLsForItem("R3", other), QList<QUrl>());
        QCOMPARE(data.attachmentThumbnail("R1"), std::nullopt);
    }
};

JV_TEST_MAIN(TestLookupCaches)
#include "tst_lookupcaches.moc"
