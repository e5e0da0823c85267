// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QDateTime>
#include <QList>
#include <QRandomGenerator>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace jv {

// The groups the Today page's stages show, computed from the store's tasks, "now" and the
// Today settings, without widgets: the overdue tasks, today's tasks (followed by the overdue
// ones), the undated suggestions and the offered templates; the day list built from the plan;
// the text lines of today's events; and the date arithmetic that moves a task to another day.
class TodayGroups
{
public:
    // Open tasks due before the start of today, by due date (ties in store order); copies.
    QList<JVItem> overdueItems;
    // Open tasks due on today's calendar day, by due date, then `overdueItems`.
    QList<JVItem> todayItems;
    // How many of `todayItems` are today's own (the rest are the overdue copies).
    qsizetype todayOwnCount = 0;
    // The undated tasks of the suggestions list, in its order (completed ones included until
    // `pickSuggestions` prunes them).
    QList<JVItem> randomTargetItems;
    // The template records offered (all of "templates", or those whose title "todayTemplates"
    // names, in their stored order).
    QList<QVariantMap> templates;

    // `all`: the tasks of the Today list (or every task); `suggestionSource`: those of the
    // suggestions list (or every task); `storedTemplates` the shared "templates",
    // `offeredTitles` the shared "todayTemplates".
    static TodayGroups compute(const QList<JVItem> &all, const QList<JVItem> &suggestionSource,
                               const QDateTime &now, const QVariant &storedTemplates,
                               const QVariant &offeredTitles);

    // Drops completed and planned candidates from `randomTargetItems`, then shows all of them
    // when fewer than eight remain, else seven distinct ones drawn at random.
    QList<JVItem> pickSuggestions(const QStringList &planned, QRandomGenerator &random);

    // The day list: the planned tasks (by stable identifier, in plan order) that are open and
    // due before tomorrow or undated; `lookup` finds a task by its stable identifier.
    static QList<JVItem> dayItems(const QStringList &plan,
                                  const std::function<const JVItem *(const QString &)> &lookup,
                                  const QDateTime &now);

    // One line of today's events: the time text (empty for an all-day event) and the title.
    struct EventLine
    {
        QString time;
        QString title;
    };
    // Events that touch today ([start of today, start of tomorrow)), by end, with their times.
    static QList<EventLine> eventLines(const QList<JVItem> &events, const QDateTime &now);

    // `date` moved onto `day`, keeping its time of day in the local zone (a time the clocks
    // skip lands after the gap).
    static QDateTime onDay(const QDateTime &date, const QDate &day);
    // "Move to Tomorrow": a dated task keeps its time of day on tomorrow; an undated one is due
    // at the start of tomorrow.
    static QDateTime tomorrowTarget(const JVItem &task, const QDateTime &now);

    // Reorders `items` as the drop of the rows at `positions` (day-list positions, in drag
    // order) above day-list position `dropPosition` asks; false (nothing changes) when the
    // drop names no place of the list or no dragged position is a valid one.
    template<typename T>
    static bool reorder(QList<T> &items, const QList<int> &positions, int dropPosition);
};

template<typename T>
bool TodayGroups::reorder(QList<T> &items, const QList<int> &positions, int dropPosition)
{
    const int count = int(items.size());
    if (dropPosition < 0 || dropPosition > count)
        return false;
    QList<int> valid;
    for (const int position : positions) {
        if (position >= 0 && position < count && !valid.contains(position))
            valid << position;
    }
    if (valid.isEmpty())
        return false;
    // Each dragged row is found by what it held, so earlier moves cannot make a later
    // position point at another row.
    QList<qsizetype> order;
    for (qsizetype i = 0; i < count; ++i)
        order << i;
    int after = 0;
    for (const int position : std::as_const(valid)) {
        const qsizetype from = order.indexOf(position);
        if (position < dropPosition) {
            // Rows taken from above the drop point close up; each lands just above it.
            order.move(from, std::clamp<qsizetype>(dropPosition - 1, 0, count - 1));
        } else {
            order.move(from, std::clamp<qsizetype>(dropPosition + after, 0, count - 1));
            ++after;
        }
    }
    QList<T> reordered;
    reordered.reserve(count);
    for (const qsizetype index : std::as_const(order))
        reordered << items.at(index);
    items = reordered;
    return true;
}

} // namespace jv
