// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/ZoneOffsetTable.h"

#include "platform/calstore/TimeZoneResolver.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <map>
#include <tuple>

namespace jv::calstore::ics {

namespace {

// Converts wall-clock times to moments with plain integer arithmetic over a sorted list of offset
// segments. The constructor reads the zone's transitions once and fills that list; offsetAt,
// isSteady and toMoment then only search it, so a finished table never changes. All three refuse a
// question that reaches outside the span given at construction, and toMoment needs a spare day on
// both sides of the wall time. Tables handed out by shared sit in a process-wide cache behind a
// mutex.
constexpr qint64 kDay = 86400;
constexpr qint64 kJulianDayOfEpoch = 2440588;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
qint64 daysFromCivil(qint64 year, int month, int day)
{
    // The year is counted from 1 March here, so that the leap day falls at its end; January and
    // February belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // Division truncates towards zero, so negative years are shifted first: year -1 gives era -1
    // and year 399 of that era.
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    // 1 March gives day 0 and 1 January gives day 306.
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Traced for 1970-01-01: year 1969, era 4, year of era 369, day of era 135080; 584388 + 135080
    // - 719468 is 0.
    return era * 146097 + dayOfEra - 719468;
}

} // namespace

qint64 wallSeconds(int year, int month, int day, int hour, int minute, int second)
{
    return daysFromCivil(year, month, day) * kDay + hour * 3600 + minute * 60 + second;
}

qint64 wallSeconds(const QDate &date, const QTime &time)
{
    return (date.toJulianDay() - kJulianDayOfEpoch) * kDay + time.msecsSinceStartOfDay() / 1000;
}

QDate dateOfDay(qint64 day)
{
    return QDate::fromJulianDay(day + kJulianDayOfEpoch);
}

qint64 dayOf(qint64 seconds)
{
    // Plain division would put second -1 on day 0. Here -1 gives -1, and so does -86400, the first
    // second of that day.
    return seconds >= 0 ? seconds / kDay : -((-seconds + kDay - 1) / kDay);
}

ZoneOffsetTable::ZoneOffsetTable(const QTimeZone &zone, qint64 from, qint64 to)
    : m_from(from)
    , m_to(to)
{
    const QTimeZone effective = zone.isValid() ? zone : QTimeZone::systemTimeZone();
    if (!effective.isValid() || to < from)
        return;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(from, Qt::UTC);
    // The first segment starts at `from` itself, not at a transition, so a search for a moment
    // inside the span finds a segment before it.
    m_segments.emplace_back(from, effective.offsetFromUtc(start));
    const QDateTime end = QDateTime::fromSecsSinceEpoch(to, Qt::UTC);
    for (const QTimeZone::OffsetData &transition : effective.transitions(start, end)) {
        const qint64 at = transition.atUtc.toSecsSinceEpoch();
        if (at > to)
            break;
        // A transition exactly at `from` corrects the first segment instead of adding a second one
        // with the same start. One that keeps the offset adds nothing, so neighbouring segments
        // differ and isSteady is not cut short.
        if (at <= from)
            m_segments.back().second = transition.offsetFromUtc;
        else if (transition.offsetFromUtc != m_segments.back().second)
            m_segments.emplace_back(at, transition.offsetFromUtc);
    }
}

std::shared_ptr<const ZoneOffsetTable> ZoneOffsetTable::shared(const QByteArray &zoneId,
                                                               qint64 from, qint64 to)
{
    // The device's zone is looked up by its id too, so that a change of TZ gives a new table.
    const QByteArray id = zoneId.isEmpty() ? deviceZoneId() : zoneId;
    using Key = std::tuple<QByteArray, qint64, qint64>;
    static QMutex mutex;
    static std::map<Key, std::shared_ptr<const ZoneOffsetTable>> tables;
    const Key key{id, from, to};
    {
        // The lock is not held while a table is built. Two threads may build the same one; the
        // later insert wins, and both results are equal.
        QMutexLocker lock(&mutex);
        const auto found = tables.find(key);
        if (found != tables.end())
            return found->second;
    }
    auto table = std::make_shared<const ZoneOffsetTable>(
        zoneId.isEmpty() ? QTimeZone::systemTimeZone() : QTimeZone(zoneId), from, to);
    if (!table->isValid())
        table.reset();
    QMutexLocker lock(&mutex);
    // Dropping the whole cache is harmless to callers, whose shared pointers keep their tables
    // alive.
    if (tables.size() > 256)
        tables.clear();
    tables.insert_or_assign(key, table);
    return table;
}

std::optional<int> ZoneOffsetTable::offsetAt(qint64 moment) const
{
    if (m_segments.empty() || moment < m_from || moment > m_to)
        return std::nullopt;
    // The first segment after `moment`; the one before it is in force.
    const auto after = std::upper_bound(
        m_segments.begin(), m_segments.end(), moment,
        [](qint64 value, const std::pair<qint64, int> &segment) { return value < segment.first; });
    return std::prev(after)->second;
}

bool ZoneOffsetTable::isSteady(qint64 from, qint64 to) const
{
    if (m_segments.empty() || from < m_from || to > m_to || to < from)
        return false;
    // With segments starting at 0 and 1000, the span 0 to 999 is steady and 0 to 1000 is not.
    const auto after = std::upper_bound(
        m_segments.begin(), m_segments.end(), from,
        [](qint64 value, const std::pair<qint64, int> &segment) { return value < segment.first; });
    return after == m_segments.end() || after->first > to;
}

std::optional<qint64> ZoneOffsetTable::toMoment(qint64 wall) const
{
    // Offsets stay within a day of UTC: every moment the wall time can stand for lies within a
    // day of it, and so does the fallback for a gap.
    if (m_segments.empty() || wall - kDay < m_from || wall + kDay > m_to)
        return std::nullopt;
    std::optional<qint64> first;
    auto segment = std::upper_bound(
        m_segments.begin(), m_segments.end(), wall - kDay,
        [](qint64 value, const std::pair<qint64, int> &s) { return value < s.first; });
    segment = std::prev(segment);
    for (; segment != m_segments.end() && segment->first <= wall + kDay; ++segment) {
        // Each nearby segment proposes a moment, which counts only if it lies in that segment.
        // When +7200 becomes +3600 at moment 1000000, wall time 1005000 fits as 997800 and as
        // 1001400; the earlier one is kept.
        const qint64 moment = wall - segment->second;
        const auto next = std::next(segment);
        const bool inside =
            moment >= segment->first && (next == m_segments.end() || moment < next->first);
        if (inside && (!first || moment < *first))
            first = moment;
    }
    if (first)
        return first;
    // No segment fitted, so the wall time was skipped. When +3600 becomes +7200 at 1000000, wall
    // time 1005000 takes the earlier +3600 and gives 1001400. The check at the top guarantees that
    // offsetAt has an answer here.
    return wall - *offsetAt(wall - kDay);
}

} // namespace jv::calstore::ics
