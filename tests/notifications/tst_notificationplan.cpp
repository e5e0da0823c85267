// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "NoticeFixture.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "notifications/NoticeIdentifiers.h"
#include "notifications/NotificationPlan.h"

#include <QRandomGenerator>

#include <algorithm>

using namespace jv;
using namespace jv::test;

namespace {

// Checks two steps that lead from tasks to notices: noticeCandidates picks the tasks the settings
// allow, and planNotifications turns them into timed requests, regions and one hand-over order.
// Alerts are given as offsets from this fixed moment, so no result depends on the real clock. The
// plan tests pass their settings in the input, while the candidates test writes them to the shared
// JVUser and reads them back. The order and the limits of the plan are checked by flattening it to
// lists of strings.
const QDateTime kNow = at(2026, 12, 15, 10);

// Gives a plan input in which both time notices and regions are possible. A test changes a field
// of its own copy, so a different result comes from that field alone.
NotificationPlanInput input()
{
    NotificationPlanInput in;
    in.settings.location = true;
    in.now = kNow;
    in.today = at(2026, 12, 15);
    in.soundFileName = QStringLiteral("Notify_A_5.wav");
    in.regionsUsable = true;
    return in;
}

// These identifiers carry the "ext-" prefix of the task's external identifier, while the hand-over
// steps name the task without it: the task "late" gives "ext-late" here and "time late" in
// handOver.
QStringList requestIds(const NotificationPlan &plan)
{
    QStringList ids;
    for (const NoticeRequest &request : plan.requests)
        ids.append(request.identifier);
    return ids;
}

// Puts the kind of each step before its task, so that one list comparison checks both the order
// and the mix of regions and timed notices.
QStringList handOver(const NotificationPlan &plan)
{
    QStringList steps;
    for (const NotificationPlan::Step &step : plan.handOver)
        steps.append((step.region ? QStringLiteral("region ") : QStringLiteral("time ")) +
                     step.taskIdentifier);
    return steps;
}

} // namespace

