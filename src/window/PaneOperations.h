// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QList>
#include <QString>

class QWidget;

namespace jv {

class TaskEdits;
class ViewState;

// What the task list, the board, the split view and the pages do alike to the items a user
// chose: deleting them after a confirmation, and completing the selection. Each rule has its
// home here; the edits go through the pane's `TaskEdits`. Cheap to make where it is needed
// (it only holds the edits); questions it asks outlive it. Main thread.
class PaneOperations
{
public:
    explicit PaneOperations(TaskEdits &edits)
        : m_edits(edits)
    {}

    // --- deleting
    // Asks in a sheet on `window` ("Delete - title", "Are you sure?") unless `skipConfirmation`
    // or "v3DeleteNoPopUp" is on, then deletes. Nothing for no items. `clearedSelection`: the
    // view state whose selection is emptied once the items are gone (none: no selection is
    // touched).
    void deleteItemsWithConfirmation(const QList<JVItem> &items, QWidget *window,
                                     bool skipConfirmation, ViewState *clearedSelection);
    // Deletes the items; when a repeating event is among them it first asks once whether this
    // occurrence or all future ones go, and that answer holds for every repeating event of the
    // items. Cancelling deletes nothing.
    void deleteItems(const QList<JVItem> &items, QWidget *window, ViewState *clearedSelection);
    // Deletes at once: tasks through the edit transactions, events in the store with a commit
    // (a repeating one for this occurrence only with `thisEventOnly`). Events of a calendar that
    // is missing, subscribed or read-only are skipped.
    void deleteNow(const QList<JVItem> &items, bool thisEventOnly, ViewState *clearedSelection);
    // The sheet's message: "Delete - " and the title, or "%i Tasks" for several items.
    static QString deletionMessage(const QList<JVItem> &items);
    static bool isRepeatingEvent(const JVItem &item);

    // --- completing: one task toggles; of several, the open tasks are completed when there is
    // one, otherwise every task is re-opened. Events are never ticked.
    struct Completion
    {
        bool completing = false;
        QList<JVItem> items; // the tasks that change
    };
    static Completion completionOf(const QList<JVItem> &selection);
    // Ticks what `completionOf` says, on every selected item, shown or not.
    void toggleCompletionOfSelectedRows(const QList<JVItem> &selection);

private:
    static void finishDeletion(ViewState *clearedSelection);

    TaskEdits &m_edits;
};

} // namespace jv
