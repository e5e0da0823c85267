// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/StartImage.h"

#include "itemstore/ItemStoreLog.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "platform/calstore/IndexFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cstring>
#include <future>
#include <type_traits>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jv {

namespace {

// Writes the tasks and events read from a store into one image file in the cache folder, and gives
// them back later if the image is whole and the store's files, its root, the time zone and the day
// still match. Saving stamps the store's files, then `Writer` lays the items out as tables behind
// a header with a checksum. Loading stamps the files on another thread while `damage` checks the
// bytes and `Reader` makes the items, which are handed out only once `otherThanNow` finds no
// difference. Structs are copied as raw bytes, so their layout is the file format.
constexpr char kMagic[8] = {'J', 'V', 'S', 'T', 'A', 'R', 'T', '\n'};
constexpr quint32 kNoText = 0xffffffffu;

// Where a text lies in the text table (UTF-16 units); a null text has `at` kNoText.
struct TextRef
{
    quint32 at;
    quint32 size;
};

// Where a record's entries lie in a table.
struct Span
{
    quint32 first;
    quint32 count;
};

// One entry of a list: a subtask (flag: completed) or a tag (flag 0).
struct Entry
{
    TextRef text;
    quint32 flag;
};

// Only TextCount is used as a number below: a text's slot follows from its position in
// `textFields`, so both lists have to keep the same order. Reordering them changes what the slots
// of a stored image mean while the record keeps its size, and only a new StartImage::kVersion
// makes older images be refused.
enum Text : int {
    Identifier,
    ExternalIdentifier,
    Title,
    Notes,
    RealNotes,
    CalendarTitle,
    CalendarJVIdentifier,
    UrlString,
    LocationTitle,
    TextCount
};

// The item's texts in the order of `Text`: the writer and the reader both take them from here,
// so a record's text slots always name the same fields.
template<typename Item>
auto textFields(Item &item)
{
    using Field = std::conditional_t<std::is_const_v<Item>, const QString *, QString *>;
    // A const item gives pointers to read from, for the writer, and a mutable one gives pointers
    // to fill, for the reader. A new name in `Text` needs its field here as well: an array with
    // too few initialisers still compiles and leaves a null pointer at the end, which both sides
    // would follow.
    return std::array<Field, TextCount>{&item.identifier,
                                        &item.externalIdentifier,
                                        &item.title,
                                        &item.notes,
                                        &item.realNotes,
                                        &item.calendarTitle,
                                        &item.calendarJVIdentifier,
                                        &item.urlString,
                                        &item.locationTitle};
}
// The order is that of the `lists` arrays in `Writer::record` and `Reader::fill`, which must name
// the same fields at the same places. Only the count is used by name.
enum IntList : int {
    DaysOfTheWeek,
    DaysOfTheWeekNumber,
    DaysOfTheMonth,
    DaysOfTheYear,
    WeeksOfTheYear,
    MonthsOfTheYear,
    SetPositions,
    IntListCount
};
// The bits are stored in images, so giving a bit another meaning calls for a new
// StartImage::kVersion. A bit the reader does not know is ignored.
enum Flag : quint32 {
    IsTask = 1u << 0,
    IsCompleted = 1u << 1,
    PendingComplete = 1u << 2,
    IsAllDay = 1u << 3,
    HasRecurrenceRules = 1u << 4,
    HasLocation = 1u << 5,
    HasTimeAlarm = 1u << 6,
    IsDeclinedEvent = 1u << 7,
    Tentative = 1u << 8,
    IsBirthday = 1u << 9,
    IsFutureRecurring = 1u << 10,
};

// One item with a fixed size: whatever varies in length lies in the other tables and is reached
// through a TextRef or Span. That lets a reader find record i by its index alone, so several
// readers can start in the middle of the table.
struct Record
{
    TextRef texts[TextCount];
    Span subtasks;
    Span tags;
    Span ints[IntListCount];
    qint64 completionDateInt;
    qint64 dueDateInt;
    qint64 startDateInt;
    qint64 alertInt;
    qint64 creationDateInt;
    qint64 modifiedDateInt;
    qint64 recurrenceEndDateInt;
    double creationDate;
    double locationRadius;
    double locationLatitude;
    double locationLongitude;
    qint32 priority;
    qint32 locationProximity;
    qint32 recurrenceFrequency;
    qint32 recurrenceInterval;
    qint32 recurrenceEndOccurenceCount;
    quint32 flags;
};
// The fields fill the record without padding: 72 bytes of text references, 72 for the nine spans,
// 56 for the seven 64-bit integers, 32 for the four doubles and 24 for the six 32-bit values. A
// field added or widened fails here, as a reminder that the stored format has changed.
static_assert(sizeof(Record) == 256);
static_assert(std::is_trivially_copyable_v<Record>);

// A table: its offset in the file and its number of entries.
struct Table
{
    quint64 offset;
    quint64 count;
};

// The checksum covers the bytes behind the header, not the header itself, so `damage` tests the
// header's own fields one by one before they are used.
struct Header
{
    char magic[8];
    quint32 version;
    quint32 headerSize;
    quint64 totalSize;
    char checksum[calstore::IndexFile::kChecksumSize]; // of everything after the header
    char root[calstore::IndexFile::kChecksumSize];
    // The digest of the store's files from `storeStamps`, compared with a fresh one when the image
    // is loaded.
    char files[calstore::IndexFile::kChecksumSize];
    // The latest change among the stamped files, kept beside the time the items were read so that
    // `otherThanNow` can tell whether the two lie too close together.
    qint64 newestChangeNs;
    qint64 readNs;
    qint64 julianDay;
    quint64 taskCount;
    Table records; // the tasks, then the events
    Table entries;
    Table ints;
    Table texts;
};
static_assert(std::is_trivially_copyable_v<Header>);
// `Writer::finish` aligns tables relative to the body, and a header that is a multiple of 8 makes
// the offsets in the file aligned too, as `tableFits` requires.
static_assert(sizeof(Header) % 8 == 0);

// The store root and the device's zone: event times and the days of due dates are read under it.
QByteArray rootDigest(const QString &root)
{
    // The zero byte marks where the path ends, so a path and a zone cannot run together into the
    // same key as another pair.
    const QByteArray key = root.toUtf8() + '\0' + QTimeZone::systemTimeZoneId();
    return calstore::IndexFile::checksum(key);
}

// Puts the item arrays into the tables.
class Writer
{
public:
    // The order of the calls is the order of the records. `serialize` adds the tasks first, and
    // the reader tells tasks from events only by the header's task count.
    void add(const ItemArray &items)
    {
        for (const JVItem &item : items)
            m_records.append(record(item));
    }

