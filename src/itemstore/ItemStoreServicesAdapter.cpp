// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreServicesAdapter.h"

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/TagOrder.h"

namespace jv {

namespace {

// Turns each typed description into the untyped map that the core model's interface uses. Outer
// keys carry over unchanged, so a description keyed "A" with two fields becomes an entry "A"
// holding a two-entry QVariantMap. An empty input gives an empty result.
QMap<QString, QVariantMap> asVariantMaps(const QMap<QString, CalendarDescription> &descriptions)
{
    QMap<QString, QVariantMap> result;
    for (auto it = descriptions.cbegin(); it != descriptions.cend(); ++it) {
        // Declared inside the loop so that each entry starts empty; a map shared between rounds
        // would carry one calendar's fields into the next.
        QVariantMap map;
        for (auto field = it.value().cbegin(); field != it.value().cend(); ++field)
            map.insert(field.key(), field.value());
        // Inserted even when the description has no fields, so the result keeps the same set of
        // identifiers as the store.
        result.insert(it.key(), map);
    }
    return result;
}

} // namespace

QList<List> ItemStoreServicesAdapter::listsArray() const
{
    // The store hands out a reference to its own list and the return type makes a copy of it, so a
    // later `setListsArray()` does not change what the caller holds.
    return JVDB::shared().listsArray();
}

QStringList ItemStoreServicesAdapter::listOrder() const
{
    return JVDB::shared().listOrder();
}

QMap<QString, QVariantMap> ItemStoreServicesAdapter::connectedLists() const
{
    // The maps are rebuilt at each call, so keep the result when reading several entries in a
    // loop. It does not follow a later calendar check.
    return asVariantMaps(JVDB::shared().calendarMaps().connectedLists);
}

QMap<QString, QVariantMap> ItemStoreServicesAdapter::connectedCalendars() const
{
    return asVariantMaps(JVDB::shared().calendarMaps().connectedCalendars);
}

ChunkedList<calstore::Reminder> ItemStoreServicesAdapter::remindersArray() const
{
    return JVDB::shared().remindersArray();
}

bool ItemStoreServicesAdapter::isRunning() const
{
    // Reflects the `isRunning` refresh flag alone; the separate `isWaiting` flag is not consulted.
    return JVDB::shared().isRunning();
}

std::optional<QString> ItemStoreServicesAdapter::defaultCalendarForNewTasks() const
{
    // Kept in a local because the store returns the calendar by value and both the check and the
    // identifier are read from it.
    const std::optional<calstore::Calendar> calendar = JVDB::shared().defaultCalendarForNewTasks();
    if (!calendar)
        return std::nullopt;
    // This is the store's calendar identifier, not a list identifier;
    // `listIdentifierForCalendarIdentifier()` leads from one to the other.
    return calendar->calendarIdentifier;
}

std::optional<QString> ItemStoreServicesAdapter::listIdentifierForCalendarIdentifier(
    const QString &calendarIdentifier,
    const std::optional<QMap<QString, QString>> &listToCalendar) const
{
    // The map is keyed by list identifier, so the search goes from value to key. Passing none
    // equals leaving the argument out of the JVDB call.
    return JVDB::shared().listIdentifierForCalendarIdentifier(calendarIdentifier, listToCalendar);
}

std::optional<QDateTime> ItemStoreServicesAdapter::today() const
{
    // `JVDB::setup()` takes the same JVData value as the first centre of the event window, so a
    // date meant for that window must be set before setup runs.
    return JVData::shared().today();
}

void ItemStoreServicesAdapter::setToday(const std::optional<QDateTime> &today)
{
    JVData::shared().setToday(today);
}

std::optional<QDateTime> ItemStoreServicesAdapter::startingDateThisWeek() const
{
    return JVData::shared().startingDateThisWeek();
}

std::optional<QDateTime> ItemStoreServicesAdapter::startingDateThisMonth() const
{
    return JVData::shared().startingDateThisMonth();
}

std::optional<QDateTime> ItemStoreServicesAdapter::startingDateThisMonthNextConsidered() const
{
    return JVData::shared().startingDateThisMonthNextConsidered();
}

std::optional<QDateTime> ItemStoreServicesAdapter::monthStartDate(const QDateTime &date,
                                                                  bool considerNext5Weeks) const
{
    return JVData::shared().monthStartDate(date, considerNext5Weeks);
}

bool ItemStoreServicesAdapter::tasksEditedLocallyCheckingForCloudSync() const
{
    return JVData::shared().tasksEditedLocallyCheckingForCloudSync();
}

void ItemStoreServicesAdapter::setTasksEditedLocallyCheckingForCloudSync(bool edited)
{
    JVData::shared().setTasksEditedLocallyCheckingForCloudSync(edited);
}

QColor ItemStoreServicesAdapter::calendarColorForIdentifier(const QString &identifier,
                                                            bool isReminderList) const
{
    return JVData::shared().calendarColorForIdentifier(identifier, isReminderList);
}

bool ItemStoreServicesAdapter::isExchangeCalendar(const QString &identifier) const
{
    return JVData::shared().isExchangeCalendar(identifier);
}

QStringList ItemStoreServicesAdapter::sortedTags() const
{
    return TagOrder::sortedTags();
}

QMap<QString, QStringList> ItemStoreServicesAdapter::attachmentsData() const
{
    return JVData::shared().attachmentsData();
}

std::optional<QList<QUrl>> ItemStoreServicesAdapter::cachedURLs(const QString &identifier) const
{
    return JVData::shared().cachedURLs().value(identifier);
}

void ItemStoreServicesAdapter::setCachedURLs(const QString &identifier, const QList<QUrl> &urls)
{
    // Writes into the container that `cachedURLs()` hands out, so that accessor has to return a
    // reference; with a copy the new entry would be lost at the end of the statement.
    JVData::shared().cachedURLs().insert(identifier, urls);
}

QStringList ItemStoreServicesAdapter::currentTagsArray() const
{
    return JVData::shared().currentTagsArray();
}

} // namespace jv
