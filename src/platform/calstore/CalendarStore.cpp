// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/CalendarStore.h"

#include "platform/AtomicFile.h"
#include "platform/DateConversion.h"
#include "platform/Paths.h"
#include "platform/calstore/CalstoreLog.h"
#include "platform/calstore/FileLimits.h"
#include "platform/calstore/IcsCodec.h"
#include "platform/calstore/IndexFile.h"
#include "platform/calstore/OccurrenceCache.h"
#include "platform/calstore/StoreIndex.h"
#include "platform/calstore/StoreWatcher.h"
#include "platform/calstore/Trash.h"
#include "platform/calstore/VdirLayout.h"
#include "platform/calstore/WriteLock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace jv::calstore {

namespace {

// One folder can be listed as two calendars, so the kind is part of the identifier: account "home"
// and folder "work" give "home/work:reminders" and "home/work:events".
QString calendarIdentifierFor(const QString &account, const QString &collection, EntityType kind)
{
    return account + QLatin1Char('/') + collection +
           (kind == EntityType::Reminder ? QStringLiteral(":reminders")
                                         : QStringLiteral(":events"));
}

SourceType sourceTypeFor(CalendarType type)
{
    switch (type) {
    case CalendarType::Local:
        return SourceType::Local;
    case CalendarType::CalDAV:
        return SourceType::CalDAV;
    case CalendarType::Exchange:
        return SourceType::Exchange;
    case CalendarType::Subscription:
        return SourceType::Subscribed;
    case CalendarType::Birthday:
        return SourceType::Birthdays;
    }
    // Reached for a value outside the enumeration; the switch has no default, so a compiler can
    // warn about an enumerator that is not handled.
    return SourceType::Local;
}

// Translates the file layer's reasons into the store's. A missing file becomes NotFound, and what
// has no counterpart ends as WriteFailed. commit uses this for the first change that fails.
StoreResult::Code codeFor(FileResult::Error error)
{
    switch (error) {
    case FileResult::Error::None:
        return StoreResult::Code::None;
    case FileResult::Error::Conflict:
        return StoreResult::Code::Conflict;
    case FileResult::Error::ReadOnly:
        return StoreResult::Code::ReadOnly;
    case FileResult::Error::DiskFull:
        return StoreResult::Code::DiskFull;
    case FileResult::Error::Missing:
        return StoreResult::Code::NotFound;
    case FileResult::Error::Other:
        break;
    }
    return StoreResult::Code::WriteFailed;
}

// Works on the path's text and does not resolve links, so the result can be compared with the
// collection paths that the index uses as keys.
QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// Why the item file at `path` cannot be replaced, or nullopt when it can (or is not there: a
// missing file is decided where it is written). A link is never written through, whatever it
// points to: the file it reaches may lie outside the store, and putting a regular file in the
// link's place would cut the item loose from it without a word. A file without write
// permission is left alone as well, even where the folder would let us replace it.
std::optional<QString> whyNotReplaceable(const QString &path)
{
    // The mode bits below are tested as well as access(), because access() lets root write a file
    // of mode 0444. Such a file counts as read-only for root too.
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    // lstat() describes a link itself; stat() would follow it, and the link test below could not
    // succeed. Any failure here counts as replaceable, and the later read or write then reports
    // the real trouble.
    if (::lstat(native.constData(), &st) != 0)
        return std::nullopt;
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("“%1” is a link to “%2”; files reached through a link are not "
                              "changed")
            .arg(path, QFileInfo(path).symLinkTarget());
    // A file system mounted read-only makes no file read-only: the write fails and is tried
    // again once it is mounted read-write.
    if (S_ISREG(st.st_mode) &&
        ((st.st_mode & 0222) == 0 ||
         (::access(native.constData(), W_OK) != 0 && (errno == EACCES || errno == EPERM))))
        return QStringLiteral("“%1” is read-only").arg(path);
    return std::nullopt;
}

StoreResult replaceableCheck(const QString &path)
{
    if (const std::optional<QString> why = whyNotReplaceable(path))
        return StoreResult::failure(StoreResult::Code::ReadOnly, *why);
    return StoreResult::success();
}

// One calendar as the store lists it, with where it lives.
struct CalendarEntry
{
    Calendar calendar;
    // Two entries share a folder when it is listed once for reminders and once for events, so a
    // folder alone does not name a calendar.
    QString folder;
    QString accountPath;
    VdirLayout::Metadata metadata;
    bool otherKindPresent = false; // the folder also holds items of the other kind
    bool pending = false;          // made by a staged change, not on disk yet
};

// The order of calendars: by source, then those with an order number before those without, then by
// that number, folder name and kind. Numbers 2, none and 1 in one account come out as 1, 2, none.
// The folder name breaks ties because titles may repeat, and the kind separates two calendars of
// one folder.
bool listedBefore(const CalendarEntry &a, const CalendarEntry &b)
{
    if (a.calendar.source.sourceIdentifier != b.calendar.source.sourceIdentifier)
        return a.calendar.source.sourceIdentifier < b.calendar.source.sourceIdentifier;
    const auto &x = a.metadata.order;
    const auto &y = b.metadata.order;
    if (x.has_value() != y.has_value())
        return x.has_value();
    if (x && *x != *y)
        return *x < *y;
    const QString nameA = QFileInfo(a.folder).fileName();
    const QString nameB = QFileInfo(b.folder).fileName();
    if (nameA != nameB)
        return nameA < nameB;
    return int(a.calendar.allowedEntityType) < int(b.calendar.allowedEntityType);
}

// Where an item lies. `uid` is the one in the file, which can differ from the store's identifier
// when several files hold the same UID; code that looks into file bytes has to use `uid`.
struct Location
{
    QString path;
    QString uid;
};

// A staged save or removal of one item, as it can be made again onto other bytes of its file.
using Edit = std::function<IcsWriteResult(const QByteArray &)>;

// One staged change, applied in order by commit.
struct Change
{
    enum class Type { WriteFile, RemoveFile, CreateCollection, UpdateCollection, RemoveCollection };

    Type type = Type::WriteFile;
    // A change that has become pointless is marked instead of taken out of the list: changeByPath
    // holds positions in that list, and removing an element would shift those behind it. Readers
    // of the list skip marked changes and commit filters them out.
    bool dropped = false;
    QString path; // the file, or the collection folder
    // Files: the version on disk this change replaces (none: a new file).
    std::optional<FileStamp> base;
    // The bytes to write, with `parsed` being the same bytes read. Queries answer from `parsed`
    // before the commit, and the index takes it over after the write, so the two must be changed
    // together.
    QByteArray content;
    std::shared_ptr<const IcsFile> parsed;
    // The item edits made on this file, in order. When another program changed the file since
    // `base`, commit makes them again onto the file as it is then; a file with a change that
    // cannot be made again (a move, a new series) is a conflict instead.
    QList<Edit> edits;
    // Starts true and is cleared by a staging without an edit. It does not become true again,
    // since the missing step could not be repeated on other bytes.
    bool replayable = true;
    // A move: this new file is written only together with the change of `moveSource`, and
    // that change (`partOfMove`) only with it.
    QString moveSource;
    bool partOfMove = false;
    // Collections.
    VdirLayout::Metadata metadata;
    VdirLayout::Marks marks;
    EntityType kind = EntityType::Reminder;
    // True sends the folder to the trash as one piece; false takes out the files that hold `kind`
    // alone, because the folder also serves the other kind.
    bool wholeFolder = true;
    // Set for a removal. The identifier and not the path hides the calendar, so the other calendar
    // of the same folder stays listed.
    QString calendarIdentifier;
};

// What a staged change makes of one file for a scan: `removed` hides the file, otherwise `parsed`
// is read in place of what the index holds.
struct StagedView
{
    bool removed = false;
    std::shared_ptr<const IcsFile> parsed;
};

// What a scan needs to know, copied under the lock so that it can run without it.
struct Snapshot
{
    QString root;
    // One picture of the index for the whole scan. Calendars, files and UID holders are all looked
    // up in it, so an update of the index during the scan cannot mix two versions.
    IndexStatePtr state;
    QList<CalendarEntry> calendars; // of one kind, in listed order
    QHash<QString, StagedView> staged;
    // New files are not in the index, so a walk over its files would miss them; this list brings
    // them in folder by folder.
    QHash<QString, QStringList> stagedNew; // folder -> new files staged in it
};

template<typename Item>
struct Found
{
    Item item;
    QString path;
    std::shared_ptr<const IcsFile> file;
    // The version of the indexed file `file` was read from; none for a staged file.
    std::optional<FileStamp> stamp;
};

// Returns a reference into the file, not a copy. Pointers to the elements, as in ItemRef and
// readAs, hold as long as the file object is kept alive.
template<typename Item>
const QList<Item> &itemsOf(const IcsFile &file)
{
    if constexpr (std::is_same_v<Item, Reminder>)
        return file.reminders;
    else
        return file.events;
}

// Used as a position in arrays of two, and reset() and commit() clear those with the literal
// values 0 and 1. The two kinds must keep these numbers.
constexpr int kindIndex(EntityType kind)
{
    return int(kind);
}

// An item of the store where it lies: its record in a parsed file (not copied), its calendar
// and the identifier the store gives it.
template<typename Item>
struct ItemRef
{
    // Points into `file`, which therefore has to be held beside it.
    const Item *item = nullptr;
    QString path;
    // A position in the snapshot's `calendars`, so a reference means nothing without the snapshot
    // it was made from.
    int calendar = 0;
    std::shared_ptr<const IcsFile> file;
    QString identifier;
    std::optional<FileStamp> stamp;
};

// Every item of one kind in the store, with staged changes laid over the indexed files, in
// listed calendar order and file-name order within a calendar. Nothing is copied: a query
// copies only the records it hands out.
template<typename Item>
QList<ItemRef<Item>> scanItemRefs(const Snapshot &snapshot)
{
    constexpr bool reminders = std::is_same_v<Item, Reminder>;
    QList<ItemRef<Item>> found;
    const auto add = [&](const QString &path, int calendar,
                         const std::shared_ptr<const IcsFile> &file,
                         const std::optional<FileStamp> &stamp) {
        // A file that could not be read as a calendar contributes nothing and does not stop the
        // scan. Items with an empty UID are passed over too, as there would be nothing to identify
        // them by.
        if (!file || !file->isValid())
            return;
        for (const Item &item : itemsOf<Item>(*file)) {
            if (!item.calendarItemExternalIdentifier.isEmpty())
                found.append({&item, path, calendar, file, QString(), stamp});
        }
    };
    const auto addIndexed = [&](const QString &path, const IndexedFilePtr &entry, int calendar) {
        // A staged version replaces the indexed one completely, and a staged removal hides it. The
        // staged file is handed on without a stamp, since its bytes do not match any version on
        // disk.
        const auto staged = snapshot.staged.constFind(path);
        if (staged != snapshot.staged.cend()) {
            if (!staged->removed)
                add(path, calendar, staged->parsed, std::nullopt);
            return;
        }
        // The kinds noted in the index spare a look into files that hold nothing of the wanted
        // kind.
        if (entry && (reminders ? entry->kinds.reminders : entry->kinds.events))
            add(path, calendar, entry->file, entry->stamp);
    };
    static const IndexedCollection kNoFiles;
    // A count of files, which serves as an estimate of the items. A file with several items makes
    // the list grow beyond it, which costs time but no correctness.
    qsizetype expected = 0;
    for (const CalendarEntry &entry : snapshot.calendars) {
        const auto known = snapshot.state->collections.constFind(entry.folder);
        if (!entry.pending && known != snapshot.state->collections.cend())
            expected += known->files.size();
    }
    for (const auto &added : snapshot.stagedNew)
        expected += added.size();
    found.reserve(expected);
    for (int c = 0; c < snapshot.calendars.size(); ++c) {
        const CalendarEntry &entry = snapshot.calendars[c];
        const auto known = snapshot.state->collections.constFind(entry.folder);
        const IndexedCollection &collection =
            entry.pending || known == snapshot.state->collections.cend() ? kNoFiles : *known;
        const auto stagedNew = snapshot.stagedNew.constFind(entry.folder);
        // The usual case: nothing new is staged in this folder, so its files are walked in the
        // index's own order without copying and sorting the paths.
        if (stagedNew == snapshot.stagedNew.cend()) {
            for (auto it = collection.files.cbegin(); it != collection.files.cend(); ++it)
                addIndexed(it.key(), it.value(), c);
            continue;
        }
        // Merges the new paths into the indexed ones and sorts again, because the order decides
        // which file keeps a repeated UID. A path can be in both lists when the file has meanwhile
        // appeared in the index, so duplicates are taken out; otherwise its items would be listed
        // twice.
        QStringList paths = collection.files.keys() + *stagedNew;
        std::sort(paths.begin(), paths.end());
        paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
        for (const QString &path : std::as_const(paths))
            addIndexed(path, collection.files.value(path), c);
    }

    // The file first in path order keeps a UID that occurs more than once.
    const QHash<QString, QStringList> holders = StoreIndex::pathsOfRepeatedUids(
        found.size(),
        [&found](qsizetype i) -> const QString & {
            return found.at(i).item->calendarItemExternalIdentifier;
        },
        [&found](qsizetype i) -> const QString & { return found.at(i).path; });
    // Identifiers are given out last because a UID is known to be repeated only after all
    // calendars were gone through. An item whose UID occurs once has that UID as its identifier.
    for (ItemRef<Item> &one : found) {
        const QString &uid = one.item->calendarItemExternalIdentifier;
        const auto paths = holders.constFind(uid);
        one.identifier = paths == holders.cend()
                             ? uid
                             : StoreIndex::identifierFor(snapshot.root, uid, one.path, *paths);
    }
    return found;
}

// The record a query hands out: the file's record with the store's identifiers, remembering
// itself as read.
template<typename Item>
Item recordOf(const Snapshot &snapshot, const ItemRef<Item> &ref)
{
    Item item = *ref.item;
    // This shared_ptr points at the record but shares ownership of the file. The caller's copy can
    // be edited while readAs still shows the record as it was read, and the file stays in memory
    // as long as the copy does.
    item.readAs.record = std::shared_ptr<const Item>(ref.file, ref.item);
    item.calendarIdentifier = snapshot.calendars[ref.calendar].calendar.calendarIdentifier;
    item.calendarItemIdentifier = ref.identifier;
    return item;
}

// scanItemRefs with every record copied.
template<typename Item>
QList<Found<Item>> scanItems(const Snapshot &snapshot)
{
    const QList<ItemRef<Item>> refs = scanItemRefs<Item>(snapshot);
    QList<Found<Item>> found;
    found.reserve(refs.size());
    for (const ItemRef<Item> &ref : refs)
        found.append({recordOf(snapshot, ref), ref.path, ref.file, ref.stamp});
    return found;
}

// The items scanItems lists whose identifier is in `identifiers`, in its order and with the
// identifiers and calendars it gives them, found through the index's holders of each UID and
// the staged files instead of by reading every file.
template<typename Item>
QList<Found<Item>> scanNamedItems(const Snapshot &snapshot, EntityType kind,
                                  const QSet<QString> &identifiers)
{
    constexpr bool reminders = std::is_same_v<Item, Reminder>;
    // An identifier is its item's UID, or, for a UID held by several files, the UID with "#"
    // and a hash of the path. A UID may contain "#" itself, so both readings are tried.
    QSet<QString> uids;
    // "abc#12" is looked up as "abc#12" and as "abc". This may bring in too many items; the
    // comparison with the wanted identifiers at the end takes those out again.
    for (const QString &identifier : identifiers) {
        if (identifier.isEmpty())
            continue;
        uids.insert(identifier);
        const qsizetype hash = identifier.lastIndexOf(QLatin1Char('#'));
        // A "#" at the very start has no UID before it, so nothing is added for it.
        if (hash > 0)
            uids.insert(identifier.left(hash));
    }
    if (uids.isEmpty())
        return {};

    // The snapshot's calendars are of one kind, so a folder occurs once here and no entry replaces
    // another.
    QHash<QString, int> calendarOfFolder;
    for (int c = 0; c < snapshot.calendars.size(); ++c)
        calendarOfFolder.insert(snapshot.calendars[c].folder, c);
    // The file scanItems reads at `path` (staged version first) and its calendar, if it reads
    // one there at all.
    const auto fileAt = [&](const QString &path, int *calendar,
                            std::optional<FileStamp> *stamp) -> std::shared_ptr<const IcsFile> {
        // A folder that is not listed, for instance because the removal of its calendar is staged,
        // yields nothing, as in a full scan.
        const auto c = calendarOfFolder.constFind(folderOf(path));
        if (c == calendarOfFolder.cend())
            return nullptr;
        const CalendarEntry &entry = snapshot.calendars[*c];
        const IndexedFilePtr *indexed = nullptr;
        const auto known = snapshot.state->collections.constFind(entry.folder);
        if (!entry.pending && known != snapshot.state->collections.cend())
            indexed = known->files.find(path);
        // A path unknown to the index counts only when it was staged as a new file. A full scan
        // walks just these two lists, and the look-up has to agree with it.
        if (!indexed) {
            const auto stagedNew = snapshot.stagedNew.constFind(entry.folder);
            if (stagedNew == snapshot.stagedNew.cend() || !stagedNew->contains(path))
                return nullptr;
        }
        *calendar = *c;
        const auto staged = snapshot.staged.constFind(path);
        // `stamp` stays empty for staged content, which tells the caller that the record does not
        // come from a version on disk.
        if (staged != snapshot.staged.cend())
            return staged->removed ? nullptr : staged->parsed;
        const IndexedFilePtr &file = *indexed;
        if (!file || !(reminders ? file->kinds.reminders : file->kinds.events))
            return nullptr;
        *stamp = file->stamp;
        return file->file;
    };

    // The paths that may hold each UID: the indexed holders and the staged files holding it.
    QHash<QString, QStringList> candidates;
    for (const QString &uid : std::as_const(uids)) {
        if (const QStringList *held = snapshot.state->holders[kindIndex(kind)].find(uid))
            candidates[uid] = *held;
    }
    // A staged edit can bring a UID into a file where the index does not know it. Such a path may
    // now be in the list twice; sorting and unique() below settle that.
    for (auto it = snapshot.staged.cbegin(); it != snapshot.staged.cend(); ++it) {
        if (it->removed || !it->parsed || !it->parsed->isValid())
            continue;
        for (const Item &item : itemsOf<Item>(*it->parsed)) {
            if (uids.contains(item.calendarItemExternalIdentifier))
                candidates[item.calendarItemExternalIdentifier].append(it.key());
        }
    }

    struct Placed
    {
        Found<Item> found;
        int calendar;
        qsizetype position; // of the item in its file
    };
    std::vector<Placed> placed;
    for (auto it = candidates.begin(); it != candidates.end(); ++it) {
        const QString &uid = it.key();
        QStringList &paths = it.value();
        // The paths must be in the order of a full scan, since identifierFor decides by this list
        // which file keeps the bare UID.
        std::sort(paths.begin(), paths.end());
        paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
        const size_t first = placed.size();
        // One path per item that holds the UID, as scanItems counts repeated UIDs.
        QStringList holders;
        for (const QString &path : std::as_const(paths)) {
            int calendar = -1;
            std::optional<FileStamp> stamp;
            const std::shared_ptr<const IcsFile> file = fileAt(path, &calendar, &stamp);
            if (!file || !file->isValid())
                continue;
            const QList<Item> &items = itemsOf<Item>(*file);
            for (qsizetype i = 0; i < items.size(); ++i) {
                const Item &item = items[i];
                // The index's holders describe the file on disk, while fileAt may give the staged
                // version. A file whose edit dropped the UID is sorted out by this comparison.
                if (item.calendarItemExternalIdentifier != uid)
                    continue;
                holders.append(path);
                Placed &one = placed.emplace_back(Placed{{item, path, file, stamp}, calendar, i});
                // Points at the record in the file and not at the copy in `placed`, which moves
                // when the vector grows.
                one.found.item.readAs.record = std::shared_ptr<const Item>(file, &item);
                one.found.item.calendarIdentifier =
                    snapshot.calendars[calendar].calendar.calendarIdentifier;
            }
        }
        // Two items are needed for a repeated UID. The list is emptied for a single one, so that
        // it is treated as in scanItemRefs, where a UID held once has no list of holders.
        if (holders.size() < 2)
            holders.clear();
        for (size_t i = first; i < placed.size(); ++i) {
            Found<Item> &one = placed[i].found;
            one.item.calendarItemIdentifier =
                StoreIndex::identifierFor(snapshot.root, uid, one.path, holders);
        }
    }
    // scanItems' order: listed calendar, file name, place in the file.
    std::sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        if (a.calendar != b.calendar)
            return a.calendar < b.calendar;
        if (a.found.path != b.found.path)
            return a.found.path < b.found.path;
        return a.position < b.position;
    });
    QList<Found<Item>> found;
    found.reserve(qsizetype(placed.size()));
    for (Placed &one : placed) {
        // Keeps exact matches. If "abc" was asked for and two files hold that UID, the item with
        // the hash in its identifier was found as well and is dropped here.
        if (identifiers.contains(one.found.item.calendarItemIdentifier))
            found.append(std::move(one.found));
    }
    return found;
}