    // The header comes by value, with its identity fields already set, and gets its tables, size
    // and checksum here. The size and the checksum have to come last, when the body with all its
    // padding is complete.
    QByteArray finish(Header header)
    {
        QByteArray body;
        const auto table = [&](const void *data, qsizetype bytes, quint64 count) {
            // Each table starts at a multiple of 8. One record and one entry, for example, make
            // 256 + 12 = 268 bytes, so four zero bytes follow and the integers start at 272 in the
            // body.
            while (body.size() % 8)
                body.append('\0');
            const Table at{quint64(sizeof(Header) + body.size()), count};
            body.append(static_cast<const char *>(data), bytes);
            return at;
        };
        header.records = table(m_records.constData(), m_records.size() * qsizetype(sizeof(Record)),
                               quint64(m_records.size()));
        header.entries = table(m_entries.constData(), m_entries.size() * qsizetype(sizeof(Entry)),
                               quint64(m_entries.size()));
        header.ints = table(m_ints.constData(), m_ints.size() * qsizetype(sizeof(qint32)),
                            quint64(m_ints.size()));
        header.texts = table(m_texts.utf16(), m_texts.size() * qsizetype(sizeof(char16_t)),
                             quint64(m_texts.size()));
        while (body.size() % 8)
            body.append('\0');
        header.totalSize = quint64(sizeof(Header) + body.size());
        const QByteArray sum = calstore::IndexFile::checksum(body);
        std::memcpy(header.checksum, sum.constData(), sizeof(header.checksum));
        QByteArray data(reinterpret_cast<const char *>(&header), sizeof(Header));
        data.append(body);
        return data;
    }

private:
    // Stores each distinct text once and answers later requests with the same reference, so a
    // calendar title shared by a thousand items takes its space once. Null is answered before the
    // lookup because a null and an empty QString compare equal: the difference would be lost in
    // the hash, while the reader restores it.
    TextRef text(const QString &value)
    {
        if (value.isNull())
            return {kNoText, 0};
        const auto found = m_known.constFind(value);
        if (found != m_known.cend())
            return *found;
        const TextRef ref{quint32(m_texts.size()), quint32(value.size())};
        m_texts.append(value);
        m_known.insert(value, ref);
        return ref;
    }

    // Appends the values in one run, which the span describes. With 4 integers in the table, a
    // list of two gives {4, 2}; an empty list gives a count of 0 and adds nothing. Equal lists are
    // not shared.
    Span ints(const CompactIntList &values)
    {
        const Span span{quint32(m_ints.size()), quint32(values.size())};
        for (const int value : values)
            m_ints.append(value);
        return span;
    }

