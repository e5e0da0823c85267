// SPDX-License-Identifier: GPL-3.0-or-later

#include "JVMainEx.h"

#include "ComputeDates.h"
#include "ComputeServices.h"
#include "EventConditions.h"
#include "ListFilter.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/List.h"
#include "model/SettingsKeys.h"

#include <memory>

namespace jv {

namespace {

using namespace ComputeDates;

// A Boolean of the badge settings; a missing or mistyped value takes `absent`.
bool badgeFlag(const QVariantMap &settings, const char *key, bool absent)
{
    // The type is tested before the value is read, so a stored number or text is not converted: it
    // takes `absent` like a missing key.
    const QVariant value = settings.value(QLatin1String(key));
    return value.typeId() == QMetaType::Bool ? value.toBool() : absent;
}

// A stored identifier must match a list, whatever that list's type, and nothing else is tried when
// none matches. Without an identifier the first list that has a type and is neither a folder nor
// blank is taken. An empty result tells the callers that there are no tasks to count.
std::optional<List> badgeList(const QVariantMap &settings)
{
    const QVariant stored = settings.value(QStringLiteral("listIdentifier"));
    const QString identifier = SettingsValue::isText(stored) ? stored.toString() : QString();
    const QList<List> lists = ComputeServices::shared().listsArray();
    for (const List &list : lists) {
        if (identifier.isEmpty()) {
            if (list.type && list.type != ListType::Folder && list.type != ListType::Blank)
                return list;
        } else if (list.identifier == identifier) {
            return list;
        }
    }
    return std::nullopt;
}

struct Count
{
    // Can exceed the number of identifiers, because events add to the total alone.
    int total = 0;
    QStringList identifiers;
};

// The open tasks of the list: neither completed nor future occurrences.
QList<JVItem> openTasks(List list)
{
    const QList<JVItem> tasks =
        ListFilter::tasksForList(list, ComputeServices::shared().tasksArray(), true);
    QList<JVItem> open;
    for (const JVItem &task : tasks) {
        if (!task.isCompleted && !task.isFutureRecurring)
            open.append(task);
    }
    return open;
}

void handOver(const Count &count)
{
    ComputeServices::shared().applyAppIconBadge(count.total, count.identifiers);
}

// The state one date-mode count shares with the event counter's report.
struct DateModeCount
{
    Count count;
    bool eventsDone = false;
    bool tasksDone = false;
    bool handedOver = false;

