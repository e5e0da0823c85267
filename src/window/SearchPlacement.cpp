// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/SearchPlacement.h"

namespace jv::SearchPlacement {

// Shifts the anchored corner only on overflow: with a right edge of 1920, width 400 and anchor x
// 1600, x becomes 1515, five pixels inside.
QPoint topLeft(const QPoint &anchor, const QSize &size, const QRect &available)
{
    int x = anchor.x();
    int y = anchor.y();
    const int bottom = available.y() + available.height();
    if (y + size.height() > bottom)
        y = bottom - size.height();
    const int right = available.x() + available.width();
    if (x + size.width() > right)
        x = right - size.width() - 5;
    return {x, y};
}

} // namespace jv::SearchPlacement
