// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "FakeDelivery.h"
#include "platform/Clock.h"
#include "platform/notices/LocalNotices.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace jv;
using namespace jv::test;

namespace {

// Builds a time in the local time zone on the given day of December 2026, so at(15, 9, 59) is
// 09:59 on the 15th. Leaving out the minute gives the full hour.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute));
}

// Builds the same request from the same two arguments, with nothing random or taken from the
// clock. Tests rely on this: they rebuild a request and compare it with one that was stored,
// reloaded or sent with a signal. The uuid is the identifier in lower case, so "A" carries "a".
NoticeRequest once(const QString &identifier, const QDateTime &moment)
{
    NoticeRequest request;
    request.identifier = identifier;
    request.title = QStringLiteral("Title ") + identifier;
    request.body = QStringLiteral("Body");
    request.categoryIdentifier = QStringLiteral("taskCategory");
    request.userInfo.insert(QStringLiteral("uuid"), identifier.toLower());
    request.trigger = NoticeTrigger::once(moment);
    return request;
}

// Keyed by the category that once() puts in its requests. The first string of each button is the
// one passed to press(); "snoozeAction3" is absent here, which answersComeFromOurStoredRequest()
// depends on.
const QHash<QString, QList<NoticeButton>> kCategories{
    {QStringLiteral("taskCategory"),
     {{QStringLiteral("completeAction"), QStringLiteral("Completed")},
      {QStringLiteral("snoozeAction1"), QStringLiteral("Snooze (10 Minutes)")}}}};

} // namespace

// Each test fixes the clock before it creates a LocalNotices, then moves time by hand and calls
// checkDue() itself; no test runs the event loop. Where a FakeDelivery is used, it is declared
// before the LocalNotices that points to it, so it is destroyed after it.
class TestLocalNotices : public QObject
{
    Q_OBJECT

private slots:
    void dueNoticesAreDeliveredOnTime()
    {
        ScopedManualClock clock(at(15, 9));
        QTemporaryDir folder;
        FakeDelivery delivery;
        LocalNotices notices(folder.path(), &delivery);
        notices.setCategories(kCategories);
        QSignalSpy delivered(&notices, &LocalNotices::delivered);
        notices.add(once(QStringLiteral("A"), at(15, 10)));
        notices.add(once(QStringLiteral("B"), at(15, 11)));
        // value_or() turns a missing due time into an invalid QDateTime, so the comparison fails
        // instead of reading an empty optional.
        QCOMPARE(notices.nextDue().value_or(QDateTime()), at(15, 10));

        // One minute early must show nothing, while the exact minute must fire: the due time
        // itself counts as due.
        clock.set(at(15, 9, 59));
        notices.checkDue();
        QVERIFY(delivery.shown.isEmpty());
        clock.set(at(15, 10));
        notices.checkDue();
        QCOMPARE(delivery.shown.size(), 1);
        QCOMPARE(delivery.shown.first().request.identifier, QStringLiteral("A"));
        QCOMPARE(delivery.shown.first().buttons, kCategories.value(QStringLiteral("taskCategory")));
        QCOMPARE(delivered.size(), 1);
        // A has moved from pending to delivered and B still waits, so the next due time advances
        // from 10:00 to 11:00.
        QCOMPARE(notices.pendingRequests().size(), 1);
        QCOMPARE(notices.deliveredNotices().size(), 1);
        QCOMPARE(notices.nextDue().value_or(QDateTime()), at(15, 11));
    }