// The range includes `start` and excludes `end`, so neighbouring ranges do not share a reminder:
// from 1 May 00:00 to 2 May 00:00, one due on 2 May at 00:00 is out. Without bounds each reminder
// passes, even one with no due date; a single bound is enough to leave those out.
bool dueInRange(const Reminder &reminder, const std::optional<QDateTime> &start,
                const std::optional<QDateTime> &end)
{
    if (!start && !end)
        return true;
    if (!reminder.dueDateComponents)
        return false;
    const QDateTime due = reminder.dueDateComponents->toDateTime();
    if (!due.isValid())
        return false;
    return (!start || due >= *start) && (!end || due < *end);
}

// The same half-open range as dueInRange, over the completion date. A completed reminder without a
// valid completion date passes only when no bound is given.
bool completedInRange(const Reminder &reminder, const std::optional<QDateTime> &start,
                      const std::optional<QDateTime> &end)
{
    if (!start && !end)
        return true;
    if (!reminder.completionDate || !reminder.completionDate->isValid())
        return false;
    const QDateTime &done = *reminder.completionDate;
    return (!start || done >= *start) && (!end || done < *end);
}

} // namespace

struct CalendarStore::Private
{
    // The accounts and calendars derived from one picture of the index, without staged changes.
    // diskOfLocked keeps the latest.
    struct DiskState
    {
        QList<VdirLayout::Account> accounts;
        QList<CalendarEntry> calendars;
    };

    // What an edit starts from. The other fields count only when `error` is ok. `stamp` is empty
    // for a file that is staged as new and has no version on disk.
    struct Base
    {
        StoreResult error;
        QByteArray bytes;
        std::optional<FileStamp> stamp;
    };

    // Members are initialised in the order they are declared: `root` reads `options`, and the
    // layout and the index read `root`. Moving the declarations around would build them from
    // values not yet set.
    Private(CalendarStore *store, Options opts)
        : q(store)
        , options(std::move(opts))
        , root(QDir::cleanPath(
              QFileInfo(options.root.isEmpty() ? Paths::calendarStoreRoot() : options.root)
                  .absoluteFilePath()))
        , layout(root)
        , trash(options.trashFolder)
        , index(root, ReadOptions{options.currentUserAddresses}, true)
    {
        // One thread, so fetches, watch notices and the first load run one after the other in the
        // order they were started. A negative expiry keeps the thread for the life of the pool.
        worker.setMaxThreadCount(1);
        worker.setExpiryTimeout(-1);
        // A pool of its own, because a save may wait several seconds for its turn and would hold
        // up fetches on the other one.
        saver.setMaxThreadCount(1);
        // The occurrences of the series are kept beside the index, under the key its event
        // records are read under.
        occurrences.keepIn(IndexFile::occurrencesPathFor(root), root,
                           IndexFile::readingKey(ReadOptions{options.currentUserAddresses}));
    }

    struct HistoryEntry
    {
        // The number a notice got, with what it brought. changesSince adds up the entries after
        // the number a reader names.
        quint64 generation;
        IndexChanges changes;
    };
    // How many change notices changesSince can look back over.
    static constexpr int kHistoryLength = 256;

    CalendarStore *q;
    Options options;
    QString root;
    VdirLayout layout;
    Trash trash;
    // Mutable because answering a const query may first have to read files into the index.
    mutable StoreIndex index;
    mutable OccurrenceCache occurrences;
    StoreWatcher *watcher = nullptr;
    QThreadPool worker;
    // Writes the index file in the background, one write at a time, coalesced.
    mutable QThreadPool saver;
    // True from the moment a save is scheduled until shortly before it writes. Further requests in
    // that time are covered by the waiting save.
    mutable std::atomic<bool> savePending{false};
    static constexpr qint64 kSaveSpacingMs = 10000;
    mutable QMutex saveMutex;
    mutable QWaitCondition saveWake;
    mutable QElapsedTimer lastSave;
    // Guarded by saveMutex. Once set, a save no longer waits for the spacing.
    bool closing = false;

    // Watch notices whose files are being read on the worker; `changed` is not emitted yet.
    std::atomic<int> noticesUnderWay{0};
    // Guards the staged changes and their look-up tables, the cached calendars and the history.
    // Functions whose names end in "Locked" expect it to be held. Reading, parsing and writing
    // files for a query or a commit happens mostly outside it.
    mutable QMutex mutex;
    // The calendars of the index's picture `diskFor`.
    mutable IndexStatePtr diskFor;
    mutable DiskState disk;
    // Without a watch: the accounts and collections are read again before the next answer.
    mutable std::atomic<bool> layoutDirty{false};
    QList<Change> changes;
    // From a file's path to its position in `changes`. Collection changes are not entered here,
    // although they carry a path too.
    QHash<QString, qsizetype> changeByPath;
    // Where staged new and moved items are, before they are on disk.
    mutable QHash<QString, Location> stagedIndex[2];
    mutable quint64 generation = 0;
    // Counts the changes reported to readers (see changesSince), with what each one changed.
    std::atomic<quint64> reportedGeneration{1};
    QList<HistoryEntry> history;

    bool readable() const
    {
        // Listing a folder takes read permission and reaching its files takes execute permission,
        // so both are asked for. The test is made afresh on each call, because the folder may go
        // away or come back while the program runs.
        const QFileInfo info(root);
        return info.isDir() && ::access(QFile::encodeName(root).constData(), R_OK | X_OK) == 0;
    }

    // Asking for a watch is not enough: while it is not running, the store falls back to checking
    // stamps itself.
    bool watching() const { return options.watch && watcher && watcher->isWatching(); }

    static bool onGuiThread()
    {
        // Without an application object there is no GUI thread to protect, and the answer is
        // false.
        const QCoreApplication *app = QCoreApplication::instance();
        return app && QThread::currentThread() == app->thread();
    }

    // A few small item files, nothing else: cheap enough to read on the GUI thread. Files that
    // are gone cost nothing to take in.
    static bool lightChanges(const StoreWatcher::Pending &pending)
    {
        if (pending.rescan || !pending.collections.isEmpty() ||
            pending.files.size() > limits::kMaxGuiThreadChangedFiles)
            return false;
        qint64 bytes = 0;
        for (const QString &path : pending.files) {
            struct stat st = {};
            if (::stat(QFile::encodeName(path).constData(), &st) == 0)
                bytes +=
                    S_ISREG(st.st_mode) ? qint64(st.st_size) : limits::kMaxGuiThreadChangedBytes;
            // Checked inside the loop, so that a large batch is turned down without looking at its
            // remaining files.
            if (bytes > limits::kMaxGuiThreadChangedBytes)
                return false;
        }
        return true;
    }