    Record record(const JVItem &item)
    {
        Record r{};
        const auto texts = textFields(item);
        for (int i = 0; i < TextCount; ++i)
            r.texts[i] = text(*texts[i]);
        // The span's start is taken before its entries are appended, and `text` does not touch
        // this table, so the entries of one item lie together. With 10 entries present, two
        // subtasks and one tag give the spans {10, 2} and {12, 1}.
        r.subtasks = {quint32(m_entries.size()), quint32(item.subtasks.size())};
        for (const Subtask &subtask : item.subtasks)
            m_entries.append({text(subtask.title), subtask.completed ? 1u : 0u});
        r.tags = {quint32(m_entries.size()), quint32(item.remindersTags.size())};
        for (const QString &tag : item.remindersTags)
            m_entries.append({text(tag), 0u});
        // The order must be that of the array in `Reader::fill`; if one is changed alone,
        // recurrence values come back in the wrong fields without any check failing.
        const CompactIntList *lists[IntListCount] = {
            &item.recurrenceDaysOfTheWeek,  &item.recurrenceDaysOfTheWeekNumber,
            &item.recurrenceDaysOfTheMonth, &item.recurrenceDaysOfTheYear,
            &item.recurrenceWeeksOfTheYear, &item.recurrenceMonthsOfTheYear,
            &item.recurrenceSetPositions};
        for (int i = 0; i < IntListCount; ++i)
            r.ints[i] = ints(*lists[i]);
        r.completionDateInt = item.completionDateInt;
        r.dueDateInt = item.dueDateInt;
        r.startDateInt = item.startDateInt;
        r.alertInt = item.alertInt;
        r.creationDateInt = item.creationDateInt;
        r.modifiedDateInt = item.modifiedDateInt;
        r.recurrenceEndDateInt = item.recurrenceEndDateInt;
        r.creationDate = item.creationDate;
        r.locationRadius = item.locationRadius;
        r.locationLatitude = item.locationLatitude;
        r.locationLongitude = item.locationLongitude;
        r.priority = item.priority;
        r.locationProximity = item.locationProximity;
        r.recurrenceFrequency = item.recurrenceFrequency;
        r.recurrenceInterval = item.recurrenceInterval;
        r.recurrenceEndOccurenceCount = item.recurrenceEndOccurenceCount;
        const std::pair<bool, Flag> flags[] = {{item.isTask, IsTask},
                                               {item.isCompleted, IsCompleted},
                                               {item.pendingComplete, PendingComplete},
                                               {item.isAllDay, IsAllDay},
                                               {item.hasRecurrenceRules, HasRecurrenceRules},
                                               {item.hasLocation, HasLocation},
                                               {item.hasTimeAlarm, HasTimeAlarm},
                                               {item.isDeclinedEvent, IsDeclinedEvent},
                                               {item.tentative, Tentative},
                                               {item.isBirthday, IsBirthday},
                                               {item.isFutureRecurring, IsFutureRecurring}};
        for (const auto &[set, flag] : flags) {
            if (set)
                r.flags |= flag;
        }
        return r;
    }

    QList<Record> m_records;
    QList<Entry> m_entries;
    QList<qint32> m_ints;
    QString m_texts; // the text table
    QHash<QString, TextRef> m_known;
};

// Reads the tables of a checked header; every reference is checked before it is followed.
class Reader
{
public:
    // Only pointers into `data` and a reference to the header are kept, so both must outlive the
    // reader. The offsets are followed unchecked here; `damage` has to have accepted the header
    // first.
    Reader(QByteArrayView data, const Header &header)
        : m_records(reinterpret_cast<const Record *>(data.data() + header.records.offset))
        , m_entries(reinterpret_cast<const Entry *>(data.data() + header.entries.offset))
        , m_ints(reinterpret_cast<const qint32 *>(data.data() + header.ints.offset))
        , m_texts(reinterpret_cast<const char16_t *>(data.data() + header.texts.offset))
        , m_header(header)
    {}

