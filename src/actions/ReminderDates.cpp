// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/ReminderDates.h"

#include "itemstore/EditTransactionServices.h"
#include "platform/DateConversion.h"

#include <QTimeZone>

namespace jv::ReminderDates {

namespace {

// The components moved to the time of day they had before, when that time does not exist on
// their new day and stands for the same moment there (RFC 5545 reads a local time in a gap
// forward by the gap). So a repeating task due at 02:30 keeps "02:30" on the day the clocks
// skip that hour, and its next occurrence is at 02:30 again.
calstore::DateComponents keepingSkippedTime(calstore::DateComponents moved,
                                            const calstore::DateComponents &was,
                                            const QDateTime &moment)
{
    calstore::DateComponents kept = moved;
    kept.hour = was.hour;
    kept.minute = was.minute;
    kept.second = was.second;
    if (kept != moved && kept.toDateTime() == moment)
        return kept;
    return moved;
}

} // namespace

calstore::DateComponents timed(qint64 seconds, const std::optional<calstore::DateComponents> &was)
{
    const QDateTime moment = fromReferenceSeconds(seconds);
    if (was && !was->isDateOnly()) {
        if (was->timeZone)
            return keepingSkippedTime(calstore::DateComponents::zoned(moment, *was->timeZone), *was,
                                      moment);
        return keepingSkippedTime(calstore::DateComponents::floating(moment), *was, moment);
    }
    return calstore::DateComponents::zoned(moment,
                                           QString::fromUtf8(QTimeZone::systemTimeZoneId()));
}

calstore::DateComponents due(qint64 seconds, const std::optional<calstore::DateComponents> &was)
{
    const QDateTime local = fromReferenceSeconds(seconds);
    if (isAllDayTime(local))
        return calstore::DateComponents::fromDate(local.date());
    return timed(seconds, was);
}

} // namespace jv::ReminderDates
