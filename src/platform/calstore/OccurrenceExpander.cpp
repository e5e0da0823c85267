// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/OccurrenceExpander.h"

#include "platform/calstore/FileLimits.h"
#include "platform/calstore/TimeZoneResolver.h"
#include "platform/calstore/ZoneOffsetTable.h"

#include "platform/calstore/CalstoreLog.h"

#include <libical/ical.h>

#include <algorithm>
#include <map>

namespace jv::calstore::ics {

namespace {

bool isEmpty(const short *by)
{
    return by[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

bool hasDayFilters(const icalrecurrencetype &rule)
{
    return !isEmpty(rule.by_month) || !isEmpty(rule.by_month_day) || !isEmpty(rule.by_year_day) ||
           !isEmpty(rule.by_week_no) || !isEmpty(rule.by_day) || !isEmpty(rule.by_set_pos);
}

bool hasAnyFilter(const icalrecurrencetype &rule)
{
    return hasDayFilters(rule) || !isEmpty(rule.by_hour) || !isEmpty(rule.by_minute) ||
           !isEmpty(rule.by_second);
}

// libical steps a rule one period at a time inside a single call until a filter matches: a
// rule by the second or minute that may match only on some days of the year (or never, as on
// February 30) keeps that call busy for hours. Such a rule is not expanded.
bool stepsTooFine(const icalrecurrencetype &rule)
{
    if (rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE)
        return hasDayFilters(rule);
    if (rule.freq == ICAL_HOURLY_RECURRENCE)
        return !isEmpty(rule.by_month) || !isEmpty(rule.by_month_day) ||
               !isEmpty(rule.by_year_day) || !isEmpty(rule.by_week_no);
    return false;
}

// Wall-clock times and moments are whole seconds in the loop (see ZoneOffsetTable); QDateTime
// only comes in for the occurrences handed out.
constexpr qint64 kDay = 86400;

// A COUNT on a rule without filters ends at a wall-clock time that can be computed: the rule
// can then start near the range instead of stepping through every instance since its start.
std::optional<qint64> lastWallByCount(const TimeValue &start, const icalrecurrencetype &rule)
{
    if (rule.count <= 0 || rule.interval < 1 || hasAnyFilter(rule))
        return std::nullopt;
    qint64 unit = 0;
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
        unit = kDay;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        unit = 7 * kDay;
        break;
    case ICAL_HOURLY_RECURRENCE:
        unit = start.dateOnly ? 0 : 3600;
        break;
    case ICAL_MINUTELY_RECURRENCE:
        unit = start.dateOnly ? 0 : 60;
        break;
    case ICAL_SECONDLY_RECURRENCE:
        unit = start.dateOnly ? 0 : 1;
        break;
    default:
        break;
    }
    const qint64 steps = qint64(rule.count - 1) * rule.interval;
    // Beyond the year 9999 nothing is shown anyway; the rule then counts by itself.
    constexpr qint64 kLongest = 400LL * 366 * kDay * 25;
    if (unit == 0 || steps > kLongest / unit)
        return std::nullopt;
    return wallSeconds(start.date, start.dateOnly ? QTime(0, 0) : start.time) + steps * unit;
}

// The wall-clock time of a rule instance; nullopt for a date that does not exist.
std::optional<qint64> wallOf(const icaltimetype &t)
{
    if (!QDate::isValid(t.year, t.month, t.day) || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0)
        return std::nullopt;
    return wallSeconds(t.year, t.month, t.day, t.hour, t.minute, std::min(t.second, 59));
}

icaltimetype wallTimeOf(const TimeValue &value)
{
    icaltimetype t = icaltime_null_time();
    t.year = value.date.year();
    t.month = value.date.month();
    t.day = value.date.day();
    t.is_date = value.dateOnly ? 1 : 0;
    if (!value.dateOnly) {
        t.hour = value.time.hour();
        t.minute = value.time.minute();
        t.second = value.time.second();
    }
    return t;
}
// Stepping a rule from a start years back costs time for every instance on the way. Without
// COUNT, starting whole periods (INTERVAL x FREQ) later gives the same instances from there on,
// except that the moved start itself may not be one: callers pass a `skipBefore` at least a
// week after the start chosen here and ignore instances before it. (libical's own
// icalrecur_iterator_set_start crashes here.)
icaltimetype fastForwardedStart(const TimeValue &start, const icalrecurrencetype &rule,
                                const QDate &skipBefore)
{
    icaltimetype t = wallTimeOf(start);
    if (!skipBefore.isValid() || rule.count != 0 || rule.interval < 1)
        return t;
    const QDate target = skipBefore.addDays(-7);
    QDate date = start.date;
    if (target <= date)
        return t;
    const qint64 interval = rule.interval;
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
        date = date.addDays(date.daysTo(target) / interval * interval);
        break;
    case ICAL_WEEKLY_RECURRENCE:
        date = date.addDays(date.daysTo(target) / (7 * interval) * 7 * interval);
        break;
    case ICAL_MONTHLY_RECURRENCE: {
        if (date.day() > 28)
            return t;
        const qint64 months = (target.year() - date.year()) * 12 + target.month() - date.month();
        qint64 periods = months / interval;
        if (date.addMonths(int(periods * interval)) > target)
            --periods;
        date = date.addMonths(int(std::max<qint64>(0, periods) * interval));
        break;
    }
    case ICAL_YEARLY_RECURRENCE: {
        if (date.month() == 2 && date.day() == 29)
            return t;
        qint64 periods = (target.year() - date.year()) / interval;
        if (date.addYears(int(periods * interval)) > target)
            --periods;
        date = date.addYears(int(std::max<qint64>(0, periods) * interval));
        break;
    }
    case ICAL_HOURLY_RECURRENCE:
    case ICAL_MINUTELY_RECURRENCE:
    case ICAL_SECONDLY_RECURRENCE: {
        if (start.dateOnly)
            return t;
        const qint64 unit = rule.freq == ICAL_HOURLY_RECURRENCE     ? 3600
                            : rule.freq == ICAL_MINUTELY_RECURRENCE ? 60
                                                                    : 1;
        // Wall-clock arithmetic (no zone), as the rule steps.
        const QDateTime from(start.date, start.time, Qt::UTC);
        const qint64 period = unit * interval;
        const qint64 seconds = from.secsTo(QDateTime(target, QTime(0, 0), Qt::UTC));
        const QDateTime moved = from.addSecs(seconds / period * period);
        t.year = moved.date().year();
        t.month = moved.date().month();
        t.day = moved.date().day();
        t.hour = moved.time().hour();
        t.minute = moved.time().minute();
        t.second = moved.time().second();
        return t;
    }
    default:
        return t;
    }
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    return t;
}

// Steps the rule, calling `visit(wall)` with each instance's wall-clock time (a date-only
// series: its midnight) until it returns false. Instances before `skipBefore` (a date) may be
// left out.
template<typename Visit>
void forEachRuleInstance(const ComponentRead &master, const QByteArray &rrule, Visit visit,
                         const QDate &skipBefore = {})
{
    ensureLibicalReady();
    if (!master.start)
        return;
    icalrecurrencetype rule = icalrecurrencetype_from_string(rrule.constData());
    if (rule.freq == ICAL_NO_RECURRENCE)
        return;
    if (stepsTooFine(rule)) {
        qCWarning(lcCalstore,
                  "%s: RRULE %s steps too finely to expand; only its first "
                  "occurrence is shown",
                  qPrintable(master.uid), rrule.constData());
        return;
    }
    const std::optional<qint64> last = lastWallByCount(*master.start, rule);
    if (last)
        rule.count = 0;
    icalrecur_iterator *iterator =
        icalrecur_iterator_new(rule, fastForwardedStart(*master.start, rule, skipBefore));
    if (!iterator)
        return;
    const bool dateOnly = master.start->dateOnly;
    // A guard against rules that would take very long to step through (FREQ=DAILY from 1900).
    for (int n = 0; n < limits::kMaxRuleSteps; ++n) {
        icaltimetype next = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(next))
            break;
        if (dateOnly)
            next.hour = next.minute = next.second = 0;
        const std::optional<qint64> wall = wallOf(next);
        if (!wall || (last && *wall > *last) || !visit(*wall))
            break;
    }
    icalrecur_iterator_free(iterator);
}

// The moments of the times of one expansion: through offset tables around the range, read once
// per zone and shared by every series of the query; the exact slow way (QDateTime, libical for
// an embedded zone) for times far from it.
class Moments
{
public:
    // Long enough before the range for the rule instances of a long event that still reaches it.
    static constexpr qint64 kBefore = 400 * kDay;
    static constexpr qint64 kAfter = 3 * kDay;

