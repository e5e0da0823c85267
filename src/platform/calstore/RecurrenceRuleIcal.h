// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Recurrence rules to and from RRULE values. The codec reads the value itself rather than
// through libical, which drops a whole RRULE over one value out of range: such values are kept
// in the record as written and written back as they are.

#include "platform/calstore/CalendarTypes.h"
#include "platform/calstore/IcsValues_p.h"

#include <QByteArray>

#include <optional>

namespace jv::calstore::ics {

// How the series' DTSTART is written; UNTIL takes the same form.
struct RecurrenceStart
{
    bool dateOnly = false;
    ZoneRef zone;
};

// Nullopt when the value has no FREQ we model (DAILY, WEEKLY, MONTHLY, YEARLY).
std::optional<RecurrenceRule> recurrenceRuleFromRRule(const QByteArray &value,
                                                      const RecurrenceStart &start);

// The RRULE value for a rule. Parts of the rule's sourceText that the record does not model
// (WKST, BYHOUR, X- parts...) are kept; empty lists are left out. Nullopt for a frequency
// outside 0..3.
std::optional<QByteArray> rruleFromRecurrenceRule(const RecurrenceRule &rule,
                                                  const RecurrenceStart &start);

// The UNTIL value for a series that ends at `end`: a date for a date-only start, a local
// date-time for a floating one, UTC otherwise.
QByteArray untilText(const QDateTime &end, const RecurrenceStart &start);

} // namespace jv::calstore::ics
