// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskManualOrder.h"

#include "TaskDropRules.h"

#include "actions/TaskEdits.h"
#include "itemstore/SyncWriterServices.h"
#include "model/ItemStoreServices.h"
#include "model/JVUser.h"
#include "model/PerItemData.h"
#include "model/SettingsKeys.h"

namespace jv {

// Works out and stores new manual sort numbers once a task has been moved within its section. The
// assignments method picks the tasks that tie with the moved one, with dayValue standing in for
// the date keys, and numbers them in the order they stand. It reads stored values and compares
// tags only through the functions in its rules, and writes nothing itself. saveManualSort fills in
// those rules, writes the numbers and starts the upload, so the items it is given must already be
// in their new order.
qint64 TaskManualOrder::dayValue(const JVItem &item, bool timedFirst)
{
    if (item.isTask && item.isCompleted)
        return item.completionDateInt;
    const qint64 value = item.isTask ? item.dueDateInt : item.startDateInt;
    // Zero means no date and is left alone, so undated tasks still tie with each other. Otherwise
    // 86400 seconds put an all-day item behind the timed ones of its day: with midnight at
    // 1000000, a 9:00 task has 1032400 and the all-day one 1086400.
    if (timedFirst && item.isAllDay && value != 0)
        return value + 86400;
    return value;
}

QList<TaskManualOrder::Assignment> TaskManualOrder::assignments(const QList<JVItem> &items,
                                                                int moved, const GroupRules &rules)
{
    const QStringList &sortKeys = rules.sortKeys;
    const bool timedFirst = rules.timedFirst;
    const std::function<bool(const JVItem &, const JVItem &)> &sameTags = rules.sameTags;
    const std::function<qint64(const JVItem &)> &currentSort = rules.currentSort;
    if (moved < 0 || moved >= items.size())
        return {};
    const JVItem &target = items.at(moved);
    // A key that is not named here does not separate two tasks.
    const auto ties = [&](const JVItem &other) {
        for (const QString &key : sortKeys) {
            if (key == QLatin1String("dateA") || key == QLatin1String("dateB")) {
                if (dayValue(target, timedFirst) != dayValue(other, timedFirst))
                    return false;
            } else if (key == QLatin1String("priority")) {
                if (target.priority != other.priority)
                    return false;
            } else if (key == QLatin1String("listOrder")) {
                if (target.calendarJVIdentifier != other.calendarJVIdentifier)
                    return false;
            } else if (key == QLatin1String("tag")) {
                // Without a comparison function no other task ties under the tag key.
                if (!sameTags || !sameTags(target, other))
                    return false;
            }
        }
        return true;
    };
    QList<int> group;
    for (int index = 0; index < items.size(); ++index) {
        const JVItem &item = items.at(index);
        if (!item.isTask)
            continue;
        // The moved task joins without being compared, since the tag test could fail even against
        // itself when no function is given.
        if (index == moved || ties(item))
            group.append(index);
    }
    if (group.size() < 2)
        return {};
    // The marker for "no value" doubles as the starting point of the minimum, which relies on it
    // being larger than the stored values. Negative values are passed over.
    qint64 base = PerItemData::kNoSort;
    for (const int index : std::as_const(group)) {
        const qint64 sort = currentSort ? currentSort(items.at(index)) : PerItemData::kNoSort;
        if (sort != PerItemData::kNoSort && sort >= 0)
            base = std::min(base, sort);
    }
    if (base == PerItemData::kNoSort)
        base = 0;
    QList<Assignment> result;
    QString lastList;
    for (const int index : std::as_const(group)) {
        const QString &list = items.at(index).calendarJVIdentifier;
        // With a base of 5 and lists A, A, B the values are 5, 6 and 37: the base is 7 after the
        // second task, and the change of list adds 30.
        if (!lastList.isEmpty() && list != lastList)
            base += 30;
        lastList = list;
        result.append({index, base});
        ++base;
    }
    return result;
}

void TaskManualOrder::saveManualSort(TaskEdits &edits, const QList<JVItem> &sectionItems, int moved,
                                     const List &list)
{
    const QList<Assignment> values = assignments(
        sectionItems, moved,
        {.sortKeys = sortKeysForList(&list),
         .timedFirst = JVUser::shared().boolValue(SettingsKey::timedFirst),
         .sameTags = [&list](const JVItem &a,
                             const JVItem &b) { return TaskDropRules::haveSameTags(&list, a, b); },
         .currentSort = [](const JVItem &item) { return PerItemData::sort(item); }});
    if (values.isEmpty())
        return;
    edits.setNonActionItemChanged(true);
    // Each index counts into the same sectionItems the values were computed from.
    for (const Assignment &assignment : values)
        PerItemData::saveSort(sectionItems.at(assignment.index), assignment.sort);
    // One upload for the whole group, after the last value is saved.
    SyncWriterServices::shared().uploadTasks();
}

} // namespace jv
