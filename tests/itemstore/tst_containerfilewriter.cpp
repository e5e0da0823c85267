// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/AppLifecycleServices.h"
#include "itemstore/ContainerFileInputs.h"
#include "itemstore/ContainerFileWriter.h"
#include "itemstore/ContainerFiles.h"
#include "itemstore/JVDB.h"
#include "platform/Paths.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>

#include <csignal>
#include <functional>

using namespace jv;
using namespace jv::test;

namespace {

// Checks that the container files equal, byte for byte, the archive of the items handed to the
// writer, and that unchanged records are copied, not encoded. A typical test writes a first
// version, changes items or files, writes again, then compares bytes and the statistics of the
// last write. The kill test starts this same program again, with the folder handed over in the
// environment variable below. The store tests go through the file queue and hold it with a
// semaphore to see what a save does before its writes run.
const char *kWriterFolder = "JV_FILE_WRITER_FOLDER";

// The content depends on the arguments alone, so equal arguments give equal archives, also in two
// processes. A larger size just lengthens the notes.
JVItem task(const QString &identifier, const QString &list, int size = 40)
{
    JVItem item;
    item.identifier = identifier;
    item.externalIdentifier = QStringLiteral("ext-") + identifier;
    item.title = QStringLiteral("Task ") + identifier;
    item.notes = QString(size, QLatin1Char('n'));
    item.isTask = true;
    item.calendarJVIdentifier = list;
    item.priority = 5;
    return item;
}

// tasks("a", 30) gives "a0" to "a29", so the item at index 3 is "a3"; tests rely on that when they
// look an item up after a write.
QList<JVItem> tasks(const QString &prefix, int count, const QString &list = QStringLiteral("L1"))
{
    QList<JVItem> items;
    for (int i = 0; i < count; ++i)
        items.append(task(prefix + QString::number(i), list));
    return items;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Change = std::function<void(QList<JVItem> &)>;

List listOf(const QString &identifier, ListType type)
{
    List list;
    list.identifier = identifier;
    list.type = type;
    list.title = identifier;
    return list;
}

} // namespace

// QTest stores column values in a QVariant, so the function type must be known to the meta-type
// system before addColumn and QFETCH can use it. The macro has to stand outside the unnamed
// namespace, because it specializes a template in the global one.
Q_DECLARE_METATYPE(Change)

class TestContainerFileWriter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    QString path(const QString &name) const { return m_folder.filePath(name); }

private slots:
    // Runs before each data row, so a row does not find the files or tables of the one before.
    // Hidden files are listed too, otherwise one with a leading dot would stay behind.
    void init()
    {
        // The second process skips the set-up: it works in the folder of the first process, not in
        // m_folder, and leaves settings and instances alone.
        if (qEnvironmentVariableIsSet(kWriterFolder))
            return;
        ItemStoreInstances::reset();
        clearStoredSettings();
        for (const QString &name : QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(path(name));
    }

    // --- run as a second process: writes two versions in turn until it is killed
    void secondProcessWriter()
    {
        // In an ordinary run the variable is not set and this function is skipped; without that
        // the endless loop below would keep the test program from finishing.
        if (!qEnvironmentVariableIsSet(kWriterFolder))
            QSKIP("only run as the second process");
        const QString folder = qEnvironmentVariable(kWriterFolder);
        // Even rounds write the "v0-" items and odd rounds "v1-", so each round replaces what the
        // last one left. The loop ends through a failed QVERIFY, which returns, or through the
        // kill.
        for (int round = 0;; ++round) {
            ContainerFileWriter writer; // a new run each time: its table is read from disk
            // Prefixes, count and list must match the versions in
            // aWriterKilledMidWriteLeavesWholeFiles(), which compares whole files with the
            // archives of those items.
            const QList<JVItem> items = tasks(QStringLiteral("v%1-").arg(round % 2), 3000);
            QVERIFY(writer.write(
                folder,
                {{ContainerFiles::kTasks, ItemArray(items), {}},
                 {ContainerFiles::kTasksInList, {}, ContainerFiles::ItemsByList{{"L1", items}}}}));
        }
    }

    // Whatever changed, the file holds exactly the archive of the new content: unchanged
    // records are copied, changed ones encoded.
    void aWriteGivesTheArchiveOfTheNewContent_data()
    {
        QTest::addColumn<Change>("change");
        // Records expected to be encoded per file. The test writes the changed items to two files
        // and so expects twice this number.
        QTest::addColumn<qsizetype>("encoded");
        QTest::newRow("nothing") << Change([](QList<JVItem> &) {}) << qsizetype(0);
        QTest::newRow("a title") << Change([](QList<JVItem> &l) { l[5].title = "Other"; })
                                 << qsizetype(1);
        // The ten old records all move one place back, yet one encoding is expected: a record has
        // to be found by its content, not by its position.
        QTest::newRow("one added in front")
            << Change([](QList<JVItem> &l) { l.prepend(task("new", "L1")); }) << qsizetype(1);
        QTest::newRow("one removed")
            << Change([](QList<JVItem> &l) { l.removeAt(3); }) << qsizetype(0);
        QTest::newRow("reordered")
            << Change([](QList<JVItem> &l) { std::swap(l[0], l[9]); }) << qsizetype(0);
        // Fields the items' own equality leaves out are archived all the same.
        QTest::newRow("modified date")
            << Change([](QList<JVItem> &l) { l[2].modifiedDateInt = 7; }) << qsizetype(1);
        // -0.0 == 0.0 holds for doubles although the sign bits differ, so telling the two apart
        // takes a look at the bits and not at the value.
        QTest::newRow("creation date -0.0")
            << Change([](QList<JVItem> &l) { l[2].creationDate = -0.0; }) << qsizetype(1);
        QTest::newRow("tags") << Change([](QList<JVItem> &l) { l[2].remindersTags = {"x"}; })
                              << qsizetype(1);
        QTest::newRow("future occurrence")
            << Change([](QList<JVItem> &l) { l[2].isFutureRecurring = true; }) << qsizetype(1);
        QTest::newRow("a subtask")
            << Change([](QList<JVItem> &l) { l[2].subtasks.append(Subtask("s", false)); })
            << qsizetype(1);
    }

    void aWriteGivesTheArchiveOfTheNewContent()
    {
        QFETCH(Change, change);
        QFETCH(qsizetype, encoded);
        const QString folder = m_folder.path();
        QList<JVItem> items = tasks("t", 10);
        ContainerFiles::ItemsByList lists = {{"L1", items}, {"L2", tasks("u", 4, "L2")}};
        ContainerFileWriter writer;
        QVERIFY(writer.write(folder, {{"tasks", ItemArray(items), {}}, {"map", {}, lists}}));
        QCOMPARE(writer.lastStats().filesWritten, 2);
        // Nothing is on disk yet, so all is encoded: 10 records for "tasks" and 10 + 4 for "map".
        QCOMPARE(writer.lastStats().recordsEncoded, qsizetype(24));

        change(items);
        lists.insert("L1", items);
        QVERIFY(writer.write(folder, {{"tasks", ItemArray(items), {}}, {"map", {}, lists}}));
        QCOMPARE(fileBytes(path("tasks")), ContainerFiles::archiveItems(items));
        QCOMPARE(fileBytes(path("map")), ContainerFiles::archiveItemsByList(lists));
        QCOMPARE(writer.lastStats().recordsEncoded, 2 * encoded);
        // Removal and reordering encode nothing either, so size and first item single out the row
        // without a change: removal leaves 9 items, and the swap puts "t9" in front.
        QCOMPARE(writer.lastStats().filesUnchanged,
                 encoded == 0 && items.size() == 10 && items.at(0).identifier == "t0" ? 2 : 0);
    }

    // The next run finds what this one wrote through the table beside the file; a file
    // replaced by another program, or a damaged table, is encoded whole. A writer keeps no
    // table between its writes (they would hold 32 bytes per record of every file): its next
    // write, too, goes by the table beside the file.
    void theNextRunCopiesWhatItCanTrust_data()
    {
        QTest::addColumn<QString>("meddling");
        QTest::addColumn<bool>("sameWriter");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("nothing") << "" << false << true;
        QTest::newRow("file replaced") << "file" << false << false;
        QTest::newRow("table damaged") << "table" << false << false;
        QTest::newRow("table missing") << "no table" << false << false;
        QTest::newRow("same writer, nothing") << "" << true << true;
        QTest::newRow("same writer, file replaced") << "file" << true << false;
        QTest::newRow("same writer, table damaged") << "table" << true << false;
        QTest::newRow("same writer, table missing") << "no table" << true << false;
        // The files and their tables grow with the store, past the bound of a calendar item's
        // file (at 100,000 tasks "tasksInList-w" is 180 MB): they are read under the bound of
        // the program's own files. Small bounds stand for the real ones.
        QTest::newRow("larger than an item's bound") << "item bound" << false << true;
        QTest::newRow("larger than the own files' bound") << "own bound" << false << false;
    }

    void theNextRunCopiesWhatItCanTrust()
    {
        QFETCH(QString, meddling);
        QFETCH(bool, sameWriter);
        QFETCH(bool, trusted);
        const QString folder = m_folder.path();
        QList<JVItem> items = tasks("t", 50);
        ContainerFileWriter first;
        QVERIFY(first.write(folder, {{"tasks", ItemArray(items), {}}}));
        const QString table = path(ContainerFileWriter::recordsName("tasks"));
        QVERIFY(QFileInfo::exists(table));
        if (meddling == "file") {
            QVERIFY(!ContainerFiles::writeAtomically(
                path("tasks"), ContainerFiles::archiveItems(tasks("other", 50))));
        } else if (meddling == "table") {
            // Cuts the last 5 bytes. The test expects the whole table to be dropped, not the
            // records before the cut to be used: 50 encoded, 0 copied.
            QByteArray bytes = fileBytes(table);
            bytes.chop(5);
            QVERIFY(!ContainerFiles::writeAtomically(table, bytes));
        } else if (meddling == "no table") {
            QVERIFY(QFile::remove(table));
        } else if (meddling.endsWith(" bound")) {
            QVERIFY(QFileInfo(path("tasks")).size() > 1024 && QFileInfo(table).size() > 1024);
            // The first row lowers the first bound alone, and copying must still work; the second
            // leaves that one at kMaxReadSize and lowers the other, after which the file is
            // encoded whole.
            AtomicFile::setReadBoundsForTests(
                meddling == "item bound" ? AtomicFile::ReadBounds{1024}
                                         : AtomicFile::ReadBounds{AtomicFile::kMaxReadSize, 1024});
        }
        // A failing QVERIFY returns from the function, and the small bounds would then stay in
        // force for later tests. The guard resets them on that path.
        auto bounds = qScopeGuard([] { AtomicFile::setReadBoundsForTests(std::nullopt); });

        items[7].title = "Changed";
        ContainerFileWriter another;
        ContainerFileWriter &next = sameWriter ? first : another;
        QVERIFY(next.write(folder, {{"tasks", ItemArray(items), {}}}));
        // From here the bounds are reset by hand, because the third writer below must read the
        // file and its table under the normal ones.
        bounds.dismiss();
        AtomicFile::setReadBoundsForTests(std::nullopt);
        QCOMPARE(fileBytes(path("tasks")), ContainerFiles::archiveItems(items));
        // One of 50 titles changed: a trusted table gives 1 encoded and 49 copied, otherwise all
        // 50 are encoded and none copied.
        QCOMPARE(next.lastStats().recordsEncoded, trusted ? qsizetype(1) : qsizetype(50));
        QCOMPARE(next.lastStats().recordsCopied, trusted ? qsizetype(49) : qsizetype(0));

        // Unchanged since: not written at all.
        const FileStamp before = *FileStamp::of(path("tasks"));
        // Whatever was wrong before, the second write must have left a file and table that a new
        // writer accepts. The stamp shows that the file was not replaced by an equal one.
        ContainerFileWriter third;
        QVERIFY(third.write(folder, {{"tasks", ItemArray(items), {}}}));
        QCOMPARE(third.lastStats().filesUnchanged, 1);
        QVERIFY(FileStamp::of(path("tasks"))->sameVersion(before));
    }

    // Long arrays are digested in parts side by side: a change anywhere, at either side of a
    // part's edge or in the last part, is found, and nothing else is encoded. The inputs'
    // digest, too, follows every item of a long array.
    void aLongArrayIsDigestedInParts_data()
    {
        QTest::addColumn<int>("changed"); // the item changed, or -1
        QTest::newRow("none") << -1;
        QTest::newRow("the first") << 0;
        // 12,000 items are two parts of 6,000.
        QTest::newRow("the last of the first part") << 5999;
        QTest::newRow("the first of the second part") << 6000;
        QTest::newRow("the last") << 11999;
    }

    void aLongArrayIsDigestedInParts()
    {
        QFETCH(int, changed);
        const QString folder = m_folder.path();
        QList<JVItem> items = tasks("t", 12000);
        const auto inputsOf = [](const QList<JVItem> &items) {
            ContainerFileInputs::Digest digest;
            digest.add(ItemArray(items));
            return digest.result();
        };
        const QByteArray before = inputsOf(items);
        QCOMPARE(inputsOf(items), before);
        ContainerFileWriter writer;
        QVERIFY(writer.write(folder, {{"tasks", ItemArray(items), {}}}));
        if (changed >= 0)
            items[changed].title = "Changed";
        QCOMPARE(inputsOf(items) == before, changed < 0);
        ContainerFileWriter next;
        QVERIFY(next.write(folder, {{"tasks", ItemArray(items), {}}}));
        QCOMPARE(next.lastStats().filesUnchanged, changed < 0 ? 1 : 0);
        QCOMPARE(next.lastStats().recordsEncoded, qsizetype(changed < 0 ? 0 : 1));
        QCOMPARE(fileBytes(path("tasks")), ContainerFiles::archiveItems(items));
    }

    // The same lists in another hash order (another run, another history of the hash) are the
    // same file: a map is written in the order of its keys.
    void aMapInAnotherOrderIsUnchanged()
    {
        const QString folder = m_folder.path();
        ContainerFiles::ItemsByList first;
        ContainerFiles::ItemsByList second;
        // Room for far more keys gives this hash more buckets, and with the reversed insertion
        // below its keys come out in another order. QVERIFY2 checks that they do, since equal
        // orders would make the test empty.
        second.reserve(4096);
        QStringList keys;
        for (int i = 0; i < 40; ++i)
            keys.append("L" + QString::number(i));
        for (const QString &key : std::as_const(keys))
            first.insert(key, tasks(key + "-", 2, key));
        for (auto key = keys.crbegin(); key != keys.crend(); ++key)
            second.insert(*key, first.value(*key));
        QVERIFY(first == second);
        QVERIFY2(first.keys() != second.keys(), "the two hashes must list their keys apart");

        QVERIFY(ContainerFileWriter().write(folder, {{"map", {}, first}}));
        // Written from the first hash but compared with the archive of the second: the order of
        // the hash must not show in the bytes.
        QCOMPARE(fileBytes(path("map")), ContainerFiles::archiveItemsByList(second));
        const FileStamp before = *FileStamp::of(path("map"));
        ContainerFileWriter next;
        QVERIFY(next.write(folder, {{"map", {}, second}}));
        QCOMPARE(next.lastStats().filesUnchanged, 1);
        QVERIFY(FileStamp::of(path("map"))->sameVersion(before));
    }

    void aCancelledWriteLeavesTheOldFile()
    {
        const QString folder = m_folder.path();
        const QList<JVItem> first = tasks("a", 300);
        ContainerFileWriter writer;
        QVERIFY(writer.write(folder, {{"tasks", ItemArray(first), {}}}));
        // Set before the call, so the outcome does not hang on timing: write() must return false
        // and leave the first 300 items in the file.
        std::atomic_bool cancel = true;
        QVERIFY(!writer.write(folder, {{"tasks", ItemArray(tasks("b", 300)), {}}}, &cancel));
        QCOMPARE(fileBytes(path("tasks")), ContainerFiles::archiveItems(first));
    }

    // A writer killed at any moment leaves each file whole, in one of its versions; the next
    // run writes the right content from there.
    void aWriterKilledMidWriteLeavesWholeFiles()
    {
        const QString folder = m_folder.path();
        // The whole contents a file may have while the second process writes. Each file is
        // compared on its own, because a kill between the two writes can leave them at different
        // versions.
        const QList<JVItem> versions[2] = {tasks("v0-", 3000), tasks("v1-", 3000)};
        const QByteArray items[2] = {ContainerFiles::archiveItems(versions[0]),
                                     ContainerFiles::archiveItems(versions[1])};
        const QByteArray maps[2] = {ContainerFiles::archiveItemsByList({{"L1", versions[0]}}),
                                    ContainerFiles::archiveItemsByList({{"L1", versions[1]}})};
        // The folder is not cleared between rounds, so a later round starts from whatever the kill
        // before it left.
        for (int round = 0; round < 5; ++round) {
            QProcess writer;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(kWriterFolder), folder);
            writer.setProcessEnvironment(environment);
            // The name of a test function as argument makes QTest run that function alone.
            writer.start(QCoreApplication::applicationFilePath(), {"secondProcessWriter"});
            QVERIFY(writer.waitForStarted(30000));
            // Waits 300 to 999 ms, so the kills land at different points of the write loop.
            QTest::qWait(300 + QRandomGenerator::global()->bounded(700));
            ::kill(pid_t(writer.processId()), SIGKILL);
            // The files are read once the process is gone; before that they could still change.
            QVERIFY(writer.waitForFinished(30000));
            // A kill during start-up can come before the first file is written, which is no
            // failure.
            if (!QFileInfo::exists(path("tasks")))
                continue;
            const QByteArray tasksFile = fileBytes(path("tasks"));
            QVERIFY2(tasksFile == items[0] || tasksFile == items[1],
                     qPrintable(QString::number(tasksFile.size())));
            if (QFileInfo::exists(path("tasksInList"))) {
                const QByteArray mapFile = fileBytes(path("tasksInList"));
                QVERIFY(mapFile == maps[0] || mapFile == maps[1]);
            }
        }
        QList<JVItem> last = versions[1];
        last[10].title = "after the kill";
        QVERIFY(ContainerFileWriter().write(
            folder, {{"tasks", ItemArray(last), {}},
                     {"tasksInList", {}, ContainerFiles::ItemsByList{{"L1", last}}}}));
        QCOMPARE(fileBytes(path("tasks")), ContainerFiles::archiveItems(last));
        QCOMPARE(fileBytes(path("tasksInList")),
                 ContainerFiles::archiveItemsByList({{"L1", last}}));
    }

