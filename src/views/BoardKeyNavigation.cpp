// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardKeyNavigation.h"

#include <cstdlib>

namespace jv {

// Finds the neighbouring column worth focusing, skipping empty ones, and works out the horizontal
// scrolling that shows a column. It is plain arithmetic on the arguments and the fixed column
// sizes.
int BoardKeyNavigation::nextColumn(const QList<int> &itemCounts, int selected)
{
    for (int i = selected + 1; i < itemCounts.size(); ++i) {
        if (itemCounts.at(i) > 0)
            return i;
    }
    return -1;
}

int BoardKeyNavigation::previousColumn(const QList<int> &itemCounts, int selected)
{
    for (int i = selected - 1; i >= 0; --i) {
        // value() yields 0 past the end, so a `selected` beyond the last column is harmless here.
        if (itemCounts.value(i) > 0)
            return i;
    }
    return -1;
}

int BoardKeyNavigation::firstColumnWithItems(const QList<int> &itemCounts)
{
    return nextColumn(itemCounts, -1);
}

int BoardKeyNavigation::scrollTarget(int i, int viewWidth, int currentX)
{
    const int left = kPitch * i;
    // For column 3 in a view 1000 wide, left is 1110 and right is 500; from offset 0 the shorter
    // scroll goes to 500, showing the column at 1130 to 1480 with a margin of 20 after it.
    const int right = left - viewWidth + kPitch + kMargin;
    return std::abs(right - currentX) < std::abs(left - currentX) ? right : left;
}

bool BoardKeyNavigation::isFullyVisible(int i, int viewWidth, int currentX)
{
    const int x = kMargin + kPitch * i;
    return x >= currentX && x + kColumnWidth <= currentX + viewWidth;
}

} // namespace jv
