// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/JVDB.h"
#include "model/ListDictionary.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace jv;
using namespace jv::test;

namespace {

// Both variables are set only for the child process that keysAreReadByASecondProcess() starts. The
// first carries the parent's group folder and also keeps init() from clearing the settings. The
// second names the JSON file the child writes its loaded state to, and without it
// secondProcessReader() is skipped.
const char *kReaderGroupDir = "JV_LISTKEYS_READER_GROUP_DIR";
const char *kReaderOutput = "JV_LISTKEYS_READER_OUTPUT";

// A list without a title becomes "-", so the result keeps one entry per list and its size can
// stand for the number of lists.
QStringList listTitles(const QList<List> &lists)
{
    QStringList titles;
    for (const List &list : lists)
        titles << list.title.value_or(QStringLiteral("-"));
    return titles;
}

// What a reader of the keys knows after loading them.
QJsonObject loadedState(const JVDB &store)
{
    QJsonObject connected;
    for (auto it = store.calendarMaps().connectedLists.cbegin();
         it != store.calendarMaps().connectedLists.cend(); ++it)
        connected.insert(it.key(), it.value().value(QStringLiteral("title")));
    QJsonObject identifiers;
    for (auto it = store.calendarMaps().calendarIdentifiers.cbegin();
         it != store.calendarMaps().calendarIdentifiers.cend(); ++it)
        identifiers.insert(it.key(), it.value());
    // Most values come from the store's memory, but listDict is read straight from the shared
    // suite, so comparing two states also compares what was saved there. Connected lists are
    // reduced to their titles and connected calendars to a count, so other differences in them go
    // unnoticed.
    return QJsonObject{
        {"lists", QJsonArray::fromStringList(listTitles(store.listsArray()))},
        {"listOrder", QJsonArray::fromStringList(store.listOrder())},
        {"excludedLists", QJsonArray::fromStringList(store.calendarMaps().excludedLists)},
        {"excludedCalendars", QJsonArray::fromStringList(store.calendarMaps().excludedCalendars)},
        {"connectedLists", connected},
        {"connectedCalendars", int(store.calendarMaps().connectedCalendars.size())},
        {"calendarIdentifiers", identifiers},
        {"listDict", QJsonObject::fromVariantMap(JVUser::shared().defaults().dictionaryForKey(
                         QStringLiteral("jvListDict")))},
    };
}

} // namespace

