// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "extensions/widgets/data/JVWidgetDB.h"
#include "extensions/widgets/data/JVWidgetManager.h"
#include "extensions/widgets/data/WidgetListFile.h"
#include "itemstore/ContainerFiles.h"
#include "model/JVUser.h"
#include "model/ListDictionary.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"

#include <cstdio>

#include <sys/stat.h>

#include <QCborStreamWriter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace jv;

// The data holder's setup and the item selection on caches the test writes.
class TestWidgetData : public QObject
{
    Q_OBJECT

    static JVItem task(const char *identifier, const char *list, bool isTask = true)
    {
        // The title repeats the identifier, so an item made here has a readable title without
        // further work. With isTask false the item stands for an event: it can lie in a list's
        // record beside the tasks, and the counts of open tasks must leave it out.
        JVItem item;
        item.identifier = QString::fromLatin1(identifier);
        item.title = item.identifier;
        item.isTask = isTask;
        item.calendarJVIdentifier = QString::fromLatin1(list);
        return item;
    }

    // Writes in place: opening with WriteOnly empties a file that is already there, and the data
    // reaches the disk when the QFile is destroyed at the end of the function. A failed QVERIFY
    // returns from this helper only; the failure is recorded, but the calling test goes on.
    static void write(const QString &name, const QByteArray &data)
    {
        const QString folder = Paths::containerDataFolder();
        QDir().mkpath(folder);
        QFile file(folder + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    static List list(const char *identifier, const char *title, ListType type = ListType::Single)
    {
        List made;
        made.identifier = QString::fromLatin1(identifier);
        made.title = QString::fromLatin1(title);
        made.type = type;
        return made;
    }

    // Writes a consistent set of lists and caches. The flags leave a file out altogether: without
    // `events` there is no events file at all, which is a different state from an empty one.
    // Several tests rely on the numbers here: three tasks in all, two of them in L-a and one in
    // L-b.
    void writeCaches(bool events, bool completed)
    {
        // The lists come from the user's settings, not from a container file. The folder stands
        // first, so in the holder's array L-a has index 1 and L-b index 2, and a choice of the
        // first ordinary list has to pass over index 0.
        JVUser::shared().defaults().setValue(
            QStringLiteral("jvListsData"),
            listDictionary(
                {List::folder(QStringLiteral("F")), list("L-a", "Alpha"), list("L-b", "Beta")}));
        const QList<JVItem> tasks{task("t1", "L-a"), task("t2", "L-a"), task("t3", "L-b")};
        write(ContainerFiles::kTasksWidget, ContainerFiles::archiveItems(tasks));
        // L-a gets three items but two tasks: e1 is an event. Tests that look at the decoded list
        // expect 3, tests that look at its count expect 2.
        write(ContainerFiles::kTasksInListWidget,
              ContainerFiles::archiveItemsByList(
                  {{QStringLiteral("L-a"), {tasks.at(0), tasks.at(1), task("e1", "L-a", false)}},
                   {QStringLiteral("L-b"), {tasks.at(2)}}}));
        if (completed)
            write(
                ContainerFiles::kTasksInListWidgetCompleted,
                ContainerFiles::archiveItemsByList({{QStringLiteral("L-b"), {task("c1", "L-b")}}}));
        // An archive of no items still counts as a readable events file, so the holder can report
        // itself loaded although there is no event to show.
        if (events)
            write(ContainerFiles::kEvents, ContainerFiles::archiveItems({}));
    }

private slots:
    // Qt Test runs this before each test function and before each row of a data-driven one. The
    // holder is one shared object for the whole process, so its counters and what it has read must
    // be dropped together with the files, or a row would start from the state of the row before
    // it.
    void init()
    {
        test::resetProcessState(test::Wiring::All);
        JVWidgetManager::shared().reset();
        QDir(Paths::containerDataFolder()).removeRecursively();
    }
    // Runs after a failed test too, so a holder left in the middle of a setup window does not
    // reach into the next test.
    void cleanup() { JVWidgetManager::shared().reset(); }

    // The second call comes while the first setup's window is still open and the files are the
    // same, so the count stays at 1. Once the window has ended, a call counts as a new setup even
    // though no file has changed.
    void setupsInsideTheWindowRunOnce()
    {
        writeCaches(true, true);
        JVWidgetManager &manager = JVWidgetManager::shared();
        manager.setTiming({200, 1000});
        manager.runInitialSetup();
        manager.runInitialSetup();
        QCOMPARE(manager.setupCount(), 1);
        QVERIFY(manager.fileLoaded());
        // The wait runs the event loop, which lets the window end. Without it the third call would
        // fall inside the window like the second, and the count would stay at 1.
        QTRY_VERIFY_WITH_TIMEOUT(!manager.setupRunning(), 10000);
        manager.runInitialSetup();
        QCOMPARE(manager.setupCount(), 2);
    }

    // Inside the window a cache file the application replaced is read at once (a reload asked
    // for right after its write must show it); the files still the ones read are not decoded
    // again.
    void aReplacedCacheIsReadInsideTheWindow()
    {
        writeCaches(true, true);
        JVWidgetManager &manager = JVWidgetManager::shared();
        // The window is far longer than the test, so the second setup counted below can only be
        // caused by the replaced file, not by time that has passed.
        manager.setTiming({600000, 1000});
        manager.runInitialSetup();
        // Asking for the tasks matters here beyond the check: "tasks-w" is decoded on demand, so
        // this call makes the decode happen before the counter is noted. The one decode expected
        // later is then that of the replaced file alone.
        QCOMPARE(manager.tasksArray().size(), 3);
        const int decoded = manager.cacheDecodeCount();
        manager.runInitialSetup();
        QCOMPARE(manager.setupCount(), 1);

        const QString folder = Paths::containerDataFolder();
        const QByteArray more = ContainerFiles::archiveItems(
            {task("t1", "L-a"), task("t2", "L-a"), task("t3", "L-b"), task("t4", "L-b")});
        // The new content is written and closed under another name first, so the name the holder
        // reads gets a complete file. QFile::rename does not overwrite an existing file, hence the
        // remove between the two; no setup runs in that gap.
        QFile next(folder + QStringLiteral("/tasks-w.next"));
        QVERIFY(next.open(QIODevice::WriteOnly));
        QCOMPARE(next.write(more), more.size());
        next.close();
        QVERIFY(QFile::remove(folder + QStringLiteral("/tasks-w")));
        QVERIFY(QFile::rename(next.fileName(), folder + QStringLiteral("/tasks-w")));
        manager.runInitialSetup();
        QCOMPARE(manager.setupCount(), 2);
        QCOMPARE(manager.tasksArray().size(), 4);
        // One more decode, not one for each cache: the files that were not replaced are still the
        // ones read before.
        QCOMPARE(manager.cacheDecodeCount(), decoded + 1);
        QVERIFY(manager.fileLoaded());
        // Index 2 is L-b. Its count stays 1 although "tasks-w" now holds two tasks of L-b, because
        // counts are taken from "tasksInList-w", which was not replaced.
        QCOMPARE(manager.listsArray().at(2).count, 1);
    }

    // Every open task ("tasks-w") is decoded only when a widget shows a holiday or special
    // list's tasks; the lists' own tasks come from "tasksInList-w".
    void theOpenTasksAreDecodedOnlyWhenAsked()
    {
        writeCaches(true, true);
        JVWidgetManager &manager = JVWidgetManager::shared();
        manager.runInitialSetup();
        QVERIFY(manager.fileLoaded());
        // Noted after the setup, so whatever the setup decoded is already in the number and the
        // checks below see only what the requests add.
        const int decoded = manager.cacheDecodeCount();
        const WidgetListItems plain = JVWidgetDB::compute(
            manager, {.listIdentifier = "L-a", .view = 0, .holiday = {}, .special = {}},
            QDateTime::currentDateTime());
        QCOMPARE(plain.title, QStringLiteral("Alpha"));
        QCOMPARE(manager.cacheDecodeCount(), decoded);
        QCOMPARE(manager.tasksArray().size(), 3);
        // The first call for the array has decoded the file. The second call below leaves the
        // counter where it is, so the decoded array is kept and not read from the file again.
        QCOMPARE(manager.cacheDecodeCount(), decoded + 1);
        QCOMPARE(manager.tasksArray().size(), 3);
        QCOMPARE(manager.cacheDecodeCount(), decoded + 1);
    }

    void countsComeFromTheCaches()
    {
        writeCaches(true, true);
        JVWidgetManager &manager = JVWidgetManager::shared();
        manager.runInitialSetup();
        const QList<List> &lists = manager.listsArray();
        // Three entries, since the folder is one of them, at index 0.
        QCOMPARE(lists.size(), 3);
        // Events in a list's entry are not counted.
        QCOMPARE(lists.at(1).count, 2);
        QCOMPARE(lists.at(2).count, 1);
        // The completed task c1 lies in a file of its own and goes into a number of its own; it
        // does not raise the open count of L-b checked just before.
        QCOMPARE(lists.at(2).completedCount, 1);
        QCOMPARE(manager.tasksArray().size(), 3);
    }

    // Only the lists the widgets show are decoded, each once for every widget that shows it,
    // and the events only for a list that shows its calendars.
    void onlyTheShownListsAndEventsAreDecoded()
    {
        writeCaches(true, true);
        JVWidgetManager &manager = JVWidgetManager::shared();
        manager.runInitialSetup();
        QVERIFY(manager.fileLoaded());
        const int decoded = manager.cacheDecodeCount();
        // The setup has the lists' counts without decoding a single list, as the walk over the
        // per-list file counts the tasks on its way. Decoding starts with the first request for a
        // list.
        QCOMPARE(manager.listDecodeCount(), 0);
        // Calls the computation directly, so the answer is there on return and the counters can be
        // compared right after it.
        const auto ask = [&manager](const char *identifier) {
            return JVWidgetDB::compute(manager,
                                       {.listIdentifier = QString::fromLatin1(identifier),
                                        .view = 0,
                                        .holiday = {},
                                        .special = {}},
                                       QDateTime::currentDateTime());
        };
        QCOMPARE(ask("L-a").title, QStringLiteral("Alpha"));
        QCOMPARE(manager.listDecodeCount(), 1);
        // The list was decoded for the answer above, and this call takes the same items: the
        // counter is 1 before and after. The size is 3 because the event e1 is part of the list's
        // items.
        QCOMPARE(manager.tasksInList(QStringLiteral("L-a")).size(), 3);
        ask("L-a");
        QCOMPARE(manager.listDecodeCount(), 1);
        QCOMPARE(manager.tasksInList(QStringLiteral("L-b")).size(), 1);
        QCOMPARE(manager.listDecodeCount(), 2);
        // An identifier with no record in the file gives an empty list and costs no decode, so the
        // counter stays at 2.
        QVERIFY(manager.tasksInList(QStringLiteral("L-none")).isEmpty());
        QCOMPARE(manager.listDecodeCount(), 2);
        // Neither "tasks-w" nor "events" was decoded for that.
        QCOMPARE(manager.cacheDecodeCount(), decoded);

        // A list that shows its calendars takes the events.
        List calendars = list("L-c", "Gamma");
        // The flag is what makes the list draw on the events file. L-c has no record in the
        // per-list file, so the one further cache decode expected below is that of the events.
        calendars.showCalendars = true;
        JVUser::shared().defaults().setValue(QStringLiteral("jvListsData"),
                                             listDictionary({list("L-a", "Alpha"), calendars}));
        // Only the stored lists changed here, no cache file, so nothing would cause a new setup
        // inside the window. The wait lets the window end, and the next call is then a setup that
        // takes up the new lists.
        QTRY_VERIFY_WITH_TIMEOUT(!manager.setupRunning(), 10000);
        manager.runInitialSetup();
        QCOMPARE(ask("L-c").title, QStringLiteral("Gamma"));
        QCOMPARE(manager.cacheDecodeCount(), decoded + 1);
        ask("L-c");
        // A second answer for the same list uses the events already decoded. The setup in between
        // added nothing either, as the files were still the ones read before.
        QCOMPARE(manager.cacheDecodeCount(), decoded + 1);
    }

    // A list asked for after the file was replaced comes from the new file.
    void aListAskedAfterAReplacementIsTheNewOne()
    {
        writeCaches(true, true);
        JVWidgetManager &manager = JVWidgetManager::shared();
        // This setup walks the old file. The replacement follows with no further setup, so the
        // holder has to notice the new file by itself when it is asked for a list. Byte ranges
        // found in the old file would cut the new one in the wrong places.
        manager.runInitialSetup();
        const QString folder = Paths::containerDataFolder();
        const QByteArray more = ContainerFiles::archiveItemsByList(
            {{QStringLiteral("L-a"), {task("t9", "L-a")}},
             {QStringLiteral("L-b"), {task("t3", "L-b"), task("t4", "L-b")}}});
        QFile next(folder + QStringLiteral("/tasksInList-w.next"));
        QVERIFY(next.open(QIODevice::WriteOnly));
        QCOMPARE(next.write(more), more.size());
        next.close();
        QVERIFY(QFile::remove(folder + QStringLiteral("/tasksInList-w")));
        QVERIFY(QFile::rename(next.fileName(), folder + QStringLiteral("/tasksInList-w")));
        // The old file has only t3 in L-b, the new one t3 and t4, so a size of 2 and t4 in second
        // place can only come from the new file. L-a shows the same by its first item: t1 before,
        // t9 now.
        const QList<JVItem> b = manager.tasksInList(QStringLiteral("L-b"));
        QCOMPARE(b.size(), 2);
        QCOMPARE(b.at(1).identifier, QStringLiteral("t4"));
        QCOMPARE(manager.tasksInList(QStringLiteral("L-a")).first().identifier,
                 QStringLiteral("t9"));
    }

    // The application rewrites the whole file after any change: a list whose tasks are the
    // same is not decoded again, a changed one is.
    void anUnchangedListIsNotDecodedAgain()
    {
        writeCaches(true, true);
        JVWidgetManager &manager = JVWidgetManager::shared();
        manager.runInitialSetup();
        QCOMPARE(manager.tasksInList(QStringLiteral("L-a")).size(), 3);
        QCOMPARE(manager.tasksInList(QStringLiteral("L-b")).size(), 1);
        // Both lists are decoded once before the file changes. From here on a rise of the counter
        // means that a list was decoded again.
        QCOMPARE(manager.listDecodeCount(), 2);
        const QString folder = Paths::containerDataFolder();
        // L-a is written with the same three items in the same order, so its record has the same
        // content as before. L-b gains t4. The whole file is new all the same, which is why its
        // version alone cannot tell which lists to decode.
        const QByteArray next = ContainerFiles::archiveItemsByList(
            {{QStringLiteral("L-a"),
              {task("t1", "L-a"), task("t2", "L-a"), task("e1", "L-a", false)}},
             {QStringLiteral("L-b"), {task("t3", "L-b"), task("t4", "L-b")}}});
        QFile file(folder + QStringLiteral("/tasksInList-w.next"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(next), next.size());
        file.close();
        QVERIFY(QFile::remove(folder + QStringLiteral("/tasksInList-w")));
        QVERIFY(QFile::rename(file.fileName(), folder + QStringLiteral("/tasksInList-w")));
        QTRY_VERIFY_WITH_TIMEOUT(!manager.setupRunning(), 10000);
        manager.runInitialSetup();
        QCOMPARE(manager.tasksInList(QStringLiteral("L-a")).size(), 3);
        // Still 2 after L-a was asked for: what was decoded from the old file serves the new one.
        // The request for L-b below brings the counter to 3.
        QCOMPARE(manager.listDecodeCount(), 2);
        QCOMPARE(manager.tasksInList(QStringLiteral("L-b")).size(), 2);
        QCOMPARE(manager.listDecodeCount(), 3);
    }

    // A file put in place as the application replaces one: a new file renamed over the old.
    static void replace(const QString &name, const QByteArray &data)
    {
        // The temporary name lies in the same folder, so the rename stays within one file system
        // and swaps the file in one step. A reader sees either the old file or the new one, at no
        // time a missing or half-written one.
        const QString path = Paths::containerDataFolder() + QLatin1Char('/') + name;
        QFile next(path + QStringLiteral(".next"));
        QVERIFY(next.open(QIODevice::WriteOnly));
        QCOMPARE(next.write(data), data.size());
        next.close();
        // The system's rename replaces an existing target, which QFile::rename refuses to do. The
        // file is closed before it, as data still in QFile's buffer would otherwise be absent
        // under the final name.
        QVERIFY(::rename(QFile::encodeName(next.fileName()).constData(),
                         QFile::encodeName(path).constData()) == 0);
    }

    // "identifier:title" entries as tasks of list L-a.
    static QList<JVItem> titled(const QStringList &entries)
    {
        QList<JVItem> items;
        for (const QString &entry : entries) {
            // The identifier is the part before the first colon, the title all that follows it, so
            // a title may hold colons itself. "t2:Deux" gives the identifier t2 and the title
            // Deux.
            JVItem item = task(qPrintable(entry.section(QLatin1Char(':'), 0, 0)), "L-a");
            item.title = entry.section(QLatin1Char(':'), 1);
            // The notes depend on the identifier alone. Two entries that differ only in their
            // title therefore give items that differ in that one field.
            item.notes = QStringLiteral("Notes of ") + item.identifier;
            items.append(item);
        }
        return items;
    }

    // The three item files as the holder gives them: one list of the per-list file, or the
    // whole array.
    static QList<JVItem> held(const QString &file)
    {
        // Asking is part of what is measured: the items are decoded when they are asked for, so a
        // decode counter read before this call would not include them. For the per-list file only
        // L-a is asked for, the one list that fileContent writes.
        JVWidgetManager &manager = JVWidgetManager::shared();
        return file == ContainerFiles::kTasksInListWidget
                   ? manager.tasksInList(QStringLiteral("L-a"))
               : file == ContainerFiles::kTasksWidget ? manager.tasksArray()
                                                      : manager.eventsArray();
    }

    // The counterpart of held(): it packs the same items in the form the named file needs, so one
    // test body can run over all three files. The per-list form holds the single list L-a.
    static QByteArray fileContent(const QString &file, const QList<JVItem> &items)
    {
        return file == ContainerFiles::kTasksInListWidget
                   ? ContainerFiles::archiveItemsByList({{QStringLiteral("L-a"), items}})
                   : ContainerFiles::archiveItems(items);
    }

    // The application writes a file whole after one change: of the new file only the items
    // whose bytes are new are decoded, and the holder gives what the new file holds, in its
    // order, as the whole file's reader reads it.
    void onlyTheChangedItemsAreDecodedAgain_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("next");
        QTest::addColumn<int>("decoded");
        // The last number is how many items have bytes that the old file did not hold. Reordering
        // and removing cost nothing. Where titles move between t1 and t2 it is 2, although both
        // identifiers and both titles were known: what counts is the item as a whole, not its
        // identifier.
        const struct
        {
            const char *name;
            QStringList next;
            int decoded;
        } changes[] = {
            {"unchanged", {"t1:One", "t2:Two", "t3:Three", "t4:Four"}, 0},
            {"one title changed", {"t1:One", "t2:Deux", "t3:Three", "t4:Four"}, 1},
            {"one added first", {"t0:Zero", "t1:One", "t2:Two", "t3:Three", "t4:Four"}, 1},
            {"one removed", {"t1:One", "t3:Three", "t4:Four"}, 0},
            {"two swapped", {"t2:Two", "t1:One", "t3:Three", "t4:Four"}, 0},
            {"first and last changed", {"t1:Uno", "t2:Two", "t3:Three", "t4:Vier"}, 2},
            {"titles moved between tasks", {"t1:Two", "t2:One", "t3:Three", "t4:Four"}, 2},
        };
        // Seven changes for each of three files make 21 rows, named after the file and the change,
        // so a failure shows at once which reader it concerns.
        for (const QString &file : {ContainerFiles::kTasksInListWidget,
                                    ContainerFiles::kTasksWidget, ContainerFiles::kEvents}) {
            for (const auto &change : changes)
                QTest::addRow("%s, %s", qPrintable(file), change.name)
                    << file << change.next << change.decoded;
        }
    }
    void onlyTheChangedItemsAreDecodedAgain()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, next);
        QFETCH(int, decoded);
        // The full set is written first so that the lists and the other caches are in place; the
        // file under test is then overwritten with the four items the changes start from.
        writeCaches(true, true);
        const QList<JVItem> first = titled({"t1:One", "t2:Two", "t3:Three", "t4:Four"});
        write(file, fileContent(file, first));
        JVWidgetManager &manager = JVWidgetManager::shared();
        manager.runInitialSetup();
        // This comparison also decodes the four items, so they are already in the counter when it
        // is noted next. Without it the first decode would be counted as a result of the
        // replacement.
        QCOMPARE(held(file), first);
        const qsizetype before = manager.itemDecodeCount();

        const QByteArray content = fileContent(file, titled(next));
        replace(file, content);
        manager.runInitialSetup();
        // The expected items come from the whole file's reader, run on the same bytes, and not
        // from the list they were built from. The test thus holds the two readers to each other.
        const QList<JVItem> whole =
            file == ContainerFiles::kTasksInListWidget
                ? ContainerFiles::itemsByListFromArchive(content)->value(QStringLiteral("L-a"))
                : *ContainerFiles::itemsFromArchive(content);
        QCOMPARE(held(file), whole);
        // Read after the items were asked for above, because the decoding takes place on that
        // request. For "first and last changed" the difference is 2: t1 and t4 are decoded, t2 and
        // t3 are taken over.
        QCOMPARE(manager.itemDecodeCount() - before, qsizetype(decoded));
    }

