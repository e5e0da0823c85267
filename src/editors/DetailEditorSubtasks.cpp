// SPDX-License-Identifier: GPL-3.0-or-later

// The detail editor's subtasks: the new-subtask field, the table's ticks, renames, deletes, pastes
// and moves, and their buttons.

#include "DetailEditor.h"
#include "DetailEditorParts.h"

#include "actions/TaskEdits.h"
#include "editors/CustomRepeatEditor.h"
#include "editors/DetailSections.h"
#include "editors/DetailTextField.h"
#include "editors/NotesMerge.h"
#include "editors/SubtaskTableModel.h"
#include "editors/SubtaskTableView.h"
#include "itemstore/JVData.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/PerformScheduler.h"
#include "model/ChecklistNotes.h"
#include "model/PerformNames.h"
#include "platform/Defaults.h"
#include "window/PaneState.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>

namespace jv {

using namespace detaileditor;

// --- title and notes

void DetailEditor::newSubtaskEditingEnded()
{
    // An empty field, no item or an event ends the call here, before the field is cleared, so
    // typed text stays where it is when there is no task to take it.
    const QString text = m_newSubtask->text();
    if (text.isEmpty() || !m_item || !m_item->isTask)
        return;
    // The new row has to be in m_subtasks before the save, because saveSubtasks writes the whole
    // list held there.
    m_subtasks.add(text);
    saveSubtasks();
    reloadSubtaskTable();
    m_newSubtask->clear();
    if (inWindowTaskDetail()) {
        viewData().viewState().setFocusOn(FocusOnType::right);
        PaneState::shared().setIgnoreOnBoard(true);
    }
    // The table's fixed height has just changed, so the scroll waits 200 ms for the layout to
    // settle; scrolling at once would use the field's old position. With this as the timer's
    // context, nothing runs if the editor is destroyed first.
    QTimer::singleShot(200, this, [this] { m_scroll->ensureWidgetVisible(m_newSubtask); });
}

void DetailEditor::addSubtask()
{
    // The call works as a toggle: with the caret already in the field it hands the focus back to
    // the middle pane, otherwise it puts the caret there and scrolls to it.
    if (m_newSubtask->hasFocus()) {
        m_newSubtask->clearFocus();
        if (inWindowTaskDetail())
            PaneState::shared().setIgnoreOnBoard(false);
        emit focusMidPaneRequested();
        return;
    }
    m_newSubtask->setFocus(Qt::OtherFocusReason);
    m_scroll->ensureWidgetVisible(m_newSubtask);
}

bool DetailEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the key, so Qt does not also move the focus to the next widget on
    // Tab. The edit ends before the signal asks for another pane. Outside the window's task detail
    // both keys take their normal course.
    if (watched == m_newSubtask && event->type() == QEvent::KeyPress && inWindowTaskDetail()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            endEditing();
            emit focusMidPaneRequested();
            return true;
        }
        if (key->key() == Qt::Key_Tab) {
            endEditing();
            emit focusListPaneRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- subtasks

void DetailEditor::reloadSubtaskTable()
{
    m_subtaskModel->setRows(m_subtasks.shown(), m_item ? m_item->identifier : QString());
    // The count of shown rows decides, not the full list, so a task whose subtasks are all hidden
    // as completed shows no table.
    m_subtaskTable->setHidden(m_subtasks.shownCount() == 0 || !m_item || !m_item->isTask);
    m_subtaskTable->setFixedHeight(m_subtaskTable->tableHeight());
}

void DetailEditor::saveSubtasks()
{
    if (!m_item)
        return;
    saveSubtaskList(*m_item, m_subtasksBase, m_subtasks.all());
}

std::optional<JVItem> DetailEditor::saveSubtaskList(const JVItem &shown, const QString &baseNotes,
                                                    const QList<Subtask> &list)
{
    // Here shown serves to look up the task as it is now. Example of the merge below: the list was
    // shown with lines A and B, the user ticks A, and another program has renamed B since; the
    // result has the ticked A and the renamed B. An empty return means the task is gone and
    // nothing was written.
    std::optional<JVItem> newest = newestForWrite(shown);
    if (!newest) {
        refuseEditOfDeletedTask(shown);
        return std::nullopt;
    }
    JVItem item = std::move(*newest);
    // The edit is the change from the notes the list was shown from to the edited list; it goes
    // onto the notes as they are now, so lines another program changed meanwhile stay.
    const QString ours = ChecklistNotes::writtenNotes(ChecklistNotes::realNotes(baseNotes), list);
    const QString merged = NotesMerge::mergeNotes(baseNotes, ours, item.notes);
    // When the merge gives the notes the task already has, no action runs, but the newest item is
    // still adopted below and returned.
    if (merged != item.notes) {
        const ChecklistNotes::Parsed parsed = ChecklistNotes::parse(QStringView(merged));
        item.realNotes = parsed.realNotes;
        m_edits.changeSubtasks(item, parsed.subtasks);
        m_edits.runActionForce(false);
        requestItemsRefresh();
    }
    // A delayed save may belong to a task that is no longer shown, and then the editor's state is
    // left alone. saveSubtasks passes *m_item and m_subtasksBase by reference, so shown and
    // baseNotes change in this block and must not be read after it.
    if (m_item && m_item->identifier == item.identifier) {
        m_item = item;
        m_subtasksBase = item.notes;
        // The table is rebuilt here when the saved list differs from the one on screen, as after a
        // merge with another program's lines.
        if (item.subtasks != m_subtasks.all()) {
            m_subtasks.setSubtasks(item.subtasks);
            reloadSubtaskTable();
        }
    }
    return item;
}

void DetailEditor::toggleSubtaskCompletion(int row)
{
    // Ending an open edit may save it and replace the contents of *m_item, so the item and the row
    // are checked after this call.
    exitTextFieldIfFocused();
    if (!m_item || !m_subtasks.isValidRow(row))
        return;
    // Read before the toggle flips it; the sound belongs to ticking, not to unticking.
    const bool completing = !m_subtasks.atRow(row).completed;
    m_subtasks.toggle(row);
    if (completing && boolSetting(SettingsKey::sound1))
        NotificationServices::shared().soundEffect(3);
    m_subtaskModel->setRows(m_subtasks.shown(), m_item->identifier);
    // The list as it is now goes to this task 0.3 s later, even if another item is shown by
    // then; quick ticks are each saved in turn.
    const JVItem task = *m_item;
    // Example: a first tick saves list 1 against base 0, and a second tick 0.1 s later saves list
    // 2 against the notes written from list 1. Without that step the second save would carry the
    // first tick as its own change too.
    const QString base = m_subtasksBase;
    const QList<Subtask> list = m_subtasks.all();
    // The tick becomes the shown notes' base at once, so a second quick tick is the change of
    // its own line only.
    m_subtasksBase = ChecklistNotes::writtenNotes(ChecklistNotes::realNotes(base), list);
    PerformScheduler::shared().perform(
        this, PerformNames::subtaskCompleteStatusChangeFinal, 0.3,
        [this, task, base, list] { subtaskCompleteStatusChangeFinal(task, base, list); });
}

void DetailEditor::subtaskCompleteStatusChangeFinal(const JVItem &task, const QString &baseNotes,
                                                    const QList<Subtask> &list)
{
    // Taken before the save, since a task that was not on screen then must not complete the one
    // that is.
    const bool shown = m_item && m_item->identifier == task.identifier;
    const std::optional<JVItem> saved = saveSubtaskList(task, baseNotes, list);
    if (!saved || !shown || !m_item)
        return;
    const QList<Subtask> &all = saved->subtasks;
    // std::all_of is true for an empty range, so without the first test a task with no subtasks
    // left would count as all done.
    const bool allDone =
        !all.isEmpty() &&
        std::all_of(all.cbegin(), all.cend(), [](const Subtask &s) { return s.completed; });
    if (!m_item->isCompleted && boolSetting(SettingsKey::v3SubtasksCompleteTask) && allDone) {
        // The action gets its own copy of the item, so later changes to m_item do not reach it.
        m_edits.pendingCompleteAfterAction(std::make_shared<JVItem>(*m_item), true, false);
        viewData().viewState().announceItemsRefresh();
    }
}

void DetailEditor::renameSubtask(int row, const QString &title)
{
    if (!m_item)
        return;
    // An unchanged title stops here, with no write and no rebuild of the table.
    if (m_subtasks.rename(row, title) == SubtaskRows::Rename::Unchanged)
        return;
    // saveSubtasks rebuilds the table itself just when the saved list differs from the shown one,
    // so the plain case needs the reload that follows.
    saveSubtasks();
    reloadSubtaskTable();
}

void DetailEditor::deleteSelectedSubtasks()
{
    if (!m_item || !m_subtasks.removeRows(m_subtaskTable->selectedRows()))
        return;
    saveSubtasks();
    reloadSubtaskTable();
}

void DetailEditor::pasteSubtasks(const QString &text)
{
    // The paste comes last in the test because it changes m_subtasks; for an event or no item the
    // list must stay untouched.
    if (!m_item || !m_item->isTask || m_subtasks.paste(text) == 0)
        return;
    saveSubtasks();
    reloadSubtaskTable();
}

void DetailEditor::moveSubtasks(const QList<int> &rows, int target)
{
    if (!m_item || !m_subtasks.move(rows, target))
        return;
    saveSubtasks();
    reloadSubtaskTable();
}

void DetailEditor::setHideCompletedSubtasks(bool hide)
{
    // The button and the table both read this state from m_subtasks, so it is set before either is
    // updated. The task itself is not written.
    m_subtasks.setHideCompleted(hide);
    Defaults::standard().setBool(settingsKeyName(SettingsKey::hideCompletedSubtask), hide);
    updateShowCompletedButton();
    reloadSubtaskTable();
}

void DetailEditor::updateShowCompletedButton()
{
    // The button says "show completed", the opposite of the stored setting.
    m_showCompletedButton->setChecked(!m_subtasks.hideCompleted());
    m_showCompletedButton->setProperty("iconName", m_subtasks.hideCompleted()
                                                       ? QStringLiteral("CheckOff")
                                                       : QStringLiteral("CheckOn"));
}

void DetailEditor::updatePasteButton()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    m_pasteButton->setHidden(!clipboard || SubtaskRows::pastedLines(clipboard->text()).isEmpty());
}

} // namespace jv