    // Brings the index up to date before an answer: the first call reads the store; with a
    // watch, the changes the watch has named so far are taken in (a few stats); without one, a
    // scan (`full`) checks every file's stamp.
    void prepare(bool full) const
    {
        // With the root unreadable the index is left as it is, instead of taking the store for
        // empty.
        if (!readable())
            return;
        // Has to be noted before load(), which makes isLoaded() true. After a first read there is
        // no need to scan the same files again.
        const bool first = !index.isLoaded();
        load();
        if (watching()) {
            // On the GUI thread a batch is taken only if it is light. A heavier one is left to the
            // watch's notice, which reads it on the worker, so an answer given before that can
            // still show the older files.
            if (options.lightChangesOnGuiThread && !first && onGuiThread())
                applyPending(watcher->takePendingIf(&lightChanges));
            else
                applyPending(watcher->takePending());
        } else if (!first && (full || layoutDirty.load())) {
            // Cleared before the scan: a reset() that arrives while it runs sets the flag again
            // and gets a scan of its own.
            layoutDirty = false;
            index.rescan();
        }
    }

    void load() const
    {
        if (index.isLoaded())
            return;
        index.ensureLoaded();
        // When the index did not come from an up-to-date file, the work of this read is saved for
        // the next start.
        if (!index.loadedFromCurrentFile())
            scheduleSave();
    }

    // The index file is written at most once every `kSaveSpacingMs`: at 50,000 items a write
    // costs a few hundred milliseconds, and a file that lags the disk costs nothing (a start
    // checks every record's stamp). Closing the store writes a waiting save at once.
    void scheduleSave() const
    {
        // exchange() lets one caller through; the others rely on the save that is already waiting.
        if (savePending.exchange(true))
            return;
        saver.start([this] {
            {
                QMutexLocker lock(&saveMutex);
                if (lastSave.isValid()) {
                    // Three seconds after the last save this waits another seven. The loop is
                    // needed because a wait can end without cause, and closing ends it early.
                    // Before the first save lastSave is invalid and nothing is waited for.
                    const QDeadlineTimer until(kSaveSpacingMs - lastSave.elapsed());
                    while (!closing && !until.hasExpired())
                        saveWake.wait(&saveMutex, until);
                }
            }
            // Cleared before writing. A change that comes in while save() runs can then schedule
            // another save; cleared afterwards, such a change could miss both.
            savePending = false;
            index.save();
            QMutexLocker lock(&saveMutex);
            // Restarted after the write, so the spacing is measured from the end of one save to
            // the start of the next, however long the write took.
            lastSave.start();
        });
    }

    // `closing` is set under the mutex the save waits with. Set without it, the change could fall
    // between the test and the wait, and the wake-up would be lost.
    void flushSave()
    {
        {
            QMutexLocker lock(&saveMutex);
            closing = true;
            saveWake.wakeAll();
        }
        saver.waitForDone();
    }

    // Files the history with what the index changed since the last notice.
    void report()
    {
        const IndexChanges changed = index.takeChanges();
        // An empty change set needs no save, but it still gets a number and an entry below:
        // changesSince relies on the history having no gaps.
        if (!changed.isEmpty())
            scheduleSave();
        QMutexLocker lock(&mutex);
        // The number is raised under the lock, so entries stand in rising order and a reader
        // holding the lock sees the number together with its entry.
        history.append({++reportedGeneration, changed});
        // The oldest entries go first. A reader that is further behind than the history reaches is
        // told that everything changed.
        while (history.size() > kHistoryLength)
            history.removeFirst();
    }

    void applyPending(const StoreWatcher::Pending &pending) const
    {
        // A rescan covers the whole store, so the folders and files named in the same batch need
        // no separate look.
        if (pending.rescan) {
            index.rescan();
            return;
        }
        if (!pending.collections.isEmpty())
            index.refreshLayout();
        index.refreshFiles(pending.files);
    }

    // --- calendars (caller holds the lock) ---

    const DiskState &diskLocked() const { return diskOfLocked(index.state()); }

    const DiskState &diskOfLocked(const IndexStatePtr &state) const
    {
        // The calendars are worked out again only when the index has moved to another picture. The
        // reference returned is to a member, so it must not be used after the lock is released or
        // after a call with another state.
        if (state != diskFor) {
            disk = readDisk(*state);
            diskFor = state;
        }
        return disk;
    }

    static DiskState readDisk(const IndexState &index)
    {
        DiskState state;
        state.accounts = index.accounts;
        for (const VdirLayout::Account &account : std::as_const(state.accounts)) {
            for (const VdirLayout::Collection &collection : account.collections) {
                // A folder's kinds come from its mark and from the files in it, added together.
                // Marked for events but holding only reminder files, it is listed twice: the mark
                // keeps the event calendar visible while it is empty, and the files would
                // otherwise be hidden.
                VdirLayout::Kinds kinds;
                if (collection.marks && collection.marks->kind)
                    (*collection.marks->kind == EntityType::Reminder ? kinds.reminders
                                                                     : kinds.events) = true;
                const IndexedCollection files = index.collections.value(collection.path);
                const bool foundReminders = files.reminderFiles > 0;
                const bool foundEvents = files.eventFiles > 0;
                kinds.reminders |= foundReminders;
                kinds.events |= foundEvents;
                // An empty folder without a mark has to appear as something, and it appears as a
                // reminder calendar.
                if (!kinds.reminders && !kinds.events)
                    kinds.reminders = true;
                for (EntityType kind : {EntityType::Reminder, EntityType::Event}) {
                    const bool present =
                        kind == EntityType::Reminder ? kinds.reminders : kinds.events;
                    if (!present)
                        continue;
                    // Files of the other kind, not just our mark, keep a deletion to this kind.
                    const bool other = kind == EntityType::Reminder ? foundEvents : foundReminders;
                    state.calendars.append(makeEntry(account, collection, kind, other));
                }
            }
        }
        return state;
    }

    // Builds the entry for one kind of a folder, for collections on disk and for staged new ones
    // alike, so that a calendar keeps its identifier and rights when the commit has written it.
    // The folder and the metadata must be set before applyMetadata, which takes the title from
    // them.
    static CalendarEntry makeEntry(const VdirLayout::Account &account,
                                   const VdirLayout::Collection &collection, EntityType kind,
                                   bool otherKindPresent)
    {
        CalendarEntry entry;
        entry.folder = collection.path;
        entry.accountPath = account.path;
        entry.metadata = collection.metadata;
        entry.otherKindPresent = otherKindPresent;
        Calendar &calendar = entry.calendar;
        calendar.calendarIdentifier = calendarIdentifierFor(account.name, collection.name, kind);
        applyMetadata(entry);
        calendar.type = collection.type;
        calendar.allowedEntityType = kind;
        calendar.source = {account.name, account.name, sourceTypeFor(account.type)};
        const bool fixedType = collection.type == CalendarType::Subscription ||
                               collection.type == CalendarType::Birthday;
        const bool markedReadOnly = collection.marks && collection.marks->readOnly;
        // Two separate rights: this one covers the items, `immutable` covers the calendar itself.
        // In an account folder that cannot be written, items of a writable calendar can still be
        // changed, while saveCalendar and removeCalendar refuse.
        calendar.allowsContentModifications = collection.writable && !markedReadOnly && !fixedType;
        calendar.immutable = !calendar.allowsContentModifications || !account.writable;
        calendar.isSubscribed = collection.type == CalendarType::Subscription;
        return entry;
    }

    static void applyMetadata(CalendarEntry &entry)
    {
        // A missing and an empty display name both fall back to the folder's name, so a calendar
        // does not appear without a title.
        const auto &name = entry.metadata.displayName;
        entry.calendar.title =
            name && !name->isEmpty() ? *name : QFileInfo(entry.folder).fileName();
        entry.calendar.color = entry.metadata.color;
    }

    // Calendars of both kinds with the staged calendar changes applied, in listed order.
    QList<CalendarEntry> calendarsLocked() const { return calendarsWith(diskLocked(), changes); }

    // Lays the staged calendar changes over a copy of the list, in the order they were made, so
    // that creating, renaming and removing one calendar gives the right end result. It takes its
    // input as arguments because a fetch on the worker uses changes copied earlier and not the
    // current ones.
    static QList<CalendarEntry> calendarsWith(const DiskState &state, const QList<Change> &changes)
    {
        QList<CalendarEntry> list = state.calendars;
        bool added = false;
        for (const Change &change : changes) {
            if (change.dropped)
                continue;
            switch (change.type) {
            case Change::Type::CreateCollection: {
                const QString accountPath = folderOf(change.path);
                const auto account = std::find_if(
                    state.accounts.cbegin(), state.accounts.cend(),
                    [&](const VdirLayout::Account &a) { return a.path == accountPath; });
                // With its account gone there is nothing to attach the new calendar to. It is left
                // out of the list, and the staged change remains for commit to try.
                if (account == state.accounts.cend())
                    break;
                VdirLayout::Collection collection;
                collection.account = account->name;
                collection.name = QFileInfo(change.path).fileName();
                collection.path = change.path;
                collection.metadata = change.metadata;
                collection.marks = change.marks;
                collection.writable = account->writable;
                collection.type = account->type;
                CalendarEntry entry = makeEntry(*account, collection, change.kind, false);
                entry.pending = true;
                list.append(entry);
                added = true;
                break;
            }
            case Change::Type::UpdateCollection:
                // No break after a match: both calendars of a folder share its metadata and get
                // the new title and colour.
                for (CalendarEntry &entry : list) {
                    if (entry.folder == change.path) {
                        entry.metadata = change.metadata;
                        applyMetadata(entry);
                    }
                }
                break;
            case Change::Type::RemoveCollection:
                list.removeIf([&](const CalendarEntry &entry) {
                    return entry.calendar.calendarIdentifier == change.calendarIdentifier;
                });
                break;
            case Change::Type::WriteFile:
            case Change::Type::RemoveFile:
                break;
            }
        }
        // Only an added calendar has to find its place. Updates staged by saveCalendar touch title
        // and colour, which are not sort keys, and a removal leaves the rest in order.
        if (added)
            std::stable_sort(list.begin(), list.end(), listedBefore);
        return list;
    }

    std::optional<CalendarEntry> entryLocked(const QString &identifier) const
    {
        for (const CalendarEntry &entry : calendarsLocked()) {
            if (entry.calendar.calendarIdentifier == identifier)
                return entry;
        }
        return std::nullopt;
    }

    // Nullopt when the folder has no listed calendar of this kind, for example after its removal
    // was staged. Callers hand that to checkWritable, which reports NotFound, so items of a
    // calendar about to go cannot be edited.
    std::optional<CalendarEntry> entryForFileLocked(const QString &path, EntityType kind) const
    {
        const QString folder = folderOf(path);
        for (const CalendarEntry &entry : calendarsLocked()) {
            if (entry.folder == folder && entry.calendar.allowedEntityType == kind)
                return entry;
        }
        return std::nullopt;
    }

    // --- scanning ---

    // The staged files of a snapshot; its calendars and files come with `completeSnapshot`.
    Snapshot stagedSnapshotLocked() const
    {
        Snapshot snapshot;
        snapshot.root = root;
        for (const Change &change : changes) {
            if (change.dropped)
                continue;
            if (change.type == Change::Type::WriteFile) {
                snapshot.staged.insert(change.path, {false, change.parsed});
                // No base version means that the file is new and has to be listed separately, as
                // the index does not know its path.
                if (!change.base)
                    snapshot.stagedNew[folderOf(change.path)].append(change.path);
            } else if (change.type == Change::Type::RemoveFile) {
                snapshot.staged.insert(change.path, {true, nullptr});
            }
        }
        return snapshot;
    }

    // Takes the index's current picture and the calendars of `kind` (with `staged` changes).
    void completeSnapshot(Snapshot &snapshot, EntityType kind, const QList<Change> &staged) const
    {
        // The state is taken once, and the calendars are derived from that very state. Asking the
        // index twice could pair the calendars of one picture with the files of another.
        snapshot.state = index.state();
        QList<CalendarEntry> all;
        {
            QMutexLocker lock(&mutex);
            all = calendarsWith(diskOfLocked(snapshot.state), staged);
        }
        for (const CalendarEntry &entry : std::as_const(all)) {
            if (entry.calendar.allowedEntityType == kind)
                snapshot.calendars.append(entry);
        }
    }

    // The store as a scan of `kind` reads it: the index with the staged changes laid over it.
    Snapshot scanSnapshot(EntityType kind) const
    {
        // Done before the lock is taken, since it may read many files. The staged files and the
        // list of changes are then copied under one lock, so they describe the same moment.
        prepare(true);
        Snapshot snapshot;
        QList<Change> staged;
        {
            QMutexLocker lock(&mutex);
            snapshot = stagedSnapshotLocked();
            staged = changes;
        }
        completeSnapshot(snapshot, kind, staged);
        return snapshot;
    }

    template<typename Item>
    QList<Found<Item>> scan(EntityType kind) const
    {
        return scanItems<Item>(scanSnapshot(kind));
    }

    // The items of `kind` with these identifiers, as `scan` lists them.
    template<typename Item>
    QList<Found<Item>> scanNamed(EntityType kind, const QSet<QString> &identifiers) const
    {
        return scanNamedItems<Item>(scanSnapshot(kind), kind, identifiers);
    }

