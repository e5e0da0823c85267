// SPDX-License-Identifier: GPL-3.0-or-later

#include "FoundItemRules.h"

#include "platform/DateConversion.h"

namespace jv::FoundItemRules {

namespace {

constexpr int kListView = 0;
constexpr int kDayView = 1;
constexpr int kFirstBoard = 10;

void selectList(Plan &plan, const QString &key, const QString &value)
{
    plan.selectListKey = key;
    plan.selectListValue = value;
}

bool shows(const Context &context, const List &list)
{
    return context.listShowsEvent && context.listShowsEvent(list, context.item);
}

bool isCurrentPeriod(const Context &context, int view, const QDateTime &day)
{
    return context.showsCurrentPeriod && context.showsCurrentPeriod(view, day);
}

// An event outside the current list: the first list that shows every calendar, else the first
// that names the event's calendar and shows the event.
void chooseEventList(const Context &context, Plan &plan)
{
    if (!context.currentList || shows(context, *context.currentList))
        return;
    const List *found = nullptr;
    for (const List &list : context.lists) {
        if (list.showCalendars.value_or(false) && list.eventCalendars &&
            list.eventCalendars->isEmpty()) {
            found = &list;
            break;
        }
    }
    if (!found) {
        for (const List &list : context.lists) {
            if (list.showCalendars.value_or(false) && list.eventCalendars &&
                !list.eventCalendars->isEmpty() && shows(context, list)) {
                found = &list;
                break;
            }
        }
    }
    if (found && found->identifier)
        selectList(plan, QStringLiteral("listIdentifier"), *found->identifier);
}

Plan planEvent(const Context &context)
{
    Plan plan;
    chooseEventList(context, plan);
    int view = context.currentView;
    if (view >= kFirstBoard) {
        view = kDayView;
        plan.viewSwitch = ViewSwitch::ByNotice;
    } else if (view == kListView && context.hasModeControl) {
        view = kDayView;
        plan.viewSwitch = ViewSwitch::ByModeControl;
    }
    if (plan.viewSwitch != ViewSwitch::None)
        plan.newView = view;
    // An event without a start keeps the shown date.
    const QDateTime day = dayStart(context.item.startDateInt);
    if (day.isValid())
        plan.currentDate = day;
    // An event that already ended counts as done: it is shown only with completed items.
    const QDateTime end = fromReferenceSeconds(context.item.dueDateInt);
    if (day.isValid() && isCurrentPeriod(context, view, day) && end.isValid() &&
        end < context.now && !context.showCompleted)
        plan.completed = CompletedSwitch::TurnOn;
    plan.refreshItems = true;
    plan.selectLater = true;
    return plan;
}

void chooseTaskList(const Context &context, Plan &plan)
{
    if (context.currentListItems.contains(context.item))
        return;
    const int index = context.searchedListIndex;
    if (index >= 0 && index < context.lists.size()) {
        plan.consumeSearchedList = true;
        // The search prepared that list for its own result; a task it does not show (a
        // notification clicked later, a task opened by link) goes to its reminder list.
        const List &searched = context.lists.at(index);
        if (searched.identifier && context.listShowsTask &&
            context.listShowsTask(searched, context.item)) {
            selectList(plan, QStringLiteral("listIdentifier"), *searched.identifier);
            return;
        }
    }
    // Without a list of its own the item's reminder list shows it; an item of no list has
    // nothing to select.
    if (!context.item.calendarJVIdentifier.isEmpty())
        selectList(plan, QStringLiteral("identifier"), context.item.calendarJVIdentifier);
}

std::optional<QDateTime> taskTarget(const Context &context)
{
    const JVItem &item = context.item;
    if (item.isCompleted) {
        // A completed task without a completion date has no day to show.
        if (item.completionDateInt == 0)
            return std::nullopt;
        return fromReferenceSeconds(item.completionDateInt);
    }
    if (item.dueDateInt == 0)
        return std::nullopt;
    const QDateTime due = fromReferenceSeconds(item.dueDateInt);
    if (context.overdueNow && context.today && due < *context.today)
        return *context.today;
    return due;
}

Plan planTask(const Context &context)
{
    Plan plan;
    chooseTaskList(context, plan);
    const JVItem &item = context.item;
    const bool hideCompleted = item.isCompleted && !context.showCompleted;
    int view = context.currentView;
    if (view >= kFirstBoard) {
        if (!item.isCompleted) {
            // The board keeps its view; it selects the card.
            plan.selectLater = true;
            return plan;
        }
        view = kDayView;
        plan.viewSwitch = ViewSwitch::ByNotice;
        plan.newView = view;
    } else if (view == kListView) {
        if (hideCompleted)
            plan.completed = CompletedSwitch::Toggle;
        plan.selectLater = true;
        return plan;
    }
    const std::optional<QDateTime> target = taskTarget(context);
    if (!target) {
        // An undated task shows only in the list view.
        if (!context.hasModeControl)
            return plan;
        plan.viewSwitch = ViewSwitch::ByModeControl;
        plan.newView = kListView;
        if (hideCompleted)
            plan.completed = CompletedSwitch::Toggle;
        plan.selectLater = true;
        return plan;
    }
    const QDateTime day = target->toLocalTime().date().startOfDay();
    plan.currentDate = day;
    if (isCurrentPeriod(context, view, day) && hideCompleted)
        plan.completed = CompletedSwitch::TurnOn;
    plan.refreshItems = true;
    plan.selectLater = true;
    return plan;
}

} // namespace

QDateTime dayStart(qint64 referenceSeconds)
{
    return fromReferenceSeconds(referenceSeconds).toLocalTime().date().startOfDay();
}

Plan plan(const Context &context)
{
    return context.item.isTask ? planTask(context) : planEvent(context);
}

} // namespace jv::FoundItemRules
