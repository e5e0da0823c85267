// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "itemstore/SortDescriptors.h"
#include "model/JVItem.h"
#include "model/List.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace jv {

// What the search panel searches: copies taken on the main thread, so the matching can run on
// a worker while the item store replaces its arrays.
struct SearchSources
{
    QList<List> lists;
    ItemArray tasks;
    ItemArray events;
    std::optional<qint64> todaySeconds;   // the start of today, seconds since 2001; none unknown
    QList<SortDescriptor> openOrder;      // the open tasks with the upcoming events
    QList<SortDescriptor> completedOrder; // the completed tasks
};

struct SearchResults
{
    QList<List> lists;
    // Open tasks with upcoming events, then completed tasks, then past events.
    QList<JVItem> items;
};

// Finds lists, tasks and events whose title, or else whose notes (memo for a list), hold every
// word of the text. Words are cut at each U+0020 only, empty words kept (they match anything);
// both sides are compared lower-cased and in NFC, so "é" written either way matches itself but
// not "e". Pure: safe on any thread.
namespace SearchMatcher {

QStringList words(const QString &text);
// Every word is in the field (already folded with `fold`).
bool allWordsIn(const QStringList &foldedWords, const QString &foldedField);
QString fold(const QString &text);

SearchResults search(const QString &text, const SearchSources &sources);

} // namespace SearchMatcher
} // namespace jv
