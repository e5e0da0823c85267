// SPDX-License-Identifier: GPL-3.0-or-later

// The two one-time rewrites of the fetched reminders: the older data block in the notes and
// the URL field. Each saves the rewritten reminders without a commit and commits once.

#include "itemstore/JVDB.h"
#include "itemstore/PerformScheduler.h"
#include "itemstore/SyncWriterServices.h"
#include "model/LegacyNotesBlock.h"
#include "model/PerformNames.h"
#include "storewriter/ReminderMigrations.h"
#include "storewriter/StoreWriter.h"
#include "storewriter/StoreWriterSupport.h"

#include <QPointer>

namespace jv {

using namespace EditSupport;

// Rewrites the fetched reminders in two passes, one for the older data block and one for the URL
// field, and tells through JobEnd how far each got. The entry points wrap these passes: the plain
// actions drop the result, the handler variants reduce it to a bool, and the window variants close
// a progress window afterwards. Both passes run to their end before an entry point returns. The
// combined entry converts first, then moves the links, and schedules the closing only once.
StoreWriter::JobEnd StoreWriter::convertLegacyFields()
{
    calstore::CalendarStore *connection = store();
    if (!connection)
        return JobEnd::NoStore;
    scheduleEventStoreRefresh();
    const ReminderArray reminders = JVDB::shared().remindersArray();
    if (reminders.isEmpty())
        return JobEnd::NoReminders;
    bool saved = false;
    // Each reminder is a copy, so a change reaches the store through saveReminder and leaves the
    // fetched array alone.
    for (calstore::Reminder reminder : reminders) {
        const std::optional<calstore::Calendar> calendar =
            connection->calendarWithIdentifier(reminder.calendarIdentifier);
        if (!migrateLegacyDataBlock(reminder, calendar ? &*calendar : nullptr))
            continue;
        ReminderMigrations::applyStartDateRule(reminder);
        const calstore::StoreResult result = connection->saveReminder(reminder, false);
        if (!result.ok()) {
            printFailure(result);
            // One refused reminder doesn't stop the rest, so Committed can also mean that some
            // were left unconverted.
            continue;
        }
        saved = true;
    }
    // Reached when no reminder needed converting and also when each changed one was refused.
    if (!saved)
        return JobEnd::NothingSaved;
    SyncWriterServices::shared().uploadTasks();
    return commit() ? JobEnd::Committed : JobEnd::CommitFailed;
}

StoreWriter::UrlMoveResult StoreWriter::moveURLFields()
{
    calstore::CalendarStore *connection = store();
    if (!connection)
        return {JobEnd::NoStore, QString()};
    scheduleEventStoreRefresh();
    const ReminderArray reminders = JVDB::shared().remindersArray();
    if (reminders.isEmpty())
        return {JobEnd::NoReminders, QString()};
    // The summary is passed to moveURLToNotes for each reminder and is returned even if the commit
    // fails. `end` changes only once something was saved.
    UrlMoveResult result{JobEnd::NothingSaved, QString()};
    bool saved = false;
    for (calstore::Reminder reminder : reminders) {
        if (!ReminderMigrations::moveURLToNotes(reminder, result.summary))
            continue;
        ReminderMigrations::applyStartDateRule(reminder);
        const calstore::StoreResult written = connection->saveReminder(reminder, false);
        if (!written.ok()) {
            printFailure(written);
            continue;
        }
        saved = true;
    }
    if (saved)
        result.end = commit() ? JobEnd::Committed : JobEnd::CommitFailed;
    return result;
}

// A run that saved nothing counts as a success, as when the reminders were converted before. No
// store, no fetched reminders or a failed commit give false.
bool StoreWriter::handlerResult(JobEnd end)
{
    return end == JobEnd::NothingSaved || end == JobEnd::Committed;
}

// The window closes two seconds later and isn't kept alive until then: the callback holds only
// weak references and does nothing if the window or its object has gone by that time.
void StoreWriter::closeWindowLater(const std::shared_ptr<MigrationWindow> &window)
{
    if (!window)
        return;
    QObject *target = window->windowObject();
    QPointer<QObject> alive(target);
    std::weak_ptr<MigrationWindow> weak = window;
    PerformScheduler::shared().perform(target, PerformNames::closeView, 2.0, [alive, weak] {
        const std::shared_ptr<MigrationWindow> shown = weak.lock();
        if (alive && shown)
            shown->closeView();
    });
}

void StoreWriter::convertJV3FieldAction()
{
    convertLegacyFields();
}

void StoreWriter::convertJV3FieldWithHandler(const std::function<void(bool)> &handler)
{
    const JobEnd end = convertLegacyFields();
    // The pass has run by now, with or without a handler; calling an empty std::function would
    // throw.
    if (handler)
        handler(handlerResult(end));
}

void StoreWriter::moveURLFieldAction()
{
    moveURLFields();
}

void StoreWriter::moveURLFieldWithHandler(const std::function<void(bool)> &handler)
{
    const UrlMoveResult result = moveURLFields();
    if (handler)
        handler(handlerResult(result.end));
}

void StoreWriter::convertJV3FieldInLoadingWindow(const std::shared_ptr<MigrationWindow> &window)
{
    convertLegacyFields();
    closeWindowLater(window);
}

void StoreWriter::moveURLFieldInLoadingWindow(const std::shared_ptr<MigrationWindow> &window)
{
    const UrlMoveResult result = moveURLFields();
    // The user's clipboard is left alone: the window offers the list of moved links to copy.
    if (window && !result.summary.isEmpty())
        window->offerMovedLinks(result.summary);
    closeWindowLater(window);
}

void StoreWriter::convertJV3FieldAndMoveURLFieldInLoadingWindow(
    const std::shared_ptr<MigrationWindow> &window)
{
    // The outcome isn't looked at, so the links are moved even if the conversion failed. The call
    // below also closes the window, which is why it isn't closed here.
    convertLegacyFields();
    moveURLFieldInLoadingWindow(window);
}

bool StoreWriter::needsJV3FieldConversion() const
{
    // Checks the same array that convertLegacyFields goes through, so the answer is as recent as
    // JVDB's fetched reminders.
    return ReminderMigrations::needsLegacyConversion(JVDB::shared().remindersArray());
}

bool StoreWriter::needsURLFieldMove() const
{
    return ReminderMigrations::needsURLMove(JVDB::shared().remindersArray());
}

} // namespace jv
