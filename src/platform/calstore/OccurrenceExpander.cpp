#include "platform/calstore/OccurrenceExpander.h"

#include "platform/calstore/TimeZoneResolver.h"

#include "platform/calstore/CalstoreLog.h"

#include <libical/ical.h>

#include <algorithm>
#include <map>

namespace jv::calstore::ics {

namespace {

// A guard against rules that would take very long to step through (FREQ=DAILY from 1900).
constexpr int kMaxInstances = 200000;

bool isEmpty(const short *by)
{
    return by[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

bool hasDayFilters(const icalrecurrencetype &rule)
{
    return !isEmpty(rule.by_month) || !isEmpty(rule.by_month_day) ||
           !isEmpty(rule.by_year_day) || !isEmpty(rule.by_week_no) || !isEmpty(rule.by_day) ||
           !isEmpty(rule.by_set_pos);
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

// A COUNT on a rule without filters ends at a moment that can be computed: the rule can then
// start near the range instead of stepping through every instance since its start.
std::optional<QDateTime> lastWallTimeByCount(const TimeValue &start,
                                             const icalrecurrencetype &rule)
{
    if (rule.count <= 0 || rule.interval < 1 || hasAnyFilter(rule))
        return std::nullopt;
    const qint64 steps = qint64(rule.count - 1) * rule.interval;
    const QDateTime first(start.date, start.dateOnly ? QTime(0, 0) : start.time, Qt::UTC);
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
        return first.addDays(steps);
    case ICAL_WEEKLY_RECURRENCE:
        return first.addDays(7 * steps);
    case ICAL_HOURLY_RECURRENCE:
        return start.dateOnly ? std::nullopt : std::optional(first.addSecs(3600 * steps));
    case ICAL_MINUTELY_RECURRENCE:
        return start.dateOnly ? std::nullopt : std::optional(first.addSecs(60 * steps));
    case ICAL_SECONDLY_RECURRENCE:
        return start.dateOnly ? std::nullopt : std::optional(first.addSecs(steps));
    default:
        return std::nullopt;
    }
}

struct Instance
{
    TimeValue start;
    QDateTime moment;
    std::optional<qint64> durationSeconds; // an RDATE period's own length
};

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

TimeValue fromWallTime(const icaltimetype &t, const TimeValue &like)
{
    TimeValue value = like;
    value.date = QDate(t.year, t.month, t.day);
    value.time = like.dateOnly ? QTime(0, 0) : QTime(t.hour, t.minute, std::min(t.second, 59));
    return value;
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

// Steps the rule, calling `visit(instance)` until it returns false. Instances before
// `skipBefore` (a date) may be left out.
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
        qCWarning(lcCalstore, "%s: RRULE %s steps too finely to expand; only its first "
                              "occurrence is shown",
                  qPrintable(master.uid), rrule.constData());
        return;
    }
    const std::optional<QDateTime> last = lastWallTimeByCount(*master.start, rule);
    if (last)
        rule.count = 0;
    icalrecur_iterator *iterator =
        icalrecur_iterator_new(rule, fastForwardedStart(*master.start, rule, skipBefore));
    if (!iterator)
        return;
    for (int n = 0; n < kMaxInstances; ++n) {
        const icaltimetype next = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(next))
            break;
        const TimeValue value = fromWallTime(next, *master.start);
        if (!value.isValid())
            break;
        if (last && QDateTime(value.date, value.time, Qt::UTC) > *last)
            break;
        if (!visit(value))
            break;
    }
    icalrecur_iterator_free(iterator);
}

bool sameInstant(const TimeValue &a, const QDateTime &aMoment, const TimeValue &b,
                 const QDateTime &bMoment)
{
    // A date on either side matches the whole day, as clients write EXDATE;VALUE=DATE on
    // timed series.
    if (a.dateOnly || b.dateOnly)
        return aMoment.toLocalTime().date() == bMoment.toLocalTime().date();
    return aMoment == bMoment;
}

// The instances starting before `limit`; rule instances that end well before `notBefore` are
// left out.
std::vector<Instance> instancesUpTo(const ComponentRead &master, const QDateTime &limit,
                                    const QDateTime &notBefore = {})
{
    std::vector<Instance> instances;
    if (!master.start)
        return instances;
    instances.push_back(Instance{*master.start, master.start->moment(), std::nullopt});
    const qint64 length = eventLengthSeconds(*master.start, master.end, master.durationSeconds);
    for (const QByteArray &rrule : master.rrules) {
        // Wall-clock dates are within a day of UTC dates: compare dates first, so that only
        // instances near the range pay for a zone conversion.
        const QDate lastDate = limit.toUTC().date().addDays(2);
        const QDate firstDate =
            notBefore.isValid() ? notBefore.toUTC().date().addDays(-(length / 86400) - 2) : QDate();
        forEachRuleInstance(
            master, rrule,
            [&](const TimeValue &value) {
                if (value.date > lastDate)
                    return false;
                if (firstDate.isValid() && value.date < firstDate)
                    return true;
                const QDateTime moment = value.moment();
                // Wall time rises monotonically; a day's margin covers the DST fold.
                if (moment.addSecs(-86400) > limit)
                    return false;
                if (!notBefore.isValid() || moment.addSecs(length + 86400) >= notBefore)
                    instances.push_back(Instance{value, moment, std::nullopt});
                return true;
            },
            firstDate);
    }
    for (const RecurrenceDate &rdate : master.rdates) {
        TimeValue value = rdate.start;
        // An RDATE takes the series' form when written without a zone of its own.
        if (!value.dateOnly && value.zone.kind == ZoneRef::Kind::Floating)
            value.zone = master.start->zone;
        instances.push_back(Instance{value, value.moment(), rdate.durationSeconds});
    }
    std::sort(instances.begin(), instances.end(),
              [](const Instance &a, const Instance &b) { return a.moment < b.moment; });
    instances.erase(
        std::unique(instances.begin(), instances.end(),
                    [](const Instance &a, const Instance &b) { return a.moment == b.moment; }),
        instances.end());
    return instances;
}

bool isExcluded(const ComponentRead &master, const Instance &instance)
{
    for (const TimeValue &exdate : master.exdates) {
        TimeValue value = exdate;
        if (!value.dateOnly && value.zone.kind == ZoneRef::Kind::Floating && master.start)
            value.zone = master.start->zone;
        if (sameInstant(value, value.moment(), instance.start, instance.moment))
            return true;
    }
    return false;
}

// The end of an instance; `length` is the series' length (eventLengthSeconds).
QDateTime instanceEnd(const Instance &instance, qint64 length)
{
    if (instance.start.dateOnly) {
        const qint64 days = instance.durationSeconds
                                ? std::max<qint64>(1, *instance.durationSeconds / 86400)
                                : length / 86400;
        return QDateTime(instance.start.date.addDays(days), QTime(0, 0)).addSecs(-1);
    }
    return instance.moment.addSecs(instance.durationSeconds ? *instance.durationSeconds : length);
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
                          const QDateTime &rangeEnd)
{
    QList<Event> result;
    const bool repeats = data.master && data.master->start &&
                         (!data.master->rrules.isEmpty() || !data.master->rdates.isEmpty());
    if (!repeats) {
        if (overlaps(series.startDate, series.endDate, rangeStart, rangeEnd))
            result.append(series);
        return result;
    }
    const ComponentRead &master = *data.master;

    // Overrides by the instant they replace.
    std::vector<std::pair<const ComponentRead *, QDateTime>> overrides;
    for (const ComponentRead &override : data.overrides) {
        if (override.recurrenceId && override.event)
            overrides.emplace_back(&override, override.recurrenceId->moment());
    }
    auto overrideFor = [&](const Instance &instance) -> const ComponentRead * {
        for (const auto &[override, moment] : overrides) {
            if (sameInstant(*override->recurrenceId, moment, instance.start, instance.moment))
                return override;
        }
        return nullptr;
    };

    const qint64 length = eventLengthSeconds(*master.start, master.end, master.durationSeconds);
    for (const Instance &instance : instancesUpTo(master, rangeEnd, rangeStart)) {
        if (isExcluded(master, instance) || overrideFor(instance))
            continue;
        const QDateTime end = instanceEnd(instance, length);
        if (!overlaps(instance.moment, end, rangeStart, rangeEnd))
            continue;
        Event occurrence = series;
        occurrence.startDate = instance.moment;
        occurrence.endDate = end;
        occurrence.occurrenceDate = instance.moment;
        occurrence.isDetached = false;
        result.append(occurrence);
    }
    for (const auto &[override, moment] : overrides) {
        const Instance replaced{*override->recurrenceId, moment, std::nullopt};
        if (isExcluded(master, replaced))
            continue;
        const Event &changed = *override->event;
        if (!overlaps(changed.startDate, changed.endDate, rangeStart, rangeEnd))
            continue;
        Event occurrence = changed;
        copyIdentity(series, occurrence);
        occurrence.occurrenceDate = moment;
        occurrence.isDetached = true;
        result.append(occurrence);
    }
    std::sort(result.begin(), result.end(),
              [](const Event &a, const Event &b) { return a.startDate < b.startDate; });
    return result;
}

int ruleInstancesBefore(const ComponentRead &master, const QByteArray &rrule,
                        const QDateTime &moment)
{
    int count = 0;
    const QDate lastDate = moment.toUTC().date().addDays(2);
    const QDate surelyBefore = moment.toUTC().date().addDays(-2);
    forEachRuleInstance(master, rrule, [&](const TimeValue &value) {
        if (value.date > lastDate)
            return false;
        if (value.date >= surelyBefore && value.moment() >= moment)
            return false;
        ++count;
        return true;
    });
    return count;
}

bool isInstance(const ComponentRead &master, const QDateTime &moment)
{
    for (const Instance &instance : instancesUpTo(master, moment)) {
        if (instance.moment == moment)
            return true;
    }
    return false;
}

} // namespace jv::calstore::ics
