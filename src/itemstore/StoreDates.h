// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Date helpers the store writers share: reminder date components from moments and back, and
// the wall-clock arithmetic of "a day plus a time of day".

#include "platform/calstore/CalendarTypes.h"

#include <QDateTime>
#include <QTime>

#include <optional>

namespace jv::StoreDates {

// Every calendar unit of the moment in the local time zone, the zone included.
calstore::DateComponents allComponents(const QDateTime &moment);

// As allComponents, except that a moment at exactly 00:00 becomes a date without a time.
calstore::DateComponents underDateOnlyRule(const QDateTime &moment);

// The moment the components name; none for absent or invalid components.
std::optional<QDateTime> dateOf(const std::optional<calstore::DateComponents> &components);

// The start (00:00) of the moment's local day.
QDateTime startOfDay(const QDateTime &moment);

// `base` moved forward by the hours and minutes of `time` on the wall clock: 00:00 plus 09:00
// is 09:00 also on a day the clocks change.
QDateTime addingTimeOfDay(const QDateTime &base, const QTime &time);

// The next full hour after `moment`: minutes and seconds dropped, one hour added.
QDateTime nextFullHour(const QDateTime &moment);

// The moment plus a number of minutes (fractions and negative values allowed).
QDateTime addingMinutes(const QDateTime &moment, double minutes);

// A whole text read as a floating-point number the way the C library reads one in the "C"
// locale; none for an empty text, a leading blank or any trailing character.
std::optional<double> wholeNumber(const QString &text);

} // namespace jv::StoreDates
