// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>

namespace jv {

// Weekday codes are 1 (Sunday) to 7 (Saturday) everywhere in the model, whatever the user's first
// day of the week; Qt counts 1 (Monday) to 7 (Sunday). These are the only conversions between the
// two numberings.
inline constexpr int kSunday = 1;
inline constexpr int kMonday = 2;
inline constexpr int kFriday = 6;
inline constexpr int kSaturday = 7;

// True for the codes 1 to 7.
constexpr bool isWeekdayCode(int code)
{
    return code >= kSunday && code <= kSaturday;
}

// Qt's day of the week (Qt::Monday .. Qt::Sunday) of a weekday code; 0 for a code outside 1..7.
constexpr int qtDayOfWeek(int code)
{
    if (!isWeekdayCode(code))
        return 0;
    return code == kSunday ? 7 : code - 1;
}

// The weekday code of Qt's day of the week (1 Monday .. 7 Sunday); 0 outside that range.
constexpr int weekdayCodeFromQt(int qtDay)
{
    if (qtDay < 1 || qtDay > 7)
        return 0;
    return qtDay == 7 ? kSunday : qtDay + 1;
}

// The weekday code of a date; 0 for an invalid date.
inline int weekdayCode(QDate date)
{
    return date.isValid() ? weekdayCodeFromQt(date.dayOfWeek()) : 0;
}

} // namespace jv