    // Makes the items of records [first, end) into out[0, end - first); false when a reference
    // is out of range.
    bool fill(quint64 first, quint64 end, JVItem *out)
    {
        for (quint64 i = first; i < end; ++i) {
            Record r;
            std::memcpy(&r, m_records + i, sizeof(Record));
            // Each item is built on its own and moved to its slot when complete. After a failure
            // the slots before it are already filled, and `decodeItems` drops the whole result.
            JVItem item;
            const auto texts = textFields(item);
            for (int t = 0; t < TextCount; ++t) {
                if (!text(r.texts[t], texts[t]))
                    return false;
            }
            // Checked before the reserves below, so a count that the table cannot hold does not
            // lead to a huge allocation.
            if (!inRange(r.subtasks, m_header.entries.count) ||
                !inRange(r.tags, m_header.entries.count))
                return false;
            item.subtasks.reserve(r.subtasks.count);
            for (quint32 e = 0; e < r.subtasks.count; ++e) {
                const Entry entry = m_entries[r.subtasks.first + e];
                Subtask subtask;
                if (!text(entry.text, &subtask.title))
                    return false;
                subtask.completed = entry.flag != 0;
                item.subtasks.append(std::move(subtask));
            }
            item.remindersTags.reserve(r.tags.count);
            for (quint32 e = 0; e < r.tags.count; ++e) {
                QString tag;
                if (!text(m_entries[r.tags.first + e].text, &tag))
                    return false;
                item.remindersTags.append(std::move(tag));
            }
            CompactIntList *lists[IntListCount] = {
                &item.recurrenceDaysOfTheWeek,  &item.recurrenceDaysOfTheWeekNumber,
                &item.recurrenceDaysOfTheMonth, &item.recurrenceDaysOfTheYear,
                &item.recurrenceWeeksOfTheYear, &item.recurrenceMonthsOfTheYear,
                &item.recurrenceSetPositions};
            for (int l = 0; l < IntListCount; ++l) {
                if (!inRange(r.ints[l], m_header.ints.count))
                    return false;
                // An empty list leaves the item's field as a new JVItem has it, and no temporary
                // list is made for it.
                if (r.ints[l].count == 0)
                    continue;
                QList<int> values(m_ints + r.ints[l].first,
                                  m_ints + r.ints[l].first + r.ints[l].count);
                *lists[l] = values;
            }
            item.completionDateInt = r.completionDateInt;
            item.dueDateInt = r.dueDateInt;
            item.startDateInt = r.startDateInt;
            item.alertInt = r.alertInt;
            item.creationDateInt = r.creationDateInt;
            item.modifiedDateInt = r.modifiedDateInt;
            item.recurrenceEndDateInt = r.recurrenceEndDateInt;
            item.creationDate = r.creationDate;
            item.locationRadius = r.locationRadius;
            item.locationLatitude = r.locationLatitude;
            item.locationLongitude = r.locationLongitude;
            item.priority = r.priority;
            item.locationProximity = r.locationProximity;
            item.recurrenceFrequency = r.recurrenceFrequency;
            item.recurrenceInterval = r.recurrenceInterval;
            item.recurrenceEndOccurenceCount = r.recurrenceEndOccurenceCount;
            item.isTask = r.flags & IsTask;
            item.isCompleted = r.flags & IsCompleted;
            item.pendingComplete = r.flags & PendingComplete;
            item.isAllDay = r.flags & IsAllDay;
            item.hasRecurrenceRules = r.flags & HasRecurrenceRules;
            item.hasLocation = r.flags & HasLocation;
            item.hasTimeAlarm = r.flags & HasTimeAlarm;
            item.isDeclinedEvent = r.flags & IsDeclinedEvent;
            item.tentative = r.flags & Tentative;
            item.isBirthday = r.flags & IsBirthday;
            item.isFutureRecurring = r.flags & IsFutureRecurring;
            out[i - first] = std::move(item);
        }
        return true;
    }

private:
    static bool inRange(const Span &span, quint64 count)
    {
        // The sum is taken in 64 bits. In 32 bits a start of 4294967295 with a count of 2 would
        // wrap to 1 and pass for a place inside the table.
        return quint64(span.first) + span.count <= count;
    }

    // A text used by several items is made once and shared.
    bool text(const TextRef &ref, QString *into)
    {
        // A null text has no place and so must have no length; any other size means that the
        // reference is not one the writer makes.
        if (ref.at == kNoText) {
            if (ref.size != 0)
                return false;
            *into = QString();
            return true;
        }
        if (quint64(ref.at) + ref.size > m_header.texts.count)
            return false;
        // Empty but not null, as the writer found it. This has to come before the cache: its
        // unused slot 0 already reads as place 0 with length 0 and would hand out a null text.
        if (ref.size == 0) {
            *into = QStringLiteral("");
            return true;
        }
        // The last text of each place is kept: the texts of neighbouring items (their list,
        // their calendar) are mostly the same, and the table holds each text once.
        QString &last = m_recent[ref.at % kRecent];
        // The slot is the place modulo 64, so places 5 and 69 take turns in slot 5 and the place
        // has to be compared. The length is compared too, which also covers the start, when the
        // slots say place 0 but hold no text yet.
        if (m_recentAt[ref.at % kRecent] != ref.at || last.size() != qsizetype(ref.size)) {
            // This constructor copies the characters, so the items do not depend on the image's
            // bytes after decoding. Later uses of the kept text share this one copy.
            last = QString(reinterpret_cast<const QChar *>(m_texts + ref.at), ref.size);
            m_recentAt[ref.at % kRecent] = ref.at;
        }
        *into = last;
        return true;
    }