class TestNotificationPlan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }
    // The settings are shared by the whole process. Without this, the list written by one row of
    // candidates would still be set in the next row, which writes a list only when it has one.
    void cleanup()
    {
        JVUser::shared().remove(SettingsKey::notificationsLists);
        JVUser::shared().remove(SettingsKey::notificationsListsSmart);
        JVUser::shared().remove(SettingsKey::notificationsListsExclude);
    }

    // Seven candidates are not sorted by time: "late" (7200 s) stays before "early" (600 s). The
    // regions still move behind the timed notices, each group keeping its own order.
    void sevenCandidatesKeepCollectionOrder()
    {
        const QList<JVItem> candidates = {
            alertTask(QStringLiteral("late"), kNow.addSecs(7200)),
            locationTask(QStringLiteral("p1")),
            alertTask(QStringLiteral("early"), kNow.addSecs(600)),
            alertTask(QStringLiteral("middle"), kNow.addSecs(3600)),
            locationTask(QStringLiteral("p2")),
            alertTask(QStringLiteral("noon"), kNow.addSecs(5400)),
            alertTask(QStringLiteral("soon"), kNow.addSecs(60)),
        };
        const NotificationPlan plan = planNotifications(candidates, input());
        QCOMPARE(handOver(plan), (QStringList{"time late", "time early", "time middle", "time noon",
                                              "time soon", "region p1", "region p2"}));
        QCOMPARE(requestIds(plan),
                 (QStringList{"ext-late", "ext-early", "ext-middle", "ext-noon", "ext-soon"}));
    }

    // Seven regions and two alerts make nine candidates, and now the order changes: five regions,
    // then the alerts by time, then the remaining regions. "early" overtakes "late" although it
    // was added after it.
    void eightCandidatesAreSortedWithEarlyRegionsFirst()
    {
        QList<JVItem> candidates;
        for (int i = 0; i < 7; ++i)
            candidates.append(locationTask(QStringLiteral("p%1").arg(i)));
        candidates.append(alertTask(QStringLiteral("late"), kNow.addSecs(7200)));
        candidates.append(alertTask(QStringLiteral("early"), kNow.addSecs(600)));
        const NotificationPlan plan = planNotifications(candidates, input());
        QCOMPARE(handOver(plan),
                 (QStringList{"region p0", "region p1", "region p2", "region p3", "region p4",
                              "time early", "time late", "region p5", "region p6"}));
        QCOMPARE(requestIds(plan), (QStringList{"ext-early", "ext-late"}));
    }

    void hundredTasksGiveTheEarliest62()
    {
        QList<int> minutes;
        for (int i = 1; i <= 100; ++i)
            minutes.append(i * 7);
        // The fixed seed makes the generator give the same numbers on each run, so a failure can
        // be repeated. The shuffle ensures that the earliest alerts are found by time and not by
        // position.
        QRandomGenerator shuffler(7);
        std::shuffle(minutes.begin(), minutes.end(), shuffler);
        QList<JVItem> candidates;
        for (int m : minutes)
            candidates.append(alertTask(QStringLiteral("t%1").arg(m), kNow.addSecs(m * 60)));
        const NotificationPlan plan = planNotifications(candidates, input());
        QCOMPARE(plan.noticeCount, 62);
        QCOMPARE(plan.requests.size(), 62);
        // The alerts lie 7, 14, 21 and so on up to 700 minutes ahead. The 62 earliest end at 62 *
        // 7 = 434, so "ext-t434" is the last request and t441 is the first task left out.
        for (int i = 0; i < 62; ++i)
            QCOMPARE(plan.requests.at(i).identifier, QStringLiteral("ext-t%1").arg((i + 1) * 7));
    }

    void twentyFiveLocationTasksGiveTwentyRegions()
    {
        QList<JVItem> candidates;
        // The proximity alternates between 1 and 2, so the region identifiers end in different
        // marks. That is why the check below compares only their beginning.
        for (int i = 0; i < 25; ++i)
            candidates.append(locationTask(QStringLiteral("p%1").arg(i), 1 + i % 2));
        candidates.append(alertTask(QStringLiteral("t"), kNow.addSecs(600)));
        const NotificationPlan plan = planNotifications(candidates, input());
        QCOMPARE(plan.regions.size(), 20);
        for (int i = 0; i < 20; ++i)
            QVERIFY(plan.regions.at(i).identifier.startsWith(QStringLiteral("p%1").arg(i)));
        // The alert stands at index 5, behind five regions, even though the plan holds twenty of
        // them.
        QCOMPARE(plan.handOver.at(5).taskIdentifier, QStringLiteral("t"));
        for (int i = 0; i < 5; ++i)
            QVERIFY(plan.handOver.at(i).region);
    }

    // Either switch alone is enough to drop the regions. The last check shows that the same task
    // does give a region when both are on, so the empty results are not due to the task.
    void regionsNeedLocationOnAndUsable()
    {
        const QList<JVItem> candidates = {locationTask(QStringLiteral("p"))};
        NotificationPlanInput off = input();
        off.settings.location = false;
        QVERIFY(planNotifications(candidates, off).regions.isEmpty());
        NotificationPlanInput unusable = input();
        unusable.regionsUsable = false;
        QVERIFY(planNotifications(candidates, unusable).regions.isEmpty());
        QCOMPARE(planNotifications(candidates, input()).regions.size(), 1);
    }

    void horizonAndAutoSnooze_data()
    {
        QTest::addColumn<qint64>("alertOffset");
        QTest::addColumn<bool>("counted");
        QTest::addColumn<bool>("requested");
        // 2700000 s are 31 days and 6 hours. This row lies an hour beyond that and the next one a
        // minute before it.
        QTest::newRow("31 d 7 h ahead") << qint64(2700000 + 3600) << false << false;
        QTest::newRow("within the horizon") << qint64(2700000 - 60) << true << true;
        // An alert in the past can still count without giving a request. With the autoSnooze
        // values set below, its window is still open after 25 minutes and closed after 31.
        QTest::newRow("25 min ago, window open") << qint64(-25 * 60) << true << false;
        QTest::newRow("31 min ago, window closed") << qint64(-31 * 60) << false << false;
    }
    void horizonAndAutoSnooze()
    {
        QFETCH(qint64, alertOffset);
        QFETCH(bool, counted);
        QFETCH(bool, requested);
        NotificationPlanInput in = input();
        in.settings.autoSnooze = {false, 10, 3};
        const NotificationPlan plan =
            planNotifications({alertTask(QStringLiteral("a"), kNow.addSecs(alertOffset))}, in);
        QCOMPARE(plan.noticeCount, counted ? 1 : 0);
        QCOMPARE(plan.requests.size(), requested ? 1 : 0);
    }

    void requestFiresAtTheAlert()
    {
        // The 17 odd seconds would expose a trigger that rounds to the minute.
        const QDateTime alert = kNow.addSecs(3600 + 17);
        const NotificationPlan plan =
            planNotifications({alertTask(QStringLiteral("a"), alert)}, input());
        QCOMPARE(plan.requests.size(), 1);
        // A trigger without a next date gives an invalid QDateTime here, which differs from the
        // alert and fails the comparison.
        QCOMPARE(plan.requests.first().trigger.nextFireDate(kNow).value_or(QDateTime()), alert);
        QCOMPARE(plan.requests.first().sound, QStringLiteral("Notify_A_5.wav"));
    }

    void candidates_data()
    {
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<bool>("exclude");
        QTest::addColumn<QString>("smart");
        QTest::addColumn<QStringList>("chosen");
        QTest::newRow("every list")
            << QStringList() << false << QString() << QStringList{"a1", "b1", "both"};
        QTest::newRow("only A") << QStringList{"A"} << false << QString()
                                << QStringList{"a1", "both"};
        QTest::newRow("all but A") << QStringList{"A"} << true << QString() << QStringList{"b1"};
        // List A is set as well, yet a1 and both are absent: with a smart list the candidates come
        // from its tasks alone.
        QTest::newRow("smart list wins")
            << QStringList{"A"} << false << QStringLiteral("S") << QStringList{"s1"};
    }
    void candidates()
    {
        QFETCH(QStringList, lists);
        QFETCH(bool, exclude);
        QFETCH(QString, smart);
        QFETCH(QStringList, chosen);
        JVUser &user = JVUser::shared();
        if (!lists.isEmpty())
            user.setValue(SettingsKey::notificationsLists, lists);
        if (!smart.isEmpty())
            user.setValue(SettingsKey::notificationsListsSmart, smart);
        user.setValue(SettingsKey::notificationsListsExclude, exclude);

        JVItem a1 = alertTask(QStringLiteral("a1"), kNow.addSecs(60));
        a1.calendarJVIdentifier = QStringLiteral("A");
        JVItem b1 = alertTask(QStringLiteral("b1"), kNow.addSecs(60));
        b1.calendarJVIdentifier = QStringLiteral("B");
        // Qualifies by its alarm and by its place, but must appear once in the result.
        JVItem both = locationTask(QStringLiteral("both"));
        both.hasTimeAlarm = true;
        both.alertInt = a1.alertInt;
        both.calendarJVIdentifier = QStringLiteral("A");
        // This task and the next two each miss one condition: not completed, not a future
        // recurrence, and having a time alarm. Their alerts are otherwise like that of a1.
        JVItem done = alertTask(QStringLiteral("done"), kNow.addSecs(60));
        done.isCompleted = true;
        JVItem future = alertTask(QStringLiteral("future"), kNow.addSecs(60));
        future.isFutureRecurring = true;
        JVItem plain = alertTask(QStringLiteral("plain"), kNow.addSecs(60));
        plain.hasTimeAlarm = false;
        // The completed task is in the smart list too, which shows that its tasks are filtered
        // like the others.
        const QList<JVItem> smartTasks = {alertTask(QStringLiteral("s1"), kNow.addSecs(60)), done};

        const QList<JVItem> found = noticeCandidates(
            NotificationSettings::read(), {a1, b1, both, done, future, plain}, smartTasks);
        QStringList ids;
        for (const JVItem &task : found)
            ids.append(task.identifier);
        QCOMPARE(ids, chosen);
    }

    // The missing optional stands for a smart list that cannot be found. The result is then empty
    // and does not fall back to the other tasks.
    void unknownSmartListHasNoCandidates()
    {
        NotificationSettings settings;
        settings.smartList = QStringLiteral("gone");
        QVERIFY(noticeCandidates(settings, {alertTask(QStringLiteral("a"), kNow)}, std::nullopt)
                    .isEmpty());
    }

    // One task with both an alarm and a place gives a request and a region; neither replaces the
    // other.
    void taskInBothListsIsNoticeAndRegion()
    {
        JVItem both = locationTask(QStringLiteral("both"));
        both.hasTimeAlarm = true;
        both.alertInt = toReferenceSeconds(kNow.addSecs(600));
        const NotificationPlan plan = planNotifications({both}, input());
        QCOMPARE(plan.requests.size(), 1);
        QCOMPARE(plan.regions.size(), 1);
    }
};

JV_TEST_MAIN(TestNotificationPlan)
#include "tst_notificationplan.moc"
