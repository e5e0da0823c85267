// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace jv {

// The month view's grid (the design's "month grid"): 42 day cells, seven a row, from the first
// day of the week that holds the anchor. The anchor is the first day of the shown month, or with
// the five-week period the first day of its first week. Decides which days belong to the shown
// period, which cells show their number, which rows are shown, and the header texts. The month
// view's drawing, its right-click menu and its drop all use it, so they agree on every cell.
class CalendarMonthGrid
{
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 6;
    static constexpr int kCells = kColumns * kRows;
    static constexpr int kFiveWeekDays = 35;

    // `startWeek` is the first weekday (1 Sunday .. 7 Saturday, "v3StartWeek"); any other value
    // counts as Sunday.
    CalendarMonthGrid(QDate anchor, int startWeek, bool next5Weeks);

    QDate anchor() const { return m_anchor; }
    QDate gridStart() const { return m_gridStart; }
    bool isFiveWeeks() const { return m_next5Weeks; }

    // The day of cell `index` (0 .. 41); invalid outside the grid.
    QDate dayAt(int index) const;
    // The cell of a row and column, each clamped into the grid.
    static int cellIndex(int row, int column);

    // A day of the calendar month of the anchor, or of the 35 days from the anchor.
    bool inPeriod(QDate day) const;
    bool numberShown(int index) const;
    bool rowShown(int row) const;
    int shownRows() const;

    // Header texts: the month (with ", " after it, or "November ~ December" when five weeks
    // span two months) and the year (empty in the second case).
    QString mainText() const;
    QString yearText() const;

private:
    QDate m_anchor;
    QDate m_gridStart;
    bool m_next5Weeks = false;
    std::array<bool, kCells> m_numberShown{};
    std::array<bool, kRows> m_rowShown{};
};

} // namespace jv
