// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskListItems.h"

#include "model/JVItem.h"
#include "platform/ParallelParts.h"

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
    ParallelParts::run(count, kPartSize, kMostParts, [out, in](int, qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            out[i] = *in[i];
    });
    return items;
}

} // namespace jv