// Checks how JVDB stores its list keys and reads them back: after a restart, in another process,
// from malformed values and beside another writer. Tests change a store's memory through
// JVDBTestAccess, save, then compare either the suite or the loadedState() of a second reader. The
// suite is shared by all tests, so each one relies on init() having emptied it.
class TestListKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // As the second process, read the first one's shared suite.
        if (qEnvironmentVariableIsSet(kReaderGroupDir))
            qputenv("JORVANE_GROUP_DIR", qgetenv(kReaderGroupDir));
        // The group folder has to be in the environment before this, the first use of JVUser in
        // the function.
        JVUser::shared().registerDefaults();
    }

    void init()
    {
        // The reader works on its parent's suite. Clearing here would delete the very keys it was
        // started to read.
        if (qEnvironmentVariableIsSet(kReaderGroupDir))
            return;
        ItemStoreInstances::reset();
        clearStoredSettings();
    }

    // Run in a second process by keysAreReadByASecondProcess().
    void secondProcessReader()
    {
        if (!qEnvironmentVariableIsSet(kReaderOutput))
            QSKIP("only run as the second process");
        // No session is launched, so whatever this store holds beyond its initial state comes from
        // the keys alone.
        JVDB store;
        store.loadLists();
        QFile out(qEnvironmentVariable(kReaderOutput));
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The file is flushed and closed when it goes out of scope, which is before the process
        // exits and the parent opens it.
        out.write(QJsonDocument(loadedState(store)).toJson());
    }

    void keysSurviveARestart()
    {
        FixtureVdir vdir(QStringLiteral("check"));
        QJsonObject before;
        {
            // The inner scope ends the first session before the second one begins. Only the
            // snapshot in "before" outlives it.
            StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
            session.launch();
            session.refresh();
            JVDB &store = JVDB::shared();
            // The map runs from identifier to collection name, so key() searches it backwards by
            // value. The order set here puts shopping before inbox.
            JVDBTestAccess(store).listOrder() = {store.calendarMaps().calendarIdentifiers.key(
                                                     QStringLiteral("home/shopping:reminders")),
                                                 store.calendarMaps().calendarIdentifiers.key(
                                                     QStringLiteral("home/inbox:reminders"))};
            JVDBTestAccess(store).calendars().excludedCalendars = {
                store.calendarMaps().calendarIdentifiers.key(QStringLiteral("home/events:events"))};
            JVDBTestAccess(store).listsArray().append(List::blank());
            store.saveLists();
            before = loadedState(store);
        }
        // A new store has 11 lists, the session with this fixture brings 4, and the blank one
        // appended above makes 16.
        QCOMPARE(before.value("lists").toArray().size(), 11 + 4 + 1);

        // Both suites hold the lists.
        const QByteArray data = Defaults::standard().dataForKey(QStringLiteral("jvListsData"));
        QVERIFY(!data.isEmpty());
        QCOMPARE(JVUser::shared().defaults().dataForKey(QStringLiteral("jvListsData")), data);

        StoreSession session(vdir.root(), localTime(2026, 3, 16, 8, 0));
        QCOMPARE(JVDB::shared().listOrder(), QStringList()); // a fresh store
        session.launch();
        // Compared before refresh(), so the calendar check cannot have filled in anything that the
        // keys failed to deliver.
        QCOMPARE(loadedState(JVDB::shared()), before);
        // The check after the restart keeps every identifier.
        session.refresh();
        QCOMPARE(loadedState(JVDB::shared()).value("calendarIdentifiers"),
                 before.value("calendarIdentifiers"));
    }

    void keysAreReadByASecondProcess()
    {
        FixtureVdir vdir(QStringLiteral("check"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        JVDB &store = JVDB::shared();
        const QString shopping =
            store.calendarMaps().calendarIdentifiers.key(QStringLiteral("home/shopping:reminders"));
        JVDBTestAccess(store).calendars().excludedLists = {shopping};
        // The hidden list was written directly into the maps, so the caches are cleared before the
        // save that has to leave it out of jvListDict.
        store.clearCalendarCaches();
        store.saveLists();
        const QJsonObject expected = loadedState(store);
        // The hidden list is not among the lists the focus filter offers.
        QVERIFY(!expected.value("listDict").toObject().contains(shopping));
        // The fixture gives four lists. With shopping hidden, three remain.
        QCOMPARE(expected.value("listDict").toObject().size(), 3);

        QTemporaryDir out;
        QProcess reader;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kReaderGroupDir), Paths::appGroupFolder());
        environment.insert(QString::fromLatin1(kReaderOutput), out.filePath("state.json"));
        reader.setProcessEnvironment(environment);
        // The test binary runs itself with one test function named as argument. Qt Test still
        // calls initTestCase() and init() around it.
        reader.start(QCoreApplication::applicationFilePath(), {"secondProcessReader"});
        QVERIFY(reader.waitForFinished(60000));
        QCOMPARE(reader.exitCode(), 0);
        QFile state(out.filePath("state.json"));
        // A skipped test also exits with 0, so the exit code alone does not prove that the reader
        // ran. The output file does.
        QVERIFY(state.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(state.readAll()).object(), expected);
    }

    // Each row puts one malformed value under one key. The first two mix a good entry with a bad
    // one, to show that the good part is not taken over by itself.
    void eachKeyLoadsAllOrNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("an order entry that is no text")
            << "jvListOrder" << QVariant(QVariantList{QStringLiteral("A"), qlonglong(2)});
        QTest::newRow("a description that is not a dictionary of texts")
            << "jvConnectedLists"
            << QVariant(QVariantMap{
                   {"A",
                    QVariantMap{{"title", "Inbox"}, {"typeString", "0"}, {"colorHash", "3A7BD5"}}},
                   {"B", QVariantMap{{"title", qlonglong(4)}}}});
        QTest::newRow("an identifier map with a number")
            << "jvCalendarIdentifiersLocal" << QVariant(QVariantMap{{"A", qlonglong(1)}});
        QTest::newRow("lists that are no archive") << "jvListsData" << QVariant(QByteArray("junk"));
        QTest::newRow("hidden calendars of another type")
            << "jvExcludedCalendars" << QVariant(QStringLiteral("A"));
    }

    void eachKeyLoadsAllOrNothing()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        JVUser::shared().defaults().setValue(key, value);
        JVDB store;
        // The KEEP entries mark what was in memory before loading. With ["A", 2] stored as the
        // order, the result has to be ["KEEP"], neither ["A"] nor empty. Keys that are absent from
        // the suite must leave their fields alone too.
        JVDBTestAccess(store).listOrder() = {QStringLiteral("KEEP")};
        JVDBTestAccess(store).calendars().connectedLists = {
            {QStringLiteral("KEEP"), {{QStringLiteral("title"), "Kept"}}}};
        JVDBTestAccess(store).calendars().calendarIdentifiers = {
            {QStringLiteral("KEEP"), QStringLiteral("x")}};
        JVDBTestAccess(store).calendars().excludedCalendars = {QStringLiteral("KEEP")};
        const QStringList lists = listTitles(store.listsArray());
        store.loadLists();
        QCOMPARE(store.listOrder(), QStringList{"KEEP"});
        QCOMPARE(store.calendarMaps().connectedLists.keys(), QStringList{"KEEP"});
        QCOMPARE(store.calendarMaps().calendarIdentifiers.keys(), QStringList{"KEEP"});
        QCOMPARE(store.calendarMaps().excludedCalendars, QStringList{"KEEP"});
        QCOMPARE(listTitles(store.listsArray()), lists);
    }

    void anEmptyListArrayLoadsAsEmpty()
    {
        JVDB writer;
        JVDBTestAccess(writer).listsArray().clear();
        writer.saveLists();
        JVDB reader;
        // The reader starts with 11 lists, so an empty array afterwards can only come from
        // loading. A stored empty array therefore differs from an unreadable one, which keeps the
        // lists.
        QCOMPARE(reader.listsArray().size(), 11);
        reader.loadLists();
        QVERIFY(reader.listsArray().isEmpty());
    }

    // Another program (or the settings sync) stores a new order after this store read the
    // keys; a save here after a change of the lists alone leaves that order as it is.
    void aSaveStoresOnlyTheKeysChangedHere()
    {
        Defaults &suite = JVUser::shared().defaults();
        suite.setValue(QStringLiteral("jvListOrder"), QStringList{"X", "Y"});
        JVDB store;
        store.loadLists();
        QCOMPARE(store.listOrder(), (QStringList{"X", "Y"}));
        // From here memory holds X, Y while the suite holds Z. Writing every key on save would
        // bring the old order back.
        suite.setValue(QStringLiteral("jvListOrder"), QStringList{"Z"});
        const QByteArray before = suite.dataForKey(QStringLiteral("jvListsData"));
        JVDBTestAccess(store).listsArray().append(List::blank());
        store.saveLists();
        QCOMPARE(suite.stringArrayForKey(QStringLiteral("jvListOrder")), QStringList{"Z"});
        QVERIFY(suite.dataForKey(QStringLiteral("jvListsData")) != before);
        // Changed here, it is stored.
        JVDBTestAccess(store).listOrder() = {QStringLiteral("Y")};
        store.saveLists();
        QCOMPARE(suite.stringArrayForKey(QStringLiteral("jvListOrder")), QStringList{"Y"});
    }

    // Before the first calendar check the lists and their order are only the launch state: what
    // the program works out then is not stored where the suite holds nothing yet (the keys it
    // holds are stored when changed), and the check's findings are.
    void beforeTheCalendarCheckNoLaunchStateIsStored()
    {
        Defaults &suite = JVUser::shared().defaults();
        suite.setValue(QStringLiteral("jvExcludedLists"), QStringList{"A"});
        JVDB store;
        store.loadLists();
        // jvExcludedLists is the one key this test has put in the suite, so its change from A to B
        // is stored, while the order and the lists must stay absent.
        JVDBTestAccess(store).calendars().excludedLists = {QStringLiteral("B")};
        store.saveWorkedOutLists();
        QVERIFY(!suite.objectForKey(QStringLiteral("jvListOrder")).isValid());
        QVERIFY(!suite.objectForKey(QStringLiteral("jvListsData")).isValid());
        QCOMPARE(suite.stringArrayForKey(QStringLiteral("jvExcludedLists")), QStringList{"B"});

        FixtureVdir vdir(QStringLiteral("check"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        // The refresh runs the calendar check, after which the order of four lists is expected in
        // the suite and equal to the one in memory.
        session.refresh();
        const QStringList order = suite.stringArrayForKey(QStringLiteral("jvListOrder"));
        QCOMPARE(order.size(), 4);
        QCOMPARE(order, JVDB::shared().listOrder());
    }

    // jvListDict is worked out from calendar data. A store without a connection has none, so
    // saving must leave the old entry in place instead of replacing it with an empty dictionary.
    void withoutAStoreTheDerivedKeysStay()
    {
        JVUser::shared().defaults().setValue(QStringLiteral("jvListDict"),
                                             QVariantMap{{"X", "Old"}});
        JVDB store; // no connection: the bridge was never asked for one
        store.saveLists();
        QCOMPARE(JVUser::shared().defaults().dictionaryForKey(QStringLiteral("jvListDict")),
                 (QVariantMap{{"X", "Old"}}));
        QVERIFY(JVUser::shared().object(SettingsKey::jvListOrder).isValid());
    }
};

// The parent and the reader process both enter here, as they are the same executable. The moc
// include below is needed because the Q_OBJECT class is defined in a source file.
JV_TEST_MAIN(TestListKeys)
#include "tst_listkeys.moc"
