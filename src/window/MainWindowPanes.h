// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

class QWidget;

namespace jv {

// How the main window gets its panes: the application builds each one (the window never
// includes the libraries that implement them) and may implement the pane interfaces
// (SidebarPane, TaskListPane, BoardPane, DetailPane) on the widget it returns. A factory that is
// not set gives an empty widget. The window takes ownership of every widget it is given.
struct MainWindowPanes
{
    using Factory = std::function<QWidget *()>;

    Factory sidebar;
    Factory taskList;
    Factory board;
    // Called each time a detail editor is needed: for the third pane and for the detail window.
    Factory detail;
};

} // namespace jv
