// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"
#include "model/Subtask.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace jv {

class KeyedArchiver;
class KeyedUnarchiver;

// The snapshot of one edit to a task or a calendar event: the unit the edit transactions
// queue, merge per item, write into the calendar store, lay over fetched items until the store
// shows the change, and keep as undo steps.
//
// Almost every field is optional. An unset field means "no change"; a set field replaces the
// item's value, also when it is 0, false or empty (so a Boolean has three states). Dates are
// whole seconds since 2001-01-01 UTC; a date set to 0 removes the date. The names and values
// are those of `JVItem`.
//
// A snapshot is shared by reference: the queue, the undo manager and the item store hold the
// same object (`std::shared_ptr<JVActionItem>`). Its C++ copy is the snapshot's own copy: every
// field, `isCommited` and `readCount` included, with `item` and `previousItem` still pointing
// to the same `JVItem` objects. Main thread.
class JVActionItem
{
public:
    JVActionItem() = default;
    explicit JVActionItem(QString identifier)
        : itemIdentifier(std::move(identifier))
    {}

    QString itemIdentifier; // the task's or event's `identifier` (a new task's temporary one)
    bool isTask = true;     // a reminder; false: a calendar event
    std::optional<int> priority;
    std::optional<QString> title;
    std::optional<qint64> dueDateInt; // of an event: its end
    std::optional<qint64> startDateInt;
    std::optional<qint64> alertInt; // the date of the time alarm
    std::optional<qint64> completionDateInt;
    std::optional<bool> isExchange; // the item's list is on an Exchange account
    std::optional<bool> hasTimeAlarm;
    std::optional<QString> notes;     // the whole notes: real notes and checklist lines
    std::optional<QString> realNotes; // the notes without the checklist lines
    // The whole notes the edit started from, as the user saw them: the edit's notes are merged
    // into the notes of the file as it is when written (a line added stays an added line, an
    // addition of another program meanwhile stays too). Unset: the edit's notes replace them.
    std::optional<QString> notesBase;
    std::optional<QList<Subtask>> subtasks;
    std::optional<bool> hasLocation;
    std::optional<QString> locationTitle;
    std::optional<int> locationProximity;
    std::optional<double> locationRadius;
    std::optional<double> locationLatitude;
    std::optional<double> locationLongitude;
    std::optional<QString> calendarTitle;
    std::optional<QString> calendarJVIdentifier;
    std::optional<bool> hasRecurrenceRules;
    std::optional<int> recurrenceFrequency;
    std::optional<int> recurrenceInterval;
    std::optional<QList<int>> recurrenceDaysOfTheWeek;
    std::optional<QList<int>> recurrenceDaysOfTheWeekNumber;
    std::optional<QList<int>> recurrenceDaysOfTheMonth;
    std::optional<QList<int>> recurrenceDaysOfTheYear;
    std::optional<QList<int>> recurrenceWeeksOfTheYear;
    std::optional<QList<int>> recurrenceMonthsOfTheYear;
    std::optional<QList<int>> recurrenceSetPositions;
    std::optional<qint64> recurrenceEndDateInt;
    std::optional<int> recurrenceEndOccurenceCount;
    std::optional<bool> isAllDay;
    std::optional<bool> isDeleted;
    // The item itself where the making operation keeps it (a new task, a deletion, a move to
    // another list, a completion).
    std::shared_ptr<JVItem> item;
    std::optional<bool> needToAdd;  // the item store shows `item` because the fetch lacks it
    std::optional<bool> isAdding;   // the reminder of a new task is being created
    std::optional<bool> ignoreItem; // a move to another list: the fetched task is left out
    std::optional<bool> isCompleted;
    std::optional<bool> pendingComplete;
    std::shared_ptr<JVItem> previousItem; // the item before the change (undo builds on it)
    bool isCommited = false;              // written to the store by a run, waiting to be confirmed
    qint64 readCount = 0;                 // how often it was found not yet confirmed

    // Merging a newer snapshot of the same item: every field set in `newer` wins, except
    // `itemIdentifier`, `isTask`, `ignoreItem` and `previousItem`; `isCommited` and
    // `readCount` stay; `notesBase` stays when `newer` changed the notes this one leaves, and a
    // notes edit `newer` made on other notes is merged into this one's notes (both are kept).
    void mergeFrom(const JVActionItem &newer);
    // Unsets every change that `base` makes the same: what is left is what differs from it.
    // The notes with the subtasks, the location and the repeat each go or stay as one; the
    // bookkeeping (item, adding, deletion, completion) is not touched.
    void dropChangesSameAs(const JVActionItem &base);

    // The keyed archive: each field under its own name, an unset one as null. Reading never
    // fails: a missing, null or wrongly typed value leaves the field unset (`isTask` true,
    // `isCommited` false, `readCount` 0, `itemIdentifier` empty).
    static constexpr const char *archiveClassName = "JVActionItem";
    void encode(KeyedArchiver &archiver) const;
    static JVActionItem decode(const KeyedUnarchiver &unarchiver);
};

using ActionItemPtr = std::shared_ptr<JVActionItem>;
using ActionItemQueue = QList<ActionItemPtr>;

// Lays the snapshot over an item: each set field whose value differs from the item's is
// copied (`pendingComplete` only onto an item that is not completed; `subtasks` and
// `realNotes` only together with a copied `notes`). True when the snapshot is not shown by the
// item yet: a field other than `isAllDay` was copied, `isDeleted` holds a value, or `isAdding`
// or `needToAdd` is true. Identifiers are not compared; the caller pairs them.
bool overlayActionItem(JVItem &item, const JVActionItem &snapshot);

} // namespace jv
