// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStackedWidget>

namespace jv {

class BoardPane;
class JVData;
class TaskListPane;

// The middle pane of the main window: the task list page (index 0) or the board (index 1), one
// at a time. It refreshes the shown page after a fetch and after a change of the current list;
// the page not shown gets its display options and is rebuilt when it is shown.
class MiddlePane : public QStackedWidget
{
    Q_OBJECT

public:
    // `viewState`: the window's view state, whose current list the pages are set up for.
    MiddlePane(JVData &viewState, QWidget *taskList, QWidget *board, QWidget *parent = nullptr);

    QWidget *taskListPage() const { return widget(0); }
    QWidget *boardPage() const { return widget(1); }
    // The pages' interfaces; nullptr when a page does not implement its interface.
    TaskListPane *taskList() const;
    BoardPane *board() const;
    void toggleTab();

    void fetchItemReceived();
    void currentListChanged();

private:
    JVData &m_viewState;
};

} // namespace jv
