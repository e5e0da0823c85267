// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "compute/ComputeTypes.h"
#include "compute/JVDBCalculate.h"

#include <optional>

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

    // The items the list counts as its own: tasks less future occurrences of repeating ones.
    // A list of such tasks alone is shared, not copied.
    static QList<JVItem> listItemsOf(const QList<JVItem> &items);
};

// The arrays the last cut of one view published, kept so that the next cut of the same items
// (a refresh that changed nothing, a switch back to the view) publishes the same arrays again
// instead of copying every item and comparing the copies. The kept cut holds the arrays its
// references point into, so a reference equal to one of them is the same element of the same
// array, which nobody changes while it is shared.
class ShownItems
{
public:
    // The last cut, for `ViewSectionOptions::previous`; null when none is kept.
    const ViewSections *lastCut() const { return m_kept ? &m_kept->cut : nullptr; }

    // The items of `cut`'s references in order (as `TaskListItems::itemsOf` from `tasks`);
    // `cut` is kept for the next call.
    QList<JVItem> allItemsOf(const ViewSections &cut, const QList<JVItem> &tasks);
    // The list's own items of `shown` (as `TaskListItems::listItemsOf`), the last array again
    // when `shown` is the array last given.
    QList<JVItem> listItemsOf(const QList<JVItem> &shown);

    // Drops what is kept unless its cut was made from `tasks` (so that no older array of the
    // store lives on for a view not shown).
    void keepOnlyFor(const QList<JVItem> &tasks);
    void forget() { m_kept.reset(); }

private:
    struct Kept
    {
        ViewSections cut;
        QList<JVItem> allItems;
        QList<JVItem> shown;
        QList<JVItem> listItems;
        bool hasListItems = false;
    };
    std::optional<Kept> m_kept;
};

} // namespace jv
