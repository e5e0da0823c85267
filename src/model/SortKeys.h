// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace jv {

class JVItem;

namespace calstore {
struct Calendar;
struct Event;
struct Reminder;
} // namespace calstore

// The values lists are sorted by. Sort descriptors read them by name (NullableSortDescriptor.h);
// the functions are the same values for code that sorts directly.

// The date an item sorts by: an open task its due date, a completed task its completion date,
// an event its start. With "timedFirst" on, an all-day open task or event sorts one day later
// (after every timed item of its day); an item without a date stays at 0.
qint64 sortUsedDueDateInt(const JVItem &item);
// The same with "timedFirst" given, for a caller that reads it once for many items.
qint64 sortUsedDueDateInt(const JVItem &item, bool timedFirst);
// The date used while dragging: as above without the "timedFirst" shift.
qint64 dragUsedDueDateInt(const JVItem &item);

// The value of an item by name: the fields "title", "realNotes", "calendarJVIdentifier",
// "isCompleted", "completionDateInt", "dueDateInt", "alertInt", "priority", "creationDate",
// "creationDateInt", and the derived "sort", "sortUsedDueDateInt", "dragUsedDueDateInt",
// "calendarColor" (QColor), "isExchange", "URLsCache" and "URLs" (QList<QUrl>). Any other name
// gives an invalid QVariant.
QVariant itemValueForKey(const JVItem &item, const QString &key);
// Sets one of the ten fields above by name; false for another name or a value that does not
// convert.
bool setItemValueForKey(JVItem &item, const QString &key, const QVariant &value);

// Live store objects, sorted by the same names.
//   "sort"                   a reminder's manual order from the per-item data (by its stable
//                            identifier); the largest integer when it has none, and for events
//   "sortUsedDueDate"        an event's start; a completed reminder's completion date; an open
//                            reminder's due date
//   "sortUsedCompleted"      an event that ended by the start of today; a reminder's flag
//   "sortUsedCompletionDate" an event's end once it ended by the start of today; a completed
//                            reminder's completion date
//   "sortUsedPriority"       a reminder's priority; 0 for an event
// Missing dates are none, which NullableSortDescriptor puts last.
qint64 storeSort(const calstore::Reminder &reminder, const calstore::Calendar *calendar);
qint64 storeSort(const calstore::Event &event);
std::optional<QDateTime> sortUsedDueDate(const calstore::Reminder &reminder);
std::optional<QDateTime> sortUsedDueDate(const calstore::Event &event);
bool sortUsedCompleted(const calstore::Reminder &reminder);
bool sortUsedCompleted(const calstore::Event &event);
std::optional<QDateTime> sortUsedCompletionDate(const calstore::Reminder &reminder);
std::optional<QDateTime> sortUsedCompletionDate(const calstore::Event &event);
int sortUsedPriority(const calstore::Reminder &reminder);
int sortUsedPriority(const calstore::Event &event);

// The values above by name; an invalid QVariant for a missing date or an unknown name.
QVariant storeValueForKey(const calstore::Reminder &reminder, const calstore::Calendar *calendar,
                          const QString &key);
QVariant storeValueForKey(const calstore::Event &event, const QString &key);

} // namespace jv
