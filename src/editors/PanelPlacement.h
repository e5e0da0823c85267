// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace jv {

// Where a small editing panel opens: its top-left corner at the point asked for, pulled up so
// that it ends on the bottom of the screen's available area and pulled left so that it ends
// 5 pixels inside its right edge. The left and top edges are left alone, as the opener chose
// a point beside the control it belongs to.
class PanelPlacement
{
public:
    static constexpr int rightMargin = 5;

    static QPoint topLeft(const QPoint &requested, const QSize &panel, const QRect &available);
    // The point a panel of the new-task window opens at: 20 pixels left of and above the
    // bottom-left corner of the control that opened it (global coordinates).
    static QPoint besideControl(const QRect &control);
};

} // namespace jv
