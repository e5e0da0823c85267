// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMap>
#include <QRect>
#include <QString>

class QWidget;

namespace jv {

// What the main window asks of the task list page of its middle pane. The page is built by the
// application and handed in as a QWidget; when it also derives from this interface the window
// calls it, otherwise these calls do nothing. Every operation runs on the main thread.
class TaskListPane
{
public:
    virtual ~TaskListPane() = default;

    // Rebuilds the rows of the current list and view from the item store.
    virtual void refreshItems() {}
    // The current list changed: refresh, keeping the selected row in view.
    virtual void currentListChanged() {}
    // The view state changed to list, day, week or month (JVData's current view).
    virtual void changeCurrentView(bool animated) { (void)animated; }
    virtual void applyAppearance() {}
    // The task display options of the current list for this pane.
    virtual void setDefaultAppearance(const QMap<QString, qint64> &options) { (void)options; }
    // Gives its table the keyboard focus.
    virtual void focusTable() {}
    virtual void selectFirstRowIfNoneSelected() {}
    virtual void scrollSelectedRowToVisible() {}
    // One day, week or month back or forward in the date views; nothing in the list view.
    virtual void openPreviousDate() {}
    virtual void openNextDate() {}
    virtual void completeSubtask() {}
    virtual void openPrintOptions() {}
    // Moves the selected tasks one row up or down.
    virtual void moveCurrentItemUp() {}
    virtual void moveCurrentItemDown() {}
    virtual void shareList(QWidget *anchor, const QRect &rect)
    {
        (void)anchor;
        (void)rect;
    }
};

} // namespace jv
