// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/NewEventTimes.h"
#include "testmain/TestMain.h"

using namespace jv;

namespace {

// Checks the default range of a new event and how one end of a range moves when the other is
// edited. Rows hand NewEventTimes a target time and the current time, or a range with one end
// edited, and compare start and end; the all-day test chains its calls, so each step starts from
// the range the last one returned. The values are local times in 2027, so the rows on 28 March and
// 31 October hold only when the process runs in the Europe/Berlin zone.
QDateTime at(int month, int day, int hour, int minute)
{
    return QDateTime(QDate(2027, month, day), QTime(hour, minute));
}

} // namespace

// The default start and end of a new event and the order of start and end (Europe/Berlin).
class TestNewEventTimes : public QObject
{
    Q_OBJECT

private slots:
    void initial_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("target");
        QTest::addColumn<bool>("exactTime");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        const QDateTime morning = at(1, 12, 7, 30);
        QTest::newRow("07:30 gives 08:00")
            << morning << morning << false << at(1, 12, 8, 0) << at(1, 12, 9, 0);
        QTest::newRow("10:15 gives 11:00") << at(1, 12, 10, 15) << at(1, 12, 10, 15) << false
                                           << at(1, 12, 11, 0) << at(1, 12, 12, 0);
        QTest::newRow("23:30 gives the next day 00:00")
            << at(1, 12, 23, 30) << at(1, 12, 23, 30) << false << at(1, 13, 0, 0)
            << at(1, 13, 1, 0);
        // A target on a later day than now loses its clock time: 16:45 on the 20th becomes 08:00,
        // not 17:00.
        QTest::newRow("a future day starts at 08:00")
            << morning << at(1, 20, 16, 45) << false << at(1, 20, 8, 0) << at(1, 20, 9, 0);
        QTest::newRow("exact 14:00")
            << morning << at(1, 12, 14, 0) << true << at(1, 12, 14, 0) << at(1, 12, 15, 0);
        // 02:00 to 03:00 does not exist on 28 March 2027 in Berlin.
        QTest::newRow("the night the clocks go forward starts at 08:00")
            << at(3, 28, 1, 40) << at(3, 28, 1, 40) << false << at(3, 28, 8, 0) << at(3, 28, 9, 0);
        // One hour after 01:30 is 03:30 on the clock, as 02:00 to 03:00 is skipped that night.
        QTest::newRow("exact 01:30 ends an hour later across the change")
            << morning << at(3, 28, 1, 30) << true << at(3, 28, 1, 30) << at(3, 28, 3, 30);
        // 02:30 occurs twice on this night. Adding 3600 seconds names the one an hour after 01:30,
        // which a plain clock time could not tell from the other.
        QTest::newRow("exact 01:30 on the day the clocks go back")
            << morning << at(10, 31, 1, 30) << true << at(10, 31, 1, 30)
            << at(10, 31, 1, 30).addSecs(3600);
    }
    void initial()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, target);
        QFETCH(bool, exactTime);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        const NewEventTimes::Range range = NewEventTimes::initial(target, false, exactTime, now);
        QCOMPARE(range.start, start);
        QCOMPARE(range.end, end);
        // Counted in elapsed seconds, the length is one hour in each row, even where the clock
        // times lie two hours apart.
        QCOMPARE(range.end.toSecsSinceEpoch() - range.start.toSecsSinceEpoch(), 3600);
        QVERIFY(!range.allDay);
    }

    void allDay()
    {
        const QDateTime day(QDate(2027, 1, 20), QTime(0, 0));
        NewEventTimes::Range range = NewEventTimes::initial(day, true, false, at(1, 12, 7, 30));
        QCOMPARE(range.start, day);
        QCOMPARE(range.end, day);
        QVERIFY(range.allDay);
        // Switching all-day off gives the empty range an hour, 00:00 to 01:00. Switching it on
        // again keeps that end and does not pull it back to the start.
        range = NewEventTimes::allDayChanged(range, false);
        QCOMPARE(range.end, day.addSecs(3600));
        range = NewEventTimes::allDayChanged(range, true);
        QCOMPARE(range.start, day);
        QCOMPARE(range.end, day.addSecs(3600));
    }

    void order_data()
    {
        QTest::addColumn<bool>("startEdited");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDateTime>("newStart");
        QTest::addColumn<QDateTime>("newEnd");
        QTest::newRow("start after the end")
            << true << at(2, 3, 15, 0) << at(2, 3, 11, 0) << at(2, 3, 15, 0) << at(2, 3, 16, 0);
        QTest::newRow("start before the end stays")
            << true << at(2, 3, 9, 0) << at(2, 3, 11, 0) << at(2, 3, 9, 0) << at(2, 3, 11, 0);
        // The edited end stays and the start moves to an hour before it: 07:45 gives 06:45.
        QTest::newRow("end before the start")
            << false << at(2, 3, 10, 0) << at(2, 3, 7, 45) << at(2, 3, 6, 45) << at(2, 3, 7, 45);
        // An empty range counts as out of order too, so the start moves back to 09:00.
        QTest::newRow("end equal to the start")
            << false << at(2, 3, 10, 0) << at(2, 3, 10, 0) << at(2, 3, 9, 0) << at(2, 3, 10, 0);
        QTest::newRow("end before the start, across the change")
            << false << at(3, 28, 5, 0) << at(3, 28, 3, 15) << at(3, 28, 1, 15) << at(3, 28, 3, 15);
    }
    void order()
    {
        QFETCH(bool, startEdited);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QDateTime, newStart);
        QFETCH(QDateTime, newEnd);
        NewEventTimes::Range range{start, end, false};
        // The side just edited is kept; the other one gives way.
        range = startEdited ? NewEventTimes::startChanged(range) : NewEventTimes::endChanged(range);
        QCOMPARE(range.start, newStart);
        QCOMPARE(range.end, newEnd);
    }
};

JV_TEST_MAIN(TestNewEventTimes)
#include "tst_neweventtimes.moc"
