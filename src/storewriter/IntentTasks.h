// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/List.h"
#include "platform/calstore/CalendarTypes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace jv {

// A create-task request from Siri or Shortcuts, as the intent handler converts it.
struct IntentTaskRequest
{
    QString title;            // empty gives "Task"
    std::optional<List> list; // the list of the request, found among the lists
    int priority = 0;         // the store's scale; 0 leaves it unset
    std::optional<QString> notes;
    std::optional<calstore::DateComponents> due;
    std::optional<calstore::DateComponents> start;
    std::optional<calstore::DateComponents> alert;
    std::optional<QString> location; // the title of a saved location
    std::optional<QStringList> subtasks;
    // The new reminder's UID, kept for every attempt of one request (empty: the store picks
    // one), so a retried request can never write a second reminder.
    QString uid;
};

// How the request is answered: success with the new task's stable identifier and its title,
// or failure (the handler then retries once).
using IntentTaskFinish =
    std::function<void(bool success, const QString &identifier, const QString &title)>;

namespace IntentTasks {

// The store priority of the intent's priority value: 4 high (1), 3 medium (5), 2 low (9),
// anything else none.
int storePriority(int intentPriority);

// The reminder of a request, without its calendar: title, checklist, notes, dates as given,
// the alert and the location alarm of a saved location.
calstore::Reminder reminderForRequest(const IntentTaskRequest &request);

} // namespace IntentTasks
} // namespace jv
