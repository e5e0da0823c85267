// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/StoreIndex.h"
#include "platform/MemoryTuning.h"
#include "platform/WorkerThreads.h"
#include "platform/calstore/CalstoreLog.h"
#include "platform/calstore/FileLimits.h"
#include "platform/calstore/IndexFile.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <numeric>
#include <unistd.h>
#include <vector>

namespace jv::calstore {

namespace {

// Parsing and stat passes are pure work on files; their own pool keeps them from starving
// other users of the global pool (and the store's worker thread, which waits for them).
QThreadPool *ioPool()
{
    // Built on first use and kept until the process ends; nothing deletes it.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        WorkerThreads::bound(*p);
        return p;
    }();
    return pool;
}

// Below this many files a parallel pass costs more than it saves.
constexpr int kParallelThreshold = 16;
// Files read at once from this size in all give their parse's memory back afterwards.
constexpr qint64 kReleaseMemoryAfterBytes = 4 * 1024 * 1024;

// Returns only when every element has been handled. From 16 elements on, the function runs on
// several threads in no fixed order, so it may write only to what belongs to its own element.
template<typename List, typename Function>
void forEachMaybeParallel(List &list, Function function)
{
    if (list.size() >= kParallelThreshold) {
        const MemoryTuning::WholeThreadHeaps wholeHeaps;
        QtConcurrent::blockingMap(ioPool(), list, function);
    } else
        std::for_each(list.begin(), list.end(), function);
}

// The status-change time catches a rewrite after which the modification time was put back.
bool sameFile(const FileStamp &a, const FileStamp &b)
{
    return a.sameVersion(b) && a.changedNs == b.changedNs;
}

// "/r/a/x.ics" gives "/r/a", the form in which folders are keyed in the index.
QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

bool sameCollection(const VdirLayout::Collection &a, const VdirLayout::Collection &b)
{
    return a.account == b.account && a.name == b.name && a.path == b.path &&
           a.metadata == b.metadata && a.marks == b.marks && a.writable == b.writable &&
           a.type == b.type;
}

// Accounts and collections are compared in order, so the same ones in another order count as a
// different layout. The item files inside the collections play no part.
bool sameLayout(const QList<VdirLayout::Account> &a, const QList<VdirLayout::Account> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const VdirLayout::Account &x = a[i];
        const VdirLayout::Account &y = b[i];
        if (x.name != y.name || x.path != y.path || x.type != y.type || x.writable != y.writable ||
            x.collections.size() != y.collections.size())
            return false;
        for (qsizetype c = 0; c < x.collections.size(); ++c) {
            if (!sameCollection(x.collections[c], y.collections[c]))
                return false;
        }
    }
    return true;
}

// The UIDs of one kind that a file lists.
QStringList uidsOf(const IndexedFilePtr &entry, int kind)
{
    // A file that is missing, unreadable or did not parse lists none. A UID that several records
    // of the file share comes out several times.
    QStringList uids;
    if (!entry || !entry->file || !entry->file->isValid())
        return uids;
    const auto collect = [&](const auto &items) {
        for (const auto &item : items) {
            if (!item.calendarItemExternalIdentifier.isEmpty())
                uids.append(item.calendarItemExternalIdentifier);
        }
    };
    if (kind == int(EntityType::Reminder))
        collect(entry->file->reminders);
    else
        collect(entry->file->events);
    return uids;
}

bool readableFolder(const QString &path)
{
    // Listing a folder needs read permission, and reaching the files in it needs search
    // permission, hence both.
    return QFileInfo(path).isDir() &&
           ::access(QFile::encodeName(path).constData(), R_OK | X_OK) == 0;
}

} // namespace

// Changes add up until takeChanges collects them, so several updates between two collections come
// out as one set.
void IndexChanges::merge(const IndexChanges &other)
{
    calendarsChanged |= other.calendarsChanged;
    for (int kind : {0, 1})
        items[kind].unite(other.items[kind]);
}

StoreIndex::StoreIndex(QString root, ReadOptions options, bool persistent)
    : m_root(std::move(root))
    , m_options(std::move(options))
    , m_persistent(persistent)
    , m_state(std::make_shared<IndexState>())
{}

// The lock covers only the copying of the pointer. A published state is const and gets replaced as
// a whole, so the caller can read its snapshot for as long as it likes while updates go on.
IndexStatePtr StoreIndex::state() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_state;
}

IndexChanges StoreIndex::takeChanges()
{
    QMutexLocker lock(&m_stateMutex);
    // Taken and emptied under one lock, so each change is handed out once. Since publish stores
    // state and changes together, a state fetched after this call already contains them.
    return std::exchange(m_changes, IndexChanges());
}

