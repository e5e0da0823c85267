// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The offsets from UTC of one zone over a span of time, read once from the zoneinfo, so that
// the wall-clock times of many occurrences convert to moments as plain integers: QDateTime's
// conversions cost a zone lookup each, and the device's zone a process-wide lock.
//
// Moments are seconds since the epoch; a wall-clock time is counted the same way, as if its
// zone were UTC (wallSeconds).

#include <QDate>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace jv::calstore::ics {

qint64 wallSeconds(const QDate &date, const QTime &time);
qint64 wallSeconds(int year, int month, int day, int hour, int minute, int second);
// The date of a day counted from 1970-01-01.
QDate dateOfDay(qint64 day);
// Floor division by a day, for negative seconds too.
qint64 dayOf(qint64 seconds);

class ZoneOffsetTable
{
public:
    // The offsets of `zone` (invalid: the device's zone) for moments in [from, to].
    ZoneOffsetTable(const QTimeZone &zone, qint64 from, qint64 to);

    // A table shared by every caller that asks for the same zone (empty id: the device's) and
    // span; null when the zone is unknown.
    static std::shared_ptr<const ZoneOffsetTable> shared(const QByteArray &zoneId, qint64 from,
                                                         qint64 to);

    bool isValid() const { return !m_segments.empty(); }

    // The offset in force at `moment`; nullopt outside the span.
    std::optional<int> offsetAt(qint64 moment) const;

    // The moment of a wall-clock time, as wallClockMoment resolves it: in an overlap the first
    // of the two moments, in a gap the offset in force a day before. Nullopt when the answer
    // needs offsets outside the span.
    std::optional<qint64> toMoment(qint64 wall) const;

    // Whether one offset holds from `from` to `to`, both inside the span.
    bool isSteady(qint64 from, qint64 to) const;

private:
    qint64 m_from = 0;
    qint64 m_to = 0;
    std::vector<std::pair<qint64, int>> m_segments; // (first moment, offset), by moment
};

} // namespace jv::calstore::ics
