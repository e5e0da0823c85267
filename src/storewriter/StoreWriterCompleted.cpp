// SPDX-License-Identifier: GPL-3.0-or-later

// Deleting completed tasks in bulk: of the lists the user shows, of those before a cut-off,
// and of one list.

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "storewriter/StoreWriter.h"
#include "storewriter/StoreWriterSupport.h"

namespace jv {

using namespace EditSupport;

namespace {

// The calendars of the lists the user shows: empty for every list; none when there is nothing
// to delete from (no connection, or every list hidden).
std::optional<QStringList> shownListIdentifiers()
{
    JVDB &itemStore = JVDB::shared();
    const std::optional<CalendarSelection> selected = itemStore.selectedRemindersLists();
    if (!selected)
        return std::nullopt;
    // Every list hidden must delete nothing.
    if (!itemStore.hasSelectedRemindersLists())
        return std::nullopt;
    QStringList identifiers;
    for (const calstore::Calendar &calendar : selected->calendars())
        identifiers.append(calendar.calendarIdentifier);
    return identifiers;
}

} // namespace

std::optional<QDateTime> StoreWriter::completedTasksCutOff(int index, const QDateTime &today)
{
    const QDate day = today.toLocalTime().date();
    switch (index) {
    case 0: {
        const QDate monthAgo = day.addMonths(-1);
        return QDate(monthAgo.year(), monthAgo.month(), 1).startOfDay();
    }
    case 1:
        return day.addMonths(-3).startOfDay();
    case 2:
        return QDate(day.year(), 1, 1).startOfDay();
    default:
        return std::nullopt;
    }
}

void StoreWriter::deleteAllCompletedTasks()
{
    if (!store())
        return;
    startCompletedDeletion(std::nullopt);
}

void StoreWriter::deleteCompletedTasksOlderThan(int index)
{
    if (!store())
        return;
    const std::optional<QDateTime> today = JVData::shared().today();
    if (!today)
        return;
    const std::optional<QDateTime> cutOff = completedTasksCutOff(index, *today);
    if (!cutOff)
        return;
    startCompletedDeletion(cutOff);
}

void StoreWriter::startCompletedDeletion(const std::optional<QDateTime> &cutOff)
{
    calstore::CalendarStore *connection = store();
    const std::optional<QStringList> lists = shownListIdentifiers();
    if (!connection || !lists)
        return;
    scheduleEventStoreRefresh();
    connection->fetchCompletedReminders(
        std::nullopt, cutOff, *lists,
        [this](const std::optional<QList<calstore::Reminder>> &reminders) {
            if (reminders)
                removeCompletedReminders(*reminders, true);
        });
}

void StoreWriter::deleteCompletedTasksInList(const calstore::Calendar &list)
{
    calstore::CalendarStore *connection = store();
    if (!connection)
        return;
    connection->fetchCompletedReminders(
        std::nullopt, std::nullopt, {list.calendarIdentifier},
        [this](const std::optional<QList<calstore::Reminder>> &reminders) {
            if (reminders && !reminders->isEmpty())
                removeCompletedReminders(*reminders, false);
        });
}

void StoreWriter::removeCompletedReminders(const QList<calstore::Reminder> &reminders,
                                           bool selectedLists)
{
    calstore::CalendarStore *connection = store();
    if (!connection)
        return;
    if (!selectedLists)
        scheduleEventStoreRefresh();
    bool removed = false;
    for (const calstore::Reminder &reminder : reminders) {
        // A task reopened since the query stays.
        if (selectedLists && !reminder.isCompleted)
            continue;
        const calstore::StoreResult result = connection->removeReminder(reminder, false);
        if (result.ok())
            removed = true;
        else
            printFailure(result);
    }
    if (!selectedLists) {
        commit();
        return;
    }
    if (!removed)
        return;
    // The caches are dropped once the removals are in the store, so that the fetch they start
    // cannot bring the removed tasks back.
    if (!commit())
        return;
    JVDB &itemStore = JVDB::shared();
    itemStore.deleteCacheFiles();
    itemStore.clearCompletedTasksCache();
    itemStore.reloadCalendars();
    itemStore.refreshData();
}

} // namespace jv
