// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"

#include <QDateTime>

#include <optional>

// The recurrence engine: when a repeating task or a scheduled automation falls due next.
//
// Both operations step forward from `date` by the rule, in the local calendar, to a day the
// rule allows. Days are added as calendar days, so the wall-clock time of `date` is kept across
// DST changes (a time that does not exist on the target day moves forward by the gap). Every
// loop makes its first step before it tests, and "before now" is strict. Only the frequency,
// interval, days of the week, days of the month and the first set position are read; the
// rule's end, months, weeks and days of the year are not.
//
// "Now" and "today" come from jv::Clock and are computed per call; nothing shared is written,
// so both run on any thread. Every scan is bounded (ten years past the later of its start and
// now): a rule that can never match (a day of the month outside -31..-1 and 1..31, a week
// number outside -5..5, no valid weekday) gives no date instead of looping.
namespace jv::JVGlobal {

// The next due date of a repeating task. `after` 1 first moves `date` onto today at its own time
// of day (the repeat counts from the completion day); `forFutureOccurrences` is true only when
// the item store lists coming occurrences. A rule that cannot be stepped (interval below 1, a
// frequency outside 0..3) gives `date` itself. None only when the rule can never match.
// `timeOfDay` is the series' own time of day when `date` stands for it on a day on which that
// time did not exist (02:30 read as 03:30 on the day the clocks skip an hour): the steps then
// go on from that time, not from the moved one. Any other time of day is not used.
std::optional<QDateTime> nextOccurrenceDate(const QDateTime &date, qint64 after,
                                            const calstore::RecurrenceRule &rule,
                                            bool forFutureOccurrences,
                                            std::optional<QTime> timeOfDay = std::nullopt);

// The next run of a scheduled automation: the same steps, without `after` and future listing,
// but stepping only until a date is not earlier than 86,400 seconds before now, so an
// occurrence within the last 24 hours still counts as due.
std::optional<QDateTime> nextAutomationDate(const QDateTime &date,
                                            const calstore::RecurrenceRule &rule);

} // namespace jv::JVGlobal
