// SPDX-License-Identifier: GPL-3.0-or-later

#include "sync/PerItemMerge.h"

#include "sync/SyncCategories.h"

namespace jv::PerItemMerge {

// Filters and combines maps keyed by task identifier, each function building a new map and leaving
// its arguments as they are. A fetched file goes through fileEntries before merge, which itself
// takes every key it is given for a task.
QVariantMap fileEntries(const QVariantMap &file)
{
    QVariantMap entries;
    for (auto it = file.cbegin(); it != file.cend(); ++it) {
        if (it.key() == SyncCategories::kDevice || it.key() == SyncCategories::kDate)
            continue;
        if (it.value().typeId() == QMetaType::QVariantMap)
            entries.insert(it.key(), it.value());
    }
    return entries;
}

QVariantMap merge(const QVariantMap &local, const QVariantMap &fileEntries,
                  const std::optional<QVariantMap> &lastUploaded)
{
    QVariantMap merged = local;
    for (auto it = fileEntries.cbegin(); it != fileEntries.cend(); ++it) {
        const QString &identifier = it.key();
        if (lastUploaded) {
            // With "a" uploaded but since removed here, the two sides differ, so the file's "a" is
            // skipped and stays removed. An identifier missing from both sides counts as unedited
            // and is added.
            const bool editedHere =
                local.value(identifier) != lastUploaded->value(identifier) ||
                local.contains(identifier) != lastUploaded->contains(identifier);
            if (editedHere)
                continue;
        }
        merged.insert(identifier, it.value());
    }
    return merged;
}

QVariantMap prune(const QVariantMap &entries, const QSet<QString> &open)
{
    QVariantMap kept;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        if (open.contains(it.key()))
            kept.insert(it.key(), it.value());
    return kept;
}

} // namespace jv::PerItemMerge