    Moments(qint64 from, qint64 to)
        : m_from(dayOf(from) * kDay - kBefore)
        , m_to(dayOf(to) * kDay + kAfter)
    {}

    // The moment of a wall-clock time in `zone`; a date is the start of that day in the
    // device's zone.
    qint64 of(const ZoneRef &zone, bool dateOnly, qint64 wall)
    {
        if (dateOnly)
            return ofTable(deviceTable(), QTimeZone(), dateOnly, wall);
        switch (zone.kind) {
        case ZoneRef::Kind::Utc:
            return wall;
        case ZoneRef::Kind::System:
            return ofTable(zoneTable(zone), zone.zone, false, wall);
        case ZoneRef::Kind::Embedded:
            return zone.toDateTime(dateOfDay(dayOf(wall)), timeOf(wall)).toSecsSinceEpoch();
        case ZoneRef::Kind::Floating:
            break;
        }
        return ofTable(deviceTable(), QTimeZone(), false, wall);
    }

    std::optional<qint64> of(const TimeValue &value)
    {
        if (!value.isValid())
            return std::nullopt;
        return of(value.zone, value.dateOnly, wallSeconds(value.date, value.time));
    }

    // The date of a moment in the device's zone, as a day since 1970-01-01.
    qint64 localDay(qint64 moment)
    {
        if (const ZoneOffsetTable *table = deviceTable()) {
            if (const std::optional<int> offset = table->offsetAt(moment))
                return dayOf(moment + *offset);
        }
        const QDate date = QDateTime::fromSecsSinceEpoch(moment).date();
        return date.toJulianDay() - dateOfDay(0).toJulianDay();
    }

private:
    static QTime timeOf(qint64 wall)
    {
        return QTime::fromMSecsSinceStartOfDay(int(wall - dayOf(wall) * kDay) * 1000);
    }

