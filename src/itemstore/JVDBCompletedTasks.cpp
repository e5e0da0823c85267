// SPDX-License-Identifier: GPL-3.0-or-later

// The completed-task cache: the completed tasks of the last changed fetch, kept in the
// container file "completedTasks". While it exists the bridge fetches only the open reminders
// and those completed in the last month, and the older completed tasks come from the cache.

#include "itemstore/ContainerFiles.h"
#include "itemstore/ItemStoreLog.h"
#include "itemstore/JVDB.h"
#include "platform/DateConversion.h"
#include "platform/DelayedPerform.h"

#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <memory>

namespace jv {

namespace {

void report(const std::optional<QString> &error)
{
    if (error)
        qCWarning(lcItemStore).noquote() << *error;
}

} // namespace

bool JVDB::loadCompletedTasksFile()
{
    if (!m_usesCompletedTasksFile)
        return false;
    if (m_completedTasksLoaded || m_completedTasksDecode.valid() ||
        !m_published.fileLoadedCompletedTasks.isEmpty())
        return true;
    const std::optional<QString> path = ContainerFiles::filePath(ContainerFiles::kCompletedTasks);
    if (!path || !QFileInfo::exists(*path))
        return false;
    // Decoding the completed tasks of years takes a good part of a second: the main thread
    // goes on, and the refresh that needs them waits on its worker.
    auto decoded = std::make_shared<std::promise<std::optional<QList<JVItem>>>>();
    m_completedTasksDecode = decoded->get_future().share();
    QPointer<JVDB> self(this);
    QThreadPool::globalInstance()->start(
        [self, decoded, path = *path, generation = m_completedTasksGeneration] {
            std::optional<QList<JVItem>> items;
            QString error;
            const std::optional<QByteArray> data = ContainerFiles::read(path, &error);
            // The first refresh waits for these: read on several cores.
            if (data)
                items = ContainerFiles::itemsFromArchive(*data, true);
            else if (!error.isEmpty())
                report(error);
            // Handed to the main thread before the waiting worker goes on, so that what that
            // worker sends the main thread afterwards finds the tasks taken.
            MainQueue::async([self, generation, items] {
                if (!self || self->m_completedTasksGeneration != generation)
                    return;
                if (!items) {
                    self->completedTasksFileUnusable();
                    return;
                }
                self->m_published.fileLoadedCompletedTasks = *items;
                self->m_completedTasksLoaded = true;
            });
            decoded->set_value(std::move(items));
            // The decode's memory goes back to the system once the waiting refresh goes on, not
            // before it: the trim takes a few milliseconds at ten thousand tasks.
            ContainerFiles::releaseFreeMemory();
        });
    return true;
}

JVDB::CachedCompletedTasks JVDB::cachedCompletedTasks() const
{
    CachedCompletedTasks cached;
    cached.loaded = m_published.fileLoadedCompletedTasks;
    cached.useDecode =
        !m_completedTasksLoaded && cached.loaded.isEmpty() && m_completedTasksDecode.valid();
    if (cached.useDecode)
        cached.decode = m_completedTasksDecode;
    cached.missing = !m_completedTasksLoaded && cached.loaded.isEmpty() && !cached.useDecode;
    return cached;
}

std::optional<QList<JVItem>> JVDB::CachedCompletedTasks::take(bool reliedOnCache) const
{
    if (useDecode)
        return decode.get();
    if (missing && reliedOnCache)
        return std::nullopt;
    return loaded;
}

void JVDB::completedTasksFileUnusable()
{
    // The fetch that counted on the file left the older completed tasks out: the file goes,
    // and the next fetch asks the store for every completed task and writes it anew.
    qCWarning(lcItemStore) << "the completed-task cache could not be read; it is made anew";
    clearCompletedTasksCache();
}

std::optional<qint64> JVDB::cachedTasksCutOff(const ItemArray &items, qsizetype count,
                                              const std::optional<QDateTime> &today,
                                              const std::optional<qint64> &fetchedSince)
{
    // Found through the blocks' indexes of completion dates: at every refresh this asks about
    // each fetched task.
    const std::optional<qint64> earliest = items.leastValue(count, fetchedSince);
    const std::optional<qint64> todayStart =
        today ? std::optional<qint64>(toReferenceSeconds(*today)) : std::nullopt;
    if (earliest)
        return todayStart ? std::min(*earliest, *todayStart) : *earliest;
    return todayStart;
}

ItemArray JVDB::addCachedCompletedTasks(CachedTaskAddition addition)
{
    ItemArray items = std::move(addition.items);
    const ItemArray &cached = addition.cached;
    const std::function<bool(const JVItem &)> &belongs = addition.belongs;
    QList<qsizetype> *chosen = addition.chosen;
    if (chosen)
        chosen->clear();
    const std::optional<qint64> found =
        cachedTasksCutOff(items, items.size(), addition.today, addition.fetchedSince);
    if (!found)
        return items;
    const qint64 cutOff = *found;
    // The cached tasks completed before the cut-off, found by both their identifiers. The
    // fetched items are looked up in that small table rather than the other way round: a
    // table of every fetched identifier is tens of thousands of insertions at each refresh.
    QList<qsizetype> candidates; // positions in `cached`
    QMultiHash<QString, qsizetype> candidateKeys;
    for (qsizetype position = 0; position < cached.size(); ++position) {
        const JVItem &item = cached.at(position);
        if (!item.isCompleted || item.completionDateInt >= cutOff)
            continue;
        candidateKeys.insert(item.identifier, candidates.size());
        if (!item.externalIdentifier.isEmpty())
            candidateKeys.insert(item.externalIdentifier, candidates.size());
        candidates.append(position);
    }
    if (candidates.isEmpty())
        return items;
    // Reopened, completed again or moved elsewhere: the fetch has the task as it is now.
    QList<bool> fetched(candidates.size(), false);
    const auto markFetched = [&](const QString &key) {
        for (auto it = candidateKeys.constFind(key); it != candidateKeys.cend() && it.key() == key;
             ++it)
            fetched[it.value()] = true;
    };
    for (const JVItem &item : items) {
        markFetched(item.identifier);
        if (!item.externalIdentifier.isEmpty())
            markFetched(item.externalIdentifier);
    }
    // The tasks to add are chosen first: the fetched items are not copied when none is.
    QList<qsizetype> added;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (fetched.at(i))
            continue;
        if (belongs && !belongs(cached.at(candidates.at(i))))
            continue;
        added.append(candidates.at(i));
    }
    // Appended as runs of the cache's own array: shared with the cache, not copied.
    for (qsizetype i = 0; i < added.size();) {
        qsizetype next = i + 1;
        while (next < added.size() && added.at(next) == added.at(next - 1) + 1)
            ++next;
        items.append(cached, added.at(i), added.at(next - 1) + 1);
        i = next;
    }
    if (chosen)
        *chosen = std::move(added);
    return items;
}