    // A file replaced by one that cannot be read gives nothing, not what was read from the
    // file before, and says so in one log line.
    void aFileThatCannotBeReadAnyMoreGivesNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("damage");
        // Three kinds of damage for each of three files, nine rows. Each starts from a good file
        // that was read, so that something could wrongly remain.
        for (const QString &file : {ContainerFiles::kTasksInListWidget,
                                    ContainerFiles::kTasksWidget, ContainerFiles::kEvents}) {
            for (const char *damage : {"truncated", "another kind of archive", "a link"})
                QTest::addRow("%s, %s", qPrintable(file), damage)
                    << file << QString::fromLatin1(damage);
        }
    }
    void aFileThatCannotBeReadAnyMoreGivesNothing()
    {
        QFETCH(QString, file);
        QFETCH(QString, damage);
        writeCaches(true, true);
        const QList<JVItem> first = titled({"t1:One", "t2:Two"});
        const QByteArray good = fileContent(file, first);
        write(file, good);
        JVWidgetManager &manager = JVWidgetManager::shared();
        manager.runInitialSetup();
        QCOMPARE(held(file), first);

        const QString path = Paths::containerDataFolder() + QLatin1Char('/') + file;
        QRegularExpression told;
        if (damage == QLatin1String("a link")) {
            // To a good file of other items: a link is not followed.
            QTemporaryDir elsewhere;
            // The folder lives until the end of this branch, so the link has an existing, readable
            // target while the setup runs. An empty result then shows that the link was refused,
            // not that it led nowhere; following it would give the item x1.
            const QString target = elsewhere.filePath(QStringLiteral("items"));
            QFile other(target);
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write(fileContent(file, titled({"x1:Elsewhere"})));
            other.close();
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::link(target, path));
            told.setPattern(QRegularExpression::escape(file) + QStringLiteral(".*link"));
            // The expected warning has to be announced before the code that writes it runs. If no
            // matching message comes, Qt Test fails the test, so this line also checks that the
            // refusal is logged.
            QTest::ignoreMessage(QtWarningMsg, told);
            manager.runInitialSetup();
            QVERIFY(held(file).isEmpty());
        } else {
            // The truncated file lacks its last five bytes. The other kind of damage is a
            // well-formed archive put under the wrong name: the per-list file gets a plain array
            // of items, and an array file gets the per-list form.
            replace(file, damage == QLatin1String("truncated") ? good.left(good.size() - 5)
                          : file == ContainerFiles::kTasksInListWidget
                              ? ContainerFiles::archiveItems(first)
                              : fileContent(ContainerFiles::kTasksInListWidget, first));
            told.setPattern(QRegularExpression::escape(file) +
                            QStringLiteral(" is ignored: it holds no archive of its kind"));
            QTest::ignoreMessage(QtWarningMsg, told);
            manager.runInitialSetup();
            QVERIFY(held(file).isEmpty());
            // Read again at the next setup, it is not told again.
            QTest::failOnWarning(told);
            // The window must have ended for the next call to be a real setup. Inside it the same
            // file would not be looked at again, and the absence of a second warning would prove
            // nothing.
            QTRY_VERIFY_WITH_TIMEOUT(!manager.setupRunning(), 10000);
            manager.runInitialSetup();
            QVERIFY(held(file).isEmpty());
        }
        // Only for the per-list file must the holder report that it is not loaded. For the two
        // array files the condition holds whatever fileLoaded says.
        QVERIFY(!manager.fileLoaded() || file == ContainerFiles::kTasksWidget ||
                file == ContainerFiles::kEvents);
    }

    // The walk over the per-list file finds each list as the whole file's reader reads it.
    void theListIndexMatchesTheFile()
    {
        // Three cases side by side: a list with an event among its tasks, a list of tasks alone,
        // and a list with no items. The event is why taskCount is 2 for L-a while its record holds
        // three items.
        const QList<JVItem> a{task("t1", "L-a"), task("t2", "L-a"), task("e1", "L-a", false)};
        const QList<JVItem> b{task("t3", "L-b")};
        const QByteArray data = ContainerFiles::archiveItemsByList(
            {{QStringLiteral("L-a"), a}, {QStringLiteral("L-b"), b}, {QStringLiteral("L-0"), {}}});
        const std::optional<WidgetListFile::Index> index = WidgetListFile::index(data);
        QVERIFY(index);
        QCOMPARE(index->size(), 3);
        QCOMPARE(index->value(QStringLiteral("L-a")).taskCount, 2);
        QCOMPARE(index->value(QStringLiteral("L-b")).taskCount, 1);
        QCOMPARE(index->value(QStringLiteral("L-0")).taskCount, 0);
        const std::optional<ContainerFiles::ItemsByList> whole =
            ContainerFiles::itemsByListFromArchive(data);
        QVERIFY(whole);
        // Each record is cut out of the data by its index entry and decoded on its own. Equality
        // with the whole reader's items shows that the entry's bounds enclose exactly one record.
        for (auto it = whole->cbegin(); it != whole->cend(); ++it) {
            const std::optional<QList<JVItem>> items =
                WidgetListFile::items(WidgetListFile::recordBytes(data, index->value(it.key())));
            QVERIFY(items);
            QCOMPARE(*items, it.value());
        }
        // An archive without lists is valid: the index is there and empty. That differs from
        // refused data, for which there is no index at all.
        QVERIFY(WidgetListFile::index(ContainerFiles::archiveItemsByList({}))->isEmpty());
    }

    void aHostileListFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        // A good archive is the base for the rows that spoil one thing: three bytes less at the
        // end, or one byte too many. The extra byte shows that a complete archive at the start is
        // not enough; the data must end with it.
        const QByteArray good = ContainerFiles::archiveItemsByList(
            {{QStringLiteral("L-a"), {task("t1", "L-a"), task("t2", "L-a")}}});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << good.left(good.size() - 3);
        QTest::newRow("trailing bytes") << good + QByteArray(1, '\0');
        // An array claiming more entries than there are bytes.
        QTest::newRow("count beyond the data") << QByteArray::fromHex("9b00ffffffffffffff");
        QTest::newRow("not an array") << QByteArray::fromHex("a0");
        QTest::newRow("reserved head") << QByteArray::fromHex("81dc");
        QTest::newRow("tag on a tag") << QByteArray::fromHex("81d81bd81b80");
        QTest::newRow("string longer than the data") << QByteArray::fromHex("817a00000100");
        QTest::newRow("break outside a container") << QByteArray::fromHex("81ff");
        // Writes one record with an empty item list by hand, since the archive functions always
        // write the right class and an identifier. The map's size is declared before its entries,
        // so it has to match: 2 with the identifier, 1 without.
        const auto record = [](const char *className, bool withIdentifier) {
            QByteArray data;
            QCborStreamWriter writer(&data);
            writer.startArray(1);
            writer.append(QCborTag(27));
            writer.startArray(2);
            writer.append(QLatin1String(className));
            writer.startMap(withIdentifier ? 2 : 1);
            if (withIdentifier) {
                writer.append(QLatin1String("identifier"));
                writer.append(QLatin1String("L-a"));
            }
            writer.append(QLatin1String("items"));
            writer.startArray(0);
            writer.endArray();
            writer.endMap();
            writer.endArray();
            writer.endArray();
            return data;
        };
        QTest::newRow("another class") << record("JVItem", true);
        QTest::newRow("no identifier") << record("ListItems", false);
        QByteArray deep = QByteArray::fromHex("81d81b8269") + "ListItems" +
                          QByteArray::fromHex("a2") + QByteArray::fromHex("6a") + "identifier" +
                          QByteArray::fromHex("63") + "L-a" + QByteArray::fromHex("65") + "items";
        // Forty containers lie one inside the other where the items belong. The walk has to end in
        // a refusal here rather than follow the nesting down.
        deep += QByteArray(40, char(0x81)) + QByteArray::fromHex("00");
        QTest::newRow("too deep") << deep;
        // The cross-check for the two rows made by record(): with the right class and an
        // identifier the same bytes are accepted. The rows are therefore refused for the one thing
        // each changes, not for the way the record is written.
        QVERIFY(WidgetListFile::index(record("ListItems", true)));
    }
    void aHostileListFileIsRefused()
    {
        QFETCH(QByteArray, data);
        QVERIFY(!WidgetListFile::index(data));
        // Walked in the file, the same bytes are refused too, as bytes and not as a file that
        // cannot be opened.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tasksInList-w"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(data), data.size());
        file.close();
        // The result tells three failures apart: `missing` for no file, `error` for a file that
        // cannot be walked, and no index for bytes that are no archive. These rows must give the
        // last one only.
        const WidgetListFile::FileIndex walked = WidgetListFile::indexFile(path);
        QVERIFY(!walked.missing);
        QCOMPARE(walked.error, QString());
        QVERIFY(!walked.index);
    }

    // The walk in the file, a window of its bytes at a time, finds what the walk over the
    // bytes in memory finds, wherever records, items and texts fall across the windows' ends;
    // a file cut short anywhere is no archive.
    void theFileWalkFindsWhatTheBytesHold_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("readable");
        // Identifiers are the list's number times 1000 plus the item's, so they stay distinct
        // while a list has fewer than 1000 items: list 2, item 5 is t2005. Each third item is an
        // event, so a list of four counts three tasks.
        const auto archive = [](int lists, int tasksPerList, qsizetype notesSize) {
            ContainerFiles::ItemsByList byList;
            for (int l = 0; l < lists; ++l) {
                const QByteArray listId = QByteArray("L-") + QByteArray::number(l);
                QList<JVItem> items;
                for (int t = 0; t < tasksPerList; ++t) {
                    const QByteArray id = QByteArray("t") + QByteArray::number(l * 1000 + t);
                    JVItem item = task(id.constData(), listId.constData(), t % 3 != 2);
                    // The length grows by one with each item, so records are not all the same size
                    // and their parts fall at changing places relative to the ends of the windows.
                    item.notes = QString(notesSize + t, QLatin1Char('n'));
                    items.append(item);
                }
                byList.insert(QString::fromLatin1(listId), items);
            }
            return ContainerFiles::archiveItemsByList(byList);
        };
        const QByteArray small = archive(3, 4, 10);
        // Several windows long, of many small items: heads and keys fall across their ends.
        const QByteArray manyItems = archive(40, 120, 60);
        // Texts longer than a window, each read across two or three of them.
        const QByteArray longTexts = archive(3, 4, 600 * 1024);
        QTest::newRow("small") << small << true;
        QTest::newRow("many items over several windows") << manyItems << true;
        QTest::newRow("texts longer than a window") << longTexts << true;
        QTest::newRow("no lists") << ContainerFiles::archiveItemsByList({}) << true;
        for (const auto &[name, data] :
             {std::pair{"many items", manyItems}, std::pair{"long texts", longTexts}}) {
            // left() returns everything when the cut is not below the size, and the row would then
            // be readable. Both archives must stay longer than the second cut of 262151 bytes; the
            // notes of the many small items alone come to 573600 characters.
            for (const qsizetype cut :
                 {qsizetype(1), qsizetype(256 * 1024 + 7), data.size() / 2, data.size() - 1})
                QTest::addRow("%s, cut short after %lld bytes", name, qlonglong(cut))
                    << data.left(cut) << false;
        }
    }
    void theFileWalkFindsWhatTheBytesHold()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, readable);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tasksInList-w"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(data), data.size());
        file.close();
        // The walk over the bytes in memory serves as the reference. It is itself held to the
        // row's expectation first, so that both walks failing alike cannot pass for agreement.
        const std::optional<WidgetListFile::Index> inMemory = WidgetListFile::index(data);
        QCOMPARE(inMemory.has_value(), readable);
        const WidgetListFile::FileIndex walked = WidgetListFile::indexFile(path);
        QVERIFY(!walked.missing);
        QCOMPARE(walked.error, QString());
        // The walk reports the version of the file it went through. It is handed on below when a
        // record is read back, since an entry's positions have a meaning only for the file they
        // were found in.
        QCOMPARE(walked.version, WidgetListFile::fileVersion(path));
        QCOMPARE(walked.index.has_value(), readable);
        if (!readable)
            return;
        QCOMPARE(walked.index->keys(), inMemory->keys());
        for (auto it = inMemory->cbegin(); it != inMemory->cend(); ++it) {
            const WidgetListFile::Entry found = walked.index->value(it.key());
            // Positions count from the start of the file, not of the window in which the record
            // was met. In a file of one window the two are the same, so an error there would show
            // only in the longer rows.
            QCOMPARE(found.begin, it->begin);
            QCOMPARE(found.end, it->end);
            QCOMPARE(found.taskCount, it->taskCount);
            // And the record read back from the file by it is the list's.
            const std::optional<QByteArray> record =
                WidgetListFile::readRecordBytes(path, found, walked.version);
            QVERIFY(record);
            QCOMPARE(*record, WidgetListFile::recordBytes(data, *it));
        }
    }

    // What is no regular file within the container files' bound is not walked, and says why;
    // nothing waits on a FIFO.
    void theFileWalkOpensOnlyARegularFileWithinTheBound_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("told");
        // No expected text: a file that is not there is an ordinary state, reported by `missing`
        // alone, while the other kinds are reported as errors.
        QTest::newRow("missing") << QStringLiteral("missing") << QString();
        QTest::newRow("a link") << QStringLiteral("link") << QStringLiteral("is a link");
        QTest::newRow("a folder") << QStringLiteral("folder")
                                  << QStringLiteral("is not a regular file");
        // Opening a FIFO for reading normally waits until something opens it for writing. Nothing
        // does so here, so a plain open would hang the test instead of failing it.
        QTest::newRow("a FIFO") << QStringLiteral("fifo")
                                << QStringLiteral("is not a regular file");
        QTest::newRow("larger than the bound")
            << QStringLiteral("large") << QStringLiteral("is larger than");
    }
    void theFileWalkOpensOnlyARegularFileWithinTheBound()
    {
        QFETCH(QString, kind);
        QFETCH(QString, told);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tasksInList-w"));
        const QByteArray good =
            ContainerFiles::archiveItemsByList({{QStringLiteral("L-a"), {task("t1", "L-a")}}});
        if (kind == QLatin1String("link")) {
            const QString target = dir.filePath(QStringLiteral("elsewhere"));
            QFile other(target);
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write(good);
            other.close();
            QVERIFY(QFile::link(target, path));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("large")) {
            // A good archive at its start, and past the bound in all (sparse: nothing written).
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(good);
            // One byte past the bound, the smallest size that must be refused. Growing the file by
            // resize keeps the good archive at its start, so the size is the reason for the
            // refusal and not the first bytes.
            QVERIFY(file.resize(ContainerFiles::kMaxFileSize + 1));
        }
        const WidgetListFile::FileIndex walked = WidgetListFile::indexFile(path);
        // In every row there is neither an index nor a version, so a caller has nothing it could
        // take for a file that was read. Only the flag and the error text tell the kinds apart.
        QCOMPARE(walked.missing, kind == QLatin1String("missing"));
        QVERIFY(!walked.index);
        QVERIFY(walked.version.isEmpty());
        if (told.isEmpty())
            QCOMPARE(walked.error, QString());
        else
            QVERIFY2(walked.error.contains(told) && walked.error.contains(path),
                     qPrintable(walked.error));
    }

    // "tasks-w" and "events" read one item at a time give what the whole file's reader gives,
    // and equal texts of their items are one copy.
    void anArrayFileReadsAsTheWholeReaderReadsIt()
    {
        QList<JVItem> items{task("o1", "C-1", false), task("o2", "C-1", false), task("t1", "L-a")};
        for (JVItem &item : items) {
            item.title = QStringLiteral("Choir rehearsal");
            item.locationTitle = QStringLiteral("Parish hall");
        }
        // The third item keeps the shared location but gets a title of its own. Sharing must work
        // across items of different calendars, yet leave differing texts apart.
        items[2].title = QStringLiteral("Buy stamps");
        const QByteArray data = ContainerFiles::archiveItems(items);
        const std::optional<QList<JVItem>> read = WidgetListFile::arrayItems(data);
        QVERIFY(read);
        QCOMPARE(*read, *ContainerFiles::itemsFromArchive(data));
        // constData() gives the address of the text, so equal results mean one shared buffer and
        // not merely equal characters. The comparison with the whole reader above already covers
        // the content.
        QCOMPARE(read->at(0).title.constData(), read->at(1).title.constData());
        QCOMPARE(read->at(0).calendarJVIdentifier.constData(),
                 read->at(1).calendarJVIdentifier.constData());
        QCOMPARE(read->at(0).locationTitle.constData(), read->at(2).locationTitle.constData());
        QCOMPARE(read->at(2).title, QStringLiteral("Buy stamps"));
        QVERIFY(WidgetListFile::arrayItems(ContainerFiles::archiveItems({}))->isEmpty());
    }

    void aHostileArrayFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QByteArray good =
            ContainerFiles::archiveItems({task("t1", "L-a"), task("t2", "L-a")});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << good.left(good.size() - 3);
        QTest::newRow("trailing bytes") << good + QByteArray(1, '\0');
        QTest::newRow("count beyond the data") << QByteArray::fromHex("9b00ffffffffffffff");
        QTest::newRow("not an array") << QByteArray::fromHex("a0");
        // A well-formed archive, but of lists. The reader of item arrays must refuse it whole
        // rather than return an empty or partial array.
        QTest::newRow("a list record inside")
            << ContainerFiles::archiveItemsByList({{QStringLiteral("L-a"), {task("t1", "L-a")}}});
        QTest::newRow("tag on a tag") << QByteArray::fromHex("81d81bd81b80");
        QByteArray deep =
            QByteArray::fromHex("81") + QByteArray(40, char(0x81)) + QByteArray::fromHex("00");
        QTest::newRow("too deep") << deep;
    }
    void aHostileArrayFileIsRefused()
    {
        QFETCH(QByteArray, data);
        QVERIFY(!WidgetListFile::arrayItems(data));
        // The whole file's reader has to refuse the same bytes. If only one of the two did, a file
        // could be good or bad depending on which reader met it.
        QVERIFY(!ContainerFiles::itemsFromArchive(data));
    }

    // Widgets that ask for the same list in the same view share one answer until the next
    // setup; another view is an answer of its own.
    void oneAnswerServesTheSameRequestUntilTheNextSetup()
    {
        writeCaches(true, false);
        JVWidgetManager &manager = JVWidgetManager::shared();
        // No setup window ends in this test: only a replaced file has a new setup run.
        manager.setTiming({600000, 1000});
        const auto ask = [](int view) {
            std::optional<WidgetListItems> answer;
            bool called = false;
            // Goes through the request function, whose answer comes by a callback, because this is
            // where equal requests share an answer. If none arrives, the lambda returns an empty
            // one, which the first check below rejects.
            JVWidgetDB::listItems({.listIdentifier = QStringLiteral("L-a"),
                                   .view = view,
                                   .holiday = QString(),
                                   .special = QString()},
                                  [&](std::optional<WidgetListItems> items) {
                                      answer = std::move(items);
                                      called = true;
                                  });
            // A wait of the test's own: QTRY_ returns from the test function.
            if (!QTest::qWaitFor([&called] { return called; }, 60000))
                return WidgetListItems();
            return answer.value_or(WidgetListItems());
        };
        const WidgetListItems first = ask(0);
        // The address comparisons below mean something only for lists that hold items, as empty
        // lists may have the same address without sharing an answer.
        QVERIFY(!first.items.isEmpty());
        const WidgetListItems same = ask(0);
        QCOMPARE(same.items.constData(), first.items.constData());
        const WidgetListItems otherView = ask(1);
        // `first` is still alive, so its buffer cannot have been freed and used again. A different
        // address therefore proves that a new answer was computed.
        QVERIFY(otherView.items.constData() != first.items.constData());
        // A stored setting changed: the sections may follow it, the answer is computed again.
        JVUser::shared().defaults().setValue(QStringLiteral("v3StartWeek"), 2);
        const WidgetListItems afterSetting = ask(0);
        // Equal items at another address: the changed setting caused a new computation whose
        // result happens to be the same. The setup count below stays 1, so no cache had to be set
        // up again for it.
        QCOMPARE(afterSetting.items, first.items);
        QVERIFY(afterSetting.items.constData() != first.items.constData());
        QCOMPARE(manager.setupCount(), 1);
        // The application wrote the files again: the next request has a setup of its own.
        writeCaches(true, false);
        const WidgetListItems later = ask(0);
        // The files were written with the same content, yet they count as replaced, even inside
        // the long window. The items are equal again, and their new address shows that the old
        // answer was dropped with the old setup.
        QCOMPARE(manager.setupCount(), 2);
        QCOMPARE(later.items, first.items);
        QVERIFY(later.items.constData() != first.items.constData());
    }

    void missingEventsLeaveTheHolderNotReady()
    {
        writeCaches(false, false);
        JVWidgetManager &manager = JVWidgetManager::shared();
        manager.runInitialSetup();
        // The missing events file is what keeps the holder from being loaded. The missing file of
        // completed tasks is no reason: holidayItems writes none either and finds the holder
        // loaded.
        QVERIFY(!manager.fileLoaded());
        // Not loaded does not mean empty: what could be read is still served, here the three open
        // tasks and the two lists without the folder.
        QCOMPARE(manager.tasksArray().size(), 3);
        QCOMPARE(manager.cachedLists().size(), 2);
    }

    void listChoice_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("title");
        QTest::newRow("named") << "L-b"
                               << "Beta";
        // Passing over the folder is part of this case: F stands first in the stored lists, so
        // taking simply the first entry would not give Alpha. An identifier of a list that no
        // longer exists is treated the same way in the next row.
        QTest::newRow("empty chooses the first ordinary list") << ""
                                                               << "Alpha";
        QTest::newRow("unknown chooses the first ordinary list") << "L-deleted"
                                                                 << "Alpha";
    }
    void listChoice()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, title);
        writeCaches(true, false);
        JVWidgetManager &manager = JVWidgetManager::shared();
        manager.runInitialSetup();
        const WidgetListItems answer = JVWidgetDB::compute(
            manager,
            {.listIdentifier = identifier, .view = 0, .holiday = QString(), .special = QString()},
            QDateTime::currentDateTime());
        QCOMPARE(answer.title, title);
    }

    void boardOfTheChosenList()
    {
        writeCaches(true, false);
        JVWidgetManager &manager = JVWidgetManager::shared();
        manager.runInitialSetup();
        const WidgetBoardItems board =
            JVWidgetDB::boardItems(manager, QStringLiteral("L-gone"), 11);
        // The board follows the same rule as the list answer: an identifier that is not among the
        // lists falls back to the first ordinary one. The empty identifier asked for at the end
        // gives the same title.
        QCOMPARE(board.title, QStringLiteral("Alpha"));
        // Three here, while the same list's count in listsArray is 2: this number matches all the
        // items of L-a's record, the event included.
        QCOMPARE(board.count, 3);
        int shown = 0;
        for (const BoardColumn &column : board.columns)
            shown += int(column.items.size());
        // A lower bound over all columns together: at least as many items as L-a has tasks must be
        // placed, without fixing which column takes them.
        QVERIFY(shown >= 2);
        const WidgetBoardItems none =
            JVWidgetDB::boardItems(JVWidgetManager::shared(), QString(), 10);
        QCOMPARE(none.title, QStringLiteral("Alpha"));
    }

    void holidayItems_data()
    {
        QTest::addColumn<bool>("isTask");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<bool>("counted");
        // Both moments are fixed and belong to the fixed `now` that the test passes in, so the
        // rows do not depend on the day the tests run.
        const QDateTime thisMonth(QDate(2026, 3, 20), QTime(9, 0));
        const QDateTime lastMonth(QDate(2026, 2, 27), QTime(9, 0));
        QTest::newRow("open task due this month")
            << true << false << QDateTime() << thisMonth << true;
        QTest::newRow("completed task") << true << true << QDateTime() << thisMonth << false;
        // The start lies outside the month and the due date inside it; one of the two within the
        // month is enough for the item to count.
        QTest::newRow("task starting last month, due this month")
            << true << false << lastMonth << thisMonth << true;
        QTest::newRow("event this month")
            << false << false << thisMonth << thisMonth.addSecs(3600) << true;
        QTest::newRow("event last month") << false << false << lastMonth << lastMonth << false;
        QTest::newRow("undated task") << true << false << QDateTime() << QDateTime() << false;
    }
    // Only start and due dates count, in the month of the request.
    void holidayItems()
    {
        QFETCH(bool, isTask);
        QFETCH(bool, completed);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, due);
        QFETCH(bool, counted);
        JVItem item = task("h1", "C-holidays", isTask);
        item.isCompleted = completed;
        // Zero stands for no date. The undated row leaves both fields at zero, and that must not
        // be taken for a real moment in some month.
        item.startDateInt = start.isValid() ? toReferenceSeconds(start) : 0;
        item.dueDateInt = due.isValid() ? toReferenceSeconds(due) : 0;
        JVUser::shared().defaults().setValue(QStringLiteral("jvListsData"),
                                             listDictionary({list("L-a", "Alpha")}));
        // The item goes into the file of its kind and the other file is written empty. All three
        // caches must exist, even with nothing in them, for the holder to be loaded below.
        write(ContainerFiles::kTasksWidget,
              ContainerFiles::archiveItems(isTask ? QList<JVItem>{item} : QList<JVItem>{}));
        write(ContainerFiles::kTasksInListWidget, ContainerFiles::archiveItemsByList({}));
        write(ContainerFiles::kEvents,
              ContainerFiles::archiveItems(isTask ? QList<JVItem>{} : QList<JVItem>{item}));
        JVWidgetManager &manager = JVWidgetManager::shared();
        manager.runInitialSetup();
        QVERIFY(manager.fileLoaded());
        const QDateTime now(QDate(2026, 3, 16), QTime(12, 0));
        // Asked for directly first, then through a whole answer below, so a failure shows whether
        // the selection by month or its use in the answer is wrong. C-holidays is not among the
        // stored lists; its items are found by their calendar identifier.
        QCOMPARE(JVWidgetDB::monthItems(manager, QStringLiteral("C-holidays"), now).size(),
                 counted ? 1 : 0);
        const WidgetListItems answer = JVWidgetDB::compute(manager,
                                                           {.listIdentifier = QStringLiteral("L-a"),
                                                            .view = 0,
                                                            .holiday = QStringLiteral("C-holidays"),
                                                            .special = QString()},
                                                           now);
        QCOMPARE(answer.holidayItems.size(), counted ? 1 : 0);
        // The request names no special list, so that part stays empty and the holiday items do not
        // turn up in it.
        QVERIFY(answer.specialItems.isEmpty());
    }

    void noListsGiveOrange()
    {
        // No caches are written and no setup is run in this test, so the computation starts from a
        // freshly reset holder. It must still return a usable answer: no items, and a default
        // colour.
        JVWidgetManager &manager = JVWidgetManager::shared();
        const WidgetListItems answer = JVWidgetDB::compute(
            manager,
            {.listIdentifier = QString(), .view = 0, .holiday = QString(), .special = QString()},
            QDateTime::currentDateTime());
        QVERIFY(answer.items.isEmpty());
        QCOMPARE(answer.color, QColor(255, 149, 0));
    }

    void theSelectionWaitsForTheCaches()
    {
        writeCaches(true, false);
        std::optional<WidgetListItems> answer;
        bool called = false;
        // The test runs no setup itself, so the request has to bring one about and hold its answer
        // back until the caches are read.
        JVWidgetDB::listItems({.listIdentifier = QStringLiteral("L-a"),
                               .view = 0,
                               .holiday = QString(),
                               .special = QString()},
                              [&](std::optional<WidgetListItems> items) {
                                  answer = std::move(items);
                                  called = true;
                              });
        QTRY_VERIFY_WITH_TIMEOUT(called, 10000);
        // The callback may also be called without an answer, so having been called is not enough;
        // the value is checked before its title is read.
        QVERIFY(answer);
        QCOMPARE(answer->title, QStringLiteral("Alpha"));
    }
};

// The class is declared with Q_OBJECT in a source file, so the moc output included next has to be
// compiled along with it, and after the class it refers to.
JV_TEST_MAIN(TestWidgetData)
#include "tst_widgetdata.moc"
