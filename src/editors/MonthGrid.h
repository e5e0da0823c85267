// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

#include <optional>

namespace jv {

// The days-of-the-month grid of the custom repeat editor: four rows of seven days (1-7, 8-14,
// 15-21, 22-28) and a fifth row of 29, 30, 31 and the last day (-1). A rule lists its days in
// the grid's reading order column by column: 1, 8, 15, 22, 2, 9, ... 28, then 29, 30, 31, -1.
class MonthGrid
{
public:
    static constexpr int rowCount = 5;
    static constexpr int lastDay = -1;

    struct Cell
    {
        int row = 0;
        int segment = 0;
        bool operator==(const Cell &) const = default;
    };

    static int segmentCount(int row) { return row == 4 ? 4 : 7; }
    // The day of a cell (-1 the last day); 0 for a cell outside the grid.
    static int dayAt(Cell cell);
    // The cell of a day; none for a day the grid does not hold (0, 32, -2...).
    static std::optional<Cell> cellOf(int day);
    // Every day of the grid in the order a rule lists them.
    static const QList<int> &order();
    // The selected days in that order, each once.
    static QList<int> inOrder(const QList<int> &days);
};

} // namespace jv