    // Acts on the first call and ignores later ones, so both the event report and the end of the
    // task count may call it.
    void handOverOnce()
    {
        if (handedOver)
            return;
        handedOver = true;
        handOver(count);
    }
};

void dateMode(const QVariantMap &settings, const QDateTime &referenceTime)
{
    ComputeServices &services = ComputeServices::shared();
    // Shared ownership keeps the state alive for the callback even if the service holds on to it
    // after this function returns.
    auto state = std::make_shared<DateModeCount>();

    const bool timed = badgeFlag(settings, "includeEvents", false);
    const QVariant allDayValue = settings.value(QStringLiteral("includeEventsAllDay"));
    const bool allDaySet = allDayValue.typeId() == QMetaType::Bool;
    const bool allDay = allDaySet && allDayValue.toBool();
    // Comes down to asking when timed or all-day events are wanted: a missing or mistyped all-day
    // setting leaves `allDay` false, so `timed` alone decides then.
    if ((!allDaySet && timed) || (allDaySet && (timed || allDay))) {
        services.countEventsForDay(referenceTime, timed, allDay, [state](int events) {
            if (state->handedOver)
                return;
            state->count.total += events;
            state->eventsDone = true;
            if (state->tasksDone)
                state->handOverOnce();
        });
        // No report means no event calendar to ask: the tasks alone decide, rather than
        // leaving the badge with a stale number.
        state->eventsDone = true;
    } else {
        state->eventsDone = true;
    }

    const std::optional<List> list = badgeList(settings);
    // Without a list no task can be counted, but the badge still needs a number, so the total
    // reached here goes out.
    if (!list) {
        state->handOverOnce();
        return;
    }
    const bool includeUndated = badgeFlag(settings, "includeUndated", false);
    const bool includeTodayNoTime = badgeFlag(settings, "includeTodayNoTime", true);
    const bool includeToday = badgeFlag(settings, "includeToday", false);
    const QDateTime dayStart = startOfDay(referenceTime);
    const QDateTime nextDay = addDays(dayStart, 1);
    if (nextDay.isValid()) {
        const qint64 S = seconds(dayStart);
        const qint64 N = seconds(nextDay);
        const qint64 T = seconds(referenceTime);
        for (const JVItem &task : openTasks(*list)) {
            bool counts = false;
            // Zero means no due date and is settled first, since as a number it would pass for
            // long overdue. Otherwise, with a reference time of 15:00, a task due today at 18:00
            // fails `<= T` but passes `< N`, so it counts only with `includeToday`; one due
            // yesterday passes either test. A due time equal to the start of the day is taken as
            // today without a time and needs `includeTodayNoTime` as well.
            if (task.dueDateInt == 0)
                counts = includeUndated;
            else
                counts = (includeToday ? task.dueDateInt < N : task.dueDateInt <= T) &&
                         (includeTodayNoTime || task.dueDateInt != S);
            if (counts) {
                ++state->count.total;
                state->count.identifiers.append(task.identifier);
            }
        }
    }
    state->tasksDone = true;
    if (state->eventsDone)
        state->handOverOnce();
}

} // namespace

void JVMainEx::appIconBadgeCount(const QDateTime &referenceTime)
{
    const QVariantMap settings = JVUser::shared().dictionary(SettingsKey::v3AppIconBadge);
    // The first mode that applies wins: off, day of the month, all items or all tasks, and the
    // date mode when none of these is set. A missing `appIconBadge` counts as on.
    if (!badgeFlag(settings, "appIconBadge", true)) {
        handOver({});
        return;
    }
    if (badgeFlag(settings, "isDate", false)) {
        handOver({referenceTime.toLocalTime().date().day(), {}});
        return;
    }
    const bool allItems = badgeFlag(settings, "isAllItems", false);
    if (allItems || badgeFlag(settings, "isAllTasks", false)) {
        const std::optional<List> list = badgeList(settings);
        if (!list) {
            handOver({});
            return;
        }
        Count count;
        // Events join only in the all-items mode and when the list shows calendars; an unset
        // `showCalendars` counts as no.
        if (allItems && list->showCalendars.value_or(false)) {
            const qint64 now = nowSeconds();
            if (const std::optional<QList<JVItem>> events =
                    EventConditions::scheduledEventsForList(*list)) {
                for (const JVItem &event : *events) {
                    if (event.dueDateInt > now)
                        ++count.total;
                }
            }
        }
        for (const JVItem &task : openTasks(*list)) {
            ++count.total;
            count.identifiers.append(task.identifier);
        }
        handOver(count);
        return;
    }
    dateMode(settings, referenceTime);
}

void JVMainEx::firstUpcomingDueDate()
{
    ComputeServices &services = ComputeServices::shared();
    const std::optional<QDateTime> today = services.today();
    if (!today)
        return;
    const QDateTime tomorrow = addDays(*today, 1);
    if (!tomorrow.isValid())
        return;
    const qint64 now = nowSeconds();
    // Starts as the exclusive upper bound, not as a result, which is why `found` has to record
    // whether a task lowered it.
    qint64 best = seconds(tomorrow);
    bool found = false;
    // Both moments count: a task that starts at 15:00 and falls due at 18:00 moves at both.
    auto consider = [&](qint64 moment) {
        if (moment != 0 && now < moment && moment < best) {
            best = moment;
            found = true;
        }
    };
    const ItemArray tasks = services.tasksArray();
    for (const JVItem &task : tasks) {
        if (task.isCompleted || task.dueDateInt == 0)
            continue;
        // With a start at 15:00 and a due time of 18:00, a run at 14:00 settles on 15:00 and a run
        // at 16:00 on 18:00.
        consider(task.startDateInt);
        consider(task.dueDateInt);
    }
    // When no moment is left today, the stored date and the armed timer stay as they are.
    if (!found)
        return;
    const QDateTime moment = dateOf(best);
    JVUser &user = JVUser::shared();
    const QVariant stored = user.object(SettingsKey::firstUpcomingDate);
    const bool alreadyStored =
        stored.typeId() == QMetaType::QDateTime && stored.toDateTime() == moment;
    // The same moment again arms no second timer, but a moment stored by an earlier run of
    // the program has no timer yet: without one the task would fall due unseen.
    if (alreadyStored && services.armedDueDate() == moment)
        return;
    if (!alreadyStored)
        user.setValue(SettingsKey::firstUpcomingDate, moment);
    services.setArmedDueDate(moment);
    services.startDueDateTimer(moment);
}

} // namespace jv
