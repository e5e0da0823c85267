// SPDX-License-Identifier: GPL-3.0-or-later

#include "EventConditions.h"

#include "ComputeDates.h"
#include "ComputeServices.h"
#include "ConditionGroups.h"
#include "RuleValues.h"
#include "model/JVUser.h"
#include "model/List.h"
#include "model/ModelUtils.h"
#include "model/SettingsKeys.h"
#include "model/ViewKind.h"

#include <QSet>

namespace jv {

namespace {

using namespace ComputeDates;
using RuleValue::flag;
using RuleValue::integer;

// The positions of the events of the list's calendars.
Selection eventsOfCalendars(const List &list, const ItemArray &events)
{
    const Selection all = allPositions(events.size());
    // An unset flag passes all events, while an explicit false yields none. The two cases must
    // stay apart, so the optional is tested before its value.
    if (!list.showCalendars)
        return all;
    if (!*list.showCalendars)
        return {};
    // No named calendars means no restriction, not an empty result.
    if (!list.eventCalendars || list.eventCalendars->isEmpty())
        return all;
    const QSet<QString> calendars(list.eventCalendars->cbegin(), list.eventCalendars->cend());
    Selection result;
    for (qsizetype position : all) {
        // Once calendars are named, an event without a calendar identifier drops out, since it
        // can't be matched to one.
        const QString &calendar = events.at(position).calendarJVIdentifier;
        if (!calendar.isEmpty() && calendars.contains(calendar))
            result.append(position);
    }
    return result;
}

// Gates the date step in selectForList and the whole of scheduledEventsForList. One matching rule
// is enough, whatever the others say.
bool hasDateRangeCondition(const List &list)
{
    for (const QVariantMap &rule : list.filters) {
        if (EventConditions::isDateRangeCondition(rule))
            return true;
    }
    return false;
}

// Moves the event fetch to `anchor` and fetches, unless no event calendar is selected or an
// event fetch is still running.
void moveEventFetch(const QDateTime &anchor)
{
    ComputeServices &services = ComputeServices::shared();
    if (!services.hasSelectedEventCalendars() || !services.eventsUpdated())
        return;
    // The anchor goes in before the refresh, so that the refresh already finds the new date.
    // Nothing is handed back here: the callers return no value and have to be asked again later.
    services.setStandardEventsDate(anchor);
    services.refreshData();
}

// Keeps the positions whose overlap with the window equals `keep`: true gives the events inside
// it, false those outside. The order of `input` is preserved.
Selection overlapping(const ItemArray &events, const Selection &input, qint64 start, qint64 end,
                      bool keep)
{
    Selection result;
    for (qsizetype position : input) {
        const JVItem &event = events.at(position);
        if (overlaps(event.startDateInt, event.dueDateInt, start, end) == keep)
            result.append(position);
    }
    return result;
}

// The positions of the list's events in `events`: what eventsForList copies out.
Selection selectForList(const List &list, bool ignoreDateConditions, const ItemArray &events)
{
    // Three narrowing steps follow, each working on the positions the one before left: calendars,
    // date conditions, event rules.
    const Selection calendarEvents = eventsOfCalendars(list, events);
    Selection dated = calendarEvents;
    // Without a forward period among the rules the date step has to be skipped entirely:
    // selectInDateCondition returns nothing for a rule that names no period, so a list with other
    // rules alone would lose its events.
    if (!ignoreDateConditions && hasDateRangeCondition(list)) {
        if (list.filters.size() == 1) {
            dated = EventConditions::selectInDateCondition(list.filters.first(), events,
                                                           calendarEvents);
        } else {
            dated = ConditionGroups::evaluate(
                list.filters, calendarEvents,
                [&](const QVariantMap &rule, const Selection &positions) {
                    return EventConditions::selectInDateCondition(rule, events, positions);
                },
                [](const QVariantMap &left, const QVariantMap &right) {
                    return EventConditions::isDateRangeCondition(left) &&
                           EventConditions::isDateRangeCondition(right);
                });
        }
    }
    Selection result = dated;
    // With no event rules at all, the dated selection passes through unchanged.
    if (list.calFilters.size() == 1) {
        result = EventConditions::selectMatchingText(list.calFilters.first(), events, dated);
    } else if (list.calFilters.size() > 1) {
        result = ConditionGroups::evaluate(
            list.calFilters, dated, [&](const QVariantMap &rule, const Selection &in) {
                return EventConditions::selectMatchingText(rule, events, in);
            });
    }
    return result;
}

} // namespace

QList<JVItem> EventConditions::eventsForList(const List &list, bool ignoreDateConditions)
{
    // Positions have a meaning only for the array they were computed on, so selection and copying
    // share this one local.
    const ItemArray events = ComputeServices::shared().eventsArray();
    return itemsAt(events, selectForList(list, ignoreDateConditions, events));
}

Selection EventConditions::selectMatchingText(const QVariantMap &rule, const ItemArray &events,
                                              const Selection &input)
{
    // A rule without a type also compares unequal to 6 and so leaves the input as it is.
    if (integer(rule, "type") != 6)
        return input;
    const QString text = RuleValue::text(rule, "text").value_or(QString());
    const bool inverted = flag(rule, "not");
    Selection result;
    for (qsizetype position : input) {
        const JVItem &event = events.at(position);
        const bool found =
            containsIgnoringCase(event.title, text) || containsIgnoringCase(event.notes, text);
        // With "not", a hit is dropped and a miss kept: for the text "lunch", "Team lunch" gives
        // found = true and inverted = true, so it is left out.
        if (found != inverted)
            result.append(position);
    }
    return result;
}

QList<JVItem> EventConditions::eventsMatchingTextCondition(const QVariantMap &rule,
                                                           const ItemArray &events)
{
    return itemsAt(events, selectMatchingText(rule, events, allPositions(events.size())));
}

bool EventConditions::isDateRangeCondition(const QVariantMap &rule)
{
    if (integer(rule, "type") != 1)
        return false;
    // "ndays" of 0 counts as absent, whereas "nweeks" counts by its mere presence, even when it is
    // 0.
    const std::optional<qint64> days = integer(rule, "ndays");
    return flag(rule, "today") || flag(rule, "tomorrow") || (days && *days != 0) ||
           integer(rule, "nweeks").has_value();
}

Selection EventConditions::selectInDateCondition(const QVariantMap &rule, const ItemArray &events,
                                                 const Selection &input)
{
    ComputeServices &services = ComputeServices::shared();
    // Before today is known no window can be placed, so the result is empty, even for a rule with
    // "not".
    const std::optional<QDateTime> today = services.today();
    if (!today || integer(rule, "type") != 1)
        return {};

    using RuleValue::Period;
    const RuleValue::ScheduledPeriod scheduled = RuleValue::scheduledPeriod(rule);
    const Period period = scheduled.period;
    const qint64 n = scheduled.count;

    std::optional<std::pair<QDateTime, QDateTime>> window;
    const auto times = timeWindow(rule);
    switch (period) {
    case Period::None:
        break;
    case Period::Today:
        // The rule's times, if given, cut the window out of the day. Otherwise it is the whole
        // day: for today = 10 May, from 10 May up to but excluding 11 May.
        window = times ? std::make_pair(atTime(*today, times->first), atTime(*today, times->second))
                       : std::make_pair(*today, addDays(*today, 1));
        break;
    case Period::Tomorrow: {
        const QDateTime base = addDays(*today, 1);
        window = times ? std::make_pair(atTime(base, times->first), atTime(base, times->second))
                       : std::make_pair(base, addDays(*today, 2));
        break;
    }
    case Period::Days:
        // Today is the first of the n days: n = 3 on 10 May covers 10, 11 and 12 May.
        window = std::make_pair(*today, addDays(*today, n));
        break;
    case Period::Weeks:
        // Weeks count from the start of the current week, not from today, so days already past in
        // this week are included. An unknown week start leaves the window unset.
        if (const std::optional<QDateTime> week = services.startingDateThisWeek())
            window = std::make_pair(*week, addDays(*week, 7 * n));
        break;
    case Period::Overdue:
        // Reaches back one month and stops where today begins. isDateRangeCondition doesn't count
        // this period, so selectForList gets here only when another rule of the list names a
        // forward one.
        window = std::make_pair(addMonths(*today, -1), *today);
        break;
    }
    // "not" inverts only against an existing window; without one the result stays empty instead of
    // becoming all events.
    if (!window)
        return {};
    return overlapping(events, input, seconds(window->first), seconds(window->second),
                       !flag(rule, "not"));
}

QList<JVItem> EventConditions::eventsInDateCondition(const QVariantMap &rule,
                                                     const ItemArray &events)
{
    return itemsAt(events, selectInDateCondition(rule, events, allPositions(events.size())));
}

bool EventConditions::isWithinEventSpan(const QDateTime &date)
{
    // A missing or invalid anchor answers false, which makes the callers below request a fetch.
    const std::optional<QDateTime> anchor = ComputeServices::shared().standardEventsDate();
    if (!anchor || !anchor->isValid() || !date.isValid())
        return false;
    // Both edges are excluded: with an anchor of 15 June, 14 December is inside and 15 December at
    // the same time is not.
    return addMonths(*anchor, -6) < date && date < addMonths(*anchor, 6);
}

std::optional<QList<JVItem>> EventConditions::scheduledEventsForList(const List &list)
{
    // Checked first, so that a list without such a condition never moves the shared event fetch.
    if (!hasDateRangeCondition(list))
        return std::nullopt;
    const std::optional<QDateTime> today = ComputeServices::shared().today();
    if (!today)
        return std::nullopt;
    if (isWithinEventSpan(*today))
        return eventsForList(list, false);
    moveEventFetch(*today);
    return std::nullopt;
}

std::optional<QList<JVItem>> EventConditions::eventsForWindow(int view, const QDateTime &start,
                                                              const List &list, int days)
{
    const ViewKind kind = viewKindFromCode(view);
    if (kind == ViewKind::List || !start.isValid())
        return std::nullopt;
    QDateTime end;
    // `days` counts the days after the first: 2 ends the period three days after `start`, and 0 or
    // less still shows one day.
    if (kind == ViewKind::Day)
        end = addDays(start, days >= 1 ? days + 1 : 1);
    else if (kind == ViewKind::Week)
        end = addDays(start, 7);
    else if (JVUser::shared().boolValue(SettingsKey::next5Weeks))
        end = addDays(start, 35);
    else
        end = addMonths(start, 1);
    if (!end.isValid())
        return std::nullopt;
    // The span has no gaps, so testing the two ends covers everything between them.
    if (!isWithinEventSpan(start) || !isWithinEventSpan(end)) {
        moveEventFetch(start);
        return std::nullopt;
    }
    // Only the events of the period are copied out of the published array.
    const ItemArray events = ComputeServices::shared().eventsArray();
    // The list's own date conditions are ignored here, because the period of the view takes their
    // place.
    return itemsAt(events, overlapping(events, selectForList(list, true, events), seconds(start),
                                       seconds(end), true));
}

} // namespace jv
