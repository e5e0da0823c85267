// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "app/DayChangeTimer.h"
#include "app/JVMain.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/NotificationNames.h"

using namespace jv;
using namespace jv::test;

namespace {

QDateTime berlin(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

} // namespace

// The coordinator follows the local date: a timer aimed at midnight, a date comparison on wake,
// one debounced day change that moves "today" everywhere, and the notifications rebuilt after
// the next fetch.
class TestDayChange : public QObject
{
    Q_OBJECT

private:
    struct Fixture
    {
        explicit Fixture(const QDateTime &start, bool clockFollowsTimers = true)
            : guard(Wiring::All)
            , clock(start)
            , scheduler(
                  std::make_shared<VirtualScheduler>(clockFollowsTimers ? &clock.clock() : nullptr))
            , notifications(std::make_shared<RecordingNotificationServices>())
        {
            PerformScheduler::install(scheduler);
            NotificationServices::install(notifications);
            JVData::shared().setToday(start.date().startOfDay());
            const QStringList names = {QString(NotificationNames::RefreshWithTableRefresh),
                                       QString(NotificationNames::CurrentTodayChanged),
                                       QStringLiteral("MoveToTodayNotification")};
            for (const QString &name : names)
                NotificationCenter::defaultCenter().addObserver(
                    name, &context, [this](const Notification &n) { posted << n.name; });
            // The day change itself publishes nothing: only the fetch it starts does.
            QObject::connect(&JVDB::shared(), &JVDB::tasksPublished, &context,
                             [this] { posted << QStringLiteral("tasksPublished"); });
            JVMain::shared().startup();
            posted.clear();
        }
        ~Fixture() { JVMain::reset(); }

        int dayChanges() const
        {
            return int(posted.count(QString(NotificationNames::CurrentTodayChanged)));
        }
        QDate today() const { return JVData::shared().today().value_or(QDateTime()).date(); }

        ProcessStateGuard guard;
        ScopedManualClock clock;
        std::shared_ptr<VirtualScheduler> scheduler;
        std::shared_ptr<RecordingNotificationServices> notifications;
        QObject context;
        QStringList posted;
    };

private slots:
    // The timer is aimed at the next local midnight, however long the day is.
    void secondsToNextMidnight_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<double>("seconds");
        QTest::newRow("evening") << berlin(2026, 3, 10, 21, 15, 30) << 2.0 * 3600 + 44 * 60 + 30;
        QTest::newRow("day the clocks skip an hour")
            << berlin(2026, 3, 29, 0, 0, 30) << 23.0 * 3600 - 30;
        QTest::newRow("day the clocks repeat an hour")
            << berlin(2026, 10, 25, 1, 30) << 23.5 * 3600;
    }

    void secondsToNextMidnight()
    {
        QFETCH(QDateTime, now);
        QFETCH(double, seconds);
        ScopedManualClock clock(now);
        QCOMPARE(DayChangeTimer::secondsToNextMidnight(), seconds);
    }

