// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/ReminderDates.h"

#include "itemstore/EditTransactionServices.h"
#include "platform/DateConversion.h"

#include <QTimeZone>

namespace jv::ReminderDates {

calstore::DateComponents timed(qint64 seconds, const std::optional<calstore::DateComponents> &was)
{
    const QDateTime moment = fromReferenceSeconds(seconds);
    if (was && !was->isDateOnly()) {
        if (was->timeZone)
            return calstore::DateComponents::zoned(moment, *was->timeZone);
        return calstore::DateComponents::floating(moment);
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
