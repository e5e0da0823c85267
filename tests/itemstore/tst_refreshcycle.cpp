// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/ContainerFiles.h"
#include "itemstore/JVDB.h"
#include "itemstore/StoreBridge.h"
#include "platform/Paths.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>

using namespace jv;
using namespace jv::test;

namespace {

// A calendar identifier is the folder's path in the fixture, a colon and the kind of entries:
// "home/work:reminders" goes with files such as home/work/report.ics.
const QString kErrands = QStringLiteral("home/errands:reminders");
const QString kWork = QStringLiteral("home/work:reminders");
const QString kFamily = QStringLiteral("home/family:events");
const QString kBirthdays = QStringLiteral("birthdays/people:events");

// Translates a calendar identifier into the identifier the store gave its list. An unknown
// calendar gives an empty string, which then shows up as a failed comparison in the test.
QString identifierOf(const QString &calendarIdentifier)
{
    return JVDB::shared()
        .listIdentifierForCalendarIdentifier(calendarIdentifier)
        .value_or(QString());
}

// Sorted, so that comparisons do not depend on the order of the store's array. Duplicates are
// kept, which lets the tests use count() to find a task shown twice.
QStringList titles(const ItemArray &items)
{
    QStringList result;
    for (const JVItem &item : items)
        result << item.title;
    result.sort();
    return result;
}

// Builds a calendar file with one task. "extra" goes in directly before END:VTODO, so it must be
// empty or consist of whole lines that each end in CRLF.
QByteArray todo(const QByteArray &uid, const QByteArray &summary, const QByteArray &extra)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//EN\r\nBEGIN:VTODO\r\nUID:" + uid +
           "\r\nDTSTAMP:20260101T080000Z\r\nSUMMARY:" + summary + "\r\n" + extra +
           "END:VTODO\r\nEND:VCALENDAR\r\n";
}

QByteArray vevent(const QByteArray &uid, const QByteArray &summary, const QByteArray &start,
                  const QByteArray &end, const QByteArray &extra = {})
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20260101T080000Z\r\nSUMMARY:" + summary +
           "\r\nDTSTART;TZID=Europe/Berlin:" + start + "\r\nDTEND;TZID=Europe/Berlin:" + end +
           "\r\n" + extra + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The items sorted by identifier, so that arrays holding the same items in another order
// compare equal.
QList<JVItem> byIdentifier(const ItemArray &array)
{
    QList<JVItem> items = array.toList();
    std::sort(items.begin(), items.end(), [](const JVItem &a, const JVItem &b) {
        // Items can share an identifier, and std::sort does not keep the order of equal elements,
        // so the due date decides between them. Without it two equal sets could come out in
        // different orders.
        return a.identifier < b.identifier ||
               (a.identifier == b.identifier && a.dueDateInt < b.dueDateInt);
    });
    return items;
}

// A session whose store watches the vdir, fetched twice: from the second fetch on the tasks
// completed long ago come from the completed-task cache.
void launchWatchedWithCachedTasks(StoreSession &session)
{
    // Files that are to be served from the cache must be written before this call, since the first
    // fetch is the one that fills it.
    session.watchTheVdir();
    session.launch();
    session.refresh();
    session.refresh();
}

// Each list's open and completed counts, by list identifier.
QMap<QString, QString> listCounts()
{
    QMap<QString, QString> counts;
    for (const List &list : JVDB::shared().listsArray()) {
        // A list without an identifier has no key and is left out. A count that was never set
        // appears as -1, so "-1/-1" for an uncounted list differs from "0/0" for an empty one.
        if (list.identifier)
            counts.insert(*list.identifier, QStringLiteral("%1/%2")
                                                .arg(list.count.value_or(-1))
                                                .arg(list.completedCount.value_or(-1)));
    }
    return counts;
}

} // namespace

class TestRefreshCycle : public QObject
{
    Q_OBJECT

    std::shared_ptr<RecordingNotificationServices> m_notifications;
    // Shared with the installed service, so a test can read here how often the store asked for its
    // checks.
    std::shared_ptr<RecordingListComputations> m_computations;

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void init()
    {
        // The tests change settings such as recurringTasksFuture and showListCount; clearing them
        // here keeps one test's choice out of the next.
        clearStoredSettings();
        // New recorders for each test, because the tests compare absolute numbers of calls.
        m_notifications = std::make_shared<RecordingNotificationServices>();
        m_computations = std::make_shared<RecordingListComputations>();
        NotificationServices::install(m_notifications);
        ListComputationServices::install(m_computations);
    }

    void cleanup()
    {
        NotificationServices::install(nullptr);
        ListComputationServices::install(nullptr);
    }