QHash<QString, QStringList>
StoreIndex::pathsOfRepeatedUids(qsizetype count,
                                const std::function<const QString &(qsizetype)> &uidAt,
                                const std::function<const QString &(qsizetype)> &pathAt)
{
    // Only UIDs found more than once get the list of their paths. The first item with each UID
    // is found in an open-addressed table of item numbers by the UID's hash: a query of ten
    // thousand reminders asks this of every one, and a table of strings would copy and store
    // each UID to find the few that repeat.
    QHash<QString, QStringList> holders;
    if (count <= 0)
        return holders;
    const size_t seed = QHashSeed::globalSeed();
    std::vector<size_t> hashes(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        hashes[size_t(i)] = qHash(uidAt(i), seed);
    // The table has at least twice as many slots as there are items, so a probe always meets an
    // empty slot and the search ends. Ten thousand items get 32768 slots. The size is a power of
    // two so that the mask can stand in for a division.
    size_t tableSize = 16;
    while (tableSize < size_t(count) * 2)
        tableSize *= 2;
    const size_t mask = tableSize - 1;
    std::vector<qsizetype> firstWith(tableSize, -1);
    for (qsizetype i = 0; i < count; ++i) {
        const size_t hash = hashes[size_t(i)];
        size_t slot = hash & mask;
        // Stops at an empty slot, meaning a UID not met before, or at the first item with the same
        // UID. Comparing the stored hashes first spares most string comparisons.
        while (firstWith[slot] >= 0) {
            const qsizetype first = firstWith[slot];
            if (hashes[size_t(first)] == hash && uidAt(first) == uidAt(i))
                break;
            slot = (slot + 1) & mask;
        }
        if (firstWith[slot] < 0) {
            firstWith[slot] = i;
            continue;
        }
        QStringList &paths = holders[uidAt(i)];
        // The first repeat also enters the path of the first item, which was only noted in the
        // table until then. Later repeats add just their own.
        if (paths.isEmpty())
            paths.append(pathAt(firstWith[slot]));
        paths.append(pathAt(i));
    }
    // In path order, because identifierFor gives the plain UID to the first path; the order of the
    // query must not decide that.
    for (QStringList &paths : holders)
        std::sort(paths.begin(), paths.end());
    return holders;
}

// The first holder in path order keeps the plain UID; each other one gets the UID, a "#" and eight
// hex digits of the SHA-1 of its path below the root. With root /r and holders /r/a/x.ics and
// /r/b/x.ics, the second hashes "b/x.ics", so moving the whole root changes no identifier. The
// holders must be sorted, and the root must have no trailing slash.
QString StoreIndex::identifierFor(const QString &root, const QString &uid, const QString &path,
                                  const QStringList &holders)
{
    if (holders.isEmpty() || holders.first() == path)
        return uid;
    const QByteArray hash =
        QCryptographicHash::hash(path.mid(root.size() + 1).toUtf8(), QCryptographicHash::Sha1)
            .toHex();
    return uid + QLatin1Char('#') + QString::fromLatin1(hash.left(8));
}

// Null means that the file is gone. A file that is too large or cannot be read still gets an entry
// with its stamp, so it is not tried or logged again until the stamp changes.
IndexedFilePtr StoreIndex::readAndParse(const QString &path, const FileStamp &statStamp)
{
    auto entry = std::make_shared<IndexedFile>();
    if (statStamp.size > limits::kMaxFileBytes) {
        // Not even read into memory.
        entry->stamp = statStamp;
        auto file = std::make_shared<IcsFile>();
        file->errors.append(path + QStringLiteral(": not read: larger than %1 MB")
                                       .arg(limits::kMaxFileBytes / (1024 * 1024)));
        qCWarning(lcCalstore, "calstore: %s", qPrintable(file->errors.constFirst()));
        entry->file = std::move(file);
        return entry;
    }
    QString error;
    const auto content = AtomicFile::read(path, &error);
    if (!content) {
        // A second stat tells a deleted file from one that exists but cannot be read.
        if (!FileStamp::of(path))
            return nullptr; // gone between the stat and the read
        qCWarning(lcCalstore, "calstore: cannot read “%s”: %s", qPrintable(path),
                  qPrintable(error));
        entry->stamp = statStamp;
        return entry;
    }
    // The stamp belongs to the bytes that were read, which may be newer than the stat that led
    // here.
    entry->stamp = content->stamp;
    // Taken from the text, so a file that does not parse still counts towards the kinds of its
    // collection.
    entry->kinds = VdirLayout::sniffKinds(content->data);
    auto file = std::make_shared<IcsFile>(parseIcs(content->data, path, m_options));
    for (const QString &line : std::as_const(file->errors))
        qCWarning(lcCalstore, "calstore: %s", qPrintable(line));
    entry->file = std::move(file);
    ++m_parseCount;
    return entry;
}

// Compares the paths with the given state and returns only the differences; an update without a
// file means removal. The state itself is not changed, which lets refreshFiles call this without
// the update lock.
QList<StoreIndex::FileUpdate> StoreIndex::statAndParse(const QStringList &paths,
                                                       const IndexState &current)
{
    struct Job
    {
        QString path;
        IndexedFilePtr known;
        std::optional<FileStamp> stamp;
        bool changed = false;
        IndexedFilePtr parsed;
    };
    QList<Job> jobs;
    jobs.reserve(paths.size());
    for (const QString &path : paths) {
        const auto collection = current.collections.constFind(folderOf(path));
        Job job;
        job.path = path;
        if (collection != current.collections.cend())
            job.known = collection->files.value(path);
        jobs.append(std::move(job));
    }
    forEachMaybeParallel(jobs, [](Job &job) {
        job.stamp = FileStamp::of(job.path);
        // With a stamp, the file is changed when it is new or its stamp differs. Without one, it
        // is changed only if the index knew it, which makes it a removal.
        job.changed = job.stamp ? !job.known || !sameFile(job.known->stamp, *job.stamp)
                                : job.known != nullptr;
    });
    // Pointers into jobs, so that list must not grow or be copied for writing from here on.
    QList<Job *> toParse;
    for (Job &job : jobs) {
        if (job.changed && job.stamp)
            toParse.append(&job);
    }
    forEachMaybeParallel(toParse,
                         [this](Job *job) { job->parsed = readAndParse(job->path, *job->stamp); });
    // Reading a large file leaves its bytes and its tree free in the heaps of the threads that
    // parsed it; they go back to the system at once rather than adding up over a sync.
    const qint64 readBytes =
        std::accumulate(toParse.cbegin(), toParse.cend(), qint64(0),
                        [](qint64 sum, const Job *job) { return sum + job->stamp->size; });
    if (readBytes >= kReleaseMemoryAfterBytes)
        MemoryTuning::releaseFreeMemory();
    QList<FileUpdate> updates;
    for (const Job &job : std::as_const(jobs)) {
        // A file that vanished between stat and read has no parse result: it is a removal if it
        // was known, and nothing otherwise.
        if (job.changed && (job.parsed || job.known))
            updates.append({job.path, job.parsed});
    }
    return updates;
}

VdirLayout::Kinds IndexedCollection::calendarKinds() const
{
    // The mark and the files found add up: a collection marked for events that holds a reminder
    // file offers both kinds. One with neither mark nor recognised files counts as a reminder
    // list.
    VdirLayout::Kinds kinds{reminderFiles > 0 || markedKind == EntityType::Reminder,
                            eventFiles > 0 || markedKind == EntityType::Event};
    if (!kinds.reminders && !kinds.events)
        kinds.reminders = true;
    return kinds;
}

// Puts one file into the state being built, or takes it out when the file is null, and keeps the
// kind counts and the UID holders in step. The items table is left to reportItems, because an
// identifier depends on all holders of a UID and more files may follow.
void StoreIndex::applyFile(IndexState &state, const QString &path, IndexedFilePtr file,
                           IndexChanges &changes, Touched &touched) const
{
    const QString folder = folderOf(path);
    // Files outside the known collections are ignored, so a new folder must go through applyLayout
    // first.
    if (!state.collections.contains(folder))
        return;
    IndexedCollection &collection = state.collections[folder];
    const IndexedFilePtr old = collection.files.value(path);
    if (!old && !file)
        return;

    // Taken before the counts move. The calendar changes only when a count reaches or leaves zero
    // in a way that alters the kinds offered, not with every file.
    const VdirLayout::Kinds kindsBefore = collection.calendarKinds();
    if (old) {
        collection.reminderFiles -= old->kinds.reminders;
        collection.eventFiles -= old->kinds.events;
    }
    if (file) {
        collection.reminderFiles += file->kinds.reminders;
        collection.eventFiles += file->kinds.events;
    }
    if (collection.calendarKinds() != kindsBefore)
        changes.calendarsChanged = true;

    touched.paths.insert(path);
    for (int kind : {0, 1}) {
        const QStringList oldUids = uidsOf(old, kind);
        const QStringList newUids = uidsOf(file, kind);
        // UIDs of the old content are marked as touched even when the file keeps them, since their
        // records may differ now. Where the file lost a UID, its path leaves the holders, and a
        // UID without holders is removed instead of keeping an empty list.
        for (const QString &uid : oldUids) {
            touched.uids[kind].insert(uid);
            if (newUids.contains(uid))
                continue;
            QStringList holders = state.holders[kind].value(uid);
            holders.removeAll(path);
            if (holders.isEmpty())
                state.holders[kind].remove(uid);
            else
                state.holders[kind].insert(uid, holders);
        }
        for (const QString &uid : newUids) {
            touched.uids[kind].insert(uid);
            QStringList holders = state.holders[kind].value(uid);
            // Inserting at the lower bound keeps the holders in path order, on which identifierFor
            // relies. A UID the file already held, or lists twice, is found here and skipped.
            const auto at = std::lower_bound(holders.begin(), holders.end(), path);
            if (at != holders.end() && *at == path)
                continue;
            holders.insert(at, path);
            state.holders[kind].insert(uid, holders);
        }
    }

    if (file)
        collection.files.insert(path, std::move(file));
    else
        collection.files.remove(path);
}

void StoreIndex::reportItems(const IndexState &before, IndexState &after, const Touched &touched,
                             IndexChanges &changes) const
{
    IndexState &state = after;
    // A UID is held by one file, rarely a few: the lists are searched, not hashed.
    for (int kind : {0, 1}) {
        for (const QString &uid : touched.uids[kind]) {
            const QStringList was = before.holders[kind].value(uid);
            const QStringList now = after.holders[kind].value(uid);
            for (const QString &path : was) {
                const QString id = identifierFor(m_root, uid, path, was);
                // An item is left alone only if its path still holds the UID, its identifier is
                // the same and its file was not touched.
                const bool kept = now.contains(path) &&
                                  identifierFor(m_root, uid, path, now) == id &&
                                  !touched.paths.contains(path);
                if (kept)
                    continue;
                changes.items[kind].insert(id);
                // Removed only while it points at this path; an entry that belongs to another file
                // stays.
                if (state.items[kind].value(id).path == path)
                    state.items[kind].remove(id);
            }
            // Must come after the removals: for a rewritten file the loop above takes out the very
            // entry that this one puts back, and in the reverse order the item would be lost.
            for (const QString &path : now) {
                const QString id = identifierFor(m_root, uid, path, now);
                const bool kept = was.contains(path) &&
                                  identifierFor(m_root, uid, path, was) == id &&
                                  !touched.paths.contains(path);
                if (kept)
                    continue;
                changes.items[kind].insert(id);
                state.items[kind].insert(id, {path, uid});
            }
        }
    }
}

// All files go in before reportItems runs, so a UID that moves from one file to another is judged
// by the end result and not by the steps between.
void StoreIndex::applyUpdates(IndexState &next, const QList<FileUpdate> &updates,
                              IndexChanges &changes, Touched &touched) const
{
    for (const FileUpdate &update : updates)
        applyFile(next, update.path, update.file, changes, touched);
}

// Brings the folders of the state in line with the accounts found on disk. New collections are
// entered empty and their paths handed back, as reading their files is left to the caller.
void StoreIndex::applyLayout(IndexState &state, QList<VdirLayout::Account> accounts,
                             IndexChanges &changes, Touched &touched,
                             QStringList *newCollections) const
{
    if (sameLayout(state.accounts, accounts))
        return;
    changes.calendarsChanged = true;
    QSet<QString> present;
    for (const VdirLayout::Account &account : std::as_const(accounts)) {
        for (const VdirLayout::Collection &collection : account.collections) {
            present.insert(collection.path);
            if (!state.collections.contains(collection.path)) {
                state.collections.insert(collection.path, IndexedCollection());
                newCollections->append(collection.path);
            }
            IndexedCollection &indexed = state.collections[collection.path];
            const std::optional<EntityType> marked =
                collection.marks ? collection.marks->kind : std::nullopt;
            if (indexed.markedKind != marked)
                indexed.markedKind = marked;
        }
    }
    // A copy of the keys, since the loop removes folders from the table it came from.
    const QStringList known = state.collections.keys();
    for (const QString &folder : known) {
        if (present.contains(folder))
            continue;
        // Each file is taken out through applyFile before its folder goes. Dropping the folder
        // alone would leave its paths among the UID holders, and its items would not be reported.
        const QStringList files = state.collections.value(folder).files.keys();
        for (const QString &path : files)
            applyFile(state, path, nullptr, changes, touched);
        state.collections.remove(folder);
    }
    state.accounts = std::move(accounts);
}

// Callers hold the update lock from copying the old state until here; otherwise two updates could
// start from the same state and the later one would undo the earlier. The state lock is taken
// inside the update lock, so the opposite order must not be introduced.
void StoreIndex::publish(IndexState &&state, const IndexChanges &changes)
{
    auto published = std::make_shared<const IndexState>(std::move(state));
    QMutexLocker lock(&m_stateMutex);
    m_state = std::move(published);
    m_changes.merge(changes);
}

void StoreIndex::removeStaleTemporaryFiles(const QList<VdirLayout::Account> &accounts)
{
    for (const VdirLayout::Account &account : accounts) {
        for (const VdirLayout::Collection &collection : account.collections) {
            // Each folder is cleaned once in the life of this object. The set has no lock of its
            // own and relies on the update lock held by the callers of readAccounts.
            if (m_cleanedFolders.contains(collection.path))
                continue;
            m_cleanedFolders.insert(collection.path);
            if (const int removed = AtomicFile::removeStaleTemporaryFiles(collection.path))
                qCInfo(lcCalstore, "removed %d temporary files left in %s", removed,
                       qPrintable(collection.path));
        }
    }
}

void StoreIndex::ensureLoaded()
{
    if (m_loaded.load())
        return;
    QMutexLocker lock(&m_updateMutex);
    // Checked again because another thread may have finished loading while this one waited for the
    // lock.
    if (m_loaded.load())
        return;
    loadFirst();
}

// Builds the first state from scratch, with the update lock held by the caller: list and stat the
// files, take from the saved index what still matches, parse the rest, then fill the tables. It
// does directly what applyFile and reportItems do step by step, so the results must follow the
// same rules.
void StoreIndex::loadFirst()
{
    // The index file is read and decoded while the folders are listed and their files stat'ed.
    QFuture<std::optional<QList<IndexFile::Entry>>> saved;
    if (m_persistent) {
        // Root and options are copied into the task, which runs on its own while this thread goes
        // on; the result is waited for further down.
        saved = QtConcurrent::run(ioPool(), [root = m_root, options = m_options] {
            return IndexFile::load(root, false, IndexFile::Detail::Whole, options);
        });
    }

    QList<VdirLayout::Account> accounts = readAccounts();
    // Pointers into accounts, which therefore stays as it is until it is moved into the state at
    // the end.
    QList<const VdirLayout::Collection *> collections;
    for (const VdirLayout::Account &account : std::as_const(accounts)) {
        for (const VdirLayout::Collection &collection : account.collections)
            collections.append(&collection);
    }
    QList<QStringList> listed(collections.size());
    QList<qsizetype> indexes(collections.size());
    std::iota(indexes.begin(), indexes.end(), 0);
    forEachMaybeParallel(indexes, [&](qsizetype i) {
        listed[i] = VdirLayout::itemFiles(collections[i]->path);
        // The folder's records are kept in path order.
        if (!std::is_sorted(listed[i].cbegin(), listed[i].cend()))
            std::sort(listed[i].begin(), listed[i].end());
    });
    struct Job
    {
        QString path;
        qsizetype collection = 0;
        std::optional<FileStamp> stamp;
        IndexedFilePtr file;
    };
    QList<Job> jobs;
    jobs.reserve(std::accumulate(listed.cbegin(), listed.cend(), qsizetype(0),
                                 [](qsizetype n, const QStringList &l) { return n + l.size(); }));
    // Jobs lie collection by collection and in path order within each. Both walks below depend on
    // this: they run through the jobs once and take one collection's stretch after another.
    for (qsizetype i = 0; i < listed.size(); ++i) {
        for (QString &path : listed[i])
            jobs.append({std::move(path), i, std::nullopt, nullptr});
    }
    listed.clear();
    forEachMaybeParallel(jobs, [](Job &job) { job.stamp = FileStamp::of(job.path); });

    // A file recorded as it is now is taken as recorded; the others are read. Each folder's
    // files are walked side by side with its recorded ones, both in path order.
    std::optional<QList<IndexFile::Entry>> entries = m_persistent ? saved.result() : std::nullopt;
    const QHash<QString, QList<qsizetype>> recorded =
        entries ? IndexFile::byFolder(*entries) : QHash<QString, QList<qsizetype>>();
    qsizetype used = 0;
    QList<Job *> toParse;
    for (qsizetype at = 0, c = 0; c < collections.size(); ++c) {
        static const QList<qsizetype> kNone;
        const auto held = recorded.constFind(collections[c]->path);
        const QList<qsizetype> &files = held == recorded.cend() ? kNone : *held;
        // Both paths start with the folder and a slash, so only the names after them are compared.
        const qsizetype nameAt = collections[c]->path.size() + 1;
        qsizetype next = 0;
        for (; at < jobs.size() && jobs[at].collection == c; ++at) {
            Job &job = jobs[at];
            const QStringView name = QStringView(job.path).sliced(nameAt);
            int order = 1;
            // Skips recorded names that sort before this one. With a and c recorded and b and c on
            // disk, b passes over a, stops at c and is parsed; c then matches. The skipped a is
            // not counted as used, so the saved index does not pass as current.
            while (next < files.size() &&
                   (order =
                        QStringView((*entries)[files[next]].path).sliced(nameAt).compare(name)) < 0)
                ++next;
            const IndexedFilePtr known =
                order == 0 ? std::move((*entries)[files[next++]].file) : nullptr;
            if (!job.stamp)
                continue; // gone, or not a regular file
            if (known && sameFile(known->stamp, *job.stamp)) {
                job.file = known;
                ++used;
            } else {
                toParse.append(&job);
            }
        }
    }
    forEachMaybeParallel(toParse,
                         [this](Job *job) { job->file = readAndParse(job->path, *job->stamp); });
    // The file is current when it records every file it would record now, as it is now.
    m_loadedFromCurrentFile = entries && used == entries->size() &&
                              std::none_of(toParse.cbegin(), toParse.cend(), [](const Job *job) {
                                  return IndexFile::records(job->file);
                              });
    entries.reset();

    // The picture, built in one pass: collections with their files in path order, then the
    // identifiers of every UID.
    IndexState next;
    next.collections.reserve(collections.size());
    {
        qsizetype at = 0;
        for (qsizetype c = 0; c < collections.size(); ++c) {
            IndexedCollection collection;
            if (collections[c]->marks)
                collection.markedKind = collections[c]->marks->kind;
            QList<std::pair<QString, IndexedFilePtr>> files;
            for (; at < jobs.size() && jobs[at].collection == c; ++at) {
                Job &job = jobs[at];
                // Gone since the listing; it is left out of the collection and, below, of the UID
                // tables.
                if (!job.file)
                    continue;
                collection.reminderFiles += job.file->kinds.reminders;
                collection.eventFiles += job.file->kinds.events;
                files.append({job.path, job.file});
            }
            collection.files = ChunkedMap<QString, IndexedFilePtr>::fromSorted(std::move(files));
            next.collections.insert(collections[c]->path, std::move(collection));
        }
    }
    for (int kind : {0, 1}) {
        // Every (UID, path) of the kind; a file may list a UID more than once (lone overrides).
        struct Held
        {
            // Pointers to strings inside the jobs and their parsed files, which stay unchanged
            // while the tables are filled; only the tables themselves copy the UIDs.
            const QString *uid;
            const QString *path;
        };
        QList<Held> held;
        held.reserve(jobs.size());
        const auto collect = [&](const QString &path, const auto &records) {
            for (const auto &record : records) {
                if (!record.calendarItemExternalIdentifier.isEmpty())
                    held.append(Held{&record.calendarItemExternalIdentifier, &path});
            }
        };
        for (const Job &job : std::as_const(jobs)) {
            if (!job.file || !job.file->file || !job.file->file->isValid())
                continue;
            if (kind == int(EntityType::Reminder))
                collect(job.path, job.file->file->reminders);
            else
                collect(job.path, job.file->file->events);
        }
        using Holders = ShardedHash<QString, QStringList>;
        Holders &holders = next.holders[kind];
        ShardedHash<QString, ItemLocation> &items = next.items[kind];
        // Both tables put a UID in the same shard: each shard of both is built by one thread,
        // from the records that fall in it, in their order.
        std::vector<QList<qsizetype>> byShard(Holders::kShards);
        for (qsizetype i = 0; i < held.size(); ++i)
            byShard[size_t(Holders::shardIndex(*held[i].uid))].append(i);
        // Per shard, each UID held by more than one file, with the place of its second holder.
        std::vector<QList<std::pair<qsizetype, const QString *>>> repeatedIn(Holders::kShards);
        QList<int> shards(Holders::kShards);
        std::iota(shards.begin(), shards.end(), 0);
        const auto fillShard = [&](int s) {
            const QList<qsizetype> &mine = byShard[size_t(s)];
            QHash<QString, QStringList> &shardHolders = holders.shard(s);
            QHash<QString, ItemLocation> &shardItems = items.shard(s);
            shardHolders.reserve(mine.size());
            shardItems.reserve(mine.size());
            for (qsizetype i : mine) {
                QStringList &paths = shardHolders[*held[i].uid];
                // Records were collected file by file, so repeats from one file are neighbours and
                // looking at the last path is enough.
                if (!paths.isEmpty() && paths.constLast() == *held[i].path)
                    continue; // the same file again
                paths.append(*held[i].path);
                // True exactly once per UID, at its second file; a third or fourth does not enter
                // it again.
                if (paths.size() == 2)
                    repeatedIn[size_t(s)].append({i, held[i].uid});
            }
            // A UID held once is its own identifier.
            for (qsizetype i : mine) {
                if (shardHolders.constFind(*held[i].uid)->size() == 1)
                    shardItems.insert(*held[i].uid, {*held[i].path, *held[i].uid});
            }
        };
        // With fewer than 4096 records the calling thread fills all shards itself.
        if (held.size() >= 4096)
            forEachMaybeParallel(shards, fillShard);
        else
            std::for_each(shards.cbegin(), shards.cend(), fillShard);
        // Writing through shard() bypasses the size that the table keeps, so it is counted afresh
        // before the table's own insert is used below.
        holders.recount();
        items.recount();
        // A repeated UID gets identifiers by path, in the order the UIDs were found repeated.
        QList<std::pair<qsizetype, const QString *>> repeatedAt;
        for (QList<std::pair<qsizetype, const QString *>> &part : repeatedIn)
            repeatedAt.append(std::move(part));
        std::sort(repeatedAt.begin(), repeatedAt.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &[at, uid] : std::as_const(repeatedAt)) {
            QStringList &paths = holders[*uid];
            // The paths arrived in the order of the collections, which need not be path order, and
            // identifierFor needs them sorted.
            std::sort(paths.begin(), paths.end());
            for (const QString &path : std::as_const(paths))
                items.insert(identifierFor(m_root, *uid, path, paths), {path, *uid});
        }
    }
    next.accounts = std::move(accounts);
    // The first load is reported as no change at all. The loaded flag is set only after this, so
    // whoever sees it set also finds the state.
    publish(std::move(next), IndexChanges());
    m_loaded = true;
}

void StoreIndex::save() const
{
    // Nothing is written before the first load, when the state is still empty. The snapshot is
    // saved without the update lock, so updates need not wait for the disk.
    if (m_persistent && m_loaded.load())
        IndexFile::save(m_root, *state(), m_options);
}

void StoreIndex::rescan()
{
    QMutexLocker lock(&m_updateMutex);
    if (!m_loaded.load())
        loadFirst();
    else
        rescanLocked();
}

// If the root is missing or cannot be read, there are no accounts, and applyLayout then takes out
// every collection that was known.
QList<VdirLayout::Account> StoreIndex::readAccounts()
{
    QList<VdirLayout::Account> accounts;
    if (readableFolder(m_root))
        accounts = VdirLayout(m_root).accounts();
    removeStaleTemporaryFiles(accounts);
    return accounts;
}

void StoreIndex::rescanLocked()
{
    // What the first pass finds is the starting point, not a change.
    const bool first = !m_loaded.load();
    const IndexStatePtr before = state();
    // Changes are made to a copy; its sharded tables share their data with the published state
    // until a shard is written to.
    IndexState next = *before;
    IndexChanges changes;
    Touched touched;
    const QList<VdirLayout::Account> accounts = readAccounts();
    QStringList added;
    applyLayout(next, accounts, changes, touched, &added);

    QStringList folders = next.collections.keys();
    QList<QStringList> listed(folders.size());
    QList<qsizetype> indexes(folders.size());
    std::iota(indexes.begin(), indexes.end(), 0);
    forEachMaybeParallel(indexes,
                         [&](qsizetype i) { listed[i] = VdirLayout::itemFiles(folders[i]); });
    QStringList paths;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        // Known files that the listing lacks are added to the paths, because statAndParse reports
        // a removal only for a path it is given.
        const QSet<QString> now(listed[i].cbegin(), listed[i].cend());
        const QStringList known = next.collections.value(folders[i]).files.keys();
        for (const QString &path : known) {
            if (!now.contains(path))
                paths.append(path); // gone: the stat says so
        }
        paths += listed[i];
    }
    // Works against the new state rather than the old, so that it matches the folders applyLayout
    // has just added or dropped.
    applyUpdates(next, statAndParse(paths, next), changes, touched);
    reportItems(*before, next, touched, changes);
    publish(std::move(next), first ? IndexChanges() : changes);
    m_loaded = true;
}