    static constexpr quint32 kRecent = 64;
    const Record *m_records;
    const Entry *m_entries;
    const qint32 *m_ints;
    const char16_t *m_texts;
    const Header &m_header;
    QString m_recent[kRecent];
    quint32 m_recentAt[kRecent] = {};
};

// Tests that a table lies behind the header, aligned and inside the file.
bool tableFits(const Table &table, quint64 entrySize, quint64 total)
{
    if (table.offset % 8 || table.offset < sizeof(Header) || table.offset > total)
        return false;
    // Dividing the room left avoids a product of count and size that could overflow, and the
    // offset test above keeps the subtraction from wrapping. With 496 bytes left, at most 41
    // entries of 12 bytes fit.
    return table.count <= (total - table.offset) / entrySize;
}

// Adds what describes one folder's entries to `out`: each name (in byte order) with its kind
// and, for a regular file, its whole stamp; the folders below to `below` when asked.
struct FolderScan
{
    QByteArray described;
    qint64 newestChangeNs = 0;
    QStringList below;
    // False when the folder could not be opened or an entry vanished during the scan; `described`
    // is then incomplete and must not go into a digest.
    bool ok = true;
};

// The length in front keeps neighbouring fields apart: without it the names "ab" and "c" would
// give the same bytes as "a" and "bc".
void appendField(QByteArray &out, const void *data, qsizetype size)
{
    const quint32 length = quint32(size);
    out.append(reinterpret_cast<const char *>(&length), sizeof(length));
    out.append(static_cast<const char *>(data), size);
}

FolderScan scanFolder(const QString &path, bool listFolders)
{
    FolderScan scan;
    const QByteArray native = QFile::encodeName(path);
    // O_DIRECTORY and O_NOFOLLOW make the open fail if the path is not a folder or its last part
    // is a symbolic link. The later stat calls go through this descriptor, so they stay with the
    // folder that was listed even if its path is renamed meanwhile.
    const int descriptor =
        ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        scan.ok = false;
        return scan;
    }
    // On success the stream owns the descriptor, and closedir closes both, so closedir has to wait
    // until the last fstatat. Only on failure is the descriptor closed by hand.
    DIR *dir = ::fdopendir(descriptor);
    if (!dir) {
        ::close(descriptor);
        scan.ok = false;
        return scan;
    }
    QList<QByteArray> names;
    while (const struct dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        names.append(QByteArray(entry->d_name));
    }
    // readdir promises no order; without sorting, an unchanged folder could give a different
    // digest.
    std::sort(names.begin(), names.end());
    appendField(scan.described, native.constData(), native.size());
    for (const QByteArray &name : std::as_const(names)) {
        struct stat status;
        // A symbolic link is described by its own stamp, not its target's, and does not count as a
        // folder to descend into.
        if (::fstatat(descriptor, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            // Gone since it was listed: the store is changing; the digest will not match.
            scan.ok = false;
            break;
        }
        appendField(scan.described, name.constData(), name.size());
        // The mode holds the file type as well as the permissions, so a file replaced by a folder
        // of the same name changes the description.
        const quint32 mode = quint32(status.st_mode);
        scan.described.append(reinterpret_cast<const char *>(&mode), sizeof(mode));
        // A folder adds only its name and mode here. What it holds is described by its own scan,
        // which takes place for accounts and collections but not for folders below a collection.
        if (S_ISDIR(status.st_mode)) {
            if (listFolders)
                scan.below << path + QLatin1Char('/') + QFile::decodeName(name);
            continue;
        }
        // The change time stands beside the modification time because a program can set the latter
        // back, while doing so moves the former. The inode shows a file that was replaced by
        // another of equal size and times.
        const qint64 fields[] = {
            qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
            qint64(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec,
            qint64(status.st_size), qint64(status.st_ino), qint64(status.st_dev)};
        scan.described.append(reinterpret_cast<const char *>(fields), sizeof(fields));
        scan.newestChangeNs = std::max({scan.newestChangeNs, fields[0], fields[1]});
    }
    ::closedir(dir);
    return scan;
}

} // namespace

// Gives one digest over the names and stamps of the store's files and the latest change among
// them. A single folder that cannot be scanned makes the whole answer none, since a digest of part
// of the store could match by leaving out what differs.
std::optional<StartImage::StoreStamps> StartImage::storeStamps(const QString &root)
{
    // ROOT/ACCOUNT/COLLECTION/ITEM: the accounts and their collections are listed first, then
    // the collections' files are stat'ed side by side.
    const FolderScan top = scanFolder(root, true);
    if (!top.ok)
        return std::nullopt;
    QList<FolderScan> accounts;
    QStringList collections;
    for (const QString &account : top.below) {
        accounts.append(scanFolder(account, true));
        if (!accounts.last().ok)
            return std::nullopt;
        collections << accounts.last().below;
    }
    std::vector<std::future<FolderScan>> scans;
    // One thread for each collection, with its own copy of the path. The `false` keeps the scan
    // from listing folders further down.
    for (const QString &collection : std::as_const(collections))
        scans.push_back(std::async(std::launch::async, scanFolder, collection, false));
    QByteArray all = top.described;
    StoreStamps stamps;
    stamps.newestChangeNs = top.newestChangeNs;
    for (const FolderScan &account : std::as_const(accounts)) {
        all += account.described;
        stamps.newestChangeNs = std::max(stamps.newestChangeNs, account.newestChangeNs);
    }
    bool ok = true;
    // The results are taken in the order of the collections, not in the order the threads finish,
    // so the digest is the same from run to run. The loop goes on after a failure and collects
    // every scan.
    for (std::future<FolderScan> &pending : scans) {
        const FolderScan scan = pending.get();
        ok = ok && scan.ok;
        all += calstore::IndexFile::checksum(scan.described);
        stamps.newestChangeNs = std::max(stamps.newestChangeNs, scan.newestChangeNs);
    }
    if (!ok)
        return std::nullopt;
    stamps.digest = calstore::IndexFile::checksum(all);
    return stamps;
}

// The 16 hex digits give each root its own file name in the shared cache folder. The zone is not
// part of the name, so an image made in another zone is refused by its header and replaced by the
// next save.
QString StartImage::pathFor(const QString &root)
{
    const QByteArray hash = QCryptographicHash::hash(root.toUtf8(), QCryptographicHash::Sha1);
    return Paths::cacheFolder() + QStringLiteral("/start-image-") +
           QString::fromLatin1(hash.toHex().left(16));
}

QByteArray StartImage::serialize(const QString &root, const StoreStamps &stamps, qint64 readNs,
                                 const Contents &contents)
{
    // Starts from zeros, so a field that is not set, or a digest shorter than its place, leaves
    // zeros and not leftover memory in the file.
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof(kMagic));
    header.version = kVersion;
    header.headerSize = sizeof(Header);
    const QByteArray rootSum = rootDigest(root);
    std::memcpy(header.root, rootSum.constData(), sizeof(header.root));
    std::memcpy(header.files, stamps.digest.constData(),
                std::min(sizeof(header.files), size_t(stamps.digest.size())));
    header.newestChangeNs = stamps.newestChangeNs;
    header.readNs = readNs;
    // An invalid day is stored as 0. `otherThanNow` asks for a valid day when loading, so such an
    // image is not taken for today's.
    header.julianDay = contents.day.isValid() ? contents.day.toJulianDay() : 0;
    header.taskCount = quint64(contents.tasks.size());
    Writer writer;
    writer.add(contents.tasks);
    writer.add(contents.events);
    return writer.finish(header);
}