void JVDB::saveCompletedTasks(const QList<JVItem> &completed)
{
    if (!m_usesCompletedTasksFile)
        return;
    writeCompletedTasks(completed, m_published.fileLoadedCompletedTasks);
}

bool JVDB::writeCompletedTasks(const QList<JVItem> &completed, const QList<JVItem> &loaded)
{
    if (completed == loaded)
        return false;
    const std::optional<QString> folder = ContainerFiles::dataFolder();
    if (!folder)
        return false;
    report(ContainerFiles::makeFolder(*folder));
    const QByteArray archive = ContainerFiles::archiveItems(completed);
    if (archive.isEmpty())
        return false;
    const std::optional<QString> error = ContainerFiles::writeAtomically(
        *folder + QLatin1Char('/') + ContainerFiles::kCompletedTasks, archive);
    report(error);
    return !error;
}

void JVDB::adoptWrittenCompletedTasks(const QList<JVItem> &written, quint64 generation)
{
    if (generation != m_completedTasksGeneration || m_completedTasksLoaded ||
        m_completedTasksDecode.valid() || !m_published.fileLoadedCompletedTasks.isEmpty())
        return;
    m_published.fileLoadedCompletedTasks = written;
    m_completedTasksLoaded = true;
}

void JVDB::clearCompletedTasksCache()
{
    m_published.fileLoadedCompletedTasks.clear();
    m_completedTasksLoaded = false;
    m_completedTasksDecode = {};
    ++m_completedTasksGeneration;
    const std::optional<QString> path = ContainerFiles::filePath(ContainerFiles::kCompletedTasks);
    if (path)
        report(ContainerFiles::remove(*path));
}

} // namespace jv
