// SPDX-License-Identifier: GPL-3.0-or-later

// Laying the edits that wait in the edit transactions' queue over the tasks of a fetch.

#include "itemstore/EditTransactionServices.h"
#include "itemstore/JVDB.h"

#include <QSet>

namespace jv {

ItemArray JVDB::applyPendingActions(ItemArray fetched)
{
    EditTransactionServices &edits = EditTransactionServices::shared();

    if (edits.restoreLeftActionItems()) {
        bool created = false;
        const ActionItemQueue restored = edits.actionItems();
        for (const ActionItemPtr &snapshot : restored) {
            if (snapshot->item && snapshot->isAdding.value_or(false)) {
                edits.addNewTask(*snapshot->item, snapshot->item->title);
                created = true;
            }
        }
        if (created)
            edits.runActionForce(false);
    }

    const ActionItemQueue queue = edits.actionItems();
    if (queue.isEmpty()) {
        edits.setActionItems({});
        return fetched;
    }
    // Edits wait: the tasks are laid out in one list to be overlaid.
    QList<JVItem> items = fetched.toList();
    fetched.clear();
    QSet<QString> fetchedIdentifiers;
    for (const JVItem &item : std::as_const(items))
        fetchedIdentifiers.insert(item.identifier);

    // The new queue as positions in `queue`, each snapshot once, in the order it was kept.
    QList<qsizetype> kept;
    QSet<qsizetype> keptSet;
    const auto keep = [&](qsizetype index) {
        if (!keptSet.contains(index)) {
            keptSet.insert(index);
            kept.append(index);
        }
    };

    for (qsizetype i = 0; i < queue.size(); ++i) {
        JVActionItem &snapshot = *queue.at(i);
        if (!snapshot.item)
            continue;
        const bool adding = snapshot.isAdding.value_or(false);
        const bool deleted = snapshot.isDeleted.value_or(false);
        if (!adding && !deleted) {
            // An edited task the fetch lacks stays visible.
            const bool fetched = fetchedIdentifiers.contains(snapshot.item->identifier);
            snapshot.needToAdd = !fetched;
            if (!fetched)
                items.append(*snapshot.item);
        } else if (adding && !deleted) {
            keep(i);
        }
    }

    QList<JVItem> result;
    if (queue.isEmpty()) {
        result = std::move(items);
    } else {
        QHash<QString, QList<qsizetype>> byItem;
        for (qsizetype i = 0; i < queue.size(); ++i)
            byItem[queue.at(i)->itemIdentifier].append(i);
        result.reserve(items.size());
        for (JVItem &item : items) {
            const auto found = byItem.constFind(item.identifier);
            if (found == byItem.cend()) {
                result.append(std::move(item));
                continue;
            }
            bool givenBack = false;
            bool hidden = false;
            for (const qsizetype index : *found) {
                JVActionItem &snapshot = *queue.at(index);
                if (!edits.overlayActionItem(item, snapshot))
                    continue; // the fetch shows this edit already
                givenBack = true;
                ++snapshot.readCount;
                keep(index);
                if (snapshot.ignoreItem.value_or(false) || snapshot.isDeleted.value_or(false))
                    hidden = true;
            }
            // Several snapshots of one task show it once, and not at all while one of them
            // deletes or hides it.
            if (!givenBack || !hidden)
                result.append(std::move(item));
        }
    }

    // A snapshot the runner has not written yet stays whatever the fetch shows: this fetch
    // cannot have seen it, and the fetch sees no events at all.
    for (qsizetype i = 0; i < queue.size(); ++i) {
        if (!queue.at(i)->isCommited)
            keep(i);
    }

    ActionItemQueue newQueue;
    newQueue.reserve(kept.size());
    for (const qsizetype index : std::as_const(kept))
        newQueue.append(queue.at(index));
    edits.setActionItems(newQueue);
    if (!m_compactList && !newQueue.isEmpty())
        edits.runAction();
    return result;
}

} // namespace jv
