// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/PanelPlacement.h"

namespace jv {

// Works out panel positions from plain coordinates, without touching a widget or a screen.
QPoint PanelPlacement::topLeft(const QPoint &requested, const QSize &panel, const QRect &available)
{
    QPoint result = requested;
    const int bottom = available.y() + available.height();
    if (result.y() + panel.height() > bottom)
        result.setY(bottom - panel.height());
    // A 300 wide panel asked for at x 1700 on an area from 0 to 1920 moves to 1920 - 300 - 5 =
    // 1615.
    const int right = available.x() + available.width();
    if (right < requested.x() + panel.width())
        result.setX(right - panel.width() - rightMargin);
    return result;
}

QPoint PanelPlacement::besideControl(const QRect &control)
{
    return QPoint(control.x() - 20, control.y() + control.height() - 20);
}

} // namespace jv
