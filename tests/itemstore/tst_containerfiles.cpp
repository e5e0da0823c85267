// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/AppLifecycleServices.h"
#include "itemstore/ContainerFileInputs.h"
#include "itemstore/ContainerFiles.h"
#include "itemstore/ItemStoreServicesAdapter.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "platform/DateConversion.h"
#include "platform/KeyedArchive.h"
#include "platform/Paths.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>

#include <atomic>

#include <sqlite3.h>
#include <sys/stat.h>

// Tests the item store's container files: their archives, loading, saving, skipping a save whose
// inputs are unchanged, checking, deleting and use by two processes at once. Most tests fill a
// JVDB through JVDBTestAccess, mark its files as stale, save, and read the files back with the
// helpers here. The full save works on the store's file queue, so a test waits for that queue
// before it looks at the disk, while the widget save has written its files when it returns. For
// the tests between processes the program starts itself again with the name of one test function,
// and environment variables name the folder to share.
Q_DECLARE_METATYPE(jv::JVItem)

using namespace jv;
using namespace jv::test;

namespace {

// The variables by which the first process tells the second its role. Their presence decides
// whether the two second-process functions run or are skipped, and the group variables carry the
// folder that both processes use.
const char *kWriterGroupDir = "JV_CONTAINER_WRITER_GROUP_DIR";
const char *kWriterRounds = "JV_CONTAINER_WRITER_ROUNDS";
const char *kReaderGroupDir = "JV_CONTAINER_READER_GROUP_DIR";
const char *kReaderOutput = "JV_CONTAINER_READER_OUTPUT";

// Fills text, number and coordinate fields as well, so a comparison after a round trip covers more
// than the identifier.
JVItem task(const QString &identifier, const QString &list, bool completed = false,
            qint64 completion = 0)
{
    JVItem item;
    item.identifier = identifier;
    item.externalIdentifier = QStringLiteral("ext-") + identifier;
    item.title = QStringLiteral("Task ") + identifier;
    item.notes = QStringLiteral("Notes of ") + identifier;
    item.isTask = true;
    item.isCompleted = completed;
    item.completionDateInt = completion;
    item.calendarJVIdentifier = list;
    item.priority = 5;
    item.locationLatitude = 52.52;
    item.locationLongitude = 13.405;
    return item;
}

// An event shares the fields of a task here, down to the one that names its calendar. The flag is
// the whole difference.
JVItem eventItem(const QString &identifier, const QString &calendar)
{
    JVItem item = task(identifier, calendar);
    item.isTask = false;
    return item;
}

List listOf(const QString &identifier, ListType type)
{
    List list;
    list.identifier = identifier;
    list.type = type;
    list.title = identifier;
    return list;
}

QStringList identifiers(const ItemArray &items)
{
    QStringList result;
    for (const JVItem &item : items)
        result << item.identifier;
    return result;
}

QString dataFile(const QString &name)
{
    return Paths::containerDataFolder() + QLatin1Char('/') + name;
}

// Empty both for a file that cannot be read and for one that does not decode. Tests that
// dereference the result directly count on a save that has already finished.
std::optional<QList<JVItem>> itemFile(const QString &name)
{
    QString error;
    const auto data = ContainerFiles::read(dataFile(name), &error);
    if (!data)
        return std::nullopt;
    return ContainerFiles::itemsFromArchive(*data);
}

// Looking up a key that is not in the map gives an empty list too, so a test that cares about the
// difference checks the size or the keys as well.
std::optional<ContainerFiles::ItemsByList> mapFile(const QString &name)
{
    QString error;
    const auto data = ContainerFiles::read(dataFile(name), &error);
    if (!data)
        return std::nullopt;
    return ContainerFiles::itemsByListFromArchive(*data);
}

// Two versions of the widget tasks a writer alternates between; a reader must only ever see
// one of them whole. Many items make each write take long enough to race with the reads.
QList<JVItem> version(int which)
{
    QList<JVItem> items;
    // 400 items with 200 characters of notes each make 80000 characters of notes alone. The
    // identifiers differ between the two versions too, so a mix of both could not equal either.
    for (int i = 0; i < 400; ++i) {
        JVItem item = task(QStringLiteral("v%1-%2").arg(which).arg(i), QStringLiteral("L1"));
        item.notes = QString(200, QLatin1Char(which == 0 ? 'a' : 'b'));
        items.append(item);
    }
    return items;
}

// Counts the calls instead of acting on them. init() installs a new one for each test, so both
// counters start at 0.
class RecordingApplication : public DefaultAppLifecycleServices
{
public:
    void saveCloudTriggerRecord() override { ++triggers; }
    void reloadWidgetTimelines() override { ++reloads; }
    int triggers = 0;
    int reloads = 0;
};

// The item store's services as the application installs them, noting a read of the sidebar's
// order from a thread other than the main one: the main thread changes that order while the
// file queue works.
class ThreadCheckingServices : public ItemStoreServicesAdapter
{
public:
    QStringList listOrder() const override
    {
        // The application object lives in the main thread, so this tells a call from the file
        // queue apart from one made by the save itself.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            offTheMainThread = true;
        return ItemStoreServicesAdapter::listOrder();
    }
    // Mutable because listOrder() is const, and atomic because a thread of the file queue may set
    // it while the test's thread reads it.
    mutable std::atomic<bool> offTheMainThread = false;
};

// The files are written on the store's file queue: the save, then the wait for the queue.
bool saveAndWait(JVDB &store)
{
    // The result tells whether a save was due, not whether the files are complete. That is certain
    // only after the wait below.
    const bool saved = store.saveFiles();
    store.fileQueue().waitForIdle();
    return saved;
}

// The write sequence of a key's row in the shared suite's file: it grows with every write of
// the key, also of the value it already had, which the other programs then take in.
qint64 rowSequence(const QString &key)
{
    // Stays -1 when the file, the table or the row cannot be read, which a test can tell from a
    // real sequence by asking for a value above 0.
    sqlite3 *db = nullptr;
    qint64 sequence = -1;
    const QByteArray path = QFile::encodeName(JVUser::shared().defaults().filePath());
    // Opened read-only, so looking at the row cannot itself change the file whose writes are being
    // counted.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT seq FROM entries WHERE key = ?", -1, &statement,
                               nullptr) == SQLITE_OK) {
            const QByteArray name = key.toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy of the key, so the binding does not
            // depend on how long `name` lives.
            sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW)
                sequence = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    // SQLite can hand out a connection even when opening fails, so it is closed on either path.
    // Closing a null handle does nothing.
    sqlite3_close(db);
    return sequence;
}

// List computations that give places, as the application's do: a single list picks its
// calendar's tasks, any other list every task, in the order of `items`.
class PlacesListComputations : public DefaultListComputationServices
{
public:
    // Returns indexes into `items` and copies nothing. For items of the lists L1, L1, L2, L2 the
    // single list L2 gives 2 and 3, and a list of type All gives 0 to 3. The unnamed flag is
    // ignored and nothing is sorted, so a sort setting does not alter the result.
    std::optional<QList<qsizetype>> positionsForList(List &list, const ItemArray &items,
                                                     bool) const override
    {
        QList<qsizetype> picked;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (list.type != ListType::Single ||
                items.at(i).calendarJVIdentifier == list.identifier)
                picked.append(i);
        }
        return picked;
    }
};

// The files a full save is responsible for, three for the application and three for the widgets.
// This is why the tests expect a total of 6 from the writer. The record of the inputs is kept
// beside them and is not in this list.
const QStringList kContainerFileNames{"tasks",   "tasksInList",   "events",
                                      "tasks-w", "tasksInList-w", "tasksInList-wc"};

