// SPDX-License-Identifier: GPL-3.0-or-later

// The keys and key commands of the task list page (TaskListPage).

#include "TaskListPage.h"

#include "PaneOperations.h"
#include "TaskKeyMap.h"
#include "TaskListModel.h"

#include "actions/LatestTask.h"
#include "actions/TaskCheckAnimation.h"
#include "itemstore/JVData.h"
#include "itemstore/NotificationServices.h"
#include "model/ItemTags.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

namespace jv {

// Carries out the task list's key commands on the current selection. A key press is mapped to a
// command, and the command either runs a method of the page or emits a signal that asks for
// another pane to get the focus. The selection is read from the view state, not from the table,
// except for the context menu, which needs rows. Completing and deleting go through PaneOperations
// with the page's edits, while clearing has to change both the view state and the table.
void TaskListPage::toggleCompletionByKey()
{
    const QList<JVItem> selection = viewData().viewState().currentSelectedItems();
    const PaneOperations::Completion completion = PaneOperations::completionOf(selection);
    QStringList identifiers;
    int last = -1;
    for (const JVItem &item : completion.items) {
        identifiers << item.identifier;
        const int row = m_model->rowOfIdentifier(item.identifier);
        // A task without a row gets no animation and does not count for the last row, but its
        // identifier is already noted and it is still toggled below.
        if (row < 0)
            continue;
        last = std::max(last, row);
        m_animation->start(item.identifier, completion.completing);
    }
    // Both fields are emptied first, so nothing from an earlier key press remains when tasks are
    // reopened or no suitable row follows.
    m_completedByKey.clear();
    m_rowAfterCompleted.clear();
    if (completion.completing && last >= 0) {
        // The search starts below the lowest affected row: with rows 2 and 5 completed it begins
        // at row 6. Rows without an item, future recurrences and tasks being completed are passed
        // over. It runs before the toggle, while the rows still stand as they did at the key
        // press.
        for (int row = last + 1; row < m_model->rowCount(); ++row) {
            const JVItem *next = m_model->item(row);
            if (next && !next->isFutureRecurring && !identifiers.contains(next->identifier)) {
                m_completedByKey = identifiers;
                m_rowAfterCompleted = next->identifier;
                break;
            }
        }
    }
    // Every selected task, on screen or scrolled away.
    PaneOperations(m_edits).toggleCompletionOfSelectedRows(selection);
}

// True means the key is used up, even when the command finds nothing to do, such as Escape with an
// empty selection. False leaves the key to the caller.
bool TaskListPage::keyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    using TaskKeyMap::Command;
    switch (TaskKeyMap::commandFor(key, modifiers)) {
    case Command::None:
        return false;
    case Command::Delete:
        deleteSelection(false);
        return true;
    case Command::DeleteNow:
        deleteSelection(true);
        return true;
    case Command::ToggleCompletion:
        toggleCompletionByKey();
        return true;
    case Command::FocusListPane:
        emit focusListPaneRequested();
        return true;
    case Command::ContextMenu:
        showContextMenuForSelection();
        return true;
    case Command::FocusDetailPane:
        emit focusDetailPaneRequested();
        return true;
    case Command::FocusNextPane:
        focusNextPane();
        return true;
    case Command::ClearSelection:
        clearSelection();
        return true;
    case Command::Copy:
        copy();
        return true;
    case Command::Paste:
        paste();
        return true;
    case Command::MoveUp:
        moveCurrentItemUp();
        return true;
    case Command::MoveDown:
        moveCurrentItemDown();
        return true;
    }
    return false;
}

void TaskListPage::focusNextPane()
{
    // Tab goes to the detail pane only when task details are shown within the window; otherwise it
    // goes to the list pane.
    if (Defaults::standard().boolForKey(settingsKeyName(SettingsKey::inWindowTaskDetail)))
        emit focusDetailPaneRequested();
    else
        emit focusListPaneRequested();
}

void TaskListPage::deleteSelection(bool skipConfirmation)
{
    // A task moved to another list a moment ago keeps its row until the store's publication
    // comes; Delete in this list leaves it.
    PaneOperations(m_edits).deleteItemsWithConfirmation(
        LatestTask::stillInList(viewData().viewState().currentSelectedItems(),
                                viewData().currentList()),
        window(), skipConfirmation, &viewData().viewState());
}

void TaskListPage::clearSelection()
{
    JVData &data = viewData();
    if (data.viewState().currentSelectedItems().isEmpty())
        return;
    data.viewState().setCurrentSelectedItems({});
    // The table reports a selection change while clearSelection is still running. The flag marks
    // that change as the page's own, so it must be set before the call and reset right after.
    m_updatingSelection = true;
    m_table->selectionModel()->clearSelection();
    m_updatingSelection = false;
}

void TaskListPage::completeSubtask()
{
    const QList<JVItem> &selected = viewData().viewState().currentSelectedItems();
    if (selected.size() != 1)
        return;
    // The work is done on a copy, since the selection is only held by const reference.
    JVItem task = selected.first();
    if (!task.isTask || task.isCompleted || !hasIncompleteSubtasks(task))
        return;
    completeFirstIncompleteSubtask(task);
    // Tested again after the change: if two of three subtasks were done, the third leaves none
    // open and the task itself is toggled. This path returns before the sound and refresh below.
    if (JVUser::shared().boolValue(SettingsKey::v3SubtasksCompleteTask) &&
        !hasIncompleteSubtasks(task)) {
        PaneOperations(m_edits).toggleCompletionOfSelectedRows({task});
        return;
    }
    if (JVUser::shared().boolValue(SettingsKey::sound1))
        NotificationServices::shared().soundEffect(3);
    NotificationCenter::defaultCenter().post(NotificationNames::RefreshTopView);
    refreshItems();
}

void TaskListPage::showContextMenuForSelection()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    const QRect rect = m_table->visualRect(m_model->index(rows.first()));
    // The row's rectangle is in viewport coordinates, so the viewport, not the table, must map its
    // centre to the screen.
    openContextMenu(rows.first(), m_table->viewport()->mapToGlobal(rect.center()), true);
}

} // namespace jv
