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

} // namespace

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

    QList<JVItem> open;
    QList<JVItem> completed;
    QList<JVItem> pastEvents;
    for (const JVItem &task : sources.tasks) {
        if (!matches(foldedWords, task.title, task.notes))
            continue;
        if (task.isCompleted)
            completed << task;
        else if (!task.isFutureRecurring)
            open << task;
    }
    for (const JVItem &event : sources.events) {
        if (event.isTask || !matches(foldedWords, event.title, event.notes))
            continue;
        if (sources.todaySeconds && event.dueDateInt >= *sources.todaySeconds)
            open << event;
        else
            pastEvents << event;
    }
    results.items = sortItems(open, sources.openOrder);
    results.items << sortItems(completed, sources.completedOrder);
    results.items << pastEvents;
    return results;
}

} // namespace jv::SearchMatcher
