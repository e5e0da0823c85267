// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CompactIntList.h"
#include "Subtask.h"

#include "platform/ChunkedList.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace jv {

class KeyedArchiver;
class KeyedUnarchiver;

// One task (a reminder of the calendar store) or one calendar event as a flat record. Every
// subsystem passes these around; the item store writes arrays of them into the shared
// container files the widgets read, so the field names, defaults and archive keys are a
// contract between the programs.
//
// Dates are whole seconds since 2001-01-01 00:00 UTC (DateConversion.h); 0 means no date.
//
// The C++ copy constructor copies every field. `copy()` is the record's own copy, which (like
// a fresh record) leaves `pendingComplete` and `isFutureRecurring` false.
class JVItem
{
public:
    // The fields are grouped by size (texts and lists, then 8-byte, 4-byte and 1-byte values) so
    // that the record carries no padding: the program holds several arrays of every task.
    QString identifier;         // the calendar item's identifier in the store
    QString externalIdentifier; // the stable identifier everything beside the store keys by
    QString title;
    QString notes;     // the whole notes text as stored
    QString realNotes; // the notes without their checklist lines
    QString calendarTitle;
    QString calendarJVIdentifier; // the item's list or calendar; empty when none
    QString urlString;
    QString locationTitle;
    QList<Subtask> subtasks;
    QStringList remindersTags;
    // The first recurrence rule of the item in flat form (with the scalars below); these lists
    // are nearly always empty, and take one pointer each then.
    CompactIntList recurrenceDaysOfTheWeek;
    CompactIntList recurrenceDaysOfTheWeekNumber;
    CompactIntList recurrenceDaysOfTheMonth;
    CompactIntList recurrenceDaysOfTheYear;
    CompactIntList recurrenceWeeksOfTheYear;
    CompactIntList recurrenceMonthsOfTheYear;
    CompactIntList recurrenceSetPositions;

    qint64 completionDateInt = 0;
    qint64 dueDateInt = 0; // due date of a task; end of an event
    qint64 startDateInt = 0;
    qint64 alertInt = 0;       // date of the time alarm
    double creationDate = 0.0; // seconds since the reference date, with fraction
    qint64 creationDateInt = 0;
    qint64 modifiedDateInt = 0;
    double locationRadius = 0.0; // metres
    double locationLatitude = 0.0;
    double locationLongitude = 0.0;
    qint64 recurrenceEndDateInt = 0;

    int priority = 0;
    int locationProximity = 0;
    int recurrenceFrequency = 0;
    int recurrenceInterval = 0;
    int recurrenceEndOccurenceCount = 0; // 0: the rule does not end after a count

    bool isTask = false; // a reminder (true) or a calendar event (false)
    bool isCompleted = false;
    bool pendingComplete = false; // a completion waits in the edit transactions
    bool isAllDay = false;
    bool hasRecurrenceRules = false;
    bool hasLocation = false;
    bool hasTimeAlarm = false;
    bool isDeclinedEvent = false;
    bool tentative = false;
    bool isBirthday = false;
    bool isFutureRecurring = false; // a computed future occurrence, not a stored reminder

    // The record's copy: every field, except that `pendingComplete` and `isFutureRecurring`
    // are false.
    JVItem copy() const;

    // Equal when 41 of the 45 fields are: `creationDate`, `modifiedDateInt`, `remindersTags`
    // and `isFutureRecurring` take no part. A null pointer is never equal.
    bool isEqual(const JVItem *other) const;
    friend bool operator==(const JVItem &a, const JVItem &b) { return a.isEqual(&b); }

    // The keyed archive: every field under its own name. Decoding never fails: a missing or
    // wrongly typed value leaves the field at its default.
    static constexpr const char *archiveClassName = "JVItem";
    void encode(KeyedArchiver &archiver) const;
    static JVItem decode(const KeyedUnarchiver &unarchiver);
};

// The blocks of item arrays are indexed by both identifiers of their items, and by the completion
// dates of the completed ones: a change finds the items of a few reminders, and the earliest
// completion, without reading every item.
template<>
struct ChunkIndexKeys<JVItem>
{
    static constexpr bool indexed = true;
    template<typename Add>
    static void keys(const JVItem &item, Add &&add)
    {
        add(item.identifier);
        add(item.externalIdentifier);
    }
    static std::optional<qint64> value(const JVItem &item)
    {
        return item.isCompleted ? std::optional<qint64>(item.completionDateInt) : std::nullopt;
    }
};

// The item store's published arrays: shared in slices, so that a change of a few items
// publishes a new array without copying the others.
using ItemArray = ChunkedList<JVItem>;

} // namespace jv
