// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "platform/NotificationCenter.h"

#include <QThread>

#include <memory>

using namespace jv;

namespace {

// Runs `fn` on a thread of its own and waits for it, without spinning the main event loop, so
// nothing queued for the main thread is delivered meanwhile.
void runOnOtherThread(std::function<void()> fn)
{
    // The pointer deletes the thread object on return, which is allowed only once the thread has
    // finished; wait() ensures that. It also keeps the caller's locals alive while `fn` uses them
    // by reference, and lets the caller read the results without a lock.
    std::unique_ptr<QThread> thread(QThread::create(std::move(fn)));
    thread->start();
    thread->wait();
}

} // namespace

// Delivery takes two paths. A post on the main thread calls the observers before it returns, so
// those tests compare straight away. A post from another thread is queued until the main event
// loop runs, so those tests use runOnOtherThread and then QTRY_COMPARE, which keeps processing
// events until the value fits or time runs out.
class TestNotificationCenter : public QObject
{
    Q_OBJECT

private slots:
    // Runs first, before anything else touches the default centre.
    void defaultCenterFirstUsedOnWorkerDeliversOnMainThread()
    {
        NotificationCenter *fromWorker = nullptr;
        runOnOtherThread([&] {
            fromWorker = &NotificationCenter::defaultCenter();
            fromWorker->post(QStringLiteral("SyncIndicatorNotification"), nullptr,
                             {{QStringLiteral("boolValue"), true}});
        });
        QCOMPARE(fromWorker, &NotificationCenter::defaultCenter());
        // The worker is the first to ask for the centre, yet the object has to belong to the main
        // thread. Otherwise its queued deliveries would be tied to a thread that has already
        // ended.
        QCOMPARE(fromWorker->thread(), qApp->thread());

        QObject context;
        QThread *deliveredOn = nullptr;
        // The observer is added on the main thread and the post comes from a worker, so the
        // recorded thread shows where the callback ran, not where the post was made.
        NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("SyncIndicatorNotification"), &context,
            [&](const Notification &) { deliveredOn = QThread::currentThread(); });
        runOnOtherThread([] {
            NotificationCenter::defaultCenter().post(QStringLiteral("SyncIndicatorNotification"));
        });
        QTRY_COMPARE(deliveredOn, qApp->thread());
    }

    void deliversAtOnceInRegistrationOrder()
    {
        NotificationCenter center;
        QObject context;
        QObject poster;
        QStringList calls;
        QVariantMap seenInfo;
        QObject *seenSender = nullptr;
        const QString name = QStringLiteral("SelectCertainListNotification");
        for (const QString &label :
             {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}) {
            // The label is copied because the loop variable is gone by the time the callback runs;
            // the other captures refer to locals that outlive the post.
            center.addObserver(name, &context, [&, label](const Notification &n) {
                calls << label;
                seenInfo = n.userInfo;
                seenSender = n.sender;
            });
        }
        const QVariantMap info{{QStringLiteral("listIdentifier"), QStringLiteral("A1B2-list")}};
        center.post(name, &poster, info);
        // No events are processed between the post and this check, so the calls must already have
        // been made inside post.
        QCOMPARE(calls, QStringList({"first", "second", "third"}));
        QCOMPARE(seenInfo, info);
        QCOMPARE(seenSender, &poster);
    }

    void matchesNameAndSender_data()
    {
        QTest::addColumn<QString>("observedName");
        QTest::addColumn<int>("observedSender"); // 0 any, 1 first object, 2 second object
        QTest::addColumn<QString>("postedName");
        QTest::addColumn<int>("postedSender"); // 0 none, 1 first object, 2 second object
        QTest::addColumn<bool>("delivered");

        const QString fetch = QStringLiteral("FetchFinishedNotification");
        QTest::newRow("same name, any sender") << fetch << 0 << fetch << 1 << true;
        QTest::newRow("same name, no sender") << fetch << 0 << fetch << 0 << true;
        QTest::newRow("other name")
            << fetch << 0 << QStringLiteral("RefreshListsNotification") << 0 << false;
        QTest::newRow("names are case sensitive")
            << fetch << 0 << QStringLiteral("fetchFinishedNotification") << 0 << false;
        QTest::newRow("the observed sender") << fetch << 1 << fetch << 1 << true;
        QTest::newRow("another sender") << fetch << 1 << fetch << 2 << false;
        // An observer bound to one sender hears nothing from a post that names none; an unnamed
        // sender does not match everything.
        QTest::newRow("observed sender, posted without") << fetch << 2 << fetch << 0 << false;
    }

    void matchesNameAndSender()
    {
        QFETCH(QString, observedName);
        QFETCH(int, observedSender);
        QFETCH(QString, postedName);
        QFETCH(int, postedSender);
        QFETCH(bool, delivered);

        NotificationCenter center;
        QObject context;
        QObject first;
        QObject second;
        // The sender columns are indexes into this array. Index 0 is null, which means any sender
        // when observing and no sender when posting.
        QObject *const objects[] = {nullptr, &first, &second};
        int calls = 0;
        center.addObserver(
            observedName, &context, [&](const Notification &) { ++calls; },
            objects[observedSender]);
        center.post(postedName, objects[postedSender]);
        QCOMPARE(calls, delivered ? 1 : 0);
    }

    void removal_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("callsForRefresh");
        QTest::addColumn<QStringList>("callsForDate");

        QTest::newRow("by id") << "id" << QStringList{"B refresh"} << QStringList{"A date"};
        QTest::newRow("all of a context") << "context" << QStringList{"B refresh"} << QStringList{};
        QTest::newRow("a context's observers of one name")
            << "context and name" << QStringList{"B refresh"} << QStringList{"A date"};
        // The context b never observed this name, so the removal matches nothing and has to leave
        // both of a's observers and b's own in place.
        QTest::newRow("context of another name")
            << "context and other name" << QStringList{"A refresh", "B refresh"}
            << QStringList{"A date"};
    }

    void removal()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, callsForRefresh);
        QFETCH(QStringList, callsForDate);

        const QString refresh = QStringLiteral("RefreshItemsNotification");
        const QString date = QStringLiteral("DateSelectedNotification");
        NotificationCenter center;
        QObject a;
        QObject b;
        QStringList calls;
        // Returns a callback that keeps its own copy of the label, since the parameter is gone
        // once this function returns. The list is held by reference and has to outlive the
        // centre's use of it.
        auto log = [&calls](const QString &label) {
            return [&calls, label](const Notification &) { calls << label; };
        };
        // Only this id is kept, for the row that removes a single observer; a's second observer
        // has to survive that.
        const auto aRefresh = center.addObserver(refresh, &a, log("A refresh"));
        center.addObserver(date, &a, log("A date"));
        center.addObserver(refresh, &b, log("B refresh"));

        if (how == QLatin1String("id"))
            center.removeObserver(aRefresh);
        else if (how == QLatin1String("context"))
            center.removeObservers(&a);
        else if (how == QLatin1String("context and name"))
            center.removeObservers(&a, refresh);
        else
            center.removeObservers(&b, date);

        center.post(refresh);
        QCOMPARE(calls, callsForRefresh);
        // Emptied so that the second comparison sees only the calls made by the second post.
        calls.clear();
        center.post(date);
        QCOMPARE(calls, callsForDate);
    }

    void contextDestroyedRemovesItsObservers()
    {
        NotificationCenter center;
        int calls = 0;
        auto context = std::make_unique<QObject>();
        center.addObserver(QStringLiteral("CurrentViewChangedNotification"), context.get(),
                           [&](const Notification &) { ++calls; });
        QCOMPARE(center.observerCount(), 1);
        // Destroying the context is enough. The count drops at once, with no explicit removal and
        // no turn of the event loop.
        context.reset();
        QCOMPARE(center.observerCount(), 0);
        center.post(QStringLiteral("CurrentViewChangedNotification"));
        QCOMPARE(calls, 0);
    }

    // The first callback changes the list while it is being delivered. Observers that were
    // removed, or whose context was destroyed, are skipped although their turn was still to come.
    // One added meanwhile is not called for the current post. Of the five, only "first" and "last"
    // remain.
    void changesDuringDelivery()
    {
        NotificationCenter center;
        const QString name = QStringLiteral("CurrentTodayChangedNotification");
        QObject context;
        auto doomed = std::make_unique<QObject>();
        QStringList calls;
        // Declared ahead of the first observer because that callback refers to it. The real id is
        // stored below, before the post that uses it.
        NotificationCenter::ObserverId removedLater = 0;
        center.addObserver(name, &context, [&](const Notification &) {
            calls << "first";
            center.removeObserver(removedLater);
            doomed.reset();
            center.addObserver(name, &context, [&](const Notification &) { calls << "added"; });
        });
        removedLater =
            center.addObserver(name, &context, [&](const Notification &) { calls << "removed"; });
        center.addObserver(name, doomed.get(), [&](const Notification &) { calls << "doomed"; });
        center.addObserver(name, &context, [&](const Notification &) { calls << "last"; });

        center.post(name);
        QCOMPARE(calls, QStringList({"first", "last"}));
    }

    // A post made inside a callback runs its observers to the end before it returns, so "refresh
    // lists" lands between the two entries of the outer callback. Code after such a post can rely
    // on its effects.
    void postFromObserverIsDeliveredAtOnce()
    {
        NotificationCenter center;
        QObject context;
        QStringList calls;
        center.addObserver(QStringLiteral("FetchFinishedNotification"), &context,
                           [&](const Notification &) {
                               calls << "fetch finished";
                               center.post(QStringLiteral("RefreshListsNotification"));
                               calls << "after posting";
                           });
        center.addObserver(QStringLiteral("RefreshListsNotification"), &context,
                           [&](const Notification &) { calls << "refresh lists"; });
        center.post(QStringLiteral("FetchFinishedNotification"));
        QCOMPARE(calls, QStringList({"fetch finished", "refresh lists", "after posting"}));
    }

    void postFromWorkerIsQueuedToMainThreadInOrder()
    {
        NotificationCenter center;
        QObject context;
        QList<int> received;
        QList<QThread *> threads;
        center.addObserver(QStringLiteral("ItemReselectNotification"), &context,
                           [&](const Notification &n) {
                               received << n.userInfo.value(QStringLiteral("index")).toInt();
                               threads << QThread::currentThread();
                           });
        const int count = 40;
        runOnOtherThread([&] {
            // The indexes sent are 1, 4, 7 and so on up to 118, so each position has one expected
            // value, and a lost or swapped post shows up.
            for (int i = 0; i < count; ++i)
                center.post(QStringLiteral("ItemReselectNotification"), nullptr,
                            {{QStringLiteral("index"), i * 3 + 1}});
        });
        QVERIFY(received.isEmpty()); // nothing delivered on the posting thread
        // Waits for the full count first, as reading by position below needs all the entries to be
        // there.
        QTRY_COMPARE(received.size(), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(received.at(i), i * 3 + 1);
        for (QThread *thread : std::as_const(threads))
            QCOMPARE(thread, qApp->thread());
    }

    void senderGoneBeforeQueuedDelivery()
    {
        NotificationCenter center;
        QObject context;
        auto sender = std::make_unique<QObject>();
        const QString name = QStringLiteral("RemindersSelectedNotification");
        int filteredCalls = 0;
        int anyCalls = 0;
        // Starts at an object that is not null, so the null expected at the end can only come from
        // the delivery.
        QObject *seenSender = &context;
        center.addObserver(
            name, &context, [&](const Notification &) { ++filteredCalls; }, sender.get());
        center.addObserver(name, &context, [&](const Notification &n) {
            ++anyCalls;
            seenSender = n.sender;
        });
        QObject *raw = sender.get();
        // The sender still exists while the post is made and is destroyed only afterwards, with
        // the delivery still waiting in the queue.
        runOnOtherThread([&] { center.post(name, raw); });
        sender.reset();
        QTRY_COMPARE(anyCalls, 1);
        // The observer for any sender is still called, but with a null sender instead of a
        // dangling pointer. The one bound to the lost sender is not called at all.
        QCOMPARE(seenSender, nullptr);
        QCOMPARE(filteredCalls, 0);
    }

    void queuedDeliveryDroppedWithTheCentre()
    {
        auto center = std::make_unique<NotificationCenter>();
        QObject context;
        int calls = 0;
        center->addObserver(QStringLiteral("RefreshTopViewNotification"), &context,
                            [&](const Notification &) { ++calls; });
        runOnOtherThread([&] { center->post(QStringLiteral("RefreshTopViewNotification")); });
        // The post has finished on the worker by now, so the centre goes away with one delivery
        // still queued.
        center.reset();
        // Gives a leftover delivery its chance to run; without this the count would be zero
        // whether or not it had been dropped.
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
    }
};

JV_TEST_MAIN(TestNotificationCenter)
#include "tst_notificationcenter.moc"
