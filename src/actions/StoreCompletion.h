// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

namespace jv::StoreCompletion {

// A task's completion written straight to the calendar store, for the programs that complete
// tasks without the edit queue (the widgets): each call takes the reminder anew by identifier
// from the store, sets only the fields the completion changes over it as it is now, and saves
// it with a commit before it returns. A file another program changed between that read and the
// save is read once more and the fields set over it. The fields are those the edit engine
// writes for the same completion (`CompletionRules`). Main thread.

enum class Result {
    completed,        // the task (or its current occurrence) is completed
    subtaskCompleted, // its first open subtask is done, the task stays open
    reopened,
    notFound, // the store has no such task
    refused,  // the store refused the write: the file is as it was
};

// Completes the task. A repeating one leaves a completed copy of its occurrence and moves to
// its next occurrence; at the end of its series the copy stays and the task goes (or, when no
// copy could be saved, the task keeps the completion itself).
Result complete(const JVItem &task);
// Opens the completed task again.
Result reopen(const JVItem &task);
// A widget's "complete": the task's first open subtask, else the task; the task too once its
// last subtask is done and the setting to complete a task with its subtasks is on.
Result completeFromWidget(const JVItem &task);

} // namespace jv::StoreCompletion