namespace {

// What makes an image unusable before its items are read: its size, magic, version, checksum
// and tables. Null when the header holds; the header is then in `header`.
const char *damage(QByteArrayView data, Header *header)
{
    // The size comes first because the copy below reads a whole header.
    if (data.size() < qsizetype(sizeof(Header)))
        return "damaged (short)";
    std::memcpy(header, data.data(), sizeof(Header));
    if (std::memcmp(header->magic, kMagic, sizeof(kMagic)) != 0)
        return "damaged (not an image)";
    // Tested before the tables, whose entries have a known layout only under the same version and
    // header size.
    if (header->version != StartImage::kVersion || header->headerSize != sizeof(Header))
        return "of another version";
    const quint64 total = quint64(data.size());
    // Compared before the checksum, so a cut or extended file is named as such without summing its
    // bytes.
    if (header->totalSize != total)
        return "damaged (truncated)";
    const QByteArray sum = calstore::IndexFile::checksum(data.sliced(qsizetype(sizeof(Header))));
    if (std::memcmp(header->checksum, sum.constData(), sizeof(header->checksum)) != 0)
        return "damaged (checksum)";
    // The last condition keeps the number of events, records minus tasks, from wrapping below zero
    // in `decodeItems`. References inside the records are not looked at here; `Reader` checks them
    // as it goes.
    if (!tableFits(header->records, sizeof(Record), total) ||
        !tableFits(header->entries, sizeof(Entry), total) ||
        !tableFits(header->ints, sizeof(qint32), total) ||
        !tableFits(header->texts, sizeof(char16_t), total) ||
        header->taskCount > header->records.count)
        return "damaged (tables out of range)";
    return nullptr;
}

// What makes a sound image stand for something else than the store now: another root or zone,
// other files, a file changed while the items were read, another day. Null when it stands.
const char *otherThanNow(const Header &header, const QString &root, const QByteArray &digest,
                         const QDate &day)
{
    const QByteArray rootSum = rootDigest(root);
    if (std::memcmp(header.root, rootSum.constData(), sizeof(header.root)) != 0)
        return "of another store or time zone";
    // The length is compared first because memcmp reads the full size of the header's field.
    if (digest.size() != qsizetype(sizeof(header.files)) ||
        std::memcmp(header.files, digest.constData(), sizeof(header.files)) != 0)
        return "stale (the store's files changed)";
    // File times move in steps, so two writes close together can carry the same stamp and an equal
    // digest then proves little. An image is refused unless the newest change lies more than the
    // margin before the read.
    if (header.newestChangeNs >= header.readNs - StartImage::kStampMarginNs)
        return "stale (a file changed while it was read)";
    if (!day.isValid() || header.julianDay != day.toJulianDay())
        return "of another day";
    return nullptr;
}

// Records are made into items in parts of at least this many, side by side.
constexpr quint64 kRecordsPerPart = 2048;
// Counts the calling thread, so at most three more are started.
constexpr quint64 kMostParts = 4;

// The items of a sound image's records (the tasks, then the events); nullopt when a reference
// is out of range. Each part has its own reader: the texts it shares with its neighbours are
// made once per part.
std::optional<std::pair<QList<JVItem>, QList<JVItem>>> decodeItems(QByteArrayView data,
                                                                   const Header &header)
{
    const quint64 count = header.records.count;
    QList<JVItem> tasks(qsizetype(header.taskCount));
    QList<JVItem> events(qsizetype(count - header.taskCount));
    // Taken once, before the threads start: a non-const `data` call may detach the list, which
    // must not happen while others write. Each part then fills slots of its own, so no lock is
    // needed.
    JVItem *taskSlots = tasks.data();
    JVItem *eventSlots = events.data();
    // With 3000 tasks among 5000 records, the part from 1667 to 3334 splits at 3000: records 1667
    // to 2999 go to the task slots of the same numbers, and 3000 to 3333 to event slots 0 to 333.
    // The part from 3334 on has its split at its own start and makes only events, beginning with
    // event slot 334.
    const auto decodeRange = [&](quint64 first, quint64 end) {
        Reader reader(data, header);
        // The records before `split` are tasks, the others events; an empty side has no slots.
        const quint64 split = std::clamp(header.taskCount, first, end);
        if (first < split && !reader.fill(first, split, taskSlots + first))
            return false;
        return split == end || reader.fill(split, end, eventSlots + (split - header.taskCount));
    };
    // Both divisions round up. 5000 records give 3 parts of up to 1667; 20000 would give 10 and
    // are held to 4 parts of 5000. No records still give one part, with an empty range that
    // succeeds.
    const quint64 parts =
        std::clamp<quint64>((count + kRecordsPerPart - 1) / kRecordsPerPart, 1, kMostParts);
    const quint64 perPart = (count + parts - 1) / parts;
    std::vector<std::future<bool>> others;
    for (quint64 part = 1; part < parts; ++part) {
        const quint64 first = std::min(count, part * perPart);
        const quint64 end = std::min(count, first + perPart);
        others.push_back(std::async(std::launch::async, decodeRange, first, end));
    }
    // The first part runs on the calling thread, so a small image starts no thread at all.
    bool ok = decodeRange(0, std::min(count, perPart));
    // `get` stands before `ok` so that it is called for every part, even after one has failed; the
    // threads write into lists of this function and have to be done before it returns.
    for (std::future<bool> &other : others)
        ok = other.get() && ok;
    if (!ok)
        return std::nullopt;
    return std::pair{std::move(tasks), std::move(events)};
}

// Turns the decoded lists into the answer, or a failed decoding into its reason. The day is the
// caller's, which `otherThanNow` has already found equal to the image's.
std::optional<StartImage::Contents>
contentsOf(std::optional<std::pair<QList<JVItem>, QList<JVItem>>> items, const QDate &day,
           QString *why)
{
    if (!items) {
        if (why)
            *why = QStringLiteral("damaged (a reference out of range)");
        return std::nullopt;
    }
    StartImage::Contents contents;
    contents.tasks = ItemArray(std::move(items->first));
    contents.events = ItemArray(std::move(items->second));
    contents.day = day;
    return contents;
}

// Lets a check end its caller in one statement: the reason goes out if the caller asked for it,
// and the result is none.
std::optional<StartImage::Contents> refuse(const char *reason, QString *why)
{
    if (why)
        *why = QString::fromLatin1(reason);
    return std::nullopt;
}

} // namespace

