// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>

namespace jv {

// The start and end of the new-event sheet. Hours are added as elapsed time, so an hour added
// across a change of the clocks lands an hour later on the clock that follows it.
class NewEventTimes
{
public:
    struct Range
    {
        QDateTime start;
        QDateTime end;
        bool allDay = false;
        bool operator==(const Range &) const = default;
    };

    // The opener's date: an all-day event on that day; the exact start with `exactTime`;
    // otherwise 08:00 of that day, or the next full hour when that is already past today.
    static Range initial(const QDateTime &target, bool allDay, bool exactTime,
                         const QDateTime &now);
    // The all-day switch: a timed event whose start and end meet lasts an hour.
    static Range allDayChanged(Range range, bool allDay);
    // A changed start pushes the end after it; a changed end pulls the start before it.
    static Range startChanged(Range range);
    static Range endChanged(Range range);
};

} // namespace jv
