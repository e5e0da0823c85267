// SPDX-License-Identifier: GPL-3.0-or-later

#include "StoreListing.h"

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"
#include "platform/calstore/CalstoreLog.h"
#include "platform/calstore/VdirLayout.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFuture>
#include <QHash>
#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <memory>
#include <numeric>
#include <unistd.h>
#include <vector>

namespace jv::calstore {

namespace {

bool readableFolder(const QString &path)
{
    return QFileInfo(path).isDir() &&
           ::access(QFile::encodeName(path).constData(), R_OK | X_OK) == 0;
}

bool sameFile(const FileStamp &a, const FileStamp &b)
{
    return a.sameVersion(b) && a.changedNs == b.changedNs;
}

// Whether `path` is the UTF-8 `utf8`: an ASCII one (as paths mostly are) is the path when each
// of its bytes is the path's character there, which is compared without decoding.
bool samePath(QStringView path, QByteArrayView utf8)
{
    const QLatin1StringView bytes(utf8.data(), utf8.size());
    if (QtPrivate::isAscii(bytes))
        return path.size() == utf8.size() && QtPrivate::equalStrings(path, bytes);
    return QtPrivate::compareStrings(path, QUtf8StringView(utf8.data(), utf8.size())) == 0;
}

// As the store reads a file it has no current record of: null when it went meanwhile, without
// a parsed file when it cannot be read. What is wrong with the file goes to `warnings`.
IndexedFilePtr readAndParse(const QString &path, const FileStamp &statStamp, QStringList &warnings)
{
    QString error;
    const auto content = AtomicFile::read(path, &error);
    auto entry = std::make_shared<IndexedFile>();
    if (!content) {
        if (!FileStamp::of(path))
            return nullptr;
        warnings.append(QStringLiteral("cannot read “%1”: %2").arg(path, error));
        entry->stamp = statStamp;
        return entry;
    }
    entry->stamp = content->stamp;
    entry->kinds = VdirLayout::sniffKinds(content->data);
    auto file = std::make_shared<IcsFile>(parseIcs(content->data, path));
    warnings += file->errors;
    entry->file = std::move(file);
    return entry;
}

void warn(const QString &line)
{
    qCWarning(lcCalstore, "calstore: %s", qPrintable(line));
}

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// One field of an image's key, its length first.
void addField(QByteArray &key, QByteArrayView field)
{
    key += QByteArray::number(field.size());
    key += ':';
    key += field;
}

bool recordable(const IndexedFilePtr &file)
{
    return file && file->file && file->file->isValid();
}

// What a listing's output depends on besides the collections in their order and their item
// files (which the image's checksum of the files covers): the command, the root (the
// identifiers of repeated UIDs name it), the zone data and the device's zone (due dates and
// event times are shown in local time: its id, the TZ variable and the zone file the system
// points at), and the program that formats the lines. Our marks on the collections don't count:
// a collection whose files hold reminders lists them whatever its mark says, and one whose files
// hold none has none to list.
QByteArray imageKey(const QString &root, const QByteArray &command)
{
    QByteArray key;
    addField(key, command);
    addField(key, root.toUtf8());
    addField(key, IndexFile::readingKey({}));
    addField(key, qgetenv("TZ"));
    const auto addStamp = [&key](const QString &path) {
        const std::optional<FileStamp> stamp = FileStamp::of(path);
        addField(key, stamp ? QByteArray::number(stamp->modifiedNs) + ' ' +
                                  QByteArray::number(stamp->changedNs) + ' ' +
                                  QByteArray::number(stamp->size) + ' ' +
                                  QByteArray::number(stamp->inode) + ' ' +
                                  QByteArray::number(stamp->device)
                            : QByteArrayLiteral("none"));
    };
    addStamp(QStringLiteral("/etc/localtime"));
    addStamp(QCoreApplication::applicationFilePath());
    return key;
}

// The kept lines of reminders depend on what the listing's output does, and on the locale
// besides (nothing formatted now reads it, but a line formatted under another locale is not
// taken for one of this one).
QByteArray linesKey(const QByteArray &imageKey)
{
    QByteArray key = "lines\n";
    addField(key, imageKey);
    for (const char *variable : {"LC_ALL", "LC_TIME", "LC_CTYPE", "LC_MESSAGES", "LANG"})
        addField(key, qgetenv(variable));
    return key;
}

// A file is kept in the lines only when it was last changed this long before the listing.
constexpr qint64 kSettledNs = 2'000'000'000;

} // namespace

struct StoreListing::FileJob
{
    QString path;
    qsizetype collection = 0;
    std::optional<FileStamp> stamp;
    IndexedFilePtr known; // the index's record of the file at this path
    IndexedFilePtr file;
    bool recorded = false; // the file is as the index (or the kept lines) records it
    QStringList warnings;  // what reading the file found wrong with it
    const KeptLines::File *kept = nullptr; // the file's kept lines, when it is as they found it
};

struct StoreListing::Reading
{
    // What the paths of the files the index does not record (one buffer for each folder) and
    // the UIDs of the kept lines are views of: a listing of thousands of files would otherwise
    // allocate a string for each. Before everything that holds those views, so that it goes
    // last.
    QList<QString> folderPaths;
    QString keptUidText;
    std::optional<QList<IndexFile::Entry>> entries;
    // The recorded files of each folder, in path order (indexes into `entries`).
    QHash<QString, QList<qsizetype>> recorded;
    QList<FileJob> jobs;
    QHash<QString, QStringList> holders;
    std::deque<Event> renamed; // series whose identifier is not their UID
    // For the image of this listing: whether every folder could be described (a folder with a
    // name that is not ASCII is not), and what reading the files found wrong with them.
    bool describable = true;
    QStringList warnings;
    // The lines of the last listing of reminders, when they stand beside the index, and the
    // UIDs of the lines taken from them.
    std::optional<KeptLines> keptLines;
    QList<QString> keptUids;
    QList<qsizetype> reminderJobs; // the job of each reminder listed
    QByteArray linesKey;           // what lines kept for this listing are kept under
    // The checksum that closes the index the kept lines stand beside (found intact), and
    // whether its journal may be written without reading it again (IndexFile::updateJournal).
    QByteArray indexSum;
    bool journalled = false;
    // The paths of the kept lines' files that the listing did not find.
    QStringList gone;
    // Whether the kept lines are left as they are (see KeptLines::kStaleFiles).
    bool linesStand = false;
};

// The item files of a collection folder with their stamps, in path order: what
// VdirLayout::itemFiles lists, each stat'ed by its name in the open folder. A folder with a
// name that is not ASCII is listed by VdirLayout itself, which knows which names to leave out
// (and says so).
struct StoreListing::Folder
{
    explicit Folder(QString path)
        : path(std::move(path))
    {}
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;
    ~Folder()
    {
        if (dir)
            ::closedir(dir);
    }