    void sameIdentifierReplaces()
    {
        ScopedManualClock clock(at(15, 9));
        QTemporaryDir folder;
        FakeDelivery delivery;
        LocalNotices notices(folder.path(), &delivery);
        notices.add(once(QStringLiteral("A"), at(15, 10)));
        NoticeRequest later = once(QStringLiteral("A"), at(15, 12));
        later.title = QStringLiteral("moved");
        notices.add(later);
        // Whole requests are compared, so both the new title and the new 12:00 trigger must have
        // replaced the first ones.
        QCOMPARE(notices.pendingRequests(), QList<NoticeRequest>{later});

        // A delivery of the same identifier takes the place of the one shown.
        clock.set(at(15, 12));
        notices.checkDue();
        // A is pending again while its first delivery is still listed. Firing at 13:00 hands over
        // a second notice that names the first one's id in replaces, so two were shown but one
        // remains delivered.
        notices.add(once(QStringLiteral("A"), at(15, 13)));
        clock.set(at(15, 13));
        notices.checkDue();
        QCOMPARE(delivery.shown.size(), 2);
        QCOMPARE(delivery.shown.at(1).replaces, delivery.shown.at(0).id);
        QCOMPARE(notices.deliveredNotices().size(), 1);
    }

    void pastOneOffNeverFires()
    {
        ScopedManualClock clock(at(15, 9));
        QTemporaryDir folder;
        FakeDelivery delivery;
        LocalNotices notices(folder.path(), &delivery);
        notices.add(once(QStringLiteral("A"), at(15, 10)));
        // 08:00 is already past at 09:00. The request is not queued, yet it still displaces the
        // pending 10:00 one with the same identifier.
        notices.add(once(QStringLiteral("A"), at(15, 8)));
        QVERIFY(notices.pendingRequests().isEmpty());
        // Later than both times, so the 10:00 request would fire here if it had survived the
        // second add.
        clock.set(at(16, 9));
        notices.checkDue();
        QVERIFY(delivery.shown.isEmpty());
    }

    void dailyTriggerFiresEveryDay()
    {
        ScopedManualClock clock(at(15, 6));
        QTemporaryDir folder;
        FakeDelivery delivery;
        LocalNotices notices(folder.path(), &delivery);
        NoticeRequest start;
        start.identifier = QStringLiteral("jorvane.today.start");
        start.body = QStringLiteral("Start the day");
        start.trigger = NoticeTrigger::daily(QTime(7, 30));
        notices.add(start);
        QCOMPARE(notices.nextDue().value_or(QDateTime()), at(15, 7, 30));
        clock.set(at(15, 7, 30));
        notices.checkDue();
        QCOMPARE(delivery.shown.size(), 1);
        // Unlike a one-off, a daily request stays pending after it fires and only its due time
        // moves on.
        QCOMPARE(notices.pendingRequests().size(), 1);
        QCOMPARE(notices.nextDue().value_or(QDateTime()), at(16, 7, 30));
        // A machine asleep over two mornings shows the notice once when it wakes.
        clock.set(at(18, 9));
        // The 07:30 times of the 16th, 17th and 18th have all passed, yet the count rises only
        // from 1 to 2. At 09:00 on the 18th the next due time is the 19th, so the missed days are
        // not made up.
        notices.checkDue();
        QCOMPARE(delivery.shown.size(), 2);
        QCOMPARE(notices.nextDue().value_or(QDateTime()), at(19, 7, 30));
    }