    // Where the item with this identifier lives: a staged new or moved item, else the index.
    // Without a watch the file is checked first, and a missing identifier reads the store again.
    std::optional<Location> locate(EntityType kind, const QString &identifier) const
    {
        // Asks for no full scan: a look-up of one item should not check the stamps of all files.
        // Without a watch the single file is checked further down.
        prepare(false);
        for (int attempt = 0; attempt < 2; ++attempt) {
            {
                QMutexLocker lock(&mutex);
                // Staged locations come first, because the index still shows a moved item at its
                // old place and a new item not at all.
                const auto staged = stagedIndex[kindIndex(kind)].constFind(identifier);
                if (staged != stagedIndex[kindIndex(kind)].cend())
                    return *staged;
            }
            const IndexStatePtr state = index.state();
            if (const ItemLocation *it = state->items[kindIndex(kind)].find(identifier)) {
                // A running watch names changed files by itself, so the index's answer is taken
                // without touching the disk.
                if (watching())
                    return Location{it->path, it->uid};
                index.refreshFiles({it->path});
                // Refreshing can give the index a new picture, so the item is looked up again. If
                // it has gone from there, the answer is that it does not exist; the rest of the
                // store is not searched.
                const IndexStatePtr now = index.state();
                const ItemLocation *still = now->items[kindIndex(kind)].find(identifier);
                if (!still)
                    return std::nullopt;
                return Location{still->path, still->uid};
            }
            // The second round exists for stores without a watch, where the item may have been
            // added unnoticed. One rescan is made, and a second miss is final.
            if (attempt > 0 || watching() || !readable())
                return std::nullopt;
            index.rescan();
        }
        return std::nullopt;
    }

    bool uidTaken(EntityType kind, const QString &uid) const
    {
        prepare(false);
        const IndexStatePtr state = index.state();
        QMutexLocker lock(&mutex);
        // Looks at the staged items first and then at the files the index names. Reminders and
        // events are kept apart, so the same UID may be used once in each kind.
        for (const Location &location : std::as_const(stagedIndex[kindIndex(kind)])) {
            if (location.uid == uid)
                return true;
        }
        for (const QString &path : state->holders[kindIndex(kind)].value(uid)) {
            const auto staged = changeByPath.constFind(path);
            // A file staged for removal no longer holds its UID. This allows an item to be removed
            // and written back under the same UID before a commit.
            if (staged == changeByPath.cend() || changes[*staged].type != Change::Type::RemoveFile)
                return true;
        }
        return false;
    }

    // The file content a change starts from: the staged content, else the file as it is now
    // (a save merges the caller's changes onto it).
    Base readBase(const QString &path) const
    {
        Base base;
        {
            QMutexLocker lock(&mutex);
            const auto it = changeByPath.constFind(path);
            // Edits made before a commit build on each other: the second starts from the bytes the
            // first one staged, while the stamp remains that of the version on disk that was read
            // at the beginning.
            if (it != changeByPath.cend()) {
                const Change &change = changes[*it];
                if (change.type == Change::Type::RemoveFile) {
                    base.error = StoreResult::failure(
                        StoreResult::Code::NotFound,
                        QStringLiteral("“%1” has been removed already").arg(path));
                    return base;
                }
                base.bytes = change.content;
                base.stamp = change.base;
                return base;
            }
        }
        QString error;
        // Bytes and stamp come from the same read. Taking the stamp separately could pair old
        // bytes with a newer version, and the commit would then overwrite that version unnoticed.
        const auto content = AtomicFile::read(path, &error);
        if (!content) {
            base.error =
                StoreResult::failure(QFileInfo::exists(path) ? StoreResult::Code::WriteFailed
                                                             : StoreResult::Code::NotFound,
                                     QStringLiteral("Cannot read “%1”: %2").arg(path, error));
            return base;
        }
        base.bytes = content->data;
        base.stamp = content->stamp;
        return base;
    }

    // --- staging (caller holds the lock) ---

    Change &stageFileLocked(const QString &path, const std::optional<FileStamp> &base,
                            const std::optional<QByteArray> &content, Edit edit = {})
    {
        // There is one live change per path: a second edit is merged into it, and the `base` of
        // the first is kept, because that is the version on disk the commit has to compare with.
        ++generation;
        const auto it = changeByPath.find(path);
        if (it != changeByPath.end()) {
            Change &change = changes[*it];
            // The edits are collected in order for a replay at commit. A single step without one
            // makes the whole change unrepeatable, even if later steps bring theirs.
            if (edit)
                change.edits.append(std::move(edit));
            else
                change.replayable = false;
            if (!content) {
                if (!change.base) {
                    // A file staged as new and removed again: nothing to do on disk.
                    change.dropped = true;
                    // With the entry gone, the same path can be staged again later as a fresh
                    // change behind the dropped one.
                    changeByPath.erase(it);
                    return change;
                }
                change.type = Change::Type::RemoveFile;
                change.content.clear();
                change.parsed.reset();
            } else {
                change.type = Change::Type::WriteFile;
                change.content = *content;
                // Parsed at once, so that queries made before the commit already see the edit.
                change.parsed = index.parseBytes(*content, path);
            }
            return change;
        }
        Change change;
        change.type = content ? Change::Type::WriteFile : Change::Type::RemoveFile;
        change.path = path;
        change.base = base;
        if (edit)
            change.edits.append(std::move(edit));
        else
            change.replayable = false;
        if (content) {
            change.content = *content;
            change.parsed = index.parseBytes(*content, path);
        }
        // The position is taken before append(), when size() is still the index the new element
        // will get.
        changeByPath.insert(path, changes.size());
        changes.append(std::move(change));
        // The reference holds until the next change is appended, because the list may move its
        // elements then. stageMove therefore finishes with one before it stages the next.
        return changes.back();
    }

    void indexLocked(EntityType kind, const QString &identifier, const Location &location)
    {
        stagedIndex[kindIndex(kind)].insert(identifier, location);
    }

    QString newItemPathLocked(const QString &folder, const QString &uid,
                              const QString &preferredName = {}) const
    {
        // A name must be free on disk and among the staged changes: two new items staged in a row
        // would otherwise get the same path, since neither is on disk yet.
        const auto isFree = [&](const QString &name) {
            const QString path = folder + QLatin1Char('/') + name;
            return !changeByPath.contains(path) && !QFileInfo::exists(path);
        };
        if (!preferredName.isEmpty() && isFree(preferredName))
            return folder + QLatin1Char('/') + preferredName;
        QString name = VdirLayout::fileNameForUid(uid);
        // If the name made from the UID is taken, random names are tried until one is free. The
        // file name need not match the UID, as the UID is in the content.
        while (!isFree(name))
            name = newUuidString() + VdirLayout::kItemSuffix;
        return folder + QLatin1Char('/') + name;
    }

    StoreResult checkWritable(const std::optional<CalendarEntry> &entry, EntityType kind,
                              const QString &identifier) const
    {
        // An unknown calendar and one of the wrong kind get the same answer. `identifier` serves
        // the message alone, and some callers pass a folder path there.
        if (!entry || entry->calendar.allowedEntityType != kind)
            return StoreResult::failure(StoreResult::Code::NotFound,
                                        QStringLiteral("There is no %1 calendar “%2”")
                                            .arg(kind == EntityType::Reminder
                                                     ? QStringLiteral("reminder")
                                                     : QStringLiteral("event"),
                                                 identifier));
        if (!entry->calendar.allowsContentModifications)
            return StoreResult::failure(
                StoreResult::Code::ReadOnly,
                QStringLiteral("The calendar “%1” is read-only").arg(entry->calendar.title));
        return StoreResult::success();
    }

    StoreResult accessDenied() const
    {
        return StoreResult::failure(StoreResult::Code::AccessDenied, q->accessError());
    }

    // The version of the item in this connection's last scan of `path`: what a record that
    // does not say what it was read as is taken to be made from.
    template<typename Item>
    std::shared_ptr<const Item> lastScanned(const QString &path, const QString &uid) const
    {
        const IndexStatePtr state = index.state();
        const IndexedFilePtr entry = state->collections.value(folderOf(path)).files.value(path);
        // Null when the index has no such file, for example one that is only staged; the item is
        // then written without a record to compare it with.
        if (!entry || !entry->file)
            return nullptr;
        for (const Item &candidate : itemsOf<Item>(*entry->file)) {
            if (candidate.calendarItemExternalIdentifier == uid)
                return std::shared_ptr<const Item>(entry->file, &candidate);
        }
        return nullptr;
    }

    // The codec separates a clash with the present content from data it cannot write, and the
    // caller sees Conflict or InvalidData accordingly.
    static StoreResult refused(const IcsWriteResult &written, const QString &path)
    {
        const QString where = path.isEmpty() ? QString() : path + QStringLiteral(": ");
        return StoreResult::failure(written.conflict ? StoreResult::Code::Conflict
                                                     : StoreResult::Code::InvalidData,
                                    where + written.error);
    }

    // The record as written, carrying itself as what it was read as: the caller's next save
    // starts from it.
    template<typename Item>
    static void takeWritten(Item &item, const IcsWriteResult &written)
    {
        std::optional<Item> saved;
        if constexpr (std::is_same_v<Item, Reminder>)
            saved = written.reminder;
        else
            saved = written.event;
        // When the codec gives no record back, the caller's item is left untouched.
        if (!saved)
            return;
        // The record comes from the file, which does not name its calendar, so the caller's value
        // is carried over. After a move that is already the target calendar.
        const QString calendar = item.calendarIdentifier;
        item = *saved;
        item.calendarIdentifier = calendar;
        item.readAs.record = std::make_shared<const Item>(*saved);
    }

    template<typename Item>
    static IcsWriteResult removeWhole(const Item &item, const QByteArray &bytes)
    {
        if constexpr (std::is_same_v<Item, Reminder>) {
            return calstore::removeReminder(item, bytes);
        } else {
            // Works on a copy whose occurrence date is cleared, so that the removal means the
            // series and not the single occurrence that the caller may hold.
            Event series = item;
            series.occurrenceDate = QDateTime();
            return calstore::removeEvent(series, bytes, Span::ThisEvent);
        }
    }

    // `write` (or a removal) on the file at `path`, whose items without a UID get the one their
    // file's name gives them in the bytes it writes (withUidFromFileName).
    template<typename Writer>
    static auto onFileAt(Writer write, EntityType kind, const QString &path)
    {
        // The captures are by value because the result lives on inside a staged Edit and runs at
        // commit, long after the arguments here are gone.
        return [write, kind, name = QFileInfo(path).fileName()](const auto &item,
                                                                const QByteArray &bytes) {
            return write(
                item, withUidFromFileName(bytes, kind, item.calendarItemExternalIdentifier, name));
        };
    }

    // Writes one item: `write` turns the original bytes (empty for a new item) into the new
    // ones. Handles new items, moves between calendars and a continued series.
    template<typename Item, typename Writer>
    StoreResult saveItem(Item &item, EntityType kind, Writer writeAnywhere)
    {
        // The checks run from cheap to costly, and nothing is staged before they have all passed,
        // so a refused save leaves the staged changes as they were.
        if (!readable())
            return accessDenied();
        prepare(false);
        std::optional<CalendarEntry> target;
        {
            QMutexLocker lock(&mutex);
            target = entryLocked(item.calendarIdentifier);
        }
        if (StoreResult check = checkWritable(target, kind, item.calendarIdentifier); !check.ok())
            return check;

        // An empty identifier marks a new item. The caller may bring a UID along, which is refused
        // when it is in use, because two files with one UID would change the identifiers other
        // code holds.
        if (item.calendarItemIdentifier.isEmpty()) {
            if (!item.calendarItemExternalIdentifier.isEmpty() &&
                uidTaken(kind, item.calendarItemExternalIdentifier))
                return StoreResult::failure(
                    StoreResult::Code::Conflict,
                    QStringLiteral("An item with the UID “%1” exists already")
                        .arg(item.calendarItemExternalIdentifier));
            const IcsWriteResult written = writeAnywhere(item, QByteArray());
            if (!written.ok())
                return refused(written, {});
            QMutexLocker lock(&mutex);
            const QString path = newItemPathLocked(target->folder, written.uid);
            // Staged without a base version and without an edit: there is no earlier file that
            // another program could have changed.
            stageFileLocked(path, std::nullopt, written.bytes);
            // The caller's item gets its identifiers before the commit, and indexLocked makes it
            // possible to look it up by them at once.
            item.calendarItemIdentifier = item.calendarItemExternalIdentifier = written.uid;
            indexLocked(kind, written.uid, {path, written.uid});
            return StoreResult::success();
        }

        const auto location = locate(kind, item.calendarItemIdentifier);
        if (!location)
            return StoreResult::failure(
                StoreResult::Code::NotFound,
                QStringLiteral("The item “%1” does not exist").arg(item.calendarItemIdentifier));
        std::optional<CalendarEntry> source;
        {
            QMutexLocker lock(&mutex);
            source = entryForFileLocked(location->path, kind);
        }
        if (StoreResult check = checkWritable(source, kind, folderOf(location->path)); !check.ok())
            return check;
        // Refused here and not only at commit, so that the caller hears of it while it still has
        // the item at hand. applyFileChange checks again, as the file can change in between.
        if (StoreResult check = replaceableCheck(location->path); !check.ok())
            return check;
        const Base base = readBase(location->path);
        if (!base.error.ok())
            return base.error;
        const auto write = onFileAt(writeAnywhere, kind, location->path);

        // The write works on a copy with the UID from the file. The caller's item stays as it is
        // if the write fails.
        Item toWrite = item;
        toWrite.calendarItemExternalIdentifier = location->uid;
        // The record read earlier shows what the caller changed and what merely differs from the
        // file by now. An item that does not carry it gets the one from the last scan.
        if (!toWrite.readAs.record)
            toWrite.readAs.record = lastScanned<Item>(location->path, location->uid);
        const IcsWriteResult written = write(toWrite, base.bytes);
        if (!written.ok())
            return refused(written, location->path);

        // Folders are compared and not identifiers, since it is the folder that decides whether
        // the file has to go elsewhere.
        const bool moving = source->folder != target->folder;
        if (moving)
            return stageMove(StagedMove<Item>{.item = item,
                                              .kind = kind,
                                              .toWrite = toWrite,
                                              .written = written,
                                              .location = *location,
                                              .base = base,
                                              .target = *target});

        QMutexLocker lock(&mutex);
        // Saved again at commit onto the file as it is then, if another program changed it.
        Edit edit;
        // A save that splits off a new series gets no edit, and stageFileLocked marks its change
        // as unrepeatable. Making it again on other bytes would not fit the series file staged
        // below.
        if (written.newSeriesUid.isEmpty())
            edit = [toWrite, write](const QByteArray &bytes) { return write(toWrite, bytes); };
        // The three outcomes of a write: the file goes, it is rewritten, or the save changed
        // nothing. In the last case nothing is staged, so saving an untouched item does not touch
        // its file.
        if (written.removeFile)
            stageFileLocked(location->path, base.stamp, std::nullopt, edit);
        else if (!written.unchanged)
            stageFileLocked(location->path, base.stamp, written.bytes, edit);
        takeWritten(item, written);
        // The old file was staged above, and the continued series gets a file and an identifier of
        // its own. From here on the caller's item stands for the new series, so what it was read
        // as from the old file is cleared.
        if (!written.newSeriesUid.isEmpty()) {
            const QString path = newItemPathLocked(target->folder, written.newSeriesUid);
            stageFileLocked(path, std::nullopt, written.newSeriesBytes);
            indexLocked(kind, written.newSeriesUid, {path, written.newSeriesUid});
            item.calendarItemIdentifier = item.calendarItemExternalIdentifier =
                written.newSeriesUid;
            item.readAs = {};
        }
        return StoreResult::success();
    }

