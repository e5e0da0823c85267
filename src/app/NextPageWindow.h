// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace jv {

class PageWindow;

// The Next page in its window, wired to the application: 400 wide, its frame kept as
// "nextPanel", on every desktop, above other windows while pinned ("isPinnedNextPage"), the
// theme followed, links opened through the link opener, the main window's Next dot shown while
// a focus period runs. One window at a time: opening it again raises it.
namespace NextPageWindow {

PageWindow *make();
QWidget *open();
QWidget *current();
// The theme changed or the settings closed with changes: the window and the page follow.
void refresh();

} // namespace NextPageWindow

} // namespace jv
