// SPDX-License-Identifier: GPL-3.0-or-later

#include "storewriter/ReminderMigrations.h"

#include "itemstore/StoreDates.h"
#include "model/LegacyNotesBlock.h"

namespace jv::ReminderMigrations {

// Adjusts single reminders in place and scans whole lists to tell whether a rewrite has work to
// do. Nothing is saved here: changes stay in the reminder passed in.
void applyStartDateRule(calstore::Reminder &reminder)
{
    // A task without a start keeps none: the start is written only when the task has one.
    if (!reminder.dueDateComponents || !reminder.startDateComponents)
        return;
    const std::optional<QDateTime> due = StoreDates::dateOf(reminder.dueDateComponents);
    const std::optional<QDateTime> start = StoreDates::dateOf(reminder.startDateComponents);
    // Equal dates stay as they are, and so does a reminder with a date that cannot be converted. A
    // start on the 12th with a due date on the 10th becomes the 10th.
    if (due && start && *due < *start)
        reminder.startDateComponents = reminder.dueDateComponents;
}

bool moveURLToNotes(calstore::Reminder &reminder, QString &summary)
{
    if (reminder.url.isEmpty())
        return false;
    // Taken before the field is cleared below, because both the summary and the notes need it.
    const QString url = QString::fromUtf8(reminder.url.toEncoded());
    summary += reminder.title + QLatin1Char('\n') + url + QStringLiteral("\n\n");
    // Without notes the URL becomes the whole text, with no empty line before it.
    reminder.notes = reminder.notes ? *reminder.notes + QLatin1Char('\n') + url : url;
    reminder.url = QUrl();
    return true;
}

bool needsLegacyConversion(const ChunkedList<calstore::Reminder> &reminders)
{
    for (const calstore::Reminder &reminder : reminders) {
        if (reminder.notes && !legacyDataBlock(reminder).isEmpty())
            return true;
    }
    return false;
}

bool needsURLMove(const ChunkedList<calstore::Reminder> &reminders)
{
    for (const calstore::Reminder &reminder : reminders) {
        if (!reminder.url.isEmpty())
            return true;
    }
    return false;
}

} // namespace jv::ReminderMigrations
