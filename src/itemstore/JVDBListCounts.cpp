// SPDX-License-Identifier: GPL-3.0-or-later

// The tasks of each list, cached per list as places in the published tasks, and the recount
// of every list's counts.

#include "itemstore/EditTransactionServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/ListComputationServices.h"
#include "itemstore/SortDescriptors.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/DelayedPerform.h"

#include <QPointer>
#include <QThreadPool>

namespace jv {

QList<JVItem> JVDB::ListTasks::items() const
{
    if (!positions)
        return from.toList();
    QList<JVItem> tasks;
    tasks.reserve(positions->size());
    for (const qsizetype position : *positions)
        tasks.append(from.at(position));
    return tasks;
}

QList<JVItem> JVDB::readyItems(const QString &identifier, const ListTasks &cached)
{
    const auto same = [&cached](const ListTasks &source) {
        if (!source.from.isSharedWith(cached.from) ||
            source.positions.has_value() != cached.positions.has_value())
            return false;
        return !cached.positions || source.positions->isSharedWith(*cached.positions);
    };
    for (qsizetype i = 0; i < m_readyListTasks.size(); ++i) {
        if (m_readyListTasks.at(i).identifier != identifier)
            continue;
        if (same(m_readyListTasks.at(i).source)) {
            m_readyListTasks.move(i, 0);
            return m_readyListTasks.constFirst().items;
        }
        m_readyListTasks.removeAt(i);
        break;
    }
    constexpr qsizetype kReadyLists = 2;
    m_readyListTasks.prepend({identifier, cached, cached.items()});
    if (m_readyListTasks.size() > kReadyLists)
        m_readyListTasks.resize(kReadyLists);
    return m_readyListTasks.constFirst().items;
}

std::optional<QList<JVItem>> JVDB::tasksForListIdentifier(const QString &identifier)
{
    const EditTransactionServices &edits = EditTransactionServices::shared();
    if (const auto cached = m_published.tasksInList.constFind(identifier);
        cached != m_published.tasksInList.cend())
        return edits.overlayActionItems(readyItems(identifier, *cached));
    for (List &list : m_listsArray) {
        if (!list.identifier || *list.identifier != identifier)
            continue;
        const ItemArray &from = m_published.tasksArray;
        const ListComputationServices &computations = ListComputationServices::shared();
        ListTasks cached{from, computations.positionsForList(list, from, true)};
        if (cached.positions) {
            // Sorted as sortItemsForList sorts the picked records, by their places.
            QList<const JVItem *> picked;
            picked.reserve(cached.positions->size());
            for (const qsizetype position : std::as_const(*cached.positions))
                picked.append(&from.at(position));
            const QList<qsizetype> order = sortedPositions(picked, sortDescriptorsForList(&list));
            QList<qsizetype> sorted;
            sorted.reserve(order.size());
            for (const qsizetype at : order)
                sorted.append(cached.positions->at(at));
            cached.positions = std::move(sorted);
        } else {
            cached.from =
                ItemArray(sortItemsForList(computations.tasksForList(list, from, true), &list));
        }
        const ListTasks &inserted = *m_published.tasksInList.insert(identifier, std::move(cached));
        return edits.overlayActionItems(readyItems(identifier, inserted));
    }
    return std::nullopt;
}

void JVDB::setDoNotRunIfFromSearch(bool skip)
{
    m_refresh.doNotRunIfFromSearch = skip;
    if (!skip)
        return;
    // Only a recount that the caller's own change starts is not worth a run. Left standing, the
    // flag would swallow the recount of a later change (a task ticked a minute afterwards),
    // and the lists would show counts the store no longer has until something else changed.
    const quint64 serial = ++m_refresh.doNotRunSerial;
    QPointer<JVDB> self(this);
    MainQueue::async([self, serial] {
        if (self && self->m_refresh.doNotRunSerial == serial)
            self->m_refresh.doNotRunIfFromSearch = false;
    });
}

void JVDB::refreshAllListCounts(const ItemArray &tasks)
{
    refreshListCounts(tasks, std::nullopt);
}

void JVDB::refreshListCounts(const ItemArray &tasks, const std::optional<CountDelta> &delta)
{
    if (m_refresh.doNotRunIfFromSearch) {
        m_refresh.doNotRunIfFromSearch = false;
        return;
    }
    if (!JVUser::shared().boolValue(SettingsKey::showListCount))
        return;
    if (m_refresh.refreshAllListRunning) {
        // The run under way counts from older tasks: the next one counts everything anew.
        m_refresh.refreshAllListRunAgain = true;
        return;
    }
    m_refresh.refreshAllListRunning = true;
    startListCountRun(tasks, delta);
}

void JVDB::startListCountRun(const ItemArray &tasks, const std::optional<CountDelta> &delta)
{
    // The counts are computed on copies of the lists off the main thread and written into
    // the lists on the main thread, so no list is written while a view reads it.
    struct Counts
    {
        QString identifier;
        std::optional<int> count;
        std::optional<int> completedCount;
    };
    QPointer<JVDB> self(this);
    QThreadPool::globalInstance()->start([self, tasks, delta, lists = m_listsArray] {
        QList<Counts> counts;
        const ListComputationServices &computations = ListComputationServices::shared();
        for (List list : lists) {
            if (!list.identifier)
                continue;
            if (delta && list.count && list.completedCount &&
                computations.countsFollowFromEachTask(list)) {
                const int count = *list.count;
                const int completedCount = *list.completedCount;
                List before = list;
                computations.tasksForList(before, delta->before, true);
                computations.tasksForList(list, delta->after, true);
                counts.append({*list.identifier,
                               count + list.count.value_or(0) - before.count.value_or(0),
                               completedCount + list.completedCount.value_or(0) -
                                   before.completedCount.value_or(0)});
                continue;
            }
            computations.tasksForList(list, tasks, true);
            counts.append({*list.identifier, list.count, list.completedCount});
        }
        MainQueue::async([self, counts = std::move(counts)] {
            if (!self)
                return;
            QHash<QString, const Counts *> byIdentifier;
            for (const Counts &entry : counts)
                byIdentifier.insert(entry.identifier, &entry);
            for (List &list : self->m_listsArray) {
                if (!list.identifier)
                    continue;
                if (const Counts *entry = byIdentifier.value(*list.identifier)) {
                    list.count = entry->count;
                    list.completedCount = entry->completedCount;
                }
            }
            JVData &data = JVData::shared();
            data.setBlockListScrollingOnMac(true);
            self->postListsRefreshed();
            data.setBlockListScrollingOnMac(false);
            self->m_refresh.refreshAllListRunning = false;
            if (self->m_refresh.refreshAllListRunAgain) {
                self->m_refresh.refreshAllListRunAgain = false;
                self->m_refresh.refreshAllListRunning = true;
                self->startListCountRun(self->m_published.tasksArray, std::nullopt);
            }
        });
    });
}

} // namespace jv
