// SPDX-License-Identifier: GPL-3.0-or-later

#include "CalendarMonthGrid.h"

#include "model/JVFormatter.h"
#include "model/Weekday.h"
#include "platform/DateFormatter.h"

#include <algorithm>

namespace jv {

CalendarMonthGrid::CalendarMonthGrid(QDate anchor, int startWeek, bool next5Weeks)
    : m_anchor(anchor)
    , m_next5Weeks(next5Weeks)
{
    if (!anchor.isValid())
        return;
    const int first = isWeekdayCode(startWeek) ? startWeek : kSunday;
    const int back = (weekdayCode(anchor) - first + 7) % 7;
    m_gridStart = anchor.addDays(-back);

    // The flags of the design's drawing loop: a calendar month starts showing numbers at its
    // first day and stops at the next month's; five weeks show rows 0 to 4 whole.
    bool started = next5Weeks;
    bool ended = false;
    for (int row = 0; row < kRows; ++row) {
        if (next5Weeks) {
            m_rowShown[row] = row < 5;
            if (row == 5)
                ended = true;
        } else {
            m_rowShown[row] = !ended;
        }
        for (int column = 0; column < kColumns; ++column) {
            const int index = row * kColumns + column;
            const QDate day = m_gridStart.addDays(index);
            bool shown = started;
            if (!next5Weeks && day.day() == 1) {
                if (!started) {
                    shown = true;
                    started = true;
                } else {
                    shown = false;
                    ended = true;
                    if (column == 0)
                        m_rowShown[row] = false;
                }
            }
            if (ended)
                shown = false;
            m_numberShown[index] = shown;
        }
    }
}

QDate CalendarMonthGrid::dayAt(int index) const
{
    if (index < 0 || index >= kCells || !m_gridStart.isValid())
        return {};
    return m_gridStart.addDays(index);
}

int CalendarMonthGrid::cellIndex(int row, int column)
{
    return std::clamp(row, 0, kRows - 1) * kColumns + std::clamp(column, 0, kColumns - 1);
}

bool CalendarMonthGrid::inPeriod(QDate day) const
{
    if (!day.isValid() || !m_anchor.isValid())
        return false;
    if (m_next5Weeks) {
        const qint64 days = m_anchor.daysTo(day);
        return days >= 0 && days < kFiveWeekDays;
    }
    return day.year() == m_anchor.year() && day.month() == m_anchor.month();
}

bool CalendarMonthGrid::numberShown(int index) const
{
    return index >= 0 && index < kCells && m_numberShown[index];
}

bool CalendarMonthGrid::rowShown(int row) const
{
    return row >= 0 && row < kRows && m_rowShown[row];
}

int CalendarMonthGrid::shownRows() const
{
    return int(std::count(m_rowShown.cbegin(), m_rowShown.cend(), true));
}

QString CalendarMonthGrid::mainText() const
{
    if (!m_anchor.isValid())
        return {};
    const DateFormatter &month = JVFormatter::shared().monthOnlyDateFormatter();
    const QString first = month.string(m_anchor.startOfDay());
    if (!m_next5Weeks)
        return first + QStringLiteral(", ");
    const QString last = month.string(m_anchor.addDays(kFiveWeekDays - 1).startOfDay());
    if (first == last)
        return first + QStringLiteral(", ");
    return first + QStringLiteral(" ~ ") + last;
}

QString CalendarMonthGrid::yearText() const
{
    if (!m_anchor.isValid())
        return {};
    if (m_next5Weeks) {
        const DateFormatter &month = JVFormatter::shared().monthOnlyDateFormatter();
        if (month.string(m_anchor.startOfDay()) !=
            month.string(m_anchor.addDays(kFiveWeekDays - 1).startOfDay()))
            return {};
    }
    return JVFormatter::shared().yearDateFormatter().string(m_anchor.startOfDay());
}

} // namespace jv