// Checks bytes already in memory against a digest the caller supplies. Decoding comes last, so a
// damaged or outdated image costs no items.
std::optional<StartImage::Contents> StartImage::parse(QByteArrayView data, const QString &root,
                                                      const QByteArray &digest, const QDate &day,
                                                      QString *why)
{
    Header header;
    if (const char *reason = damage(data, &header))
        return refuse(reason, why);
    if (const char *reason = otherThanNow(header, root, digest, day))
        return refuse(reason, why);
    return contentsOf(decodeItems(data, header), day, why);
}

bool StartImage::save(const QString &root, qint64 readNs, const Contents &contents, QString *why)
{
    const QString path = pathFor(root);
    // The stamps are taken after the items were read. A file written in between therefore shows a
    // change time later than `readNs` less the margin, and nothing is saved that might not match
    // the digest.
    const std::optional<StoreStamps> stamps = storeStamps(root);
    QString reason;
    if (!stamps)
        reason = QStringLiteral("the store's folders cannot be read");
    else if (stamps->newestChangeNs >= readNs - kStampMarginNs)
        reason = QStringLiteral("a file changed while the items were read");
    if (!reason.isEmpty()) {
        // What is there describes older files, or files as they were being changed.
        QFile::remove(path);
        if (why)
            *why = reason;
        return false;
    }
    // From here on a failure leaves an earlier image where it is; loading it still depends on its
    // own digest.
    if (!Paths::ensureFolder(Paths::cacheFolder())) {
        if (why)
            *why = QStringLiteral("no cache folder");
        return false;
    }
    const FileResult written =
        AtomicFile::replace(path, serialize(root, *stamps, readNs, contents));
    if (!written.ok()) {
        if (why)
            *why = written.description;
        return false;
    }
    return true;
}

