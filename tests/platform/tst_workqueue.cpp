// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "platform/WorkQueue.h"

#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <memory>

using namespace jv;

// Runs real worker threads against a serial job queue and checks order, result delivery, shutdown
// and destruction. Each slot builds its own queue on the stack, so nothing carries over between
// slots. Jobs write to locals captured by reference, so a slot first waits, through waitForIdle, a
// retrying QTRY check, shutdown or the queue's destructor, and only then reads what they wrote.
// Completions arrive through the main event loop, which has to spin before they run.
class TestWorkQueue : public QObject
{
    Q_OBJECT

private slots:
    void runsJobsOneAtATimeInOrderOnItsNamedThread()
    {
        WorkQueue queue(QStringLiteral("JVDB.Work"));
        QCOMPARE(queue.name(), QStringLiteral("JVDB.Work"));
        const int count = 200;
        // fetch_add returns the value before the addition, so a job sees 0 when it runs alone and
        // 1 when another job is still between its add and its sub.
        std::atomic<int> running = 0;
        std::atomic<bool> overlapped = false;
        std::atomic<bool> alwaysCurrent = true;
        // These containers have no lock. Only jobs write them, one at a time, and the main thread
        // reads them after waitForIdle.
        QList<int> order;
        QSet<QThread *> threads;
        QStringList threadNames;
        for (int i = 0; i < count; ++i) {
            // i is copied because the loop may be several steps further on when the job runs.
            QVERIFY(queue.async([&, i] {
                if (running.fetch_add(1) != 0)
                    overlapped = true;
                order << i;
                threads << QThread::currentThread();
                if (i == 0)
                    threadNames << QThread::currentThread()->objectName();
                if (!queue.isCurrent())
                    alwaysCurrent = false;
                running.fetch_sub(1);
            }));
        }
        QVERIFY(!queue.isCurrent());
        queue.waitForIdle();
        QCOMPARE(order.size(), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(order.at(i), i);
        QVERIFY(!overlapped);
        QVERIFY(alwaysCurrent);
        QCOMPARE(threads.size(), 1);
        QVERIFY(!threads.contains(qApp->thread()));
        QCOMPARE(threadNames, QStringList{"JVDB.Work"});
    }

    void handsResultsToTheMainThreadInOrder()
    {
        WorkQueue queue(QStringLiteral("JVDB.Work"));
        QObject context;
        QStringList results;
        QList<QThread *> doneOn;
        QThread *worker = nullptr;
        for (const char *title : {"Buy milk", "Call Ada 10:30", "Pay rent"}) {
            queue.async(
                [&worker, title] {
                    worker = QThread::currentThread();
                    return QString::fromUtf8(title).toUpper();
                },
                &context,
                [&](QString result) {
                    results << result;
                    doneOn << QThread::currentThread();
                });
        }
        // The retry spins the main event loop. Blocking in waitForIdle instead would finish the
        // jobs but leave their completions undelivered.
        QTRY_COMPARE(results, QStringList({"BUY MILK", "CALL ADA 10:30", "PAY RENT"}));
        QVERIFY(worker && worker != qApp->thread());
        for (QThread *thread : std::as_const(doneOn))
            QCOMPARE(thread, qApp->thread());

        bool voidDone = false;
        int sideEffect = 0;
        // A job that returns nothing pairs with a completion that takes no argument.
        queue.async([&sideEffect] { sideEffect = 42; }, &context, [&] { voidDone = true; });
        QTRY_VERIFY(voidDone);
        QCOMPARE(sideEffect, 42);
    }

    void resultDroppedWhenContextIsGone()
    {
        WorkQueue queue(QStringLiteral("JVDB.Work"));
        auto context = std::make_unique<QObject>();
        int delivered = 0;
        queue.async([] { return 17; }, context.get(), [&delivered](int) { ++delivered; });
        queue.waitForIdle(); // the hand-back is queued for the main thread by now
        context.reset();
        bool later = false;
        // This marker is posted after the hand-back, so once it has run, a delivery would have had
        // its turn. Without it, delivered could be 0 merely because the loop had not run yet.
        MainQueue::async([&later] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(delivered, 0);
    }

    void waitForIdleInsideAJobReturns()
    {
        WorkQueue queue(QStringLiteral("LuCKTrigger.Work"));
        bool returned = false;
        // The job waits on the queue it occupies. If waitForIdle waited for its own caller here,
        // the worker would block itself and the outer wait would never end.
        queue.async([&] {
            queue.waitForIdle();
            returned = true;
        });
        queue.waitForIdle();
        QVERIFY(returned);
    }

    void shutdownDrainsQueuedJobsThenRefusesNewOnes()
    {
        WorkQueue queue(QStringLiteral("JVDB.Work"));
        // The gate holds the first job, so the ten after it are still queued when shutdown is
        // called.
        QSemaphore gate;
        std::atomic<int> ran = 0;
        queue.async([&] {
            gate.acquire();
            ++ran;
        });
        for (int i = 0; i < 10; ++i)
            queue.async([&ran] { ++ran; });

        // Another thread has to open the gate, because the main thread is blocked in shutdown by
        // then.
        std::unique_ptr<QThread> opener(QThread::create([&gate] {
            QThread::msleep(20);
            gate.release();
        }));
        opener->start();
        queue.shutdown(); // waits behind the blocked job and the ten queued after it
        opener->wait();
        QCOMPARE(ran.load(), 11);
        QVERIFY(queue.isShutDown());
        QVERIFY(!queue.async([&ran] { ++ran; }));
        // Both calls have to return on a queue that is already shut down, and the refused job must
        // not raise the count above 1 + 10 = 11.
        queue.waitForIdle();
        queue.shutdown();
        QCOMPARE(ran.load(), 11);
    }

    void destructorJoinsTheWorker()
    {
        std::atomic<int> ran = 0;
        {
            WorkQueue queue(QStringLiteral("JVDB.Work"));
            // Five jobs of at least 2 ms each take about 10 ms, so the destructor normally starts
            // with work still pending and has to let it finish.
            for (int i = 0; i < 5; ++i) {
                queue.async([&ran] {
                    QThread::msleep(2);
                    ++ran;
                });
            }
        }
        QCOMPARE(ran.load(), 5);
    }
};

JV_TEST_MAIN(TestWorkQueue)
#include "tst_workqueue.moc"
