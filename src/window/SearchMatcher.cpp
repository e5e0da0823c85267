// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/SearchMatcher.h"

#include "window/SidebarRows.h"

namespace jv::SearchMatcher {

QStringList words(const QString &text)
{
    return text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
}

QString fold(const QString &text)
{
    return text.toLower().normalized(QString::NormalizationForm_C);
}

bool allWordsIn(const QStringList &foldedWords, const QString &foldedField)
{
    for (const QString &word : foldedWords) {
        if (!word.isEmpty() && !foldedField.contains(word))
            return false;
    }
    return true;
}

namespace {

// All words in the title, or all in the notes when there are notes; never split between them.
bool matches(const QStringList &foldedWords, const std::optional<QString> &title,
             const QString &notes)
{
    if (title && allWordsIn(foldedWords, fold(*title)))
        return true;
    return !notes.isEmpty() && allWordsIn(foldedWords, fold(notes));
}

// The same on texts folded beforehand.
bool matchesFolded(const QStringList &foldedWords, const SearchFoldIndex::Texts &texts)
{
    if (allWordsIn(foldedWords, texts.title))
        return true;
    return !texts.notes.isEmpty() && allWordsIn(foldedWords, texts.notes);
}

// Every item of `items` with its folded texts, from the index when there is one.
template<typename Visit>
void forEachFolded(const ItemArray &items, SearchFoldIndex *index, Visit &&visit)
{
    if (index) {
        index->forEach(items, visit);
        return;
    }
    for (const JVItem &item : items)
        visit(item, SearchFoldIndex::textsOf(item));
}

// Copies of the items in the order the descriptors give them: the only copies a search makes.
void appendSorted(QList<JVItem> &out, const QList<const JVItem *> &items,
                  const QList<SortDescriptor> &order)
{
    for (const qsizetype position : sortedPositions(items, order))
        out.append(*items.at(position));
}

} // namespace

} // namespace jv::SearchMatcher

namespace jv {

SearchFoldIndex::Texts SearchFoldIndex::textsOf(const JVItem &item)
{
    return {SearchMatcher::fold(item.title),
            item.notes.isEmpty() ? QString() : SearchMatcher::fold(item.notes)};
}

void SearchFoldIndex::refresh(const ItemArray &items)
{
    if (m_items.isSharedWith(items))
        return;
    // A block seen before (the same memory, from the same first element) keeps its texts;
    // the old array is still held here, so no block of it can have been freed and reused.
    QHash<const JVItem *, std::shared_ptr<const Chunk>> chunks;
    chunks.reserve(items.chunkCount());
    for (qsizetype c = 0; c < items.chunkCount(); ++c) {
        const std::span<const JVItem> chunk = items.chunk(c);
        std::shared_ptr<const Chunk> &folded = chunks[chunk.data()];
        if (folded && folded->texts.size() >= chunk.size())
            continue;
        const auto seen = m_chunks.constFind(chunk.data());
        if (seen != m_chunks.cend() && (*seen)->texts.size() >= chunk.size()) {
            folded = *seen;
            continue;
        }
        auto made = std::make_shared<Chunk>();
        made->texts.reserve(chunk.size());
        for (const JVItem &item : chunk)
            made->texts.push_back(textsOf(item));
        folded = std::move(made);
    }
    m_chunks = std::move(chunks);
    m_items = items;
}

} // namespace jv

namespace jv::SearchMatcher {

SearchResults search(const QString &text, const SearchSources &sources)
{
    SearchResults results;
    if (text.isEmpty())
        return results;
    QStringList foldedWords = words(text);
    for (QString &word : foldedWords)
        word = fold(word);

    for (const List &list : sources.lists) {
        if (SidebarRows::kindOf(list) != SidebarRowKind::List)
            continue;
        if (matches(foldedWords, list.title, list.memo))
            results.lists << list;
    }

    // The matches are gathered as pointers into the sources, which outlive the search.
    QList<const JVItem *> open;
    QList<const JVItem *> completed;
    QList<const JVItem *> pastEvents;
    forEachFolded(sources.tasks, sources.taskIndex.get(),
                  [&](const JVItem &task, const SearchFoldIndex::Texts &texts) {
                      if (!matchesFolded(foldedWords, texts))
                          return;
                      if (task.isCompleted)
                          completed << &task;
                      else if (!task.isFutureRecurring)
                          open << &task;
                  });
    forEachFolded(sources.events, sources.eventIndex.get(),
                  [&](const JVItem &event, const SearchFoldIndex::Texts &texts) {
                      if (event.isTask || !matchesFolded(foldedWords, texts))
                          return;
                      if (sources.todaySeconds && event.dueDateInt >= *sources.todaySeconds)
                          open << &event;
                      else
                          pastEvents << &event;
                  });
    results.items.reserve(open.size() + completed.size() + pastEvents.size());
    appendSorted(results.items, open, sources.openOrder);
    appendSorted(results.items, completed, sources.completedOrder);
    for (const JVItem *event : std::as_const(pastEvents))
        results.items.append(*event);
    return results;
}

} // namespace jv::SearchMatcher
