// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/AppLifecycleServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/StoreBridge.h"

#include <QRegularExpression>

using namespace jv;
using namespace jv::test;

namespace {

// Runs the jobs that follow a fetch (notification scheduling, the badge, the check for the
// upcoming due date) against recording services that count calls instead of acting. A test opens a
// session on a fixture folder, calls finalizeOtherJobsAction() or refreshes, moves virtual time,
// then reads the counters and the number of pending scheduler entries. JVDB and StoreBridge are
// shared instances, so state set through the test access classes is what the session sees. File
// writes run on a queue outside virtual time, so tests wait for them before they advance the clock
// to the widget reload.
class RecordingApplication : public DefaultAppLifecycleServices
{
public:
    void setupAppIconBadge() override { ++badges; }
    void reloadWidgetTimelines() override { ++reloads; }
    int badges = 0;
    int reloads = 0;
};

JVItem openTask(const QString &identifier)
{
    JVItem item;
    item.identifier = identifier;
    item.title = identifier;
    item.isTask = true;
    return item;
}

} // namespace

class TestDeferredJobs : public QObject
{
    Q_OBJECT

    // Every write handed to the file queue done, and what it asked for run.
    static void settleFileWrites(StoreSession &session)
    {
        // The order matters: the reload is scheduled after the write, so time advanced earlier
        // would miss it. A failing QVERIFY here returns from this helper alone, and the calling
        // test goes on.
        QVERIFY(JVDB::shared().finishFileWrites(60000));
        settle();
        session.advance(JVDB::kWidgetReloadDelaySeconds);
    }

    std::shared_ptr<RecordingNotificationServices> m_notifications;
    std::shared_ptr<RecordingListComputations> m_computations;
    std::shared_ptr<RecordingApplication> m_application;

    // The jobs that ran: notifications, badge, upcoming due date.
    QList<int> jobs() const
    {
        return {m_notifications->scheduled, m_application->badges, m_computations->upcomingChecks};
    }

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    // Each row gets new recorders, so counts start at zero. Launch and refresh can raise some of
    // them, which is why tests take a snapshot first where that matters.
    void init()
    {
        clearStoredSettings();
        m_notifications = std::make_shared<RecordingNotificationServices>();
        m_computations = std::make_shared<RecordingListComputations>();
        m_application = std::make_shared<RecordingApplication>();
        NotificationServices::install(m_notifications);
        ListComputationServices::install(m_computations);
        AppLifecycleServices::install(m_application);
    }

    void cleanup()
    {
        NotificationServices::install(nullptr);
        ListComputationServices::install(nullptr);
        AppLifecycleServices::install(nullptr);
    }