    // Running the clock forward gives exactly one day change per date passed, a little after
    // midnight, and "today" follows.
    void oneDayChangeAcrossMidnight_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("plain night")
            << berlin(2026, 3, 10, 23, 59, 30) << 90.0 << QDate(2026, 3, 11);
        QTest::newRow("spring night, clocks skip")
            << berlin(2026, 3, 28, 22, 10) << 3.0 * 3600 << QDate(2026, 3, 29);
        QTest::newRow("a whole 23-hour day")
            << berlin(2026, 3, 29, 0, 10) << 24.0 * 3600 << QDate(2026, 3, 30);
        QTest::newRow("autumn night, clocks repeat")
            << berlin(2026, 10, 24, 23, 40) << 2.0 * 3600 << QDate(2026, 10, 25);
    }

    void oneDayChangeAcrossMidnight()
    {
        QFETCH(QDateTime, start);
        QFETCH(double, seconds);
        QFETCH(QDate, expected);
        Fixture f(start);

        f.scheduler->advance(seconds);
        QCOMPARE(f.dayChanges(), 1);
        QCOMPARE(f.today(), expected);
        QCOMPARE(JVDB::shared().standardEventsDate(), std::optional(expected.startOfDay()));

        // The re-armed timer aims at the following midnight, not before.
        f.scheduler->advance(3600);
        QCOMPARE(f.dayChanges(), 1);
    }

    // A suspend stops the monotonic timer while the clock runs on: waking compares the date.
    void suspendPastMidnight_data()
    {
        QTest::addColumn<int>("daysAsleep");
        QTest::newRow("overnight") << 1;
        QTest::newRow("a long weekend") << 3;
    }

    void suspendPastMidnight()
    {
        QFETCH(int, daysAsleep);
        Fixture f(berlin(2026, 3, 10, 22, 30), false);
        f.clock.set(berlin(2026, 3, 10 + daysAsleep, 8, 5));

        JVMain::shared().dayChangeTimer().check();
        // A second wake notice in the same morning changes nothing more.
        JVMain::shared().dayChangeTimer().check();
        f.scheduler->advance(0.2);
        QCOMPARE(f.dayChanges(), 1);
        QCOMPARE(f.today(), QDate(2026, 3, 10 + daysAsleep));

        // The timer of the evening before was replaced, not left to fire as well.
        f.scheduler->advance(2 * 3600);
        QCOMPARE(f.dayChanges(), 1);
    }

    // The wall clock set a day ahead without any notice (by hand, or corrected after a
    // resume): the day change comes within a minute, once.
    void aWallClockJumpIsSeenWithinAMinute()
    {
        Fixture f(berlin(2026, 3, 10, 10, 0), false);
        f.clock.set(berlin(2026, 3, 11, 10, 0));
        f.scheduler->advance(60.5);
        QCOMPARE(f.dayChanges(), 1);
        QCOMPARE(f.today(), QDate(2026, 3, 11));
        f.scheduler->advance(300);
        QCOMPARE(f.dayChanges(), 1);
    }

    // Notices 50 ms apart make one day change 0.1 s after the last; the three notifications
    // come in order before the fetch, and the notifications are rebuilt 3.0 s after the next
    // publication of the store or refresh request, whichever comes first, once.
    void noticesAreDebouncedAndNotificationsFollowTheFetch_data()
    {
        QTest::addColumn<bool>("requestFirst");
        QTest::newRow("publication") << false;
        QTest::newRow("refresh request") << true;
    }

    void noticesAreDebouncedAndNotificationsFollowTheFetch()
    {
        QFETCH(bool, requestFirst);
        Fixture f(berlin(2026, 3, 10, 9, 0), false);
        f.clock.set(berlin(2026, 3, 11, 0, 0, 1));
        NotificationCenter &center = NotificationCenter::defaultCenter();
        center.post(QStringLiteral("NSCalendarDayChangedNotification"));
        f.scheduler->advance(0.05);
        center.post(QStringLiteral("NSCalendarDayChangedNotification"));
        f.scheduler->advance(0.09);
        QCOMPARE(f.dayChanges(), 0);
        f.scheduler->advance(0.02);
        QCOMPARE(f.posted, (QStringList{QString(NotificationNames::RefreshWithTableRefresh),
                                        QString(NotificationNames::CurrentTodayChanged),
                                        QStringLiteral("MoveToTodayNotification")}));

        f.scheduler->advance(10);
        QCOMPARE(f.notifications->scheduled, 0);
        if (requestFirst)
            JVData::shared().viewState().requestItemsRefresh();
        else
            emit JVDB::shared().tasksPublished();
        f.scheduler->advance(2.9);
        QCOMPARE(f.notifications->scheduled, 0);
        f.scheduler->advance(0.2);
        QCOMPARE(f.notifications->scheduled, 1);
        QVERIFY(!f.notifications->clearedDelivered);

        emit JVDB::shared().tasksPublished();
        JVData::shared().viewState().requestItemsRefresh();
        f.scheduler->advance(5);
        QCOMPARE(f.notifications->scheduled, 1);
    }
};

JV_TEST_MAIN(TestDayChange)
#include "tst_daychange.moc"
