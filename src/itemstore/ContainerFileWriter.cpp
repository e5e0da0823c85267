// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ContainerFileWriter.h"

#include "itemstore/ItemStoreLog.h"
#include "platform/KeyedArchive.h"
#include "platform/ParallelParts.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFileInfo>
#include <QScopeGuard>

#include <bit>
#include <cstring>

namespace jv {

namespace {

const QString kListItemsClass = QStringLiteral("ListItems");
const QString kIdentifier = QStringLiteral("identifier");
const QString kItems = QStringLiteral("items");

constexpr quint32 kTableMagic = 0x4a565254; // "JVRT"
constexpr quint32 kTableVersion = 1;
// The records encoded or copied between two looks at the cancel flag.
constexpr qsizetype kCancelStride = 64;
// The items' digests are taken in parts side by side, of at least this many items.
constexpr qsizetype kLeastDigestPart = 4096;
constexpr int kMostDigestParts = 4;

// Every field of the record goes into the digest. A field added to JVItem changes its size:
// the assertion asks for it to be added here as well.
static_assert(sizeof(void *) != 8 || sizeof(JVItem) == 440,
              "JVItem changed: add the new field to ContainerFileWriter::digest");

class DigestInput
{
public:
    explicit DigestInput(QByteArray &data)
        : m_data(data)
    {}
    void add(const QString &text)
    {
        add(qint64(text.size()));
        m_data.append(reinterpret_cast<const char *>(text.constData()),
                      text.size() * qsizetype(sizeof(QChar)));
    }
    void add(qint64 value) { m_data.append(reinterpret_cast<const char *>(&value), sizeof value); }
    void add(bool value) { m_data.append(value ? '\1' : '\0'); }
    void add(int value) { add(qint64(value)); }
    // The bits, not the value: 0.0 and -0.0 are archived differently.
    void add(double value) { add(std::bit_cast<qint64>(value)); }
    void add(const QList<int> &values)
    {
        add(qint64(values.size()));
        for (const int value : values)
            add(value);
    }
    void add(const QStringList &values)
    {
        add(qint64(values.size()));
        for (const QString &value : values)
            add(value);
    }

private:
    QByteArray &m_data;
};

// The definite-length CBOR array header of `count` elements.
QByteArray arrayHeader(quint64 count)
{
    QByteArray header;
    const auto bigEndian = [&header](quint64 value, int bytes) {
        for (int i = bytes - 1; i >= 0; --i)
            header.append(char((value >> (8 * i)) & 0xff));
    };
    if (count < 24) {
        header.append(char(0x80 | count));
    } else if (count <= 0xff) {
        header.append(char(0x98));
        bigEndian(count, 1);
    } else if (count <= 0xffff) {
        header.append(char(0x99));
        bigEndian(count, 2);
    } else if (count <= 0xffffffffULL) {
        header.append(char(0x9a));
        bigEndian(count, 4);
    } else {
        header.append(char(0x9b));
        bigEndian(count, 8);
    }
    return header;
}

// A "ListItems" record up to its items: the record of the identifier with an empty item array,
// whose last byte is that empty array's header.
QByteArray listRecordPrefix(const QString &identifier, quint64 count)
{
    KeyedArchiver record(kListItemsClass);
    record.encodeString(kIdentifier, identifier);
    record.encodeRecordArray(kItems, QList<KeyedArchiver>());
    QByteArray prefix = record.encodedData();
    Q_ASSERT(prefix.endsWith(char(0x80)));
    prefix.chop(1);
    return prefix + arrayHeader(count);
}

} // namespace

ContainerFileWriter::Digest ContainerFileWriter::digest(const JVItem &item)
{
    QByteArray fields;
    appendFields(item, fields);
    const QByteArray hash = QCryptographicHash::hash(fields, QCryptographicHash::Md5);
    Digest result;
    std::memcpy(&result.high, hash.constData(), sizeof result.high);
    std::memcpy(&result.low, hash.constData() + sizeof result.high, sizeof result.low);
    return result;
}

void ContainerFileWriter::appendFields(const JVItem &item, QByteArray &data)
{
    DigestInput in(data);
    for (const QString *text :
         {&item.identifier, &item.externalIdentifier, &item.title, &item.notes, &item.realNotes,
          &item.calendarTitle, &item.calendarJVIdentifier, &item.urlString, &item.locationTitle})
        in.add(*text);
    for (const bool flag :
         {item.isTask, item.isCompleted, item.pendingComplete, item.isAllDay,
          item.hasRecurrenceRules, item.hasLocation, item.hasTimeAlarm, item.isDeclinedEvent,
          item.tentative, item.isBirthday, item.isFutureRecurring})
        in.add(flag);
    for (const qint64 number :
         {item.completionDateInt, item.dueDateInt, item.startDateInt, item.alertInt,
          item.creationDateInt, item.modifiedDateInt, item.recurrenceEndDateInt,
          qint64(item.priority), qint64(item.locationProximity), qint64(item.recurrenceFrequency),
          qint64(item.recurrenceInterval), qint64(item.recurrenceEndOccurenceCount)})
        in.add(number);
    for (const double number :
         {item.creationDate, item.locationRadius, item.locationLatitude, item.locationLongitude})
        in.add(number);
    for (const CompactIntList *numbers :
         {&item.recurrenceDaysOfTheWeek, &item.recurrenceDaysOfTheWeekNumber,
          &item.recurrenceDaysOfTheMonth, &item.recurrenceDaysOfTheYear,
          &item.recurrenceWeeksOfTheYear, &item.recurrenceMonthsOfTheYear,
          &item.recurrenceSetPositions})
        in.add(numbers->list());
    in.add(qint64(item.subtasks.size()));
    for (const Subtask &subtask : item.subtasks) {
        in.add(subtask.completed);
        in.add(subtask.title);
    }
    in.add(item.remindersTags);
}

QByteArray ContainerFileWriter::serializeTable(const Layout &layout)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << kTableMagic << kTableVersion << layout.isMap << layout.stamp.inode << layout.stamp.device
        << layout.stamp.modifiedNs << layout.stamp.size << quint32(layout.segments.size());
    for (const Segment &segment : layout.segments) {
        out << segment.key << quint32(segment.records.size());
        for (const Record &record : segment.records)
            out << record.digest.high << record.digest.low << record.offset << record.length;
    }
    return data;
}

