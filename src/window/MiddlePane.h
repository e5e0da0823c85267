// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStackedWidget>

namespace jv {

class BoardPane;
class JVData;
class TaskListPane;

// The middle pane of the main window: the task list page (index 0) or the board (index 1), one
// at a time. The shown board is refreshed after a publication of the item store and a refresh
// request of the view state (the task list page follows those by itself); the shown page is
// rebuilt after a change of the current list; the page not shown gets its display options and
// is rebuilt when it is shown.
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

    // Refreshes the board when it is the page shown.
    void fetchItemReceived();
    void currentListChanged();
    // The shown page was just rebuilt for the current list and view (a change of view does).
    void shownPageRebuilt();

    // While one lives, a change of the current list sets the pages' display options but
    // leaves the shown page as it is: its caller has just rebuilt that page for the current
    // list (a change of view does) and tells the window's other observers.
    class ShownPageCurrent
    {
    public:
        explicit ShownPageCurrent(MiddlePane &pane)
            : m_pane(pane)
            , m_was(pane.m_shownPageCurrent)
        {
            pane.m_shownPageCurrent = true;
        }
        ~ShownPageCurrent() { m_pane.m_shownPageCurrent = m_was; }
        ShownPageCurrent(const ShownPageCurrent &) = delete;
        ShownPageCurrent &operator=(const ShownPageCurrent &) = delete;

    private:
        MiddlePane &m_pane;
        bool m_was;
    };

private:
    // The display options of both pages, and with `rebuildShown` the shown page rebuilt.
    void setUpPages(bool rebuildShown);
    void rebuildOwedPage();

    JVData &m_viewState;
    bool m_shownPageCurrent = false;
    bool m_rebuildOwed = false; // left for a view's announcement that has not come yet
};

} // namespace jv