    qint64 ofTable(const ZoneOffsetTable *table, const QTimeZone &zone, bool dateOnly, qint64 wall)
    {
        if (table) {
            if (const std::optional<qint64> moment = table->toMoment(wall))
                return *moment;
        }
        const QDate date = dateOfDay(dayOf(wall));
        const QTime time = timeOf(wall);
        const QDateTime moment = dateOnly ? wallClockMoment(date, QTime(0, 0), QTimeZone())
                                          : wallClockMoment(date, time, zone);
        return moment.toSecsSinceEpoch();
    }

    const ZoneOffsetTable *deviceTable()
    {
        if (!m_deviceLoaded) {
            m_device = ZoneOffsetTable::shared({}, m_from, m_to);
            m_deviceLoaded = true;
        }
        return m_device.get();
    }

    const ZoneOffsetTable *zoneTable(const ZoneRef &zone)
    {
        for (const auto &[id, table] : m_zones) {
            if (id == zone.tzid)
                return table.get();
        }
        m_zones.emplace_back(zone.tzid, ZoneOffsetTable::shared(zone.zone.id(), m_from, m_to));
        return m_zones.back().second.get();
    }

    qint64 m_from;
    qint64 m_to;
    bool m_deviceLoaded = false;
    std::shared_ptr<const ZoneOffsetTable> m_device;
    std::vector<std::pair<QString, std::shared_ptr<const ZoneOffsetTable>>> m_zones;
};

// One instance of a series: its moment, and the form its times are handed out in.
struct Instance
{
    qint64 start = 0;   // the moment
    qint64 wallDay = 0; // the day of its wall-clock date (for a date-only instance's end)
    bool dateOnly = false;
    const ZoneRef *zone = nullptr;
    std::optional<qint64> durationSeconds; // an RDATE period's own length
};

// A time that excludes or replaces instances.
struct Match
{
    qint64 moment = 0;
    bool dateOnly = false;
};

// The times that exclude or replace instances (EXDATEs, overrides' RECURRENCE-IDs), sorted
// once per expansion so that each instance is looked up, not compared with every one of them:
// a series may carry hundreds of thousands of EXDATEs.
//
// A date on either side matches the whole day, as clients write EXDATE;VALUE=DATE on timed
// series: a timed instance matches a timed entry at its moment or a date entry on its day; a
// date-only instance matches any entry on its day.
class InstantSet
{
public:
    void add(const Match &match, Moments &moments)
    {
        const qint64 day = moments.localDay(match.moment);
        m_days.push_back(day);
        if (match.dateOnly)
            m_dateDays.push_back(day);
        else
            m_moments.push_back(match.moment);
    }

