// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"

#include <QVariantMap>

#include <optional>

namespace jv {

class JVItem;

// A task or event keeps its first recurrence rule flattened into its record; quick-action steps
// and automations keep a chosen rule as a dictionary under "recurrenceRuleDict". These convert
// between those forms and the calendar store's rule.

// The store rule of the item's recurrence fields; none when the interval is 0 (whatever else is
// set). `hasRecurrenceRules` is not looked at. An end date wins over an occurrence count.
std::optional<calstore::RecurrenceRule> recurrenceRuleFromItem(const JVItem &item);

// The rule dictionary: "recurrenceFrequency", "recurrenceInterval" always; each list under its
// key when the rule has it (also empty); "recurrenceDaysOfTheWeekNumber" only when the first
// day-of-week entry has a week number; "recurrenceEndDate" / "recurrenceEndOccurenceCount" from
// the end. This is a stored format shared with the calendar store bridge.
QVariantMap recurrenceRuleDictionary(const calstore::RecurrenceRule &rule);

} // namespace jv
