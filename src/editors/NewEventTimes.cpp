// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/NewEventTimes.h"

namespace jv {

namespace {

constexpr qint64 hour = 3600;

// The local moment of a day and a time; a time the clocks skip is read as the moment an hour
// later on the clock, as the platform resolves it.
QDateTime at(const QDate &day, const QTime &time)
{
    return QDateTime(day, time);
}

} // namespace

NewEventTimes::Range NewEventTimes::initial(const QDateTime &target, bool allDay, bool exactTime,
                                            const QDateTime &now)
{
    Range range;
    range.allDay = allDay;
    if (allDay) {
        range.start = target;
        range.end = target;
        return range;
    }
    if (exactTime) {
        range.start = target;
    } else {
        const QDateTime local = target.toLocalTime();
        range.start = at(local.date(), QTime(8, 0));
        const QDateTime localNow = now.toLocalTime();
        if (range.start.date() == localNow.date() && range.start < localNow)
            range.start = at(localNow.date(), QTime(localNow.time().hour(), 0)).addSecs(hour);
    }
    range.end = range.start.addSecs(hour);
    return range;
}

NewEventTimes::Range NewEventTimes::allDayChanged(Range range, bool allDay)
{
    range.allDay = allDay;
    if (!allDay && range.start == range.end)
        range.end = range.start.addSecs(hour);
    return range;
}

NewEventTimes::Range NewEventTimes::startChanged(Range range)
{
    if (range.start >= range.end)
        range.end = range.start;
    if (range.start == range.end && !range.allDay)
        range.end = range.start.addSecs(hour);
    return range;
}

NewEventTimes::Range NewEventTimes::endChanged(Range range)
{
    if (range.start >= range.end)
        range.start = range.end;
    if (range.start == range.end && !range.allDay)
        range.start = range.end.addSecs(-hour);
    return range;
}

} // namespace jv
