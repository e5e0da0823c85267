// SPDX-License-Identifier: GPL-3.0-or-later

#include "ListFilter.h"

#include "ComputeDates.h"
#include "ComputeServices.h"
#include "ComputeTypes.h"
#include "ConditionGroups.h"
#include "TaskRules.h"
#include "model/List.h"
#include "model/ModelUtils.h"

#include <QSet>

#include <algorithm>

namespace jv {

namespace {

// Finds which tasks a list shows by narrowing a selection of positions in the unchanged item
// array, so tasks are copied out only once, in `tasksForList`. Membership in reminder lists comes
// first. A `NewFilter` list then goes through its rules and is put in identifier order; other
// types go through their built-in selection and then the older text and priority fields. Each of
// these steps takes the positions left by the one before. The counts, when asked for, are taken
// from the final selection and written into the caller's list.
template<class Test>
Selection select(const ItemArray &items, const Selection &positions, Test test)
{
    Selection result;
    for (qsizetype position : positions) {
        if (test(items.at(position)))
            result.append(position);
    }
    return result;
}

Selection membership(const List &list, const ItemArray &items)
{
    const Selection all = allPositions(items.size());
    // A single list without an identifier is not narrowed, nor is one of another type without
    // `reminderCalendars`.
    if (list.type == ListType::Single) {
        if (!list.identifier)
            return all;
        return select(items, all, [&](const JVItem &item) {
            return item.calendarJVIdentifier == *list.identifier;
        });
    }
    if (!list.reminderCalendars)
        return all;
    const QSet<QString> named(list.reminderCalendars->cbegin(), list.reminderCalendars->cend());
    // An empty set of names is settled before the set test in both modes: excluding gives no
    // tasks, including gives all of them. The test alone would give the reverse.
    if (list.excludeLists) {
        if (named.isEmpty())
            return {};
        return select(items, all, [&](const JVItem &item) {
            return !named.contains(item.calendarJVIdentifier);
        });
    }
    if (named.isEmpty())
        return all;
    return select(items, all,
                  [&](const JVItem &item) { return named.contains(item.calendarJVIdentifier); });
}

Selection ruleTasks(const List &list, const ItemArray &items, const Selection &base)
{
    if (list.filters.isEmpty())
        return base;
    // A lone rule needs no combining. With several, `ConditionGroups` decides how they join and
    // calls back with the positions on which a rule is to run.
    if (list.filters.size() == 1)
        return TaskRules::select(list.filters.first(), items, base);
    return ConditionGroups::evaluate(list.filters, base,
                                     [&](const QVariantMap &rule, const Selection &positions) {
                                         return TaskRules::select(rule, items, positions);
                                     });
}

Selection builtInSelection(const List &list, const ItemArray &items, const Selection &base)
{
    // A list without a type counts as `Default` and, like the types not named here, keeps its
    // whole membership.
    switch (list.type.value_or(ListType::Default)) {
    case ListType::Overdue: {
        const std::optional<QDateTime> today = ComputeServices::shared().today();
        if (!today)
            return {};
        const qint64 start = ComputeDates::seconds(*today);
        const qint64 now = ComputeDates::nowSeconds();
        // A due date equal to the start of today is not overdue although it lies before now: at
        // 14:00, a task due at 09:00 today is kept and one due at 00:00 is not. Zero stands for no
        // due date.
        return select(items, base, [&](const JVItem &t) {
            return !t.isCompleted && t.dueDateInt != 0 && t.dueDateInt < now &&
                   t.dueDateInt != start;
        });
    }
    case ListType::Recurring:
        return select(items, base, [](const JVItem &t) { return t.hasRecurrenceRules; });
    case ListType::Undated:
        return select(items, base, [](const JVItem &t) { return t.dueDateInt == 0; });
    case ListType::Scheduled:
        return select(items, base, [](const JVItem &t) { return t.dueDateInt != 0; });
    case ListType::Location:
        return select(items, base, [](const JVItem &t) { return !t.locationTitle.isEmpty(); });
    case ListType::Recent: {
        Selection recent = select(
            items, base, [](const JVItem &t) { return !t.isCompleted && !t.isFutureRecurring; });
        // Newest first; tasks created at the same instant keep the order they came in.
        // `olderFields` preserves this order, so it is the one the caller gets.
        std::stable_sort(recent.begin(), recent.end(), [&](qsizetype a, qsizetype b) {
            return items.at(a).creationDate > items.at(b).creationDate;
        });
        // The size is tested first because `resize` also grows: with 4 tasks it would append six
        // zeros, each read as the position of the first item.
        if (recent.size() > 10)
            recent.resize(10);
        return recent;
    }
    case ListType::Alert:
        return select(items, base, [](const JVItem &t) { return t.hasTimeAlarm; });
    default:
        return base;
    }
}

bool matchesText(const JVItem &item, const QString &text)
{
    return containsIgnoringCase(item.title, text) || containsIgnoringCase(item.notes, text);
}

Selection olderFields(const List &list, const ItemArray &items, Selection tasks)
{
    const bool isOr = list.isOr.value_or(false);
    // An absent array leaves the tasks alone, but a present, empty one joined by OR keeps none,
    // since no text can match. Joined by AND, an empty array keeps them all.
    if (list.includedStringArray) {
        const QStringList &texts = *list.includedStringArray;
        if (isOr) {
            tasks = select(items, tasks, [&](const JVItem &item) {
                return std::any_of(texts.cbegin(), texts.cend(),
                                   [&](const QString &text) { return matchesText(item, text); });
            });
        } else {
            // Each pass narrows the last, so a task must hold every text, though one may be in its
            // title and another in its notes.
            for (const QString &text : texts)
                tasks = select(items, tasks,
                               [&](const JVItem &item) { return matchesText(item, text); });
        }
    }
    // A task that holds any excluded text is left out, joined by OR or not: showing a task
    // the user excluded by name would be the surprise.
    if (list.excludedStringArray) {
        for (const QString &text : *list.excludedStringArray)
            tasks =
                select(items, tasks, [&](const JVItem &item) { return !matchesText(item, text); });
    }
    if (list.priorityStringArray) {
        const QSet<QString> priorities(list.priorityStringArray->cbegin(),
                                       list.priorityStringArray->cend());
        // Priorities are compared as decimal text: "5" matches priority 5, "05" does not. An empty
        // array keeps no task.
        tasks = select(items, tasks, [&](const JVItem &item) {
            return priorities.contains(QString::number(item.priority));
        });
    }
    return tasks;
}

void setCounts(List &list, const ItemArray &items, const Selection &picked)
{
    int open = 0;
    int completed = 0;
    for (const qsizetype position : picked) {
        const JVItem &task = items.at(position);
        // Skipped tasks stay in the selection, so the two counts may add up to less than its size:
        // 5 tasks with 1 future occurrence give counts that sum to 4.
        if (task.isFutureRecurring)
            continue;
        if (task.isCompleted)
            ++completed;
        else
            ++open;
    }
    list.count = open;
    list.completedCount = completed;
}

} // namespace

QList<qsizetype> ListFilter::positionsForList(List &list, const ItemArray &items, bool updateCounts)
{
    const Selection base = membership(list, items);
    Selection picked;
    if (list.type == ListType::NewFilter) {
        picked = ruleTasks(list, items, base);
        // This replaces any order the rules gave: a recent rule decides which tasks are shown, not
        // that the newest comes first. Items that share an identifier stay in their earlier order.
        std::stable_sort(picked.begin(), picked.end(), [&](qsizetype a, qsizetype b) {
            return items.at(a).identifier < items.at(b).identifier;
        });
    } else {
        picked = olderFields(list, items, builtInSelection(list, items, base));
    }
    if (updateCounts)
        setCounts(list, items, picked);
    return picked;
}

QList<JVItem> ListFilter::tasksForList(List &list, const ItemArray &items, bool updateCounts)
{
    return itemsAt(items, positionsForList(list, items, updateCounts));
}

QList<JVItem> ListFilter::tasksForList(const List &list, const ItemArray &items)
{
    // The other overload takes a list it may write counts to, so a constant list is passed as a
    // copy, with counting off.
    List copy = list;
    return tasksForList(copy, items, false);
}

} // namespace jv
