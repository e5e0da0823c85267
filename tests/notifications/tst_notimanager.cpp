// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "actions/ActionTestSupport.h"
#include "itemstore/AppLifecycleServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "notifications/LocalNotificationServices.h"
#include "notifications/NotiManager.h"
#include "notifications/RegionMonitor.h"
#include "notifier/NotifierService.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "platform/notices/FakeDelivery.h"
#include "platform/notices/LocalNotices.h"
#include "platform/notices/NoticeAnswers.h"

#include <QTemporaryDir>

using namespace jv;
using namespace jv::test;

namespace {

// Runs NotiManager over a fixture store, with a clock the tests set and a fake delivery that
// records what is shown. The usual path is a rebuild that fills the pending requests, a move of
// the clock, checkDue to deliver what is due, and a press on a shown notice, whose answer goes
// back to the manager and changes the task. The session is then advanced before the stored file or
// the number of commits is read. Other tests go through NotifierService, LocalNotificationServices
// or RegionMonitor to cover launch, merged rebuilds and arrivals. This helper sorts the
// identifiers, so comparisons don't depend on the order in which requests are kept.
QStringList pendingIds(const LocalNotices &notices)
{
    QStringList ids;
    for (const NoticeRequest &request : notices.pendingRequests())
        ids.append(request.identifier);
    ids.sort();
    return ids;
}

// The application's notices over the fixture store: "Buy milk" (alert Monday 10:00, due 10:30)
// and "Water plants" (weekly on Monday, alert 08:00, due 08:30).
struct Notices
{
    explicit Notices(ActionSession &session)
        : s(session)
        , notices(folder.path(), &delivery)
    {
        manager = std::make_unique<NotiManager>(notices);
    }

    // Delivers what is due at `moment` and answers the notice of `identifier` with `action`.
    void answerAt(const QDateTime &moment, const QString &identifier, const QString &action)
    {
        // The clock must move before checkDue, which otherwise finds the notice not yet due.
        s.clock().set(moment);
        notices.checkDue();
        for (const FakeDelivery::Shown &shown : std::as_const(delivery.shown)) {
            if (shown.request.identifier == identifier) {
                // The delivery knows a notice by its own id, so the request identifier has to be
                // looked up first. The loop ends right after the press, because the answer may
                // change the list it runs over.
                delivery.press(shown.id, action);
                return;
            }
        }
        // QFAIL records the failure and returns from this helper, so the calling test goes on with
        // its next statement.
        QFAIL("the notice was not delivered");
    }

    ActionSession &s;
    // The order of these members matters. LocalNotices is built from the folder and the delivery,
    // and the manager refers to LocalNotices, so each must exist before the next and be destroyed
    // after it.
    QTemporaryDir folder;
    FakeDelivery delivery;
    LocalNotices notices;
    std::unique_ptr<NotiManager> manager;
};

} // namespace

class TestNotiManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }
    // These settings outlive a test because JVUser is shared. If notifications stayed false, the
    // next rebuild would schedule none of the tasks' notices.
    void cleanup()
    {
        JVUser::shared().remove(SettingsKey::todayNotificationsStart);
        JVUser::shared().remove(SettingsKey::notifications);
        JVUser::shared().remove(SettingsKey::notificationsLocation);
    }

    void rebuildSchedulesTheStoresTasks()
    {
        ActionSession s(sundayMorning());
        Notices n(s);
        n.manager->scheduleNotifications(false);
        QCOMPARE(pendingIds(n.notices), (QStringList{"task-milk", "task-plants", "task-plants6"}));
        QCOMPARE(n.manager->currentNotificationsCount(), 3);
        // The earliest alert is that of "Water plants" on Monday at 08:00, two hours before "Buy
        // milk".
        QCOMPARE(n.notices.nextDue().value_or(QDateTime()), localTime(2026, 3, 16, 8, 0));

        // The next rebuild replaces everything; switched off, only the day notices remain.
        JVUser::shared().setValue(SettingsKey::todayNotificationsStart, QStringLiteral("07:30"));
        n.manager->scheduleNotifications(false);
        QCOMPARE(pendingIds(n.notices),
                 (QStringList{"jorvane.today.start", "task-milk", "task-plants", "task-plants6"}));
        // The day notice has its own setting and survives switching the notices off, while the
        // three task notices go.
        n.manager->removeScheduledNotifications(true);
        JVUser::shared().setValue(SettingsKey::notifications, false);
        n.manager->scheduleNotifications(false);
        QCOMPARE(pendingIds(n.notices), QStringList{"jorvane.today.start"});
        const NoticeRequest start = n.notices.pendingRequests().first();
        // The trigger repeats daily and holds a time of day, not the date of the next morning.
        QCOMPARE(start.trigger.kind, NoticeTrigger::Kind::Daily);
        QCOMPARE(start.trigger.time, QTime(7, 30));
    }

    // The alert was at 10:00 and the click comes at 10:02. The new alarm is 10:12, ten minutes
    // after the click; counted from the alert it would be 10:10. The file holds the same moment in
    // UTC, 09:12.
    void snoozeMovesTheAlarmFromTheClick()
    {
        ActionSession s(sundayMorning());
        Notices n(s);
        n.manager->scheduleNotifications(false);
        n.answerAt(localTime(2026, 3, 16, 10, 2), QStringLiteral("task-milk"),
                   QStringLiteral("snoozeAction1"));
        s.advance(4.0);
        QCOMPARE(s.task(QStringLiteral("Buy milk")).alertInt,
                 toReferenceSeconds(localTime(2026, 3, 16, 10, 12)));
        QVERIFY(s.inboxFile("UID:task-milk").contains("20260316T091200Z"));
    }

    void answersOfOthersChangeNothing()
    {
        ActionSession s(sundayMorning());
        Notices n(s);
        n.manager->scheduleNotifications(false);
        s.clock().set(localTime(2026, 3, 16, 10, 2));
        // The notice of "Buy milk" is on show when the foreign answers arrive, so an answer
        // handled without regard to its id would have a task to change.
        n.notices.checkDue();
        const QByteArray before = s.inboxFile("UID:task-milk");
        n.delivery.press(999, QStringLiteral("snoozeAction1"));
        n.delivery.press(999, QStringLiteral("completeAction"));
        s.advance(4.0);
        QCOMPARE(s.inboxFile("UID:task-milk"), before);
        // Comparing the file alone would miss a commit that writes the same bytes again.
        QCOMPARE(s.store->commits, 0);
    }

    // At 11:30 the task is an hour past its due time of 10:30. The counterpart is
    // completeLeavesARepeatingTaskNotYetDue, where the same action changes nothing.
    void completeActionCompletesAnOverdueTask()
    {
        ActionSession s(sundayMorning());
        Notices n(s);
        n.manager->scheduleNotifications(false);
        n.answerAt(localTime(2026, 3, 16, 11, 30), QStringLiteral("task-milk"),
                   QStringLiteral("completeAction"));
        s.advance(4.0);
        QCOMPARE(itemLine(s.inboxFile("UID:task-milk"), QStringLiteral("STATUS")),
                 QStringLiteral("STATUS:COMPLETED"));
    }

    void anAnswerToTheNotifierCompletesTheTaskOnceAfterTheStart()
    {
        ActionSession s(sundayMorning());
        QTemporaryDir folder;
        {
            // The application schedules its notices and ends.
            FakeDelivery none;
            // Leaving this block destroys the objects, so what the notifier knows about the
            // notices comes from the folder alone.
            LocalNotices notices(folder.path(), &none);
            NotiManager(notices).scheduleNotifications(false);
        }
        FakeDelivery server;
        int starts = 0;
        NotifierService notifier(
            folder.path(), &server, [] { return false; },
            [&starts] {
                ++starts;
                return true;
            });
        s.clock().set(localTime(2026, 3, 16, 11, 30));
        notifier.check();
        // At 11:30 the 08:00 notice of "Water plants" is past as well, so the notice is searched
        // for by its identifier and not taken by position.
        const auto shown = std::find_if(server.shown.cbegin(), server.shown.cend(),
                                        [](const FakeDelivery::Shown &notice) {
                                            return notice.request.identifier == "task-milk";
                                        });
        // Must come before the press below, which would otherwise dereference the end iterator.
        QVERIFY(shown != server.shown.cend());
        server.press(shown->id, QStringLiteral("completeAction"));
        QCOMPARE(starts, 1);
        // The notifier passes the answer on and leaves the store alone; the task changes when the
        // application handles the answer.
        QCOMPARE(s.store->commits, 0);

        // The started application takes the answer at launch and handles it after the fetch.
        FakeDelivery delivery;
        LocalNotices notices(folder.path(), &delivery);
        NotiManager manager(notices);
        manager.setLaunchAnswers(NoticeAnswers::take(folder.path()));
        // Taking the answers also removes them, so a second launch would not handle them again.
        QVERIFY(NoticeAnswers::take(folder.path()).isEmpty());
        // Called twice on purpose: the single commit checked below shows that the second call
        // finds nothing left to answer.
        manager.answerLaunchNotices();
        manager.answerLaunchNotices();
        s.advance(4.0);
        QCOMPARE(itemLine(s.inboxFile("UID:task-milk"), QStringLiteral("STATUS")),
                 QStringLiteral("STATUS:COMPLETED"));
        QCOMPARE(s.store->commits, 1);
    }

    // At launch the program takes the notifier's answers (once) and answers them after the
    // first publication of the store or refresh request of the view state; a click on a day
    // notice opens the Today page.
    void theLaunchTakesTheAnswersAndADayNoticeOpensTheTodayPage_data()
    {
        QTest::addColumn<bool>("byRequest");
        QTest::newRow("publication") << false;
        QTest::newRow("refresh request") << true;
    }

    void theLaunchTakesTheAnswersAndADayNoticeOpensTheTodayPage()
    {
        QFETCH(bool, byRequest);
        ActionSession s(sundayMorning());
        NoticeRequest day;
        day.identifier = QStringLiteral("jorvane.today.start");
        // A day notice carries "today" in its user info, where the notice of a task carries
        // "uuid".
        day.userInfo.insert(QStringLiteral("today"), QStringLiteral("start"));
        // The answer is stored before the services start, in the folder they read themselves, just
        // as a notifier would leave it.
        QVERIFY(NoticeAnswers::add(Paths::appGroupFolder(),
                                   {day, QStringLiteral("default"), s.clock().now()}));
        LocalNotificationServices services;
        int pages = 0;
        services.startNotifications([&pages] { ++pages; });
        // The answer is already taken but not yet handled: the page stays closed until the store
        // publishes or a refresh is requested.
        QVERIFY(NoticeAnswers::take(Paths::appGroupFolder()).isEmpty());
        QCOMPARE(pages, 0);
        const auto publication = [] { emit JVDB::shared().tasksPublished(); };
        const auto request = [] { JVData::shared().viewState().requestItemsRefresh(); };
        if (byRequest)
            request();
        else
            publication();
        QCOMPARE(pages, 1);
        // Whichever signal came first, neither may open the page again.
        publication();
        request();
        QCOMPARE(pages, 1);
        // The limit of one applies to the launch answers. A later click goes directly to
        // handleResponse and opens the page again.
        services.manager().handleResponse(day, QStringLiteral("default"));
        QCOMPARE(pages, 2);
    }

    // Every rebuild asks for a new count of the launcher badge, with the notices switched on
    // or off.
    void everyRebuildRecountsTheBadge()
    {
        struct BadgeRequests : DefaultAppLifecycleServices
        {
            // Must be set before a rebuild runs, since setupAppIconBadge writes through it
            // unchecked.
            int *count = nullptr;
            void setupAppIconBadge() override { ++*count; }
        };
        int requests = 0;
        auto recording = std::make_shared<BadgeRequests>();
        recording->count = &requests;
        AppLifecycleServices::install(recording);
        ActionSession s(sundayMorning());
        Notices n(s);
        n.manager->scheduleNotifications(false);
        QCOMPARE(requests, 1);
        JVUser::shared().setValue(SettingsKey::notifications, false);
        n.manager->scheduleNotifications(true);
        QCOMPARE(requests, 2);
        // Takes the recorder out again, because its pointer leads to a local variable of this
        // test.
        AppLifecycleServices::install(nullptr);
    }

    // The requests of a moment (a publication of the store or a refresh request of the view
    // state, the end of the refresh, a setting) give one rebuild, a moment later; one still
    // owed when the program ends is made at once, with the delivered notices cleared when any
    // request asked for it.
    void theRequestsOfAMomentGiveOneRebuildAfterIt()
    {
        ActionSession s(sundayMorning());
        LocalNotificationServices services;
        int rebuilds = 0;
        // A rebuild emits regionsChanged once, even without regions, so the signal serves as a
        // counter.
        QObject::connect(&services.manager(), &NotiManager::regionsChanged,
                         [&rebuilds] { ++rebuilds; });
        emit JVDB::shared().tasksPublished();
        services.scheduleNotifications(false);
        services.scheduleNotifications(false);
        // Delivering the posted events is not enough to start the rebuild: it waits for its
        // moment, so that later requests can still join it.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(rebuilds, 0);
        QTRY_COMPARE(rebuilds, 1);
        QCOMPARE(pendingIds(services.notices()),
                 (QStringList{"task-milk", "task-plants", "task-plants6"}));

        NoticeRequest shown;
        shown.identifier = QStringLiteral("shown-before");
        shown.trigger = NoticeTrigger::once(s.clock().now().addSecs(60));
        // Shown at once although its trigger lies 60 s ahead, which gives the next rebuild a
        // delivered notice to clear.
        services.notices().deliverNow(shown);
        QCOMPARE(services.notices().deliveredNotices().size(), 1);
        // The order matters: the later request with false must not cancel the clearing asked for
        // by the first.
        services.scheduleNotifications(true);
        services.scheduleNotifications(false);
        services.finishScheduling();
        QCOMPARE(rebuilds, 2);
        QVERIFY(services.notices().deliveredNotices().isEmpty());
        // Waits twice the rebuild delay to show that finishScheduling also settled the pending
        // wait, and no third rebuild follows.
        QTest::qWait(2 * LocalNotificationServices::kRebuildWaitMs);
        QCOMPARE(rebuilds, 2);
    }

    void completeLeavesARepeatingTaskNotYetDue()
    {
        ActionSession s(sundayMorning());
        Notices n(s);
        NoticeRequest request;
        request.identifier = QStringLiteral("task-plants");
        // The response finds its task through this internal identifier, not through the external
        // one in request.identifier.
        request.userInfo.insert(QStringLiteral("uuid"),
                                s.task(QStringLiteral("Water plants")).identifier);
        const QByteArray before = s.inboxFile("UID:task-plants");
        // It is Sunday and the task is due on Monday at 08:30, so no notice could be pressed yet
        // and the response is passed in directly.
        n.manager->handleResponse(request, QStringLiteral("completeAction"));
        s.advance(4.0);
        QCOMPARE(s.inboxFile("UID:task-plants"), before);
        QCOMPARE(s.store->commits, 0);
    }

    // A rebuild after a store change keeps which side of each region the user is on: the
    // arrival that follows it gives the task's notice.
    void anArrivalAfterARebuildIsNotMissed()
    {
        ActionSession s(sundayMorning(), QStringLiteral("location"));
        JVUser::shared().setValue(SettingsKey::notifications, true);
        JVUser::shared().setValue(SettingsKey::notificationsLocation, true);
        Notices n(s);
        QTemporaryDir regionsFolder;
        RegionMonitor regions(regionsFolder.path());
        // The two connections close a circle: a rebuild hands its regions to the monitor, and an
        // entry reported by the monitor goes back to the manager as a notice.
        QObject::connect(n.manager.get(), &NotiManager::regionsChanged, &regions,
                         &RegionMonitor::setRegions);
        QObject::connect(&regions, &RegionMonitor::regionEntered, n.manager.get(),
                         &NotiManager::handleRegionEvent);
        // Needed before the rebuild, because regions are planned only while they are usable.
        n.manager->setRegionsUsable(true);
        n.manager->scheduleNotifications(false);
        QCOMPARE(n.manager->monitoredRegions().size(), 1);

        // A fix 2 km away, a change to another task and the rebuild after it, then a fix at the
        // place.
        regions.updatePosition(52.538, 13.405, 20);
        const JVItem milk = s.task(QStringLiteral("Buy milk"));
        JVItem changed = milk;
        s.engine().changeAlertDate(changed, s.clock().now().addSecs(3600), true);
        s.advance(4.0);
        s.refresh();
        n.manager->scheduleNotifications(false);
        QCOMPARE(n.manager->monitoredRegions().size(), 1);
        QVERIFY(n.delivery.shown.isEmpty());
        // Had the rebuild forgotten that the user was outside, this would count as a first fix,
        // which reports no arrival, and no notice would appear.
        regions.updatePosition(52.52, 13.405, 20);
        QCOMPARE(n.delivery.shown.size(), 1);
        QCOMPARE(n.delivery.shown.first().request.title, QStringLiteral("Water the garden"));
    }

    void regionEventShowsTheTaskAtOnce()
    {
        ActionSession s(sundayMorning());
        Notices n(s);
        const JVItem milk = s.task(QStringLiteral("Buy milk"));
        // The mark at the end is stripped to find the task. The notice is then shown under the
        // task's external identifier, without waiting for checkDue.
        n.manager->handleRegionEvent(milk.identifier + QStringLiteral("]"));
        QCOMPARE(n.delivery.shown.size(), 1);
        QCOMPARE(n.delivery.shown.first().request.identifier, milk.externalIdentifier);
        // A region whose task does not exist is ignored, so the count stays at one.
        n.manager->handleRegionEvent(QStringLiteral("nobody["));
        QCOMPARE(n.delivery.shown.size(), 1);
    }
};

JV_TEST_MAIN(TestNotiManager)
#include "tst_notimanager.moc"
