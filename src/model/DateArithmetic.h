// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QStringList>

#include <array>

namespace jv {

// Calendar arithmetic shared by the views, the list computations and the recurrence engine.
// Every date is taken in the local time zone (the user's calendar).

// The local moment of a wall-clock date and time. A time in the hour the clocks skip is the
// moment after the gap (02:30 on a spring-forward night at 02:00 is 03:30), as the recurrence
// engine reads it; invalid only for an invalid date or time.
QDateTime localWallClockMoment(QDate date, QTime time);

// Whole days from the start of a's day to the start of b's day (negative when b is earlier).
qint64 daysBetween(const QDateTime &a, const QDateTime &b);

// Calendar months from a's month to b's month; the days play no part (31 Jan to 1 Feb is 1).
int monthsBetween(const QDateTime &a, const QDateTime &b);

// Number of days of the date's month; 31 for an invalid date.
int daysInMonth(QDate date);
inline int daysInMonth(const QDateTime &date)
{
    return daysInMonth(date.toLocalTime().date());
}

// How many Sundays, Mondays, ..., Saturdays the date's month has (index 0 is Sunday); seven
// zeros for an invalid date.
std::array<int, 7> weekdayCounts(QDate date);
inline std::array<int, 7> weekdayCounts(const QDateTime &date)
{
    return weekdayCounts(date.toLocalTime().date());
}

// The date's weekday code and which occurrence of that weekday in its month the date is: the
// third Tuesday of a month gives {3, 3}.
struct WeekdayOrdinal
{
    int weekday = 0;
    int ordinal = 0;
    friend bool operator==(const WeekdayOrdinal &, const WeekdayOrdinal &) = default;
};
WeekdayOrdinal weekdayOrdinal(QDate date);
inline WeekdayOrdinal weekdayOrdinal(const QDateTime &date)
{
    return weekdayOrdinal(date.toLocalTime().date());
}

// a and b joined by one space, unless a ends or b begins with white space or a line break.
QString joinWithSpace(const QString &a, const QString &b);

// Each text once, at the place of its first occurrence; texts that are canonically equivalent
// in Unicode count as the same.
QStringList uniqueTexts(const QStringList &texts);

} // namespace jv
