// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/OccurrenceCache.h"

#include "platform/MemoryTuning.h"
#include "platform/WorkerThreads.h"
#include "platform/calstore/CalstoreLog.h"
#include "platform/calstore/IcsDocument_p.h"
#include "platform/calstore/IndexFile.h"
#include "platform/calstore/OccurrenceExpander.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>
#include <QThreadPool>
#include <QTimeZone>
#include <QtConcurrent/QtConcurrentMap>
#include <QtEndian>

#include <algorithm>
#include <cstring>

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

bool keepableTimes(const QList<Event> &events);

struct Expansion
{
    OccurrenceBlock events;
    QList<qint64> starts; // ms since the epoch, one per event
    // The occurrences of a repeating series, none of them an override: each is the series'
    // record with its own times, so that the times alone can be kept.
    bool keepable = false;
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
        const ics::ComponentRead &master = *data->master;
        expansion.keepable = master.start && (!master.rrules.isEmpty() || !master.rdates.isEmpty());
        for (Event &occurrence : events)
            occurrence.readAs = {};
        expansion.keepable = expansion.keepable && keepableTimes(events);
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

// --- the kept file
//
// "JVOCC" and its version, the store's root and the reading key, then per window its start,
// end and device zone and per series its path, UID, file stamp, identifiers, zones and the
// start and end of each occurrence; a checksum of everything before it closes the file.

constexpr char kKeptMagic[8] = {'J', 'V', 'O', 'C', 'C', 'U', 'R', '\n'};
constexpr quint32 kKeptVersion = 2;
// Larger files are not read: a hundred thousand series over a year stay far below it.
constexpr qsizetype kMaxKeptBytes = 512 * 1024 * 1024;
// A save waits this long after the last one: a file changed again and again costs one write
// every few seconds, not one per change.
constexpr qint64 kKeepSpacingMs = 5000;
// A series whose file changed within kRacyWindowNs of the writing of the kept file may have
// changed again without changing its stamp: it is expanded again (as the index treats its
// records).

enum KeptKind : quint8 { KeptUtc = 0, KeptLocal = 1, KeptZone = 2 };

QString keptKey(const QString &path, const QString &uid)
{
    return path + QChar(0) + uid;
}

class KeptWriter
{
public:
    template<typename T>
    void number(T value)
    {
        const T little = qToLittleEndian(value);
        m_data.append(reinterpret_cast<const char *>(&little), sizeof little);
    }
    void bytes(const QByteArray &value)
    {
        number(quint32(value.size()));
        m_data.append(value);
    }
    void text(const QString &value)
    {
        number(quint32(value.size()));
        m_data.append(reinterpret_cast<const char *>(value.utf16()),
                      value.size() * qsizetype(sizeof(char16_t)));
    }
    void stamp(const FileStamp &stamp)
    {
        number(stamp.modifiedNs);
        number(stamp.changedNs);
        number(stamp.size);
        number(stamp.inode);
        number(stamp.device);
    }
    void raw(const char *data, qsizetype size) { m_data.append(data, size); }
    QByteArray &data() { return m_data; }

private:
    QByteArray m_data;
};

// Reads what KeptWriter wrote; any read past the end fails the whole reading.
class KeptReader
{
public:
    explicit KeptReader(QByteArrayView data)
        : m_at(data.data())
        , m_end(data.data() + data.size())
    {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_end; }

    template<typename T>
    T number()
    {
        T value{};
        if (!take(sizeof value))
            return value;
        std::memcpy(&value, m_at - sizeof value, sizeof value);
        return qFromLittleEndian(value);
    }
    QByteArray bytes()
    {
        const quint32 size = number<quint32>();
        if (!take(size))
            return {};
        return QByteArray(m_at - size, qsizetype(size));
    }
    QString text()
    {
        const quint32 size = number<quint32>();
        if (size > quint32(m_end - m_at) / sizeof(char16_t)) {
            m_ok = false;
            return {};
        }
        QString value(qsizetype(size), Qt::Uninitialized);
        std::memcpy(value.data(), m_at, size * sizeof(char16_t));
        m_at += size * sizeof(char16_t);
        return value;
    }
    FileStamp stamp()
    {
        FileStamp stamp;
        stamp.modifiedNs = number<qint64>();
        stamp.changedNs = number<qint64>();
        stamp.size = number<qint64>();
        stamp.inode = number<quint64>();
        stamp.device = number<quint64>();
        return stamp;
    }
    // A count of things of at least `each` bytes that the rest can hold.
    quint32 count(size_t each)
    {
        const quint32 value = number<quint32>();
        if (value > quint32(std::min<size_t>(size_t(m_end - m_at) / each, 0xffffffffu)))
            m_ok = false;
        return m_ok ? value : 0;
    }

private:
    bool take(size_t size)
    {
        if (!m_ok || size > size_t(m_end - m_at)) {
            m_ok = false;
            return false;
        }
        m_at += size;
        return true;
    }

