// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/OccurrenceCache.h"

#include "platform/MemoryTuning.h"
#include "platform/WorkerThreads.h"
#include "platform/calstore/IcsDocument_p.h"
#include "platform/calstore/OccurrenceExpander.h"

#include <QMutexLocker>
#include <QThread>
#include <QThreadPool>
#include <QTimeZone>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

namespace jv::calstore {

namespace {

// Windows kept side by side (the item store's, a day's, a count's); entries of a window that
// its last queries did not ask for are dropped.
constexpr size_t kMaxWindows = 4;
constexpr quint64 kUnusedQueries = 8;
// Entries added by queries of named series before such a query sweeps the window at the least.
constexpr qsizetype kSweepAfter = 64;
// Fewer misses than this are expanded on the calling thread.
constexpr size_t kParallelFrom = 64;

bool sameOwner(const std::weak_ptr<const Event> &a, const std::shared_ptr<const Event> &b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

struct Expansion
{
    OccurrenceBlock events;
    QList<qint64> starts; // ms since the epoch, one per event
};

// As expandOccurrences, with the starts of the occurrences alongside. The occurrences of a
// series are kept as read: the records handed out point into this block as what they were read
// as (occurrenceAt), so that a save of one merges like any record, without a copy of each.
Expansion expand(const IcsFile &file, const Event &series, const QDateTime &start,
                 const QDateTime &end)
{
    Expansion expansion;
    QList<qint64> &starts = expansion.starts;
    const IcsSeries *data = nullptr;
    if (file.document) {
        const auto found =
            file.document->series.find(series.calendarItemExternalIdentifier.trimmed());
        if (found != file.document->series.end() && found->second.master)
            data = &found->second;
    }
    QList<Event> events;
    if (!data) {
        // A single event is the store's own record, which it was read as.
        if (ics::overlaps(series.startDate, series.endDate, start, end)) {
            events.reserve(1);
            events.append(series);
            starts.append(series.startDate.toMSecsSinceEpoch());
        }
    } else {
        events = ics::expandSeries(*data, series, start, end, &starts);
        for (Event &occurrence : events)
            occurrence.readAs = {};
    }
    if (!events.isEmpty())
        expansion.events = std::make_shared<const QList<Event>>(std::move(events));
    return expansion;
}

// The occurrence `index` of `block` as handed out: a copy that knows what it was read as.
Event occurrenceAt(const OccurrenceBlock &block, qsizetype index)
{
    Event event = block->at(index);
    if (!event.readAs.record)
        event.readAs.record = std::shared_ptr<const Event>(block, &block->at(index));
    return event;
}

} // namespace

OccurrenceCache::OccurrenceCache(int threads)
{
    const int count = threads > 0 ? threads : WorkerThreads::perPool();
    if (count > 1) {
        m_ownPool = std::make_unique<QThreadPool>();
        WorkerThreads::bound(*m_ownPool, count - 1); // the caller expands too
        m_pool = m_ownPool.get();
    }
}

OccurrenceCache::OccurrenceCache(QThreadPool *pool)
    : m_pool(pool)
{}

OccurrenceCache::~OccurrenceCache() = default;

void OccurrenceCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_windows.clear();
}

qsizetype OccurrenceCache::heldSeries() const
{
    QMutexLocker lock(&m_mutex);
    qsizetype held = 0;
    for (const std::shared_ptr<Window> &window : m_windows)
        held += window->entries.size();
    return held;
}

std::shared_ptr<OccurrenceCache::Window> OccurrenceCache::windowLocked(qint64 start, qint64 end,
                                                                       const QByteArray &zoneId)
{
    ++m_queries;
    for (const std::shared_ptr<Window> &window : m_windows) {
        if (window->start == start && window->end == end && window->zoneId == zoneId) {
            window->lastUsed = m_queries;
            return window;
        }
    }
    if (m_windows.size() >= kMaxWindows) {
        m_windows.erase(
            std::min_element(m_windows.begin(), m_windows.end(), [](const auto &a, const auto &b) {
                return a->lastUsed < b->lastUsed;
            }));
    }
    auto window = std::make_shared<Window>();
    window->start = start;
    window->end = end;
    window->zoneId = zoneId;
    window->lastUsed = m_queries;
    m_windows.push_back(window);
    return window;
}

OccurrenceCache::Query::Query(OccurrenceCache &cache, const QDateTime &start, const QDateTime &end,
                              Extent extent)
    : m_cache(cache)
    // In UTC: every series is compared with the window, and a moment in local time is turned
    // into one since the epoch by the C library's mktime at each comparison, under its lock.
    , m_start(start.toUTC())
    , m_end(end.toUTC())
    , m_extent(extent)
{
    // The device's zone is part of the key: floating times and dates follow it.
    const QByteArray zoneId = QTimeZone::systemTimeZoneId();
    QMutexLocker lock(&m_cache.m_mutex);
    m_window = m_cache.windowLocked(start.toMSecsSinceEpoch(), end.toMSecsSinceEpoch(), zoneId);
    // Only queries of every series count towards the age of the entries they leave out.
    m_number = extent == Extent::AllSeries ? ++m_window->queries : m_window->queries;
}

void OccurrenceCache::Query::add(const std::shared_ptr<const IcsFile> &file, const Event &series)
{
    Part part{file.get(), &series, {}, {}, 0};
    const Event *record = series.readAs.record.get();
    if (record) {
        QMutexLocker lock(&m_cache.m_mutex);
        const auto found = m_window->entries.find(record);
        if (found != m_window->entries.end() && !found->record.expired() &&
            sameOwner(found->record, series.readAs.record) &&
            found->itemIdentifier == series.calendarItemIdentifier &&
            found->calendarIdentifier == series.calendarIdentifier) {
            found->lastUsed = std::max(found->lastUsed, m_number);
            part.events = found->events;
            part.starts = found->starts;
            part.entry = found->serial;
        }
    }
    m_parts.push_back(std::move(part));
}

QList<Event> OccurrenceCache::Query::occurrences()
{
    std::vector<Part *> misses;
    std::vector<quint64> entries;
    entries.reserve(m_parts.size());
    for (Part &part : m_parts) {
        entries.push_back(part.entry);
        if (!part.entry && part.file)
            misses.push_back(&part);
    }
    const bool allSeries = m_extent == Extent::AllSeries;
    if (misses.empty() && allSeries) {
        QMutexLocker lock(&m_cache.m_mutex);
        if (m_window->lastEntries == entries)
            return m_window->lastAnswer;
    }

    const auto expandOne = [this](Part *part) {
        Expansion expansion = expand(*part->file, *part->series, m_start, m_end);
        part->events = std::move(expansion.events);
        part->starts = std::move(expansion.starts);
    };
    if (m_cache.m_pool && misses.size() >= kParallelFrom) {
        const MemoryTuning::WholeThreadHeaps wholeHeaps;
        QtConcurrent::blockingMap(m_cache.m_pool, misses, expandOne);
    } else {
        std::for_each(misses.begin(), misses.end(), expandOne);
    }

    {
        QMutexLocker lock(&m_cache.m_mutex);
        Window &window = *m_window;
        for (Part *part : misses) {
            const std::shared_ptr<const Event> &record = part->series->readAs.record;
            if (!record)
                continue;
            part->entry = ++m_cache.m_serials;
            window.entries.insert(record.get(),
                                  Entry{record, part->series->calendarItemIdentifier,
                                        part->series->calendarIdentifier, part->events,
                                        part->starts, m_number, part->entry});
        }
        // Entries of files parsed again or gone, and of series no longer asked for. A query
        // of a few named series sweeps only once it and the ones before it have added a share
        // of the entries: a sweep reads every entry, and at ten thousand series that is most of
        // the cost of such a query. The entries it replaced stay until then.
        window.addedSinceSweep += qsizetype(misses.size());
        if (allSeries || window.addedSinceSweep > std::max<qsizetype>(
                                                      kSweepAfter, window.entries.size() / 8)) {
            window.addedSinceSweep = 0;
            for (auto it = window.entries.begin(); it != window.entries.end();) {
                if (it->record.expired() || window.queries - it->lastUsed > kUnusedQueries)
                    it = window.entries.erase(it);
                else
                    ++it;
            }
        }
    }

    struct Start
    {
        qint64 start;
        const Part *part;
        qsizetype index;
    };
    std::vector<Start> order;
    for (const Part &part : m_parts) {
        const qsizetype count = part.events ? part.events->size() : 0;
        for (qsizetype i = 0; i < count; ++i)
            order.push_back(Start{part.starts[i], &part, i});
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Start &a, const Start &b) { return a.start < b.start; });
    // A fresh block for the answer costs a page fault per few occurrences; the last answer's
    // block is taken over when its readers are done with it.
    QList<Event> result;
    if (allSeries) {
        QMutexLocker lock(&m_cache.m_mutex);
        if (m_window->lastAnswer.isDetached()) {
            result.swap(m_window->lastAnswer);
            m_window->lastEntries.clear();
        }
    }
    result.clear();
    result.reserve(qsizetype(order.size()));
    for (const Start &one : order)
        result.append(occurrenceAt(one.part->events, one.index));

    if (!allSeries)
        return result;
    entries.clear();
    for (const Part &part : m_parts)
        entries.push_back(part.entry);
    if (std::find(entries.begin(), entries.end(), 0) == entries.end()) {
        QMutexLocker lock(&m_cache.m_mutex);
        m_window->lastEntries = std::move(entries);
        m_window->lastAnswer = result;
    }
    return result;
}

} // namespace jv::calstore
