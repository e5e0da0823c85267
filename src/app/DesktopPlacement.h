// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace jv::DesktopPlacement {

// Asks the window manager to show the window on every virtual desktop (EWMH
// "_NET_WM_DESKTOP" 0xFFFFFFFF on X11). Elsewhere, or without an X11 connection, nothing
// happens: the window stays on the desktop it opened on.
void showOnAllDesktops(QWidget *window);

} // namespace jv::DesktopPlacement
