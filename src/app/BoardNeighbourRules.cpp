// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardNeighbourRules.h"

#include "AppTaskEdits.h"

#include "itemstore/JVData.h"
#include "views/BoardColumnValue.h"
#include "window/TaskDropRules.h"

namespace jv {

// Forwards the board's drops to the task list's TaskDropRules, so both follow one set of rules,
// and passes the application's task edits to the calls that take them. The neighbour drops return
// a bool from those rules, while a drop on a column takes its value from the column's title and
// view.
bool BoardNeighbourRules::dropItemByPriority(const List &list, JVItem &item, const JVItem *before,
                                             const JVItem *after, const QString &columnTitle)
{
    return TaskDropRules::dropItemByPriority(appTaskEdits(), &list, item, before, after,
                                             columnTitle);
}

bool BoardNeighbourRules::dropItemByList(const List &list, JVItem &item, const JVItem *before,
                                         const JVItem *after, const QString &columnTitle)
{
    // The list rule returns a structure; only its stop flag fits this interface, and the rest is
    // dropped.
    return TaskDropRules::dropItemByList(appTaskEdits(), &list, item, before, after, columnTitle)
        .stop;
}

bool BoardNeighbourRules::dropItemByDate(const List &list, JVItem &item, const JVItem *before,
                                         const JVItem *after, bool descending)
{
    return TaskDropRules::dropItemByDate(
        appTaskEdits(), &list, item, {.above = before, .below = after, .descending = descending});
}

bool BoardNeighbourRules::dropItemByTag(const List &list, JVItem &item, const JVItem *before,
                                        const JVItem *after, const QString &columnTitle)
{
    return TaskDropRules::dropItemByTag(&list, item, before, after, columnTitle);
}

void ApplicationEditServices::dropItemOnBoardColumn(JVItem &item, const QString &columnTitle,
                                                    int view, const List &list)
{
    // The column value is worked out from the shared data at the time of the drop, then applied to
    // the item.
    BoardColumnValue::current(JVData::shared(), view, columnTitle)
        .applyTo(appTaskEdits(), item, list);
}

} // namespace jv
