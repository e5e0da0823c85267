// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QList>

namespace jv {

class List;

// The tasks one list shows: its reminder-list membership, then its kind (the rules of a
// smart list, or the built-in selection of the older list types), then the older text and
// priority fields. Never adds an item that was not given.
class ListFilter
{
public:
    // With `updateCounts` the list's `count` (open) and `completedCount` are set from the
    // result, future occurrences of repeating tasks left out of both.
    static QList<JVItem> tasksForList(List &list, const ItemArray &items, bool updateCounts);
    static QList<JVItem> tasksForList(const List &list, const ItemArray &items);
    // Where those tasks lie in `items`, in the order `tasksForList` gives them; the counts as
    // there.
    static QList<qsizetype> positionsForList(List &list, const ItemArray &items, bool updateCounts);
};

} // namespace jv