QString ContainerFileWriter::recordsName(const QString &name)
{
    return QLatin1Char('.') + name + QStringLiteral(".records");
}

std::optional<ContainerFileWriter::Layout> ContainerFileWriter::knownLayout(const QString &folder,
                                                                            const QString &name)
{
    const QString path = folder + QLatin1Char('/') + name;
    if (const auto known = m_layouts.constFind(path); known != m_layouts.cend())
        return *known;
    // The table of an earlier run.
    const std::optional<FileContent> table =
        AtomicFile::readOwnFile(folder + QLatin1Char('/') + recordsName(name));
    if (!table)
        return std::nullopt;
    QDataStream in(table->data);
    quint32 magic = 0;
    quint32 version = 0;
    Layout layout;
    quint32 segments = 0;
    in >> magic >> version >> layout.isMap >> layout.stamp.inode >> layout.stamp.device >>
        layout.stamp.modifiedNs >> layout.stamp.size >> segments;
    if (in.status() != QDataStream::Ok || magic != kTableMagic || version != kTableVersion)
        return std::nullopt;
    for (quint32 s = 0; s < segments && in.status() == QDataStream::Ok; ++s) {
        Segment segment;
        quint32 count = 0;
        in >> segment.key >> count;
        // Each record takes 32 bytes of the table: a count beyond what is left is damage.
        if (in.status() != QDataStream::Ok ||
            qint64(count) * 32 > table->data.size() - in.device()->pos())
            return std::nullopt;
        segment.records.resize(count);
        for (Record &record : segment.records)
            in >> record.digest.high >> record.digest.low >> record.offset >> record.length;
        layout.segments.append(std::move(segment));
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return layout;
}

bool ContainerFileWriter::write(const QString &folder, const QList<File> &files,
                                const std::atomic_bool *cancel)
{
    m_stats = {};
    // The tables are read again from beside the files at the next write: kept, they would
    // hold 32 bytes per record of every file (2 MB at 10,000 tasks) for the whole run.
    const auto forgetTables = qScopeGuard([this] { m_layouts = {}; });
    for (const File &file : files) {
        if (cancel && cancel->load())
            return false;
        if (!writeFile(folder, file, cancel))
            return false;
    }
    return true;
}

bool ContainerFileWriter::writeFile(const QString &folder, const File &file,
                                    const std::atomic_bool *cancel)
{
    const QString path = folder + QLatin1Char('/') + file.name;
    const bool isMap = file.lists.has_value();

    // The new content as segments of digests.
    struct NewSegment
    {
        QString key;
        QList<const JVItem *> items; // in `file`, which outlives the write
        QList<Digest> digests;
    };
    QList<NewSegment> wanted;
    const auto addSegment = [&](const QString &key, auto &&items) {
        NewSegment segment;
        segment.key = key;
        segment.items.reserve(items.size());
        for (const JVItem &item : items)
            segment.items.append(&item);
        segment.digests.resize(segment.items.size());
        wanted.append(std::move(segment));
        return !(cancel && cancel->load());
    };
    if (isMap) {
        // In the order of the keys, as `archiveItemsByList` writes them: a hash's own order
        // differs from run to run, and an unchanged map must stay unchanged on disk.
        // The segments point into the items of `file` itself, never into a copy.
        for (const QString &key : ContainerFiles::sortedKeys(*file.lists)) {
            if (!addSegment(key, file.lists->constFind(key).value()))
                return false;
        }
    } else if (file.items && !addSegment(QString(), *file.items)) {
        return false;
    }
    // The digests, side by side over all the segments' items: hundreds of thousands of items
    // take a good second on one thread.
    QList<std::pair<const JVItem *, Digest *>> toDigest;
    for (NewSegment &segment : wanted) {
        for (qsizetype i = 0; i < segment.items.size(); ++i)
            toDigest.append({segment.items.at(i), &segment.digests[i]});
    }
    std::atomic_bool stopped{false};
    ParallelParts::run(toDigest.size(), kLeastDigestPart, kMostDigestParts,
                       [&](int, qsizetype begin, qsizetype end) {
                           for (qsizetype i = begin; i < end; ++i) {
                               if (cancel && (i - begin) % kCancelStride == 0 && cancel->load()) {
                                   stopped = true;
                                   return;
                               }
                               *toDigest.at(i).second = digest(*toDigest.at(i).first);
                           }
                       });
    toDigest = {};
    if (stopped.load())
        return false;

    const std::optional<FileStamp> current = FileStamp::of(path);
    std::optional<Layout> known = knownLayout(folder, file.name);
    const bool trusted =
        known && current && known->isMap == isMap && known->stamp.sameVersion(*current);
    if (trusted && known->segments.size() == wanted.size()) {
        bool same = true;
        for (qsizetype i = 0; same && i < wanted.size(); ++i) {
            const Segment &old = known->segments.at(i);
            same = old.key == wanted.at(i).key && old.records.size() == wanted.at(i).digests.size();
            for (qsizetype r = 0; same && r < old.records.size(); ++r)
                same = old.records.at(r).digest == wanted.at(i).digests.at(r);
        }
        if (same) {
            ++m_stats.filesUnchanged;
            m_stats.stamps.append({file.name, *current});
            m_layouts.insert(path, *known);
            return true;
        }
    }

    // Where each unchanged record lies in the file as it is now.
    QHash<Digest, std::pair<qint64, qint64>> reusable;
    QByteArray old;
    if (trusted) {
        // The file grows with the store; its bytes are used only while it is the version
        // this writer left (the table's stamp).
        if (std::optional<FileContent> content = AtomicFile::readOwnFile(path);
            content && content->stamp.sameVersion(known->stamp)) {
            old = std::move(content->data);
            for (const Segment &segment : std::as_const(known->segments)) {
                for (const Record &record : segment.records) {
                    if (record.offset >= 0 && record.length > 0 &&
                        record.offset + record.length <= old.size())
                        reusable.insert(record.digest, {record.offset, record.length});
                }
            }
        }
    }

    QByteArray data;
    data.reserve(old.isEmpty() ? 0 : old.size() + old.size() / 8);
    Layout layout;
    layout.isMap = isMap;
    if (isMap)
        data += arrayHeader(quint64(wanted.size()));
    qsizetype done = 0;
    for (const NewSegment &segment : std::as_const(wanted)) {
        Segment written;
        written.key = segment.key;
        written.records.reserve(segment.items.size());
        data += isMap ? listRecordPrefix(segment.key, quint64(segment.items.size()))
                      : arrayHeader(quint64(segment.items.size()));
        for (qsizetype i = 0; i < segment.items.size(); ++i) {
            if (cancel && ++done % kCancelStride == 0 && cancel->load())
                return false;
            Record record;
            record.digest = segment.digests.at(i);
            record.offset = data.size();
            if (const auto found = reusable.constFind(record.digest); found != reusable.cend()) {
                data.append(old.constData() + found->first, found->second);
                ++m_stats.recordsCopied;
            } else {
                data += KeyedArchiver::archive(*segment.items.at(i));
                ++m_stats.recordsEncoded;
            }
            record.length = data.size() - record.offset;
            written.records.append(record);
        }
        layout.segments.append(std::move(written));
    }
    old = QByteArray();
    reusable.clear();
    if (cancel && cancel->load())
        return false;

    // Another writer may replace the file at any time: the last writer wins.
    FileResult result;
    for (int attempt = 0; attempt < 3; ++attempt) {
        result = AtomicFile::write(path, data, FileStamp::of(path));
        if (result.error != FileResult::Error::Conflict)
            break;
    }
    const QString tablePath = folder + QLatin1Char('/') + recordsName(file.name);
    if (!result.ok() || !result.written) {
        qCWarning(lcItemStore).noquote()
            << QStringLiteral("%1 could not be written: %2").arg(path, result.description);
        m_layouts.remove(path);
        return true;
    }
    ++m_stats.filesWritten;
    m_stats.stamps.append({file.name, *result.written});
    layout.stamp = *result.written;
    m_layouts.insert(path, layout);

    const FileResult table =
        AtomicFile::write(tablePath, serializeTable(layout), FileStamp::of(tablePath));
    if (!table.ok())
        qCWarning(lcItemStore).noquote()
            << QStringLiteral("%1 could not be written: %2").arg(tablePath, table.description);
    return true;
}

} // namespace jv
