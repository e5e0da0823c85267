// SPDX-License-Identifier: GPL-3.0-or-later

#include "DueDateTimer.h"

#include "itemstore/PerformScheduler.h"
#include "platform/Clock.h"

#include <algorithm>

namespace jv {

namespace {

// Waits for a date through the shared scheduler, then calls the refresh callback. Control
// alternates between start, which arms one wait, and fire, which arms another while the date is
// still ahead.
const QString kDueDateAction = QStringLiteral("dueDateTimer");

} // namespace

DueDateTimer::DueDateTimer(std::function<void()> refresh, std::function<bool()> sleeping,
                           QObject *parent)
    : QObject(parent)
    , m_refresh(std::move(refresh))
    , m_sleeping(std::move(sleeping))
{}

void DueDateTimer::start(const QDateTime &date)
{
    if (!date.isValid())
        return;
    // A past date gives a wait of 0; one 50 days ahead takes waits of 20, 20 and 10 days.
    const double seconds =
        std::clamp(Clock::currentDateTime().msecsTo(date) / 1000.0, 0.0, kLongestStep);
    PerformScheduler::shared().perform(this, kDueDateAction, seconds, [this, date] { fire(date); });
}

void DueDateTimer::fire(const QDateTime &date)
{
    if (Clock::currentDateTime() < date) {
        start(date);
        return;
    }
    if (m_sleeping && m_sleeping())
        return;
    if (m_refresh)
        m_refresh();
}

} // namespace jv
