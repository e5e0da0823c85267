// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/StoreCompletion.h"

#include "actions/ActionStoreAccess.h"
#include "actions/ActionsLog.h"
#include "actions/CompletionRules.h"
#include "actions/JVAction.h"
#include "model/ChecklistNotes.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"

#include <QDebug>

namespace jv::StoreCompletion {

namespace {

using calstore::StoreResult;

// Writes completions straight to the calendar store. Each public function describes its change as
// a snapshot, which write() lays over a fresh read of the reminder and saves; outcome() then turns
// the store's answer into a Result. Repeating tasks leave complete() for completeRepeating(),
// which saves a copy of the finished occurrence before it moves or removes the reminder.
// completeFromWidget() ticks a subtask first and may then go on into complete().
bool setting(SettingsKey key)
{
    return JVUser::shared().boolValue(key);
}

// The snapshot's fields over the reminder as the store has it now, saved with a commit. Its
// notes are merged into the notes the file has now, from the notes the task was read with.
StoreResult write(const JVItem &task, JVActionItem &snapshot)
{
    ActionStoreAccess &store = ActionStoreAccess::shared();
    if (!store.isConnected())
        return StoreResult::failure(StoreResult::Code::AccessDenied,
                                    QStringLiteral("No connection to the calendar store"));
    // The merge needs the text the edit started from. A base the caller has already set stays, and
    // a snapshot without notes needs none.
    if (snapshot.notes && !snapshot.notesBase)
        snapshot.notesBase = task.notes;
    StoreResult result;
    // A second read when another program changed the file between the read and the save.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The read belongs inside the loop: after a conflict the fields must go over the changed
        // reminder, as saving the old read again would meet the same conflict.
        std::optional<calstore::Reminder> reminder = store.reminderWithIdentifier(task.identifier);
        if (!reminder)
            return StoreResult::failure(StoreResult::Code::NotFound,
                                        QStringLiteral("The task is no longer in the store"));
        JVAction::applyActionItemToReminder(snapshot, *reminder);
        result = store.saveReminder(*reminder, true);
        // Only a conflict earns the second round; success or another failure ends the loop. Two
        // conflicts in a row leave the conflict in `result`, and the caller gets it as a failure.
        if (result.code != StoreResult::Code::Conflict)
            break;
    }
    if (!result.ok())
        qCWarning(lcActions).noquote() << "Writing the completion failed:" << result.description;
    return result;
}

// `done` comes back only on success. Every failure except NotFound, including a lost connection or
// a second conflict, becomes refused.
Result outcome(const StoreResult &result, Result done)
{
    if (result.ok())
        return done;
    return result.code == StoreResult::Code::NotFound ? Result::notFound : Result::refused;
}

Result completeRepeating(JVItem &task)
{
    const CompletionRules::NextOccurrence next = CompletionRules::nextOccurrence(task);
    if (!next.hasRule) {
        // Without a rule to step by, the task is completed as any other.
        return outcome(write(task, *CompletionRules::completedState(task, true)),
                       Result::completed);
    }
    ActionStoreAccess &store = ActionStoreAccess::shared();
    // Checked before the copy is saved, so that a task already gone from the store does not leave
    // a completed copy behind.
    if (!store.reminderWithIdentifier(task.identifier))
        return Result::notFound;
    // The copy comes before the writes below, while the reminder still stands at the occurrence
    // being completed. An empty result means that no copy was saved, which decides how an ended
    // series is closed.
    const std::optional<QString> copy = CompletionRules::saveCompletedOccurrenceCopy(task, false);
    if (!next.ended)
        return outcome(write(task, *CompletionRules::nextOccurrenceStep(task, next.next, false)),
                       Result::completed);
    if (copy) {
        const std::optional<calstore::Reminder> reminder =
            store.reminderWithIdentifier(task.identifier);
        if (!reminder)
            return Result::completed; // gone meanwhile: the copy holds the completion
        return outcome(store.removeReminder(*reminder, true), Result::completed);
    }
    // The copy was not saved: the reminder itself keeps the completion.
    auto snapshot = std::make_shared<JVActionItem>(task.identifier);
    // The identifier and these two fields are all that is set here, so the reminder stays in the
    // store as a completed one.
    snapshot->isCompleted = true;
    snapshot->pendingComplete = false;
    return outcome(write(task, *snapshot), Result::completed);
}

} // namespace

Result complete(const JVItem &task)
{
    // completeRepeating() takes a non-const item; the copy keeps the caller's task unchanged.
    JVItem completing = task.copy();
    if (completing.hasRecurrenceRules)
        return completeRepeating(completing);
    const std::shared_ptr<JVActionItem> snapshot =
        CompletionRules::completedState(completing, true);
    snapshot->completionDateInt = toReferenceSeconds(Clock::currentDateTime());
    // The two alert fields are cleared together, so that no alert time is left beside a flag that
    // says there is none.
    if (setting(SettingsKey::deleteAlertWhenCompleting) && completing.hasTimeAlarm) {
        snapshot->alertInt = 0;
        snapshot->hasTimeAlarm = false;
    }
    return outcome(write(task, *snapshot), Result::completed);
}

Result reopen(const JVItem &task)
{
    JVItem reopening = task.copy();
    std::shared_ptr<JVActionItem> snapshot;
    if (reopening.hasRecurrenceRules) {
        // A series that kept its last completion: only the state goes back.
        snapshot = std::make_shared<JVActionItem>(task.identifier);
        snapshot->isCompleted = false;
        snapshot->pendingComplete = false;
    } else {
        snapshot = CompletionRules::completedState(reopening, false);
    }
    return outcome(write(task, *snapshot), Result::reopened);
}

Result completeFromWidget(const JVItem &task)
{
    // Looks for the first open subtask in list order. With A done and B and C open, the first call
    // ticks B and the second ticks C; only the second can go on to complete the task.
    const auto open = std::find_if(task.subtasks.cbegin(), task.subtasks.cend(),
                                   [](const Subtask &subtask) { return !subtask.completed; });
    if (open == task.subtasks.cend())
        return complete(task);
    JVItem changed = task.copy();
    // The iterator belongs to the caller's list, so its distance from the start gives the index of
    // the same subtask in the copy.
    changed.subtasks[open - task.subtasks.cbegin()].completed = true;
    changed.notes = ChecklistNotes::writtenNotes(changed.realNotes, changed.subtasks);
    auto snapshot = std::make_shared<JVActionItem>(task.identifier);
    snapshot->realNotes = changed.realNotes;
    snapshot->subtasks = changed.subtasks;
    snapshot->notes = changed.notes;
    // The base is the text from before the tick, so the merge can tell this change from what
    // others wrote into the notes meanwhile.
    snapshot->notesBase = task.notes;
    snapshot->isTask = true;
    const Result marked = outcome(write(task, *snapshot), Result::subtaskCompleted);
    // A tick that was not saved ends the call here, so the task is never completed on the strength
    // of an unsaved subtask.
    if (marked != Result::subtaskCompleted)
        return marked;
    const bool anyOpen = std::any_of(changed.subtasks.cbegin(), changed.subtasks.cend(),
                                     [](const Subtask &subtask) { return !subtask.completed; });
    if (anyOpen || !setting(SettingsKey::v3SubtasksCompleteTask))
        return Result::subtaskCompleted;
    // Passes `changed` so that the completion starts from the ticked notes. The tick is already
    // committed by now, and the caller gets the result of this second write.
    return complete(changed);
}

} // namespace jv::StoreCompletion