    void pendingAndDeliveredSurviveARestart()
    {
        ScopedManualClock clock(at(15, 9));
        QTemporaryDir folder;
        FakeDelivery delivery;
        {
            // The inner scope destroys this object before the next one reads the same folder, so
            // what the second knows can only come from the file.
            LocalNotices notices(folder.path(), &delivery);
            notices.add(once(QStringLiteral("A"), at(15, 10)));
            notices.add(once(QStringLiteral("B"), at(15, 11)));
            clock.set(at(15, 10));
            notices.checkDue();
        }
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("notices.json"))));
        LocalNotices again(folder.path(), &delivery);
        QCOMPARE(again.pendingRequests(),
                 QList<NoticeRequest>{once(QStringLiteral("B"), at(15, 11))});
        QCOMPARE(again.deliveredNotices().size(), 1);
        QCOMPARE(again.deliveredNotices().first().request, once(QStringLiteral("A"), at(15, 10)));
        // The id given at delivery must be stored too, as it is what ties the reloaded notice to
        // the one on screen.
        QCOMPARE(again.deliveredNotices().first().serverId, delivery.shown.first().id);
    }

    void unreadableFileStartsEmpty()
    {
        ScopedManualClock clock(at(15, 9));
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("notices.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The closing brace is absent, so the text as a whole is not valid JSON, and the entries
        // in it have the wrong types as well.
        file.write("{\"pending\": [ {\"request\": 12}, \"x\" ], \"delivered\": 5");
        file.close();
        FakeDelivery delivery;
        LocalNotices notices(folder.path(), &delivery);
        QVERIFY(notices.pendingRequests().isEmpty());
        notices.add(once(QStringLiteral("A"), at(15, 10)));
        // Reads the folder while the first object is still alive, which shows that add() itself
        // replaced the bad file, without waiting for destruction.
        QCOMPARE(LocalNotices(folder.path(), nullptr).pendingRequests().size(), 1);
    }

    void answersComeFromOurStoredRequest()
    {
        ScopedManualClock clock(at(15, 9));
        QTemporaryDir folder;
        FakeDelivery delivery;
        LocalNotices notices(folder.path(), &delivery);
        notices.setCategories(kCategories);
        QSignalSpy responded(&notices, &LocalNotices::responded);
        notices.add(once(QStringLiteral("A"), at(15, 10)));
        clock.set(at(15, 10));
        notices.checkDue();
        const quint32 id = delivery.shown.first().id;

        delivery.press(id + 100, QStringLiteral("snoozeAction1")); // not a notice we showed
        delivery.press(id, QStringLiteral("snoozeAction3"));       // a button it does not have
        // Neither press may emit: the first has an unknown id, the second a known id with an
        // action outside the notice's category.
        QCOMPARE(responded.size(), 0);
        delivery.press(id, QStringLiteral("snoozeAction1"));
        QCOMPARE(responded.size(), 1);
        QCOMPARE(responded.first().at(0).value<NoticeRequest>(),
                 once(QStringLiteral("A"), at(15, 10)));
        QCOMPARE(responded.first().at(1).toString(), QStringLiteral("snoozeAction1"));
        // "default" is accepted although no category lists it, and an earlier answer does not stop
        // the same notice from being answered again.
        delivery.press(id, QStringLiteral("default"));
        QCOMPARE(responded.size(), 2);
    }

    void removingDeliveredClosesThem()
    {
        ScopedManualClock clock(at(15, 9));
        QTemporaryDir folder;
        FakeDelivery delivery;
        LocalNotices notices(folder.path(), &delivery);
        notices.add(once(QStringLiteral("A"), at(15, 10)));
        notices.add(once(QStringLiteral("B"), at(15, 10)));
        clock.set(at(15, 10));
        notices.checkDue();
        notices.removeDelivered({QStringLiteral("A")});
        // Both notices fall due at 10:00. The check takes the first one shown to be A, which was
        // added first, and expects B to stay open.
        QCOMPARE(delivery.closedIds, QList<quint32>{delivery.shown.first().id});
        QCOMPARE(notices.deliveredNotices().size(), 1);
        notices.removeAllDelivered();
        QVERIFY(notices.deliveredNotices().isEmpty());
    }

    void longWaitsAreCut()
    {
        ScopedManualClock clock(at(1, 9));
        QTemporaryDir folder;
        LocalNotices notices(folder.path(), nullptr);
        // From 1 December to 1 February is 62 days, or 5,356,800,000 ms, more than a 32-bit int
        // can hold (about 24.8 days). nextDue() must still report the full date, however the wait
        // is divided.
        notices.add(once(QStringLiteral("far"), QDateTime(QDate(2027, 2, 1), QTime(9, 0))));
        QCOMPARE(notices.nextDue().value_or(QDateTime()),
                 QDateTime(QDate(2027, 2, 1), QTime(9, 0)));
        clock.set(QDateTime(QDate(2027, 2, 1), QTime(9, 0)));
        notices.checkDue();
        QVERIFY(notices.pendingRequests().isEmpty());
        // With a null delivery the notice is still recorded as delivered and leaves the pending
        // list.
        QCOMPARE(notices.deliveredNotices().size(), 1);
    }
};

JV_TEST_MAIN(TestLocalNotices)
#include "tst_localnotices.moc"
