// SPDX-License-Identifier: GPL-3.0-or-later

// Completing tasks: the pending mark, the delayed commit and un-completion.

#include "actions/ActionStoreAccess.h"
#include "actions/CompletionRules.h"
#include "actions/EditNeighbourServices.h"
#include "actions/JVAction.h"
#include "model/NotificationNames.h"

#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "model/ModelUtils.h"
#include "model/PerformNames.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/NotificationCenter.h"

namespace jv {

namespace {

// "v3DelayTimeAfterCompletion" in whole seconds; a negative value counts as 0.
double completionDelay()
{
    return double(
        std::max<qint64>(0, JVUser::shared().integer(SettingsKey::v3DelayTimeAfterCompletion)));
}

bool setting(SettingsKey key)
{
    return JVUser::shared().boolValue(key);
}

// Removes the first entry for the task: the object itself or one of the same identifier.
bool removeTask(QList<ItemPtr> &list, const ItemPtr &task)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        // The identifier is compared as well as the pointer because the list may hold another
        // object for the same task.
        if (list.at(i) == task || list.at(i)->identifier == task->identifier) {
            list.removeAt(i);
            return true;
        }
    }
    return false;
}

} // namespace

// The entry in `m_pendingChecks` is what says the completion is still owed. It goes in at once,
// the async step shows the mark, and 0.3 seconds later `markPendingComplete` does the real work.
void JVAction::checkTask(const ItemPtr &task, bool completed)
{
    // Kept in order until its completion is under way, so that an end of the program in
    // between still completes the task (see `commitQueuedEdits`).
    auto check = std::make_shared<PendingCheck>();
    check->task = task;
    check->completed = completed;
    m_pendingChecks.append(check);
    async([this, check] {
        // Entries are compared by pointer, so two checks of one task count as separate entries.
        if (!m_pendingChecks.contains(check))
            return; // completed already
        markCheck(*check);
        perform(check->completed ? PerformNames::pendingCompleteAfterAction
                                 : PerformNames::pendingCompleteAfterActionFalse,
                check->task->identifier, 0.3, [this, check] {
                    // Removing the entry is both the test and the claim: whoever takes it out
                    // first carries the completion through, and a later arrival stops here.
                    if (!m_pendingChecks.removeOne(check))
                        return;
                    markPendingComplete(check->task, check->completed, true);
                });
    });
}

// Writes the mark to the task object, its published counterpart and a queued snapshot. The
// completion date is left alone until `markPendingComplete`.
void JVAction::markCheck(PendingCheck &check)
{
    check.marked = true;
    const ItemPtr &task = check.task;
    const bool completed = check.completed;
    task->pendingComplete = completed;
    updatePublished(task->identifier,
                    [completed](JVItem &shown) { shown.pendingComplete = completed; });
    auto snapshot = std::make_shared<JVActionItem>(task->identifier);
    snapshot->pendingComplete = completed;
    addActionItem(snapshot, QueueRun::None);
}

void JVAction::completeTaskNow(const ItemPtr &task, bool completed)
{
    pendingCompleteAfterAction(task, completed, false);
}

void JVAction::pendingCompleteAfterAction(const ItemPtr &task, bool complete, bool delay)
{
    async([this, task, complete, delay] { markPendingComplete(task, complete, delay); });
}

// Unlike `completeTaskNow`, which goes through `async`, this has committed a non-recurring
// completion by the time it returns.
void JVAction::completeTaskAtOnce(const ItemPtr &task, bool complete)
{
    markPendingComplete(task, complete, false);
    // Un-completion and the undelayed recurring case are carried out inside `markPendingComplete`,
    // so there is no scheduled commit to bring forward.
    if (!complete || task->hasRecurrenceRules)
        return; // queued already
    // The commit due at once, made now.
    cancel(PerformNames::completeTaskCommitAction, task->identifier);
    // The scheduled commit has to be cancelled before this call, or the same completion would be
    // committed twice.
    commitCompletion(task, true);
}

