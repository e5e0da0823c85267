// SPDX-License-Identifier: GPL-3.0-or-later

#include "BackgroundRelease.h"

#include <QThreadPool>

namespace jv::BackgroundRelease {

void run(std::function<void()> job)
{
    // One thread, so releases never compete with the refresh's own workers for the cores,
    // and never kept from exit: the pool is left to the process's end on purpose.
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(1);
        made->setObjectName(QStringLiteral("JV.Release"));
        return made;
    }();
    pool->start(std::move(job));
}

} // namespace jv::BackgroundRelease
