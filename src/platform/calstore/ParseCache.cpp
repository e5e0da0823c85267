/*
 * Loading goes in three phases: under the mutex every path is stat'ed and matched against the kept
 * entries, then the misses are read and parsed without the mutex, and at the end the new entries
 * are stored under it again. Entries are shared pointers to const data, so a caller may go on
 * using one after it was replaced or pruned. A second table holds component kinds for files that
 * were only sniffed, and is asked after the full entries. Both tables trust an entry only while
 * the file's stamp on disk still equals the entry's.
 */
#include "platform/calstore/ParseCache.h"
#include "platform/calstore/CalstoreLog.h"

#include <QMutexLocker>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

namespace jv::calstore {

namespace {

// Parsing is pure computation; its own pool keeps it from starving other users of the
// global pool (and the store's worker thread, which waits for it).
QThreadPool *parsePool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        p->setExpiryTimeout(30000);
        return p;
    }();
    return pool;
}

// Below this many files a parallel parse costs more than it saves.
constexpr int kParallelThreshold = 16;

bool sameFile(const FileStamp &a, const FileStamp &b)
{
    // The status-change time also moves when a program rewrites a file and then puts its
    // modification time back.
    return a.sameVersion(b) && a.changedNs == b.changedNs;
}

} // namespace

ParseCache::ParseCache(ReadOptions options)
    : m_options(std::move(options))
{}

QList<ParseCache::EntryPtr> ParseCache::load(const QStringList &paths)
{
    // All slots start null, and a path that cannot be stat'ed simply keeps its null.
    QList<EntryPtr> result(paths.size());
    struct Job
    {
        qsizetype index;
        FileStamp stamp;
    };
    QList<Job> jobs;
    {
        QMutexLocker lock(&m_mutex);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const auto stamp = FileStamp::of(paths[i]);
            if (!stamp)
                continue;
            const EntryPtr entry = m_entries.value(paths[i]);
            if (entry && sameFile(entry->stamp, *stamp))
                result[i] = entry;
            else
                jobs.append({i, *stamp});
        }
    }
    // Runs without the mutex, possibly on several threads at once: each job writes only the slot
    // of its own index, and the list is not resized meanwhile.
    const auto run = [&](const Job &job) {
        result[job.index] = readAndParse(paths[job.index], job.stamp);
    };
    if (jobs.size() >= kParallelThreshold)
        QtConcurrent::blockingMap(parsePool(), jobs, run);
    else
        std::for_each(jobs.cbegin(), jobs.cend(), run);

    QMutexLocker lock(&m_mutex);
    for (const Job &job : std::as_const(jobs)) {
        if (result[job.index])
            m_entries.insert(paths[job.index], result[job.index]);
    }
    return result;
}

ParseCache::EntryPtr ParseCache::readAndParse(const QString &path, const FileStamp &statStamp)
{
    QString error;
    const auto content = AtomicFile::read(path, &error);
    auto entry = std::make_shared<Entry>();
    if (!content) {
        qCWarning(lcCalstore, "calstore: cannot read “%s”: %s", qPrintable(path), qPrintable(error));
        // The failure is kept under the stat's stamp, so the file is neither tried nor logged
        // again until that stamp changes.
        entry->stamp = statStamp;
        return entry;
    }
    // The stamp that came with the bytes, not the earlier stat's: if the file changed in between,
    // the entry still describes what was parsed.
    entry->stamp = content->stamp;
    entry->kinds = VdirLayout::sniffKinds(content->data);
    auto file = std::make_shared<IcsFile>(parseIcs(content->data, path, m_options));
    for (const QString &line : std::as_const(file->errors))
        qCWarning(lcCalstore, "calstore: %s", qPrintable(line));
    entry->file = std::move(file);
    ++m_parseCount;
    return entry;
}

ParseCache::EntryPtr ParseCache::cached(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    return m_entries.value(path);
}

VdirLayout::Kinds ParseCache::kinds(const QString &path)
{
    const auto stamp = FileStamp::of(path);
    if (!stamp)
        return {};
    {
        QMutexLocker lock(&m_mutex);
        if (const EntryPtr entry = m_entries.value(path); entry && sameFile(entry->stamp, *stamp))
            return entry->kinds;
        const auto known = m_kinds.constFind(path);
        if (known != m_kinds.cend() && sameFile(known->first, *stamp))
            return known->second;
    }
    // Read outside the mutex. A failed read is not stored, so the next call tries again.
    const auto content = AtomicFile::read(path);
    if (!content)
        return {};
    const VdirLayout::Kinds kinds = VdirLayout::sniffKinds(content->data);
    QMutexLocker lock(&m_mutex);
    m_kinds.insert(path, {content->stamp, kinds});
    return kinds;
}

void ParseCache::remember(const QString &path, const FileStamp &stamp, const QByteArray &data,
                          std::shared_ptr<const IcsFile> file)
{
    auto entry = std::make_shared<Entry>();
    entry->stamp = stamp;
    entry->kinds = VdirLayout::sniffKinds(data);
    entry->file = std::move(file);
    QMutexLocker lock(&m_mutex);
    m_entries.insert(path, std::move(entry));
}

void ParseCache::prune(const QSet<QString> &folders, const QSet<QString> &keep)
{
    // Only the direct parent folder counts. With folders {/c/a} and keep {/c/a/1.ics}, /c/a/2.ics
    // is dropped, while /c/b/3.ics and /c/a/sub/4.ics stay.
    const auto gone = [&](const QString &path) {
        return !keep.contains(path) && folders.contains(path.left(path.lastIndexOf(u'/')));
    };
    QMutexLocker lock(&m_mutex);
    m_entries.removeIf([&](const auto &it) { return gone(it.key()); });
    m_kinds.removeIf([&](const auto &it) { return gone(it.key()); });
}

void ParseCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
    m_kinds.clear();
}

std::shared_ptr<const IcsFile> ParseCache::parseBytes(const QByteArray &bytes,
                                                      const QString &path) const
{
    return std::make_shared<IcsFile>(parseIcs(bytes, path, m_options));
}

} // namespace jv::calstore
