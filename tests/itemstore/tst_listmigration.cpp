// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/ItemStoreSyncServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/SyncWriterServices.h"
#include "model/ListDictionary.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace jv;
using namespace jv::test;

namespace {

// The keys that must be gone after the migration. jvListOrder is not among them, because the order
// is stored under the same name before and after.
const QStringList kOlderKeys = {"connectedLists", "jvExcludedListsData", "connectedCalendars",
                                "jvExcludedCalendarsData"};

// An unreadable file gives an empty map. theOlderTablesBecomeTheCurrentKeys() checks for that
// first, so a missing fixture shows up as such and not as a failed migration.
QVariantMap fixture()
{
    QFile file(dataPath(QStringLiteral("itemstore/olderforms/lists.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
}

// Puts the older form into the shared suite, leaving out `skip`.
void storeOlderForm(const QVariantMap &older, const QStringList &skip = {})
{
    Defaults &suite = JVUser::shared().defaults();
    QList<List> lists = {List::folder(QStringLiteral("Lists"))};
    for (const QString &identifier : older.value("lists").toStringList()) {
        List list;
        list.identifier = identifier;
        list.title = identifier;
        list.type = ListType::Single;
        lists.append(list);
    }
    suite.setValue("jvListsData", listDictionary(lists));
    // jvListOrder is written along with the older keys but is no part of kOlderKeys, so a test
    // that skips all of kOlderKeys still has lists and an order in the suite.
    for (const QString &key : kOlderKeys + QStringList{"jvListOrder"}) {
        if (!skip.contains(key))
            suite.setValue(key, older.value(key));
    }
}

// Brings the typed table into the nested form of the parsed JSON, so that QCOMPARE can take both.
// A calendar with no fields still gets an entry, with an empty map.
QVariantMap asVariant(const QMap<QString, CalendarDescription> &table)
{
    QVariantMap map;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        QVariantMap entry;
        for (auto field = it.value().cbegin(); field != it.value().cend(); ++field)
            entry.insert(field.key(), field.value());
        map.insert(it.key(), entry);
    }
    return map;
}

QVariantMap asVariant(const QMap<QString, QString> &table)
{
    QVariantMap map;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

// The answer is read at each call, so a test can flip `downloaded` through m_container while the
// store is already waiting.
class Container : public DefaultItemStoreSyncServices
{
public:
    bool downloadedAllCloudFiles() const override { return downloaded; }
    bool downloaded = true;
};

// Each upload appends one entry, so a single comparison with {true} proves both that there was
// exactly one upload and that jvConnectedLists was stored before it.
class ListUploads : public DefaultSyncWriterServices
{
public:
    void uploadLists() override
    {
        uploads << JVUser::shared().defaults().objectForKey("jvConnectedLists").isValid();
    }
    QList<bool> uploads; // whether the new keys were stored at each upload
};

} // namespace

class TestListMigration : public QObject
{
    Q_OBJECT

    std::shared_ptr<Container> m_container;
    std::shared_ptr<ListUploads> m_uploads;
    std::shared_ptr<VirtualScheduler> m_scheduler;

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void init()
    {
        ItemStoreInstances::reset();
        clearStoredSettings();
        m_container = std::make_shared<Container>();
        m_uploads = std::make_shared<ListUploads>();
        m_scheduler = std::make_shared<VirtualScheduler>();
        ItemStoreSyncServices::install(m_container);
        SyncWriterServices::install(m_uploads);
        PerformScheduler::install(m_scheduler);
    }

    void cleanup()
    {
        ItemStoreSyncServices::install(nullptr);
        SyncWriterServices::install(nullptr);
        PerformScheduler::install(nullptr);
    }

    void theOlderTablesBecomeTheCurrentKeys()
    {
        const QVariantMap older = fixture();
        QVERIFY(!older.isEmpty());
        storeOlderForm(older);
        // With the sync on and the folder downloaded, the upload happens inside migrateLists()
        // itself, which is why the checks below need no advance().
        JVUser::shared().setValue(SettingsKey::v3AutoSync, true);
        JVDB store;
        QVERIFY(store.needsListMigration());
        store.migrateLists();

        const QVariantMap expected = older.value("expected").toMap();
        QCOMPARE(asVariant(store.calendarMaps().connectedLists),
                 expected.value("jvConnectedLists").toMap());
        QCOMPARE(asVariant(store.calendarMaps().connectedCalendars),
                 expected.value("jvConnectedCalendars").toMap());
        QCOMPARE(store.calendarMaps().excludedLists,
                 expected.value("jvExcludedLists").toStringList());
        QCOMPARE(store.calendarMaps().excludedCalendars,
                 expected.value("jvExcludedCalendars").toStringList());
        QCOMPARE(asVariant(store.calendarMaps().calendarIdentifiers),
                 expected.value("jvCalendarIdentifiersLocal").toMap());
        QCOMPARE(store.listOrder(), expected.value("jvListOrder").toStringList());
        QCOMPARE(store.listsArray().size(), 3);

        // Stored under the current keys, the older ones gone, uploaded once.
        const Defaults &suite = JVUser::shared().defaults();
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QVariant stored = suite.objectForKey(it.key());
            // JSON arrays arrive as lists of variants, while the suite may hold string lists.
            // Converting both sides keeps the comparison free of the stored type.
            if (it.value().typeId() == QMetaType::QVariantMap)
                QCOMPARE(stored.toMap(), it.value().toMap());
            else
                QCOMPARE(stored.toStringList(), it.value().toStringList());
        }
        for (const QString &key : kOlderKeys)
            QVERIFY2(!suite.objectForKey(key).isValid(), qPrintable(key));
        QVERIFY(!store.needsListMigration());
        QCOMPARE(m_uploads->uploads, QList<bool>{true});
        // isMigrated() is true while an upload is still owed, as theUploadWaitsForTheSyncFolder()
        // shows, so it is already false here.
        QVERIFY(!store.isMigrated());
    }

    void theNewKeysAreWrittenBeforeTheOldOnesGo()
    {
        storeOlderForm(fixture());
        // Connected after storeOlderForm(), or the setup's own writes of the older keys would
        // count as changes.
        QStringList changes;
        const auto connection =
            QObject::connect(&JVUser::shared().defaults(), &Defaults::valueChanged,
                             [&changes](const QString &key) { changes << key; });
        JVDB store;
        store.migrateLists();
        // The lambda holds a reference to the local `changes`, while the Defaults object outlives
        // this function. The connection has to end before the first check that can return early.
        QObject::disconnect(connection);
        // The last write of any new key must come before the first change of each older key. With
        // four new keys at positions 0 to 3, lastNew is 3 and an older key passes from position 4
        // on. A key that never changed gives -1, so an older key left in place fails too.
        const qsizetype lastNew = std::max({changes.lastIndexOf("jvConnectedLists"),
                                            changes.lastIndexOf("jvConnectedCalendars"),
                                            changes.lastIndexOf("jvCalendarIdentifiersLocal"),
                                            changes.lastIndexOf("jvExcludedLists")});
        QVERIFY(lastNew >= 0);
        for (const QString &key : kOlderKeys)
            QVERIFY2(changes.indexOf(key) > lastNew, qPrintable(key));
    }

    void hiddenCalendarsWithoutConnectedCalendarsStay()
    {
        storeOlderForm(fixture(), {"connectedCalendars"});
        JVDB store;
        JVDBTestAccess(store).calendars().excludedCalendars = {"KEPT"};
        store.migrateLists();
        QVERIFY(store.calendarMaps().connectedCalendars.isEmpty());
        QCOMPARE(store.calendarMaps().excludedCalendars, QStringList{"KEPT"});
        // Hidden calendars are converted only together with connected calendars, so their older
        // key stays, while the list half goes through and drops its own.
        QVERIFY(JVUser::shared().defaults().objectForKey("jvExcludedCalendarsData").isValid());
        QVERIFY(!JVUser::shared().defaults().objectForKey("jvExcludedListsData").isValid());
    }

    void withoutTheOlderTablesNothingChanges()
    {
        storeOlderForm(fixture(), kOlderKeys);
        JVDB store;
        QVERIFY(!store.needsListMigration());
        const QList<List> before = store.listsArray();
        store.migrateLists();
        QCOMPARE(store.listsArray(), before);
        QVERIFY(store.calendarMaps().connectedLists.isEmpty());

        // An entry whose title is a number and not text does not call for the migration.
        JVUser::shared().setValue(SettingsKey::connectedLists,
                                  QVariantMap{{"x", QVariantMap{{"title", qlonglong(3)}}}});
        QVERIFY(!store.needsListMigration());
    }

    void theUploadWaitsForTheSyncFolder()
    {
        storeOlderForm(fixture());
        JVUser::shared().setValue(SettingsKey::v3AutoSync, true);
        m_container->downloaded = false;
        JVDB store;
        store.migrateLists();
        QVERIFY(store.isMigrated());
        QVERIFY(m_uploads->uploads.isEmpty());
        // The new keys are stored all the same.
        QVERIFY(JVUser::shared().defaults().objectForKey("jvConnectedLists").isValid());
        // The store asks again every three seconds. Two rounds pass with the folder incomplete,
        // and the upload stays owed.
        m_scheduler->advance(3.0);
        m_scheduler->advance(3.0);
        QVERIFY(m_uploads->uploads.isEmpty());
        QVERIFY(store.isMigrated());
        m_container->downloaded = true;
        // The last question was at 6.0 seconds, so the next is due at 9.0. At 8.9 nothing may have
        // gone out, although the folder is complete by now; the final 0.1 sets the upload off.
        m_scheduler->advance(2.9);
        QVERIFY(m_uploads->uploads.isEmpty());
        m_scheduler->advance(0.1);
        QCOMPARE(m_uploads->uploads, QList<bool>{true});
        QVERIFY(!store.isMigrated());
        QCOMPARE(m_scheduler->pending("uploadListsAfterMigration"), 0);
    }

    void theLaunchMigratesInsteadOfLoading()
    {
        storeOlderForm(fixture());
        // Had the launch loaded the current key as usual, STALE would be in the table. Its
        // absence, with ID-INBOX present, shows that the migration's result replaced the stored
        // one.
        JVUser::shared().defaults().setValue("jvConnectedLists",
                                             QVariantMap{{"STALE", QVariantMap{}}});
        JVData::shared().setup();
        settle();
        JVDB &store = JVDB::shared();
        QVERIFY(!store.calendarMaps().connectedLists.contains("STALE"));
        QVERIFY(store.calendarMaps().connectedLists.contains("ID-INBOX"));
        QVERIFY(!JVUser::shared().object(SettingsKey::connectedLists).isValid());
    }
};

JV_TEST_MAIN(TestListMigration)
#include "tst_listmigration.moc"
