// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Clock.h"

#include <atomic>

namespace jv {

namespace {

// Keeps the one process-wide clock in a function-local static, which starts as a system clock and
// is read and replaced through atomic shared_ptr calls. A null install becomes a new system clock,
// so instance() has an object to dereference.
std::shared_ptr<Clock> &installedClock()
{
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

} // namespace

Clock &Clock::instance()
{
    return *std::atomic_load(&installedClock());
}

void Clock::install(std::shared_ptr<Clock> clock)
{
    if (!clock)
        clock = std::make_shared<SystemClock>();
    std::atomic_store(&installedClock(), std::move(clock));
}

ScopedManualClock::ScopedManualClock(const QDateTime &start)
    : m_clock(std::make_shared<ManualClock>(start))
{
    Clock::install(m_clock);
}

ScopedManualClock::~ScopedManualClock()
{
    Clock::install(nullptr);
}

} // namespace jv
