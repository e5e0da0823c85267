// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "itemstore/SortDescriptors.h"
#include "model/JVItem.h"
#include "model/List.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace jv {

// The titles and notes of an item array folded for matching (see `SearchMatcher::fold`), kept
// from one search to the next: a search folds only the items of blocks it has not seen, so
// typing a word folds the store's texts once instead of once per key. Blocks are known by
// their memory, which the index keeps alive by holding the array it last folded. Thread-safe.
class SearchFoldIndex
{
public:
    struct Texts
    {
        QString title;
        QString notes; // empty when the item has none
    };

    // Calls `visit(item, texts)` for every item of `items`, in order.
    template<typename Visit>
    void forEach(const ItemArray &items, Visit &&visit)
    {
        QMutexLocker locker(&m_mutex);
        refresh(items);
        for (qsizetype c = 0; c < items.chunkCount(); ++c) {
            const std::span<const JVItem> chunk = items.chunk(c);
            const std::vector<Texts> &texts = m_chunks.value(chunk.data())->texts;
            for (size_t i = 0; i < chunk.size(); ++i)
                visit(chunk[i], texts[i]);
        }
    }

    static Texts textsOf(const JVItem &item);

private:
    struct Chunk
    {
        std::vector<Texts> texts;
    };
    void refresh(const ItemArray &items);

    QMutex m_mutex;
    ItemArray m_items; // the array folded last, holding its blocks
    QHash<const JVItem *, std::shared_ptr<const Chunk>> m_chunks;
};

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
    // The folded texts of `tasks` and `events`, shared by the copies of these sources (the
    // search panel's own and those its searches take); none folds every item per search.
    std::shared_ptr<SearchFoldIndex> taskIndex = std::make_shared<SearchFoldIndex>();
    std::shared_ptr<SearchFoldIndex> eventIndex = std::make_shared<SearchFoldIndex>();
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