    // Each named notification comes with its typed signal, in the same order.
    void signalsAccompanyTheNamedNotifications()
    {
        // Declared before the session, so it is destroyed after it: the folder is still there
        // while the session shuts down.
        FixtureVdir vdir(QStringLiteral("golden"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        // Both logs start before the launch and are compared entry by entry, so they have to cover
        // exactly the same stretch of time.
        NotificationLog log;
        SignalLog signalLog;
        session.launch();
        session.refresh();
        // Changing the setting sets off a further notification besides those of the fetch; moving
        // the clock on gives it time to arrive.
        JVUser::shared().setValue(SettingsKey::focusFilterActive, true);
        session.advance(1.0);
        QVERIFY(log.entries().contains(QStringLiteral("FocusFilterChangedNotification")));
        QVERIFY(log.publications() >= 1);
        // As many cycles ended as fetches started, so none is left open when the logs are
        // compared.
        QCOMPARE(log.cyclesEnded(), log.fetchesStarted());
        QCOMPARE(signalLog.entries(), log.entries());
    }

    void publishesOnlyWhatChanged()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        // Created after the launch, so that the first entry is the one the refresh causes.
        NotificationLog log;
        session.refresh();
        JVDB &store = JVDB::shared();
        QCOMPARE(store.tasksArray().size(), 9);
        QCOMPARE(store.eventsArray().size(), 10);
        // mid(0, 1) gives an empty list when nothing was logged, so the comparison fails cleanly
        // instead of reading past the end.
        QCOMPARE(log.entries().mid(0, 1), QStringList{"SyncIndicatorNotification:true"});
        QCOMPARE(log.publications(), 1);
        // The order matters to listeners: the tasks are published before the lists are announced,
        // and the sync indicator goes off only after both.
        QVERIFY(log.entries().indexOf("tasksPublished") <
                log.entries().indexOf("RefreshListsNotification"));
        QCOMPARE(log.cyclesEnded(), 1);
        QVERIFY(log.entries().indexOf("RefreshListsNotification") <
                log.entries().indexOf("SyncIndicatorNotification:false"));
        QVERIFY(store.refreshFlags().needFileSave);
        QCOMPARE(m_notifications->scheduled, 1);
        QVERIFY(!m_notifications->clearedDelivered);

        // The due-date check comes 0.5 s after the cycle.
        QCOMPARE(m_computations->upcomingChecks, 0);
        // 0.49 s is just short of the delay and the further 0.02 s brings the clock to 0.51 s, so
        // the two steps enclose the moment of the check.
        session.advance(0.49);
        QCOMPARE(m_computations->upcomingChecks, 0);
        session.advance(0.02);
        QCOMPARE(m_computations->upcomingChecks, 1);

        // The first changed fetch cached the completed task, and what it wrote is the loaded
        // copy: the next fetch, which asks for the open and the recently completed reminders
        // only, does not read the file back. That other query gives the same tasks.
        QCOMPARE(store.published().fileLoadedCompletedTasks.size(), 1);
        QStringList first = titles(store.tasksArray());
        // This second cycle schedules notifications too, which is why the count below reaches 3
        // with the third refresh.
        session.refresh();
        QCOMPARE(store.published().fileLoadedCompletedTasks.size(), 1);
        QStringList second = titles(store.tasksArray());
        std::sort(first.begin(), first.end());
        std::sort(second.begin(), second.end());
        QCOMPARE(second, first);
        // Lets the second cycle's due-date check run now. The third cycle's check then makes the
        // total 3.
        session.advance(0.5);

        // The same fetch again: nothing published, the cycle still ends and follows up.
        const ItemArray published = store.tasksArray();
        // A planted entry under a made-up key. Its disappearance shows that the cycle drops the
        // tasks gathered per list even when it publishes nothing.
        JVDBTestAccess(store).published().tasksInList.insert(QStringLiteral("any"), {});
        log.clear();
        session.refresh();
        QCOMPARE(log.publications(), 0);
        QCOMPARE(log.fetchesStarted(), 1);
        QCOMPARE(log.cyclesEnded(), 1);
        QVERIFY(store.published().tasksInList.isEmpty());
        // One scheduling for each of the three cycles so far, whether or not it published.
        QCOMPARE(m_notifications->scheduled, 3);
        session.advance(0.5);
        QCOMPARE(m_computations->upcomingChecks, 3);

        // An outside change of one reminder is published.
        vdir.write(QStringLiteral("home/work/report.ics"),
                   todo("task-report", "Quarterly report, final", "PRIORITY:5\r\n"));
        // This session does not watch the folder, so the store has to be told to read the files
        // again. The reset must come after the write and before the refresh.
        store.resetEventStore();
        log.clear();
        session.refresh();
        QCOMPARE(log.publications(), 1);
        QVERIFY(titles(store.tasksArray()).contains(QStringLiteral("Quarterly report, final")));

        // Nothing changed in the store: the published arrays stand as they are, even in
        // another order; no comparison of whole arrays decides it.
        std::reverse(JVDBTestAccess(store).published().tasksArray.begin(),
                     JVDBTestAccess(store).published().tasksArray.end());
        // The log still holds the publication of the outside change, so it is emptied to count
        // this cycle alone.
        log.clear();
        session.refresh();
        QCOMPARE(log.publications(), 0);
        QCOMPARE(log.cyclesEnded(), 1);
    }

    // Another program changes one file; the next fetch reads the store again. Only what
    // changed is converted anew and spliced in: the result is what a conversion of everything
    // gives, published once, and the lists are counted as a count of everything counts them.
    void outsideChangesAreSplicedIn_data()
    {
        // The path is relative to the fixture's root. Writing to a path that exists replaces the
        // file, and a new path adds one.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("content"); // empty: the file is removed
        QTest::addColumn<QString>("shownTitle");
        // An empty title, shown or gone, means there is nothing of that kind to look for in this
        // row.
        QTest::addColumn<QString>("goneTitle");
        QTest::addColumn<bool>("isEvent");

        QTest::newRow("a task renamed")
            << "home/work/report.ics"
            << todo("task-report", "Quarterly report, final", "PRIORITY:5\r\n")
            << "Quarterly report, final"
            << "Quarterly report" << false;
        // The title stays the same here, so what tells this row apart is the list's counts: the
        // task moves from the open to the completed side.
        QTest::newRow("a task completed")
            << "home/work/report.ics"
            << todo("task-report", "Quarterly report",
                    "STATUS:COMPLETED\r\nCOMPLETED:20260315T080000Z\r\n")
            << "Quarterly report" << QString() << false;
        QTest::newRow("a task added")
            << "home/errands/new.ics" << todo("task-new", "Buy stamps", "DUE:20260320T100000Z\r\n")
            << "Buy stamps" << QString() << false;
        // An empty byte array stands for removal, so only the title that must disappear is given.
        QTest::newRow("a task removed") << "home/errands/groceries.ics" << QByteArray() << QString()
                                        << "Buy groceries" << false;
        // The first due date, 18 March 2026, is a Wednesday and fits BYDAY=MO,WE. As no title has
        // to vanish, a leftover occurrence at an old date is caught by the comparison with the
        // full conversion at the end of the test.
        QTest::newRow("a repeating task moved")
            << "home/errands/fortnight.ics"
            << todo("task-fortnight", "Clean the windows",
                    "DUE;TZID=Europe/Berlin:20260318T090000\r\n"
                    "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;UNTIL=20260601T000000Z\r\n")
            << "Clean the windows" << QString() << false;
        // 17 March 2026 is a Tuesday, so BYDAY=TU with COUNT=2 gives 17 and 24 March and nothing
        // later. All occurrences under the old title "Yoga" must go, including those beyond the
        // new end.
        QTest::newRow("a series shortened")
            << "home/family/yoga.ics"
            << vevent("event-yoga", "Yoga at noon", "20260317T120000", "20260317T130000",
                      "RRULE:FREQ=WEEKLY;BYDAY=TU;COUNT=2\r\n")
            << "Yoga at noon"
            << "Yoga" << true;
        QTest::newRow("an event added")
            << "home/family/concert.ics"
            << vevent("event-concert", "Concert", "20260319T200000", "20260319T220000") << "Concert"
            << QString() << true;
        QTest::newRow("an event removed")
            << "home/family/dentist.ics" << QByteArray() << QString() << "Dentist" << true;
    }

    void outsideChangesAreSplicedIn()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, content);
        QFETCH(QString, shownTitle);
        QFETCH(QString, goneTitle);
        QFETCH(bool, isEvent);
        // Coming occurrences of repeating tasks are part of the tasks.
        JVUser::shared().setValue(SettingsKey::recurringTasksFuture, qlonglong(2));
        FixtureVdir vdir(QStringLiteral("golden"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        // The second fetch reads the completed tasks from their cache: from then on the
        // fetches ask the same.
        session.refresh();
        JVDB &store = JVDB::shared();
        // Started after both preparing fetches, so the publication numbers below count the outside
        // change as the first.
        NotificationLog log;

        // Both calls report success. A file that could not be changed would otherwise look like a
        // store that missed the change.
        QVERIFY(content.isEmpty() ? vdir.remove(path) : vdir.write(path, content));
        store.resetEventStore();
        session.refresh();
        QCOMPARE(log.publications(), 1);
        // Kept as copies of the spliced result, since the forced refresh further down publishes
        // new arrays in the store.
        const ItemArray tasks = store.tasksArray();
        const ItemArray events = store.eventsArray();
        const QStringList shown = titles(isEvent ? events : tasks);
        if (!shownTitle.isEmpty())
            QVERIFY(shown.contains(shownTitle));
        if (!goneTitle.isEmpty())
            QVERIFY(!shown.contains(goneTitle));
        const QMap<QString, QString> counts = listCounts();

        // Everything converted and counted anew gives the same.
        JVDBTestAccess(store).forgetConversion();
        // The data is the same as before, and an unchanged fetch publishes nothing. The flag
        // forces a publication, and the count of 2 then proves that the arrays compared below come
        // from the new conversion.
        JVDBTestAccess(store).refresh().forceRefresh = true;
        session.refresh();
        QCOMPARE(log.publications(), 2);
        QCOMPARE(byIdentifier(store.tasksArray()), byIdentifier(tasks));
        QCOMPARE(byIdentifier(store.eventsArray()), byIdentifier(events));
        QCOMPARE(listCounts(), counts);
    }

    // The links of a task gathered before another program wrote a link into its notes are
    // gathered anew once the change is published: the row's link strip and the detail show it.
    void linksFollowAnOutsideChange()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        session.refresh();
        JVDB &store = JVDB::shared();
        JVData &data = JVData::shared();
        // Looks the task up in the current array at each call. When it is missing, the empty item
        // is returned, and the check of its identifier stops the test.
        const auto report = [&store]() -> JVItem {
            for (const JVItem &item : store.tasksArray()) {
                if (item.title == QLatin1String("Quarterly report"))
                    return item;
            }
            return {};
        };
        const JVItem before = report();
        QVERIFY(!before.identifier.isEmpty());
        // This call matters beyond its result: it gathers the links once, so that an empty answer
        // is already remembered when the file changes.
        QCOMPARE(data.cachedURLsForItem(before.identifier, before), QList<QUrl>());

        QVERIFY(vdir.write("home/work/report.ics",
                           todo("task-report", "Quarterly report",
                                "DESCRIPTION:see https://example.org/figures\r\nPRIORITY:5\r\n")));
        store.resetEventStore();
        session.refresh();
        const JVItem after = report();
        // The identifier has to survive the change. The links are asked for under the same key as
        // before, so a new answer cannot come from a new key.
        QCOMPARE(after.identifier, before.identifier);
        QCOMPARE(data.cachedURLsForItem(after.identifier, after),
                 QList<QUrl>{QUrl(QStringLiteral("https://example.org/figures"))});
    }

