// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "platform/DelayedPerform.h"

#include <QEventLoop>
#include <QThread>

#include <memory>

using namespace jv;

namespace {

// Blocks until the function has finished, so the callers can safely capture locals by reference.
// The main event loop does not run meanwhile, so work sent to the main thread happens after the
// return.
void runOnOtherThread(std::function<void()> fn)
{
    std::unique_ptr<QThread> thread(QThread::create(std::move(fn)));
    thread->start();
    thread->wait();
}

// Waits until a request made now with `seconds` has run; timers run in order of their due
// time, so every shorter request made before has had its turn by then.
void waitPast(double seconds)
{
    // A target of its own, so that cancelling or counting requests of the tested objects never
    // touches this one.
    QObject sentinel;
    QEventLoop loop;
    bool ran = false;
    DelayedPerform::perform(&sentinel, QStringLiteral("sentinel"), {}, seconds, [&] {
        ran = true;
        loop.quit();
    });
    // Ends the wait after five seconds if the request gets lost, so that the test fails instead of
    // hanging.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    QVERIFY(ran);
}

} // namespace

// Requests are told apart by target, action name and object. The tests let their delays pass with
// waitPast(), or poll with QTRY_COMPARE, since nothing runs before control returns to the event
// loop.
class TestDelayedPerform : public QObject
{
    Q_OBJECT

private slots:
    void runsAfterTheDelayNeverAtOnce()
    {
        QObject engine;
        QStringList ran;
        const QString task = QStringLiteral("5C1E-task");
        DelayedPerform::perform(&engine, QStringLiteral("completeTaskCommitAction"), task, 0.03,
                                [&ran, task] { ran << task; });
        // Asked for second but due first, so it runs before the task that waits 30 ms. A delay of
        // 0 still means a later turn of the event loop, which the check for an empty list
        // confirms.
        DelayedPerform::perform(&engine, QStringLiteral("runActionAction"), {}, 0,
                                [&ran] { ran << QStringLiteral("run"); });
        QVERIFY(ran.isEmpty());
        QCOMPARE(
            DelayedPerform::pendingCount(&engine, QStringLiteral("completeTaskCommitAction"), task),
            1);
        QTRY_COMPARE(ran, QStringList({"run", task}));
        QCOMPARE(
            DelayedPerform::pendingCount(&engine, QStringLiteral("completeTaskCommitAction"), task),
            0);
    }

    // Equal requests add up: both stay pending and both run. Replacing the earlier one is what
    // Debouncer does.
    void sameKeyNeverReplacesEarlierRequest()
    {
        QObject engine;
        int runs = 0;
        const QString action = QStringLiteral("completeTaskCommitAction");
        DelayedPerform::perform(&engine, action, 7, 0.01, [&runs] { ++runs; });
        DelayedPerform::perform(&engine, action, 7, 0.02, [&runs] { ++runs; });
        QCOMPARE(DelayedPerform::pendingCount(&engine, action, 7), 2);
        waitPast(0.04);
        QCOMPARE(runs, 2);
    }

    // The last column lists the labels that still run after the cancel, in the order of the
    // requests.
    void cancelRemovesEveryMatch_data()
    {
        QTest::addColumn<bool>("onOtherTarget");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVariant>("object");
        QTest::addColumn<QStringList>("ran");

        QTest::newRow("target, action and object")
            << false << "commit" << QVariant(1)
            << QStringList{"commit 2", "retry 1", "B commit 1", "commit none"};
        QTest::newRow("another object")
            << false << "commit" << QVariant(2)
            << QStringList{"commit 1", "commit 1 again", "retry 1", "B commit 1", "commit none"};
        // An invalid object is not a wildcard: it cancels "commit none" and leaves the requests
        // that carry 1 or 2.
        QTest::newRow("no object matches only requests without one")
            << false << "commit" << QVariant()
            << QStringList{"commit 1", "commit 1 again", "commit 2", "retry 1", "B commit 1"};
        QTest::newRow("another target")
            << true << "commit" << QVariant(1)
            << QStringList{"commit 1", "commit 1 again", "commit 2", "retry 1", "commit none"};
        QTest::newRow("unknown action") << false << "runAction" << QVariant(1)
                                        << QStringList{"commit 1", "commit 1 again", "commit 2",
                                                       "retry 1",  "B commit 1",     "commit none"};
    }

