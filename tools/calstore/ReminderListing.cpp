#include "ReminderListing.h"

#include "platform/AtomicFile.h"
#include "platform/calstore/CalstoreLog.h"
#include "platform/calstore/VdirLayout.h"

#include <QFileInfo>
#include <QFuture>
#include <QHash>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <fcntl.h>
#include <numeric>
#include <unistd.h>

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

// As the store reads a file it has no current record of: null when it went meanwhile, without
// a parsed file when it cannot be read.
IndexedFilePtr readAndParse(const QString &path, const FileStamp &statStamp)
{
    QString error;
    const auto content = AtomicFile::read(path, &error);
    auto entry = std::make_shared<IndexedFile>();
    if (!content) {
        if (!FileStamp::of(path))
            return nullptr;
        qCWarning(lcCalstore, "calstore: cannot read “%s”: %s", qPrintable(path),
                  qPrintable(error));
        entry->stamp = statStamp;
        return entry;
    }
    entry->stamp = content->stamp;
    entry->kinds = VdirLayout::sniffKinds(content->data);
    auto file = std::make_shared<IcsFile>(parseIcs(content->data, path));
    for (const QString &line : std::as_const(file->errors))
        qCWarning(lcCalstore, "calstore: %s", qPrintable(line));
    entry->file = std::move(file);
    return entry;
}

bool recordable(const IndexedFilePtr &file)
{
    return file && file->file && file->file->isValid();
}

struct FileJob
{
    QString path;
    qsizetype collection = 0;
    std::optional<FileStamp> stamp;
    IndexedFilePtr file;
    bool recorded = false; // the file is as the index records it
};

} // namespace