// One entry per name in the order of kContainerFileNames, so two results can be compared as a
// whole to see whether a file was replaced in between.
QList<std::optional<FileStamp>> containerFileStamps()
{
    QList<std::optional<FileStamp>> stamps;
    for (const QString &name : kContainerFileNames)
        stamps.append(FileStamp::of(dataFile(name)));
    return stamps;
}

// What a start hands the container files: the same lists, tasks, events and per-list cache
// unless a row changes them.
struct StartState
{
    QList<List> lists;
    QList<JVItem> tasks;
    QList<JVItem> events;
    // Keyed by list identifier. It goes into the store as it is and is not derived from `tasks`,
    // so a row can change it alone.
    QHash<QString, JVDB::ListTasks> cache;
    QDateTime today;
};

// A start of the program as far as the container files go: a new item store with `state`,
// saved once; what its writer did (nothing when it never ran).
ContainerFileWriter::Stats saveAsAStart(const StartState &state)
{
    // The day belongs to the shared JVData and not to the new store, so it has to be set before
    // the save reads it.
    JVData::shared().setToday(state.today);
    JVDB store;
    JVDBTestAccess access(store);
    access.listsArray() = state.lists;
    access.published().tasksArray = state.tasks;
    access.published().eventsArray = state.events;
    access.published().tasksInList = state.cache;
    // Without this mark saveFiles() regards the files as current, and nothing would reach the
    // writer.
    access.refresh().needFileSave = true;
    access.listKeysChecked() = true;
    // A refused save gives empty statistics too. A test that expects nothing to be built therefore
    // also waits for the log message that says so.
    if (!saveAndWait(store))
        return {};
    return access.fileWriterStats();
}

} // namespace

// The class is its own second process: the test starts this program with the name of a single
// function, so the others do not run there. In a normal run the two functions meant for the second
// process skip themselves.
class TestContainerFiles : public QObject
{
    Q_OBJECT