    struct Name
    {
        qsizetype at;
        qsizetype size;
        std::optional<FileStamp> stamp;
    };
    QByteArrayView nameOf(const Name &n) const
    {
        return QByteArrayView(names).sliced(n.at, n.size);
    }

    QString path;
    DIR *dir = nullptr;
    // ASCII names, all in one buffer, each followed by a zero; they sort as bytes as the store
    // sorts them as strings.
    QByteArray names;
    QList<Name> found;
    // A folder with a name that is not ASCII: listed and stat'ed by VdirLayout's rules.
    std::optional<QList<FileJob>> listed;
    // The ranges of `found` stat'ed together, each with what it describes for the image.
    struct Part
    {
        qsizetype begin;
        qsizetype end;
        QByteArray described;
    };
    QList<Part> parts;
    std::atomic<qsizetype> partsLeft = 0;
    QByteArray digest;              // the folder for the image (ListingImage::folderDigests)
    std::atomic<bool> done = false; // `digest` is there
};

void StoreListing::readNames(Folder &folder)
{
    folder.dir = ::opendir(QFile::encodeName(folder.path).constData());
    if (!folder.dir)
        return;
    static const QByteArray suffix = VdirLayout::kItemSuffix.toLatin1();
    while (const struct dirent *entry = ::readdir(folder.dir)) {
        if (entry->d_type == DT_DIR)
            continue;
        const QByteArrayView name(entry->d_name, qsizetype(std::strlen(entry->d_name)));
        if (name.size() <= suffix.size() || !name.endsWith(suffix))
            continue;
        if (!std::all_of(name.begin(), name.end(), [](char c) { return uchar(c) < 0x80; })) {
            QList<FileJob> files;
            const int descriptor = ::dirfd(folder.dir);
            for (QString &path : VdirLayout::itemFiles(folder.path)) {
                const QByteArray native =
                    QFile::encodeName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
                std::optional<FileStamp> stamp = FileStamp::of(descriptor, native.constData());
                files.append({std::move(path), 0, stamp, nullptr, nullptr, false, {}});
            }
            // The store keeps a folder's files in path order (as strings, not as bytes).
            std::sort(files.begin(), files.end(),
                      [](const FileJob &a, const FileJob &b) { return a.path < b.path; });
            folder.listed = std::move(files);
            folder.found.clear();
            folder.names.clear();
            return;
        }
        folder.found.append({folder.names.size(), name.size(), std::nullopt});
        folder.names.append(name);
        folder.names.append('\0'); // for the stat call; not part of the name
    }
}

void StoreListing::statNames(Folder &folder, qsizetype begin, qsizetype end, QByteArray *described)
{
    const int descriptor = ::dirfd(folder.dir);
    FilesWriter writer;
    for (qsizetype i = begin; i < end; ++i) {
        Folder::Name &n = folder.found[i];
        n.stamp = FileStamp::of(descriptor, folder.names.constData() + n.at);
        if (described && n.stamp)
            writer.file(folder.nameOf(n), *n.stamp);
    }
    if (described)
        *described = IndexFile::checksum(writer.take());
}

void StoreListing::fillJobs(Folder &folder, qsizetype collection, const Reading &reading,
                            FileJob *jobs, QString &paths)
{
    static const QList<qsizetype> kNone;
    const auto held = reading.recorded.constFind(folder.path);
    const QList<qsizetype> &recorded = held == reading.recorded.cend() ? kNone : *held;
    const QList<IndexFile::Entry> &entries = *reading.entries;
    const qsizetype nameAt = folder.path.size() + 1;
    if (folder.listed) {
        QHash<QStringView, const IndexFile::Entry *> byName;
        for (qsizetype i : std::as_const(recorded))
            byName.insert(entries[i].path, &entries[i]);
        for (FileJob &job : *folder.listed) {
            job.collection = collection;
            if (const IndexFile::Entry *entry = byName.value(job.path))
                job.known = entry->file;
            *jobs++ = std::move(job);
        }
        return;
    }
    std::sort(folder.found.begin(), folder.found.end(),
              [&folder](const Folder::Name &a, const Folder::Name &b) {
                  return folder.nameOf(a) < folder.nameOf(b);
              });
    // The names (ASCII, in byte order, which is their order as strings) side by side with the
    // recorded paths of the folder: a recorded file takes the index's path, and only the others
    // are put together, one after another in `paths` (sized for all of them first, so that it
    // never moves), each job's path a view of it.
    const QString prefix = folder.path + QLatin1Char('/');
    paths = QString(folder.found.size() * prefix.size() + folder.names.size(), Qt::Uninitialized);
    QChar *const pathsBegin = paths.data();
    QChar *out = pathsBegin;
    qsizetype at = 0;
    for (const Folder::Name &n : std::as_const(folder.found)) {
        const QLatin1StringView name(folder.nameOf(n).data(), n.size);
        int order = 1;
        while (at < recorded.size() &&
               (order = QtPrivate::compareStrings(
                    QStringView(entries[recorded[at]].path).sliced(nameAt), name)) < 0)
            ++at;
        if (order == 0) {
            const IndexFile::Entry &entry = entries[recorded[at++]];
            *jobs++ = {entry.path, collection, n.stamp, entry.file, nullptr, false, {}};
            continue;
        }
        QChar *const path = out;
        out = std::copy(prefix.cbegin(), prefix.cend(), out);
        for (const char c : name)
            *out++ = QLatin1Char(c);
        Q_ASSERT(out - pathsBegin <= paths.size());
        *jobs++ = {QString::fromRawData(path, out - path),
                   collection,
                   n.stamp,
                   nullptr,
                   nullptr,
                   false,
                   {}};
    }
}

StoreListing::StoreListing(QString root, EntityType kind, QByteArray command)
    : m_root(std::move(root))
    , m_kind(kind)
    , m_reading(std::make_shared<Reading>())
    , m_listedNs(nowNs())
{
    if (!readableFolder(m_root))
        return;
    m_ok = true;
    const bool reminders = m_kind == EntityType::Reminder;
    // The image of the last listing is read while the collections are found.
    if (!command.isEmpty())
        m_imagePath = ListingImage::pathFor(m_root, reminders ? QStringLiteral("reminders")
                                                              : QStringLiteral("events"));
    QFuture<std::optional<ListingImage>> image;
    if (!m_imagePath.isEmpty())
        image = QtConcurrent::run([path = m_imagePath] { return ListingImage::load(path); });
    if (!m_imagePath.isEmpty() && reminders)
        m_linesPath = KeptLines::pathFor(m_root);
    // The kept lines, and the checksum of the index they may stand beside (read in place to
    // see that it is intact), are read from the start, side by side with the folders: a listing
    // that finds a folder changed needs them at once, and reading them took as long as listing
    // the folders. A listing whose image stands does not wait for them, and gives up
    // (`keptAbandoned`) what has not begun yet of their reading.
    struct KeptReading
    {
        std::optional<KeptLines> lines;
        QByteArray indexSum;
        bool journalled = false;
    };
    const auto keptAbandoned = std::make_shared<std::atomic<bool>>(false);
    QFuture<KeptReading> keptReading;
    if (!m_linesPath.isEmpty()) {
        keptReading = QtConcurrent::run([root = m_root, linesPath = m_linesPath, keptAbandoned] {
            KeptReading read;
            if (*keptAbandoned)
                return read;
            QFuture<QByteArray> index = QtConcurrent::run([root, &read, keptAbandoned] {
                return *keptAbandoned ? QByteArray()
                                      : KeptLines::intactIndexChecksum(root, &read.journalled);
            });
            // As KeptLines::load, given up between the reading and the checksum and parse.
            RegularFile::Content content = RegularFile::read(linesPath, KeptLines::kMaxBytes);
            if (content.data && !*keptAbandoned)
                read.lines = KeptLines::parse(*std::move(content.data));
            read.indexSum = index.result();
            return read;
        });
    }
    const QList<VdirLayout::Account> accounts = VdirLayout(m_root).accounts();
    QList<const VdirLayout::Collection *> collections;
    for (const VdirLayout::Account &account : accounts) {
        for (const VdirLayout::Collection &collection : account.collections)
            collections.append(&collection);
    }
    // A listing of reminders takes the files whose events were not recorded as they are (their
    // reminders are); one of events parses them. With lines kept beside the index as it is
    // (and under the key set before this runs), the index is not decoded: the files they do not
    // hold as they are are parsed.
    const auto readIndex = [root = m_root, reading = m_reading, reminders, keptReading] {
        if (keptReading.isValid()) {
            // Only the index's checksum is kept, which its journal names.
            KeptReading read = QFuture<KeptReading>(keptReading).takeResult();
            std::optional<KeptLines> &kept = read.lines;
            if (kept && kept->key == reading->linesKey && !kept->index.isEmpty()) {
                if (!read.indexSum.isEmpty() && read.indexSum == kept->index) {
                    reading->keptLines = std::move(kept);
                    reading->indexSum = std::move(read.indexSum);
                    reading->journalled = read.journalled;
                    return;
                }
            }
        }
        reading->entries = reminders ? IndexFile::load(root, true, IndexFile::Detail::Listing)
                                     : IndexFile::load(root, false, IndexFile::Detail::Events);
    };
    std::vector<std::unique_ptr<Folder>> folders;
    folders.reserve(size_t(collections.size()));
    for (const VdirLayout::Collection *collection : std::as_const(collections))
        folders.push_back(std::make_unique<Folder>(collection->path));

    // Each folder is listed on a thread of the pool, and its files are stat'ed there in parts of
    // one size as soon as it is: a store keeps most of its files in one or two folders, which
    // one thread each would stat alone, and the small folders' files need not wait for the
    // large folders' listings. For the image, each part describes its files, in the order the
    // folder lists them, by the checksum of what FilesWriter makes of them, and the folder is
    // described by the checksum of its path and its parts' checksums.
    //
    // The index is read alongside unless an image of the same listing may make it needless (its
    // decoding would take the threads that list): then it is read as soon as a folder is found
    // otherwise than the image has it, on the thread that found it.
    const bool forImage = !m_imagePath.isEmpty();
    const qsizetype digestSize = IndexFile::kChecksumSize;
    QThreadPool *const pool = QThreadPool::globalInstance();
    // Shared with the tasks, so that the last one may still hold it after the wait is over.
    struct Tasks
    {
        std::atomic<qsizetype> pending;
        QSemaphore finished;
        // The image's checksums of the folders, once it is read and of this listing.
        QByteArray expected;
        std::atomic<bool> expectedReady = false;
        std::atomic<bool> indexWanted = false;
        void finishOne()
        {
            if (pending.fetch_sub(1) == 1)
                finished.release();
        }
    };
    const auto tasks = std::make_shared<Tasks>();
    tasks->pending = qsizetype(folders.size());
    const auto differs = [tasks, digestSize](const Folder &folder, qsizetype index) {
        return folder.digest != tasks->expected.sliced(index * digestSize, digestSize);
    };
    const auto folderDone = [forImage, tasks, readIndex, differs](Folder &folder, qsizetype index) {
        if (!forImage)
            return;
        FilesWriter writer;
        writer.folder(QFile::encodeName(folder.path));
        QByteArray digests = IndexFile::checksum(writer.take());
        for (const Folder::Part &part : std::as_const(folder.parts))
            digests += part.described;
        folder.digest = IndexFile::checksum(digests);
        // Either this task sees the image's checksums, or the thread that sets them sees this
        // folder done (and compares it).
        folder.done = true;
        if (tasks->expectedReady && differs(folder, index) && !tasks->indexWanted.exchange(true))
            readIndex();
    };
    for (qsizetype i = 0; i < qsizetype(folders.size()); ++i) {
        Folder *const folder = folders[size_t(i)].get();
        pool->start([folder, i, forImage, pool, tasks, folderDone] {
            readNames(*folder);
            constexpr qsizetype kPartSize = 256;
            const qsizetype count = folder->dir ? folder->found.size() : 0;
            for (qsizetype begin = 0; begin < count; begin += kPartSize)
                folder->parts.append({begin, std::min(count, begin + kPartSize), {}});
            // Counted before the folder's own task ends, so that the count never reaches zero
            // while parts are still to come.
            tasks->pending += folder->parts.size();
            folder->partsLeft = folder->parts.size();
            if (folder->parts.isEmpty())
                folderDone(*folder, i);
            for (Folder::Part &part : folder->parts) {
                pool->start([folder, i, &part, forImage, tasks, folderDone] {
                    statNames(*folder, part.begin, part.end, forImage ? &part.described : nullptr);
                    if (folder->partsLeft.fetch_sub(1) == 1)
                        folderDone(*folder, i);
                    tasks->finishOne();
                });
            }
            tasks->finishOne();
        });
    }

    // The image, read while the collections were found and the folders are listed.
    std::optional<ListingImage> last;
    if (forImage) {
        m_imageKey = imageKey(m_root, command);
        last = image.result();
        if (last && (last->key != m_imageKey ||
                     last->folderDigests.size() != qsizetype(folders.size()) * digestSize))
            last.reset();
    }
    // Before anything reads the index (which happens once the image's checksums are set).
    if (!m_linesPath.isEmpty())
        m_reading->linesKey = linesKey(m_imageKey);
    QFuture<void> saved;
    if (last) {
        tasks->expected = last->folderDigests;
        tasks->expectedReady = true;
        const bool found = std::any_of(folders.cbegin(), folders.cend(), [&](const auto &folder) {
            return folder->done && differs(*folder, &folder - folders.data());
        });
        if (found && !tasks->indexWanted.exchange(true))
            saved = QtConcurrent::run(readIndex);
    } else {
        tasks->indexWanted = true;
        saved = QtConcurrent::run(readIndex);
    }
    if (!folders.empty())
        tasks->finished.acquire();
    m_reading->describable =
        std::none_of(folders.cbegin(), folders.cend(),
                     [](const std::unique_ptr<Folder> &folder) { return folder->listed; });
    if (forImage && m_reading->describable) {
        for (const std::unique_ptr<Folder> &folder : folders)
            m_folderDigests += folder->digest;
        // The store looks as it did when the image was made: its output stands, and nothing
        // is read.
        if (last && last->standsFor(m_imageKey, m_folderDigests)) {
            *keptAbandoned = true;
            for (const QString &line : std::as_const(last->warnings))
                warn(line);
            m_kept = std::move(last);
            return;
        }
    }
    if (!tasks->indexWanted.exchange(true))
        readIndex(); // every folder as the image has it, but the image does not stand
    else
        saved.waitForFinished(); // (a reading on a listing thread is over with the listing)
    const bool fromLines = m_reading->keptLines.has_value();
    const bool indexRead = m_reading->entries.has_value();
    if (!indexRead)
        m_reading->entries.emplace(); // nothing recorded: every file is parsed
    m_reading->recorded = IndexFile::byFolder(*m_reading->entries);
    // Each folder's files in a slice of their own, filled side by side.
    QList<FileJob> &jobs = m_reading->jobs;
    QList<qsizetype> firstJob(qsizetype(folders.size()) + 1, 0);
    for (size_t i = 0; i < folders.size(); ++i) {
        const Folder &folder = *folders[i];
        firstJob[i + 1] =
            firstJob[i] + (folder.listed ? folder.listed->size() : folder.found.size());
    }
    jobs.resize(firstJob.last());
    QList<qsizetype> folderIndexes(qsizetype(folders.size()));
    std::iota(folderIndexes.begin(), folderIndexes.end(), 0);
    m_reading->folderPaths.resize(folderIndexes.size());
    QString *const folderPaths = m_reading->folderPaths.data();
    QtConcurrent::blockingMap(folderIndexes, [&](qsizetype i) {
        fillJobs(*folders[i], i, *m_reading, jobs.data() + firstJob[i], folderPaths[i]);
        folders[i].reset();
    });
    QList<FileJob *> toParse;
    qsizetype used = 0;
    if (fromLines) {
        // The kept files are in the order of the jobs but for the files added, gone or moved:
        // each is looked for just after the last one found, and by a table of the paths only
        // when it is not there.
        const KeptLines &kept = *m_reading->keptLines;
        m_reading->keptUids.resize(kept.lines.size());
        // An ASCII UID (as UIDs mostly are) is a view of one text of them all, sized for all
        // of them first (a UTF-8 byte never makes more than one UTF-16 unit), so that it never
        // moves; any other is decoded on its own.
        qsizetype uidBytes = 0;
        for (const KeptLines::Line &line : kept.lines)
            uidBytes += line.uid.size();
        QString &uidText = m_reading->keptUidText;
        uidText = QString(uidBytes, Qt::Uninitialized);
        QChar *uidOut = uidText.data();
        const auto uidOf = [&uidOut](QByteArrayView uid) {
            if (!std::all_of(uid.begin(), uid.end(), [](char c) { return uchar(c) < 0x80; }))
                return QString::fromUtf8(uid);
            QChar *const begin = uidOut;
            for (const char c : uid)
                *uidOut++ = QLatin1Char(c);
            return QString::fromRawData(begin, uid.size());
        };
        QHash<QByteArrayView, qsizetype> byPath;
        qsizetype next = 0;
        const auto keptOf = [&](const QString &path) -> const KeptLines::File * {
            constexpr qsizetype kLookAhead = 8;
            for (qsizetype i = next; i < std::min(kept.files.size(), next + kLookAhead); ++i) {
                if (samePath(path, kept.files[i].path)) {
                    next = i + 1;
                    return &kept.files[i];
                }
            }
            if (byPath.isEmpty()) {
                byPath.reserve(kept.files.size());
                for (qsizetype i = 0; i < kept.files.size(); ++i)
                    byPath.insert(kept.files[i].path, i);
            }
            const QByteArray utf8 = path.toUtf8();
            const auto found = byPath.constFind(QByteArrayView(utf8));
            if (found == byPath.cend())
                return nullptr;
            next = *found + 1;
            return &kept.files[*found];
        };
        for (FileJob &job : jobs) {
            if (!job.stamp)
                continue;
            const KeptLines::File *file = keptOf(job.path);
            if (file && sameFile(file->stamp, *job.stamp)) {
                job.kept = file;
                job.recorded = true;
                for (qsizetype l = file->firstLine; l < file->firstLine + file->lineCount; ++l)
                    m_reading->keptUids[l] = uidOf(kept.lines[l].uid);
                ++used;
            } else {
                toParse.append(&job);
            }
        }
        // The kept files not found as they were: changed (read now, and recorded anew), or gone
        // or no longer regular files, which the index's journal then drops.
        if (used < kept.files.size()) {
            QList<bool> found(kept.files.size(), false);
            for (const FileJob &job : std::as_const(jobs)) {
                if (job.kept)
                    found[job.kept - kept.files.constData()] = true;
            }
            for (qsizetype i = 0; i < kept.files.size(); ++i) {
                if (!found[i])
                    m_reading->gone.append(QString::fromUtf8(kept.files[i].path));
            }
        }
        m_reading->linesStand =
            toParse.size() + (kept.files.size() - used) <= KeptLines::kStaleFiles;
    } else {
        for (FileJob &job : jobs) {
            if (!job.stamp)
                continue; // gone, or not a regular file
            if (job.known && sameFile(job.known->stamp, *job.stamp)) {
                job.file = job.known;
                job.recorded = true;
                ++used;
            } else {
                toParse.append(&job);
            }
        }
    }
    QtConcurrent::blockingMap(toParse, [](FileJob *job) {
        job->file = readAndParse(job->path, *job->stamp, job->warnings);
    });
    // Said in path order, whichever thread read the file.
    for (const FileJob *job : std::as_const(toParse)) {
        for (const QString &line : job->warnings)
            warn(line);
        m_reading->warnings += job->warnings;
    }
    // (From kept lines: those were kept beside the index as it is, and record what it records.)
    const qsizetype recordedCount =
        fromLines ? m_reading->keptLines->files.size() : m_reading->entries->size();
    const bool indexOutdated =
        (!indexRead && !fromLines) || used != recordedCount ||
        std::any_of(toParse.cbegin(), toParse.cend(),
                    [](const FileJob *job) { return recordable(job->file); });
    m_linesCurrent = fromLines && toParse.isEmpty() && used == recordedCount;
    // The files are known: the index is written while the listing goes on (what it reads of
    // the reading from here on, the listing only reads too).
    if (indexOutdated)
        m_indexWritten =
            QtConcurrent::run([root = m_root, reading = m_reading] { writeIndex(root, *reading); });

    // A collection shows reminders when our mark says so, when a file holds one, or when it
    // shows nothing else; it shows events when our mark says so or a file holds one. Its files
    // follow in path order, calendar after calendar.
    QList<bool> remindersFound(collections.size(), false);
    QList<bool> eventsFound(collections.size(), false);
    for (const FileJob &job : std::as_const(jobs)) {
        if (job.kept || job.file) {
            const VdirLayout::Kinds &kinds = job.kept ? job.kept->kinds : job.file->kinds;
            remindersFound[job.collection] |= kinds.reminders;
            eventsFound[job.collection] |= kinds.events;
        }
    }
    QList<bool> shown(collections.size(), false);
    for (qsizetype i = 0; i < collections.size(); ++i) {
        const auto &marks = collections[i]->marks;
        const bool markedReminders = marks && marks->kind == EntityType::Reminder;
        const bool markedEvents = marks && marks->kind == EntityType::Event;
        shown[i] = reminders
                       ? remindersFound[i] || markedReminders || (!eventsFound[i] && !markedEvents)
                       : eventsFound[i] || markedEvents;
    }

    // An item read now, or a kept line.
    struct Found
    {
        const CalendarItem *item;
        const FileJob *job;
        const QString *uid;
        const KeptLines::Line *line;
    };
    QList<Found> found;
    found.reserve(jobs.size());
    const auto collect = [&](const FileJob &job, const auto &items) {
        for (const auto &item : items) {
            if (!item.calendarItemExternalIdentifier.isEmpty())
                found.append({&item, &job, &item.calendarItemExternalIdentifier, nullptr});
        }
    };
    for (const FileJob &job : std::as_const(jobs)) {
        if (job.kept) {
            // Its lines are those of its reminders the listing shows (a file that holds a
            // reminder shows its collection).
            if (!shown[job.collection] || !job.kept->kinds.reminders)
                continue;
            const KeptLines &kept = *m_reading->keptLines;
            for (qsizetype l = job.kept->firstLine; l < job.kept->firstLine + job.kept->lineCount;
                 ++l)
                found.append({nullptr, &job, &m_reading->keptUids[l], &kept.lines[l]});
            continue;
        }
        if (!job.file || !shown[job.collection] || !job.file->file || !job.file->file->isValid())
            continue;
        if (reminders && job.file->kinds.reminders)
            collect(job, job.file->file->reminders);
        else if (!reminders && job.file->kinds.events)
            collect(job, job.file->file->events);
    }

    // A UID found more than once is kept by the file first in path order; the others get an
    // identifier of their own (StoreIndex::identifierFor).
    QHash<QString, QStringList> &holders = m_reading->holders;
    holders = StoreIndex::pathsOfRepeatedUids(
        found.size(), [&found](qsizetype i) -> const QString & { return *found.at(i).uid; },
        [&found](qsizetype i) -> const QString & { return found.at(i).job->path; });
    const auto identifierOf = [&](const Found &one) {
        const QString &uid = *one.uid;
        const auto paths = holders.constFind(uid);
        return paths == holders.cend()
                   ? uid
                   : StoreIndex::identifierFor(m_root, uid, one.job->path, *paths);
    };
    if (reminders) {
        m_reminders.reserve(found.size());
        m_reading->reminderJobs.reserve(found.size());
        for (const Found &one : std::as_const(found)) {
            m_reading->reminderJobs.append(one.job - jobs.constData());
            QString identifier = identifierOf(one);
            if (one.line) {
                const bool asKept = identifier == *one.uid;
                m_reminders.append({std::move(identifier), nullptr, one.line->text, asKept});
            } else {
                m_reminders.append(
                    {std::move(identifier), static_cast<const Reminder *>(one.item)});
            }
        }
    } else {
        m_series.reserve(found.size());
        for (const Found &one : std::as_const(found)) {
            const Event *series = static_cast<const Event *>(one.item);
            QString identifier = identifierOf(one);
            if (identifier != series->calendarItemIdentifier) {
                Event &renamed = m_reading->renamed.emplace_back(*series);
                renamed.calendarItemIdentifier = std::move(identifier);
                series = &renamed;
            }
            m_series.append({series, one.job->file->file});
        }
    }
}

void StoreListing::save(QByteArray output, const QList<QByteArray> &tails) const
{
    if (m_kept)
        return; // nothing was read
    // Side by side: the index takes far longer to write. The kept lines are made meanwhile, and
    // written once the index is (they name it).
    QFuture<void> image = QtConcurrent::run(
        [this, output = std::move(output)]() mutable { saveImage(std::move(output)); });
    // Kept lines that stand beside the index as it still is are left as they are: only when
    // the index was written anew (its journal folded in) are they made again.
    const bool standing = m_reading->linesStand;
    QFuture<QByteArray> lines;
    if (!standing)
        lines = QtConcurrent::run([this, &tails] { return makeLines(tails); });
    saveIndex();
    if (standing && KeptLines::indexChecksum(m_root) == m_reading->keptLines->index) {
        image.waitForFinished();
        return;
    }
    QByteArray data = standing ? makeLines(tails) : lines.result();
    if (!data.isEmpty()) {
        // Beside the index as this listing left it (found intact by what wrote it or read it):
        // lines kept beside an index that cannot be read would never be used.
        const QByteArray index = KeptLines::indexChecksum(m_root);
        if (!index.isEmpty()) {
            KeptLines::setIndex(data, index);
            KeptLines::write(m_linesPath, data);
        }
    }
    image.waitForFinished();
}

QByteArray StoreListing::makeLines(const QList<QByteArray> &tails) const
{
    if (m_linesPath.isEmpty() || m_linesCurrent || tails.size() != m_reminders.size())
        return {};
    KeptLines lines;
    lines.index = QByteArray(IndexFile::kChecksumSize, '\0'); // set once the index is written
    lines.key = m_reading->linesKey;
    const QList<FileJob> &jobs = m_reading->jobs;
    const QList<qsizetype> &reminderJobs = m_reading->reminderJobs;
    const qint64 settled = m_listedNs - kSettledNs;
    lines.files.reserve(jobs.size());
    lines.lines.reserve(m_reminders.size());
    // What the views of the lines point at, for the files read now.
    std::deque<QByteArray> made;
    const auto roundTrips = [](const QString &text, const QByteArray &utf8) {
        return QString::fromUtf8(utf8) == text;
    };
    qsizetype next = 0; // the first reminder of the job at hand
    for (qsizetype j = 0; j < jobs.size(); ++j) {
        const FileJob &job = jobs[j];
        qsizetype end = next;
        while (end < reminderJobs.size() && reminderJobs[end] == j)
            ++end;
        const qsizetype first = next;
        next = end;
        if (!job.stamp || job.stamp->modifiedNs >= settled)
            continue;
        KeptLines::File file;
        file.stamp = *job.stamp;
        file.firstLine = lines.lines.size();
        file.lineCount = end - first;
        if (job.kept) {
            file.path = job.kept->path;
            file.kinds = job.kept->kinds;
            file.lineCount = job.kept->lineCount;
            const KeptLines &kept = *m_reading->keptLines;
            lines.lines.append(
                QList<KeptLines::Line>(kept.lines.cbegin() + job.kept->firstLine,
                                       kept.lines.cbegin() + job.kept->firstLine + file.lineCount));
            lines.files.append(file);
            continue;
        }
        if (!recordable(job.file) || !sameFile(job.file->stamp, *job.stamp))
            continue;
        const QByteArray &path = made.emplace_back(job.path.toUtf8());
        if (!roundTrips(job.path, path))
            continue;
        file.path = path;
        file.kinds = job.file->kinds;
        bool whole = true;
        const qsizetype linesBefore = lines.lines.size();
        for (qsizetype i = first; i < end && whole; ++i) {
            const Reminder &reminder = *m_reminders[i].record;
            const QString &uid = reminder.calendarItemExternalIdentifier;
            const QByteArray &uidBytes = made.emplace_back(uid.toUtf8());
            whole = roundTrips(uid, uidBytes);
            QByteArray &text = made.emplace_back();
            KeptLines::appendIdentifier(text, uid);
            text += tails[i];
            lines.lines.append({uidBytes, text});
        }
        if (!whole) {
            lines.lines.resize(linesBefore);
            continue;
        }
        lines.files.append(file);
    }
    return lines.serialize();
}

void StoreListing::saveImage(QByteArray output) const
{
    if (m_imagePath.isEmpty() || !m_reading->describable)
        return;
    // The image describes the files as they were stat'ed: a file read as another version (it
    // changed while it was listed) or gone meanwhile leaves the next listing to find out.
    ListingImage image;
    for (const FileJob &job : std::as_const(m_reading->jobs)) {
        if (!job.stamp)
            continue;
        if (!job.kept && (!job.file || !sameFile(job.file->stamp, *job.stamp)))
            return;
        image.newestFileNs = std::max(image.newestFileNs, job.stamp->modifiedNs);
    }
    image.key = m_imageKey;
    image.folderDigests = m_folderDigests;
    image.listedNs = m_listedNs;
    image.warnings = m_reading->warnings;
    image.output = std::move(output);
    image.save(m_imagePath);
}

void StoreListing::saveIndex() const
{
    m_indexWritten.waitForFinished();
}

void StoreListing::writeIndex(const QString &root, const Reading &reading)
{
    // The records read for the listing are not whole: the unchanged files' records are taken
    // from the index on disk as they are stored, and only the files read now are encoded. A
    // file it no longer records as it was is left out (and parsed by the next reading).
    QList<IndexFile::Update> updates;
    updates.reserve(reading.jobs.size());
    for (const FileJob &job : std::as_const(reading.jobs)) {
        if (!job.file && !job.kept)
            continue;
        if (job.recorded)
            updates.append({job.path, nullptr, *job.stamp});
        else
            updates.append({job.path, job.file, {}});
    }
    // Beside kept lines that stood for the index, its journal is brought up to date without
    // reading the index (unless it grows too large, when the index is written anew with it).
    if (reading.keptLines && reading.journalled &&
        IndexFile::updateJournal(root, updates, reading.indexSum, reading.gone))
        return;
    if (IndexFile::update(root, updates))
        return;
    // No index on disk that can be taken as it is stored (none, damaged, or read under another
    // reading key): the unchanged files' records come from a whole reading of it, if any. The
    // files whose lines were kept beside it (which stood for it) are parsed, so that the index
    // is written whole again.
    const auto saved = IndexFile::load(root, true);
    QHash<QString, IndexFile::Entry> whole;
    for (const IndexFile::Entry &entry : saved.value_or(QList<IndexFile::Entry>()))
        whole.insert(entry.path, entry);
    const QList<FileJob> &jobs = reading.jobs;
    QList<qsizetype> kept;
    for (qsizetype j = 0; j < jobs.size(); ++j) {
        if (jobs[j].kept)
            kept.append(j);
    }
    QList<IndexedFilePtr> parsed(jobs.size());
    QtConcurrent::blockingMap(kept, [&](qsizetype j) {
        QStringList ignored; // said by the listing that first read the file
        IndexedFilePtr file = readAndParse(jobs[j].path, *jobs[j].stamp, ignored);
        if (file && sameFile(file->stamp, *jobs[j].stamp))
            parsed[j] = std::move(file);
    });
    QList<IndexFile::Entry> files;
    for (qsizetype j = 0; j < jobs.size(); ++j) {
        const FileJob &job = jobs[j];
        if (job.kept) {
            if (parsed[j])
                files.append({job.path, parsed[j]});
            continue;
        }
        if (!job.file) {
            continue;
        } else if (!job.recorded) {
            files.append({job.path, job.file});
        } else {
            // Kept as read, so that a file read without its events is not written as one
            // without events.
            const auto entry = whole.constFind(job.path);
            if (entry != whole.cend() && sameFile(entry->file->stamp, *job.stamp))
                files.append(*entry);
        }
    }
    IndexFile::save(root, files);
}

} // namespace jv::calstore
