// SPDX-License-Identifier: GPL-3.0-or-later

// The pools of side-by-side work keep few threads, and their threads end once idle: each
// thread keeps a heap of its own for the process's life.

#include "testmain/TestMain.h"

#include "platform/MemoryTuning.h"
#include "platform/ParallelParts.h"
#include "platform/WorkerThreads.h"

#include <QDir>
#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

using namespace jv;

namespace {

// The threads alive in this process.
qsizetype threadsAlive()
{
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

// Far longer than an idle thread stays, far shorter than the library's own thirty seconds.
constexpr int kEndedWithinMs = 15000;

} // namespace

class TestWorkerThreads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MemoryTuning::applyForLargeArrays(); }

    // Many tasks at once on the shared pool: no more threads than a pool's share start, and
    // they end once the tasks are done.
    void sharedPoolStaysSmallAndLetsItsThreadsGo()
    {
        const qsizetype before = threadsAlive();
        QThreadPool &pool = *QThreadPool::globalInstance();
        QSemaphore release;
        std::atomic<int> running{0};
        QList<QFuture<void>> tasks;
        for (int i = 0; i < 32; ++i) {
            tasks.append(QtConcurrent::run(&pool, [&] {
                ++running;
                release.acquire();
            }));
        }
        // Every thread the pool will start is busy.
        QTRY_COMPARE(running.load(), pool.maxThreadCount());
        QVERIFY(pool.maxThreadCount() <= WorkerThreads::perPool());
        QVERIFY(threadsAlive() - before <= WorkerThreads::perPool());
        release.release(32);
        for (QFuture<void> &task : tasks)
            task.waitForFinished();
        QTRY_VERIFY_WITH_TIMEOUT(threadsAlive() <= before, kEndedWithinMs);
    }

    // The parts' pool, as the archives and the store's copies use it.
    void partsPoolLetsItsThreadsGo()
    {
        const qsizetype before = threadsAlive();
        std::atomic<qsizetype> done{0};
        ParallelParts::run(1 << 16, 1, 64,
                           [&](int, qsizetype begin, qsizetype end) { done += end - begin; });
        QCOMPARE(done.load(), qsizetype(1 << 16));
        QTRY_VERIFY_WITH_TIMEOUT(threadsAlive() <= before, kEndedWithinMs);
    }
};

JV_TEST_MAIN(TestWorkerThreads)
#include "tst_workerthreads.moc"
