// SPDX-License-Identifier: GPL-3.0-or-later

#include "ParallelParts.h"

#include "platform/WorkerThreads.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace jv::ParallelParts {

namespace {

QThreadPool &pool()
{
    // Left to the process's end on purpose: a part may still run while statics go away.
    static QThreadPool *const made = [] {
        auto *threads = new QThreadPool;
        // The calling thread runs a part too.
        WorkerThreads::bound(*threads, WorkerThreads::perPool() - 1);
        threads->setObjectName(QStringLiteral("JV.Parts"));
        return threads;
    }();
    return *made;
}

} // namespace

int partsFor(qsizetype count, qsizetype leastPartSize, int mostParts)
{
    const qsizetype fit = leastPartSize > 0 ? count / leastPartSize : count;
    return int(std::clamp<qsizetype>(fit, 1, std::max(1, mostParts)));
}

void run(qsizetype count, qsizetype leastPartSize, int mostParts,
         const std::function<void(int index, qsizetype begin, qsizetype end)> &part)
{
    const int parts = partsFor(count, leastPartSize, mostParts);
    const auto bounds = [count, parts](int index) { return count * index / parts; };
    QSemaphore done;
    for (int index = 1; index < parts; ++index) {
        pool().start([&part, &done, &bounds, index] {
            part(index, bounds(index), bounds(index + 1));
            done.release();
        });
    }
    part(0, 0, bounds(1));
    done.acquire(parts - 1);
}

} // namespace jv::ParallelParts
