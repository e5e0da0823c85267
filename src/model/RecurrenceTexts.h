// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace jv {

class JVItem;

// Repeat rules, repeat options, alerts with auto-snooze and minute counts in words. Texts are
// looked up with their English text as key ("Every %i Weeks" filled with the interval).

// "Every 2 Weeks on Monday, Wednesday and Friday", "Weekdays", "Every Month on Last Friday",
// "Every Month on 1st, 15th and Last"; "Custom" for an unknown frequency; none without a rule.
// The ordinals 21st, 22nd, 23rd and 31st are written as such only when the first preferred
// language is English; otherwise the "%ith" key is used for them.
std::optional<QString>
recurrenceRuleDescription(const std::optional<calstore::RecurrenceRule> &rule);
std::optional<QString>
recurrenceRuleDescription(const std::optional<calstore::RecurrenceRule> &rule,
                          const QStringList &preferredLanguages);

// The end of a rule: its end date (medium date), "After one time" or "After %i times"; none
// without a rule or an end.
std::optional<QString> recurrenceEndText(const std::optional<calstore::RecurrenceRule> &rule);

// The repeat row of the detail editor: the rule, a task's repeat date shift ("Weekdays",
// "Weekends", "%n Days") and the end ("Every Week on Monday. Weekdays (~ After 3 times)").
// None for a completed or undated task and for an item without a rule.
std::optional<QString> repeatText(const JVItem &item);

// The alert row of the detail editor: the alert date ("Tue, 12/15/26, 9:00 AM"), with the
// auto-snooze of an open task ("(Every 10 minutes, 3 times)") unless "autoSnoozeOff"; a
// completed task shows its completion date. None when there is no such date.
std::optional<QString> autoSnoozeText(const JVItem &item);

// "1 Minute", "1 Hour", "3 Hours", "90 Minutes" ("0 Hours" for 0).
QString minutesDescription(qint64 minutes);

} // namespace jv
