// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace jv {

// Where the search panel goes: its top-left corner at `anchor` (global coordinates, y down),
// pulled up so its bottom stays inside the screen's available area and left so its right edge
// stays 5 pixels inside it.
namespace SearchPlacement {

QPoint topLeft(const QPoint &anchor, const QSize &size, const QRect &available);

} // namespace SearchPlacement
} // namespace jv
