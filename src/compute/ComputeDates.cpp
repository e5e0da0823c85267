// SPDX-License-Identifier: GPL-3.0-or-later

#include "ComputeDates.h"

#include "RuleValues.h"
#include "model/JVFormatter.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"

namespace jv::ComputeDates {

qint64 seconds(const QDateTime &date)
{
    return toReferenceSeconds(date);
}

QDateTime dateOf(qint64 seconds)
{
    return fromReferenceSeconds(seconds);
}

qint64 nowSeconds()
{
    return toReferenceSeconds(Clock::currentDateTime());
}

QDateTime startOfDay(const QDateTime &date)
{
    return date.toLocalTime().date().startOfDay();
}

QDateTime addDays(const QDateTime &date, qint64 days)
{
    return date.toLocalTime().addDays(days);
}

QDateTime addMonths(const QDateTime &date, int months)
{
    return date.toLocalTime().addMonths(months);
}

bool sameDay(const QDateTime &a, const QDateTime &b)
{
    return a.isValid() && b.isValid() && a.toLocalTime().date() == b.toLocalTime().date();
}

QDateTime atTime(const QDateTime &day, const QTime &time)
{
    return QDateTime(day.toLocalTime().date(), time);
}

std::optional<std::pair<QTime, QTime>> timeWindow(const QVariantMap &rule)
{
    const std::optional<QString> start = RuleValue::text(rule, "startTime");
    const std::optional<QString> end = RuleValue::text(rule, "endTime");
    if (!start || !end)
        return std::nullopt;
    const std::optional<QTime> from = JVFormatter::timeFromHourString(*start);
    const std::optional<QTime> to = JVFormatter::timeFromHourString(*end);
    if (!from || !to)
        return std::nullopt;
    return std::make_pair(*from, *to);
}

bool overlaps(qint64 eventStart, qint64 eventEnd, qint64 windowStart, qint64 windowEnd)
{
    const qint64 last = eventEnd - 1;
    return (windowStart <= eventStart && eventStart < windowEnd) ||
           (windowStart <= last && last < windowEnd) ||
           (eventStart <= windowStart && last >= windowEnd);
}

} // namespace jv::ComputeDates