std::optional<StartImage::Contents> StartImage::load(const QString &root, const QDate &day,
                                                     QString *why)
{
    const QString path = pathFor(root);
    // The stamps are taken while the image is read and its items are made: whether the image
    // stands is known only at the end, and it is answered as `parse` would.
    auto stamps = std::async(std::launch::async, [root] { return storeStamps(root); });
    const RegularFile::Content content = RegularFile::read(path, kMaxBytes);
    if (!content.data) {
        // Without an image there is nothing to compare, but the scan already runs and is waited
        // for before returning.
        stamps.wait();
        // An empty reason means that there simply is no image, which is how a caller can tell a
        // first start from a read error.
        if (why)
            *why = content.missing ? QString() : content.error;
        return std::nullopt;
    }
    const QByteArrayView data(*content.data);
    Header header;
    // A header from data that is too short stays unfilled, so it is used below only when `damaged`
    // is null.
    const char *damaged = damage(data, &header);
    std::optional<std::pair<QList<JVItem>, QList<JVItem>>> items;
    if (!damaged)
        items = decodeItems(data, header);
    // Waits for the scan, by now often finished since it ran beside the decoding. A store that
    // cannot be scanned decides the answer before the state of the image does.
    const std::optional<StoreStamps> now = stamps.get();
    if (!now) {
        if (why)
            *why = QStringLiteral("the store's folders cannot be read");
        return std::nullopt;
    }
    // The reasons follow the order of `parse`: damage, then a difference from now, and a bad
    // reference only at the end. An outdated image with a bad reference is thus reported as
    // outdated, although its decoding has already failed.
    if (damaged)
        return refuse(damaged, why);
    if (const char *reason = otherThanNow(header, root, now->digest, day))
        return refuse(reason, why);
    return contentsOf(std::move(items), day, why);
}

} // namespace jv
