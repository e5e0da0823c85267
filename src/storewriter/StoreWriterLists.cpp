// SPDX-License-Identifier: GPL-3.0-or-later

// Reminder list writes: creating, renaming, recolouring and deleting a reminder list, and
// turning a task's subtasks into a list. The list record follows the store only once the store
// took the change.

#include "itemstore/AppLifecycleServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/StoreBridge.h"
#include "itemstore/SyncWriterServices.h"
#include "model/ColorUtils.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "platform/DateConversion.h"
#include "platform/NotificationCenter.h"
#include "storewriter/StoreWriter.h"
#include "storewriter/StoreWriterSupport.h"

namespace jv {

using namespace EditSupport;

namespace {

QString colorText(const QColor &color)
{
    return QLatin1Char('#') + hashString(color);
}

// The record of a reminder list the store just created, known by its calendar at once (the
// calendar check would find it again by its description).
void recordNewList(const QString &identifier, const calstore::Calendar &calendar,
                   const ListOptions &options)
{
    JVDB &itemStore = JVDB::shared();
    itemStore.addListForNewCalendar(identifier, calendar, options);
    itemStore.setCalendarIdentifier(identifier, calendar.calendarIdentifier);
}

void uploadListsWhenSyncing()
{
    if (!JVUser::shared().boolValue(SettingsKey::v3AutoSync))
        return;
    JVDB::shared().saveLists();
    SyncWriterServices::shared().uploadLists();
}

void emptyViewCaches()
{
    JVData::shared().clearLookupCaches();
}

} // namespace

std::optional<calstore::Calendar> StoreWriter::addList(const QString &title, const QColor &color,
                                                       const calstore::Source &source,
                                                       const ListOptions &options)
{
    calstore::CalendarStore *connection = store();
    if (!connection)
        return std::nullopt;
    calstore::Calendar calendar;
    calendar.allowedEntityType = calstore::EntityType::Reminder;
    calendar.source = source;
    calendar.title = title;
    if (color.isValid())
        calendar.color = colorText(color);
    scheduleEventStoreRefresh();
    const calstore::StoreResult result = connection->saveCalendar(calendar, true);
    if (!result.ok()) {
        printFailure(result);
        showEventStoreFailedAlert();
        return std::nullopt;
    }
    JVDB::shared().clearCalendarCaches();
    recordNewList(newUuidString(), calendar, options);
    uploadListsWhenSyncing();
    return calendar;
}

void StoreWriter::updateList(const calstore::Calendar &calendar, const QString &title,
                             const QColor &color, const ListOptions &options)
{
    calstore::CalendarStore *connection = store();
    if (!connection)
        return;
    calstore::Calendar changed = calendar;
    changed.title = title;
    if (color.isValid())
        changed.color = colorText(color);
    emptyViewCaches();
    scheduleEventStoreRefresh();
    const calstore::StoreResult result = connection->saveCalendar(changed, true);
    if (!result.ok()) {
        printFailure(result);
        showEventStoreFailedAlert();
        return;
    }
    // The list record follows only a change the store took.
    JVDB::shared().clearCalendarCaches();
    JVDB::shared().updateListForCalendar(changed, options);
    uploadListsWhenSyncing();
}

bool StoreWriter::deleteList(const QString &calendarIdentifier)
{
    // A connection of its own, which sees the calendars as they are on disk now; only a
    // calendar it lists is removed (its folder goes to the trash).
    calstore::CalendarStore::Options options = StoreBridge::storeOptions();
    options.watch = false;
    calstore::CalendarStore separate(options);
    const QList<calstore::Calendar> calendars = separate.calendars(calstore::EntityType::Reminder);
    JVDB::shared().markDirectWrite();
    const auto found =
        std::find_if(calendars.cbegin(), calendars.cend(), [&](const calstore::Calendar &calendar) {
            return calendar.calendarIdentifier == calendarIdentifier;
        });
    if (found == calendars.cend())
        return true;
    scheduleEventStoreRefresh();
    const calstore::StoreResult result = separate.removeCalendar(*found, true);
    if (!result.ok()) {
        printFailure(result);
        showListBugAlert(result.description);
        return false;
    }
    checkAfterDeletingList();
    return true;
}

void StoreWriter::checkAfterDeletingList()
{
    if (calstore::CalendarStore *connection = store())
        connection->refreshSourcesIfNecessary();
    JVDB::shared().clearCalendarCaches();
}

QString StoreWriter::makeListFromSubtasks(const JVItem &task)
{
    calstore::CalendarStore *connection = store();
    if (!connection)
        return {};
    JVDB &itemStore = JVDB::shared();
    const std::optional<calstore::Source> source = itemStore.defaultSourceForNewList();
    if (!source)
        return {};
    calstore::Calendar calendar;
    calendar.allowedEntityType = calstore::EntityType::Reminder;
    calendar.source = *source;
    calendar.title = task.title;
    calendar.color = colorText(AppLifecycleServices::shared().appColor());
    markDirectWrite(true);
    scheduleEventStoreRefresh();

    // The calendar, then one reminder per subtask, all in one commit.
    calstore::StoreResult result = connection->saveCalendar(calendar, false);
    if (result.ok()) {
        for (const Subtask &subtask : task.subtasks) {
            calstore::Reminder reminder;
            reminder.calendarIdentifier = calendar.calendarIdentifier;
            reminder.title = subtask.title;
            const calstore::StoreResult saved = connection->saveReminder(reminder, false);
            if (!saved.ok())
                printFailure(saved);
        }
        result = connection->commit();
    }
    if (!result.ok()) {
        printFailure(result);
        showEventStoreFailedAlert();
        return {};
    }
    NotificationCenter::defaultCenter().post(NotificationNames::RefreshWithTableRefresh);
    itemStore.clearCalendarCaches();
    // The list's record is made at once, so the caller can show the new list; the task's own
    // notes become the list's memo.
    const QString identifier = newUuidString();
    recordNewList(identifier, calendar, ListOptions());
    QList<List> lists = itemStore.listsArray();
    for (List &list : lists) {
        if (list.type == ListType::Single && list.identifier == identifier)
            list.memo = task.realNotes;
    }
    itemStore.setListsArray(lists);
    itemStore.saveLists();
    itemStore.refreshData();
    uploadListsWhenSyncing();
    return identifier;
}

} // namespace jv