// Looks at accounts and collections only. Files are read just for collections that are new;
// changes inside the others are left to the other refresh methods.
void StoreIndex::refreshLayout()
{
    QMutexLocker lock(&m_updateMutex);
    const IndexStatePtr before = state();
    IndexState next = *before;
    IndexChanges changes;
    Touched touched;
    const QList<VdirLayout::Account> accounts = readAccounts();
    QStringList added;
    applyLayout(next, accounts, changes, touched, &added);
    QStringList paths;
    for (const QString &folder : std::as_const(added))
        paths += VdirLayout::itemFiles(folder);
    applyUpdates(next, statAndParse(paths, next), changes, touched);
    reportItems(*before, next, touched, changes);
    publish(std::move(next), changes);
}

void StoreIndex::refreshFiles(const QSet<QString> &paths)
{
    if (paths.isEmpty())
        return;
    // The files are read and parsed without the update lock: a large file changed by another
    // program must not hold up our own writes, which take that lock to enter what they wrote.
    const IndexStatePtr base = state();
    QStringList wanted;
    for (const QString &path : paths) {
        // Paths outside the known collections, or whose names are not item files, are dropped
        // before any file is touched.
        if (base->collections.contains(folderOf(path)) &&
            VdirLayout::isItemFileName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)))
            wanted.append(path);
    }
    QList<FileUpdate> updates = statAndParse(wanted, *base);
    if (updates.isEmpty())
        return;
    QMutexLocker lock(&m_updateMutex);
    const IndexStatePtr before = state();
    IndexState next = *before;
    // Each publish creates a new state object, so a different pointer means that something was
    // entered since the base was taken.
    if (before != base) {
        // Entered meanwhile: our own write, or another refresh of the same file, which may have
        // read it before this one did (a file written in place is seen when it is created,
        // still empty, and again when it is closed). What was read here goes in when it is
        // what the file holds now and the index does not hold that yet; a change after both
        // reads has a watch event still to come, which reads the file again.
        const auto entryOf = [](const IndexState &state, const QString &path) {
            const auto collection = state.collections.constFind(folderOf(path));
            return collection == state.collections.cend() ? IndexedFilePtr()
                                                          : collection->files.value(path);
        };
        updates.removeIf([&](const FileUpdate &update) {
            if (!next.collections.contains(folderOf(update.path)))
                return true;
            const IndexedFilePtr now = entryOf(next, update.path);
            // The same entry object as in the base: nobody entered this path meanwhile, so the
            // update stands.
            if (now == entryOf(*base, update.path))
                return false;
            const std::optional<FileStamp> onDisk = FileStamp::of(update.path);
            const auto holdsDisk = [&onDisk](const IndexedFilePtr &entry) {
                // Having no entry matches the disk exactly when the file does not exist there, so
                // removals are judged by the same test.
                return entry ? onDisk && sameFile(entry->stamp, *onDisk) : !onDisk;
            };
            return !holdsDisk(update.file) || holdsDisk(now);
        });
        if (updates.isEmpty())
            return;
    }
    IndexChanges changes;
    Touched touched;
    applyUpdates(next, updates, changes, touched);
    reportItems(*before, next, touched, changes);
    publish(std::move(next), changes);
}

