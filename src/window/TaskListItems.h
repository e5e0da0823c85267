// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "compute/ComputeTypes.h"

namespace jv {

// The item arrays the task list publishes for the shown list, made from the sections'
// references into the store's array without changing any item.
class TaskListItems
{
public:
    // The items the references point to, in their order. When they are the whole of `source`
    // in its own order the array is shared, not copied; a long list is otherwise copied in a
    // few parts at once.
    static QList<JVItem> itemsOf(const ItemRefs &refs, const QList<JVItem> &source);
};

} // namespace jv
