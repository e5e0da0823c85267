#pragma once

#include "model/JVItem.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace jv {

// The snapshot of one edit that waits in the edit transactions' queue until a fetch shows it.
// This is the part of the snapshot the item store reads and writes; the edit transactions
// carry what else they need.
struct JVActionItem
{
    QString itemIdentifier;     // the edited item's `identifier`
    std::optional<JVItem> item; // a whole item (a new task, some other edits)
    std::optional<bool> isAdding;
    std::optional<bool> isDeleted;
    std::optional<bool> ignoreItem; // the task is not shown while the snapshot waits
    std::optional<bool> needToAdd;  // the task is missing from the fetch and was added to it
    int readCount = 0;              // how many fetches this snapshot was laid over
    // The item fields the edit sets, by name (see SortKeys.h for the names).
    QVariantMap fields;
};

} // namespace jv
