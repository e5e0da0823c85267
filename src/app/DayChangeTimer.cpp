// SPDX-License-Identifier: GPL-3.0-or-later

#include "DayChangeTimer.h"

#include "AppLog.h"
#include "itemstore/PerformScheduler.h"
#include "model/NotificationNames.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"

#include <algorithm>

namespace jv {

namespace {

const QString kTimerAction = QStringLiteral("dayChangeTimer");
constexpr double kLongestWait = 60.0;

} // namespace

DayChangeTimer::DayChangeTimer(QObject *parent)
    : QObject(parent)
{}

void DayChangeTimer::start()
{
    m_running = true;
    m_date = Clock::today();
    arm();
}

void DayChangeTimer::stop()
{
    m_running = false;
    PerformScheduler::shared().cancel(this, kTimerAction);
}

double DayChangeTimer::secondsToNextMidnight()
{
    const QDateTime now = Clock::currentDateTime().toLocalTime();
    // startOfDay() finds the first valid moment of a day whose midnight the clocks skip.
    const QDateTime next = now.date().addDays(1).startOfDay();
    return std::max<qint64>(now.msecsTo(next), 0) / 1000.0;
}

void DayChangeTimer::arm()
{
    PerformScheduler &scheduler = PerformScheduler::shared();
    scheduler.cancel(this, kTimerAction);
    if (!m_running)
        return;
    // A little after midnight, so that a timer firing on the dot already sees the new date; one
    // that fires early finds the same date and re-arms for the rest. At most a minute: the
    // timer counts time that passed, and the wall clock may jump (set by hand, corrected after
    // a resume) without a notice, so the date is looked at again each minute.
    const double seconds = std::min(secondsToNextMidnight() + 0.05, kLongestWait);
    scheduler.perform(this, kTimerAction, seconds, [this] { check(); });
}

void DayChangeTimer::check()
{
    const QDate today = Clock::today();
    if (today != m_date) {
        qCInfo(lcApp, "the day changed from %s to %s", qPrintable(m_date.toString(Qt::ISODate)),
               qPrintable(today.toString(Qt::ISODate)));
        m_date = today;
        NotificationCenter::defaultCenter().post(NotificationNames::CalendarDayChanged, this);
    }
    arm();
}

} // namespace jv
