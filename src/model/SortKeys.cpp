// SPDX-License-Identifier: GPL-3.0-or-later

#include "SortKeys.h"

#include "ItemIdentity.h"
#include "ItemLinks.h"
#include "ItemStoreServices.h"
#include "ItemTags.h"
#include "JVItem.h"
#include "JVUser.h"
#include "PerItemData.h"
#include "SettingsKeys.h"
#include "platform/calstore/CalendarTypes.h"

#include <limits>

namespace jv {

namespace {

// Supplies the values that sorting and dragging compare, for the model's items and for the store's
// reminders and events. Callers name a value by a text key; the lookup functions map it to a field
// or to one of the helpers here, and an unknown key gives an invalid QVariant. Items carry dates
// as integers, with 0 left alone as no date, while store objects give optional dates. Events have
// no completion, priority or manual position of their own in the store lookups, so the helpers
// substitute values for them.
constexpr qint64 kOneDay = 86400;
// The largest possible number puts events behind reminders with a smaller position in an ascending
// sort.
constexpr qint64 kNoStoreSort = std::numeric_limits<qint64>::max();

bool timedFirst()
{
    return JVUser::shared().boolValue(SettingsKey::timedFirst);
}

// Moves an all-day date one day on so that it sorts after the timed items of its day. With
// shifting on, an all-day item at 172800 counts as 259200 and follows a timed one at 230400, which
// is 16 hours into the same day. A date of 0 stays 0, or an undated item would turn into one dated
// 86400.
qint64 shiftedAllDay(qint64 date, bool allDay, bool shifting)
{
    if (!allDay || !shifting)
        return date;
    return date == 0 ? 0 : date + kOneDay;
}

// An absent date and an invalid one both become an invalid QVariant, so callers have one case to
// test.
QVariant dateValue(const std::optional<QDateTime> &date)
{
    return date && date->isValid() ? QVariant(*date) : QVariant();
}

// The event ended by the start of today; false while today is unknown.
bool endedBeforeToday(const calstore::Event &event)
{
    const std::optional<QDateTime> today = ItemStoreServices::shared().today();
    // The end is compared with the start of today, not with the current time: an event that ended
    // at midnight today counts as ended, one that ended at 09:00 this morning does not until
    // tomorrow.
    return today && today->isValid() && event.endDate.isValid() && *today >= event.endDate;
}

} // namespace

qint64 sortUsedDueDateInt(const JVItem &item)
{
    return sortUsedDueDateInt(item, timedFirst());
}

// Takes the setting as an argument, so a caller handling many items can read it once. A completed
// task sorts by its completion date, which is not shifted even when the task is all-day; for an
// event the completed flag plays no part.
qint64 sortUsedDueDateInt(const JVItem &item, bool timedFirst)
{
    if (!item.isTask)
        return shiftedAllDay(item.startDateInt, item.isAllDay, timedFirst);
    if (item.isCompleted)
        return item.completionDateInt;
    return shiftedAllDay(item.dueDateInt, item.isAllDay, timedFirst);
}

// Picks the same date as sortUsedDueDateInt() but without the all-day shift, so the result is the
// date the item really has and not a sorting position.
qint64 dragUsedDueDateInt(const JVItem &item)
{
    if (!item.isTask)
        return item.startDateInt;
    return item.isCompleted ? item.completionDateInt : item.dueDateInt;
}

QVariant itemValueForKey(const JVItem &item, const QString &key)
{
    if (key == u"title")
        return item.title;
    if (key == u"realNotes")
        return item.realNotes;
    if (key == u"calendarJVIdentifier")
        return item.calendarJVIdentifier;
    if (key == u"isCompleted")
        return item.isCompleted;
    if (key == u"completionDateInt")
        return qlonglong(item.completionDateInt);
    if (key == u"dueDateInt")
        return qlonglong(item.dueDateInt);
    if (key == u"alertInt")
        return qlonglong(item.alertInt);
    if (key == u"priority")
        return item.priority;
    if (key == u"creationDate")
        return item.creationDate;
    if (key == u"creationDateInt")
        return qlonglong(item.creationDateInt);
    // From here on the values are worked out from the item or its per-item data;
    // setItemValueForKey() accepts none of these keys.
    if (key == u"sort")
        return qlonglong(PerItemData::sort(item));
    if (key == u"sortUsedDueDateInt")
        return qlonglong(sortUsedDueDateInt(item));
    if (key == u"dragUsedDueDateInt")
        return qlonglong(dragUsedDueDateInt(item));
    if (key == u"calendarColor")
        return calendarColor(item);
    if (key == u"isExchange")
        return isExchange(item);
    if (key == u"URLsCache")
        return QVariant::fromValue(linkUrls(URLsCache(item)));
    if (key == u"URLs")
        return QVariant::fromValue(linkUrls(URLs(item)));
    return {};
}

// Returns false and leaves the item as it was when the key cannot be set or the value does not
// fit. Just the named field changes: setting isCompleted leaves completionDateInt alone, and
// creationDate and creationDateInt have to be set separately to stay in step.
bool setItemValueForKey(JVItem &item, const QString &key, const QVariant &value)
{
    // Text must arrive as a QString; a number is refused, not converted.
    auto text = [&](QString &field) {
        if (value.typeId() != QMetaType::QString)
            return false;
        field = value.toString();
        return true;
    };
    // Anything QVariant can turn into an integer is taken, so the text "5" sets 5 while "five" is
    // refused. The cast fits the number to the field's own type, as the fields need not share one.
    auto integer = [&](auto &field) {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        if (!ok)
            return false;
        field = static_cast<std::remove_reference_t<decltype(field)>>(number);
        return true;
    };
    if (key == u"title")
        return text(item.title);
    if (key == u"realNotes")
        return text(item.realNotes);
    if (key == u"calendarJVIdentifier")
        return text(item.calendarJVIdentifier);
    if (key == u"isCompleted") {
        if (!value.canConvert<bool>())
            return false;
        item.isCompleted = value.toBool();
        return true;
    }
    if (key == u"completionDateInt")
        return integer(item.completionDateInt);
    if (key == u"dueDateInt")
        return integer(item.dueDateInt);
    if (key == u"alertInt")
        return integer(item.alertInt);
    if (key == u"priority")
        return integer(item.priority);
    if (key == u"creationDateInt")
        return integer(item.creationDateInt);
    if (key == u"creationDate") {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            item.creationDate = number;
        return ok;
    }
    return false;
}

qint64 storeSort(const calstore::Reminder &reminder, const calstore::Calendar *calendar)
{
    // The per-item data are keyed by the stable identifier, for items and store objects alike.
    JVItem key;
    // A throwaway item with just these two fields filled is enough to look up the position, so a
    // reminder finds the value saved for the matching item.
    key.isTask = true;
    key.externalIdentifier = stableIdentifier(reminder, calendar);
    return PerItemData::sort(key);
}

qint64 storeSort(const calstore::Event &)
{
    return kNoStoreSort;
}

std::optional<QDateTime> sortUsedDueDate(const calstore::Reminder &reminder)
{
    // A completed reminder without a completion date yields none here; its due date is not used
    // instead.
    if (reminder.isCompleted)
        return reminder.completionDate;
    if (!reminder.dueDateComponents)
        return std::nullopt;
    const QDateTime due = reminder.dueDateComponents->toDateTime();
    return due.isValid() ? std::optional<QDateTime>(due) : std::nullopt;
}

std::optional<QDateTime> sortUsedDueDate(const calstore::Event &event)
{
    return event.startDate.isValid() ? std::optional<QDateTime>(event.startDate) : std::nullopt;
}

bool sortUsedCompleted(const calstore::Reminder &reminder)
{
    return reminder.isCompleted;
}

bool sortUsedCompleted(const calstore::Event &event)
{
    // An event has no completed flag, so having ended before today stands in for it. The answer
    // can therefore change when the day does, without any change to the event.
    return endedBeforeToday(event);
}

std::optional<QDateTime> sortUsedCompletionDate(const calstore::Reminder &reminder)
{
    return reminder.isCompleted ? reminder.completionDate : std::nullopt;
}

std::optional<QDateTime> sortUsedCompletionDate(const calstore::Event &event)
{
    // The end date serves as the completion date, under the same test as sortUsedCompleted(), so
    // the two agree as long as today stays the same.
    return endedBeforeToday(event) ? std::optional<QDateTime>(event.endDate) : std::nullopt;
}

int sortUsedPriority(const calstore::Reminder &reminder)
{
    return reminder.priority;
}

int sortUsedPriority(const calstore::Event &)
{
    return 0;
}

// These key names differ from those of itemValueForKey(): the date key here is sortUsedDueDate,
// without Int, and it gives a date and time instead of a number. Only "sort" is known to both. A
// missing date looks the same to the caller as an unknown key.
QVariant storeValueForKey(const calstore::Reminder &reminder, const calstore::Calendar *calendar,
                          const QString &key)
{
    if (key == u"sort")
        return qlonglong(storeSort(reminder, calendar));
    if (key == u"sortUsedDueDate")
        return dateValue(sortUsedDueDate(reminder));
    if (key == u"sortUsedCompleted")
        return sortUsedCompleted(reminder);
    if (key == u"sortUsedCompletionDate")
        return dateValue(sortUsedCompletionDate(reminder));
    if (key == u"sortUsedPriority")
        return sortUsedPriority(reminder);
    return {};
}

QVariant storeValueForKey(const calstore::Event &event, const QString &key)
{
    if (key == u"sort")
        return qlonglong(storeSort(event));
    if (key == u"sortUsedDueDate")
        return dateValue(sortUsedDueDate(event));
    if (key == u"sortUsedCompleted")
        return sortUsedCompleted(event);
    if (key == u"sortUsedCompletionDate")
        return dateValue(sortUsedCompletionDate(event));
    if (key == u"sortUsedPriority")
        return sortUsedPriority(event);
    return {};
}

} // namespace jv