    void cancelRemovesEveryMatch()
    {
        QFETCH(bool, onOtherTarget);
        QFETCH(QString, action);
        QFETCH(QVariant, object);
        QFETCH(QStringList, ran);

        QObject a;
        QObject b;
        QStringList log;
        // All requests get the same delay, so those that survive run in the order they were made
        // and the log can be compared as a list. Keeping the label as a pointer is fine because
        // the callers pass string literals.
        auto request = [&log](QObject *target, const char *name, const QVariant &key,
                              const char *label) {
            DelayedPerform::perform(target, QString::fromLatin1(name), key, 0.01,
                                    [&log, label] { log << QString::fromLatin1(label); });
        };
        request(&a, "commit", 1, "commit 1");
        request(&a, "commit", 1, "commit 1 again");
        request(&a, "commit", 2, "commit 2");
        request(&a, "retry", 1, "retry 1");
        request(&b, "commit", 1, "B commit 1");
        request(&a, "commit", {}, "commit none");

        DelayedPerform::cancel(onOtherTarget ? &b : &a, action, object);
        QCOMPARE(DelayedPerform::pendingCount(onOtherTarget ? &b : &a, action, object), 0);
        waitPast(0.03);
        QCOMPARE(log, ran);
    }

    void cancelAllOfTarget()
    {
        QObject a;
        QObject b;
        QStringList log;
        DelayedPerform::perform(&a, QStringLiteral("runAction"), {}, 0.01, [&] { log << "a1"; });
        DelayedPerform::perform(&a, QStringLiteral("refresh"), 3, 0.01, [&] { log << "a2"; });
        DelayedPerform::perform(&b, QStringLiteral("runAction"), {}, 0.01, [&] { log << "b"; });
        // Takes both requests of this target whatever their action and object, and leaves the
        // other target's request with the same action.
        DelayedPerform::cancelAll(&a);
        waitPast(0.03);
        QCOMPARE(log, QStringList{"b"});
    }

    void destroyedTargetNeverRuns()
    {
        auto target = std::make_unique<QObject>();
        QObject killer;
        int runs = 0;
        // Due at 10 ms, before the target dies at 20 ms, so it runs. The one due at 30 ms must be
        // dropped, which leaves a count of 1.
        DelayedPerform::perform(target.get(), QStringLiteral("early"), {}, 0.01, [&] { ++runs; });
        DelayedPerform::perform(target.get(), QStringLiteral("late"), {}, 0.03, [&] { ++runs; });
        // One target dies while the registry is firing another's request.
        DelayedPerform::perform(&killer, QStringLiteral("kill"), {}, 0.02, [&] { target.reset(); });
        // Kept now because target.get() gives null once the object is gone, and the count is asked
        // for the old address.
        QObject *raw = target.get();
        waitPast(0.05);
        QCOMPARE(runs, 1);
        QCOMPARE(DelayedPerform::pendingCount(raw, QStringLiteral("late")), 0);

        auto other = std::make_unique<QObject>();
        DelayedPerform::perform(other.get(), QStringLiteral("never"), {}, 0, [&] { ++runs; });
        // The second case: the target dies before the event loop has run at all, with its request
        // already due.
        other.reset();
        waitPast(0.01);
        QCOMPARE(runs, 1);
    }

    void runsInOrderOfDueTimeThenOfRequest()
    {
        QObject target;
        QStringList order;
        auto request = [&](const char *label, double seconds) {
            DelayedPerform::perform(&target, QString::fromLatin1(label), {}, seconds,
                                    [&order, label] { order << QString::fromLatin1(label); });
        };
        request("a 40ms", 0.04);
        request("b 10ms", 0.01);
        request("c 20ms", 0.02);
        request("d 10ms", 0.01);
        request("e now", 0);
        // A negative delay counts as 0. It runs after "e now", which was asked for earlier; taken
        // literally, it would come first.
        request("f negative", -1);
        waitPast(0.06);
        QCOMPARE(order,
                 QStringList({"e now", "f negative", "b 10ms", "d 10ms", "c 20ms", "a 40ms"}));
    }

    void requestsFromAnotherThreadKeepTheirOrder()
    {
        QObject target;
        QList<QThread *> ranOn;
        // All three calls come from the other thread and have to take effect in the order they
        // were made. If the cancel overtook the first request, that would run and add a null
        // entry.
        runOnOtherThread([&] {
            DelayedPerform::perform(&target, QStringLiteral("cancelled"), {}, 0.01,
                                    [&] { ranOn << nullptr; });
            // No object is given, which matches the request above because it was made without one.
            DelayedPerform::cancel(&target, QStringLiteral("cancelled"));
            DelayedPerform::perform(&target, QStringLiteral("kept"), {}, 0.01,
                                    [&] { ranOn << QThread::currentThread(); });
        });
        QTRY_COMPARE(ranOn.size(), 1);
        QCOMPARE(ranOn.first(), qApp->thread());
    }