    // A move to another calendar: the item's components go to a new file in the target folder
    // (the whole file, under its name, when it holds nothing else) and leave the source. Commit
    // writes both or neither.
    template<typename Item>
    struct StagedMove
    {
        // These members are references into the frame of saveItem, so the struct must not be kept
        // beyond the call it is made for.
        Item &item;
        EntityType kind;
        const Item &toWrite;           // the item as it is written
        const IcsWriteResult &written; // its file with the edit
        const Location &location;      // where it is now
        const Base &base;              // the file as read
        const CalendarEntry &target;   // the calendar it moves to
    };
    template<typename Item>
    StoreResult stageMove(const StagedMove<Item> &move)
    {
        Item &item = move.item;
        const EntityType kind = move.kind;
        const IcsWriteResult &written = move.written;
        const Location &location = move.location;
        const Base &base = move.base;
        // A move is an edit: an item without a UID gets its file's name as one.
        const QByteArray edited = written.unchanged
                                      ? withUidFromFileName(base.bytes, kind, location.uid,
                                                            QFileInfo(location.path).fileName())
                                      : written.bytes;
        // The item is taken out of the edited bytes and not out of those on disk, so that an edit
        // made together with the move is included on both sides.
        const IcsWriteResult left = removeWhole(move.toWrite, edited);
        if (!left.ok())
            return refused(left, location.path);
        QByteArray moved = edited;
        // If other items remain, the moved one is cut out into bytes of its own. If nothing
        // remains, the file goes over complete, with whatever else it contains.
        if (!left.removeFile) {
            moved = extractItem(edited, kind, location.uid);
            if (moved.isEmpty())
                return StoreResult::failure(
                    StoreResult::Code::InvalidData,
                    QStringLiteral("%1: the item cannot be taken out of its file")
                        .arg(location.path));
        }
        // All steps that can fail lie before this point. The two changes and the new location are
        // then staged under one lock, so other threads see the item in one place.
        QMutexLocker lock(&mutex);
        const QString path =
            newItemPathLocked(move.target.folder, location.uid,
                              left.removeFile ? QFileInfo(location.path).fileName() : QString());
        stageFileLocked(path, std::nullopt, moved).moveSource = location.path;
        Change &origin = left.removeFile ? stageFileLocked(location.path, base.stamp, std::nullopt)
                                         : stageFileLocked(location.path, base.stamp, left.bytes);
        // Links the two changes: applyChange passes over this one, and applyMove applies it
        // together with the new file. It cannot be repeated on a changed source, because the new
        // file was cut from the bytes read now.
        origin.partOfMove = true;
        origin.replayable = false;
        // The identifier stays the same across the move and leads to the new path from now on,
        // ahead of what the index says.
        indexLocked(kind, item.calendarItemIdentifier, {path, location.uid});
        takeWritten(item, written);
        return StoreResult::success();
    }

    template<typename Item, typename Remover>
    StoreResult removeItem(const Item &item, EntityType kind, Remover removeAnywhere)
    {
        if (!readable())
            return accessDenied();
        const auto location = locate(kind, item.calendarItemIdentifier);
        if (item.calendarItemIdentifier.isEmpty() || !location)
            return StoreResult::failure(
                StoreResult::Code::NotFound,
                QStringLiteral("The item “%1” does not exist").arg(item.calendarItemIdentifier));
        std::optional<CalendarEntry> source;
        {
            QMutexLocker lock(&mutex);
            source = entryForFileLocked(location->path, kind);
        }
        if (StoreResult check = checkWritable(source, kind, folderOf(location->path)); !check.ok())
            return check;
        if (StoreResult check = replaceableCheck(location->path); !check.ok())
            return check;
        const Base base = readBase(location->path);
        if (!base.error.ok())
            return base.error;
        const auto remove = onFileAt(removeAnywhere, kind, location->path);
        Item toRemove = item;
        // The file is searched by the UID it holds, which is not the identifier when that UID
        // occurs in several files.
        toRemove.calendarItemExternalIdentifier = location->uid;
        const IcsWriteResult written = remove(toRemove, base.bytes);
        if (!written.ok())
            return refused(written, location->path);
        // Kept for commit: if another program changes the file first, the removal is made again on
        // its new content, and the other program's edits to the rest of the file survive.
        const Edit edit = [toRemove, remove](const QByteArray &bytes) {
            return remove(toRemove, bytes);
        };
        QMutexLocker lock(&mutex);
        // The file goes only when nothing is left in it. Taking one occurrence out of a series, or
        // one item out of several, rewrites it.
        if (written.removeFile)
            stageFileLocked(location->path, base.stamp, std::nullopt, edit);
        else if (!written.unchanged)
            stageFileLocked(location->path, base.stamp, written.bytes, edit);
        return StoreResult::success();
    }

    template<typename Item>
    std::optional<Item> itemWithIdentifier(EntityType kind, const QString &identifier) const
    {
        if (identifier.isEmpty() || !readable())
            return std::nullopt;
        // Both tests are made before the store is touched, so an unreadable folder answers "not
        // found" and not an old record.
        return itemOfReadableStore<Item>(kind, identifier);
    }

    // The look-up once the folder was found readable, which is a stat and an access call: a
    // look-up of many identifiers checks it once.
    template<typename Item>
    std::optional<Item> itemOfReadableStore(EntityType kind, const QString &identifier) const
    {
        if (identifier.isEmpty())
            return std::nullopt;
        const auto location = locate(kind, identifier);
        if (!location)
            return std::nullopt;
        std::shared_ptr<const IcsFile> file;
        std::optional<CalendarEntry> calendar;
        {
            QMutexLocker lock(&mutex);
            const auto staged = changeByPath.constFind(location->path);
            if (staged != changeByPath.cend()) {
                // The index still holds the item until the commit, so the staged removal has to be
                // honoured here.
                if (changes[*staged].type == Change::Type::RemoveFile)
                    return std::nullopt;
                file = changes[*staged].parsed;
            }
            calendar = entryForFileLocked(location->path, kind);
        }
        // An item whose calendar is not listed, such as one staged for removal, is not found
        // either.
        if (!calendar)
            return std::nullopt;
        if (!file) {
            const IndexStatePtr state = index.state();
            // Looked up in a fresh picture of the index, which may have moved on since locate();
            // the file can be missing from it.
            const IndexedFilePtr entry =
                state->collections.value(folderOf(location->path)).files.value(location->path);
            if (!entry)
                return std::nullopt;
            file = entry->file;
        }
        return recordIn<Item>(file, location->uid, identifier,
                              calendar->calendar.calendarIdentifier);
    }

    // The file's record of `uid` as a look-up hands it out, remembering itself as read.
    template<typename Item>
    static std::optional<Item> recordIn(const std::shared_ptr<const IcsFile> &file,
                                        const QString &uid, const QString &identifier,
                                        const QString &calendarIdentifier)
    {
        if (!file || !file->isValid())
            return std::nullopt;
        for (const Item &candidate : itemsOf<Item>(*file)) {
            // The file is searched by UID, while the copy is given the store's identifier the
            // caller asked with.
            if (candidate.calendarItemExternalIdentifier == uid) {
                Item item = candidate;
                item.readAs.record = std::shared_ptr<const Item>(file, &candidate);
                item.calendarItemIdentifier = identifier;
                item.calendarIdentifier = calendarIdentifier;
                return item;
            }
        }
        return std::nullopt;
    }

    // The records of many identifiers, found as itemOfReadableStore finds each one but with
    // the store's state, staged changes and calendars taken once: one by one, thousands of
    // cached completed tasks cost a refresh some 10 µs each in locks and copies. A store that
    // does not watch its folder reads each file again as it is looked up, as before.
    template<typename Item>
    QHash<QString, Item> itemsOfReadableStore(EntityType kind,
                                              const QList<QString> &identifiers) const
    {
        QHash<QString, Item> found;
        found.reserve(identifiers.size());
        prepare(false);
        // The shared picture used below is only good enough when a watch keeps it current, so here
        // each item goes through locate() and its check of the file.
        if (!watching()) {
            for (const QString &identifier : identifiers) {
                if (std::optional<Item> item = itemOfReadableStore<Item>(kind, identifier))
                    found.insert(identifier, std::move(*item));
            }
            return found;
        }
        const IndexStatePtr state = index.state();
        QHash<QString, Location> stagedLocations;
        QHash<QString, qsizetype> stagedPaths;
        QList<Change> staged;
        // The first calendar of each folder that holds this kind, as entryForFileLocked finds.
        QHash<QString, QString> calendarOfFolder;
        {
            QMutexLocker lock(&mutex);
            // Qt containers share their data until one side changes it, so these copies are cheap
            // and the lock is held briefly. The look-ups below then run without it.
            stagedLocations = stagedIndex[kindIndex(kind)];
            stagedPaths = changeByPath;
            staged = changes;
            for (const CalendarEntry &entry : calendarsLocked()) {
                if (entry.calendar.allowedEntityType == kind &&
                    !calendarOfFolder.contains(entry.folder))
                    calendarOfFolder.insert(entry.folder, entry.calendar.calendarIdentifier);
            }
        }
        for (const QString &identifier : identifiers) {
            // Identifiers given twice are looked up once, and those that lead nowhere are simply
            // missing from the result.
            if (identifier.isEmpty() || found.contains(identifier))
                continue;
            Location location;
            // The same precedence as in locate(): a staged place first, then the index.
            if (const auto it = stagedLocations.constFind(identifier); it != stagedLocations.cend())
                location = *it;
            else if (const ItemLocation *it = state->items[kindIndex(kind)].find(identifier))
                location = Location{it->path, it->uid};
            else
                continue;
            std::shared_ptr<const IcsFile> file;
            if (const auto it = stagedPaths.constFind(location.path); it != stagedPaths.cend()) {
                if (staged[*it].type == Change::Type::RemoveFile)
                    continue;
                file = staged[*it].parsed;
            }
            const QString folder = folderOf(location.path);
            const auto calendar = calendarOfFolder.constFind(folder);
            if (calendar == calendarOfFolder.cend())
                continue;
            if (!file) {
                // Searched without value(), which would hand out a copy of the collection for each
                // identifier.
                const auto collection = state->collections.constFind(folder);
                if (collection == state->collections.cend())
                    continue;
                const IndexedFilePtr entry = collection->files.value(location.path);
                if (!entry)
                    continue;
                file = entry->file;
            }
            if (std::optional<Item> item =
                    recordIn<Item>(file, location.uid, identifier, *calendar))
                found.insert(identifier, std::move(*item));
        }
        return found;
    }

    using ReminderFilter = std::function<bool(const Reminder &)>;

    void queryReminders(ReminderFilter filter, const QStringList &calendarIdentifiers,
                        RemindersCompletion completion)
    {
        if (!readable()) {
            // Even the refusal is delivered through the event loop, so a completion does not run
            // inside the call that asked for it.
            QMetaObject::invokeMethod(
                q, [completion = std::move(completion)] { completion(std::nullopt); },
                Qt::QueuedConnection);
            return;
        }
        // Staged changes count as they are now; the files as they are when the worker runs.
        Snapshot snapshot;
        QList<Change> staged;
        {
            QMutexLocker lock(&mutex);
            snapshot = stagedSnapshotLocked();
            staged = changes;
        }
        worker.start(
            [this, snapshot = std::move(snapshot), staged = std::move(staged),
             filter = std::move(filter),
             wanted = QSet<QString>(calendarIdentifiers.cbegin(), calendarIdentifiers.cend()),
             completion = std::move(completion)]() mutable {
                std::optional<QList<Reminder>> result;
                // Asked again because the folder may have gone away while the job waited in the
                // queue. The result then stays empty, which tells the caller "no access" as
                // distinct from "no reminders".
                if (readable()) {
                    prepare(true);
                    completeSnapshot(snapshot, EntityType::Reminder, staged);
                    // Only the records handed out are copied.
                    const auto found = scanItemRefs<Reminder>(snapshot);
                    QList<Reminder> reminders;
                    reminders.reserve(found.size());
                    for (const auto &one : found) {
                        // An empty list of calendars means all of them.
                        if (!wanted.isEmpty() &&
                            !wanted.contains(
                                snapshot.calendars[one.calendar].calendar.calendarIdentifier))
                            continue;
                        // The filters look at what the file says, which the copy keeps.
                        if (filter(*one.item))
                            reminders.append(recordOf(snapshot, one));
                    }
                    result = std::move(reminders);
                }
                // The completion runs on the thread the store lives on. It is bound to the store
                // object, so it is dropped when the store is destroyed before its turn.
                QMetaObject::invokeMethod(
                    q,
                    [completion = std::move(completion), result = std::move(result)] {
                        completion(result);
                    },
                    Qt::QueuedConnection);
            });
    }