    void waitsForARunningOrWaitingFetch_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("waiting");
        QTest::newRow("a fetch runs") << true << false;
        QTest::newRow("a request waits") << false << true;
    }

    void waitsForARunningOrWaitingFetch()
    {
        QFETCH(bool, running);
        QFETCH(bool, waiting);
        FixtureVdir vdir(QStringLiteral("golden"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        session.advance(1.0);
        JVDB &store = JVDB::shared();
        const QList<int> before = jobs();
        NotificationLog log;
        // Set by hand: no fetch is behind these flags, so they stay up until the test clears them.
        JVDBTestAccess(store).refresh().isRunning = running;
        JVDBTestAccess(store).refresh().isWaiting = waiting;
        // While the flags are up the virtual time is moved without waiting for the cycle.
        VirtualScheduler &scheduler = session.scheduler();
        store.finalizeOtherJobsAction();
        QCoreApplication::processEvents();
        QCOMPARE(log.fetchesStarted(), 0);
        QCOMPARE(jobs(), before);
        // The call neither ran the jobs nor gave up; it left one check waiting on the scheduler.
        QCOMPARE(scheduler.pending("finalizeOtherJobsAction"), 1);
        // The check falls due and finds the flag still up, so it must put itself off again without
        // a fetch or a job.
        scheduler.advance(5.0);
        QCoreApplication::processEvents();
        QCOMPARE(log.fetchesStarted(), 0);
        QCOMPARE(jobs(), before);

        // The fetch delivers: the jobs run once at the next check.
        JVDBTestAccess(store).refresh().isRunning = false;
        JVDBTestAccess(store).refresh().isWaiting = false;
        // The next check is due 5.0 seconds after the last: nothing at 4.9, the jobs at 4.9 + 0.1.
        session.advance(4.9);
        QCOMPARE(jobs(), before);
        session.advance(0.1);
        QCOMPARE(jobs(), (QList<int>{before[0] + 1, before[1] + 1, before[2] + 1}));
        QCOMPARE(session.scheduler().pending("finalizeOtherJobsAction"), 0);
    }

    void anIdleStoreWithoutDeliveredDataFetchesAtOnce()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        session.advance(1.0);
        // Makes the idle store look as if no data had been delivered. Here the call must start a
        // fetch itself, not wait for one.
        StoreBridgeTestAccess().fetch().eventsUpdated = false;
        NotificationLog log;
        // The launch may already have made such checks, so the expected two are counted from here.
        const int upcoming = m_computations->upcomingChecks;
        JVDB::shared().finalizeOtherJobsAction();
        settle();
        QCOMPARE(log.fetchesStarted(), 1);
        QVERIFY(StoreBridge::shared().eventsUpdated());
        // The data is there, but the jobs still wait for the check 5 seconds later.
        QCOMPARE(m_application->badges, 0);
        session.advance(5.0);
        QCOMPARE(m_application->badges, 1);
        // Once from the fetch's own follow-up, once from the jobs.
        QCOMPARE(m_computations->upcomingChecks, upcoming + 2);
    }

    void theFilesAndWidgetsFollowOnlyChangedOpenTasks()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        JVDB &store = JVDB::shared();
        // Puts the current items on disk, so that later differences come from the test's own
        // changes.
        QVERIFY(store.saveFiles());
        settleFileWrites(session);
        const int reloads = m_application->reloads;

        // Only a completed task changed: no rewrite, no reload.
        for (JVItem &task : JVDBTestAccess(store).published().tasksArray) {
            if (task.isCompleted)
                task.title += QStringLiteral(" (renamed)");
        }
        store.finalizeOtherJobsAction();
        settleFileWrites(session);
        QCOMPARE(m_application->reloads, reloads);
        // The badge job ran, so the unchanged reload count is not due to the jobs having been
        // skipped.
        QCOMPARE(m_application->badges, 1);
        QVERIFY(!store.refreshFlags().needFileSave);

        // An open task more: rewritten, and the widgets reload once the files are on disk.
        JVDBTestAccess(store).published().tasksArray.append(openTask(QStringLiteral("from Siri")));
        JVDBTestAccess(store).refresh().actionRanOnDevice = true;
        store.finalizeOtherJobsAction();
        QCOMPARE(m_application->reloads, reloads);
        QVERIFY(store.finishFileWrites(60000));
        // finishFileWrites() waits for the files, but the reload entry can show up a moment later,
        // so the check is retried while events are processed.
        QTRY_COMPARE(session.scheduler().pending("reloadWidgets"), 1);
        session.advance(JVDB::kWidgetReloadDelaySeconds);
        QCOMPARE(m_application->reloads, reloads + 1);
        QVERIFY(!store.refreshFlags().actionRanOnDevice);
    }

    // Another program's change, fetched while no window asks for anything: the container
    // files are rewritten and the widgets asked once, after the write; a fetch that brings
    // nothing new rewrites nothing and asks nothing.
    void anOutsideChangeReloadsTheWidgetsOnceItsFilesAreWritten()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        session.advance(JVDB::kContainerWriteDelaySeconds);
        settleFileWrites(session);
        const int reloads = m_application->reloads;
        QVERIFY(QFileInfo::exists(Paths::containerDataFolder() + QStringLiteral("/tasks-w")));

        QFile added(vdir.root() + QStringLiteral("/home/work/outside-added.ics"));
        QVERIFY(added.open(QIODevice::WriteOnly));
        added.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//outside//EN\r\n"
                    "BEGIN:VTODO\r\nUID:outside-added\r\nDTSTAMP:20260315T090000Z\r\n"
                    "SUMMARY:Added by another program\r\nSTATUS:NEEDS-ACTION\r\n"
                    "END:VTODO\r\nEND:VCALENDAR\r\n");
        // Closing flushes the buffered text; the refresh has to find a whole file.
        added.close();
        session.refresh();
        session.advance(JVDB::kContainerWriteDelaySeconds);
        QVERIFY(JVDB::shared().finishFileWrites(60000));
        QTRY_COMPARE(session.scheduler().pending("reloadWidgets"), 1);
        session.advance(JVDB::kWidgetReloadDelaySeconds);
        QCOMPARE(m_application->reloads, reloads + 1);

        // Nothing changed in the folder since, so the count must stay at one more than the
        // snapshot.
        session.refresh();
        session.advance(JVDB::kContainerWriteDelaySeconds);
        settleFileWrites(session);
        QCOMPARE(m_application->reloads, reloads + 1);
    }

    void aStoreThatNeverDeliversEndsTheChain()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        JVDB &store = JVDB::shared();
        JVDBTestAccess(store).refresh().isRunning = true;
        // QTest fails the function if this warning doesn't come, so the message is part of what is
        // checked.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no fetch delivered"));
        store.finalizeOtherJobsAction();
        // 60 seconds in, a check is still waiting; at 60 + 70 = 130 seconds it must be gone, so
        // the chain ends somewhere between.
        session.scheduler().advance(60.0);
        QCOMPARE(session.scheduler().pending("finalizeOtherJobsAction"), 1);
        session.scheduler().advance(70.0);
        QCOMPARE(session.scheduler().pending("finalizeOtherJobsAction"), 0);
        QCOMPARE(m_application->badges, 0);
        // The store is shared and no fetch will clear the flag, so it must not stay up for later
        // tests.
        JVDBTestAccess(store).refresh().isRunning = false;
    }
};

JV_TEST_MAIN(TestDeferredJobs)
#include "tst_deferredjobs.moc"
