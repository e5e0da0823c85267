// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

namespace jv {

// The board's column steps: which column the arrow keys focus, and where the board scrolls to
// bring a column into view. Columns are 350 wide at a pitch of 370, column i at x = 20 + 370 i.
class BoardKeyNavigation
{
public:
    static constexpr int kColumnWidth = 350;
    static constexpr int kPitch = 370;
    static constexpr int kMargin = 20;

    // The column the Right arrow focuses from `selected`: the nearest one to its right with
    // items; -1 for none (also from the last column).
    static int nextColumn(const QList<int> &itemCounts, int selected);
    // The column the Left arrow focuses from `selected`: the nearest one to its left with
    // items; -1 when the focus goes to the lists sidebar (from column 0, or with no column
    // with items to the left).
    static int previousColumn(const QList<int> &itemCounts, int selected);
    // The first column with items; -1 for none.
    static int firstColumnWithItems(const QList<int> &itemCounts);

    // The horizontal offset that brings column `i` in at the left or the right edge of a view
    // `viewWidth` wide, whichever is the shorter scroll from `currentX` (a tie picks the left).
    static int scrollTarget(int i, int viewWidth, int currentX);
    // Whether column `i` lies wholly inside the view at `currentX`.
    static bool isFullyVisible(int i, int viewWidth, int currentX);
};

} // namespace jv