    FileResult applyChange(const Change &change, const QList<Change> &all)
    {
        // Applies one change of a commit. `all` is passed along because the file of a move has to
        // find the change of its source. The collection cases refresh the layout whether or not
        // the step succeeded, since a step that failed halfway may have altered the folder.
        switch (change.type) {
        case Change::Type::WriteFile:
            if (!change.moveSource.isEmpty())
                return applyMove(change, all);
            [[fallthrough]];
        case Change::Type::RemoveFile: {
            // Reported as done so that a failed move gives one error, from its new file, and not
            // two.
            if (change.partOfMove)
                return FileResult::success(); // applied with its move
            WriteLock lock({change.path});
            return applyFileChange(change);
        }
        case Change::Type::CreateCollection: {
            const FileResult created = VdirLayout::createCollection(
                folderOf(change.path), QFileInfo(change.path).fileName(), change.metadata,
                change.marks);
            // The new folder has to be in the index before the commit reaches the files staged for
            // it, which come later in the list.
            index.refreshLayout();
            return created;
        }
        case Change::Type::UpdateCollection: {
            const FileResult written = VdirLayout::writeMetadata(change.path, change.metadata);
            index.refreshLayout();
            return written;
        }
        case Change::Type::RemoveCollection: {
            const FileResult removed = removeCollection(change);
            index.refreshLayout();
            // In a shared folder single files went to the trash while the folder stayed, so its
            // files have to be looked at again.
            if (!change.wholeFolder)
                index.refreshCollectionFiles({change.path});
            return removed;
        }
        }
        return FileResult::success();
    }

    static FileResult changedMeanwhile(const QString &path)
    {
        return FileResult::failure(
            FileResult::Error::Conflict,
            QStringLiteral("“%1” was changed by another program; it was not overwritten")
                .arg(path));
    }

    // Writes or removes one file (the caller holds its write lock). A file another program
    // changed since the change was made gets the change's item edits made again onto it.
    FileResult applyFileChange(const Change &change)
    {
        // Nothing on disk is replaced: a removal has nothing to do, and a write expects no earlier
        // version.
        if (!change.base) {
            if (change.type == Change::Type::RemoveFile)
                return FileResult::success();
            return writeFile(change.path, change.content, std::nullopt, change.parsed);
        }
        // Made a link or read-only since the change was staged.
        if (const std::optional<QString> why = whyNotReplaceable(change.path))
            return FileResult::failure(FileResult::Error::ReadOnly, *why);
        const auto current = AtomicFile::read(change.path);
        if (!current) {
            // The file is gone already, which is what the removal wanted, so it counts as done and
            // the index is told. A file that exists but cannot be read ends as a conflict, as its
            // version cannot be compared.
            if (change.type == Change::Type::RemoveFile && !FileStamp::of(change.path)) {
                index.fileRemoved(change.path);
                return FileResult::success();
            }
            return changedMeanwhile(change.path);
        }
        // Unchanged since it was staged, so the staged bytes can be written as they are. The stamp
        // just read goes with them, which lets the write notice a change made after this
        // comparison.
        if (current->stamp.sameVersion(*change.base)) {
            if (change.type == Change::Type::RemoveFile)
                return removeFile(change.path, current->stamp);
            return writeFile(change.path, change.content, current->stamp, change.parsed);
        }
        if (!change.replayable || change.edits.isEmpty())
            return changedMeanwhile(change.path);
        // Replays the edits on the file's present content, each on the result of the one before.
        // If another program changed the notes while the staged edit changed the title, both end
        // up in the file.
        QByteArray bytes = current->data;
        bool removed = false;
        for (const Edit &edit : change.edits) {
            // An edit that follows a removal has nothing left to work on.
            if (removed)
                return changedMeanwhile(change.path);
            const IcsWriteResult redone = edit(bytes);
            if (!redone.ok())
                return FileResult::failure(redone.conflict ? FileResult::Error::Conflict
                                                           : FileResult::Error::Other,
                                           change.path + QStringLiteral(": ") + redone.error);
            if (redone.removeFile)
                removed = true;
            else if (!redone.unchanged)
                bytes = redone.bytes;
        }
        if (removed)
            return removeFile(change.path, current->stamp);
        // The other program made the same change already, so the file is not written again.
        if (bytes == current->data)
            return FileResult::success();
        // No parsed file is passed along: the one staged belongs to other bytes than those written
        // here.
        return writeFile(change.path, bytes, current->stamp, nullptr);
    }

    FileResult writeFile(const QString &path, const QByteArray &content,
                         const std::optional<FileStamp> &expected,
                         std::shared_ptr<const IcsFile> parsed)
    {
        const FileResult result = AtomicFile::write(path, content, expected);
        // The stamp of the written file goes to the index with the content, so the store's own
        // write does not have to be read back.
        if (result.written)
            index.fileWritten(path, *result.written, content, std::move(parsed));
        return result;
    }

    FileResult removeFile(const QString &path, const FileStamp &expected)
    {
        const FileResult result = AtomicFile::remove(path, expected);
        // The index drops the file only after the disk has; a refused removal leaves both as they
        // were.
        if (result.ok())
            index.fileRemoved(path);
        return result;
    }

    // The new file of a move and the change of its source, both or neither: nothing is written
    // when the source changed since the move was made.
    FileResult applyMove(const Change &copy, const QList<Change> &all)
    {
        const auto origin = std::find_if(all.cbegin(), all.cend(), [&](const Change &change) {
            return change.partOfMove && change.path == copy.moveSource;
        });
        // The source has to be among the same commit's changes with the version it was read at;
        // without that there is nothing to check the move against.
        if (origin == all.cend() || !origin->base)
            return changedMeanwhile(copy.moveSource);
        // Both files are locked in one step, and applyFileChange leaves locking to its caller, so
        // it can be used here for the source.
        WriteLock lock({copy.path, origin->path});
        // Checked before the first write, so that a changed source leaves no new file behind.
        const auto now = FileStamp::of(origin->path);
        if (!now || !now->sameVersion(*origin->base))
            return changedMeanwhile(origin->path);
        // The new file is written before the old one changes. If the program stops between the
        // two, the item is there twice and not lost.
        const FileResult written = writeFile(copy.path, copy.content, std::nullopt, copy.parsed);
        if (!written.ok())
            return written;
        const FileResult left = applyFileChange(*origin);
        if (!left.ok() && written.written)
            removeFile(copy.path, *written.written); // the item stays where it was
        return left;
    }

    VdirLayout::Kinds kindsOf(const QString &path) const
    {
        const IndexStatePtr state = index.state();
        const IndexedFilePtr entry = state->collections.value(folderOf(path)).files.value(path);
        // The kinds in the index are used only when the file still has the version they were read
        // from. Otherwise the content is looked at directly; an unreadable file counts as neither
        // kind, so removeCollection leaves it in place.
        const auto stamp = FileStamp::of(path);
        if (entry && stamp && entry->stamp.sameVersion(*stamp))
            return entry->kinds;
        const auto content = AtomicFile::read(path);
        return content ? VdirLayout::sniffKinds(content->data) : VdirLayout::Kinds();
    }

    FileResult removeCollection(const Change &change)
    {
        // Only a collection folder of this root, as we listed it.
        const QString folder = QDir::cleanPath(change.path);
        // The folder must lie exactly two levels below the root, as root/account/collection. The
        // root itself, an account folder or a path elsewhere is turned down before anything goes
        // to the trash.
        if (QFileInfo(folderOf(folderOf(folder))).absoluteFilePath() != root ||
            !QFileInfo(folder).isDir())
            return FileResult::failure(
                FileResult::Error::Missing,
                QStringLiteral("The calendar folder “%1” does not exist").arg(folder));
        if (change.wholeFolder) {
            const Trash::Result moved = trash.moveToTrash(folder);
            return moved.ok ? FileResult::success()
                            : FileResult::failure(FileResult::Error::Other, moved.error);
        }
        for (const QString &path : VdirLayout::itemFiles(folder)) {
            const VdirLayout::Kinds kinds = kindsOf(path);
            const bool onlyThisKind = change.kind == EntityType::Reminder
                                          ? kinds.reminders && !kinds.events
                                          : kinds.events && !kinds.reminders;
            // A file with both kinds still belongs to the calendar that stays, and one with
            // neither is not ours to judge.
            if (!onlyThisKind)
                continue;
            const Trash::Result moved = trash.moveToTrash(path);
            // Stops at the first file that cannot be moved. Those moved before it stay in the
            // trash, and the mark is not changed.
            if (!moved.ok)
                return FileResult::failure(FileResult::Error::Other, moved.error);
        }
        // Our mark must not bring the removed kind back: the folder now holds the other one.
        const QString markPath = folder + QLatin1Char('/') + VdirLayout::kCollectionFile;
        auto marks = VdirLayout::readMarks(folder);
        const auto current = AtomicFile::read(markPath);
        // Only a mark that names the removed kind is turned around. A folder marked for reminders
        // whose reminder calendar goes is marked for events; otherwise readDisk would list the
        // reminder calendar again on the strength of the mark.
        if (marks && marks->kind == change.kind && current) {
            marks->kind =
                change.kind == EntityType::Reminder ? EntityType::Event : EntityType::Reminder;
            return AtomicFile::write(markPath, VdirLayout::marksText(*marks), current->stamp);
        }
        return FileResult::success();
    }
};

CalendarStore::CalendarStore(QObject *parent)
    : CalendarStore(Options{}, parent)
{}

CalendarStore::CalendarStore(Options options, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this, std::move(options)))
{
    // Only the default place is created. A folder given in the options that does not exist stays
    // missing, and accessError says so.
    if (d->options.root.isEmpty() && !QFileInfo::exists(d->root))
        Paths::ensureFolder(d->root);
    // The first accounts and collections are laid out only in an empty root that can be written,
    // so an existing store is not added to. A failure is logged and the store opens all the same.
    if (d->readable() && d->layout.isEmpty() &&
        ::access(QFile::encodeName(d->root).constData(), W_OK) == 0) {
        const FileResult created = d->layout.createInitialLayout();
        if (!created.ok())
            qCWarning(lcCalstore, "calstore: %s", qPrintable(created.description));
    }
    d->watcher = new StoreWatcher(this);
    connect(d->watcher, &StoreWatcher::changed, this, [this] {
        // The files the watch named are read on the store's worker, never on the thread the
        // store lives on (the GUI thread in the program): a file of many megabytes takes
        // seconds to parse. The notice follows on this thread once they are in the index.
        ++d->noticesUnderWay;
        d->worker.start([this] {
            if (d->watching() && d->readable())
                d->applyPending(d->watcher->takePending());
            // Reported even if nothing could be read: `changed` follows in any case, and its
            // receivers expect a new number.
            d->report();
            QMetaObject::invokeMethod(
                this,
                [this] {
                    --d->noticesUnderWay;
                    emit changed();
                },
                Qt::QueuedConnection);
        });
    });
    if (d->options.watch) {
        // The watch starts before the first read is queued, so a file changed during that read is
        // named by the watch.
        d->watcher->setRoot(d->root);
        // The first read starts at once, off the main thread; the first answer waits for it.
        if (d->readable())
            d->worker.start([this] { d->load(); });
    }
}

CalendarStore::~CalendarStore()
{
    // The order matters: jobs on the worker use this object and may still schedule a save, so they
    // finish first. flushSave then writes a waiting save without its delay, and the occurrences
    // are finished last.
    d->worker.waitForDone();
    d->flushSave();
    d->occurrences.finishKeeping();
}

bool CalendarStore::finishWork(QDeadlineTimer deadline)
{
    // One deadline is shared by both waits: if reading takes 300 of 500 ms, the save gets the
    // remaining 200. A negative number would mean "wait forever" to the pool, hence the lower
    // bound of 0 and the separate case for an endless deadline.
    const auto left = [&deadline] { return int(std::max<qint64>(0, deadline.remainingTime())); };
    // Running out of time here does not skip the save; the result tells whether both were
    // finished.
    const bool read = d->worker.waitForDone(deadline.isForever() ? -1 : left());
    {
        QMutexLocker lock(&d->saveMutex);
        d->closing = true;
        d->saveWake.wakeAll();
    }
    const bool saved = d->saver.waitForDone(deadline.isForever() ? -1 : left());
    // A cache like the index: what is not written now is expanded again by the next start.
    d->occurrences.finishKeeping();
    return saved && read;
}

QString CalendarStore::rootPath() const
{
    return d->root;
}

AuthorizationStatus CalendarStore::authorizationStatus(EntityType) const
{
    // Access to a folder is the same for both kinds, so the type is not looked at.
    return d->readable() ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
}

QString CalendarStore::accessError() const
{
    // From the most general cause to the most special, so the message names the first thing that
    // is wrong. An empty string means that the folder can be used.
    const QFileInfo info(d->root);
    if (!info.exists())
        return QStringLiteral("The calendar folder “%1” does not exist").arg(d->root);
    if (!info.isDir())
        return QStringLiteral("The calendar folder “%1” is not a folder").arg(d->root);
    if (!d->readable())
        return QStringLiteral("The calendar folder “%1” cannot be read").arg(d->root);
    return {};
}

