// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "itemstore/ItemStoreTestSupport.h"
#include "notifications/DueDateTimer.h"

using namespace jv;
using namespace jv::test;

namespace {

const QDateTime kNoon(QDate(2026, 12, 15), QTime(12, 0));

struct Timer
{
    Timer()
        : clock(kNoon)
        , scheduler(std::make_shared<VirtualScheduler>(&clock.clock()))
    {
        PerformScheduler::install(scheduler);
    }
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
        t.scheduler->advance(24 * 3600);
        QCOMPARE(t.refreshes.size(), 1);
    }

    void earlierTimersStayArmed()
    {
        Timer t;
        t.timer.start(kNoon.addSecs(3600));
        t.timer.start(kNoon.addSecs(1800));
        t.scheduler->advance(3600);
        QCOMPARE(t.refreshes, (QList<QDateTime>{kNoon.addSecs(1800), kNoon.addSecs(3600)}));
    }

    void noFetchWhileTheScreensSleep()
    {
        Timer t;
        t.timer.start(kNoon.addSecs(60));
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
        const QDateTime due = kNoon.addDays(75);
        t.timer.start(due);
        t.scheduler->advance(74 * 24 * 3600.0);
        QVERIFY(t.refreshes.isEmpty());
        t.scheduler->advance(24 * 3600.0);
        QCOMPARE(t.refreshes, QList<QDateTime>{due});
    }
};

JV_TEST_MAIN(TestDueDateTimer)
#include "tst_duedatetimer.moc"