    const char *m_at;
    const char *m_end;
    bool m_ok = true;
};

// How a time of a kept occurrence is shown: in UTC, in the device's zone, or in a named zone.
bool keptForm(const QDateTime &time, QList<QByteArray> &zones, quint8 *kind, quint16 *zone)
{
    switch (time.timeSpec()) {
    case Qt::UTC:
        *kind = KeptUtc;
        *zone = 0;
        return true;
    case Qt::LocalTime:
        *kind = KeptLocal;
        *zone = 0;
        return true;
    case Qt::TimeZone: {
        const QByteArray id = time.timeZone().id();
        if (id.isEmpty())
            return false;
        qsizetype at = zones.indexOf(id);
        if (at < 0) {
            if (zones.size() >= 0xffff)
                return false;
            at = zones.size();
            zones.append(id);
        }
        *kind = KeptZone;
        *zone = quint16(at);
        return true;
    }
    case Qt::OffsetFromUTC:
        break;
    }
    return false;
}

struct KeptForm
{
    qint64 start = 0;
    qint64 end = 0;
    quint8 kind = 0;
    quint16 zone = 0;
};

// The occurrences' times as the kept file holds them, or false when it cannot hold them as
// times alone: an override, or a start and end not shown in one form.
bool keptTimesOf(const QList<Event> &events, QList<QByteArray> &zones, QList<KeptForm> *times)
{
    if (times)
        times->reserve(events.size());
    for (const Event &event : events) {
        KeptForm time;
        quint8 endKind = 0;
        quint16 endZone = 0;
        if (event.isDetached || !event.startDate.isValid() || !event.endDate.isValid() ||
            !keptForm(event.startDate, zones, &time.kind, &time.zone) ||
            !keptForm(event.endDate, zones, &endKind, &endZone) || endKind != time.kind ||
            endZone != time.zone || event.occurrenceDate != event.startDate ||
            event.occurrenceDate.timeSpec() != event.startDate.timeSpec())
            return false;
        time.start = event.startDate.toMSecsSinceEpoch();
        time.end = event.endDate.toMSecsSinceEpoch();
        if (times)
            times->append(time);
    }
    return true;
}

bool keepableTimes(const QList<Event> &events)
{
    QList<QByteArray> zones;
    return keptTimesOf(events, zones, nullptr);
}

QDateTime keptTime(qint64 ms, quint8 kind, const QTimeZone *zone)
{
    switch (kind) {
    case KeptUtc:
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    case KeptLocal:
        return QDateTime::fromMSecsSinceEpoch(ms);
    default:
        return QDateTime::fromMSecsSinceEpoch(ms, *zone);
    }
}

qint64 monotonicMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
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

OccurrenceCache::~OccurrenceCache()
{
    finishKeeping();
}

void OccurrenceCache::keepIn(const QString &path, const QString &root, const QByteArray &readingKey)
{
    QMutexLocker lock(&m_keptMutex);
    m_keptPath = path;
    m_keptRoot = root;
    m_keptReadingKey = readingKey;
    m_keptLoaded = false;
    m_kept.clear();
    if (!m_keeper) {
        m_keeper = std::make_unique<QThreadPool>();
        m_keeper->setMaxThreadCount(1);
    }
}

void OccurrenceCache::finishKeeping()
{
    if (!m_keeper)
        return;
    {
        QMutexLocker lock(&m_keepWaitMutex);
        m_closing = true;
        m_keepWake.wakeAll();
    }
    m_keeper->waitForDone();
    QMutexLocker lock(&m_keepWaitMutex);
    m_closing = false;
}

void OccurrenceCache::loadKeptLocked()
{
    if (m_keptLoaded)
        return;
    m_keptLoaded = true;
    QString error;
    const std::optional<FileContent> content = AtomicFile::read(m_keptPath, &error);
    if (!content)
        return;
    const QByteArray &data = content->data;
    const auto refuse = [this](const char *why) {
        qCWarning(lcCalstore, "calstore: the kept occurrences “%s” are not used (%s)",
                  qPrintable(m_keptPath), why);
        m_kept.clear();
    };
    constexpr qsizetype head = qsizetype(sizeof kKeptMagic) + qsizetype(sizeof(quint32));
    if (data.size() > kMaxKeptBytes)
        return refuse("too large");
    if (data.size() < head + IndexFile::kChecksumSize ||
        std::memcmp(data.constData(), kKeptMagic, sizeof kKeptMagic) != 0)
        return refuse("not a file of kept occurrences");
    const QByteArrayView body(data.constData(), data.size() - IndexFile::kChecksumSize);
    if (IndexFile::checksum(body) !=
        QByteArrayView(data.constData() + body.size(), IndexFile::kChecksumSize))
        return refuse("damaged");
    KeptReader in(body.sliced(sizeof kKeptMagic));
    if (in.number<quint32>() != kKeptVersion)
        return refuse("another version");
    if (in.text() != m_keptRoot)
        return refuse("another store");
    // Other zone data, another device zone or other addresses of the user: expanded anew.
    if (in.bytes() != m_keptReadingKey)
        return;
    const qint64 trustedBefore = content->stamp.modifiedNs - kRacyWindowNs;
    QHash<QByteArray, QTimeZone> zoneOf;
    const quint32 windows = in.count(24);
    for (quint32 w = 0; w < windows && in.ok(); ++w) {
        KeptWindow window;
        window.start = in.number<qint64>();
        window.end = in.number<qint64>();
        window.zoneId = in.bytes();
        const quint32 series = in.count(64);
        window.series.reserve(qsizetype(series));
        for (quint32 n = 0; n < series && in.ok(); ++n) {
            const QString path = in.text();
            const QString uid = in.text();
            KeptSeries one;
            one.stamp = in.stamp();
            one.itemIdentifier = in.text();
            one.calendarIdentifier = in.text();
            bool zonesKnown = true;
            const quint32 zones = in.count(4);
            one.zones.reserve(qsizetype(zones));
            for (quint32 z = 0; z < zones && in.ok(); ++z) {
                const QByteArray id = in.bytes();
                auto found = zoneOf.find(id);
                if (found == zoneOf.end())
                    found = zoneOf.insert(id, QTimeZone(id));
                zonesKnown = zonesKnown && found->isValid();
                one.zones.append(*found);
            }
            const quint32 times = in.count(19);
            one.times.reserve(qsizetype(times));
            for (quint32 t = 0; t < times && in.ok(); ++t) {
                KeptTime time;
                time.start = in.number<qint64>();
                time.end = in.number<qint64>();
                time.kind = in.number<quint8>();
                time.zone = in.number<quint16>();
                if (time.kind > KeptZone || (time.kind == KeptZone && time.zone >= zones))
                    zonesKnown = false;
                one.times.append(time);
            }
            if (zonesKnown && one.stamp.modifiedNs < trustedBefore)
                window.series.insert(keptKey(path, uid), std::move(one));
        }
        m_kept.push_back(std::move(window));
    }
    if (!in.ok() || !in.atEnd())
        return refuse("damaged");
}

bool OccurrenceCache::takeKept(Query::Part &part, qint64 start, qint64 end,
                               const QByteArray &zoneId)
{
    const Event &series = *part.series;
    KeptSeries one;
    {
        QMutexLocker lock(&m_keptMutex);
        loadKeptLocked();
        const auto window = std::find_if(m_kept.begin(), m_kept.end(), [&](const KeptWindow &w) {
            return w.start == start && w.end == end && w.zoneId == zoneId;
        });
        if (window == m_kept.end())
            return false;
        const auto found =
            window->series.find(keptKey(part.path, series.calendarItemExternalIdentifier));
        if (found == window->series.end())
            return false;
        one = std::move(*found);
        window->series.erase(found);
    }
    // The series as it was then: the same version of its file, under the same identifiers.
    if (!(one.stamp == part.stamp) || one.itemIdentifier != series.calendarItemIdentifier ||
        one.calendarIdentifier != series.calendarIdentifier)
        return false;
    QList<Event> events;
    events.reserve(one.times.size());
    part.starts.clear();
    part.starts.reserve(one.times.size());
    for (const KeptTime &time : std::as_const(one.times)) {
        const QTimeZone *zone = time.kind == KeptZone ? &one.zones.at(time.zone) : nullptr;
        Event occurrence = series;
        occurrence.startDate = keptTime(time.start, time.kind, zone);
        occurrence.endDate = keptTime(time.end, time.kind, zone);
        occurrence.occurrenceDate = occurrence.startDate;
        occurrence.isDetached = false;
        occurrence.readAs = {};
        events.append(std::move(occurrence));
        part.starts.append(time.start);
    }
    part.events = events.isEmpty() ? OccurrenceBlock()
                                   : std::make_shared<const QList<Event>>(std::move(events));
    part.keepable = true;
    return true;
}

void OccurrenceCache::scheduleKeep()
{
    if (!m_keeper || m_keepPending.exchange(true))
        return;
    m_keeper->start([this] {
        {
            QMutexLocker lock(&m_keepWaitMutex);
            if (m_lastKeepMs >= 0) {
                const QDeadlineTimer until(kKeepSpacingMs - (monotonicMs() - m_lastKeepMs));
                while (!m_closing && !until.hasExpired())
                    m_keepWake.wait(&m_keepWaitMutex, until);
            }
        }
        m_keepPending = false;
        writeKept();
        QMutexLocker lock(&m_keepWaitMutex);
        m_lastKeepMs = monotonicMs();
    });
}

void OccurrenceCache::writeKept()
{
    struct One
    {
        QString path;
        QString uid;
        FileStamp stamp;
        QString itemIdentifier;
        QString calendarIdentifier;
        OccurrenceBlock events;
        quint64 serial = 0;
    };
    struct Picture
    {
        qint64 start = 0;
        qint64 end = 0;
        QByteArray zoneId;
        QHash<QString, One> series;
    };
    // The live entries of every window a query of all series asked for; of two entries of one
    // series (one replaced by a query of named series, not swept yet) the newer.
    std::vector<Picture> pictures;
    {
        QMutexLocker lock(&m_mutex);
        for (const std::shared_ptr<Window> &window : m_windows) {
            if (window->queries == 0)
                continue;
            Picture picture{window->start, window->end, window->zoneId, {}};
            for (const Entry &entry : std::as_const(window->entries)) {
                if (!entry.keepable || entry.path.isEmpty())
                    continue;
                const std::shared_ptr<const Event> record = entry.record.lock();
                if (!record)
                    continue;
                const QString key = keptKey(entry.path, record->calendarItemExternalIdentifier);
                const auto held = picture.series.constFind(key);
                if (held != picture.series.cend() && held->serial > entry.serial)
                    continue;
                picture.series.insert(key,
                                      One{entry.path, record->calendarItemExternalIdentifier,
                                          entry.stamp, entry.itemIdentifier,
                                          entry.calendarIdentifier, entry.events, entry.serial});
            }
            pictures.push_back(std::move(picture));
        }
    }
    QString path;
    KeptWriter out;
    // The windows the file held that this run did not ask for (another program's, or a view
    // not shown yet) stay, as far as there is room.
    std::vector<KeptWindow> carried;
    {
        QMutexLocker lock(&m_keptMutex);
        path = m_keptPath;
        out.raw(kKeptMagic, sizeof kKeptMagic);
        out.number(kKeptVersion);
        out.text(m_keptRoot);
        out.bytes(m_keptReadingKey);
        for (const KeptWindow &window : m_kept) {
            if (pictures.size() + carried.size() >= kMaxWindows)
                break;
            const bool asked =
                std::any_of(pictures.begin(), pictures.end(), [&](const Picture &picture) {
                    return picture.start == window.start && picture.end == window.end &&
                           picture.zoneId == window.zoneId;
                });
            if (!asked)
                carried.push_back(window);
        }
    }
    out.number(quint32(pictures.size() + carried.size()));
    for (const KeptWindow &window : carried) {
        out.number(window.start);
        out.number(window.end);
        out.bytes(window.zoneId);
        out.number(quint32(window.series.size()));
        for (auto it = window.series.cbegin(); it != window.series.cend(); ++it) {
            const qsizetype split = it.key().indexOf(QChar(0));
            const KeptSeries &one = it.value();
            out.text(it.key().left(split));
            out.text(it.key().mid(split + 1));
            out.stamp(one.stamp);
            out.text(one.itemIdentifier);
            out.text(one.calendarIdentifier);
            out.number(quint32(one.zones.size()));
            for (const QTimeZone &zone : one.zones)
                out.bytes(zone.id());
            out.number(quint32(one.times.size()));
            for (const KeptTime &time : one.times) {
                out.number(time.start);
                out.number(time.end);
                out.number(time.kind);
                out.number(time.zone);
            }
        }
    }
    for (const Picture &picture : pictures) {
        out.number(picture.start);
        out.number(picture.end);
        out.bytes(picture.zoneId);
        qsizetype countAt = out.data().size();
        out.number(quint32(0));
        quint32 written = 0;
        for (const One &one : picture.series) {
            QList<QByteArray> zones;
            QList<KeptForm> times;
            if (!keptTimesOf(one.events ? *one.events : QList<Event>(), zones, &times))
                continue;
            out.text(one.path);
            out.text(one.uid);
            out.stamp(one.stamp);
            out.text(one.itemIdentifier);
            out.text(one.calendarIdentifier);
            out.number(quint32(zones.size()));
            for (const QByteArray &zone : std::as_const(zones))
                out.bytes(zone);
            out.number(quint32(times.size()));
            for (const KeptForm &time : std::as_const(times)) {
                out.number(time.start);
                out.number(time.end);
                out.number(time.kind);
                out.number(time.zone);
            }
            ++written;
        }
        const quint32 little = qToLittleEndian(written);
        std::memcpy(out.data().data() + countAt, &little, sizeof little);
    }
    out.data().append(IndexFile::checksum(out.data()));
    QString error;
    if (!IndexFile::replaceCacheFile(path, out.data(), &error))
        qCWarning(lcCalstore, "calstore: cannot write the kept occurrences “%s”: %s",
                  qPrintable(path), qPrintable(error));
}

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

void OccurrenceCache::Query::add(const std::shared_ptr<const IcsFile> &file, const Event &series,
                                 const QString &path, const FileStamp &stamp)
{
    add(file, series);
    m_parts.back().path = path;
    m_parts.back().stamp = stamp;
}

void OccurrenceCache::Query::add(const std::shared_ptr<const IcsFile> &file, const Event &series)
{
    Part part{file.get(), &series, {}, {}, 0, {}, {}, false};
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

    // Series whose occurrences were kept from an earlier run, as long as their files are the
    // versions they were then.
    std::vector<Part *> toExpand;
    toExpand.reserve(misses.size());
    for (Part *part : misses) {
        if (part->path.isEmpty() || !m_cache.m_keeper ||
            !m_cache.takeKept(*part, m_window->start, m_window->end, m_window->zoneId))
            toExpand.push_back(part);
    }
    m_cache.m_fromKept += misses.size() - toExpand.size();
    m_cache.m_expanded += toExpand.size();

    const auto expandOne = [this](Part *part) {
        Expansion expansion = expand(*part->file, *part->series, m_start, m_end);
        part->events = std::move(expansion.events);
        part->starts = std::move(expansion.starts);
        part->keepable = expansion.keepable;
    };
    if (m_cache.m_pool && toExpand.size() >= kParallelFrom) {
        const MemoryTuning::WholeThreadHeaps wholeHeaps;
        QtConcurrent::blockingMap(m_cache.m_pool, toExpand, expandOne);
    } else {
        std::for_each(toExpand.begin(), toExpand.end(), expandOne);
    }
    // What was expanded now is kept for the next run.
    if (m_cache.m_keeper && std::any_of(toExpand.begin(), toExpand.end(), [](const Part *part) {
            return part->keepable && !part->path.isEmpty();
        }))
        m_cache.scheduleKeep();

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
                                        part->starts, m_number, part->entry, part->path,
                                        part->stamp, part->keepable});
        }
        // Entries of files parsed again or gone, and of series no longer asked for. A query
        // of a few named series sweeps only once it and the ones before it have added a share
        // of the entries: a sweep reads every entry, and at ten thousand series that is most of
        // the cost of such a query. The entries it replaced stay until then.
        window.addedSinceSweep += qsizetype(misses.size());
        if (allSeries ||
            window.addedSinceSweep > std::max<qsizetype>(kSweepAfter, window.entries.size() / 8)) {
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
