// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/MonthGrid.h"

namespace jv {

// Converts between days and grid cells by arithmetic, with the fifth row as the exception; order()
// builds its list once through dayAt, and inOrder filters that list.
int MonthGrid::dayAt(Cell cell)
{
    if (cell.row < 0 || cell.row >= rowCount || cell.segment < 0 ||
        cell.segment >= segmentCount(cell.row))
        return 0;
    if (cell.row == 4)
        return cell.segment == 3 ? lastDay : 29 + cell.segment;
    return cell.row * 7 + cell.segment + 1;
}

std::optional<MonthGrid::Cell> MonthGrid::cellOf(int day)
{
    if (day == lastDay)
        return Cell{4, 3};
    // Day 17 gives 16 / 7 = 2 and 16 % 7 = 2, so row 2, segment 2.
    if (day >= 1 && day <= 28)
        return Cell{(day - 1) / 7, (day - 1) % 7};
    if (day >= 29 && day <= 31)
        return Cell{4, day - 29};
    return std::nullopt;
}

const QList<int> &MonthGrid::order()
{
    static const QList<int> days = [] {
        QList<int> list;
        for (int segment = 0; segment < 7; ++segment)
            for (int row = 0; row < 4; ++row)
                list << dayAt({row, segment});
        for (int segment = 0; segment < 4; ++segment)
            list << dayAt({4, segment});
        return list;
    }();
    return days;
}

QList<int> MonthGrid::inOrder(const QList<int> &days)
{
    QList<int> result;
    // Walking the grid instead of the input sorts, drops duplicates and ignores foreign days: 2,
    // 8, 8, 40 gives 8, 2.
    for (const int day : order())
        if (days.contains(day))
            result << day;
    return result;
}

} // namespace jv