    void seal()
    {
        for (std::vector<qint64> *values : {&m_moments, &m_days, &m_dateDays}) {
            std::sort(values->begin(), values->end());
            values->erase(std::unique(values->begin(), values->end()), values->end());
        }
    }

    bool contains(qint64 moment, bool dateOnly, Moments &moments) const
    {
        if (m_days.empty())
            return false;
        if (dateOnly)
            return has(m_days, moments.localDay(moment));
        return has(m_moments, moment) ||
               (!m_dateDays.empty() && has(m_dateDays, moments.localDay(moment)));
    }

private:
    static bool has(const std::vector<qint64> &sorted, qint64 value)
    {
        return std::binary_search(sorted.begin(), sorted.end(), value);
    }

    std::vector<qint64> m_moments;  // of timed entries
    std::vector<qint64> m_days;     // local days of all entries
    std::vector<qint64> m_dateDays; // local days of date entries
};

// An RDATE or EXDATE takes the series' zone when written without one of its own.
TimeValue inSeriesForm(const TimeValue &value, const ComponentRead &master)
{
    TimeValue result = value;
    if (!result.dateOnly && result.zone.kind == ZoneRef::Kind::Floating && master.start)
        result.zone = master.start->zone;
    return result;
}

// The instances starting before `limit` (ms); rule instances that end well before `notBefore`
// (ms) are left out.
std::vector<Instance> instancesUpTo(const ComponentRead &master, qint64 limit,
                                    std::optional<qint64> notBefore, Moments &moments)
{
    std::vector<Instance> instances;
    if (!master.start)
        return instances;
    const TimeValue &start = *master.start;
    const auto instanceAt = [&](qint64 wall) {
        return Instance{moments.of(start.zone, start.dateOnly, wall), dayOf(wall), start.dateOnly,
                        &start.zone, std::nullopt};
    };
    if (start.isValid())
        instances.push_back(instanceAt(wallSeconds(start.date, start.time)));
    const qint64 length = eventLengthSeconds(start, master.end, master.durationSeconds);
    const qint64 limitSeconds = limit / 1000 + (limit % 1000 > 0 ? 1 : 0);
    for (const QByteArray &rrule : master.rrules) {
        // Wall-clock dates are within a day of UTC dates: compare days first, so that only
        // instances near the range pay for a zone conversion.
        const qint64 lastDay = dayOf(limit / 1000) + 2;
        const std::optional<qint64> firstDay =
            notBefore ? std::optional(dayOf(*notBefore / 1000) - length / kDay - 2) : std::nullopt;
        forEachRuleInstance(
            master, rrule,
            [&](qint64 wall) {
                const qint64 day = dayOf(wall);
                if (day > lastDay)
                    return false;
                if (firstDay && day < *firstDay)
                    return true;
                const Instance instance = instanceAt(wall);
                // Wall time rises monotonically; a day's margin covers the DST fold.
                if (instance.start - kDay > limitSeconds)
                    return false;
                if (!notBefore || (instance.start + length + kDay) * 1000 >= *notBefore)
                    instances.push_back(instance);
                return true;
            },
            firstDay ? dateOfDay(*firstDay) : QDate());
    }
    for (const RecurrenceDate &rdate : master.rdates) {
        const TimeValue value = inSeriesForm(rdate.start, master);
        if (!value.isValid())
            continue;
        const ZoneRef *zone =
            value.zone.kind == rdate.start.zone.kind ? &rdate.start.zone : &start.zone;
        instances.push_back(Instance{*moments.of(value),
                                     value.date.toJulianDay() - dateOfDay(0).toJulianDay(),
                                     value.dateOnly, zone, rdate.durationSeconds});
    }
    std::stable_sort(instances.begin(), instances.end(),
                     [](const Instance &a, const Instance &b) { return a.start < b.start; });
    instances.erase(
        std::unique(instances.begin(), instances.end(),
                    [](const Instance &a, const Instance &b) { return a.start == b.start; }),
        instances.end());
    return instances;
}

// The end of an instance; `length` is the series' length (eventLengthSeconds).
qint64 instanceEnd(const Instance &instance, qint64 length, Moments &moments)
{
    if (instance.dateOnly) {
        const qint64 days = instance.durationSeconds
                                ? std::max<qint64>(1, *instance.durationSeconds / kDay)
                                : length / kDay;
        return moments.of(ZoneRef(), true, (instance.wallDay + days) * kDay) - 1;
    }
    return instance.start + (instance.durationSeconds ? *instance.durationSeconds : length);
}

// The moment in the form the series' times have as records: in the event's zone, in UTC, or
// in the device's zone (floating times and dates).
QDateTime dateTimeOf(qint64 moment, const Instance &instance)
{
    if (!instance.dateOnly) {
        switch (instance.zone->kind) {
        case ZoneRef::Kind::Utc:
        case ZoneRef::Kind::Embedded:
            return QDateTime::fromSecsSinceEpoch(moment, Qt::UTC);
        case ZoneRef::Kind::System:
            return QDateTime::fromSecsSinceEpoch(moment, instance.zone->zone);
        case ZoneRef::Kind::Floating:
            break;
        }
    }
    return QDateTime::fromSecsSinceEpoch(moment);
}

bool overlapsMs(qint64 start, qint64 end, qint64 rangeStart, qint64 rangeEnd)
{
    if (start >= rangeEnd)
        return false;
    if (end > rangeStart)
        return true;
    return start == end && start >= rangeStart;
}

void copyIdentity(const Event &series, Event &occurrence)
{
    occurrence.calendarItemIdentifier = series.calendarItemIdentifier;
    occurrence.calendarItemExternalIdentifier = series.calendarItemExternalIdentifier;
    occurrence.calendarIdentifier = series.calendarIdentifier;
    occurrence.recurrenceRules = series.recurrenceRules;
}

} // namespace