// Unlike refreshFiles, this holds the update lock through reading and parsing, so nothing can be
// entered in between.
void StoreIndex::refreshCollectionFiles(const QSet<QString> &collections)
{
    QMutexLocker lock(&m_updateMutex);
    const IndexStatePtr before = state();
    IndexState next = *before;
    QStringList paths;
    for (const QString &folder : collections) {
        if (!next.collections.contains(folder))
            continue;
        paths += next.collections.value(folder).files.keys();
        paths += VdirLayout::itemFiles(folder);
    }
    // A file both known and listed appears twice; without this it would be parsed and applied
    // twice. The known ones are needed to notice deletions.
    paths.removeDuplicates();
    IndexChanges changes;
    Touched touched;
    applyUpdates(next, statAndParse(paths, next), changes, touched);
    reportItems(*before, next, touched, changes);
    publish(std::move(next), changes);
}

// Enters a write without reading the file back. The stamp has to be that of the written file: a
// later refresh then finds it equal on disk and does not parse again.
void StoreIndex::fileWritten(const QString &path, const FileStamp &stamp, const QByteArray &data,
                             std::shared_ptr<const IcsFile> parsed)
{
    auto entry = std::make_shared<IndexedFile>();
    entry->stamp = stamp;
    entry->kinds = VdirLayout::sniffKinds(data);
    // Parsed here only when the caller passes no result, and before the update lock is taken, so
    // that the lock is held briefly.
    entry->file = parsed ? std::move(parsed) : parseBytes(data, path);
    QMutexLocker lock(&m_updateMutex);
    const IndexStatePtr before = state();
    IndexState next = *before;
    IndexChanges changes;
    Touched touched;
    applyFile(next, path, std::move(entry), changes, touched);
    reportItems(*before, next, touched, changes);
    publish(std::move(next), changes);
}

// The caller's word is taken without a look at the disk. A path the index does not hold leaves the
// items and calendars as they were.
void StoreIndex::fileRemoved(const QString &path)
{
    QMutexLocker lock(&m_updateMutex);
    const IndexStatePtr before = state();
    IndexState next = *before;
    IndexChanges changes;
    Touched touched;
    applyFile(next, path, nullptr, changes, touched);
    reportItems(*before, next, touched, changes);
    publish(std::move(next), changes);
}

std::shared_ptr<const IcsFile> StoreIndex::parseBytes(const QByteArray &bytes,
                                                      const QString &path) const
{
    // Problems stay in the errors of the returned file and are not logged, and the parse count
    // does not rise.
    return std::make_shared<IcsFile>(parseIcs(bytes, path, m_options));
}

} // namespace jv::calstore