ReminderListing::ReminderListing(QString root)
    : m_root(std::move(root))
{
    if (!readableFolder(m_root))
        return;
    m_ok = true;
    // The index is read and checked while the folders are listed and their files stat'ed.
    QFuture<std::optional<QList<IndexFile::Entry>>> saved = QtConcurrent::run(
        [root = m_root] { return IndexFile::load(root, true, IndexFile::Detail::Listing); });

    const QList<VdirLayout::Account> accounts = VdirLayout(m_root).accounts();
    QList<const VdirLayout::Collection *> collections;
    for (const VdirLayout::Account &account : accounts) {
        for (const VdirLayout::Collection &collection : account.collections)
            collections.append(&collection);
    }
    QList<QStringList> listed(collections.size());
    QList<qsizetype> indexes(collections.size());
    std::iota(indexes.begin(), indexes.end(), 0);
    QtConcurrent::blockingMap(indexes, [&](qsizetype i) {
        listed[i] = VdirLayout::itemFiles(collections[i]->path);
        // The store keeps a folder's files in path order (as strings, not as bytes).
        std::sort(listed[i].begin(), listed[i].end());
    });
    // Each file is stat'ed by its name in its open folder: no path to resolve again and again.
    QList<int> folders(collections.size());
    for (qsizetype i = 0; i < collections.size(); ++i)
        folders[i] = ::open(QFile::encodeName(collections[i]->path).constData(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QList<FileJob> jobs;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        for (QString &path : listed[i])
            jobs.append({std::move(path), i, std::nullopt, nullptr, false});
    }
    QtConcurrent::blockingMap(jobs, [&](FileJob &job) {
        const int folder = folders[job.collection];
        if (folder < 0) {
            job.stamp = FileStamp::of(job.path);
            return;
        }
        // The name as QFile::encodeName makes it (UTF-8).
        const QStringView name =
            QStringView(job.path).mid(job.path.lastIndexOf(QLatin1Char('/')) + 1);
        job.stamp = FileStamp::of(folder, name.toLocal8Bit());
    });
    for (int folder : std::as_const(folders)) {
        if (folder >= 0)
            ::close(folder);
    }

    const auto entries = saved.result();
    QHash<QString, IndexedFilePtr> recorded;
    if (entries) {
        recorded.reserve(entries->size());
        for (const IndexFile::Entry &entry : *entries)
            recorded.insert(entry.path, entry.file);
    }
    QList<FileJob *> toParse;
    qsizetype used = 0;
    for (FileJob &job : jobs) {
        if (!job.stamp)
            continue; // gone, or not a regular file
        const IndexedFilePtr known = recorded.value(job.path);
        if (known && sameFile(known->stamp, *job.stamp)) {
            job.file = known;
            job.recorded = true;
            ++used;
        } else {
            toParse.append(&job);
        }
    }
    QtConcurrent::blockingMap(
        toParse, [](FileJob *job) { job->file = readAndParse(job->path, *job->stamp); });
    m_indexOutdated = !entries || used != entries->size() ||
                      std::any_of(toParse.cbegin(), toParse.cend(),
                                  [](const FileJob *job) { return recordable(job->file); });

    // A collection shows reminders when our mark says so, when a file holds one, or when it
    // shows nothing else; its files follow in path order, calendar after calendar.
    QList<bool> remindersShown(collections.size(), false);
    QList<bool> eventsFound(collections.size(), false);
    for (const FileJob &job : std::as_const(jobs)) {
        if (job.file) {
            remindersShown[job.collection] |= job.file->kinds.reminders;
            eventsFound[job.collection] |= job.file->kinds.events;
        }
    }
    for (qsizetype i = 0; i < collections.size(); ++i) {
        const auto &marks = collections[i]->marks;
        const bool markedReminders = marks && marks->kind == EntityType::Reminder;
        const bool markedEvents = marks && marks->kind == EntityType::Event;
        remindersShown[i] =
            remindersShown[i] || markedReminders || (!eventsFound[i] && !markedEvents);
    }

    struct Found
    {
        const Reminder *reminder;
        const FileJob *job;
    };
    QList<Found> found;
    found.reserve(jobs.size());
    for (const FileJob &job : std::as_const(jobs)) {
        if (!job.file)
            continue;
        if (job.recorded)
            m_recorded.append({job.path, *job.stamp});
        else
            m_parsed.append({job.path, job.file});
        if (!remindersShown[job.collection] || !job.file->kinds.reminders || !job.file->file ||
            !job.file->file->isValid())
            continue;
        for (const Reminder &reminder : job.file->file->reminders) {
            if (!reminder.calendarItemExternalIdentifier.isEmpty())
                found.append({&reminder, &job});
        }
    }

    // A UID found more than once is kept by the file first in path order; the others get an
    // identifier of their own (StoreIndex::identifierFor).
    QHash<QString, qsizetype> firstWith;
    firstWith.reserve(found.size());
    QHash<QString, QStringList> holders;
    for (qsizetype i = 0; i < found.size(); ++i) {
        const QString &uid = found[i].reminder->calendarItemExternalIdentifier;
        const auto first = firstWith.constFind(uid);
        if (first == firstWith.cend()) {
            firstWith.insert(uid, i);
            continue;
        }
        QStringList &paths = holders[uid];
        if (paths.isEmpty())
            paths.append(found[*first].job->path);
        paths.append(found[i].job->path);
    }
    for (QStringList &paths : holders)
        std::sort(paths.begin(), paths.end());
    m_reminders.reserve(found.size());
    for (const Found &one : std::as_const(found)) {
        const QString &uid = one.reminder->calendarItemExternalIdentifier;
        const auto paths = holders.constFind(uid);
        m_reminders.append({paths == holders.cend()
                                ? uid
                                : StoreIndex::identifierFor(m_root, uid, one.job->path, *paths),
                            std::shared_ptr<const Reminder>(one.job->file->file, one.reminder)});
    }
}

void ReminderListing::saveIndex() const
{
    if (!m_indexOutdated)
        return;
    // The records read for the listing are not whole: the unchanged files' records come from a
    // whole reading of the index. A file it no longer records as it was is left out (and parsed
    // by the next reading).
    QList<IndexFile::Entry> files = m_parsed;
    if (!m_recorded.isEmpty()) {
        const auto saved = IndexFile::load(m_root, true);
        QHash<QString, IndexedFilePtr> whole;
        for (const IndexFile::Entry &entry : saved.value_or(QList<IndexFile::Entry>()))
            whole.insert(entry.path, entry.file);
        for (const auto &[path, stamp] : std::as_const(m_recorded)) {
            const IndexedFilePtr file = whole.value(path);
            if (file && sameFile(file->stamp, stamp))
                files.append({path, file});
        }
    }
    IndexFile::save(m_root, files);
}

} // namespace jv::calstore
