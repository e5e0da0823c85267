// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"
#include "model/List.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace jv {

class TaskEdits;

// The manual order ("Sort" in the per-item data) of tasks that tie on every other sort key of
// their list. After a task was moved by hand, the tasks of its section that tie with it get
// consecutive values in the order they now stand, from the smallest value the group had (0 when
// none had one), with a gap of 30 wherever two neighbours of the group belong to different
// reminder lists. Tasks outside the group keep their values; events never take part.
class TaskManualOrder
{
public:
    struct Assignment
    {
        int index = 0;   // into the section's items
        qint64 sort = 0; // the new "Sort"
        friend bool operator==(const Assignment &, const Assignment &) = default;
    };

    // The day an item ties on under a date key: the completion date of a completed task, else
    // the due date (an event's start), a day later for an all-day one when timed tasks go first.
    static qint64 dayValue(const JVItem &item, bool timedFirst);

    // The new values for the group of `moved` (an index into `items`) under `sortKeys`. The tag
    // key ties through `sameTags`; `currentSort` reads an item's stored value (`PerItemData::
    // kNoSort` when it has none). Empty when the group has fewer than two tasks.
    struct GroupRules
    {
        QStringList sortKeys{};
        bool timedFirst = false;
        std::function<bool(const JVItem &, const JVItem &)> sameTags{};
        std::function<qint64(const JVItem &)> currentSort{};
    };
    static QList<Assignment> assignments(const QList<JVItem> &items, int moved,
                                         const GroupRules &rules);

    // Computes and stores the values for the moved item of the section, flags the edit
    // transactions to sort again and uploads the per-item data; nothing for a group of one.
    static void saveManualSort(TaskEdits &edits, const QList<JVItem> &sectionItems, int moved,
                               const List &list);
};

} // namespace jv
