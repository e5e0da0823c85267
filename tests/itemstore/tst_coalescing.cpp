// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/AppLifecycleServices.h"
#include "itemstore/StoreChangeRefresher.h"

using namespace jv;
using namespace jv::test;

namespace {

// Checks how notices of a changed store are gathered into few fetches, and that a change made
// outside the program reaches the published tasks. A fake of the application's state decides
// whether it counts as active and has a main window, while the session's scheduler moves time
// forward by hand. A first notice fetches at once and opens a window; later notices inside it
// restart it and share one further fetch when it closes.
class FakeApplication : public AppLifecycleServices
{
public:
    bool isActive() const override { return active; }
    std::optional<bool> hasMainWindow() const override { return mainWindow; }

    bool active = true;
    // Unset means that no main-window condition applies, while false means the window does not
    // exist yet and holds fetches back.
    std::optional<bool> mainWindow;
};

} // namespace

class TestCoalescing : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeApplication> m_application;

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void init()
    {
        clearStoredSettings();
        m_application = std::make_shared<FakeApplication>();
        // The installed service and m_application are the same object, so a case can still change
        // its state after this.
        AppLifecycleServices::install(m_application);
    }

    void cleanup() { AppLifecycleServices::install(nullptr); }

    void burstsOfNotices_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("mainWindow"); // -1: no main-window gate
        QTest::addColumn<bool>("sleeping");
        // Both columns hold seconds on the session's scheduler: when notices arrive and when
        // fetches should start.
        QTest::addColumn<QList<double>>("notices");
        QTest::addColumn<QList<double>>("fetches");

        const QList<double> five = {0.0, 0.1, 0.2, 0.3, 0.4};
        QTest::newRow("one notice")
            << true << -1 << false << QList<double>{0.0} << QList<double>{0.0};
        // The last notice at 0.4 restarts a window of 0.3 s, so the second fetch comes at 0.7.
        QTest::newRow("five notices 0.1 s apart")
            << true << 1 << false << five << QList<double>{0.0, 0.7};
        // In the background the window is 2 s long: 0.4 + 2.0 = 2.4.
        QTest::newRow("five notices in the background")
            << false << 1 << false << five << QList<double>{0.0, 2.4};
        QTest::newRow("a second notice inside the window")
            << true << 1 << false << QList<double>{0.0, 0.2} << QList<double>{0.0, 0.5};
        // The notice at 0.25 moves the end from 0.3 to 0.55, so the one at 0.5 is still inside and
        // moves it to 0.8.
        QTest::newRow("every notice restarts the window")
            << true << 1 << false << QList<double>{0.0, 0.25, 0.5} << QList<double>{0.0, 0.8};
        // By 1.0 the first window has closed with nothing waiting, so the second notice fetches at
        // once again.
        QTest::newRow("two bursts")
            << true << 1 << false << QList<double>{0.0, 1.0} << QList<double>{0.0, 1.0};
        QTest::newRow("before the main window exists")
            << true << 0 << false << QList<double>{0.0, 0.1} << QList<double>{};
        QTest::newRow("while the screens sleep")
            << true << 1 << true << QList<double>{0.0, 0.1} << QList<double>{};
    }

    void burstsOfNotices()
    {
        QFETCH(bool, active);
        QFETCH(int, mainWindow);
        QFETCH(bool, sleeping);
        QFETCH(QList<double>, notices);
        QFETCH(QList<double>, fetches);
        m_application->active = active;
        if (mainWindow >= 0)
            m_application->mainWindow = mainWindow == 1;

        FixtureVdir vdir(QStringLiteral("golden"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        StoreChangeRefresher &changes = StoreChangeRefresher::shared();
        // Set in every row, false included, so that no row depends on what the one before left in
        // the shared refresher.
        changes.setSleeping(sleeping);

        QList<double> started;
        const auto id = NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("SyncIndicatorNotification"), nullptr, [&](const Notification &n) {
                // The indicator also reports other states; only a true value marks the start of a
                // fetch.
                if (n.userInfo.value(QStringLiteral("boolValue")).toBool())
                    started << session.scheduler().now();
            });
        for (const double at : std::as_const(notices)) {
            // Notice times are absolute but advance() takes a step, so the current time is
            // subtracted.
            session.advance(at - session.scheduler().now());
            changes.eventStoreChanged();
            // Settling before time moves on lets a fetch that starts at once be recorded at the
            // notice's own time.
            settle();
        }
        // Longer than the longest window, so a fetch still waiting would show up.
        session.advance(5.0);
        // The observer refers to local variables and has to be removed before they go out of
        // scope.
        NotificationCenter::defaultCenter().removeObserver(id);

        // Compared first, because the loop indexes started by the expected count. The loop allows
        // a small difference, since steps such as 0.1 are not exact in binary.
        QCOMPARE(started.size(), fetches.size());
        for (qsizetype i = 0; i < fetches.size(); ++i)
            QVERIFY2(qAbs(started.at(i) - fetches.at(i)) < 1e-6,
                     qPrintable(QStringLiteral("fetch %1 at %2 s, expected at %3 s")
                                    .arg(i)
                                    .arg(started.at(i))
                                    .arg(fetches.at(i))));
        // The window always closes.
        QVERIFY(!changes.fetchHasStarted());
        QVERIFY(!changes.waitingForAnotherShot());
    }

    void setupListensToTheStoreOnce()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        JVDB::shared().setup();
        session.refresh();
        QVERIFY(StoreChangeRefresher::shared().isObserving());
        NotificationLog log;
        // One notice must give one fetch. Were it heard twice, the second would fall inside the
        // window and add a fetch 0.3 s later, which the advance by 1 s would reveal.
        emit StoreBridge::shared().eventStore()->changed();
        settle();
        QCOMPARE(log.fetchesStarted(), 1);
        session.advance(1.0);
        QCOMPARE(log.fetchesStarted(), 1);

        StoreChangeRefresher::shared().stopObserving();
        emit StoreBridge::shared().eventStore()->changed();
        settle();
        session.advance(1.0);
        QCOMPARE(log.fetchesStarted(), 1);
    }

    // A file rewritten by another program reaches the published tasks through the store's
    // watch, without anyone asking for a refresh.
    void anOutsideChangeIsPublished()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        // The watch is what this case tests: after the first refresh nothing below asks for
        // another.
        session.watchTheVdir();
        session.launch();
        session.refresh();
        JVDB &store = JVDB::shared();
        QCOMPARE(store.tasksArray().size(), 9);

        QVERIFY(vdir.write(QStringLiteral("home/work/report.ics"),
                           "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//EN\r\nBEGIN:VTODO\r\n"
                           "UID:task-report\r\nDTSTAMP:20260101T080000Z\r\n"
                           "SUMMARY:Report sent\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"));
        const auto hasTitle = [&store](const QString &title) {
            for (const JVItem &item : std::as_const(store.tasksArray())) {
                if (item.title == title)
                    return true;
            }
            return false;
        };
        // The condition only reads the published tasks; a refresh here would hide a watch that
        // does not report. The wait is in real time, as the notice comes from the file system.
        QTRY_VERIFY_WITH_TIMEOUT(hasTitle(QStringLiteral("Report sent")), 15000);
        // Still nine: the rewritten file replaces its task and does not add one.
        QCOMPARE(store.tasksArray().size(), 9);
    }
};

JV_TEST_MAIN(TestCoalescing)
#include "tst_coalescing.moc"
