// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ListComputationServices.h"

#include "model/ServiceRegistry.h"

namespace jv {

namespace {

// Gives the item store one process-wide place to ask for a list's tasks and counts. shared() and
// install() both go through the single registry held here, which is built on the first call. The
// default implementation filters the items in one pass and then derives the counts from that
// result.
ServiceRegistry<ListComputationServices, DefaultListComputationServices> &registry()
{
    static ServiceRegistry<ListComputationServices, DefaultListComputationServices> instance(
        "jv.itemstore", "ListComputationServices");
    return instance;
}

} // namespace

ListComputationServices &ListComputationServices::shared()
{
    return registry().get();
}

void ListComputationServices::install(std::shared_ptr<ListComputationServices> services)
{
    registry().install(std::move(services));
}

void ListComputationServices::updateCounts(List &list, const QList<JVItem> &listItems)
{
    int open = 0;
    int completed = 0;
    for (const JVItem &item : listItems) {
        // Tested before completion, so a future occurrence enters neither count: five items with
        // one future and one completed give 3 and 1.
        if (item.isFutureRecurring)
            continue;
        if (item.isCompleted)
            ++completed;
        else
            ++open;
    }
    list.count = open;
    list.completedCount = completed;
}

bool ListComputationServices::countsFollowFromEachTask(const List &) const
{
    return false;
}

std::optional<QList<qsizetype>> ListComputationServices::positionsForList(List &, const ItemArray &,
                                                                          bool) const
{
    return std::nullopt;
}

bool DefaultListComputationServices::countsFollowFromEachTask(const List &list) const
{
    // Here an item's membership and its count depend on that item alone.
    return list.type == ListType::All || list.type == ListType::Single;
}

QList<JVItem> DefaultListComputationServices::tasksForList(List &list, const ItemArray &items,
                                                           bool updateCounts) const
{
    QList<JVItem> result;
    if (list.type == ListType::All) {
        result = items.toList();
    } else if (list.type == ListType::Single && list.identifier) {
        for (const JVItem &item : items) {
            if (item.calendarJVIdentifier == *list.identifier)
                result.append(item);
        }
    }
    // Other list types, or a Single list without identifier, arrive with an empty result, so both
    // counts become 0. The class name is needed because the parameter hides the function.
    if (updateCounts)
        ListComputationServices::updateCounts(list, result);
    return result;
}

} // namespace jv