    // With "recurringTasksFuture" each repeating task is followed by its coming occurrences,
    // whose identifiers follow from the task and the date: a new reading of the store gives
    // the same ones and publishes nothing.
    void futureOccurrencesKeepTheirIdentifiers()
    {
        JVUser::shared().setValue(SettingsKey::recurringTasksFuture, qlonglong(2));
        // The setting above is made before the session exists, so the very first fetch already
        // produces the coming occurrences.
        FixtureVdir vdir(QStringLiteral("golden"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        NotificationLog log;
        JVDB &store = JVDB::shared();
        // Pairs the task's external identifier with the occurrence's own, separated by a space,
        // and sorts the pairs. Two readings are then equal exactly when each task has the same
        // occurrence identifiers.
        const auto occurrences = [&store] {
            QStringList result;
            for (const JVItem &item : store.tasksArray()) {
                if (item.isFutureRecurring)
                    result << item.externalIdentifier + QLatin1Char(' ') + item.identifier;
            }
            result.sort();
            return result;
        };
        session.refresh();
        const QStringList first = occurrences();
        // The space after the name ends the match, so a task whose identifier merely begins the
        // same way is not counted.
        QCOMPARE(first.filter(QRegularExpression(QStringLiteral("^task-fortnight "))).size(), 3);
        // A set drops duplicates; equal sizes mean that no two occurrences of a task share an
        // identifier.
        QCOMPARE(QSet<QString>(first.cbegin(), first.cend()).size(), first.size());
        QCOMPARE(log.publications(), 1);

        // Everything read and converted again, by another query and then by the same one.
        for (int i = 0; i < 2; ++i) {
            store.resetEventStore();
            // Forgetting the conversion is what makes this a test: otherwise the items converted
            // before could be used again, and their identifiers would match without being derived
            // anew.
            JVDBTestAccess(store).forgetConversion();
            session.refresh();
            QCOMPARE(occurrences(), first);
        }
        // No force flag is set in the loop, so the equal result of a full conversion must be
        // recognised as unchanged.
        QCOMPARE(log.publications(), 1);
    }

    // A task completed more than a month ago is no longer fetched but comes from the
    // completed-task cache; another program's change of it is still shown, and the cache the
    // widgets read follows.
    void outsideChangeOfATaskCompletedLongAgoIsPublished()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        // Completed on 1 May 2025, more than ten months before the session's 15 March 2026 and so
        // well outside the month that is still fetched.
        const QByteArray completed = "STATUS:COMPLETED\r\nCOMPLETED:20250501T080000Z\r\n";
        vdir.write(QStringLiteral("home/errands/old.ics"),
                   todo("task-old", "Done last year", completed));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        session.refresh();
        JVDB &store = JVDB::shared();
        // Checks the starting point: without the task in the cache the rest of the test would
        // exercise the ordinary fetch only.
        QVERIFY(titles(store.published().fileLoadedCompletedTasks).contains("Done last year"));
        NotificationLog log;

        vdir.write(QStringLiteral("home/errands/old.ics"),
                   todo("task-old", "Done last year, with a note", completed));
        store.resetEventStore();
        session.refresh();
        QCOMPARE(log.publications(), 1);
        const QStringList shown = titles(store.tasksArray());
        // Exactly one, because the changed task and its older copy from the cache must not both
        // appear.
        QCOMPARE(shown.count("Done last year, with a note"), 1);
        QVERIFY(!shown.contains("Done last year"));

        QString error;
        // Reads the archive from disk instead of asking the store, since the widgets see the file
        // and not the store's memory.
        const std::optional<QByteArray> file = ContainerFiles::read(
            Paths::containerDataFolder() + QStringLiteral("/completedTasks"), &error);
        QVERIFY2(file, qPrintable(error));
        const std::optional<QList<JVItem>> cached = ContainerFiles::itemsFromArchive(*file);
        QVERIFY(cached);
        QVERIFY(titles(*cached).contains("Done last year, with a note"));

        // Read again: nothing new to publish.
        store.resetEventStore();
        session.refresh();
        QCOMPARE(log.publications(), 1);
    }

    // Changes the store's watch reports while the tasks completed long ago come from the
    // completed-task cache: each task is shown once, as a fetch of everything shows it.
    void watchedChangesBesideCachedCompletedTasks_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("content"); // empty: the file is removed
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("goneTitle");
        QTest::addColumn<bool>("isEvent");
        const QByteArray longAgo = "STATUS:COMPLETED\r\nCOMPLETED:20250501T080000Z\r\n";
        // An open task changes while the cache supplies the old ones: the cached tasks must be
        // neither lost nor doubled.
        QTest::newRow("an open task renamed")
            << "home/work/report.ics"
            << todo("task-report", "Quarterly report, final", "PRIORITY:5\r\n")
            << "Quarterly report, final"
            << "Quarterly report" << false;
        QTest::newRow("a task completed long ago renamed")
            << "home/errands/old.ics" << todo("task-old", "Done last year, with a note", longAgo)
            << "Done last year, with a note"
            << "Done last year" << false;
        // The task is now open, so it belongs to the fetched reminders and its completed copy must
        // leave the cached ones.
        QTest::newRow("a task completed long ago reopened")
            << "home/errands/old.ics"
            << todo("task-old", "Done last year, reopened", "STATUS:NEEDS-ACTION\r\n")
            << "Done last year, reopened"
            << "Done last year" << false;
        // With the file gone no new version can replace the cached copy; the copy itself has to be
        // dropped.
        QTest::newRow("a task completed long ago removed")
            << "home/errands/old.ics" << QByteArray() << QString() << "Done last year" << false;
        // Only events change here, and the tasks must still be the same as after a full
        // conversion.
        QTest::newRow("an event added")
            << "home/family/concert.ics"
            << vevent("event-concert", "Concert", "20260319T200000", "20260319T220000") << "Concert"
            << QString() << true;
    }

