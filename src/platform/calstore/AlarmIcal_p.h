// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Private to the codec (not installed; the store and the tools use IcsCodec.h).
//
// Alarms to and from VALARM components.
//
// Location alarms are written as Apple-synced CalDAV data carries them: a DISPLAY alarm with
// the placeholder trigger 19760401T005545Z, X-APPLE-PROXIMITY (ARRIVE / DEPART) and
// X-APPLE-STRUCTURED-LOCATION (geo URI value, X-TITLE, X-APPLE-RADIUS). They are also read
// from RFC 9074 (PROXIMITY with a VLOCATION).

#include "platform/calstore/CalendarTypes.h"
#include "platform/calstore/IcsContentLines_p.h"

#include <QByteArray>
#include <QDateTime>

#include <optional>

namespace jv::calstore::ics {

// What relative triggers are measured from. A reminder's relativeOffset counts from its due
// date, an event's from its start.
struct AlarmAnchor
{
    bool isReminder = false;
    std::optional<QDateTime> start; // DTSTART
    std::optional<QDateTime> end;   // DUE (reminder) or DTEND (event)
};

// The alarm of a VALARM, or nullopt for one we don't model (EMAIL, PROCEDURE, a snooze copy
// with RELATED-TO, one without a readable trigger or location). sourceText is set.
std::optional<Alarm> alarmFromValarm(const IcsNode &valarm, const AlarmAnchor &anchor);

// The VALARM for `alarm`: its source component with the changed fields rewritten, or a new
// one when it has no source.
IcsNode valarmFor(const Alarm &alarm, const AlarmAnchor &anchor, const QByteArray &lineEnd);

} // namespace jv::calstore::ics
