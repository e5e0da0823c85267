// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Private to the codec (not installed; the store and the tools use IcsCodec.h).
//
// One VTODO or VEVENT component to its record, read with libical. Besides the record it keeps
// the times as written, which occurrence expansion and the writer need.

#include "platform/calstore/BoxedOptional_p.h"
#include "platform/calstore/CalendarTypes.h"
#include "platform/calstore/IcsCodec.h"
#include "platform/calstore/IcsContentLines_p.h"
#include "platform/calstore/IcsValues_p.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace jv::calstore::ics {

struct RecurrenceDate
{
    TimeValue start;
    std::optional<qint64> durationSeconds; // an RDATE period with its own length
};

struct ComponentRead
{
    QString uid;
    bool isTodo = false;
    // On the heap: a read is one or the other, and the store keeps the reads of event series.
    BoxedOptional<Reminder> reminder;
    BoxedOptional<Event> event;
    QStringList problems; // without the path
    // Set when the component is over a limit of FileLimits.h (the reason): its file is not
    // read at all.
    QString overLimit;

    std::optional<TimeValue> start;        // DTSTART
    std::optional<TimeValue> end;          // DUE or DTEND
    std::optional<qint64> durationSeconds; // DURATION
    std::optional<TimeValue> recurrenceId; // RECURRENCE-ID
    QList<QByteArray> rrules;              // RRULE values, without blanks at their ends
    QList<QByteArray> exrules;             // EXRULE values (an exclusion rule of older files)
    QList<RecurrenceDate> rdates;
    QList<TimeValue> exdates;
};

// Nullopt fields in the result mean the component could not be read (problems says why). A
// component without a UID is read under `uidIfMissing` (the name its file gives it), and left
// out when that is empty.
ComponentRead readComponent(const IcsNode &component, const ZoneResolver &zones,
                            const ReadOptions &options, const QString &uidIfMissing = {});

// The moments an event's start and end stand for: an all-day event runs from 00:00 of its
// first day to 23:59:59 of its last day (DTEND is exclusive).
struct EventSpan
{
    QDateTime start;
    QDateTime end;
};
EventSpan eventSpan(const TimeValue &start, const std::optional<TimeValue> &end,
                    std::optional<qint64> durationSeconds);
// Length of an event from its DTSTART value: whole days for a date, seconds otherwise.
qint64 eventLengthSeconds(const TimeValue &start, const std::optional<TimeValue> &end,
                          std::optional<qint64> durationSeconds);

DateComponents dateComponentsFrom(const TimeValue &value);
TimeValue timeValueFrom(const DateComponents &components);

} // namespace jv::calstore::ics
