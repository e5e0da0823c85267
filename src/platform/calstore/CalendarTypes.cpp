// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/CalendarTypes.h"
#include "platform/calstore/DeviceZone.h"

#include "platform/calstore/TimeZoneResolver.h"
#include "platform/calstore/ZoneOffsetTable.h"

namespace jv::calstore {

// Converts between date components and moments in both directions. Reading yields a QDateTime or
// epoch seconds by one order of choice: UTC, then a named zone that resolves, else an empty
// QTimeZone for the device's zone. Writing is layered: zoned builds on floating, which builds on
// fromDate.
QDateTime DateComponents::toDateTime() const
{
    const QDate d = date();
    if (!d.isValid())
        return {};
    // Missing parts count as zero; 23:59:60 is no valid QTime, so it makes the whole result
    // invalid instead of rolling over.
    const QTime t(hour.value_or(0), minute.value_or(0), second.value_or(0));
    if (!t.isValid())
        return {};
    // Without an hour the zone is ignored, so a date-only value stays in the device's zone.
    if (timeZone && !isDateOnly()) {
        if (*timeZone == QLatin1String("UTC"))
            return QDateTime(d, t, Qt::UTC);
        const QTimeZone zone = ics::systemZone(*timeZone);
        if (zone.isValid())
            return ics::wallClockMoment(d, t, zone);
    }
    return ics::wallClockMoment(d, t, QTimeZone());
}

std::optional<qint64> momentSeconds(const DateComponents &c)
{
    const QDate d = c.date();
    if (!d.isValid())
        return std::nullopt;
    const QTime t(c.hour.value_or(0), c.minute.value_or(0), c.second.value_or(0));
    if (!t.isValid())
        return std::nullopt;
    // The rules of toDateTime.
    if (c.timeZone && !c.isDateOnly()) {
        if (*c.timeZone == QLatin1String("UTC"))
            return ics::wallSeconds(d, t);
        const QTimeZone zone = ics::systemZone(*c.timeZone);
        if (zone.isValid())
            return ics::wallClockSeconds(d, t, zone);
    }
    return ics::wallClockSeconds(d, t, QTimeZone());
}

// An invalid date gives 0, 0, 0, which isValid() rejects.
DateComponents DateComponents::fromDate(const QDate &date)
{
    DateComponents c;
    c.year = date.year();
    c.month = date.month();
    c.day = date.day();
    return c;
}

DateComponents DateComponents::floating(const QDateTime &dateTime)
{
    DateComponents c = fromDate(dateTime.date());
    const QTime t = dateTime.time();
    c.hour = t.hour();
    c.minute = t.minute();
    c.second = t.second();
    return c;
}

DateComponents DateComponents::zoned(const QDateTime &dateTime, const QString &zone)
{
    const QTimeZone timeZone = ics::systemZone(zone);
    // 12:00 UTC in January becomes 13:00 for "Europe/Berlin"; an unknown zone leaves the value's
    // own wall clock.
    const QDateTime inZone = zone == QLatin1String("UTC") ? dateTime.toUTC()
                             : timeZone.isValid()         ? dateTime.toTimeZone(timeZone)
                                                          : dateTime;
    DateComponents c = floating(inZone.isValid() ? inZone : dateTime);
    // Kept even when the zone is unknown; toDateTime then reads the result as floating.
    c.timeZone = zone;
    return c;
}

} // namespace jv::calstore
