// SPDX-License-Identifier: GPL-3.0-or-later

#include "ComputeTypes.h"

#include <numeric>

namespace jv {

Selection allPositions(qsizetype size)
{
    Selection positions(size);
    std::iota(positions.begin(), positions.end(), qsizetype(0));
    return positions;
}

QList<JVItem> itemsAt(const ItemArray &items, const Selection &positions)
{
    QList<JVItem> result;
    result.reserve(positions.size());
    for (qsizetype position : positions)
        result.append(items.at(position));
    return result;
}

bool sameFields(const JVItem &a, const JVItem &b)
{
    return a.isEqual(&b) && a.creationDate == b.creationDate &&
           a.modifiedDateInt == b.modifiedDateInt && a.remindersTags == b.remindersTags &&
           a.isFutureRecurring == b.isFutureRecurring;
}

bool sameItems(const QList<JVItem> &a, const QList<JVItem> &b)
{
    if (a.size() != b.size())
        return false;
    if (a.isSharedWith(b))
        return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!sameFields(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

ItemRefs refsOf(const QList<JVItem> &items)
{
    ItemRefs refs;
    refs.reserve(items.size());
    for (const JVItem &item : items)
        refs.append(&item);
    return refs;
}

QList<JVItem> copiesOf(const ItemRefs &refs)
{
    QList<JVItem> items;
    items.reserve(refs.size());
    for (const JVItem *item : refs)
        items.append(*item);
    return items;
}

Sections SectionRefs::copies() const
{
    Sections result;
    result.sortedSections = sortedSections;
    result.sortedSectionsWithDate = sortedSectionsWithDate;
    result.sections.reserve(sections.size());
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
        result.sections.insert(it.key(), copiesOf(it.value()));
    return result;
}

} // namespace jv
