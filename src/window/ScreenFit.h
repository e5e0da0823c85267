// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace jv::ScreenFit {

// A window's frame moved and shrunk into the screen's available area: no larger than the area,
// and moved up and left only as far as it must to be whole.
QRect fitted(const QRect &frame, const QRect &available);
// A size no larger than the area left for the window's contents on the screen (`frame` the
// decoration the window manager adds around them).
QSize clamped(const QSize &wanted, const QRect &available, const QSize &frame = {});

// The available area of the screen a window is on (or would open on, its parent's).
QRect availableGeometryOf(const QWidget *window);
// Keeps the window whole on the screen it opens on: each time it is shown its size is clamped
// to the screen's available area and it is moved inside it.
void keepOnScreen(QWidget *window);

} // namespace jv::ScreenFit
