// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QList>
#include <QMap>
#include <QRect>
#include <QString>

class QScrollBar;
class QWidget;

namespace jv {

// What the main window asks of the board page of its middle pane; a page that does not derive
// from this interface gets none of these calls. Main thread.
class BoardPane
{
public:
    virtual ~BoardPane() = default;

    // Rebuilds the columns for the current list and view and reloads them.
    virtual void refreshItems() {}
    // The current list changed while the board is shown: columns back to their tops.
    virtual void scrollColumnsToTop() {}
    // The view state changed to one of the boards.
    virtual void changeCurrentView(bool animated) { (void)animated; }
    virtual void applyAppearance() {}
    // The task display options of the current list for this pane.
    virtual void setDefaultAppearance(const QMap<QString, qint64> &options) { (void)options; }
    // Focuses the column that holds a selected card.
    virtual void focusSelectedColumn() {}
    virtual void scrollToFirstColumn() {}
    // The scroll bar that moves the columns sideways; the window steps it one column at a time.
    virtual QScrollBar *columnScrollBar() const { return nullptr; }
    // Whether the first column is the list's memo.
    virtual bool hasMemoColumn() const { return false; }
    // The selected items of the first column, from the left, that has a selection.
    virtual QList<JVItem> firstColumnSelection() const { return {}; }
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
