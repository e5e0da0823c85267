// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <QList>

#include <functional>
#include <optional>

namespace jv {

class JVData;

// The period the reports sheet shows: a day, a week or a month, its first day, and the day and
// week the user last looked at, so that switching ranges comes back to them. Pure date rules;
// the calendar answers (today, this week's and this month's start, the week and month start of
// a day) come from `Calendar`.
class ReportPeriod
{
public:
    enum Range { Daily = 0, Weekly = 1, Monthly = 2 };

    struct Calendar
    {
        std::optional<QDate> today;
        std::optional<QDate> thisWeek;
        std::optional<QDate> thisMonth;
        std::function<std::optional<QDate>(const QDate &)> weekStart;
        std::function<std::optional<QDate>(const QDate &)> monthStart;
        // From the view state of `data`: today, the week start by the user's first weekday,
        // the month. The week and month rules read `data` when called.
        static Calendar current(const JVData &data);
    };

    explicit ReportPeriod(Calendar calendar);

    int range() const { return m_range; }
    QDate selectedDate() const { return m_selected; }
    std::optional<QDate> savedDailyDate() const { return m_savedDaily; }
    std::optional<QDate> savedWeeklyDate() const { return m_savedWeekly; }
    bool isToday() const { return m_isToday; }

    // The stored range (0-2; anything else is the day range), then the period for it.
    void setUp(int storedRange);
    // Switches to the range and adapts the selected and saved dates to it.
    void applyRange(int range);
    // The previous (-1) or next (+1) day, week or month; false when no date could be formed.
    bool move(int delta);
    // Today, this week or this month; false when the view state does not know it.
    bool goToCurrent();

    // The days of the period: one, seven from the selected date, or those of its month.
    static QList<QDate> days(const QDate &selected, int range);
    QList<QDate> days() const { return days(m_selected, m_range); }

private:
    void forgetWeekUnlessItHolds(const QDate &day);

    Calendar m_calendar;
    int m_range = Daily;
    QDate m_selected;
    std::optional<QDate> m_savedDaily;
    std::optional<QDate> m_savedWeekly;
    bool m_isToday = true;
};

} // namespace jv
