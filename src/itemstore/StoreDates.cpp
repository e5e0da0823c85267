// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/StoreDates.h"

#include "itemstore/EditTransactionServices.h"
#include "model/DateArithmetic.h"

#include <QTimeZone>

#include <cerrno>
#include <cmath>
#include <locale.h>
#include <stdlib.h>

namespace jv::StoreDates {

// Converts between moments and calendar components and does the date arithmetic around them, with
// moments taken to local time wherever a day or clock time is read. Components built here carry
// the system zone's identifier, so dateOf can turn them back into the same moment. The functions
// hold no shared state apart from the number parser's locale, which is created once.
calstore::DateComponents allComponents(const QDateTime &moment)
{
    const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    return calstore::DateComponents::zoned(moment.toLocalTime(), zone);
}

calstore::DateComponents underDateOnlyRule(const QDateTime &moment)
{
    const QDateTime local = moment.toLocalTime();
    if (isAllDayTime(local))
        return calstore::DateComponents::fromDate(local.date());
    return allComponents(local);
}

std::optional<QDateTime> dateOf(const std::optional<calstore::DateComponents> &components)
{
    if (!components || !components->isValid())
        return std::nullopt;
    // Components can pass their own check and still give no valid moment, so the result is tested
    // as well.
    const QDateTime moment = components->toDateTime();
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

QDateTime startOfDay(const QDateTime &moment)
{
    return moment.toLocalTime().date().startOfDay();
}

QDateTime addingTimeOfDay(const QDateTime &base, const QTime &time)
{
    const QDateTime local = base.toLocalTime();
    // Counted in minutes since midnight so that a sum past 24 hours carries into the next day:
    // 23:30 plus 01:45 is 1515 minutes, which gives one day and 01:15. Seconds come from the base;
    // those of the time are ignored.
    const int minutes =
        local.time().hour() * 60 + local.time().minute() + time.hour() * 60 + time.minute();
    const QTime wall(minutes % (24 * 60) / 60, minutes % 60, local.time().second());
    return localWallClockMoment(local.date().addDays(minutes / (24 * 60)), wall);
}

QDateTime nextFullHour(const QDateTime &moment)
{
    const QDateTime local = moment.toLocalTime();
    // A moment already on the hour still moves: 14:00 gives 15:00, and 23:10 gives 00:00 of the
    // next day.
    return QDateTime(local.date(), QTime(local.time().hour(), 0)).addSecs(3600);
}

QDateTime addingMinutes(const QDateTime &moment, double minutes)
{
    // Rounded to the nearest millisecond, so 1.5 minutes adds 90000 ms.
    return moment.addMSecs(qint64(std::llround(minutes * 60.0 * 1000.0)));
}

std::optional<double> wholeNumber(const QString &text)
{
    // strtod skips leading blanks by itself, so they have to be refused beforehand.
    if (text.isEmpty() || text.front().isSpace())
        return std::nullopt;
    // The "C" locale explicitly: a Qt program runs with the user's LC_NUMERIC, whose decimal
    // separator may be a comma.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QByteArray bytes = text.toUtf8();
    const char *begin = bytes.constData();
    char *end = nullptr;
    errno = 0;
    const double value = strtod_l(begin, &end, cLocale);
    // The end pointer must reach the last byte: "1,5" stops at the comma and is refused. The
    // finite check turns away "inf" and "nan", which strtod reads as numbers.
    if (end == begin || end != begin + bytes.size() || errno == ERANGE || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace jv::StoreDates