void CalendarStore::requestAccess(EntityType type, AccessCompletion completion)
{
    const bool granted = authorizationStatus(type) == AuthorizationStatus::Authorized;
    const QString error = granted ? QString() : accessError();
    // Answered through the event loop although the result is known at once, so the completion does
    // not run before requestAccess returns.
    QMetaObject::invokeMethod(
        this, [completion = std::move(completion), granted, error] { completion(granted, error); },
        Qt::QueuedConnection);
}

void CalendarStore::reset()
{
    // Throws away all staged changes without a trace on disk. The three tables are cleared under
    // one lock because they refer to each other: positions without their list, or places of items
    // that were never written, would mislead later look-ups.
    QMutexLocker lock(&d->mutex);
    d->changes.clear();
    d->changeByPath.clear();
    for (int kind : {0, 1})
        d->stagedIndex[kind].clear();
    // Without a watch this makes the next prepare() scan the store, so that answers after a reset
    // come from the disk.
    d->layoutDirty = true;
    ++d->generation;
}

void CalendarStore::refreshSourcesIfNecessary()
{
    if (d->options.watch)
        d->watcher->setRoot(d->root);
    // An index that has not been loaded needs no refresh, because its first read takes in the
    // layout anyway.
    if (d->readable() && d->index.isLoaded())
        d->index.refreshLayout();
}

QList<Source> CalendarStore::sources() const
{
    d->prepare(false);
    QMutexLocker lock(&d->mutex);
    QList<Source> sources;
    // An account's name serves as identifier and as title, and saveCalendar finds the account
    // again by it.
    for (const VdirLayout::Account &account : d->diskLocked().accounts)
        sources.append({account.name, account.name, sourceTypeFor(account.type)});
    return sources;
}

QList<Calendar> CalendarStore::calendars(EntityType type) const
{
    d->prepare(false);
    QMutexLocker lock(&d->mutex);
    QList<Calendar> calendars;
    for (const CalendarEntry &entry : d->calendarsLocked()) {
        if (entry.calendar.allowedEntityType == type)
            calendars.append(entry.calendar);
    }
    return calendars;
}

std::optional<Calendar> CalendarStore::calendarWithIdentifier(const QString &identifier) const
{
    d->prepare(false);
    QMutexLocker lock(&d->mutex);
    const auto entry = d->entryLocked(identifier);
    return entry ? std::optional<Calendar>(entry->calendar) : std::nullopt;
}

std::optional<Calendar> CalendarStore::defaultCalendarForNewReminders() const
{
    // The first calendar in listed order whose items can be changed, so the default moves when
    // that calendar goes or becomes read-only. Calendars only staged so far count too.
    for (const Calendar &calendar : calendars(EntityType::Reminder)) {
        if (calendar.allowsContentModifications)
            return calendar;
    }
    return std::nullopt;
}

std::optional<Calendar> CalendarStore::defaultCalendarForNewEvents() const
{
    for (const Calendar &calendar : calendars(EntityType::Event)) {
        if (calendar.allowsContentModifications)
            return calendar;
    }
    return std::nullopt;
}

void CalendarStore::load(std::function<void()> done)
{
    // Takes its place behind jobs already on the worker. `done` is called whether or not the
    // folder could be read, so the caller has to ask isLoaded() for the outcome.
    d->worker.start([this, done = std::move(done)]() mutable {
        if (d->readable())
            d->load();
        // Not tied to this object: a caller that waits for `done` must hear of it even when
        // the connection is closed meanwhile.
        QObject *context = QCoreApplication::instance();
        // Without an application object the call falls back to this store as its context.
        QMetaObject::invokeMethod(context ? context : this, std::move(done), Qt::QueuedConnection);
    });
}

bool CalendarStore::isLoaded() const
{
    return d->index.isLoaded();
}

void CalendarStore::fetchReminders(const QStringList &calendarIdentifiers,
                                   RemindersCompletion completion)
{
    d->queryReminders([](const Reminder &) { return true; }, calendarIdentifiers,
                      std::move(completion));
}

void CalendarStore::fetchIncompleteReminders(const std::optional<QDateTime> &dueStart,
                                             const std::optional<QDateTime> &dueEnd,
                                             const QStringList &calendarIdentifiers,
                                             RemindersCompletion completion)
{
    d->queryReminders(
        [dueStart, dueEnd](const Reminder &reminder) {
            // With a due range given, open reminders without a due date are left out; without one
            // they are included.
            return !reminder.isCompleted && dueInRange(reminder, dueStart, dueEnd);
        },
        calendarIdentifiers, std::move(completion));
}

void CalendarStore::fetchCompletedReminders(const std::optional<QDateTime> &completionStart,
                                            const std::optional<QDateTime> &completionEnd,
                                            const QStringList &calendarIdentifiers,
                                            RemindersCompletion completion)
{
    d->queryReminders(
        [completionStart, completionEnd](const Reminder &reminder) {
            // The completed flag decides first; the range is then applied to the completion date.
            return reminder.isCompleted &&
                   completedInRange(reminder, completionStart, completionEnd);
        },
        calendarIdentifiers, std::move(completion));
}

QList<Event> CalendarStore::events(const QDateTime &start, const QDateTime &end,
                                   const QStringList &calendarIdentifiers) const
{
    // Both ends must be valid and in order. An empty or reversed window gives no events instead of
    // an error.
    if (!d->readable() || !start.isValid() || !end.isValid() || !(start < end))
        return {};
    const QSet<QString> wanted(calendarIdentifiers.cbegin(), calendarIdentifiers.cend());
    const auto found = d->scan<Event>(EntityType::Event);
    OccurrenceCache::Query query(d->occurrences, start, end);
    for (const auto &series : found) {
        if (!wanted.isEmpty() && !wanted.contains(series.item.calendarIdentifier))
            continue;
        // Occurrences of a file on disk can be kept under its path and version. Staged content has
        // neither, so it is added without them and does not get into what is kept for that file.
        if (series.stamp)
            query.add(series.file, series.item, series.path, *series.stamp);
        else
            query.add(series.file, series.item);
    }
    QList<Event> occurrences = query.occurrences();
    // A bound on what a very wide window can return; what lies behind the limit in the list is cut
    // off without notice.
    if (occurrences.size() > limits::kMaxOccurrencesPerWindow)
        occurrences.resize(limits::kMaxOccurrencesPerWindow);
    return occurrences;
}

QList<Event> CalendarStore::eventsOfSeries(const QDateTime &start, const QDateTime &end,
                                           const QSet<QString> &identifiers,
                                           const QStringList &calendarIdentifiers) const
{
    // Unlike the list of calendars, where empty means all, an empty set of identifiers asks for
    // nothing.
    if (!d->readable() || !start.isValid() || !end.isValid() || !(start < end) ||
        identifiers.isEmpty())
        return {};
    const QSet<QString> wanted(calendarIdentifiers.cbegin(), calendarIdentifiers.cend());
    // Goes through the holders of each UID and not through all files, which pays off for a few
    // series. The list is not cut at the limit events() uses.
    const auto found = d->scanNamed<Event>(EntityType::Event, identifiers);
    OccurrenceCache::Query query(d->occurrences, start, end,
                                 OccurrenceCache::Query::Extent::NamedSeries);
    for (const auto &series : found) {
        if (!wanted.isEmpty() && !wanted.contains(series.item.calendarIdentifier))
            continue;
        if (series.stamp)
            query.add(series.file, series.item, series.path, *series.stamp);
        else
            query.add(series.file, series.item);
    }
    return query.occurrences();
}

std::optional<Reminder> CalendarStore::reminderWithIdentifier(const QString &identifier) const
{
    return d->itemWithIdentifier<Reminder>(EntityType::Reminder, identifier);
}

QHash<QString, Reminder>
CalendarStore::remindersWithIdentifiers(const QList<QString> &identifiers) const
{
    if (identifiers.isEmpty() || !d->readable())
        return {};
    return d->itemsOfReadableStore<Reminder>(EntityType::Reminder, identifiers);
}

std::optional<Event> CalendarStore::eventWithIdentifier(const QString &identifier) const
{
    return d->itemWithIdentifier<Event>(EntityType::Event, identifier);
}

StoreResult CalendarStore::saveReminder(Reminder &reminder, bool commitNow)
{
    StoreResult result = d->saveItem(reminder, EntityType::Reminder,
                                     [](const Reminder &item, const QByteArray &original) {
                                         return writeReminder(item, original);
                                     });
    // commit() writes everything staged so far, not just this reminder. A save that fails does not
    // trigger it, and earlier staged changes stay waiting.
    return result.ok() && commitNow ? commit() : result;
}

StoreResult CalendarStore::saveReminderCopy(Reminder &copy, const QString &sourceIdentifier,
                                            bool commitNow, ReminderCopy kind)
{
    QByteArray sourceBytes;
    QString sourceUid;
    if (d->readable() && !sourceIdentifier.isEmpty()) {
        // The source is optional. If it is not found or cannot be read, the bytes stay empty and
        // the copy is made from the record alone.
        if (const std::optional<Location> location =
                d->locate(EntityType::Reminder, sourceIdentifier)) {
            const Private::Base base = d->readBase(location->path);
            if (base.error.ok()) {
                sourceBytes = withUidFromFileName(base.bytes, EntityType::Reminder, location->uid,
                                                  QFileInfo(location->path).fileName());
                sourceUid = location->uid;
            }
        }
    }
    // Without an identifier saveItem takes the copy for a new item, and without readAs it is not
    // compared with the source. A UID that is still set is checked as for any new item and refused
    // if it is in use.
    copy.calendarItemIdentifier.clear();
    copy.readAs = {};
    StoreResult result = d->saveItem(
        copy, EntityType::Reminder,
        [sourceBytes, sourceUid, kind](const Reminder &item, const QByteArray &original) {
            // Empty bytes mean the first write of the copy, which starts from the source's text;
            // with bytes already there it is an ordinary save.
            if (original.isEmpty())
                return copyReminder(item, sourceBytes, sourceUid, kind);
            return writeReminder(item, original);
        });
    return result.ok() && commitNow ? commit() : result;
}

std::optional<CalendarStore::ItemFile> CalendarStore::reminderFile(const QString &identifier) const
{
    if (!d->readable())
        return std::nullopt;
    const std::optional<Location> location = d->locate(EntityType::Reminder, identifier);
    if (!location)
        return std::nullopt;
    // Starts from staged content if there is any, so the result includes edits that are not
    // committed yet.
    const Private::Base base = d->readBase(location->path);
    if (!base.error.ok())
        return std::nullopt;
    ItemFile file;
    // An item without a UID is put back with the one its file's name gave it.
    file.bytes = extractItem(withUidFromFileName(base.bytes, EntityType::Reminder, location->uid,
                                                 QFileInfo(location->path).fileName()),
                             EntityType::Reminder, location->uid);
    // Nothing could be cut out, so there would be nothing for restoreReminder to put back.
    if (file.bytes.isEmpty())
        return std::nullopt;
    file.uid = location->uid;
    // The name and the calendar are noted so that restoreReminder can put the item back where it
    // was.
    file.fileName = QFileInfo(location->path).fileName();
    QMutexLocker lock(&d->mutex);
    const std::optional<CalendarEntry> entry =
        d->entryForFileLocked(location->path, EntityType::Reminder);
    if (!entry)
        return std::nullopt;
    file.calendarIdentifier = entry->calendar.calendarIdentifier;
    return file;
}

StoreResult CalendarStore::restoreReminder(const ItemFile &file, bool commitNow)
{
    if (!d->readable())
        return d->accessDenied();
    d->prepare(false);
    std::optional<CalendarEntry> target;
    {
        QMutexLocker lock(&d->mutex);
        // The calendar may have been removed or made read-only since the item was taken out, so it
        // is checked like the target of any save.
        target = d->entryLocked(file.calendarIdentifier);
    }
    if (StoreResult check = d->checkWritable(target, EntityType::Reminder, file.calendarIdentifier);
        !check.ok())
        return check;
    const QString uid = file.uid.trimmed();
    // The bytes are parsed only for the check that they hold this reminder; what is staged is the
    // text as it was given, with nothing rewritten.
    const IcsFile parsed = parseIcs(file.bytes, file.fileName);
    const bool holdsIt =
        std::any_of(parsed.reminders.cbegin(), parsed.reminders.cend(),
                    [&uid](const Reminder &r) { return r.calendarItemExternalIdentifier == uid; });
    if (uid.isEmpty() || !holdsIt)
        return StoreResult::failure(StoreResult::Code::InvalidData,
                                    QStringLiteral("There is no reminder to write back"));
    // An item that still exists, or came back by another way, is not doubled.
    if (d->uidTaken(EntityType::Reminder, uid))
        return StoreResult::failure(
            StoreResult::Code::Conflict,
            QStringLiteral("An item with the UID “%1” exists already").arg(uid));
    // Only a plain name inside the folder is taken again; anything else gets a new name.
    const QString name = file.fileName;
    // "sub/a" differs from its own file name "a" and is refused, as is a name beginning with a
    // dot. With an empty name newItemPathLocked makes one from the UID.
    const bool plainName = !name.isEmpty() && !name.startsWith(QLatin1Char('.')) &&
                           QFileInfo(name).fileName() == name &&
                           !name.contains(QLatin1Char('\\')) &&
                           name.endsWith(VdirLayout::kItemSuffix);
    {
        QMutexLocker lock(&d->mutex);
        const QString path =
            d->newItemPathLocked(target->folder, uid, plainName ? name : QString());
        d->stageFileLocked(path, std::nullopt, file.bytes);
        d->indexLocked(EntityType::Reminder, uid, {path, uid});
    }
    return commitNow ? commit() : StoreResult::success();
}

std::optional<QByteArray> CalendarStore::reminderFileContent(const QString &identifier) const
{
    if (!d->readable())
        return std::nullopt;
    const std::optional<Location> location = d->locate(EntityType::Reminder, identifier);
    if (!location)
        return std::nullopt;
    const Private::Base base = d->readBase(location->path);
    if (!base.error.ok())
        return std::nullopt;
    // The complete file, other items included, whereas reminderFile cuts out the one reminder.
    // These are the bytes replaceReminderFileContent expects back as `expected`.
    return base.bytes;
}

