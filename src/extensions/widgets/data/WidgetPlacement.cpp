// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/WidgetPlacement.h"

#include <algorithm>
#include <cmath>

namespace jv::WidgetPlacement {

namespace {

// Positions a new widget by trying the wanted place, first pulled onto the screen, and then
// corners around the widgets already placed, nearest first. Each candidate goes through one test
// of screen bounds and spacing, and the first to pass is returned. If none passes, the result is
// the pulled-in wanted place, which may overlap.
QRect keptOn(QRect rect, const QRect &screen)
{
    if (screen.isEmpty())
        return rect;
    // QRect's right edge is inclusive, hence the + 1: on a screen from 0 to 999, a rect 200 wide
    // gets a left of at most 800. For a rect wider than the screen, std::max keeps the bounds in
    // the order std::clamp requires, and the rect is left-aligned.
    rect.moveLeft(std::clamp(rect.left(), screen.left(),
                             std::max(screen.left(), screen.right() - rect.width() + 1)));
    rect.moveTop(std::clamp(rect.top(), screen.top(),
                            std::max(screen.top(), screen.bottom() - rect.height() + 1)));
    return rect;
}

} // namespace

QRect freePlace(const QRect &wanted, const QList<QRect> &taken, const QRect &screen, int gap)
{
    const auto isFree = [&](const QRect &rect) {
        if (!screen.isEmpty() && !screen.contains(rect))
            return false;
        // Growing by gap - 1 lets a corner exactly `gap` away pass: with gap 12 and a neighbour
        // ending at 99, a candidate at 112 grows to 101.
        const QRect spaced = rect.adjusted(-gap + 1, -gap + 1, gap - 1, gap - 1);
        return std::none_of(taken.cbegin(), taken.cend(),
                            [&spaced](const QRect &other) { return spaced.intersects(other); });
    };
    const QRect start = keptOn(wanted, screen);
    if (isFree(start))
        return start;
    // Beside (right, left) or below and above each placed widget, at its top or left edge and
    // at the wanted one's.
    QList<QPoint> corners;
    for (const QRect &other : taken) {
        const int right = other.right() + 1 + gap;
        const int left = other.left() - gap - wanted.width();
        const int below = other.bottom() + 1 + gap;
        const int above = other.top() - gap - wanted.height();
        corners << QPoint(right, other.top()) << QPoint(right, start.top())
                << QPoint(left, other.top()) << QPoint(left, start.top())
                << QPoint(other.left(), below) << QPoint(start.left(), below)
                << QPoint(other.left(), above) << QPoint(start.left(), above);
    }
    const auto distance = [&start](const QPoint &p) {
        return std::hypot(double(p.x() - start.left()), double(p.y() - start.top()));
    };
    // Equal distances keep the order of `taken`, then right, left, below, above.
    std::stable_sort(corners.begin(), corners.end(),
                     [&](const QPoint &a, const QPoint &b) { return distance(a) < distance(b); });
    for (const QPoint &corner : std::as_const(corners)) {
        const QRect candidate(corner, wanted.size());
        if (isFree(candidate))
            return candidate;
    }
    return start;
}

} // namespace jv::WidgetPlacement
