// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVActionItem.h"
#include "model/JVItem.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace jv::CompletionRules {

// What completing and reopening a task writes, worked out the same way wherever a task is
// completed: by the edit engine, which queues the fields, and by the widgets' direct write
// (`StoreCompletion`), which sets them over the file as it is now. Main thread.

// The fields that complete (or reopen) the task: its state, the completion no longer pending,
// and its subtasks marked with it when the setting of that direction asks for it. The task
// takes them too.
std::shared_ptr<JVActionItem> completedState(JVItem &task, bool completed);

// Where a repeating task goes when its occurrence is completed.
struct NextOccurrence
{
    bool hasRule = false; // a rule the task can step by
    bool ended = false;   // the completed occurrence was the series' last
    QDateTime next;
};
NextOccurrence nextOccurrence(const JVItem &task);

// The fields that move a repeating task to its next occurrence: its dates, its time alarm at the
// distance it keeps, its notes (cleared to their tags and its subtasks reopened when the settings
// ask) and one occurrence fewer for a series that ends after a number of them. With
// `updateTask` the task takes the dates and the count too.
std::shared_ptr<JVActionItem> nextOccurrenceStep(JVItem &task, const QDateTime &next,
                                                 bool updateTask);

// Saves and commits a completed copy of the task's current occurrence; its stable identifier,
// or none when nothing was saved. The copy keeps what the reminder has besides the fields set
// here; it neither repeats nor rings; the same occurrence completed twice is one copy.
std::optional<QString> saveCompletedOccurrenceCopy(const JVItem &task, bool keepSubtasks);

} // namespace jv::CompletionRules