bool overlaps(const QDateTime &start, const QDateTime &end, const QDateTime &rangeStart,
              const QDateTime &rangeEnd)
{
    if (start >= rangeEnd)
        return false;
    if (end > rangeStart)
        return true;
    return start == end && start >= rangeStart;
}

QList<Event> expandSeries(const IcsSeries &data, const Event &series, const QDateTime &rangeStart,
                          const QDateTime &rangeEnd, QList<qint64> *startKeys)
{
    QList<Event> result;
    const bool repeats = data.master && data.master->start &&
                         (!data.master->rrules.isEmpty() || !data.master->rdates.isEmpty());
    if (!repeats) {
        if (overlaps(series.startDate, series.endDate, rangeStart, rangeEnd)) {
            result.append(series);
            if (startKeys)
                startKeys->append(series.startDate.toMSecsSinceEpoch());
        }
        return result;
    }
    const ComponentRead &master = *data.master;
    const qint64 from = rangeStart.toMSecsSinceEpoch();
    const qint64 to = rangeEnd.toMSecsSinceEpoch();
    Moments moments(from / 1000, to / 1000);

    InstantSet exdates;
    for (const TimeValue &exdate : master.exdates) {
        if (const std::optional<qint64> moment = moments.of(inSeriesForm(exdate, master)))
            exdates.add(Match{*moment, exdate.dateOnly}, moments);
    }
    // An EXRULE (older files still carry one) takes out the instances it generates from the
    // series' start, as EXDATEs would: only those near the range are stepped to.
    const qint64 length = eventLengthSeconds(*master.start, master.end, master.durationSeconds);
    for (const QByteArray &exrule : master.exrules) {
        const qint64 firstDay = dayOf(from / 1000) - length / kDay - 2;
        const qint64 lastDay = dayOf(to / 1000) + 2;
        forEachRuleInstance(
            master, exrule,
            [&](qint64 wall) {
                const qint64 day = dayOf(wall);
                if (day > lastDay)
                    return false;
                if (day >= firstDay)
                    exdates.add(Match{moments.of(master.start->zone, master.start->dateOnly, wall),
                                      master.start->dateOnly},
                                moments);
                return true;
            },
            dateOfDay(firstDay));
    }
    exdates.seal();
    const auto isExcluded = [&](qint64 moment, bool dateOnly) {
        return exdates.contains(moment, dateOnly, moments);
    };

    // Overrides by the instant they replace.
    struct Override
    {
        const ComponentRead *read;
        Match replaces;
    };
    std::vector<Override> overrides;
    InstantSet replaced;
    for (const ComponentRead &override : data.overrides) {
        if (!override.recurrenceId || !override.event)
            continue;
        if (const std::optional<qint64> moment = moments.of(*override.recurrenceId)) {
            const Match replaces{*moment, override.recurrenceId->dateOnly};
            overrides.push_back(Override{&override, replaces});
            replaced.add(replaces, moments);
        }
    }
    replaced.seal();
    const auto isOverridden = [&](const Instance &instance) {
        return replaced.contains(instance.start, instance.dateOnly, moments);
    };

    std::vector<std::pair<qint64, Event>> keyed;
    for (const Instance &instance : instancesUpTo(master, to, from, moments)) {
        // The first occurrences of a series that repeats more often than any real one.
        if (qsizetype(keyed.size()) >= limits::kMaxOccurrencesPerSeries)
            break;
        if (isExcluded(instance.start, instance.dateOnly) || isOverridden(instance))
            continue;
        const qint64 end = instanceEnd(instance, length, moments);
        if (!overlapsMs(instance.start * 1000, end * 1000, from, to))
            continue;
        Event occurrence = series;
        occurrence.startDate = dateTimeOf(instance.start, instance);
        occurrence.endDate = dateTimeOf(end, instance);
        occurrence.occurrenceDate = occurrence.startDate;
        occurrence.isDetached = false;
        keyed.emplace_back(instance.start * 1000, std::move(occurrence));
    }
    for (const Override &override : overrides) {
        if (isExcluded(override.replaces.moment, override.replaces.dateOnly))
            continue;
        const Event &changed = *override.read->event;
        if (!overlaps(changed.startDate, changed.endDate, rangeStart, rangeEnd))
            continue;
        Event occurrence = changed;
        copyIdentity(series, occurrence);
        occurrence.occurrenceDate = override.read->recurrenceId->moment();
        occurrence.isDetached = true;
        keyed.emplace_back(changed.startDate.toMSecsSinceEpoch(), std::move(occurrence));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    if (qsizetype(keyed.size()) > limits::kMaxOccurrencesPerSeries)
        keyed.resize(std::size_t(limits::kMaxOccurrencesPerSeries));
    result.reserve(qsizetype(keyed.size()));
    if (startKeys)
        startKeys->reserve(startKeys->size() + qsizetype(keyed.size()));
    for (auto &[key, occurrence] : keyed) {
        result.append(std::move(occurrence));
        if (startKeys)
            startKeys->append(key);
    }
    return result;
}

int ruleInstancesBefore(const ComponentRead &master, const QByteArray &rrule,
                        const QDateTime &moment)
{
    if (!master.start || !moment.isValid())
        return 0;
    const qint64 limit = moment.toMSecsSinceEpoch();
    Moments moments(limit / 1000, limit / 1000);
    int count = 0;
    const qint64 lastDay = dayOf(limit / 1000) + 2;
    const qint64 surelyBefore = dayOf(limit / 1000) - 2;
    forEachRuleInstance(master, rrule, [&](qint64 wall) {
        const qint64 day = dayOf(wall);
        if (day > lastDay)
            return false;
        if (day >= surelyBefore &&
            moments.of(master.start->zone, master.start->dateOnly, wall) * 1000 >= limit)
            return false;
        ++count;
        return true;
    });
    return count;
}

bool isInstance(const ComponentRead &master, const QDateTime &moment)
{
    if (!moment.isValid())
        return false;
    const qint64 limit = moment.toMSecsSinceEpoch();
    Moments moments(limit / 1000, limit / 1000);
    for (const Instance &instance : instancesUpTo(master, limit, std::nullopt, moments)) {
        if (instance.start * 1000 == limit)
            return true;
    }
    return false;
}

} // namespace jv::calstore::ics
