// SPDX-License-Identifier: GPL-3.0-or-later

#include "HourBars.h"

#include "DayMarks.h"

#include "model/DateArithmetic.h"
#include "model/ItemTags.h"
#include "model/JVItem.h"
#include "platform/DateConversion.h"

#include <algorithm>

namespace jv {

// Turns tasks and events into the figures the day view draws: colours by hour, one bar height, and
// fractions along the day. Tasks are placed by local wall-clock hour, while events and the current
// time are measured in real seconds since the day's start.
HourBars::HourBars(QDate day)
    : m_day(day)
{}

QDateTime HourBars::hourCell(int hour) const
{
    return localWallClockMoment(m_day, QTime(std::clamp(hour, 0, kHours - 1), 0));
}

qint64 HourBars::dayLength() const
{
    if (!m_day.isValid())
        return 86400;
    return m_day.startOfDay().secsTo(m_day.addDays(1).startOfDay());
}

double HourBars::fraction(const QDateTime &moment) const
{
    if (!m_day.isValid() || !moment.isValid())
        return 0;
    const double length = double(std::max<qint64>(1, dayLength()));
    // On a 25 hour day whose extra hour falls before noon, noon is 13 / 25 = 0.52.
    return std::clamp(double(m_day.startOfDay().secsTo(moment)) / length, 0.0, 1.0);
}

HourBars::Hours HourBars::hourColors(const QList<JVItem> &tasks)
{
    Hours hours;
    for (const JVItem &task : tasks) {
        if (!task.isTask)
            continue;
        const qint64 seconds = task.isCompleted ? task.completionDateInt : task.dueDateInt;
        if (seconds == 0)
            continue;
        const int hour = fromReferenceSeconds(seconds).toLocalTime().time().hour();
        // A full hour drops later tasks, so the list's order decides which stay. The cap of 30
        // keeps the bar height at 1 pixel or more.
        if (hour < 0 || hour >= kHours || hours[hour].size() >= kMaxBars)
            continue;
        hours[hour].append(DayMarks::markColor(task));
    }
    return hours;
}

int HourBars::barHeight(int busiest)
{
    if (busiest <= 0)
        return 0;
    return std::min(kAreaHeight, kAreaHeight / busiest);
}

int HourBars::busiest(const Hours &hours)
{
    int most = 0;
    for (const QList<QColor> &hour : hours)
        most = std::max(most, int(hour.size()));
    return most;
}

std::optional<HourBars::Span> HourBars::eventSpan(const JVItem &event) const
{
    if (event.isAllDay || !DayMarks::eventTouchesDay(event, m_day))
        return std::nullopt;
    const QDateTime start = fromReferenceSeconds(event.startDateInt).toLocalTime();
    const QDateTime end = fromReferenceSeconds(event.dueDateInt).toLocalTime();
    Span span;
    // An end on another day keeps its default, 0 or 1. An event from 18:00 to 02:00 spans 0.75 to
    // 1 on its first day.
    if (start.date() == m_day)
        span.start = fraction(start);
    if (end.date() == m_day)
        span.end = fraction(end);
    span.end = std::max(span.start, span.end);
    return span;
}

} // namespace jv
