// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"

#include <QDateTime>
#include <QVariantMap>

#include <optional>

namespace jv {

// The alarm that goes with a due date and the repeat rule of a stored recurrence dictionary:
// shared by every place that sets a due date or a repeat rule. Stateless; any thread.
//
// Two shared settings decide the alarm: "alertMatchDueDate" (a task that gets a due date gets
// an alarm at the due time) and "alertTimeString" ("HH:mm": the alarm time of a due date
// without a time of day; empty means no alarm for such due dates).
class JVEvent
{
public:
    static JVEvent &shared();

    // The alarm date (reference seconds, 0 for none) for a task's new due date. `isNew`: the
    // task had no due date (or a date-only one gains a time); `follow`: a new alarm depends on
    // "alertMatchDueDate"; `hasAlarm`: the task already has a time alarm.
    qint64 alertDateForDueDate(bool isNew, bool follow, bool hasAlarm, bool dateOnly,
                               const QDateTime &dueDate) const;

    // The same decision on a reminder: its time alarms become one absolute alarm that follows
    // its due date. Location alarms stay; one that also carries a date gets the new date
    // instead of a second alarm beside it. Nothing is saved.
    void adjustAlarmsToDueDate(bool isNew, calstore::Reminder *reminder, bool follow) const;

    // The rule of a recurrence dictionary ("recurrenceFrequency", "recurrenceInterval", ...);
    // none without a frequency or interval, or with interval 0.
    std::optional<calstore::RecurrenceRule>
    recurrenceRuleFromDictionary(const QVariantMap &dictionary) const;

    // Date only: no hour, or hour and minute both 0 (a missing minute counts as 0).
    static bool isDateOnly(const calstore::DateComponents &components);
};

} // namespace jv
