// SPDX-License-Identifier: GPL-3.0-or-later

#include "LaunchTimer.h"

#include <QElapsedTimer>

namespace jv {

namespace {

// Starts one monotonic timer on first use; later calls, start() included, return the running timer
// and never restart it.
QElapsedTimer &timer()
{
    static QElapsedTimer elapsed = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return elapsed;
}

} // namespace

void LaunchTimer::start()
{
    timer();
}

qint64 LaunchTimer::elapsedMilliseconds()
{
    return timer().elapsed();
}

} // namespace jv
