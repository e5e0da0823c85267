// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskRules.h"

#include "ComputeDates.h"
#include "ComputeServices.h"
#include "RuleValues.h"
#include "model/ItemTags.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/ModelUtils.h"
#include "model/SettingsKeys.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace jv {

namespace {

using namespace ComputeDates;
using RuleValue::flag;
using RuleValue::integer;

// The tasks a rule works on: the array and the positions it was handed.
struct Input
{
    // Applies one rule dictionary to a selection of task positions and returns the positions that
    // pass. `TaskRules::select` reads the integer "type" and hands the rule to its handler, which
    // takes its options from the same dictionary; a missing or unknown type selects nothing.
    // Handlers filter in the given order, and those that limit by count sort first, so the result
    // need not follow the array. Dates are compared as whole seconds against the day, week and
    // month starts from `ComputeServices`, with zero meaning no date.
    const ItemArray &tasks;
    const Selection &positions;
};

template<class Test>
Selection pick(const ItemArray &tasks, const Selection &positions, Test test)
{
    Selection result;
    for (qsizetype position : positions) {
        if (test(tasks.at(position)))
            result.append(position);
    }
    return result;
}

template<class Test>
Selection pick(const Input &in, Test test)
{
    return pick(in.tasks, in.positions, test);
}

Selection firstN(Selection positions, qint64 n)
{
    // Clamped at both ends: -3 gives an empty selection, and 99 on 4 positions keeps the 4.
    // Without the upper bound `resize` would append zeros, which are valid positions of the first
    // task.
    positions.resize(qsizetype(std::clamp<qint64>(n, 0, positions.size())));
    return positions;
}

template<class Before>
void stableSort(Selection &positions, const ItemArray &tasks, Before before)
{
    std::stable_sort(positions.begin(), positions.end(),
                     [&](qsizetype a, qsizetype b) { return before(tasks.at(a), tasks.at(b)); });
}

bool isOpen(const JVItem &task)
{
    return !task.isCompleted;
}

// The input tasks that are not (by the record's equality) among `selection`, in order.
Selection complement(const Input &in, const Selection &selection)
{
    // Grouped by identifier so that the full comparison of records runs only between tasks that
    // share one.
    QMultiHash<QString, qsizetype> chosen;
    for (qsizetype position : selection)
        chosen.insert(in.tasks.at(position).identifier, position);
    Selection result;
    for (qsizetype position : in.positions) {
        const JVItem &task = in.tasks.at(position);
        bool held = false;
        const auto range = chosen.equal_range(task.identifier);
        // The cheap position test comes first. An equal record elsewhere also counts as chosen: if
        // positions 2 and 7 hold equal tasks and only 2 was selected, neither is returned.
        for (auto it = range.first; it != range.second && !held; ++it)
            held = *it == position || in.tasks.at(*it) == task;
        if (!held)
            result.append(position);
    }
    return result;
}

// --- the simple rules ---

Selection textRule(const QVariantMap &rule, const Input &in)
{
    const QString text = RuleValue::text(rule, "text").value_or(QString());
    const bool inverted = flag(rule, "not");
    // Completed tasks are tested too. With "not", a task passes only when neither its title nor
    // its notes hold the text.
    return pick(in, [&](const JVItem &task) {
        const bool found =
            containsIgnoringCase(task.title, text) || containsIgnoringCase(task.notes, text);
        return found != inverted;
    });
}

Selection priorityRule(const QVariantMap &rule, const Input &in)
{
    const bool high = flag(rule, "high");
    const bool mid = flag(rule, "mid");
    const bool low = flag(rule, "low");
    const bool normal = flag(rule, "normal");
    // The bands add up: "high" with "normal" keeps priorities 1 to 4 and 0. With no band set
    // nothing passes.
    return pick(in, [&](const JVItem &task) {
        const int p = task.priority;
        return (high && p >= 1 && p <= 4) || (mid && p == 5) || (low && p >= 6 && p <= 9) ||
               (normal && p == 0);
    });
}

Selection recentRule(const QVariantMap &rule, const Input &in)
{
    Selection recent =
        pick(in, [](const JVItem &task) { return isOpen(task) && !task.isFutureRecurring; });
    stableSort(recent, in.tasks,
               [](const JVItem &a, const JVItem &b) { return a.creationDate > b.creationDate; });
    // Without a count the newest ten are kept; a count of zero or less keeps none.
    return firstN(recent, integer(rule, "count").value_or(10));
}

struct SavedPlace
{
    double latitude = 0;
    double longitude = 0;
    double radius = 0;
    int proximity = 0;
};

std::optional<SavedPlace> savedLocation(const QString &title)
{
    const QVariant stored = JVUser::shared().object(SettingsKey::v3Locations);
    if (!SettingsValue::isList(stored))
        return std::nullopt;
    const QVariantList locations = stored.toList();
    for (const QVariant &value : locations) {
        if (!SettingsValue::isMap(value))
            continue;
        const QVariantMap location = value.toMap();
        // The first entry with this title decides. If one of its numbers is missing the search
        // ends without a place, even if a later entry has the same title.
        if (RuleValue::text(location, "title") != title)
            continue;
        const std::optional<double> latitude =
            RuleValue::number(location.value(QStringLiteral("latitude")));
        const std::optional<double> longitude =
            RuleValue::number(location.value(QStringLiteral("longitude")));
        const std::optional<double> radius =
            RuleValue::number(location.value(QStringLiteral("radius")));
        const std::optional<double> proximity =
            RuleValue::number(location.value(QStringLiteral("proximity")));
        if (!latitude || !longitude || !radius || !proximity)
            return std::nullopt;
        // A radius of 0 becomes 100, the same default `locationRule` gives a task's radius, so two
        // unset radii compare equal. Any proximity other than 1 is taken as 2.
        return SavedPlace{*latitude, *longitude, *radius == 0 ? 100.0 : *radius,
                          *proximity == 1 ? 1 : 2};
    }
    return std::nullopt;
}

Selection locationRule(const QVariantMap &rule, const Input &in)
{
    const bool inverted = flag(rule, "not");
    const std::optional<QString> title = RuleValue::text(rule, "title");
    const std::optional<SavedPlace> place = title ? savedLocation(*title) : std::nullopt;
    return pick(in, [&](const JVItem &task) {
        // The order of these tests matters. A task without a location never matches; a rule
        // without a title matches any location; a title with no usable saved place matches none.
        // "not" turns each answer round, so in that last case all tasks pass.
        if (!task.hasLocation)
            return inverted;
        if (!title)
            return !inverted;
        if (!place)
            return inverted;
        const double radius = task.locationRadius == 0 ? 100.0 : task.locationRadius;
        // Coordinates and radius are compared with a tolerance as they are floating point:
        // latitudes 48.8570 and 48.8565 differ by 0.0005 and match, 48.8570 and 48.8590 do not.
        // Proximity must be equal.
        const bool same = std::abs(place->latitude - task.locationLatitude) < 0.001 &&
                          std::abs(place->longitude - task.locationLongitude) < 0.001 &&
                          std::abs(place->radius - radius) < 0.1 &&
                          place->proximity == task.locationProximity;
        return same != inverted;
    });
}

Selection attachmentsRule(const QVariantMap &rule, const Input &in)
{
    const bool inverted = flag(rule, "not");
    return pick(in, [&](const JVItem &task) { return hasAttachments(task) != inverted; });
}

// --- the scheduled rule ---

using RuleValue::Period;

// Read once per rule so that all tasks are measured against the same instant. `today` may be
// absent; `todaySelection` and `tomorrowSelection` dereference it, so `scheduledRule` checks it
// before calling them.
struct Context
{
    std::optional<QDateTime> today;
    qint64 todaySeconds = 0;
    qint64 now = 0;
    bool useStart = false;
};

// The instant a task is placed by when start dates count: its start, else its due date.
qint64 startOrDue(const JVItem &task)
{
    return task.startDateInt != 0 ? task.startDateInt : task.dueDateInt;
}

// A start date alone does not make a task a candidate; it needs a due date.
bool isCandidate(const JVItem &task)
{
    return isOpen(task) && task.dueDateInt != 0;
}

struct Window
{
    qint64 start = 0;
    qint64 end = 0;
};

// Places the rule's pair of times on the given day. Without a pair the callers fall back to the
// whole day. Both ends of the window belong to it, whereas the whole day excludes the start of the
// next.
std::optional<Window> dayWindow(const QVariantMap &rule, const QDateTime &day)
{
    const auto times = timeWindow(rule);
    if (!times)
        return std::nullopt;
    return Window{seconds(atTime(day, times->first)), seconds(atTime(day, times->second))};
}

Selection todaySelection(const QVariantMap &rule, const Input &in, const Context &c)
{
    const qint64 T = c.todaySeconds;
    const qint64 T1 = seconds(addDays(*c.today, 1));
    const std::optional<Window> window = dayWindow(rule, *c.today);
    const bool hideUnstarted = flag(rule, "hideUnstarted");
    Selection selection = pick(in, [&](const JVItem &task) {
        if (!isCandidate(task))
            return false;
        const qint64 due = task.dueDateInt;
        const qint64 s = startOrDue(task);
        // Drops a task whose own start is still ahead: at 14:00, one starting at 15:00 and due at
        // 18:00 is hidden. A task without a start has `s` equal to `due` and is not affected.
        if (c.useStart && hideUnstarted && s != due && s > c.now)
            return false;
        // With a window of 09:00 to 12:00, a task due at 11:00 passes. One due at 15:00 passes
        // only if starts count and it starts by 12:00. One due at 08:00 fails either way.
        if (window) {
            if (window->start <= due && due <= window->end)
                return true;
            return c.useStart && due > window->end && s <= window->end;
        }
        if (T <= due && due < T1)
            return true;
        // What is left is due before today, which fails, or after today, which passes if it has
        // started by the end of today. On Wednesday, a task running from Monday to Friday is shown
        // when starts count.
        if (!c.useStart || due < T1)
            return false;
        return s < T1;
    });
    // A due date exactly at the start of the day is taken as one without a time.
    if (flag(rule, "hideNoTime")) {
        selection =
            pick(in.tasks, selection, [&](const JVItem &task) { return task.dueDateInt != T; });
    }
    if (flag(rule, "hideLater")) {
        selection = pick(in.tasks, selection, [&](const JVItem &task) {
            return (c.useStart ? startOrDue(task) : task.dueDateInt) <= c.now;
        });
    }
    // Inverted last, after the hide options, and against the whole input: tasks hidden above come
    // back, and so do completed and undated ones. `tomorrowSelection` inverts among open, dated
    // tasks only.
    if (flag(rule, "not"))
        selection = complement(in, selection);
    return selection;
}

Selection tomorrowSelection(const QVariantMap &rule, const Input &in, const Context &c)
{
    const QDateTime dayAfter = addDays(*c.today, 1);
    const qint64 D = seconds(dayAfter);
    const qint64 D2 = seconds(addDays(dayAfter, 1));
    const std::optional<Window> window = dayWindow(rule, dayAfter);
    const bool inverted = flag(rule, "not");
    return pick(in, [&](const JVItem &task) {
        if (!isCandidate(task))
            return false;
        const qint64 due = task.dueDateInt;
        const qint64 s = startOrDue(task);
        bool passes = false;
        if (window) {
            passes = (window->start <= due && due <= window->end) ||
                     (c.useStart && due > window->end && s <= window->end);
        } else {
            // The same test as for today, moved on by a day: due within the day, or due later but
            // started before it ends.
            passes = (D <= due && due < D2) || (c.useStart && due >= D2 && s < D2);
        }
        return passes != inverted;
    });
}

// The candidates placed (by start or due) before `end`, or, inverted, not before it.
Selection beforeSelection(const QVariantMap &rule, const Input &in, const Context &c, qint64 end)
{
    const bool inverted = flag(rule, "not");
    return pick(in, [&](const JVItem &task) {
        if (!isCandidate(task))
            return false;
        // There is no lower bound, so tasks from earlier days are included.
        const qint64 d = c.useStart ? startOrDue(task) : task.dueDateInt;
        return (d < end) != inverted;
    });
}

Selection scheduledRule(const QVariantMap &rule, const Input &in)
{
    const RuleValue::ScheduledPeriod scheduled = RuleValue::scheduledPeriod(rule);
    const Period period = scheduled.period;
    const qint64 n = scheduled.count;

    ComputeServices &services = ComputeServices::shared();
    Context c;
    c.today = services.today();
    c.todaySeconds = c.today ? seconds(*c.today) : 0;
    c.now = nowSeconds();
    // Start dates count only if the user's setting is on and the rule does not ask for due dates
    // with "due".
    c.useStart = JVUser::shared().boolValue(SettingsKey::v3UseStartDate) && !flag(rule, "due");
    const bool inverted = flag(rule, "not");

    Selection selection;
    switch (period) {
    case Period::None:
        // With no period the rule asks only whether an open task has a due date; "not" keeps the
        // open ones without.
        selection = pick(in, [&](const JVItem &task) {
            return inverted ? isOpen(task) && task.dueDateInt == 0 : isCandidate(task);
        });
        break;
    case Period::Overdue:
        if (c.today) {
            // Tasks due exactly at the start of today are left out both ways, so "not" gives the
            // dated open tasks due now or later, less those.
            selection = pick(in, [&](const JVItem &task) {
                return isCandidate(task) && task.dueDateInt != c.todaySeconds &&
                       (task.dueDateInt < c.now) != inverted;
            });
        }
        break;
    case Period::Today:
        if (c.today)
            selection = todaySelection(rule, in, c);
        break;
    case Period::Tomorrow:
        if (c.today)
            selection = tomorrowSelection(rule, in, c);
        break;
    case Period::Days:
        // The end is the start of the day `n` days on: with 3 on the 10th, tasks before the 13th
        // pass, which covers the 10th, 11th and 12th.
        if (c.today)
            selection = beforeSelection(rule, in, c, seconds(addDays(*c.today, n)));
        break;
    case Period::Weeks:
        // Counted from the start of this week, not from today: 1 reaches to the end of this week,
        // 0 stops where it began.
        if (const std::optional<QDateTime> week = services.startingDateThisWeek())
            selection = beforeSelection(rule, in, c, seconds(addDays(*week, 7 * n)));
        break;
    }

    // Only a count brings sorting by due date, so that the earliest are kept; otherwise the given
    // order stays. A count of 0 empties the selection, and just the tasks added below remain.
    if (const std::optional<qint64> count = integer(rule, "count")) {
        stableSort(selection, in.tasks,
                   [](const JVItem &a, const JVItem &b) { return a.dueDateInt < b.dueDateInt; });
        selection = firstN(selection, *count);
    }

    // The tasks completed today follow, outside the count.
    if (period != Period::Tomorrow && c.today) {
        const qint64 T1 = seconds(addDays(*c.today, 1));
        // Needed because an inverted "today" may already hold tasks completed today, which would
        // otherwise appear twice.
        const QSet<qsizetype> held(selection.cbegin(), selection.cend());
        for (qsizetype position : in.positions) {
            const JVItem &task = in.tasks.at(position);
            if (task.isCompleted && task.completionDateInt >= c.todaySeconds &&
                task.completionDateInt < T1 && !held.contains(position))
                selection.append(position);
        }
    }
    return selection;
}

// --- the completed rule

Selection completedRule(const QVariantMap &rule, const Input &in)
{
    enum class Done { All, Today, Yesterday, ThisWeek, LastWeek, ThisMonth, LastMonth, Days };
    Done period = Done::All;
    const std::pair<const char *, Done> flags[] = {
        {"today", Done::Today},         {"yesterday", Done::Yesterday},
        {"thisweek", Done::ThisWeek},   {"lastweek", Done::LastWeek},
        {"thismonth", Done::ThisMonth}, {"lastmonth", Done::LastMonth},
    };
    // The last flag set in table order wins: "today" with "lastweek" gives last week. "ndays" then
    // overrides them all, even when it is 0.
    for (const auto &[key, value] : flags) {
        if (flag(rule, key))
            period = value;
    }
    const std::optional<qint64> days = integer(rule, "ndays");
    if (days)
        period = Done::Days;

    ComputeServices &services = ComputeServices::shared();
    const std::optional<QDateTime> today = services.today();
    // The completion instants the period takes, both bounds included; none keeps no task.
    std::optional<std::pair<qint64, qint64>> range;
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    // Needs no calendar day, so it works even when today is not known. For the other periods a
    // missing day, week or month start leaves the range unset and the result empty.
    if (period == Done::All) {
        range = std::make_pair(kMin, kMax);
    } else if (today) {
        const qint64 T = seconds(*today);
        const std::optional<QDateTime> week = services.weekStartDate(*today, false);
        const std::optional<QDateTime> month = services.monthStartDate(*today, false);
        switch (period) {
        case Done::Today:
            // One second is taken off because the upper bound is included; without it a task
            // completed at the very start of tomorrow would count as today's.
            range = std::make_pair(T, seconds(addDays(*today, 1)) - 1);
            break;
        case Done::Yesterday:
            range = std::make_pair(seconds(addDays(*today, -1)), T - 1);
            break;
        case Done::ThisWeek:
            if (week)
                range = std::make_pair(seconds(*week), kMax);
            break;
        case Done::LastWeek:
            if (week)
                range = std::make_pair(seconds(addDays(*week, -7)), seconds(*week));
            break;
        case Done::ThisMonth:
            if (month)
                range = std::make_pair(seconds(*month), kMax);
            break;
        case Done::LastMonth:
            if (month)
                range = std::make_pair(seconds(addMonths(*month, -1)), seconds(*month));
            break;
        case Done::Days:
            // Today counts as the first day: 1 starts at today, and 3 on the 10th starts at the
            // 8th.
            range = std::make_pair(seconds(addDays(*today, 1 - *days)), kMax);
            break;
        case Done::All:
            break;
        }
    }
    if (!range)
        return {};
    Selection result = pick(in, [&](const JVItem &task) {
        return task.isCompleted && task.completionDateInt >= range->first &&
               task.completionDateInt <= range->second;
    });
    // A count below 1 is ignored here and keeps the whole range in its given order. From 1 up, the
    // latest completions come first and the rest are cut.
    if (const std::optional<qint64> count = integer(rule, "count"); count && *count >= 1) {
        stableSort(result, in.tasks, [](const JVItem &a, const JVItem &b) {
            return a.completionDateInt > b.completionDateInt;
        });
        result = firstN(result, *count);
    }
    return result;
}

} // namespace

