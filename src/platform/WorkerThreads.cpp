// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/WorkerThreads.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace jv::WorkerThreads {

// Takes the core count but keeps it between one and four: 16 cores give 4, 2 give 2.
int perPool()
{
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

void bound(QThreadPool &pool, int most)
{
    // Zero or a negative `most` still gives one thread, so queued work can run.
    pool.setMaxThreadCount(std::max(1, most));
    pool.setExpiryTimeout(kIdleExpiryMs);
}

} // namespace jv::WorkerThreads
