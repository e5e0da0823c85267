// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Private to the codec (not installed; the store and the tools use IcsCodec.h).
//
// Writes the differences between two records into a VTODO or VEVENT component: only the
// properties of fields that changed are replaced, everything else stays as written.

#include "platform/calstore/CalendarTypes.h"
#include "platform/calstore/IcsContentLines_p.h"
#include "platform/calstore/IcsValues_p.h"
#include "platform/calstore/TimeZoneResolver.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace jv::calstore::ics {

struct WriteContext
{
    QByteArray lineEnd = "\r\n";
    QSet<QString> zonesUsed; // Olson ids written in TZID parameters
    QString error;           // set when a field cannot be written
};

// Each returns whether anything changed; on an error (context.error) nothing is promised
// about the component, and the caller drops it.
bool applyReminderChanges(IcsNode &component, const Reminder &original, const Reminder &changed,
                          WriteContext &context);

struct EventWriteOptions
{
    bool writeRules = true;                 // false for a RECURRENCE-ID override
    bool newEvent = false;                  // an absent time zone means the device's zone
    std::optional<TimeValue> originalStart; // the DTSTART as written
    const ZoneResolver *zones = nullptr;    // to move EXDATEs along with a series' start
};
bool applyEventChanges(IcsNode &component, const Event &original, const Event &changed,
                       const EventWriteOptions &options, WriteContext &context);

// LAST-MODIFIED and DTSTAMP set to now (jv::Clock).
void stampModified(IcsNode &component, const QByteArray &lineEnd);

// A series' answer to an invitation (an attendee's status of `before` changed in `after`) in
// one of its overrides: the override's ATTENDEE line at the same address takes the new status
// when it held the series' old one; an occurrence answered on its own keeps its answer. True
// when a line changed.
bool answerOverride(IcsNode &override, const Event &before, const Event &after,
                    const QByteArray &lineEnd);

// A moment as a UTC DATE-TIME value ("20260501T083000Z").
QByteArray utcStamp(const QDateTime &moment);

// The TimeValue a moment is written as for an event: all-day as a date, otherwise in the zone
// (absent = floating).
TimeValue eventTimeValue(const QDateTime &moment, bool allDay, const std::optional<QString> &zone);

// Replaces every value of the property `name` (EXDATE, RDATE, RECURRENCE-ID) with
// `map(value)`; a value mapped to nullopt is dropped, and a property left without values goes.
// Lines whose values all stay the same are kept as written.
using TimeValueMap = std::function<std::optional<TimeValue>(const TimeValue &)>;
void mapTimeValues(IcsNode &component, const QByteArray &name, const ZoneResolver &zones,
                   const QByteArray &lineEnd, const TimeValueMap &map);

} // namespace jv::calstore::ics
