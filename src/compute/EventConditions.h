// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ComputeTypes.h"

#include <QDateTime>
#include <QVariantMap>

#include <optional>

namespace jv {

class List;

// Which of the item store's calendar events a list shows: by its event calendars, by the
// date-range conditions among its task rules and by its event rules; and the events of the
// period a day, week or month view shows. Events occupy their start up to one second before
// their end; windows are half-open.
class EventConditions
{
public:
    // The list's events, from the store's published events: its calendars, then (unless
    // `ignoreDateConditions`) its date-range conditions, then its event rules.
    static QList<JVItem> eventsForList(const List &list, bool ignoreDateConditions);

    // An event rule: a text rule (type 6) keeps the events whose title or notes hold the text
    // (or, with "not", those that do not); rules of other types keep every event.
    static QList<JVItem> eventsMatchingTextCondition(const QVariantMap &rule,
                                                     const ItemArray &events);

    // A scheduled rule naming a forward period: "today", "tomorrow", "ndays" other than 0 or
    // any "nweeks". "overdue" alone is no date-range condition.
    static bool isDateRangeCondition(const QVariantMap &rule);

    // The events that overlap the period the scheduled rule names (or, with "not", those
    // that do not); empty for a rule that names no period.
    static QList<JVItem> eventsInDateCondition(const QVariantMap &rule, const ItemArray &events);

    // The same on positions in `events`.
    static Selection selectMatchingText(const QVariantMap &rule, const ItemArray &events,
                                        const Selection &input);
    static Selection selectInDateCondition(const QVariantMap &rule, const ItemArray &events,
                                           const Selection &input);

    // Whether a date lies strictly within six months either side of the event fetch's anchor.
    static bool isWithinEventSpan(const QDateTime &date);

    // The events of a list with a date-range condition, for the current day. None for a list
    // without one, before today is known, or while today lies outside the fetched events; in
    // that last case the fetch moves to today (once the running event fetch has finished).
    static std::optional<QList<JVItem>> scheduledEventsForList(const List &list);

    // The list's events that overlap the period a view shows from `start`: one day plus
    // `days` more (view 1), a week (2), five weeks with "next5Weeks" or else a month (3).
    // None for view 0, and when the period reaches outside the fetched events, in which case
    // the fetch moves to the period (once the running event fetch has finished).
    static std::optional<QList<JVItem>> eventsForWindow(int view, const QDateTime &start,
                                                        const List &list, int days);
};

} // namespace jv
