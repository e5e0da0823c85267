// SPDX-License-Identifier: GPL-3.0-or-later

#include "DateArithmetic.h"

#include "Weekday.h"

#include <QSet>

namespace jv {

QDateTime localWallClockMoment(QDate date, QTime time)
{
    // Inside a skipped hour this constructor can give an invalid value although date and time are
    // fine in themselves. The same time one day earlier exists, and addDays(1) from there lands
    // just beyond the gap, so 02:30 becomes 03:30.
    QDateTime result(date, time);
    if (!result.isValid() && date.isValid() && time.isValid())
        result = QDateTime(date.addDays(-1), time).addDays(1);
    return result;
}

qint64 daysBetween(const QDateTime &a, const QDateTime &b)
{
    if (!a.isValid() || !b.isValid())
        return 0;
    // Dates are compared, not elapsed time: 23:59 to 00:01 the next day is 1.
    return a.toLocalTime().date().daysTo(b.toLocalTime().date());
}

int monthsBetween(const QDateTime &a, const QDateTime &b)
{
    if (!a.isValid() || !b.isValid())
        return 0;
    const QDate from = a.toLocalTime().date();
    const QDate to = b.toLocalTime().date();
    // December 2025 to January 2026 gives (1 - 12) + 12 = 1.
    return (to.month() - from.month()) + 12 * (to.year() - from.year());
}

int daysInMonth(QDate date)
{
    return date.isValid() ? date.daysInMonth() : 31;
}

std::array<int, 7> weekdayCounts(QDate date)
{
    std::array<int, 7> counts{};
    if (!date.isValid())
        return counts;
    const QDate first(date.year(), date.month(), 1);
    for (QDate day = first; day.isValid() && day.month() == first.month(); day = day.addDays(1))
        ++counts[weekdayCode(day) - 1];
    return counts;
}

WeekdayOrdinal weekdayOrdinal(QDate date)
{
    // The {0, 0} returned here can't be mistaken for a real date, whose ordinal starts at 1.
    if (!date.isValid())
        return {};
    // Every seventh day from the first of its kind in the month is the same weekday.
    return {weekdayCode(date), (date.day() - 1) / 7 + 1};
}

QString joinWithSpace(const QString &a, const QString &b)
{
    if (!a.isEmpty() && a.back().isSpace())
        return a + b;
    if (!b.isEmpty() && b.front().isSpace())
        return a + b;
    // An empty text doesn't suppress the space: "" and "x" give " x".
    return a + QLatin1Char(' ') + b;
}

QStringList uniqueTexts(const QStringList &texts)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString &text : texts) {
        // The normalized form serves only as the key; the result keeps the text as it was given.
        const QString key = text.normalized(QString::NormalizationForm_C);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        result.append(text);
    }
    return result;
}

} // namespace jv