void JVAction::markPendingComplete(const ItemPtr &task, bool complete, bool delay)
{
    if (!complete) {
        uncomplete(task);
        return;
    }
    // The copy must be taken before any field below changes, since it is the state that undo
    // returns to, alarm included.
    auto undoStep = std::make_shared<JVActionItem>(task->identifier);
    undoStep->previousItem = std::make_shared<JVItem>(task->copy());
    undoStep->item = task;
    m_undoManager->registerUndo(this, [this, undoStep] { undoComplete(undoStep); });
    m_undoManager->setActionName(tr("Complete"));

    const qint64 now = toReferenceSeconds(Clock::currentDateTime());
    task->pendingComplete = true;
    task->completionDateInt = now;
    updatePublished(task->identifier, [now](JVItem &shown) {
        shown.pendingComplete = true;
        shown.completionDateInt = now;
    });

    auto snapshot = std::make_shared<JVActionItem>(task->identifier);
    snapshot->pendingComplete = true;
    if (!task->hasRecurrenceRules) {
        // What the file holds now is what an undo of this completion gives back.
        if (const std::optional<QByteArray> file =
                ActionStoreAccess::shared().reminderFileContent(task->identifier))
            m_filesBeforeCompletion.insert(task->identifier, *file);
        // Only the time alarm is taken away. The identifier is remembered so that the loss can be
        // told apart from an alarm that was never there.
        if (setting(SettingsKey::deleteAlertWhenCompleting) && task->hasTimeAlarm) {
            task->alertInt = 0;
            task->hasTimeAlarm = false;
            snapshot->alertInt = 0;
            snapshot->hasTimeAlarm = false;
            m_alarmsTakenByCompletion.insert(task->identifier);
        }
        addActionItem(snapshot, QueueRun::None);
        // This list holds back the write: `commitCompletion` writes once it is empty. With a delay
        // of 5 seconds and two tasks completed 2 seconds apart, the first commit at 5 finds the
        // second task still listed and only queues; the second at 7 writes.
        m_pendingCompleteItems.append(task);
        perform(PerformNames::completeTaskCommitAction, task->identifier,
                delay ? completionDelay() : 0.0,
                [this, task] { completeTaskCommitAction(task, true); });
        EditNeighbourServices::shared().requestReviewIfNeeded();
        return;
    }
    if (!delay) {
        completeRecurrenceNow(task, true);
        return;
    }
    addActionItem(snapshot, QueueRun::None);
    // Recurring tasks wait in a list of their own, so they do not hold up the write of ordinary
    // completions.
    m_pendingRecurrenceCompleteItems.append(task);
    perform(PerformNames::completeRecurrenceTaskAction, task->identifier, completionDelay(),
            [this, task] { completeRecurrenceTaskAction(task, true); });
}

// Takes back a completion at whatever stage it is: the waiting commit is cancelled, then the open
// state is queued or the queued mark is dropped. Recurring tasks need the second form because
// their completion may not have been carried out yet.
void JVAction::uncomplete(const ItemPtr &task)
{
    if (!task->hasRecurrenceRules) {
        removeTask(m_pendingCompleteItems, task);
        cancel(PerformNames::completeTaskCommitAction, task->identifier);
        addActionItem(CompletionRules::completedState(*task, false), QueueRun::None);
        // While other completions still wait, no run is forced here; the last of them to commit
        // triggers the write.
        if (m_pendingCompleteItems.isEmpty())
            runActionForce(false);
        return;
    }
    removeTask(m_pendingRecurrenceCompleteItems, task);
    cancel(PerformNames::completeRecurrenceTaskAction, task->identifier);
    // `isCompleted` tells whether the completion went past the pending mark. If it did, the open
    // state has to be queued as an edit of its own.
    if (task->isCompleted) {
        task->isCompleted = false;
        task->pendingComplete = false;
        auto snapshot = std::make_shared<JVActionItem>(task->identifier);
        snapshot->isCompleted = false;
        snapshot->pendingComplete = false;
        addActionItem(snapshot, QueueRun::None);
    } else {
        // Nothing of the task reached the store yet: its queued snapshots simply go.
        task->pendingComplete = false;
        updatePublished(task->identifier, [](JVItem &shown) { shown.pendingComplete = false; });
        // The queue is stored again after the removal, so that the dropped snapshots do not come
        // back from its saved form.
        takeQueued(task->identifier);
        storeQueue();
    }
    if (m_pendingRecurrenceCompleteItems.isEmpty())
        runActionForce(false);
}

void JVAction::completeTaskCommitAction(const ItemPtr &task, bool run)
{
    async([this, task, run] { commitCompletion(task, run); });
}

void JVAction::commitCompletion(const ItemPtr &task, bool run)
{
    // The task leaves the list first, otherwise the emptiness test below would count the task
    // being committed and never pass for the last one.
    removeTask(m_pendingCompleteItems, task);
    addActionItem(CompletionRules::completedState(*task, true),
                  run ? QueueRun::AfterPause : QueueRun::None);
    // With `run` false the completed state is only queued and the caller has to see to the write.
    if (run && m_pendingCompleteItems.isEmpty()) {
        writeThenShowCompletions();
    }
}

} // namespace jv
