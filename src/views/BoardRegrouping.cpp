// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardRegrouping.h"

#include <algorithm>

namespace jv {

int BoardRegrouping::moveTarget(int from, int r)
{
    return r < 0 || from > r ? r + 1 : r;
}

QList<BoardRegrouping::Step> BoardRegrouping::moveRows(QList<int> &order, const QList<int> &dropped,
                                                       int r)
{
    QList<Step> steps;
    for (int original : dropped) {
        const int from = int(order.indexOf(original));
        if (from < 0)
            continue;
        const int to = std::clamp(moveTarget(from, r), 0, int(order.size()) - 1);
        order.move(from, to);
        steps.append({from, to});
    }
    return steps;
}

std::optional<BoardRegrouping::CardMove>
BoardRegrouping::cardMoveUp(int count, const QList<int> &selectedTableRows,
                            const QList<int> &selectedCardRows)
{
    if (count <= 0 || selectedTableRows.contains(0))
        return std::nullopt;
    CardMove move;
    for (int row = count - 1; row >= 0; --row) {
        if (selectedCardRows.contains(row))
            move.rows.append(row);
    }
    // The block lands after the row two above its top card, so the card just above it goes
    // below the block.
    move.position = move.rows.isEmpty() ? 0 : std::max(move.rows.last() - 2, -1);
    return move;
}

std::optional<BoardRegrouping::CardMove>
BoardRegrouping::cardMoveDown(int count, const QList<int> &selectedTableRows,
                              const QList<int> &selectedCardRows)
{
    if (count <= 0 || selectedTableRows.contains(count - 1))
        return std::nullopt;
    CardMove move;
    for (int row = 0; row < count; ++row) {
        if (selectedCardRows.contains(row))
            move.rows.append(row);
    }
    move.position = move.rows.isEmpty() ? 0 : std::min(move.rows.last() + 1, count - 1);
    return move;
}

qint64 BoardRegrouping::dateValue(const JVItem &item, bool timedFirst)
{
    if (item.isCompleted)
        return item.completionDateInt;
    if (timedFirst && item.isAllDay && item.dueDateInt != 0)
        return item.dueDateInt + 86400;
    return item.dueDateInt;
}

bool BoardRegrouping::hasSameTags(const JVItem &a, const JVItem &b, const SortContext &context)
{
    if (!context.hasList)
        return false;
    const auto carries = [&context](const JVItem &item, const QString &tag) {
        return item.notes.contains(tag) || item.title.contains(tag) ||
               (context.readRemindersTags && item.remindersTags.contains(tag));
    };
    for (const QString &tag : context.tags) {
        if (carries(a, tag) != carries(b, tag))
            return false;
    }
    return true;
}

bool BoardRegrouping::sameGroup(const JVItem &a, const JVItem &b, const SortContext &context)
{
    for (const QString &key : context.keys) {
        if (key == QLatin1String("dateA") || key == QLatin1String("dateB")) {
            if (dateValue(a, context.timedFirst) != dateValue(b, context.timedFirst))
                return false;
        } else if (key == QLatin1String("priority")) {
            if (a.priority != b.priority)
                return false;
        } else if (key == QLatin1String("listOrder")) {
            if (a.calendarJVIdentifier != b.calendarJVIdentifier)
                return false;
        } else if (key == QLatin1String("tag")) {
            if (!hasSameTags(a, b, context))
                return false;
        }
    }
    return true;
}

QList<QPair<int, qint64>> BoardRegrouping::manualSortValues(const QList<JVItem> &items,
                                                            const QList<qint64> &sorts, int taskRow,
                                                            const SortContext &context,
                                                            qint64 noSort)
{
    if (context.keys.isEmpty() || taskRow < 0 || taskRow >= items.size())
        return {};
    const JVItem &task = items.at(taskRow);
    QList<int> group;
    for (int row = 0; row < items.size(); ++row) {
        const JVItem &item = items.at(row);
        if (item.isTask && (row == taskRow || sameGroup(task, item, context)))
            group.append(row);
    }
    if (group.size() < 2)
        return {};
    qint64 base = noSort;
    for (int row : group) {
        const qint64 sort = sorts.value(row, noSort);
        if (sort != noSort)
            base = std::min(base, sort);
    }
    if (base == noSort)
        base = 0;
    QList<QPair<int, qint64>> values;
    QString previousList; // empty: nothing remembered yet
    for (int row : group) {
        const QString &list = items.at(row).calendarJVIdentifier;
        if (!previousList.isEmpty() && previousList != list) {
            base += 30;
            previousList = list;
        } else if (previousList.isEmpty()) {
            previousList = list;
        }
        values.append({row, base});
        ++base;
    }
    return values;
}

} // namespace jv