Selection TaskRules::select(const QVariantMap &rule, const ItemArray &tasks,
                            const Selection &positions)
{
    const std::optional<qint64> type = integer(rule, "type");
    // A rule without an integer type selects nothing rather than letting all tasks through.
    if (!type)
        return {};
    const Input in{tasks, positions};
    const bool inverted = flag(rule, "not");
    switch (*type) {
    case 0:
        return pick(in, [](const JVItem &t) { return isOpen(t) && t.dueDateInt == 0; });
    case 1:
        return scheduledRule(rule, in);
    // Comparing with `inverted` flips the test but not the demand for an open task: "not" keeps
    // open tasks that do not repeat. Type 5 works the same way.
    case 2:
        return pick(in,
                    [&](const JVItem &t) { return isOpen(t) && t.hasRecurrenceRules != inverted; });
    case 3:
        return locationRule(rule, in);
    case 4:
        return recentRule(rule, in);
    case 5:
        return pick(in, [&](const JVItem &t) { return isOpen(t) && t.hasTimeAlarm != inverted; });
    case 6:
        return textRule(rule, in);
    case 7:
        return priorityRule(rule, in);
    case 8:
        // Equality does the inverting here: without "not", an empty subtask list equals neither
        // true nor the wanted false, so tasks with subtasks pass; with "not", those without.
        // Completed tasks pass as well.
        return pick(in, [&](const JVItem &t) { return t.subtasks.isEmpty() == inverted; });
    case 9:
        return completedRule(rule, in);
    case 10:
        return attachmentsRule(rule, in);
    default:
        return {};
    }
}

QList<JVItem> TaskRules::tasksForRule(const QVariantMap &rule, const ItemArray &tasks)
{
    // Runs the rule over the whole array and copies the tasks out in the order of the selection.
    return itemsAt(tasks, select(rule, tasks, allPositions(tasks.size())));
}

} // namespace jv
