// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace jv {

class PageWindow;

// The Today page in its window, wired to the application: its frame kept as "todayPanel", the
// theme followed, links opened through the link opener, the main window's Today button told
// when the day is planned or finished. One window at a time: opening it again raises it.
namespace TodayPageWindow {

// A new window (not shown yet).
PageWindow *make();
// Shows the open Today page window, or makes and shows one; the window.
QWidget *open();
// The open window, or nullptr.
QWidget *current();
// The theme changed or the settings closed with changes: the window and the page follow.
void refresh();

} // namespace TodayPageWindow

} // namespace jv
