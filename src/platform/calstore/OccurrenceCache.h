// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The occurrences of event series over a window, kept per series, so that the event query after
// one file changed expands only that file's series again. An entry is used while its series is
// the same record of the same parsed file (a changed file is parsed into a new one), with the
// same store identifiers, over the same window in the same device zone. Safe to use from several
// threads; expansion runs outside the lock.
//
// The occurrences of repeating series can be kept between runs in a file of the cache folder
// (keepIn): a start takes a series' occurrences from it while its item file has the stamp it
// had then, under the same identifiers, window, device zone and reading key (zone data, the
// user's addresses), and expands only the others. A file that is damaged, of another version
// or of another store is not used.

#include "platform/AtomicFile.h"
#include "platform/calstore/IcsCodec.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QTimeZone>
#include <QWaitCondition>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QThreadPool;

namespace jv::calstore {

// The occurrences of one series over a window, as they were read; shared by the cache and the
// records handed out, which point into it.
using OccurrenceBlock = std::shared_ptr<const QList<Event>>;

class OccurrenceCache
{
    struct Window;

public:
    // `threads` expand the series missing from the cache side by side (0: WorkerThreads'
    // share of a pool).
    explicit OccurrenceCache(int threads = 0);
    // Expands on `pool` (not owned; it must outlive the cache), the caller's thread too.
    explicit OccurrenceCache(QThreadPool *pool);
    ~OccurrenceCache();
    OccurrenceCache(const OccurrenceCache &) = delete;
    OccurrenceCache &operator=(const OccurrenceCache &) = delete;

    // One event query over [start, end).
    class Query
    {
    public:
        // A query of every series the store holds ages the entries it does not ask for and is
        // kept as the window's last answer. A query of a few named series (after one file
        // changed) does neither, so the entries of the series it leaves out stay for the next
        // query of them all.
        enum class Extent { AllSeries, NamedSeries };

        Query(OccurrenceCache &cache, const QDateTime &start, const QDateTime &end,
              Extent extent = Extent::AllSeries);

        // `series` is a record of `file->events` as the store hands it out: its `readAs` points
        // into `file`, its identifiers are the store's. Any other record is expanded each time.
        // Both must stay alive until occurrences() returns.
        void add(const std::shared_ptr<const IcsFile> &file, const Event &series);
        // The same for a series of the item file at `path` as it was read with `stamp`: its
        // occurrences may be taken from the kept file and are kept there.
        void add(const std::shared_ptr<const IcsFile> &file, const Event &series,
                 const QString &path, const FileStamp &stamp);

        // The occurrences of every series added (as expandOccurrences gives them), sorted by
        // start; equal starts keep the order in which their series were added.
        QList<Event> occurrences();

    private:
        friend class OccurrenceCache;
        struct Part
        {
            const IcsFile *file = nullptr;
            const Event *series = nullptr;
            OccurrenceBlock events; // null: none in the window
            QList<qint64> starts;   // ms since the epoch, one per event
            quint64 entry = 0;      // the cache entry used; 0 when expanded now
            QString path;           // empty: not to be kept
            FileStamp stamp;
            bool keepable = false; // the occurrences can be written to the kept file
        };

        OccurrenceCache &m_cache;
        QDateTime m_start;
        QDateTime m_end;
        Extent m_extent = Extent::AllSeries;
        std::shared_ptr<OccurrenceCache::Window> m_window;
        quint64 m_number = 0; // of this query among those over the window
        std::vector<Part> m_parts;
    };

    void clear();
    // How many series' occurrences the cache holds, over all its windows.
    qsizetype heldSeries() const;

    // Keeps the occurrences between runs in the file `path`, for the store `root` read under
    // `readingKey` (IndexFile::readingKey). Called once, before the first query.
    void keepIn(const QString &path, const QString &root, const QByteArray &readingKey);
    // Writes a waiting save of the kept file at once and waits for it.
    void finishKeeping();
    // How many series this cache expanded, and how many it took from the kept file.
    quint64 expandedSeries() const { return m_expanded.load(); }
    quint64 seriesFromKeptFile() const { return m_fromKept.load(); }

private:
    struct Entry
    {
        std::weak_ptr<const Event> record;
        QString itemIdentifier;
        QString calendarIdentifier;
        OccurrenceBlock events;
        QList<qint64> starts;
        quint64 lastUsed = 0;
        quint64 serial = 0;
        QString path; // empty: not kept
        FileStamp stamp;
        bool keepable = false;
    };
    struct Window
    {
        qint64 start = 0;
        qint64 end = 0;
        QByteArray zoneId;
        QHash<const Event *, Entry> entries;
        quint64 queries = 0;
        quint64 lastUsed = 0; // among all queries, for dropping the least used window
        // Entries added by queries of named series since the window's entries were last swept.
        qsizetype addedSinceSweep = 0;
        // The last answer and the entries it was made of, given again while nothing changed.
        std::vector<quint64> lastEntries;
        QList<Event> lastAnswer;
    };

    std::shared_ptr<Window> windowLocked(qint64 start, qint64 end, const QByteArray &zoneId);

    // What the kept file holds of one series over one window.
    struct KeptTime
    {
        qint64 start = 0;
        qint64 end = 0;
        quint8 kind = 0;  // KeptKind
        quint16 zone = 0; // into `zones`
    };
    struct KeptSeries
    {
        FileStamp stamp;
        QString itemIdentifier;
        QString calendarIdentifier;
        QList<QTimeZone> zones;
        QList<KeptTime> times;
    };
    struct KeptWindow
    {
        qint64 start = 0;
        qint64 end = 0;
        QByteArray zoneId;
        QHash<QString, KeptSeries> series; // by path and UID (keptKey)
    };
    // Reads the kept file once, on the first query that misses; the caller holds m_keptMutex.
    void loadKeptLocked();
    // The kept occurrences of `part`'s series over the query's window, taken out of the kept
    // picture (they go into the cache's entries); false when none stand for it.
    bool takeKept(Query::Part &part, qint64 start, qint64 end, const QByteArray &zoneId);
    void scheduleKeep();
    void writeKept();

    std::unique_ptr<QThreadPool> m_ownPool;
    QThreadPool *m_pool = nullptr; // null: one thread
    mutable QMutex m_mutex;
    std::vector<std::shared_ptr<Window>> m_windows;
    quint64 m_queries = 0;
    quint64 m_serials = 0;

    std::atomic<quint64> m_expanded{0};
    std::atomic<quint64> m_fromKept{0};
    QString m_keptPath; // empty: nothing kept
    QString m_keptRoot;
    QByteArray m_keptReadingKey;
    QMutex m_keptMutex;
    bool m_keptLoaded = false;
    std::vector<KeptWindow> m_kept;
    // The save of the kept file: one at a time, at most one every kKeepSpacingMs.
    std::unique_ptr<QThreadPool> m_keeper;
    std::atomic<bool> m_keepPending{false};
    QMutex m_keepWaitMutex;
    QWaitCondition m_keepWake;
    bool m_closing = false;
    qint64 m_lastKeepMs = -1; // on a monotonic clock; -1: never
};

} // namespace jv::calstore