    // --- the store

    // An edit of one list rewrites that list's data, on the file queue: the save only hands the
    // published items over.
    void anEditOfOneListIsWrittenOffTheMainThread()
    {
        AppLifecycleServices::install(std::make_shared<DefaultAppLifecycleServices>());
        JVDB store;
        JVDBTestAccess(store).listsArray() = {listOf("L1", ListType::Single),
                                              listOf("L2", ListType::Single)};
        QList<JVItem> all = tasks("a", 30, "L1") + tasks("b", 30, "L2");
        JVDBTestAccess(store).published().tasksArray = all;
        JVDBTestAccess(store).refresh().needFileSave = true;
        QVERIFY(store.saveFiles());
        store.fileQueue().waitForIdle();
        const QString widgetLists = Paths::containerDataFolder() + "/tasksInList-w";
        const QByteArray before = fileBytes(widgetLists);
        QVERIFY(!before.isEmpty());

        // The file queue is held: the save must not wait for it.
        QSemaphore hold;
        // The job reports here that it has started, so the queue is known to be occupied before
        // the save is made.
        QSemaphore running;
        store.fileQueue().async([&] {
            running.release();
            hold.acquire();
        });
        running.acquire();
        all[3].title = QStringLiteral("Edited in L1");
        JVDBTestAccess(store).published().tasksArray = all;
        JVDBTestAccess(store).refresh().needFileSave = true;
        QVERIFY(store.saveFiles());
        // Still the old bytes although saveFiles() has returned: the write waits behind the held
        // job.
        QCOMPARE(fileBytes(widgetLists), before);
        hold.release();
        store.fileQueue().waitForIdle();

        const auto written = ContainerFiles::itemsByListFromArchive(fileBytes(widgetLists));
        QVERIFY(written);
        const QList<JVItem> firstList = written->value("L1");
        const auto edited =
            std::find_if(firstList.cbegin(), firstList.cend(),
                         [](const JVItem &item) { return item.identifier == "a3"; });
        QVERIFY(edited != firstList.cend());
        QCOMPARE(edited->title, QStringLiteral("Edited in L1"));
        QCOMPARE(written->value("L2").size(), 30);
        QCOMPARE(written->value("L2"), ContainerFiles::itemsByListFromArchive(before)->value("L2"));
        // The edited task's records only ("tasks", "tasks-w", "tasksInList-w").
        const ContainerFileWriter::Stats stats = JVDBTestAccess(store).fileWriterStats();
        QCOMPARE(stats.recordsEncoded, qsizetype(3));
        // Of 60 tasks 59 are unchanged, in three files: at least 177 copied records.
        QVERIFY(stats.recordsCopied >= 3 * 59);
        // The mark for pending writes must be gone once the queue has done them all.
        QVERIFY(!QFileInfo::exists(Paths::containerDataFolder() + "/" +
                                   ContainerFiles::kWritesPending));
        AppLifecycleServices::install(nullptr);
    }

