// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"
#include "model/List.h"

#include <QList>

#include <memory>
#include <optional>

namespace jv {

// What the item store asks of the list computations: a list's tasks by its rules, and the
// first upcoming due date. The list computations install their implementation; until then
// the default one knows the plain lists only (a single reminder list and the list of all
// tasks) and arms no timer.
//
// `tasksForList` runs on the caller's thread, also on worker threads, and must not touch
// shared state other than the list it is given.
class ListComputationServices
{
public:
    virtual ~ListComputationServices() = default;

    static ListComputationServices &shared();
    // Installs the services for the whole process; nullptr restores the default ones.
    static void install(std::shared_ptr<ListComputationServices> services);

    // The items that belong to the list. With `updateCounts` it also sets the list's `count`
    // (items neither completed nor future occurrences) and `completedCount` (completed ones
    // among the rest).
    virtual QList<JVItem> tasksForList(List &list, const ItemArray &items,
                                       bool updateCounts) const = 0;
    // Where in `items` the items `tasksForList` gives lie, in its order, with the same counts;
    // nullopt when the implementation can only give the items themselves (the default).
    virtual std::optional<QList<qsizetype>> positionsForList(List &list, const ItemArray &items,
                                                             bool updateCounts) const;
    // Finds the earliest upcoming due date among the item store's tasks and arms the due-date
    // timer of the local notifications for it.
    virtual void firstUpcomingDueDate() = 0;
    // Whether the list's counts are sums over its tasks, each counted by itself alone (not by
    // the date or by other tasks), so that a change of some tasks changes the counts by what
    // `tasksForList` counts of them before and after. None unless an implementation says so.
    virtual bool countsFollowFromEachTask(const List &list) const;

protected:
    static void updateCounts(List &list, const QList<JVItem> &listItems);
};

class DefaultListComputationServices : public ListComputationServices
{
public:
    QList<JVItem> tasksForList(List &list, const ItemArray &items,
                               bool updateCounts) const override;
    void firstUpcomingDueDate() override {}
    // The list of all tasks and a single reminder list.
    bool countsFollowFromEachTask(const List &list) const override;
};

} // namespace jv
