// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "itemstore/ItemStoreTestSupport.h"
#include "notifications/DueDateTimer.h"
#include "notifications/LocalNotificationServices.h"
#include "testmain/FixtureCopy.h"

#include "itemstore/JVDB.h"
#include "model/NotificationNames.h"
#include "platform/NotificationCenter.h"

using namespace jv;
using namespace jv::test;

namespace {

// Tests the timer that refreshes the tasks when one falls due, without waiting in real time. A
// manual clock starts at this noon, and a virtual scheduler bound to it replaces the program's
// own; advance() then moves time on and runs what has come due. Most of the tests use the Timer
// fixture and look at the list of refresh times, while the last one goes through
// LocalNotificationServices and a real store.
const QDateTime kNoon(QDate(2026, 12, 15), QTime(12, 0));

// The order of the members matters: the scheduler keeps a pointer into the clock, and the timer's
// callbacks use refreshes and sleeping, so those have to be built earlier and destroyed later. The
// callbacks also capture this, so a Timer must stay where it was made.
struct Timer
{
    Timer()
        : clock(kNoon)
        , scheduler(std::make_shared<VirtualScheduler>(&clock.clock()))
    {
        PerformScheduler::install(scheduler);
    }
    // The installed scheduler is global; taking it out here keeps later tests from scheduling on a
    // clock that is gone.
    ~Timer() { PerformScheduler::install(nullptr); }

    ScopedManualClock clock;
    std::shared_ptr<VirtualScheduler> scheduler;
    QList<QDateTime> refreshes;
    bool sleeping = false;
    DueDateTimer timer{[this] { refreshes.append(Clock::currentDateTime()); },
                       [this] { return sleeping; }};
};

} // namespace

class TestDueDateTimer : public QObject
{
    Q_OBJECT

private slots:
    void fetchesAtTheDueDate()
    {
        Timer t;
        t.timer.start(kNoon.addSecs(2 * 3600));
        t.scheduler->advance(2 * 3600 - 1);
        QVERIFY(t.refreshes.isEmpty());
        t.scheduler->advance(1);
        QCOMPARE(t.refreshes, QList<QDateTime>{kNoon.addSecs(2 * 3600)});
        // A whole further day brings no second refresh: a start fires once.
        t.scheduler->advance(24 * 3600);
        QCOMPARE(t.refreshes.size(), 1);
    }

    void earlierTimersStayArmed()
    {
        Timer t;
        t.timer.start(kNoon.addSecs(3600));
        // A second start with an earlier date does not replace the first, so both dates fire, in
        // order of time.
        t.timer.start(kNoon.addSecs(1800));
        t.scheduler->advance(3600);
        QCOMPARE(t.refreshes, (QList<QDateTime>{kNoon.addSecs(1800), kNoon.addSecs(3600)}));
    }

    void noFetchWhileTheScreensSleep()
    {
        Timer t;
        t.timer.start(kNoon.addSecs(60));
        // Set after start(), so the timer has to ask when it fires and not when it is armed.
        t.sleeping = true;
        t.scheduler->advance(120);
        QVERIFY(t.refreshes.isEmpty());
    }

    void aPastDateFetchesAtOnce()
    {
        Timer t;
        t.timer.start(kNoon.addSecs(-60));
        t.scheduler->advance(0);
        QCOMPARE(t.refreshes.size(), 1);
    }

    void monthsAheadEndAtTheDate()
    {
        Timer t;
        // 75 days are 6,480,000,000 ms, more than a 32-bit int of milliseconds can hold (about
        // 24.8 days). The check at day 74 would catch a wait that overflowed or was cut short.
        const QDateTime due = kNoon.addDays(75);
        t.timer.start(due);
        t.scheduler->advance(74 * 24 * 3600.0);
        QVERIFY(t.refreshes.isEmpty());
        t.scheduler->advance(24 * 3600.0);
        QCOMPARE(t.refreshes, QList<QDateTime>{due});
    }

    // The program's timer at a due time on a store where nothing changed: its fetch publishes
    // the tasks all the same, so that the window and the lists look again at the clock.
    void theProgramsTimerPublishesAnUnchangedStore()
    {
        FixtureCopy vdir(QStringLiteral("app/vdir"));
        StoreSession session(vdir.root(), kNoon);
        session.launch();
        // Done before the signal is connected, so that loading the store is not counted.
        session.refresh();
        LocalNotificationServices services;
        int published = 0;
        const auto connection =
            QObject::connect(&JVDB::shared(), &JVDB::tasksPublished, [&published] { ++published; });
        services.startDueDateTimer(kNoon.addSecs(60));
        session.advance(59);
        QCOMPARE(published, 0);
        session.advance(30);
        QObject::disconnect(connection);
        QVERIFY(published > 0);
    }
};

JV_TEST_MAIN(TestDueDateTimer)
#include "tst_duedatetimer.moc"