    // An action changes the pending requests while it is itself being run. "second" is due 20 ms
    // later and must not run, and "third", requested from inside, must.
    void actionMayCancelALaterRequest()
    {
        QObject target;
        QStringList log;
        DelayedPerform::perform(&target, QStringLiteral("first"), {}, 0.01, [&] {
            log << "first";
            DelayedPerform::cancel(&target, QStringLiteral("second"), QStringLiteral("x"));
            DelayedPerform::perform(&target, QStringLiteral("third"), {}, 0,
                                    [&] { log << "third"; });
        });
        DelayedPerform::perform(&target, QStringLiteral("second"), QStringLiteral("x"), 0.03,
                                [&] { log << "second"; });
        waitPast(0.05);
        QCOMPARE(log, QStringList({"first", "third"}));
    }

    void debouncerRunsOnceForABurst()
    {
        int runs = 0;
        Debouncer debouncer(0.02, [&runs] { ++runs; });
        // Each call restarts the delay, so the three lead to one run, 20 ms after the last.
        debouncer.schedule();
        debouncer.schedule();
        debouncer.schedule();
        QVERIFY(debouncer.isScheduled());
        waitPast(0.04);
        QCOMPARE(runs, 1);
        QVERIFY(!debouncer.isScheduled());

        // A debouncer that has run can be used again.
        debouncer.schedule();
        waitPast(0.04);
        QCOMPARE(runs, 2);
    }

    void debouncerLastRequestWins()
    {
        int runs = 0;
        Debouncer debouncer(0.01, [&runs] { ++runs; });
        debouncer.schedule(0.01);
        debouncer.schedule(0.5); // restarts with the longer delay
        // Long enough for the first delay of 10 ms. A run by now would mean that the earlier
        // request had survived.
        waitPast(0.03);
        QCOMPARE(runs, 0);
        QVERIFY(debouncer.isScheduled());
        debouncer.cancel();
        QVERIFY(!debouncer.isScheduled());
        // A delay given here applies in place of the one from the constructor, and a cancelled
        // debouncer accepts new requests.
        debouncer.schedule(0); // and back to a short one
        QTRY_COMPARE(runs, 1);
    }

    void mainQueueRunsLaterInOrderOfSubmission()
    {
        QStringList order;
        MainQueue::async([&] {
            order << "one";
            // Submitted while "one" is running, so it goes behind "two" and "three", which are
            // already waiting.
            MainQueue::async([&] { order << "nested"; });
        });
        MainQueue::async([&] { order << "two"; });
        MainQueue::async([&] { order << "three"; });
        QVERIFY(order.isEmpty());
        QTRY_COMPARE(order, QStringList({"one", "two", "three", "nested"}));
    }

    void mainQueueFromManyThreads()
    {
        const int perThread = 100;
        QList<QPair<int, int>> received;
        QList<QThread *> ranOn;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < 4; ++t) {
            // The threads only submit. Both lists are changed by the submitted functions, which
            // run on the main thread one after another, so they need no lock.
            threads.emplace_back(QThread::create([&received, &ranOn, t] {
                for (int i = 0; i < perThread; ++i) {
                    MainQueue::async([&received, &ranOn, t, i] {
                        received.append({t, i});
                        ranOn.append(QThread::currentThread());
                    });
                }
            }));
            threads.back()->start();
        }
        for (auto &thread : threads)
            thread->wait();
        QTRY_COMPARE(received.size(), 4 * perThread);
        // The next number expected from each thread. Threads may mix freely, but each one's own
        // submissions have to arrive as 0, 1, 2 and so on.
        QList<int> next(4, 0);
        for (const auto &[t, i] : std::as_const(received))
            QCOMPARE(i, next[t]++);
        QVERIFY(std::all_of(ranOn.cbegin(), ranOn.cend(),
                            [](QThread *thread) { return thread == qApp->thread(); }));
    }

    void mainQueueAfter()
    {
        QStringList order;
        QThread *ranOn = nullptr;
        MainQueue::after(0.02, [&] { order << "after"; });
        MainQueue::async([&] { order << "async"; });
        // The calling thread has no event loop and ends at once, so the delay must be kept by the
        // main thread for the function to run.
        runOnOtherThread(
            [&] { MainQueue::after(0.01, [&] { ranOn = QThread::currentThread(); }); });
        QVERIFY(order.isEmpty());
        QTRY_COMPARE(order, QStringList({"async", "after"}));
        QTRY_COMPARE(ranOn, qApp->thread());
    }
};

JV_TEST_MAIN(TestDelayedPerform)
#include "tst_delayedperform.moc"
