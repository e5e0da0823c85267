// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Occurrences of a repeating event: RRULE instances (libical's iterator, in the series' own
// wall-clock time, converted through offset tables of the system zoneinfo), RDATEs, without
// EXDATEs (libical's iterator does not apply them), with RECURRENCE-ID overrides in place of
// the instances they replace.

#include "platform/calstore/CalendarTypes.h"
#include "platform/calstore/IcsDocument_p.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

namespace jv::calstore::ics {

// The occurrences of `series` overlapping [rangeStart, rangeEnd), sorted by start. With
// `startKeys`, their starts (ms since the epoch) are appended there in the same order.
QList<Event> expandSeries(const IcsSeries &data, const Event &series, const QDateTime &rangeStart,
                          const QDateTime &rangeEnd, QList<qint64> *startKeys = nullptr);

// How many instances the RRULE `rrule` of `master` yields before `moment` (COUNT bookkeeping
// when a series is split).
int ruleInstancesBefore(const ComponentRead &master, const QByteArray &rrule,
                        const QDateTime &moment);

// Whether `moment` is an instance of the series (DTSTART, a rule instance or an RDATE, EXDATEs
// included).
bool isInstance(const ComponentRead &master, const QDateTime &moment);

// Whether two event spans overlap, a zero-length event counting at its start.
bool overlaps(const QDateTime &start, const QDateTime &end, const QDateTime &rangeStart,
              const QDateTime &rangeEnd);

} // namespace jv::calstore::ics