StoreResult CalendarStore::replaceReminderFileContent(const QString &identifier,
                                                      const QByteArray &expected,
                                                      const QByteArray &content, bool commitNow)
{
    if (!d->readable())
        return d->accessDenied();
    // Replaces the whole file, but only if it still has the bytes the caller has seen. The new
    // content is checked before that: it must hold the reminder under its present UID, or the
    // identifier would lead nowhere afterwards.
    d->prepare(false);
    const std::optional<Location> location = d->locate(EntityType::Reminder, identifier);
    if (!location)
        return StoreResult::failure(StoreResult::Code::NotFound,
                                    QStringLiteral("The item “%1” does not exist").arg(identifier));
    std::optional<CalendarEntry> entry;
    {
        QMutexLocker lock(&d->mutex);
        entry = d->entryForFileLocked(location->path, EntityType::Reminder);
    }
    if (StoreResult check = d->checkWritable(entry, EntityType::Reminder, folderOf(location->path));
        !check.ok())
        return check;
    if (StoreResult check = replaceableCheck(location->path); !check.ok())
        return check;
    const IcsFile parsed = parseIcs(content, QFileInfo(location->path).fileName());
    const bool holdsIt = std::any_of(parsed.reminders.cbegin(), parsed.reminders.cend(),
                                     [&location](const Reminder &r) {
                                         return r.calendarItemExternalIdentifier == location->uid;
                                     });
    if (!holdsIt)
        return StoreResult::failure(StoreResult::Code::InvalidData,
                                    QStringLiteral("The content does not hold the reminder"));
    const Private::Base base = d->readBase(location->path);
    if (!base.error.ok())
        return base.error;
    // Compared byte for byte with the staged content or the file, so both an edit in this store
    // and one by another program are noticed.
    if (base.bytes != expected)
        return StoreResult::failure(
            StoreResult::Code::Conflict,
            QStringLiteral("“%1” changed since it was read").arg(location->path));
    // Nothing to write, and success is returned without a commit, even if `commitNow` is set.
    if (content == base.bytes)
        return StoreResult::success();
    {
        QMutexLocker lock(&d->mutex);
        // No edit to replay: a file that another program changes before the commit refuses it.
        d->stageFileLocked(location->path, base.stamp, content);
    }
    return commitNow ? commit() : StoreResult::success();
}

StoreResult CalendarStore::removeReminder(const Reminder &reminder, bool commitNow)
{
    StoreResult result = d->removeItem(reminder, EntityType::Reminder,
                                       [](const Reminder &item, const QByteArray &original) {
                                           return calstore::removeReminder(item, original);
                                       });
    return result.ok() && commitNow ? commit() : result;
}

StoreResult CalendarStore::saveEvent(Event &event, Span span, bool commitNow)
{
    // The span is captured with the writer, so an edit repeated at commit applies to the same part
    // of the series as the first time.
    StoreResult result = d->saveItem(event, EntityType::Event,
                                     [span](const Event &item, const QByteArray &original) {
                                         return writeEvent(item, original, span);
                                     });
    return result.ok() && commitNow ? commit() : result;
}

StoreResult CalendarStore::removeEvent(const Event &event, Span span, bool commitNow)
{
    StoreResult result = d->removeItem(event, EntityType::Event,
                                       [span](const Event &item, const QByteArray &original) {
                                           return calstore::removeEvent(item, original, span);
                                       });
    return result.ok() && commitNow ? commit() : result;
}

StoreResult CalendarStore::saveCalendar(Calendar &calendar, bool commitNow)
{
    if (!d->readable())
        return d->accessDenied();
    d->prepare(false);
    QMutexLocker lock(&d->mutex);
    // A colour that is no "#RRGGBB" leaves the colour as it was.
    const std::optional<QString> color =
        calendar.color ? VdirLayout::normalizedColor(*calendar.color) : std::nullopt;
    // False only for a colour that was given and could not be read. No colour at all counts as
    // given, because that is how a caller removes it.
    const bool colorGiven = !calendar.color || color;

    if (calendar.calendarIdentifier.isEmpty()) {
        const Private::DiskState &state = d->diskLocked();
        const VdirLayout::Account *account = nullptr;
        QString accountName = calendar.source.sourceIdentifier;
        // Without a named account the new calendar goes where the first changeable calendar of the
        // same kind lies. If there is none, the loop below takes the first account that can be
        // written.
        if (accountName.isEmpty()) {
            for (const CalendarEntry &entry : d->calendarsLocked()) {
                if (entry.calendar.allowedEntityType == calendar.allowedEntityType &&
                    entry.calendar.allowsContentModifications) {
                    accountName = entry.calendar.source.sourceIdentifier;
                    break;
                }
            }
        }
        for (const VdirLayout::Account &candidate : state.accounts) {
            if (candidate.name == accountName || (accountName.isEmpty() && candidate.writable)) {
                account = &candidate;
                break;
            }
        }
        if (!account)
            return StoreResult::failure(
                StoreResult::Code::NotFound,
                QStringLiteral("There is no account “%1” for a new calendar").arg(accountName));
        // A subscription or birthday account takes no new calendars even when its folder could be
        // written.
        if (!account->writable || account->type == CalendarType::Subscription ||
            account->type == CalendarType::Birthday)
            return StoreResult::failure(
                StoreResult::Code::ReadOnly,
                QStringLiteral("The account “%1” is read-only").arg(account->name));
        // A random folder name, so that calendars may share a title and a title may contain
        // characters a file name cannot.
        const QString folderName = newUuidString().toLower();
        Change change;
        change.type = Change::Type::CreateCollection;
        change.path = account->path + QLatin1Char('/') + folderName;
        change.metadata.displayName = calendar.title;
        change.metadata.color = color;
        change.marks.kind = calendar.allowedEntityType;
        change.kind = calendar.allowedEntityType;
        d->changes.append(change);
        ++d->generation;
        // Read back from the staged list, so that the caller gets the identifier, source and
        // rights the calendar will be listed with.
        const auto created = d->entryLocked(
            calendarIdentifierFor(account->name, folderName, calendar.allowedEntityType));
        if (created)
            calendar = created->calendar;
    } else {
        const auto entry = d->entryLocked(calendar.calendarIdentifier);
        if (!entry)
            return StoreResult::failure(
                StoreResult::Code::NotFound,
                QStringLiteral("There is no calendar “%1”").arg(calendar.calendarIdentifier));
        // `immutable` is asked and not the right to change items: in a read-only account the items
        // may be editable while the calendar's name is not.
        if (entry->calendar.immutable)
            return StoreResult::failure(
                StoreResult::Code::ReadOnly,
                QStringLiteral("The calendar “%1” is read-only").arg(entry->calendar.title));
        // Starts from the present metadata, so that fields the caller cannot set here, such as the
        // order, are kept.
        VdirLayout::Metadata metadata = entry->metadata;
        metadata.displayName = calendar.title;
        if (colorGiven)
            metadata.color = color;
        // A change to a calendar not yet on disk, or one already staged, is folded into it.
        bool folded = false;
        // Several renames thus end in one write, and renaming a calendar not yet created only
        // changes what it is created with.
        for (Change &change : d->changes) {
            if (!change.dropped && change.path == entry->folder &&
                (change.type == Change::Type::CreateCollection ||
                 change.type == Change::Type::UpdateCollection)) {
                change.metadata = metadata;
                folded = true;
            }
        }
        if (!folded) {
            Change change;
            change.type = Change::Type::UpdateCollection;
            change.path = entry->folder;
            change.metadata = metadata;
            d->changes.append(change);
        }
        ++d->generation;
        if (const auto updated = d->entryLocked(calendar.calendarIdentifier))
            calendar = updated->calendar;
    }
    // commit() takes the same mutex, which is not recursive; calling it with the lock held would
    // block forever.
    lock.unlock();
    return commitNow ? commit() : StoreResult::success();
}

StoreResult CalendarStore::removeCalendar(const Calendar &calendar, bool commitNow)
{
    if (!d->readable())
        return d->accessDenied();
    d->prepare(false);
    QMutexLocker lock(&d->mutex);
    const auto entry = d->entryLocked(calendar.calendarIdentifier);
    if (!entry)
        return StoreResult::failure(
            StoreResult::Code::NotFound,
            QStringLiteral("There is no calendar “%1”").arg(calendar.calendarIdentifier));
    if (entry->calendar.immutable)
        return StoreResult::failure(
            StoreResult::Code::ReadOnly,
            QStringLiteral("The calendar “%1” is read-only").arg(entry->calendar.title));
    if (entry->pending) {
        // Never written: forget the folder and everything staged inside it.
        const QString prefix = entry->folder + QLatin1Char('/');
        for (Change &change : d->changes) {
            if (change.path == entry->folder || change.path.startsWith(prefix)) {
                change.dropped = true;
                d->changeByPath.remove(change.path);
            }
        }
    } else {
        Change change;
        change.type = Change::Type::RemoveCollection;
        change.path = entry->folder;
        change.kind = entry->calendar.allowedEntityType;
        // When files of the other kind are present, the folder has to stay for them and only this
        // kind's files go.
        change.wholeFolder = !entry->otherKindPresent;
        change.calendarIdentifier = entry->calendar.calendarIdentifier;
        d->changes.append(change);
    }
    ++d->generation;
    lock.unlock();
    return commitNow ? commit() : StoreResult::success();
}

StoreResult CalendarStore::commit()
{
    QList<Change> changes;
    {
        // The list is taken out under the lock and worked off without it, so queries are not held
        // up by the disk. Changes staged meanwhile collect in a fresh list for the next commit.
        QMutexLocker lock(&d->mutex);
        changes = std::move(d->changes);
        d->changes.clear();
        d->changeByPath.clear();
        ++d->generation;
    }
    // Taking elements out shifts the positions, which does no harm now that changeByPath has been
    // emptied.
    changes.removeIf([](const Change &change) { return change.dropped; });
    if (changes.isEmpty())
        return StoreResult::success();
    // The index must be loaded first, because each write below is entered into it.
    if (d->readable())
        d->load();

    StoreResult result;
    QStringList failures;
    // Each change is tried even after another has failed; there is no rollback. The result carries
    // the code of the first failure and the descriptions of all. Failed changes are not staged
    // again, so the caller has to repeat them.
    for (const Change &change : std::as_const(changes)) {
        const FileResult applied = d->applyChange(change, changes);
        if (applied.ok())
            continue;
        qCWarning(lcCalstore, "%s", qPrintable(applied.description));
        failures.append(applied.description);
        if (result.ok())
            result.code = codeFor(applied.error);
    }
    result.description = failures.join(QLatin1Char('\n'));
    {
        // Our writes are in the index already; staged locations are no longer needed.
        QMutexLocker lock(&d->mutex);
        // If another thread has staged something during the commit, the locations are kept, since
        // some belong to its items. The committed ones among them still name the right place.
        if (d->changes.isEmpty()) {
            for (int kind : {0, 1})
                d->stagedIndex[kind].clear();
        }
        ++d->generation;
    }
    // Our writes are named to readers at once, not with the notice after the watch's quiet
    // time: a fetch of what changed that runs before it (the same program reading its own
    // write) would otherwise be told nothing changed and keep the items as they were, while a
    // full read already gives them as written.
    d->report();
    // Commits may come from a worker thread; the watcher's timer lives on the store's thread.
    QMetaObject::invokeMethod(d->watcher, &StoreWatcher::noteChange, Qt::AutoConnection);
    return result;
}

bool CalendarStore::hasUncommittedChanges() const
{
    QMutexLocker lock(&d->mutex);
    // Dropped changes stay in the list until the commit but would write nothing, so they do not
    // count.
    return std::any_of(d->changes.cbegin(), d->changes.cend(),
                       [](const Change &change) { return !change.dropped; });
}

void CalendarStore::waitForFetches()
{
    // Waits until the worker has finished. The completions are delivered through the event loop,
    // so they may still be on their way when this returns.
    d->worker.waitForDone();
}

bool CalendarStore::changeNoticePending() const
{
    // Covers both halves of a notice: the watch still waiting to give it, and the worker still
    // reading the files it named.
    return d->noticesUnderWay.load() > 0 || (d->watcher && d->watcher->noticePending());
}

quint64 CalendarStore::generation() const
{
    // The number of the last notice. A reader keeps it and passes it to changesSince later.
    return d->reportedGeneration.load();
}

CalendarStore::Changes CalendarStore::changesSince(quint64 generation) const
{
    QMutexLocker lock(&d->mutex);
    Changes changes;
    changes.generation = d->reportedGeneration.load();
    // Nothing was reported since, so the empty answer means "no change".
    if (generation == changes.generation)
        return changes;
    // The history must hold every notice after `generation`.
    if (generation > changes.generation || d->history.isEmpty() ||
        d->history.first().generation > generation + 1) {
        // With entries from 10 on, a reader at 9 can still be served, while one at 8 would miss
        // notice 9 and has to read everything. The same goes for a number higher than the present
        // one, which this store has not given out.
        changes.everything = true;
        return changes;
    }
    // The entries are united, so an item that changed several times is named once. Whether it was
    // added, changed or removed is for the reader to find out by looking it up.
    for (const Private::HistoryEntry &entry : std::as_const(d->history)) {
        if (entry.generation <= generation)
            continue;
        changes.calendarsChanged |= entry.changes.calendarsChanged;
        changes.reminders.unite(entry.changes.items[kindIndex(EntityType::Reminder)]);
        changes.events.unite(entry.changes.items[kindIndex(EntityType::Event)]);
    }
    return changes;
}

quint64 CalendarStore::parseCount() const
{
    return d->index.parseCount();
}

} // namespace jv::calstore