    std::shared_ptr<RecordingApplication> m_application;

private slots:
    // In the second process the group folder is switched to the one of the first process before a
    // store is made. Otherwise the two would work on different files.
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet(kWriterGroupDir))
            qputenv("JORVANE_GROUP_DIR", qgetenv(kWriterGroupDir));
        if (qEnvironmentVariableIsSet(kReaderGroupDir))
            qputenv("JORVANE_GROUP_DIR", qgetenv(kReaderGroupDir));
    }

    // The second process works in the folder of the first, so it leaves before anything is reset
    // or cleared. It gets no recording application either, and needs none.
    void init()
    {
        if (qEnvironmentVariableIsSet(kWriterGroupDir) ||
            qEnvironmentVariableIsSet(kReaderGroupDir))
            return;
        ItemStoreInstances::reset();
        clearStoredSettings();
        m_application = std::make_shared<RecordingApplication>();
        AppLifecycleServices::install(m_application);
    }

    // Takes the recording application out again, so a call made between two tests does not reach
    // the counters of the finished one.
    void cleanup() { AppLifecycleServices::install(nullptr); }

    // --- run as a second process

    // The widget build's writer: rewrites "tasks-w" between two versions as fast as it can.
    void secondProcessWriter()
    {
        if (!qEnvironmentVariableIsSet(kWriterGroupDir))
            QSKIP("only run as the second process");
        const int rounds = qEnvironmentVariableIntValue(kWriterRounds);
        JVDB store;
        // The widget files also hold the tasks by list, so the list that the items name has to
        // exist.
        JVDBTestAccess(store).listsArray() = {listOf(QStringLiteral("L1"), ListType::Single)};
        // Even rounds write version 0 and odd ones version 1, so the parity of the last round
        // decides what stays on disk.
        for (int round = 0; round < rounds; ++round) {
            JVDBTestAccess(store).published().tasksArray = version(round % 2);
            // A save takes the mark away, so it is set again in each round. Without it the second
            // round would already fail the check below.
            JVDBTestAccess(store).refresh().needFileSave = true;
            QVERIFY(store.saveWidgetFiles());
        }
    }

    // Reads the files another process wrote and reports what it found.
    void secondProcessReader()
    {
        if (!qEnvironmentVariableIsSet(kReaderOutput))
            QSKIP("only run as the second process");
        QStringList report;
        // "none" stands for a file that could not be read, while an empty list leaves nothing
        // after the equals sign. The first process can thus tell the two apart.
        for (const QString &name :
             {ContainerFiles::kTasks, ContainerFiles::kEvents, ContainerFiles::kTasksWidget}) {
            const auto items = itemFile(name);
            report << name + QLatin1Char('=') +
                          (items ? identifiers(*items).join(QLatin1Char(','))
                                 : QStringLiteral("none"));
        }
        // A map becomes a line such as "tasksInList-w=L1:A,L2:B", with a plus sign between several
        // items of one list. The keys are sorted so that the line does not depend on the order of
        // the map.
        for (const QString &name :
             {ContainerFiles::kTasksInListWidget, ContainerFiles::kTasksInListWidgetCompleted}) {
            const auto map = mapFile(name);
            QStringList entries;
            if (map) {
                QStringList keys = map->keys();
                keys.sort();
                for (const QString &key : std::as_const(keys))
                    entries << key + QLatin1Char(':') + identifiers(map->value(key)).join('+');
            }
            report << name + QLatin1Char('=') +
                          (map ? entries.join(QLatin1Char(',')) : QStringLiteral("none"));
        }
        // Closed by its destructor when the function returns, so the report is complete before the
        // process ends and the first one reads it.
        QFile out(qEnvironmentVariable(kReaderOutput));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(report.join(QLatin1Char('\n')).toUtf8());
    }

    // --- the archives

    void archivesRoundTrip()
    {
        // A task, an event and a completed task with a date, spread over different lists. Their
        // order has to survive as well.
        const QList<JVItem> items = {task("A", "L1"), eventItem("E", "C1"),
                                     task("B", "L2", true, 700000000)};
        QCOMPARE(ContainerFiles::itemsFromArchive(ContainerFiles::archiveItems(items)), items);
        // The archive of no items decodes to an empty list and not to a failure. A loader relies
        // on this to tell "nothing there" from "damaged".
        QCOMPARE(ContainerFiles::itemsFromArchive(ContainerFiles::archiveItems({})),
                 QList<JVItem>());

        // L2 has no items but keeps its key, so a list known to be empty stays different from a
        // list that is not in the map.
        const ContainerFiles::ItemsByList map = {{"L1", {task("A", "L1")}}, {"L2", {}}};
        QCOMPARE(ContainerFiles::itemsByListFromArchive(ContainerFiles::archiveItemsByList(map)),
                 map);

        const QHash<QString, QColor> colors = {{"L1", QColor(31, 122, 60)},
                                               {"C1", QColor::fromRgbF(0.25f, 0.5f, 0.75f)}};
        const auto decoded =
            ContainerFiles::colorsFromArchive(ContainerFiles::archiveColors(colors));
        QVERIFY(decoded);
        // Compared as 8 bits per channel, since one of the colours was made from fractions and
        // need not come back with every bit the same.
        QCOMPARE(decoded->value("L1").rgb(), colors.value("L1").rgb());
        QCOMPARE(decoded->value("C1").rgb(), colors.value("C1").rgb());
    }

    // A reader given another kind of archive, plain text or half an archive answers with no value
    // and not with an empty result. An empty result would replace good items in memory.
    void readersAcceptOnlyTheirKind()
    {
        const QByteArray items = ContainerFiles::archiveItems({task("A", "L1")});
        const QByteArray map = ContainerFiles::archiveItemsByList({{"L1", {task("A", "L1")}}});
        QCOMPARE(ContainerFiles::itemsByListFromArchive(items), std::nullopt);
        QCOMPARE(ContainerFiles::itemsFromArchive(map), std::nullopt);
        QCOMPARE(ContainerFiles::colorsFromArchive(items), std::nullopt);
        QCOMPARE(ContainerFiles::itemsFromArchive(QByteArray("not an archive")), std::nullopt);
        QCOMPARE(ContainerFiles::itemsFromArchive(items.left(items.size() / 2)), std::nullopt);
        // A single record is not an array.
        QCOMPARE(ContainerFiles::itemsFromArchive(KeyedArchiver::archive(task("A", "L1"))),
                 std::nullopt);
    }

    void anOversizedFileIsNotRead()
    {
        const QString folder = *ContainerFiles::dataFolder();
        QVERIFY(!ContainerFiles::makeFolder(folder));
        QFile big(folder + QStringLiteral("/tasks"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // One byte above the limit. Resizing sets the length without writing that much data from
        // here.
        QVERIFY(big.resize(ContainerFiles::kMaxFileSize + 1));
        big.close();
        QString error;
        QCOMPARE(ContainerFiles::read(big.fileName(), &error), std::nullopt);
        // A file refused for its size gives a message. A file that is not there gives the same
        // empty result but an empty message, so a caller can treat absence as normal. The second
        // call also shows that the message of the first is cleared.
        QVERIFY(!error.isEmpty());
        QCOMPARE(ContainerFiles::read(folder + QStringLiteral("/missing"), &error), std::nullopt);
        QVERIFY(error.isEmpty());
    }

    // A store of 100,000 tasks gives container files of 66-180 MB: they are read whole.
    void aFileOfALargeStoreIsRead()
    {
        const QString folder = *ContainerFiles::dataFolder();
        QVERIFY(!ContainerFiles::makeFolder(folder));
        const QString path = folder + QStringLiteral("/tasks");
        // 96 MiB are 100663296 bytes, inside the range named above. The first and last byte differ
        // from the rest, so a read that stops early or is shifted would be noticed.
        QByteArray data(96 * 1024 * 1024, 'x');
        data[0] = 'a';
        data[data.size() - 1] = 'z';
        QCOMPARE(ContainerFiles::writeAtomically(path, data), std::nullopt);
        QString error;
        const std::optional<QByteArray> read = ContainerFiles::read(path, &error);
        QVERIFY2(read.has_value(), qPrintable(error));
        QCOMPARE(read->size(), data.size());
        QVERIFY(*read == data);
    }

    // --- load

    void firstLaunchMarksTheFilesStaleAndAnnounces()
    {
        // With no files on disk the load still announces itself, in this order, and marks the
        // files as stale so that the next save creates them.
        JVDB store;
        NotificationLog log(store);
        store.loadFiles();
        QVERIFY(store.refreshFlags().needFileSave);
        QCOMPARE(log.entries(), (QStringList{"tasksPublished", "RefreshListsNotification"}));
        QVERIFY(StoreBridge::shared().tasksUpdated() && StoreBridge::shared().eventsUpdated());
    }

    void loadedFilesGiveTasksEventsAndCounts()
    {
        {
            JVDB writer;
            JVDBTestAccess(writer).listsArray() = {listOf("L1", ListType::Single)};
            JVDBTestAccess(writer).published().tasksArray = {task("A", "L1"), task("B", "L1")};
            JVDBTestAccess(writer).published().eventsArray = {eventItem("E", "C1")};
            // Two open tasks, a completed one and an event under one list. The size is 4, but the
            // counts taken from it below are 2 and 1.
            JVDBTestAccess(writer).published().tasksInList = {
                {"L1",
                 JVDB::ListTasks(QList<JVItem>{task("A", "L1"), task("B", "L1"),
                                               task("C", "L1", true, 1), eventItem("E", "L1")})}};
            JVDBTestAccess(writer).refresh().needFileSave = true;
            QVERIFY(saveAndWait(writer));
        }
        JVDB store;
        // L1 is in the cached map, L9 is not, and a folder stands beside them.
        JVDBTestAccess(store).listsArray() = {listOf("L1", ListType::Single),
                                              listOf("L9", ListType::Single), List::folder("F")};
        // An outdated count, set so that the test can see it replaced.
        JVDBTestAccess(store).listsArray()[1].count = 4;
        store.loadFiles();
        QVERIFY(!store.refreshFlags().needFileSave);
        QCOMPARE(identifiers(store.tasksArray()), (QStringList{"A", "B"}));
        QCOMPARE(identifiers(store.eventsArray()), QStringList{"E"});
        QCOMPARE(store.published().tasksInList.value("L1").size(), 4);
        // A and B are open, C is completed, and the event counts in neither number.
        QCOMPARE(store.listsArray().at(0).count, std::optional(2));
        QCOMPARE(store.listsArray().at(0).completedCount, std::optional(1));
        // A list that the loaded map does not mention is set to 0, so the 4 from before must not
        // remain.
        QCOMPARE(store.listsArray().at(1).count, std::optional(0));
        QCOMPARE(store.listsArray().at(1).completedCount, std::optional(0));
    }

    // Each of the three files fails in its own way or place, and the load must keep what the
    // memory holds: items, events and the count of 7.
    void undecodableFilesLeaveTheMemoryAsItWas()
    {
        const QString folder = *ContainerFiles::dataFolder();
        QVERIFY(!ContainerFiles::makeFolder(folder));
        for (const QString &name : {ContainerFiles::kTasks, ContainerFiles::kTasksInList})
            QVERIFY(!ContainerFiles::writeAtomically(folder + '/' + name, "junk"));
        // A sound archive of the wrong kind: a map by list where a plain array belongs. It has to
        // be refused just like the junk.
        QVERIFY(!ContainerFiles::writeAtomically(folder + "/events",
                                                 ContainerFiles::archiveItemsByList({{"C1", {}}})));
        JVDB store;
        JVDBTestAccess(store).published().tasksArray = {task("KEEP", "L1")};
        JVDBTestAccess(store).published().eventsArray = {eventItem("KEPT", "C1")};
        JVDBTestAccess(store).listsArray() = {listOf("L1", ListType::Single)};
        JVDBTestAccess(store).listsArray()[0].count = 7;
        store.loadFiles();
        // A damaged file is not treated like one that is absent: the store is not marked for a new
        // save on its account.
        QVERIFY(!store.refreshFlags().needFileSave);
        QCOMPARE(identifiers(store.tasksArray()), QStringList{"KEEP"});
        QCOMPARE(identifiers(store.eventsArray()), QStringList{"KEPT"});
        QCOMPARE(store.listsArray().at(0).count, std::optional(7));
    }

    // At start-up the files are read off the main thread; what they hold is taken then, unless
    // the store's items were published meanwhile: those are newer.
    void backgroundLoad_data()
    {
        // The two rows differ in who comes first, the files or a publication by the store.
        QTest::addColumn<bool>("publishedMeanwhile");
        QTest::newRow("nothing published meanwhile") << false;
        QTest::newRow("the store published first") << true;
    }

    void backgroundLoad()
    {
        QFETCH(bool, publishedMeanwhile);
        {
            JVDB writer;
            JVDBTestAccess(writer).listsArray() = {listOf("L1", ListType::Single)};
            JVDBTestAccess(writer).published().tasksArray = {task("A", "L1"), task("B", "L1")};
            JVDBTestAccess(writer).published().eventsArray = {eventItem("E", "C1")};
            JVDBTestAccess(writer).published().tasksInList = {
                {"L1", JVDB::ListTasks(QList<JVItem>{task("A", "L1"), task("B", "L1"),
                                                     task("C", "L1", true, 1)})}};
            JVDBTestAccess(writer).refresh().needFileSave = true;
            QVERIFY(saveAndWait(writer));
        }
        JVDB store;
        JVDBTestAccess(store).listsArray() = {listOf("L1", ListType::Single)};
        // Created before the load starts, so nothing announced by it can be missed.
        NotificationLog log(store);
        store.loadFilesInBackground();
        QVERIFY(store.tasksArray().isEmpty()); // nothing is decoded on this thread
        // Published while the result of the read has not been taken yet, as a quick first refresh
        // would do.
        if (publishedMeanwhile)
            JVDBTestAccess(store).publishTasks({task("FETCHED", "L1")});
        // The read ends on the pool; what it brings waits in the main thread's queue.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        if (publishedMeanwhile) {
            // The late result is dropped as a whole. It announces nothing, and even its events are
            // not taken although only tasks were published.
            QVERIFY(log.entries().isEmpty());
            QCOMPARE(identifiers(store.tasksArray()), QStringList{"FETCHED"});
            QVERIFY(store.eventsArray().isEmpty());
            return;
        }
        QCOMPARE(log.entries(), (QStringList{"tasksPublished", "RefreshListsNotification"}));
        QCOMPARE(identifiers(store.tasksArray()), (QStringList{"A", "B"}));
        QCOMPARE(identifiers(store.eventsArray()), QStringList{"E"});
        // The counts come from the per-list file, which holds two open tasks and a completed one
        // for L1.
        QCOMPARE(store.listsArray().at(0).count, std::optional(2));
        QCOMPARE(store.listsArray().at(0).completedCount, std::optional(1));
    }

    // --- save

    void saveWritesEveryFileAndTheCompletedToday()
    {
        // Today's midnight as reference seconds is the limit that the completed tasks below are
        // placed around.
        const QDateTime today = localTime(2026, 3, 15);
        const qint64 start = toReferenceSeconds(today);
        JVData::shared().setToday(today);
        JVDB store;
        JVDBTestAccess(store).listsArray() = {listOf("L1", ListType::Single),
                                              listOf("L2", ListType::Single),
                                              listOf("ALL", ListType::All), List::folder("F")};
        // One completion exactly at the limit, one a second after it and one an hour before. Only
        // the second counts as completed today, so the comparison is strict.
        JVDBTestAccess(store).published().tasksArray = {
            task("open1", "L1"), task("atStart", "L1", true, start),
            task("afterStart", "L1", true, start + 1), task("yesterday", "L2", true, start - 3600),
            task("open2", "L2")};
        JVDBTestAccess(store).published().eventsArray = {eventItem("E", "C1")};
        JVDBTestAccess(store).published().tasksInList = {
            {"L1", JVDB::ListTasks(QList<JVItem>{task("open1", "L1")})}};
        JVDBTestAccess(store).refresh().needFileSave = true;
        JVDBTestAccess(store).listKeysChecked() = true; // the calendars were checked
        QVERIFY(saveAndWait(store));
        QVERIFY(!store.refreshFlags().needFileSave);

        QCOMPARE(identifiers(*itemFile("tasks")),
                 (QStringList{"open1", "atStart", "afterStart", "yesterday", "open2"}));
        QCOMPARE(identifiers(*itemFile("events")), QStringList{"E"});
        // This file is the per-list cache as it stands and is not worked out from the tasks, so L2
        // has no entry although it has tasks.
        QCOMPARE(mapFile("tasksInList")->keys(), QStringList{"L1"});
        // The widget's file holds the open tasks in their old order. All three completed ones are
        // left out.
        QCOMPARE(identifiers(*itemFile("tasks-w")), (QStringList{"open1", "open2"}));
        const auto open = *mapFile("tasksInList-w");
        // L1, L2 and ALL have an entry, the folder has none.
        QCOMPARE(open.size(), 3);
        QCOMPARE(identifiers(open.value("L1")), QStringList{"open1"});
        QCOMPARE(identifiers(open.value("ALL")), (QStringList{"open1", "open2"}));
        const auto completed = *mapFile("tasksInList-wc");
        QCOMPARE(identifiers(completed.value("L1")), QStringList{"afterStart"});
        QCOMPARE(identifiers(completed.value("ALL")), QStringList{"afterStart"});
        // Its completed task is from yesterday, so nothing is left for today.
        QCOMPARE(completed.value("L2"), QList<JVItem>());
        // The day is stored next to the files, since the lists of tasks completed today hold for
        // that day alone.
        QCOMPARE(JVUser::shared().defaults().dateForKey("widgetCompletedCountDate"), today);
        // The lists were saved first.
        QVERIFY(!JVUser::shared().defaults().dataForKey("jvListsData").isEmpty());
    }

    // The lists sort by the sidebar's order among their keys: the file queue sorts with what
    // the save worked out on the main thread, both when it finds the inputs changed and when
    // it builds the widget files without them.
    void theFileQueueSortsWithTheOrderOfTheSave_data()
    {
        // `saves` is the number of starts. In the third row the record of the inputs is deleted
        // before the second one, so the widget files are built with nothing to compare against.
        QTest::addColumn<int>("saves");
        QTest::addColumn<bool>("removeTheRecord");
        QTest::newRow("first save") << 1 << false;
        QTest::newRow("a second save, of other tasks") << 2 << false;
        QTest::newRow("a second save, the first's record gone") << 2 << true;
    }

    void theFileQueueSortsWithTheOrderOfTheSave()
    {
        QFETCH(int, saves);
        QFETCH(bool, removeTheRecord);
        auto services = std::make_shared<ThreadCheckingServices>();
        // Installed before a store is made, and taken out by the guard on every way out, including
        // a failed check.
        ItemStoreServices::install(services);
        const auto restore = qScopeGuard([] { ItemStoreServices::install(nullptr); });
        const QDateTime today = localTime(2026, 3, 15);
        JVData::shared().setToday(today);
        for (int round = 0; round < saves; ++round) {
            // A new store in each round, so the second save can know about the first only through
            // the files on disk.
            JVDB store;
            JVDBTestAccess access(store);
            QList<List> lists{listOf("L1", ListType::Single), listOf("L2", ListType::Single),
                              listOf("ALL", ListType::All)};
            // Sorting by this key is what makes a list ask for the sidebar's order. Without it the
            // services might not be asked at all and the check would prove nothing.
            for (List &list : lists)
                list.sorts = QStringList{QStringLiteral("listOrder")};
            access.listsArray() = lists;
            // The last task is "c" in the first round and "d" in the second, so the second save
            // finds changed inputs and has to build.
            access.published().tasksArray = {task("b", "L2"), task("a", "L1"),
                                             task(round == 0 ? "c" : "d", "L1")};
            access.refresh().needFileSave = true;
            access.listKeysChecked() = true;
            if (round == 1 && removeTheRecord)
                QFile::remove(dataFile(ContainerFileInputs::kFileName));
            QVERIFY(saveAndWait(store));
        }
        QVERIFY(!services->offTheMainThread);
        QVERIFY(mapFile("tasksInList-w").has_value());
        // Confirms that the lists really were built. A queue that had done nothing would also
        // never have asked for the order.
        QCOMPARE(mapFile("tasksInList-w")->value("ALL").size(), 3);
    }

    void withoutTodayNoTaskIsCompletedToday()
    {
        // The day is taken away explicitly, since the shared data may already hold one.
        JVData::shared().setToday(std::nullopt);
        QVERIFY(!JVData::shared().today());
        JVDB store;
        JVDBTestAccess(store).listsArray() = {listOf("L1", ListType::Single)};
        JVDBTestAccess(store).published().tasksArray = {task("done", "L1", true, 900000000)};
        JVDBTestAccess(store).refresh().needFileSave = true;
        QVERIFY(saveAndWait(store));
        QCOMPARE(mapFile("tasksInList-wc")->value("L1"), QList<JVItem>());
        // Without a day there is nothing to store, and the key stays unset.
        QVERIFY(!JVUser::shared().object(SettingsKey::widgetCompletedCountDate).isValid());
    }

    void aSecondSaveWithoutChangesWritesNothing()
    {
        JVDB store;
        JVDBTestAccess(store).published().tasksArray = {task("A", "L1")};
        JVDBTestAccess(store).refresh().needFileSave = true;
        JVDBTestAccess(store).listKeysChecked() = true; // the calendars were checked
        QVERIFY(saveAndWait(store));
        const QDateTime written = QFileInfo(dataFile("tasks")).lastModified();
        // The items change, but the mark that the first save removed is not set again. The files
        // must then stay as they are.
        JVDBTestAccess(store).published().tasksArray = {task("B", "L1")};
        JVDBTestAccess(store).listOrder() = {"ORDER"};
        QVERIFY(!saveAndWait(store));
        // The order of the lists is stored even when the files are not due: the save returned
        // false and the setting still changed.
        QCOMPARE(JVUser::shared().defaults().stringArrayForKey("jvListOrder"),
                 QStringList{"ORDER"});
        QCOMPARE(identifiers(*itemFile("tasks")), QStringList{"A"});
        QCOMPARE(QFileInfo(dataFile("tasks")).lastModified(), written);
    }

    // A save while the first refresh of a run still reads the store (at a quit or a loss of
    // the focus right after the start, with a write left unfinished by the last run) writes
    // nothing: the published arrays are still empty. The publication writes the files once,
    // with the store's items.
    void aSaveBeforeTheFirstPublicationWritesNothing()
    {
        JVData::shared().setToday(localTime(2026, 3, 15));
        JVDB store;
        JVDBTestAccess access(store);
        access.listsArray() = {listOf("L1", ListType::Single)};
        access.listKeysChecked() = true;
        access.refresh().needFileSave = true;
        // Stands for a first refresh that is still reading. The files are marked stale here, so
        // this flag is what holds the save back.
        access.refresh().isRunning = true;
        QVERIFY(!saveAndWait(store));
        for (const QString &name : kContainerFileNames)
            QVERIFY2(!QFileInfo::exists(dataFile(name)), qPrintable(name));
        // The mark outlives the refused save. If it were cleared, the items published later would
        // not be written.
        QVERIFY(store.refreshFlags().needFileSave);

        // The publication also ends the refresh, which is why the next save is let through.
        access.publishItems({task("A", "L1"), task("B", "L1")}, {eventItem("E", "C1")});
        QVERIFY(!store.refreshFlags().isRunning);
        QVERIFY(saveAndWait(store));
        QCOMPARE(identifiers(*itemFile("tasks")), (QStringList{"A", "B"}));
        QCOMPARE(identifiers(*itemFile("events")), QStringList{"E"});
        QCOMPARE(access.fileWriterStats().filesWritten, 6);
    }

    // A start whose publication hands over what the files on disk were made from builds
    // nothing, and the save at the next loss of the focus or at the quit then owes the widgets
    // no reload (which would write the reload request); one after a write that changed the
    // files still asks for it.
    void aPublicationThatBuiltNothingOwesNoReload_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("the same items") << false;
        QTest::newRow("a task renamed") << true;
    }

    void aPublicationThatBuiltNothingOwesNoReload()
    {
        QFETCH(bool, changed);
        JVData::shared().setToday(localTime(2026, 3, 15));
        StartState state;
        state.today = localTime(2026, 3, 15);
        state.lists = {listOf("L1", ListType::Single)};
        state.tasks = {task("A", "L1"), task("B", "L1")};
        state.events = {eventItem("E", "C1")};
        // The first start writes all six files, so the second has something on disk to agree with
        // or differ from.
        QCOMPARE(saveAsAStart(state).filesWritten, 6);

        // Delayed work runs only when the test moves this scheduler on, so both delays can be
        // stepped through without waiting. It is installed before the store under test is made.
        auto scheduler = std::make_shared<VirtualScheduler>();
        PerformScheduler::install(scheduler);
        const auto restore = qScopeGuard([] { PerformScheduler::install(nullptr); });
        JVDB store;
        JVDBTestAccess access(store);
        access.listsArray() = state.lists;
        access.listKeysChecked() = true;
        if (changed)
            state.tasks[1].title = QStringLiteral("B renamed");
        // Publishing schedules the write. The steps after it must keep their order: the delay runs
        // out, the file queue finishes, its finding reaches the main thread, and only then can the
        // delay of the reload run out.
        access.publishItems(state.tasks, state.events);
        scheduler->advance(JVDB::kContainerWriteDelaySeconds);
        store.fileQueue().waitForIdle();
        // What the write found comes back through the main thread's queue.
        QCoreApplication::sendPostedEvents();
        scheduler->advance(JVDB::kWidgetReloadDelaySeconds);
        // The renamed task changed the files, so the widgets are asked to reload once. Equal items
        // ask for nothing.
        QCOMPARE(m_application->reloads, changed ? 1 : 0);
        QCOMPARE(store.saveFiles(), changed);
    }

    void theSyncTriggerFiresOnlyAfterALocalEdit()
    {
        JVDB store;
        JVDBTestAccess(store).refresh().needFileSave = true;
        QVERIFY(saveAndWait(store));
        // The save was due and went through, but without an edit made on this device there is
        // nothing to report to the others.
        QCOMPARE(m_application->triggers, 0);
        JVDBTestAccess(store).refresh().needFileSave = true;
        JVDBTestAccess(store).refresh().actionRanOnDevice = true;
        QVERIFY(saveAndWait(store));
        QCOMPARE(m_application->triggers, 1);
        // The trigger uses the flag up, so a later save without a new edit does not fire it again.
        QVERIFY(!store.refreshFlags().actionRanOnDevice);
        // Not stale: neither the files nor the trigger.
        JVDBTestAccess(store).refresh().actionRanOnDevice = true;
        // The edit is not lost by the refused save: the flag stays set for the next one that is
        // due.
        QVERIFY(!saveAndWait(store));
        QCOMPARE(m_application->triggers, 1);
        QVERIFY(store.refreshFlags().actionRanOnDevice);
    }

    // The day of the completed-today lists is stored when it changes: another save of the same
    // day, by the application or the widget host, leaves the key's row as it was.
    void theCompletedTodayDayIsStoredWhenItChanges()
    {
        const QString key = QStringLiteral("widgetCompletedCountDate");
        JVData::shared().setToday(localTime(2026, 3, 15));
        JVDB store;
        JVDBTestAccess(store).listsArray() = {listOf("L1", ListType::Single)};
        JVDBTestAccess(store).published().tasksArray = {task("A", "L1")};
        JVDBTestAccess(store).refresh().needFileSave = true;
        QVERIFY(saveAndWait(store));
        // A row that cannot be found would give -1, and the later comparison of two equal values
        // would then prove nothing. Hence the check for a value above 0.
        const qint64 first = rowSequence(key);
        QVERIFY(first > 0);

        // Other tasks on the same day: the files have to be written, but the stored day has no
        // reason to change.
        JVDBTestAccess(store).published().tasksArray = {task("A", "L1"), task("B", "L1")};
        JVDBTestAccess(store).refresh().needFileSave = true;
        QVERIFY(saveAndWait(store));
        JVDBTestAccess(store).refresh().needFileSave = true;
        QVERIFY(store.saveWidgetFiles());
        QCOMPARE(rowSequence(key), first);

        const QDateTime nextDay = localTime(2026, 3, 16);
        // With a new day the same kind of save must write the row, so its sequence grows and the
        // key holds the new date.
        JVData::shared().setToday(nextDay);
        JVDBTestAccess(store).refresh().needFileSave = true;
        QVERIFY(saveAndWait(store));
        QVERIFY(rowSequence(key) > first);
        QCOMPARE(JVUser::shared().defaults().dateForKey(key), nextDay);
    }

    void theWidgetSaveWritesOnlyItsFiles()
    {
        JVData::shared().setToday(localTime(2026, 3, 15));
        JVDB store;
        JVDBTestAccess(store).listsArray() = {listOf("L1", ListType::Single)};
        JVDBTestAccess(store).published().tasksArray = {task("A", "L1")};
        // Set so that the test can see that the widget's save does not fire the sync trigger,
        // although an edit is waiting.
        JVDBTestAccess(store).refresh().actionRanOnDevice = true;
        // Nothing is marked stale yet, so the widget's save refuses just as the full one does.
        QVERIFY(!store.saveWidgetFiles());
        JVDBTestAccess(store).refresh().needFileSave = true;
        QVERIFY(store.saveWidgetFiles());
        for (const char *name : {"tasks-w", "tasksInList-w", "tasksInList-wc"})
            QVERIFY2(QFileInfo::exists(dataFile(QString::fromLatin1(name))), name);
        for (const char *name : {"tasks", "tasksInList", "events"})
            QVERIFY2(!QFileInfo::exists(dataFile(QString::fromLatin1(name))), name);
        // The application's files and the stored lists belong to the full save and stay untouched.
        // Of the settings checked here, only the day of the completed tasks is stored.
        QVERIFY(!JVUser::shared().object(SettingsKey::jvListsData).isValid());
        QCOMPARE(m_application->triggers, 0);
        QVERIFY(JVUser::shared().object(SettingsKey::widgetCompletedCountDate).isValid());
    }

    // The widget save leaves a file whose items are the same as it is (a reader that keeps
    // what it read from it need not read it again) and replaces one whose items changed.
    void theWidgetSaveReplacesOnlyChangedFiles()
    {
        JVData::shared().setToday(localTime(2026, 3, 15));
        JVDB store;
        JVDBTestAccess(store).listsArray() = {listOf("L1", ListType::Single)};
        JVDBTestAccess(store).published().tasksArray = {task("A", "L1"), task("B", "L1")};
        JVDBTestAccess(store).refresh().needFileSave = true;
        QVERIFY(store.saveWidgetFiles());
        // An atomic write puts a new file in place of the old one, which gives the name another
        // inode. An unchanged inode therefore means that the file was left alone. 0 stands for a
        // file that could not be examined.
        const auto inode = [](const char *name) {
            struct stat info = {};
            return ::stat(QFile::encodeName(dataFile(QString::fromLatin1(name))).constData(),
                          &info) == 0
                       ? qulonglong(info.st_ino)
                       : 0;
        };
        const qulonglong tasks = inode("tasks-w");
        const qulonglong lists = inode("tasksInList-w");
        QVERIFY(tasks != 0 && lists != 0);
        // Stale again but with the same items, so the save runs and is expected to find nothing to
        // replace.
        JVDBTestAccess(store).refresh().needFileSave = true;
        QVERIFY(store.saveWidgetFiles());
        QCOMPARE(inode("tasks-w"), tasks);
        QCOMPARE(inode("tasksInList-w"), lists);

        // The task is open and in L1, so its title appears both in the plain widget file and in
        // the one by list. Both must be replaced.
        JVItem renamed = task("B", "L1");
        renamed.title = QStringLiteral("B renamed");
        JVDBTestAccess(store).published().tasksArray = {task("A", "L1"), renamed};
        JVDBTestAccess(store).refresh().needFileSave = true;
        QVERIFY(store.saveWidgetFiles());
        QVERIFY(inode("tasks-w") != tasks);
        QVERIFY(inode("tasksInList-w") != lists);
        const std::optional<QList<JVItem>> written = itemFile(QStringLiteral("tasks-w"));
        QVERIFY(written);
        QCOMPARE(written->size(), 2);
        QCOMPARE(written->at(1).title, QStringLiteral("B renamed"));
    }

    // --- a save from the inputs the files on disk were made from

    void aSaveFromTheInputsOnDiskBuildsNothing_data()
    {
        // `change` names what is altered between two starts, and the test function turns the word
        // into the actual change. `built` tells whether the second start has to build the files
        // again.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("places"); // list computations that give places, not items
        QTest::addColumn<bool>("built");
        // What a build wrote: the identifiers in a file, or in one list of a map file.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("identifiers");
        QTest::newRow("nothing changed") << "" << true << false << ""
                                         << "" << QStringList();
        QTest::newRow("nothing changed, computations giving items") << "" << false << false << ""
                                                                    << "" << QStringList();
        // Only the title of "c" changes, so the identifiers in the file remain the same and in the
        // same order.
        QTest::newRow("a task's title") << "title" << true << true << "tasks"
                                        << "" << QStringList{"b", "a", "done", "c"};
        QTest::newRow("an event") << "event" << true << true << "events"
                                  << "" << QStringList{"E"};
        // The cache held "b" and "a" for L1 and is cut down to "a".
        QTest::newRow("the per-list cache") << "cache" << true << true << "tasksInList"
                                            << "L1" << QStringList{"a"};
        // The setting is one of the inputs, so the files are built again. The computations that
        // give places keep the order of the items, so L1 still reads "b", "a".
        QTest::newRow("the sort order setting") << "sorts" << true << true << "tasksInList-w"
                                                << "L1" << QStringList{"b", "a"};
        // Here the computations sort by themselves: the titles come out in falling order, and
        // "done" is absent because this file holds open tasks.
        QTest::newRow("the sort order setting, computations giving items")
            << "sorts" << false << true << "tasksInList-w"
            << "ALL" << QStringList{"c", "b", "a"};
        // "done" was finished 60 seconds into the first day. The limit has moved to the next
        // midnight, so its list becomes empty.
        QTest::newRow("the next day") << "nextDay" << true << true << "tasksInList-wc"
                                      << "L2" << QStringList();
        // Rows with no file named check just that a build took place, because its outcome is the
        // same as before.
        QTest::newRow("a damaged record") << "damaged" << true << true << ""
                                          << "" << QStringList();
        QTest::newRow("a record of other inputs") << "otherInputs" << true << true << ""
                                                  << "" << QStringList();
        QTest::newRow("a file another program replaced") << "replaced" << true << true << ""
                                                         << "" << QStringList();
        QTest::newRow("a file gone") << "gone" << true << true << "tasksInList-wc"
                                     << "L2" << QStringList{"done"};
        QTest::newRow("a write left unfinished") << "pending" << true << true << ""
                                                 << "" << QStringList();
    }

    void aSaveFromTheInputsOnDiskBuildsNothing()
    {
        QFETCH(QString, change);
        QFETCH(bool, places);
        QFETCH(bool, built);
        QFETCH(QString, file);
        QFETCH(QString, list);
        QFETCH(QStringList, identifiers);
        // Installed only for the rows about places. The others use the default computations, which
        // return the items themselves.
        if (places)
            ListComputationServices::install(std::make_shared<PlacesListComputations>());
        // The message "nothing built" is a debug message of this category. The test waits for it,
        // so the category has to be switched on.
        QLoggingCategory::setFilterRules(QStringLiteral("jv.itemstore.debug=true\n"
                                                        "jv.itemstore.info=true"));
        const auto restore = qScopeGuard([] {
            ListComputationServices::install(nullptr);
            QLoggingCategory::setFilterRules(QString());
        });

        StartState state;
        state.today = localTime(2026, 3, 15);
        const qint64 start = toReferenceSeconds(state.today);
        state.lists = {listOf("L1", ListType::Single), listOf("L2", ListType::Single),
                       listOf("ALL", ListType::All)};
        // "done" is completed a minute after midnight and so counts as completed today, but leaves
        // that list once the day moves on.
        state.tasks = {task("b", "L1"), task("a", "L1"), task("done", "L2", true, start + 60),
                       task("c", "L2")};
        state.events = {eventItem("E", "C1")};
        // The first two tasks, "b" and "a", which are those of L1.
        state.cache = {{"L1", JVDB::ListTasks(state.tasks.mid(0, 2))}};
        const ContainerFileWriter::Stats first = saveAsAStart(state);
        // A first start has to go through all six files. Both counts are added, because a file
        // that already held the same items is not written again.
        QCOMPARE(first.filesWritten + first.filesUnchanged, 6);
        const QList<std::optional<FileStamp>> written = containerFileStamps();
        for (const std::optional<FileStamp> &stamp : written)
            QVERIFY(stamp);

        // The record of what the files were made from, written by the first start. The rows below
        // alter either this record, the inputs or one of the files.
        const QString inputsPath = dataFile(ContainerFileInputs::kFileName);
        if (change == "title") {
            state.tasks[3].title = QStringLiteral("Task c renamed");
        } else if (change == "event") {
            state.events[0].title = QStringLiteral("Meeting moved");
        } else if (change == "cache") {
            state.cache.insert("L1", JVDB::ListTasks(state.tasks.mid(1, 1)));
        } else if (change == "sorts") {
            // Changed in the settings and not in `state`, since the store reads the sort order
            // from there.
            JVUser::shared().defaults().setValue(settingsKeyName(SettingsKey::v3Sorts),
                                                 QStringList{"alphabetB"});
        } else if (change == "nextDay") {
            state.today = state.today.addDays(1);
        } else if (change == "damaged") {
            QByteArray record = *ContainerFiles::read(inputsPath, nullptr);
            // Cut short by three bytes, so it can no longer be read as a whole. The store reports
            // this in the log and has to build as if there were no record.
            record.chop(3);
            QVERIFY(!ContainerFiles::writeAtomically(inputsPath, record));
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression("is damaged"));
        } else if (change == "otherInputs") {
            // The digest follows the magic, the version and its own length.
            QByteArray record = *ContainerFiles::read(inputsPath, nullptr);
            // Flipping one bit keeps the length and the form of the record, so it reads well but
            // belongs to other inputs.
            record[14] = char(record[14] ^ 0x10);
            QVERIFY(!ContainerFiles::writeAtomically(inputsPath, record));
        } else if (change == "replaced") {
            // The same bytes written back. The contents agree, yet the file is no longer the one
            // the record was made with, so it cannot be relied on.
            const QByteArray same = *ContainerFiles::read(dataFile("tasks-w"), nullptr);
            QVERIFY(!ContainerFiles::writeAtomically(dataFile("tasks-w"), same));
        } else if (change == "gone") {
            QVERIFY(!ContainerFiles::remove(dataFile("tasksInList-wc")));
        } else if (change == "pending") {
            // An empty file is enough: its presence says that an earlier write did not get to its
            // end, so the files may not match each other.
            QVERIFY(!ContainerFiles::writeAtomically(dataFile(".writes-pending"), QByteArray()));
        }
        // Taken after the change, so a difference found later is the work of the build and not of
        // the change made by the test.
        const QList<std::optional<FileStamp>> before = containerFileStamps();

        // Besides hiding the message, ignoreMessage() fails the test if the message does not come.
        // That rules out a save that was merely refused.
        if (!built)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("nothing built"));
        const ContainerFileWriter::Stats next = saveAsAStart(state);
        if (!built) {
            // The writer never ran, and no file was touched.
            QCOMPARE(next.filesWritten + next.filesUnchanged, 0);
            // Compared with the stamps from before the change, so even a rewrite with the same
            // contents would show.
            QCOMPARE(containerFileStamps(), written);
            return;
        }
        // A build looks at all six files but may find some of them as they should be, so only the
        // sum is fixed.
        QCOMPARE(next.filesWritten + next.filesUnchanged, 6);
        if (!file.isEmpty()) {
            // The global scope is needed because the fetched column `identifiers` hides the
            // function of that name.
            const QStringList found = list.isEmpty() ? ::identifiers(*itemFile(file))
                                                     : ::identifiers(mapFile(file)->value(list));
            QCOMPARE(found, identifiers);
            QVERIFY(containerFileStamps() != before);
        }
        // What the build recorded stands for the next start.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("nothing built"));
        // The same inputs a third time: the build must have left a valid record, or each start
        // would build again.
        QCOMPARE(saveAsAStart(state).filesWritten, 0);
        // The marker of an unfinished write must go once a build has completed. Left behind, it
        // would force a build at the next start too.
        QVERIFY(!QFileInfo::exists(dataFile(".writes-pending")));
    }

    // --- check and delete

    void checkComparesTheOpenTasksOnly_data()
    {
        QTest::addColumn<QList<JVItem>>("now");
        QTest::addColumn<bool>("rewritten");
        // Two open tasks with a completed one between them. The rows change one thing each, in the
        // open part or in the completed one.
        const QList<JVItem> before = {task("A", "L1"), task("B", "L1", true, 5), task("C", "L1")};
        QTest::newRow("unchanged") << before << false;
        QList<JVItem> completedChanged = before;
        completedChanged[1].title = QStringLiteral("B renamed");
        QTest::newRow("a completed task changed") << completedChanged << false;
        // The memory holds four tasks and the file three, but the open ones are equal, so the file
        // keeps its three.
        QTest::newRow("a completed task more")
            << before + QList<JVItem>{task("D", "L1", true, 9)} << false;
        QTest::newRow("an open task added") << before + QList<JVItem>{task("D", "L1")} << true;
        QList<JVItem> reordered = before;
        // A and C change places. The set of open tasks is the same, so this row shows that their
        // order counts as a difference.
        std::swap(reordered[0], reordered[2]);
        QTest::newRow("open tasks in another order") << reordered << true;
        // The first two tasks remain, so the open ones shrink from A, C to A. A comparison that
        // stopped at the shorter list would miss it.
        QTest::newRow("the last open task gone") << before.mid(0, 2) << true;
        QList<JVItem> openChanged = before;
        openChanged[2].title = QStringLiteral("C renamed");
        QTest::newRow("an open task changed") << openChanged << true;
    }

    void checkComparesTheOpenTasksOnly()
    {
        QFETCH(QList<JVItem>, now);
        QFETCH(bool, rewritten);
        JVDB store;
        JVDBTestAccess(store).published().tasksArray = {task("A", "L1"), task("B", "L1", true, 5),
                                                        task("C", "L1")};
        JVDBTestAccess(store).published().eventsArray = {eventItem("E", "C1")};
        JVDBTestAccess(store).refresh().needFileSave = true;
        QVERIFY(saveAndWait(store));
        JVDBTestAccess(store).published().tasksArray = now;
        // The events differ from the file in every row, also in those that expect no rewrite. They
        // are therefore no part of the comparison.
        JVDBTestAccess(store).published().eventsArray = {};
        QCOMPARE(store.checkFilesAndSave(), rewritten);
        store.fileQueue().waitForIdle();
        // After a rewrite the file holds everything now in memory, completed tasks included.
        // Otherwise it still has the three of the first save.
        QCOMPARE(identifiers(*itemFile("tasks")).size(), rewritten ? now.size() : 3);
        QVERIFY(!store.refreshFlags().needFileSave);
    }

    // With no file to compare against, the check answers false and creates none. Writing the first
    // files is left to an ordinary save.
    void checkWithoutAFileWritesNothing()
    {
        JVDB store;
        JVDBTestAccess(store).published().tasksArray = {task("A", "L1")};
        QVERIFY(!store.checkFilesAndSave());
        QVERIFY(!QFileInfo::exists(dataFile("tasks")));
        QVERIFY(!store.refreshFlags().needFileSave);
    }

    void deleteKeepsTheWidgetFilesAndTheCompletedTasks()
    {
        JVDB store;
        JVDBTestAccess(store).refresh().needFileSave = true;
        QVERIFY(saveAndWait(store));
        const QString folder = Paths::containerDataFolder();
        // Two more files of the folder that the save above does not produce. Their contents do not
        // matter, as the test looks at their presence alone.
        for (const char *name : {"calendarCache", "completedTasks"})
            QVERIFY(
                !ContainerFiles::writeAtomically(folder + '/' + QString::fromLatin1(name), "x"));
        store.deleteCacheFiles();
        // The files that were deleted have to come back, so the next save is made due.
        QVERIFY(store.refreshFlags().needFileSave);
        for (const char *name : {"tasks", "tasksInList", "events", "calendarCache"})
            QVERIFY2(!QFileInfo::exists(dataFile(QString::fromLatin1(name))), name);
        for (const char *name : {"tasks-w", "tasksInList-w", "tasksInList-wc", "completedTasks"})
            QVERIFY2(QFileInfo::exists(dataFile(QString::fromLatin1(name))), name);
    }

    // --- between processes

    void filesWrittenHereAreReadByAnotherProcess()
    {
        JVData::shared().setToday(localTime(2026, 3, 15));
        const qint64 start = toReferenceSeconds(localTime(2026, 3, 15));
        JVDB store;
        JVDBTestAccess(store).listsArray() = {listOf("L1", ListType::Single),
                                              listOf("L2", ListType::Single)};
        JVDBTestAccess(store).published().tasksArray = {task("A", "L1"), task("B", "L2"),
                                                        task("C", "L2", true, start + 60)};
        JVDBTestAccess(store).published().eventsArray = {eventItem("E", "C1")};
        JVDBTestAccess(store).refresh().needFileSave = true;
        // The files must be complete before the second process starts, since it reads them once
        // and does not wait.
        QVERIFY(saveAndWait(store));

        QTemporaryDir out;
        QProcess reader;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Added to the normal environment, which the program still needs in order to start.
        environment.insert(QString::fromLatin1(kReaderGroupDir), Paths::appGroupFolder());
        environment.insert(QString::fromLatin1(kReaderOutput), out.filePath("report.txt"));
        reader.setProcessEnvironment(environment);
        reader.start(QCoreApplication::applicationFilePath(), {"secondProcessReader"});
        QVERIFY(reader.waitForFinished(60000));
        // The exit code of a Qt test is 0 when nothing failed, which also holds for a skipped
        // function. Opening the report below shows that the function really ran.
        QCOMPARE(reader.exitCode(), 0);
        QFile report(out.filePath("report.txt"));
        QVERIFY(report.open(QIODevice::ReadOnly));
        // C was completed a minute into the day: it is in the full list and in the one for today,
        // but not among the widget's open tasks. L1 has nothing completed and still has an entry.
        QCOMPARE(QString::fromUtf8(report.readAll()).split('\n'),
                 (QStringList{"tasks=A,B,C", "events=E", "tasks-w=A,B", "tasksInList-w=L1:A,L2:B",
                              "tasksInList-wc=L1:,L2:C"}));
    }

    void aReaderRacingAnotherProcessWriterNeverSeesATornFile()
    {
        // The bytes of the two versions: every read must be exactly one of them.
        const QByteArray first = ContainerFiles::archiveItems(version(0));
        // Comparing bytes works because the same items give the same archive in both processes. A
        // torn or mixed file would match neither of the two.
        const QByteArray second = ContainerFiles::archiveItems(version(1));
        QVERIFY(ContainerFiles::itemsFromArchive(first) == version(0));
        const int rounds = 40;
        QProcess writer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kWriterGroupDir), Paths::appGroupFolder());
        environment.insert(QString::fromLatin1(kWriterRounds), QString::number(rounds));
        writer.setProcessEnvironment(environment);
        writer.start(QCoreApplication::applicationFilePath(), {"secondProcessWriter"});
        QVERIFY(writer.waitForStarted(30000));

        int reads = 0;
        int seenFirst = 0;
        int seenSecond = 0;
        QElapsedTimer timer;
        timer.start();
        // waitForFinished(0) lets QProcess notice the end without blocking the reads. It also
        // returns false for a process that has already ended, so the state is checked as well. The
        // time limit keeps a hanging writer from holding the test forever.
        while (!writer.waitForFinished(0) && writer.state() != QProcess::NotRunning &&
               timer.elapsed() < 120000) {
            QString error;
            const auto data = ContainerFiles::read(dataFile("tasks-w"), &error);
            if (!data)
                continue; // not written yet
            ++reads;
            if (*data == first)
                ++seenFirst;
            else if (*data == second)
                ++seenSecond;
            else
                QFAIL(qPrintable(QStringLiteral("read %1 bytes of a file being written (the "
                                                "versions have %2 and %3)")
                                     .arg(data->size())
                                     .arg(first.size())
                                     .arg(second.size())));
        }
        // The loop may have stopped at its time limit with the writer still at work. The file can
        // be judged only after the last round.
        if (writer.state() != QProcess::NotRunning)
            QVERIFY(writer.waitForFinished(60000));
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer.exitCode(), 0);
        // If the writer had finished before the first successful read, the race would not have
        // taken place and the test would say nothing.
        QVERIFY(reads > 0);
        qInfo("%d reads: %d of the first version, %d of the second", reads, seenFirst, seenSecond);
        // Rounds count from 0, so the last of 40 is round 39, which is odd and writes version 1.
        QCOMPARE(*itemFile("tasks-w"), version(rounds % 2 == 0 ? 1 : 0));
        // No temporary file is left behind.
        const QStringList left = QDir(Paths::containerDataFolder()).entryList(QDir::Files);
        // In name order, as QDir lists them. The application's own files are not there either,
        // because the writer used the widget's save.
        QCOMPARE(left, (QStringList{"tasks-w", "tasksInList-w", "tasksInList-wc"}));
    }
};

JV_TEST_MAIN(TestContainerFiles)
#include "tst_containerfiles.moc"
