// SPDX-License-Identifier: GPL-3.0-or-later

#include "ReportPeriod.h"

#include "itemstore/JVData.h"
#include "platform/Clock.h"

namespace jv {

namespace {

std::optional<QDate> dayOf(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return std::nullopt;
    return date->toLocalTime().date();
}

} // namespace

ReportPeriod::Calendar ReportPeriod::Calendar::current(const JVData &data)
{
    Calendar calendar;
    calendar.today = dayOf(data.today()).value_or(Clock::today());
    calendar.thisWeek = dayOf(data.weekStartDate(calendar.today->startOfDay(), false));
    calendar.thisMonth = dayOf(data.monthStartDate(calendar.today->startOfDay(), false));
    calendar.weekStart = [&data](const QDate &day) {
        return dayOf(data.weekStartDate(day.startOfDay(), false));
    };
    calendar.monthStart = [&data](const QDate &day) {
        return dayOf(data.monthStartDate(day.startOfDay(), false));
    };
    return calendar;
}

ReportPeriod::ReportPeriod(Calendar calendar)
    : m_calendar(std::move(calendar))
{
    m_selected = m_calendar.today.value_or(Clock::today());
    m_savedDaily = m_calendar.today;
    m_savedWeekly = m_calendar.thisWeek;
}

void ReportPeriod::setUp(int storedRange)
{
    applyRange(storedRange >= Daily && storedRange <= Monthly ? storedRange : Daily);
}

void ReportPeriod::applyRange(int range)
{
    if (range < Daily || range > Monthly)
        return;
    m_range = range;
    const std::optional<QDate> &start = range == Daily    ? m_calendar.today
                                        : range == Weekly ? m_calendar.thisWeek
                                                          : m_calendar.thisMonth;
    m_isToday = start && m_selected == *start;
    switch (range) {
    case Daily:
        if (m_savedDaily)
            m_selected = *m_savedDaily;
        else if (!m_isToday && m_savedWeekly)
            m_selected = *m_savedWeekly;
        m_savedDaily = m_selected;
        break;
    case Weekly:
        if (m_savedWeekly)
            m_selected = *m_savedWeekly;
        else if (!(m_isToday && m_calendar.thisMonth && m_selected == *m_calendar.thisMonth)) {
            if (m_calendar.weekStart)
                if (const std::optional<QDate> week = m_calendar.weekStart(m_selected))
                    m_selected = *week;
        }
        m_savedWeekly = m_selected;
        break;
    case Monthly:
        if (m_calendar.monthStart)
            if (const std::optional<QDate> month = m_calendar.monthStart(m_selected))
                m_selected = *month;
        break;
    }
}

void ReportPeriod::forgetWeekUnlessItHolds(const QDate &day)
{
    if (!m_calendar.weekStart)
        return;
    const std::optional<QDate> week = m_calendar.weekStart(day);
    if (week && week != m_savedWeekly)
        m_savedWeekly.reset();
}

bool ReportPeriod::move(int delta)
{
    switch (m_range) {
    case Daily: {
        const QDate day = m_selected.addDays(delta);
        if (!day.isValid())
            return false;
        m_selected = day;
        m_savedDaily = day;
        forgetWeekUnlessItHolds(day);
        return true;
    }
    case Weekly: {
        const QDate week = m_selected.addDays(7 * qint64(delta));
        if (!week.isValid())
            return false;
        m_selected = week;
        m_savedDaily.reset();
        m_savedWeekly = week;
        return true;
    }
    case Monthly: {
        const QDate month = m_selected.addMonths(delta);
        if (!month.isValid())
            return false;
        m_selected = month;
        m_savedDaily.reset();
        m_savedWeekly.reset();
        return true;
    }
    default:
        return false;
    }
}

bool ReportPeriod::goToCurrent()
{
    switch (m_range) {
    case Daily:
        if (!m_calendar.today)
            return false;
        m_selected = *m_calendar.today;
        m_savedDaily = m_selected;
        forgetWeekUnlessItHolds(m_selected);
        return true;
    case Weekly:
        if (!m_calendar.thisWeek)
            return false;
        m_selected = *m_calendar.thisWeek;
        m_savedDaily.reset();
        m_savedWeekly = m_selected;
        return true;
    case Monthly:
        if (!m_calendar.thisMonth)
            return false;
        m_selected = *m_calendar.thisMonth;
        m_savedDaily.reset();
        m_savedWeekly.reset();
        return true;
    default:
        return false;
    }
}

QList<QDate> ReportPeriod::days(const QDate &selected, int range)
{
    QList<QDate> days{selected};
    if (range == Weekly) {
        for (int step = 1; step <= 6; ++step)
            days.append(selected.addDays(step));
    } else if (range == Monthly) {
        const QDate first(selected.year(), selected.month(), 1);
        if (first != selected)
            return days;
        for (int step = 1; step <= 30; ++step) {
            const QDate day = selected.addDays(step);
            if (day.month() == selected.month())
                days.append(day);
        }
    }
    return days;
}

} // namespace jv
