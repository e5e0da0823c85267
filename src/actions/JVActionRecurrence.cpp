// SPDX-License-Identifier: GPL-3.0-or-later

// Repeating tasks: a completed copy of the occurrence, and the move to the next one.

#include "actions/CompletionRules.h"
#include "actions/JVAction.h"
#include "itemstore/EditTransactionServices.h"
#include "model/PerItemData.h"

namespace jv {

QDateTime JVAction::offsetDateForItem(const QDateTime &date, const JVItem &task)
{
    const PerItemData::RepeatOffset offset = PerItemData::repeatOffset(task);
    return offsetDate(offset.type, offset.number, date);
}

// The work is deferred through async, and the lambda holds its own copy of the pointer and flag
// for the later call.
void JVAction::completeRecurrenceTaskAction(const ItemPtr &task, bool run)
{
    async([this, task, run] { completeRecurrenceNow(task, run); });
}

void JVAction::completeRecurrenceNow(const ItemPtr &task, bool run)
{
    // The task leaves the pending list first, because the check at the end counts what is still
    // waiting. The identifier is compared too, so another object for the same task matches.
    // removeAt invalidates the reference, hence the break.
    for (qsizetype i = 0; i < m_pendingRecurrenceCompleteItems.size(); ++i) {
        const ItemPtr &pending = m_pendingRecurrenceCompleteItems.at(i);
        if (pending == task || pending->identifier == task->identifier) {
            m_pendingRecurrenceCompleteItems.removeAt(i);
            break;
        }
    }
    const CompletionRules::NextOccurrence next = CompletionRules::nextOccurrence(*task);
    if (!next.hasRule) {
        // Without a rule to step by, the task is completed as any other.
        commitCompletion(task, false);
    } else {
        // Copied before the move, while the task still stands at the occurrence being completed.
        const std::optional<QString> copy = completeOccurrenceWithCopy(*task, false);
        if (copy)
            m_completedCopies[task->identifier].append(*copy);
        if (!next.ended) {
            moveToNextOccurrence(*task, next.next, false);
        } else if (copy) {
            // The rule has no further date and the saved copy carries the completion, so the
            // original can go.
            deleteItem(*task);
        } else {
            // The copy was not saved: the reminder itself keeps the completion.
            auto snapshot = std::make_shared<JVActionItem>(task->identifier);
            snapshot->isCompleted = true;
            // applyActionItemToReminder writes the completed state only when pendingComplete is
            // set and false.
            snapshot->pendingComplete = false;
            addActionItem(snapshot, QueueRun::AfterPause);
        }
    }
    // The last pending task starts the write for the whole batch: with three pending, the first
    // two calls leave 2 and 1 entries, the third leaves none.
    if (run && m_pendingRecurrenceCompleteItems.isEmpty()) {
        writeThenShowCompletions();
    }
}

void JVAction::skipRecurrenceTaskAction(JVItem &task)
{
    // Skipping makes no completed copy, and a task without a next date stays unchanged.
    const CompletionRules::NextOccurrence next = CompletionRules::nextOccurrence(task);
    if (!next.hasRule || next.ended)
        return;
    moveToNextOccurrence(task, next.next, true);
}

void JVAction::moveToNextOccurrence(JVItem &task, const QDateTime &next, bool updateTask)
{
    addActionItem(CompletionRules::nextOccurrenceStep(task, next, updateTask),
                  QueueRun::AfterPause);
}

std::optional<QString> JVAction::completeOccurrenceWithCopy(const JVItem &task, bool keepSubtasks)
{
    return CompletionRules::saveCompletedOccurrenceCopy(task, keepSubtasks);
}

} // namespace jv
