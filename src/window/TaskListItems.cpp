// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskListItems.h"

#include "model/JVItem.h"
#include "platform/ParallelParts.h"

#include <algorithm>

namespace jv {

// A list of 10,000 tasks is shown on every switch and refresh. Sharing the store's array spares
// copying (and later destroying) every item. A copy is mostly waiting for the memory of each
// item's texts, so a long one runs in a few parts side by side; the references point into
// arrays nobody changes meanwhile (the caller waits for the parts on the main thread).
QList<JVItem> TaskListItems::itemsOf(const ItemRefs &refs, const QList<JVItem> &source)
{
    const qsizetype count = refs.size();
    if (count == source.size()) {
        const JVItem *first = source.constData();
        qsizetype i = 0;
        while (i < count && refs.at(i) == first + i)
            ++i;
        if (i == count)
            return source;
    }
    constexpr qsizetype kPartSize = 1024;
    constexpr int kMostParts = 4;
    if (count < 2 * kPartSize)
        return copiesOf(refs);
    QList<JVItem> items(count);
    JVItem *out = items.data();
    const JVItem *const *in = refs.constData();
    ParallelParts::run(count, kPartSize, kMostParts,
                       [out, in](int, qsizetype begin, qsizetype end) {
                           for (qsizetype i = begin; i < end; ++i)
                               out[i] = *in[i];
                       });
    return items;
}

QList<JVItem> TaskListItems::listItemsOf(const QList<JVItem> &items)
{
    const auto counted = [](const JVItem &item) { return item.isTask && !item.isFutureRecurring; };
    if (std::all_of(items.cbegin(), items.cend(), counted))
        return items;
    QList<JVItem> listItems;
    for (const JVItem &item : items) {
        if (counted(item))
            listItems.append(item);
    }
    return listItems;
}

QList<JVItem> ShownItems::allItemsOf(const ViewSections &cut, const QList<JVItem> &tasks)
{
    // The kept cut's arrays are alive, so no other array's element shares an address with
    // theirs: equal references are the same items.
    if (m_kept && m_kept->cut.itemsArray == cut.itemsArray) {
        QList<JVItem> items = m_kept->allItems;
        m_kept->cut = cut;
        return items;
    }
    m_kept.reset();
    QList<JVItem> items = TaskListItems::itemsOf(cut.itemsArray, tasks);
    m_kept = Kept{cut, items, {}, {}, false};
    return items;
}

QList<JVItem> ShownItems::listItemsOf(const QList<JVItem> &shown)
{
    if (m_kept && m_kept->hasListItems && m_kept->shown.isSharedWith(shown) &&
        m_kept->shown.constData() == shown.constData() && m_kept->shown.size() == shown.size())
        return m_kept->listItems;
    QList<JVItem> listItems = TaskListItems::listItemsOf(shown);
    if (m_kept) {
        m_kept->shown = shown;
        m_kept->listItems = listItems;
        m_kept->hasListItems = true;
    }
    return listItems;
}

void ShownItems::keepOnlyFor(const QList<JVItem> &tasks)
{
    if (m_kept && !m_kept->cut.madeFrom(tasks))
        m_kept.reset();
}

} // namespace jv
