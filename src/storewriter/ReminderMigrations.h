// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/ChunkedList.h"
#include "platform/calstore/CalendarTypes.h"

#include <QList>
#include <QObject>
#include <QString>

namespace jv {

// The window that shows a migration's progress (the loading sheet of the application). A job
// asks it to close 2.0 s after the job ended.
class MigrationWindow
{
public:
    virtual ~MigrationWindow() = default;

    // The object the delayed close is attached to; the close is dropped when it is gone.
    virtual QObject *windowObject() = 0;
    virtual void closeView() = 0;
    // After the URL move: the list of moved links ("title", LF, URL, two LFs per reminder),
    // offered for the user to copy. Not called when nothing moved.
    virtual void offerMovedLinks(const QString &summary) = 0;
};

// The steps of the two one-time rewrites of reminders: the older data block in the notes
// (between "..jv3[" and "]jv3") into per-item data and checklist lines, and the URL field into
// the notes. The jobs themselves belong to the store writer.
namespace ReminderMigrations {

// A start date may not lie after the due date: a start after the due date becomes the due
// date. A task without a start keeps none; without a due date nothing changes.
void applyStartDateRule(calstore::Reminder &reminder);

// Moves the reminder's URL to a last line of its notes and clears the URL; appends the title and
// the URL to `summary`. False, with nothing changed, when it has no URL.
bool moveURLToNotes(calstore::Reminder &reminder, QString &summary);

// Whether any reminder has a data block with at least one entry / has a URL.
bool needsLegacyConversion(const ChunkedList<calstore::Reminder> &reminders);
bool needsURLMove(const ChunkedList<calstore::Reminder> &reminders);

} // namespace ReminderMigrations
} // namespace jv
