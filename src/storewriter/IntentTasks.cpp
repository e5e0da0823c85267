// SPDX-License-Identifier: GPL-3.0-or-later

#include "storewriter/IntentTasks.h"

#include "itemstore/TaskDetailServices.h"
#include "model/ChecklistNotes.h"

namespace jv::IntentTasks {

// Turns a create-task request into a reminder, field by field, on one local value that is returned
// at the end. Fields that are absent or empty are skipped, apart from the title, which gets a
// default. The priority is copied from the request unchanged, so an intent's value has to go
// through storePriority before it is put there.
int storePriority(int intentPriority)
{
    switch (intentPriority) {
    case 4:
        return 1;
    case 3:
        return 5;
    case 2:
        return 9;
    default:
        return 0;
    }
}

calstore::Reminder reminderForRequest(const IntentTaskRequest &request)
{
    calstore::Reminder reminder;
    reminder.calendarItemExternalIdentifier = request.uid;
    reminder.title = request.title.isEmpty() ? QStringLiteral("Task") : request.title;

    if (request.subtasks && !request.subtasks->isEmpty()) {
        QList<Subtask> subtasks;
        for (const QString &title : *request.subtasks)
            subtasks.append(Subtask(title, false));
        ChecklistNotes::setSubtasks(reminder, subtasks);
    }
    if (request.notes && !request.notes->isEmpty())
        ChecklistNotes::replaceRealNotes(reminder, *request.notes);

    // A due date is also the start; a start date given as well replaces it.
    if (request.due) {
        reminder.startDateComponents = request.due;
        reminder.dueDateComponents = request.due;
    }
    // A start given alone also becomes the due date. With a due date of Friday and a start of
    // Wednesday, both are first Friday, then only the start moves to Wednesday.
    if (request.start) {
        reminder.startDateComponents = request.start;
        if (!reminder.dueDateComponents)
            reminder.dueDateComponents = request.start;
    }
    if (request.alert && request.alert->isValid()) {
        const QDateTime date = request.alert->toDateTime();
        // Components may pass their own check and still give no usable date; no alarm is added
        // then.
        if (date.isValid()) {
            calstore::Alarm alarm;
            alarm.absoluteDate = date;
            reminder.alarms.append(alarm);
        }
    }
    if (request.priority != 0)
        reminder.priority = request.priority;
    if (request.location && !request.location->isEmpty()) {
        // A title that matches no saved location adds no alarm, and the reminder is still
        // returned.
        if (const std::optional<SavedLocation> location =
                TaskDetailServices::savedLocationWithTitle(*request.location))
            reminder.alarms.append(TaskDetailServices::locationAlarm(*location, *request.location));
    }
    return reminder;
}

} // namespace jv::IntentTasks
