// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/ContainerFiles.h"
#include "itemstore/JVDB.h"
#include "platform/DateConversion.h"
#include "platform/Paths.h"

#include <QDir>

// Checks how JVDB keeps older completed tasks in one file of the container folder and merges them
// into what a fetch brings. The first tests call the merge directly with hand-made items. The next
// ones drive load, save and clear on a store of their own. The rest run whole sessions over a
// folder of calendar files, where an inner scope ends one session so that the next stands for a
// restart. The file is decoded on another thread, so a result is waited for with the QTRY macros
// before anything that rests on it is checked.
Q_DECLARE_METATYPE(jv::JVItem)
Q_DECLARE_METATYPE(std::optional<QDateTime>)

using namespace jv;
using namespace jv::test;

namespace {

// Seconds in a day of 24 hours. The rows only compare such sums with each other, so a change of
// the clocks between two days does not matter.
const qint64 kDay = 86400;

// An open task is given completion 0 here. The title repeats the identifier, so a test can look a
// task up by either.
JVItem task(const QString &identifier, bool completed, qint64 completion)
{
    JVItem item;
    item.identifier = identifier;
    item.externalIdentifier = QStringLiteral("ext-") + identifier;
    item.title = identifier;
    item.isTask = true;
    item.isCompleted = completed;
    item.completionDateInt = completion;
    item.calendarJVIdentifier = QStringLiteral("L1");
    return item;
}

// Keeps the order of the items, so a comparison also checks that cached tasks come after the
// fetched ones.
QStringList identifiers(const ItemArray &items)
{
    QStringList result;
    for (const JVItem &item : items)
        result << item.identifier;
    return result;
}

// Sorted, because the sessions check which tasks are shown and not their order. Duplicates stay in
// the list, which lets count() reveal a task that is listed twice.
QStringList titles(const ItemArray &items)
{
    QStringList result;
    for (const JVItem &item : items)
        result << item.title;
    result.sort();
    return result;
}

QString cacheFile()
{
    return Paths::containerDataFolder() + QStringLiteral("/completedTasks");
}

// `extra` stands directly before END:VTODO, so it must be empty or end with its own CRLF.
// Otherwise the end marker would join the last property line.
QByteArray todo(const QByteArray &uid, const QByteArray &summary, const QByteArray &extra)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//EN\r\nBEGIN:VTODO\r\nUID:" + uid +
           "\r\nDTSTAMP:20250101T080000Z\r\nSUMMARY:" + summary + "\r\n" + extra +
           "END:VTODO\r\nEND:VCALENDAR\r\n";
}

} // namespace

class TestCompletedCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    // Qt Test calls this before each test function and again before each data row, so no shared
    // store or stored setting of one row reaches the next.
    void init()
    {
        ItemStoreInstances::reset();
        clearStoredSettings();
    }

    // The rows pin down the merge rule. The cut-off is the earlier of the start of today and the
    // earliest completion among the fetched tasks. A cached task is appended if it is completed,
    // finished strictly before the cut-off, and its identifier is not among the fetched ones.
    void cachedTasksBeforeTheCutOffAreAppended_data()
    {
        const QDateTime today = localTime(2026, 3, 15);
        const qint64 start = toReferenceSeconds(today);
        // An hour into that day, so the cut-off is seen to be the completion itself and not the
        // start of its day: start - 1728000 + 3600 = start - 1724400.
        const qint64 twentyDaysAgo = start - 20 * kDay + 3600;
        QTest::addColumn<QList<JVItem>>("fetched");
        QTest::addColumn<QList<JVItem>>("cached");
        QTest::addColumn<std::optional<QDateTime>>("today");
        QTest::addColumn<QStringList>("result");

        const QList<JVItem> fetched = {task("open", false, 0),
                                       task("three", true, start - 3 * kDay),
                                       task("twenty", true, twentyDaysAgo)};
        // The fetched completions are start - 259200 and start - 1724400, and the second is the
        // cut-off. "justBefore" lies one second earlier and is taken. "atCutOff" is equal and
        // "later" is newer, so both are left out.
        QTest::newRow("the earliest fetched completion is the cut-off")
            << fetched
            << QList<JVItem>{task("justBefore", true, twentyDaysAgo - 1),
                             task("atCutOff", true, twentyDaysAgo),
                             task("later", true, start - kDay)}
            << std::optional(today) << QStringList{"open", "three", "twenty", "justBefore"};
        // The fetched completion is start + 3600, so the start of today is the lower bound. A
        // cached task finished at start - 1 is taken, one finished exactly at start is not.
        QTest::newRow("the start of today when it is earlier")
            << QList<JVItem>{task("open", false, 0), task("inAnHour", true, start + 3600)}
            << QList<JVItem>{task("yesterday", true, start - 1), task("atStart", true, start)}
            << std::optional(today) << QStringList{"open", "inAnHour", "yesterday"};
        // The 0 of the open task must not count as a completion. As a cut-off it would lie before
        // "old" at start - 3456000 and keep that task out.
        QTest::newRow("no completed task fetched: before today")
            << QList<JVItem>{task("open", false, 0)}
            << QList<JVItem>{task("old", true, start - 40 * kDay), task("now", true, start + 5)}
            << std::optional(today) << QStringList{"open", "old"};
        // With neither a completed task nor a day there is no cut-off, and the fetched items come
        // back as they are.
        QTest::newRow("no completed task fetched and no today: nothing")
            << QList<JVItem>{task("open", false, 0)}
            << QList<JVItem>{task("old", true, start - 40 * kDay)} << std::optional<QDateTime>()
            << QStringList{"open"};
        // The completion values 0 and 5 both lie far before the cut-off, so the completed flag
        // alone keeps these two out.
        QTest::newRow("a cached task that is not completed")
            << fetched << QList<JVItem>{task("notDone", false, 0), task("zero", false, 5)}
            << std::optional(today) << QStringList{"open", "three", "twenty"};
        // The cached copy is 40 days old and passes the cut-off at the start of today. The equal
        // identifier is what leaves it out, and the fetched, open state wins.
        QTest::newRow("a cached task reopened elsewhere is listed once")
            << QList<JVItem>{task("reopened", false, 0)}
            << QList<JVItem>{task("reopened", true, start - 40 * kDay)} << std::optional(today)
            << QStringList{"reopened"};
        // The cut-off is start - 86400 and the cached copy is at start - 3456000, so the date
        // alone would let it in a second time.
        QTest::newRow("a cached task completed again later is listed once")
            << QList<JVItem>{task("again", true, start - kDay)}
            << QList<JVItem>{task("again", true, start - 40 * kDay)} << std::optional(today)
            << QStringList{"again"};
    }

    void cachedTasksBeforeTheCutOffAreAppended()
    {
        QFETCH(QList<JVItem>, fetched);
        QFETCH(QList<JVItem>, cached);
        QFETCH(std::optional<QDateTime>, today);
        QFETCH(QStringList, result);
        QCOMPARE(identifiers(JVDB::addCachedCompletedTasks(
                     {.items = fetched, .cached = cached, .today = today})),
                 result);
    }

    // No fetched items are given, so the cut-off is the start of today and both tasks pass it.
    // What separates them is the answer of `belongs`.
    void aCachedTaskTheStoreRejectsIsLeftOut()
    {
        const qint64 start = toReferenceSeconds(localTime(2026, 3, 15));
        const QList<JVItem> cached = {task("gone", true, start - 50 * kDay),
                                      task("kept", true, start - 60 * kDay)};
        const auto belongs = [](const JVItem &item) { return item.identifier != "gone"; };
        QCOMPARE(identifiers(JVDB::addCachedCompletedTasks(
                     {.cached = cached, .today = localTime(2026, 3, 15), .belongs = belongs})),
                 QStringList{"kept"});
    }

    // Walks one store through the life of the file. loadCompletedTasksFile() returns true when
    // there is a file to load or a copy already in memory, and false when there is neither, which
    // tells the caller that it cannot count on the cache.
    void theFileLoadsOnceAndIsWrittenWhenItDiffers()
    {
        JVDB store;
        QVERIFY(!store.loadCompletedTasksFile());
        const QList<JVItem> completed = {task("a", true, 100), task("b", true, 200)};
        store.saveCompletedTasks(completed);
        QVERIFY(QFileInfo::exists(cacheFile()));
        // Saving does not count as loading.
        QVERIFY(store.published().fileLoadedCompletedTasks.isEmpty());
        // Decoded on another thread, taken on this one.
        QVERIFY(store.loadCompletedTasksFile());
        // The load returned before its result was taken. QTRY_COMPARE runs the event loop while it
        // waits, which a plain QCOMPARE would not do.
        QTRY_COMPARE(store.published().fileLoadedCompletedTasks, completed);

        // Equal to the loaded copy: not written.
        QFile::remove(cacheFile());
        // The file was removed just before, so its absence afterwards proves that this save wrote
        // nothing.
        store.saveCompletedTasks(completed);
        QVERIFY(!QFileInfo::exists(cacheFile()));
        // Loaded: answered from memory.
        QVERIFY(store.loadCompletedTasksFile());
        // A list that differs from the loaded copy is written. The copy in memory keeps "a" and
        // "b", as the last comparison of this step shows.
        store.saveCompletedTasks({task("c", true, 300)});
        QVERIFY(QFileInfo::exists(cacheFile()));
        QCOMPARE(store.published().fileLoadedCompletedTasks, completed);

        // Clearing drops the copy in memory and the file together. If one of them stayed, the load
        // below would still answer true.
        store.clearCompletedTasksCache();
        QVERIFY(store.published().fileLoadedCompletedTasks.isEmpty());
        QVERIFY(!QFileInfo::exists(cacheFile()));
        QVERIFY(!store.loadCompletedTasksFile());
    }

    // Each block has a store of its own, so the second starts without the loaded state of the
    // first.
    void anEmptyOrBrokenFile()
    {
        {
            // No completed task to cache is a cache all the same, and read once.
            JVDB store;
            store.saveCompletedTasks({task("x", true, 1)});
            // writeAtomically() returns an error if there was one, so the negation means that the
            // write went through.
            QVERIFY(
                !ContainerFiles::writeAtomically(cacheFile(), ContainerFiles::archiveItems({})));
            QVERIFY(store.loadCompletedTasksFile());
            // An empty result looks the same as a cache not loaded yet, so the loaded flag is
            // waited for rather than the list.
            QTRY_VERIFY(JVDBTestAccess(store).completedTasksLoaded());
            QVERIFY(store.published().fileLoadedCompletedTasks.isEmpty());
            QVERIFY(store.loadCompletedTasksFile());
        }
        {
            // Undecodable: under way at first, then gone, so the next fetch asks for everything.
            JVDB store;
            QVERIFY(!ContainerFiles::writeAtomically(cacheFile(), "broken"));
            QVERIFY(store.loadCompletedTasksFile());
            // A failed decode removes the file, and does so after the call above has returned
            // true. The next load can answer false only once the file is gone.
            QTRY_VERIFY(!QFileInfo::exists(cacheFile()));
            QVERIFY(!store.loadCompletedTasksFile());
            QVERIFY(!JVDBTestAccess(store).completedTasksLoaded());
        }
    }

    // A cache file damaged between two starts: the older completed tasks are fetched from the
    // store instead, and the file is written anew with them.
    void aBrokenFileLosesNoCompletedTask()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        vdir.write(QStringLiteral("home/errands/old.ics"),
                   todo("task-old", "Done last year",
                        "STATUS:COMPLETED\r\nCOMPLETED:20250501T080000Z\r\n"));
        {
            // The task was completed in May 2025, more than ten months before this day, so it is
            // among the older tasks that a later start takes from the cache.
            StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
            session.launch();
            session.refresh();
            QVERIFY(titles(JVDB::shared().tasksArray()).contains("Done last year"));
        }
        // The first session has ended by now, so the damage is found by the second start and
        // cannot be overwritten by the first.
        QVERIFY(!ContainerFiles::writeAtomically(cacheFile(), "broken"));

        StoreSession session(vdir.root(), localTime(2026, 3, 16, 9, 0));
        session.launch();
        session.refresh();
        // The failed decode may be noticed only after refresh() has returned. The older task then
        // comes with a later fetch, hence the wait.
        QTRY_VERIFY(titles(JVDB::shared().tasksArray()).contains("Done last year"));
        QTRY_VERIFY(QFileInfo::exists(cacheFile()));
        // A new store has nothing in memory, so what it loads must come from the file that was
        // written anew.
        JVDB store;
        QVERIFY(store.loadCompletedTasksFile());
        QTRY_VERIFY(JVDBTestAccess(store).completedTasksLoaded());
        QVERIFY(titles(store.published().fileLoadedCompletedTasks).contains("Done last year"));
    }

    // The tasks a refresh writes to the file are its loaded copy only once they are on disk:
    // taken after a refused write, the copy would match the next fetch and the file would
    // never be written.
    void aRefusedWriteIsNotTakenAsLoaded()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        vdir.write(QStringLiteral("home/errands/old.ics"),
                   todo("task-old", "Done last year",
                        "STATUS:COMPLETED\r\nCOMPLETED:20250501T080000Z\r\n"));
        // A file where the container folder goes: no container file can be written.
        const QString folder = Paths::containerDataFolder();
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
        {
            // The scope closes the blocker before the session starts. What stays is an empty file
            // at the path where the folder should be made.
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        session.advance(1.0);
        JVDB &store = JVDB::shared();
        QVERIFY(titles(store.tasksArray()).contains("Done last year"));
        QVERIFY(!QFileInfo(cacheFile()).isFile());
        QVERIFY(store.published().fileLoadedCompletedTasks.isEmpty());
        QVERIFY(!JVDBTestAccess(store).completedTasksLoaded());

        // Written once the folder is gone, at the next fetch that brings a completed task, and
        // then taken as loaded without a decode.
        QVERIFY(QFile::remove(folder));
        // Completed three days before the session's day, so the next fetch brings a completed task
        // that the one before did not have.
        vdir.write(QStringLiteral("home/errands/new.ics"),
                   todo("task-new", "Done this week",
                        "STATUS:COMPLETED\r\nCOMPLETED:20260312T080000Z\r\n"));
        store.resetEventStore();
        session.refresh();
        session.advance(1.0);
        QTRY_VERIFY(QFileInfo(cacheFile()).isFile());
        QTRY_VERIFY(JVDBTestAccess(store).completedTasksLoaded());
        // The file must hold more than the new task: the one from last year was refused at the
        // first write and has to be in it now.
        QVERIFY(titles(store.published().fileLoadedCompletedTasks).contains("Done last year"));
        QVERIFY(titles(store.tasksArray()).contains("Done this week"));
    }

    // More cached tasks than are looked up together: a change by another program is shown
    // whichever block of them it falls in.
    void changedCachedTasksAreShownInEveryBlock()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        const int count = 600;
        for (int i = 0; i < count; ++i) {
            // Padded to three digits, so the names run from 000 to 599 and the two tasks picked
            // below stand near either end.
            const QByteArray n = QByteArray::number(i).rightJustified(3, '0');
            vdir.write(QStringLiteral("home/errands/old-%1.ics").arg(QString::fromLatin1(n)),
                       todo("task-old-" + n, "Done " + n,
                            "STATUS:COMPLETED\r\nCOMPLETED:20250501T080000Z\r\n"));
        }
        {
            StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
            session.launch();
            session.refresh();
            // The first session may end only when the file is there. Without it the second start
            // would fetch everything and the cached path would go untested.
            QTRY_VERIFY(QFileInfo::exists(cacheFile()));
        }
        StoreSession session(vdir.root(), localTime(2026, 3, 16, 9, 0));
        session.launch();
        session.refresh();
        JVDB &store = JVDB::shared();
        // With 512 cached tasks or fewer, both renamed ones could be looked up together and the
        // test would show nothing about later blocks.
        QVERIFY(store.published().fileLoadedCompletedTasks.size() > 512);
        for (const QByteArray &n : {QByteArray("010"), QByteArray("590")})
            vdir.write(QStringLiteral("home/errands/old-%1.ics").arg(QString::fromLatin1(n)),
                       todo("task-old-" + n, "Renamed " + n,
                            "STATUS:COMPLETED\r\nCOMPLETED:20250501T080000Z\r\n"));
        // The calendar files were changed behind the store's back, so the event store is reset
        // before the refresh reads them.
        store.resetEventStore();
        session.refresh();
        const QStringList shown = titles(store.tasksArray());
        for (const QString &n : {QStringLiteral("010"), QStringLiteral("590")}) {
            QVERIFY2(shown.contains("Renamed " + n), qPrintable(n));
            // The old title must be gone as well, or the stale cached copy would be listed next to
            // the changed task.
            QVERIFY2(!shown.contains("Done " + n), qPrintable(n));
        }
        // A cached task that nobody changed is still shown from its copy.
        QVERIFY(shown.contains("Done 300"));
    }

    void olderCompletedTasksComeFromTheCacheAfterARestart()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        vdir.write(QStringLiteral("home/errands/old.ics"),
                   todo("task-old", "Done last year",
                        "STATUS:COMPLETED\r\nCOMPLETED:20250501T080000Z\r\n"));
        vdir.write(QStringLiteral("home/errands/reopen.ics"),
                   todo("task-reopen", "Done, then reopened",
                        "STATUS:COMPLETED\r\nCOMPLETED:20250601T080000Z\r\n"));
        vdir.write(QStringLiteral("home/errands/deleted.ics"),
                   todo("task-deleted", "Done, then deleted",
                        "STATUS:COMPLETED\r\nCOMPLETED:20250701T080000Z\r\n"));
        const QStringList old = {"Done last year", "Done, then reopened", "Done, then deleted"};
        {
            StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
            session.launch();
            session.refresh();
            // The full fetch: every completed task, and the cache written.
            for (const QString &title : old)
                QVERIFY(titles(JVDB::shared().tasksArray()).contains(title));
            QVERIFY(QFileInfo::exists(cacheFile()));
        }

        StoreSession session(vdir.root(), localTime(2026, 3, 16, 9, 0));
        session.launch();
        session.refresh();
        JVDB &store = JVDB::shared();
        // The three tasks written above and one more completed task from the fixture.
        QCOMPARE(store.published().fileLoadedCompletedTasks.size(), 4);
        // A task that is both in the cache and in a fetch must still be listed once.
        QCOMPARE(titles(store.tasksArray()).count("Done last year"), 1);
        for (const QString &title : old)
            QVERIFY(titles(store.tasksArray()).contains(title));

        // Reopened and deleted by another program.
        vdir.write(QStringLiteral("home/errands/reopen.ics"),
                   todo("task-reopen", "Done, then reopened", "STATUS:NEEDS-ACTION\r\n"));
        // Unlike the reopened task this one leaves no file at all, so a lookup finds nothing to
        // replace the cached copy with.
        vdir.remove(QStringLiteral("home/errands/deleted.ics"));
        store.resetEventStore();
        session.refresh();
        const QStringList shown = titles(store.tasksArray());
        // The deleted one is not looked for again.
        QCOMPARE(store.published().fileLoadedCompletedTasks.size(), 3);
        // Of the four cached tasks only the deleted one has left, so the reopened one is still
        // among the three. The merge has to leave out its cached, completed copy and keep the
        // fetched one.
        QCOMPARE(shown.count("Done, then reopened"), 1);
        QVERIFY(!shown.contains("Done, then deleted"));
        QVERIFY(shown.contains("Done last year"));
        // The count above does not tell which of the two copies was kept, so the one listed must
        // also be open.
        for (const JVItem &item : std::as_const(store.tasksArray())) {
            if (item.title == "Done, then reopened")
                QVERIFY(!item.isCompleted);
        }
    }
};

JV_TEST_MAIN(TestCompletedCache)
#include "tst_completedcache.moc"