    // A quit that cannot wait for the writes leaves the files as they were and the mark that
    // makes the next start write them.
    void writesLeftAtQuitAreMarkedForTheNextStart()
    {
        AppLifecycleServices::install(std::make_shared<DefaultAppLifecycleServices>());
        JVDB store;
        JVDBTestAccess(store).published().tasksArray = tasks("a", 30);
        QSemaphore hold;
        store.fileQueue().async([&] { hold.acquire(); });
        JVDBTestAccess(store).refresh().needFileSave = true;
        QVERIFY(store.saveFiles());
        // The wait runs out while the job still holds the queue, so false is expected.
        QVERIFY(!store.finishFileWrites(20));
        hold.release();
        // The job uses the semaphore, a local variable, so it has to be done before the function
        // returns. The wait also gives a late write its chance: "tasks" must still be missing
        // afterwards.
        store.fileQueue().waitForIdle();
        const QString folder = Paths::containerDataFolder();
        QVERIFY(!QFileInfo::exists(folder + "/tasks"));
        QVERIFY(QFileInfo::exists(folder + "/" + ContainerFiles::kWritesPending));
        AppLifecycleServices::install(nullptr);
    }
};

JV_TEST_MAIN(TestContainerFileWriter)
#include "tst_containerfilewriter.moc"
