// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace jv {

// The per-item data ("jorvaneData": an entry of small integers per task, keyed by the task's
// stable identifier) and the "_tasks" file that carries it between computers.
namespace PerItemMerge {

// The entries of a "_tasks" file: every key but "device" and "date" whose value is a
// dictionary.
QVariantMap fileEntries(const QVariantMap &file);

// Merges a fetched file into this computer's entries. The file's entry replaces the local one
// of the same identifier whole and new identifiers are added; nothing is deleted. The
// exception: an identifier edited here since the last upload (its entry differs from
// `lastUploaded`, or it was removed here) keeps this computer's state, so the upload that
// follows carries it. Without `lastUploaded` the file wins everywhere.
QVariantMap merge(const QVariantMap &local, const QVariantMap &fileEntries,
                  const std::optional<QVariantMap> &lastUploaded);

// Only the entries of `open` identifiers (the open reminders).
QVariantMap prune(const QVariantMap &entries, const QSet<QString> &open);

} // namespace PerItemMerge
} // namespace jv