    void watchedChangesBesideCachedCompletedTasks()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, content);
        QFETCH(QString, shownTitle);
        QFETCH(QString, goneTitle);
        QFETCH(bool, isEvent);
        FixtureVdir vdir(QStringLiteral("golden"));
        // Each tuple gives file name, identifier, title and year; "2025" becomes
        // COMPLETED:20250501T080000Z. The text starts as a QByteArray because two plain C strings
        // cannot be joined with +. No row touches "older", which stays as a bystander that must
        // neither vanish nor be doubled.
        for (const auto &[file, uid, title, year] :
             {std::tuple("old", "task-old", "Done last year", "2025"),
              std::tuple("older", "task-older", "Done two years ago", "2024")})
            vdir.write(
                QStringLiteral("home/errands/%1.ics").arg(QLatin1String(file)),
                todo(uid, title,
                     QByteArray("STATUS:COMPLETED\r\nCOMPLETED:") + year + "0501T080000Z\r\n"));
        // The two old files are already in place, so the first fetch finds them and can put them
        // into the cache.
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        launchWatchedWithCachedTasks(session);
        JVDB &store = JVDB::shared();
        QVERIFY(titles(store.published().fileLoadedCompletedTasks).contains("Done two years ago"));

        QVERIFY(content.isEmpty() ? vdir.remove(path) : vdir.write(path, content));
        // Reads the store's array anew at each call, as it is polled while the change comes in. An
        // empty title counts as fulfilled.
        const auto changeShown = [&] {
            const QStringList shown = titles(isEvent ? store.eventsArray() : store.tasksArray());
            return (shownTitle.isEmpty() || shown.contains(shownTitle)) &&
                   (goneTitle.isEmpty() || !shown.contains(goneTitle));
        };
        // Neither a reset nor a refresh is called: the change has to come through the watch. File
        // notices arrive in real time, not on the session's clock, hence the generous limit, which
        // is only used up on failure.
        QTRY_VERIFY_WITH_TIMEOUT(changeShown(), 15000);
        // The title may show before all the work has finished, so the copy below is taken once
        // things are quiet.
        settle();
        const ItemArray tasks = store.tasksArray();
        QStringList identifiers;
        for (const JVItem &item : tasks)
            identifiers << item.identifier;
        // Future occurrences are not switched on here, so each task has one entry, and fewer
        // distinct identifiers than entries would mean a task shown twice.
        QCOMPARE(QSet<QString>(identifiers.cbegin(), identifiers.cend()).size(), tasks.size());
        // The untouched neighbour in the cache is still there, and only once.
        QCOMPARE(titles(tasks).count("Done two years ago"), 1);

        // Everything converted anew gives the same tasks.
        JVDBTestAccess(store).forgetConversion();
        JVDBTestAccess(store).refresh().forceRefresh = true;
        session.refresh();
        QCOMPARE(byIdentifier(store.tasksArray()), byIdentifier(tasks));
    }

    // Several changes in a row to tasks completed long ago, each chosen again on its own from
    // the cache: the tasks stay those a fetch of everything shows.
    void successiveChangesOfCachedTasks()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        const QByteArray longAgo = "STATUS:COMPLETED\r\nCOMPLETED:20250501T080000Z\r\n";
        for (const char *name : {"a", "b", "c"})
            vdir.write(QStringLiteral("home/errands/old-%1.ics").arg(QLatin1String(name)),
                       todo(QByteArray("task-old-") + name, QByteArray("Done ") + name, longAgo));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        launchWatchedWithCachedTasks(session);
        JVDB &store = JVDB::shared();
        QVERIFY(titles(store.published().fileLoadedCompletedTasks).contains("Done b"));

        // The steps build on each other: "b" is renamed, "a" reopened, "c" removed, and then "b"
        // is renamed again. The last step therefore names as gone the title the first one gave,
        // which fails if the cache still offers an earlier version. A null "shown" marks the
        // removal, where no title is expected.
        const struct
        {
            const char *file;
            QByteArray content; // empty: the file is removed
            const char *shown;
            const char *gone;
        } steps[] = {
            {"old-b", todo("task-old-b", "Done b, renamed", longAgo), "Done b, renamed", "Done b"},
            {"old-a", todo("task-old-a", "Done a, reopened", "STATUS:NEEDS-ACTION\r\n"),
             "Done a, reopened", "Done a"},
            {"old-c", QByteArray(), nullptr, "Done c"},
            {"old-b", todo("task-old-b", "Done b, again", longAgo), "Done b, again",
             "Done b, renamed"},
        };
        for (const auto &step : steps) {
            const QString path =
                QStringLiteral("home/errands/%1.ics").arg(QLatin1String(step.file));
            QVERIFY(step.content.isEmpty() ? vdir.remove(path) : vdir.write(path, step.content));
            // The lambda is called on the spot, and the macro evaluates the whole expression again
            // at each try, so every try sees the current tasks. The null check comes first, so a
            // removal waits only for the old title to go.
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    const QStringList shown = titles(store.tasksArray());
                    return (!step.shown || shown.contains(QLatin1String(step.shown))) &&
                           !shown.contains(QLatin1String(step.gone));
                }(),
                15000);
            settle();
            // The end of the change notices' coalescing window.
            session.advance(1.0);
        }
        const ItemArray tasks = store.tasksArray();
        // Of the three old tasks two remain, each once under its latest title. The removed "c" is
        // covered by the comparison with the full conversion.
        QCOMPARE(titles(tasks).count("Done b, again"), 1);
        QCOMPARE(titles(tasks).count("Done a, reopened"), 1);

        // Everything converted anew gives the same tasks.
        JVDBTestAccess(store).forgetConversion();
        JVDBTestAccess(store).refresh().forceRefresh = true;
        session.refresh();
        QCOMPARE(byIdentifier(store.tasksArray()), byIdentifier(tasks));
    }

    // The fixture stays unchanged throughout, so each publication here is due to a flag alone.
    // Every flag is used up by one cycle: it has to be cleared afterwards, or each later fetch
    // would publish again.
    void flagsForcePublication()
    {
        // No list counts, whose recount announces the lists as well.
        JVUser::shared().setValue(SettingsKey::showListCount, false);
        FixtureVdir vdir(QStringLiteral("golden"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        JVDB &store = JVDB::shared();
        NotificationLog log;

        JVDBTestAccess(store).refresh().needDataRefresh = true;
        session.refresh();
        QCOMPARE(log.publications(), 1);
        QVERIFY(!store.refreshFlags().needDataRefresh);
        // The same fetch without the flag. The count stays at 1, so the earlier publication did
        // not come from the data.
        session.refresh();
        QCOMPARE(log.publications(), 1);

        JVDBTestAccess(store).refresh().forceRefresh = true;
        session.refresh();
        QCOMPARE(log.publications(), 2);
        QVERIFY(!store.refreshFlags().forceRefresh);

        JVDBTestAccess(store).refresh().refreshList = true;
        // Emptied because the forced publications above may have announced the lists too; now
        // exactly one announcement has to come from this flag.
        log.clear();
        session.refresh();
        QCOMPARE(log.count(QStringLiteral("RefreshListsNotification")), 1);
        QVERIFY(!store.refreshFlags().refreshList);
    }

    // With a compact list set, a cycle narrows the tasks to that one list and follows its own
    // rules: the force flag is left standing and the publication does not depend on a change.
    void compactListKeepsOneListAndLeavesTheForceFlag()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        JVDB &store = JVDB::shared();
        // An identifier and a type are enough for the store to find the tasks; the count is left
        // unset so that the cycle's own value can be seen.
        List work;
        work.identifier = identifierOf(kWork);
        work.type = ListType::Single;
        JVDBTestAccess(store).compactList() = work;
        JVDBTestAccess(store).refresh().forceRefresh = true;
        NotificationLog log;
        session.refresh();
        QCOMPARE(titles(store.tasksArray()), QStringList{"Quarterly report"});
        // The cycle writes the count into the compact list itself, not only into the store's array
        // of lists.
        QCOMPARE(JVDBTestAccess(store).compactList()->count, std::optional(1));
        // The opposite of flagsForcePublication, where a normal cycle clears this flag. It remains
        // for the next cycle without a compact list.
        QVERIFY(store.refreshFlags().forceRefresh);
        // Published in every case on this path.
        QCOMPARE(log.publications(), 1);
        // Nothing has changed since the last cycle, and it is published all the same, which brings
        // the count to 2.
        session.refresh();
        QCOMPARE(log.publications(), 2);
    }

    void requestsDuringACycleLeaveOneRetry()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        NotificationLog log;
        JVDB &store = JVDB::shared();
        store.refreshData();
        // Delivers the posted start of the cycle and no more. With settle() the cycle could run to
        // its end, and the requests below would no longer meet a running one.
        QCoreApplication::sendPostedEvents();
        QVERIFY(store.refreshFlags().isRunning);
        // Ten requests meet the running cycle. They do not queue up: they set the waiting flag and
        // share a single pending entry in the scheduler.
        for (int i = 0; i < 10; ++i) {
            store.refreshData();
            QCoreApplication::sendPostedEvents();
        }
        QVERIFY(store.refreshFlags().isWaiting);
        QCOMPARE(session.scheduler().pending(QStringLiteral("refreshData")), 1);
        settle();
        // The running cycle has finished, but its end does not start the retry; that waits for the
        // clock.
        QCOMPARE(log.fetchesStarted(), 1);
        session.advance(0.5);
        QCOMPARE(log.fetchesStarted(), 2);
        QVERIFY(!store.refreshFlags().isWaiting);
        // Far beyond the retry's delay there is still no third fetch, so the ten requests came to
        // one.
        session.advance(5.0);
        QCOMPARE(log.fetchesStarted(), 2);
    }

    void aFailedReminderFetchResetsAndTriesAgain()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        JVDB &store = JVDB::shared();
        // Keeps what was shown before the failure, to compare with afterwards.
        const ItemArray published = store.tasksArray();
        NotificationLog log;

        // The store becomes unreadable while the cycle is already under way.
        store.refreshData();
        QCoreApplication::sendPostedEvents();
        QVERIFY(store.refreshFlags().isRunning);
        // Moving the whole folder away makes the reading fail. It happens only after the check
        // that the cycle runs, since a store missing from the start gives no cycle at all, as
        // noAccessMeansNoCycle shows.
        QVERIFY(QDir().rename(vdir.root(), vdir.root() + QStringLiteral("-away")));
        settle();
        // Put back before the results are checked, so that the retry finds the files and the
        // folder is in place again even if a check below ends the test.
        QVERIFY(QDir().rename(vdir.root() + QStringLiteral("-away"), vdir.root()));
        QVERIFY(!store.refreshFlags().isRunning);
        QCOMPARE(log.cyclesEnded(), 1);
        QCOMPARE(log.publications(), 0);
        // A failed fetch must leave the old tasks on screen; an empty result would look as if
        // everything had been deleted.
        QCOMPARE(store.tasksArray(), published);
        QCOMPARE(m_notifications->scheduled, 1); // only the first cycle's
        // The remembered calendar sets are dropped on failure, so the retry works them out again.
        QVERIFY(!store.calendarSetCaches().allRemindersLists);
        QCOMPARE(session.scheduler().pending(QStringLiteral("refreshData")), 1);

        // The retry is due after 3 s: at 2.9 s nothing has started, and the last 0.1 s sets off
        // the second fetch.
        session.advance(2.9);
        QCOMPARE(log.fetchesStarted(), 1);
        session.advance(0.1);
        QCOMPARE(log.fetchesStarted(), 2);
        QCOMPARE(log.cyclesEnded(), 2);
        QCOMPARE(store.tasksArray().size(), published.size());
        // Two checks in all, one for the first cycle and one for the retry. The failed cycle in
        // between adds none.
        session.advance(1.0);
        QCOMPARE(m_computations->upcomingChecks, 2);
    }

    void noAccessMeansNoCycle()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        // The fixture exists, but the session is pointed at a folder below it that does not.
        StoreSession session(vdir.root() + QStringLiteral("/missing"),
                             localTime(2026, 3, 15, 10, 30));
        session.launch();
        NotificationLog log;
        session.refresh();
        // Not even the sync indicator is switched on, so it cannot be left running by a cycle that
        // never ends.
        QVERIFY(log.entries().isEmpty());
    }

    void fetchWindowOfCompletedReminders_data()
    {
        QTest::addColumn<bool>("hidePast");
        QTest::addColumn<bool>("oldCompletedShown");
        QTest::addColumn<int>("completedCount");
        QTest::newRow("all reminders") << false << true << 0;
        QTest::newRow("hiding past completed tasks: one month back") << true << false << 2;
    }

    void fetchWindowOfCompletedReminders()
    {
        QFETCH(bool, hidePast);
        QFETCH(bool, oldCompletedShown);
        QFETCH(int, completedCount);
        FixtureVdir vdir(QStringLiteral("golden"));
        // Completed 00:00 of 15 February, and a second before it; open since last year.
        vdir.write(QStringLiteral("home/errands/month.ics"),
                   todo("task-month", "Completed a month ago",
                        "STATUS:COMPLETED\r\nCOMPLETED:20260214T230000Z\r\n"));
        // Berlin is one hour ahead of UTC in February, so 22:59:59Z is 23:59:59 on the 14th. The
        // window reaches back from 15 March to the start of 15 February: this task misses it by
        // one second, and the one above at 23:00:00Z is just inside.
        vdir.write(QStringLiteral("home/errands/older.ics"),
                   todo("task-older", "Completed before that",
                        "STATUS:COMPLETED\r\nCOMPLETED:20260214T225959Z\r\n"));
        // Due far before the window but never completed. The limit applies to completed tasks, so
        // this one must be shown in both rows.
        vdir.write(QStringLiteral("home/errands/ancient.ics"),
                   todo("task-ancient", "Open for a year",
                        "DUE;VALUE=DATE:20250301\r\nSTATUS:NEEDS-ACTION\r\n"));
        JVUser::shared().setValue(SettingsKey::hidePastCompletedTasks, hidePast);
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        const QStringList shown = titles(JVDB::shared().tasksArray());
        QVERIFY(shown.contains(QStringLiteral("Open for a year")));
        QVERIFY(shown.contains(QStringLiteral("Completed a month ago")));
        QVERIFY(shown.contains(QStringLiteral("Return library books")));
        // Compares two truth values, so the same line demands the task in one row and forbids it
        // in the other.
        QCOMPARE(shown.contains(QStringLiteral("Completed before that")), oldCompletedShown);
        QCOMPARE(JVData::shared().completedTasksCount(), completedCount);
    }

    // Around 15 March 2026 the window runs from the start of 15 December 2025 to the end of 14
    // December 2026, three months back and nine ahead. Two events lie just inside these limits and
    // two just outside.
    void eventWindowAroundTheCentre()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        // Ends at 23:00 on 14 December, an hour before the window opens, so no part of it reaches
        // inside.
        vdir.write(
            QStringLiteral("home/family/before.ics"),
            vevent("event-before", "Before the window", "20251214T220000", "20251214T230000"));
        vdir.write(QStringLiteral("home/family/first.ics"),
                   vevent("event-first", "First day", "20251215T000000", "20251215T010000"));
        vdir.write(QStringLiteral("home/family/last.ics"),
                   vevent("event-last", "Last day", "20261214T230000", "20261214T235900"));
        // Starts at the very minute the window closes: the end is not part of it.
        vdir.write(QStringLiteral("home/family/after.ics"),
                   vevent("event-after", "After the window", "20261215T000000", "20261215T010000"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        // The launch already sets the centre, to midnight of the session's day and not to 10:30.
        // The limits therefore fall on whole days.
        QCOMPARE(JVDB::shared().standardEventsDate(), std::optional(localTime(2026, 3, 15)));
        session.refresh();
        const QStringList shown = titles(JVDB::shared().eventsArray());
        QVERIFY(shown.contains(QStringLiteral("First day")));
        QVERIFY(shown.contains(QStringLiteral("Last day")));
        QVERIFY(!shown.contains(QStringLiteral("Before the window")));
        QVERIFY(!shown.contains(QStringLiteral("After the window")));
    }

    void hiddenListsAndCalendars_data()
    {
        QTest::addColumn<QStringList>("hiddenLists");
        QTest::addColumn<QStringList>("hiddenCalendars");
        QTest::addColumn<int>("tasks");
        QTest::addColumn<int>("events");
        QTest::newRow("nothing hidden") << QStringList() << QStringList() << 9 << 10;
        // The work list holds one task, so 9 becomes 8, while the events are not affected by
        // hidden lists.
        QTest::newRow("one list hidden") << QStringList{kWork} << QStringList() << 8 << 10;
        // Hiding both lists leaves no calendar to ask. The outcome must be no task at all, not a
        // query without a restriction that returns all 9.
        QTest::newRow("every list hidden: no task")
            << QStringList{kWork, kErrands} << QStringList() << 0 << 10;
        QTest::newRow("every calendar hidden: no event")
            << QStringList() << QStringList{kFamily, kBirthdays} << 9 << 0;
        // hide() turns names beginning with "gone" into identifiers that belong to no calendar.
        // Such leftovers must not reduce the numbers or cause a failure.
        QTest::newRow("hidden entries that map to no calendar count for nothing")
            << QStringList{"gone:reminders"} << QStringList{"gone:events"} << 9 << 10;
    }

    void hiddenListsAndCalendars()
    {
        QFETCH(QStringList, hiddenLists);
        QFETCH(QStringList, hiddenCalendars);
        QFETCH(int, tasks);
        QFETCH(int, events);
        FixtureVdir vdir(QStringLiteral("golden"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        JVDB &store = JVDB::shared();
        // The store keeps the exclusions by its own list identifiers, so the calendar identifiers
        // of the table are translated first.
        const auto hide = [&](const QStringList &calendars) {
            QStringList identifiers;
            for (const QString &calendar : calendars)
                identifiers << (calendar.startsWith(QLatin1String("gone"))
                                    ? QStringLiteral("UNMAPPED-") + calendar
                                    : identifierOf(calendar));
            return identifiers;
        };
        JVDBTestAccess(store).calendars().excludedLists = hide(hiddenLists);
        JVDBTestAccess(store).calendars().excludedCalendars = hide(hiddenCalendars);
        // The exclusions were written directly into the store's state, so the calendar sets worked
        // out from the earlier ones have to be dropped before the next fetch.
        store.clearCalendarCaches();
        // The centre moves away so that its reset to today is seen.
        JVDBTestAccess(store).published().standardEventsDate = localTime(2026, 6, 1);
        session.refresh();
        QCOMPARE(store.tasksArray().size(), tasks);
        QCOMPARE(store.eventsArray().size(), events);
        // Checked where no calendar is left: even without events to fetch, the cycle moves the
        // centre from 1 June back to the session's day.
        if (events == 0)
            QCOMPARE(store.standardEventsDate(), std::optional(localTime(2026, 3, 15)));
    }

    void focusFilterNarrowsTheFetchAndTheToggleRefetches()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        JVDB &store = JVDB::shared();
        JVUser &user = JVUser::shared();
        // The filter's lists and calendars are set before the filter is switched on, so the fetch
        // that the switch causes already uses them.
        user.setValue(SettingsKey::focusFilterLists, QStringList{identifierOf(kWork)});
        user.setValue(SettingsKey::focusFilterCalendars, QStringList{identifierOf(kBirthdays)});
        // The sounds are switched on, so the recorder can tell the two directions of the toggle
        // apart.
        user.setValue(SettingsKey::sound3, true);

        NotificationLog log;
        // The App Intents program turns the filter on: announced, and fetched again.
        user.setValue(SettingsKey::focusFilterActive, true);
        // No refresh is called here: the fetch counted further down comes from the changed setting
        // itself.
        settle();
        QCOMPARE(log.count(QStringLiteral("FocusFilterChangedNotification")), 1);
        QCOMPARE(titles(store.tasksArray()), QStringList{"Quarterly report"});
        QCOMPARE(titles(store.eventsArray()), QStringList{"Anna"});

        // The first toggle suspends the filter while the focus stays active, so all 9 tasks and 10
        // events return. The second one narrows them again.
        store.toggleFocusFilter();
        settle();
        QCOMPARE(store.tasksArray().size(), 9);
        QCOMPARE(store.eventsArray().size(), 10);
        store.toggleFocusFilter();
        settle();
        QCOMPARE(titles(store.tasksArray()), QStringList{"Quarterly report"});
        // One sound for each toggle, in order: 9 for suspending the filter and 6 for applying it
        // again. Switching the focus on played none.
        QCOMPARE(m_notifications->sounds, (QList<int>{9, 6}));
        // One fetch for the activation and one for each of the two toggles.
        QCOMPARE(log.fetchesStarted(), 3);

        // A filter naming only a hidden list shows no task, not every task.
        JVDBTestAccess(store).calendars().excludedLists = {identifierOf(kWork)};
        // As the exclusion was set behind the store's back, the sets made from the old one are
        // cleared. The filter allows the work list only and the exclusion takes it away, so
        // nothing is left to ask for.
        store.clearCalendarCaches();
        session.refresh();
        QVERIFY(store.tasksArray().isEmpty());

        // Switched off by the App Intents program.
        user.setValue(SettingsKey::focusFilterActive, false);
        settle();
        // On and off make two. The toggles in between were not announced, as they do not change
        // the setting.
        QCOMPARE(log.count(QStringLiteral("FocusFilterChangedNotification")), 2);
        // The filter is gone, but the work list with its one task is still hidden: 9 less 1.
        QCOMPARE(store.tasksArray().size(), 8);

        // Without an active focus the toggle does nothing.
        const int fetches = log.fetchesStarted();
        store.toggleFocusFilter();
        settle();
        QCOMPARE(log.fetchesStarted(), fetches);
        // Still the two sounds from before, so an ignored toggle stays silent as well.
        QCOMPARE(m_notifications->sounds.size(), 2);
    }
};

JV_TEST_MAIN(TestRefreshCycle)
#include "tst_refreshcycle.moc"
