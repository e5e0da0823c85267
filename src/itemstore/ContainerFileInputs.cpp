// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ContainerFileInputs.h"

#include "itemstore/ContainerFileWriter.h"
#include "itemstore/ContainerFiles.h"
#include "itemstore/ItemStoreLog.h"
#include "platform/ParallelParts.h"

#include <QDataStream>
#include <QHash>

#include <vector>

namespace jv::ContainerFileInputs {

namespace {

// Tells whether the container files already match the inputs they would be built from. Digest
// reduces the inputs to one hash, record() stores it with the stamps its caller passes, and
// standFor() compares both with the present state. It answers true only when all of it agrees; a
// record that cannot be read or decoded counts as no match.
constexpr quint32 kMagic = 0x4a564349; // "JVCI"
// A record names six files: anything much larger is no record of ours.
constexpr qint64 kMaxRecordSize = 64 * 1024;
// What the digest gathers before it is hashed.
constexpr qsizetype kPendingBytes = 256 * 1024;

QString pathIn(const QString &folder)
{
    return folder + QLatin1Char('/') + kFileName;
}

} // namespace

Digest::Digest()
    : m_hash(QCryptographicHash::Blake2b_256)
{
    // The extra 4096 bytes leave room for the append that crosses the limit, since the flush comes
    // only after it. The version goes in first, so raising it changes the digests.
    m_pending.reserve(kPendingBytes + 4096);
    add(qint64(kVersion));
}

void Digest::append(const char *data, qsizetype size)
{
    m_pending.append(data, size);
    flushIfFull();
}

void Digest::flushIfFull()
{
    if (m_pending.size() < kPendingBytes)
        return;
    m_hash.addData(m_pending);
    // resize(0) keeps the reserved memory for the next round, which clear() would give back.
    m_pending.resize(0);
}

void Digest::add(qint64 value)
{
    append(reinterpret_cast<const char *>(&value), sizeof value);
}

void Digest::add(const QString &text)
{
    // Without the size, "ab" then "c" would hash the same as "a" then "bc".
    add(qint64(text.size()));
    append(reinterpret_cast<const char *>(text.constData()),
           text.size() * qsizetype(sizeof(QChar)));
}

void Digest::add(const JVItem &item)
{
    ContainerFileWriter::appendFields(item, m_pending);
    flushIfFull();
}

void Digest::add(const ItemArray &items)
{
    add(qint64(items.size()));
    // A long array is hashed in parts side by side (a hundred thousand tasks take a second on
    // one thread), and the parts' hashes go in, in order.
    constexpr qsizetype kLeastPart = 4096;
    // The split decides which bytes go in, so changing either limit can change the digest of a
    // long array.
    constexpr int kMostParts = 4;
    // One slot for each part, counted with the same limits as the run below: a part writes only
    // its own slot, so no lock is needed.
    std::vector<QByteArray> parts(
        size_t(ParallelParts::partsFor(items.size(), kLeastPart, kMostParts)));
    ParallelParts::run(items.size(), kLeastPart, kMostParts,
                       [&items, &parts](int index, qsizetype begin, qsizetype end) {
                           QCryptographicHash hash(QCryptographicHash::Blake2b_256);
                           QByteArray fields;
                           fields.reserve(kPendingBytes + 4096);
                           for (qsizetype i = begin; i < end; ++i) {
                               ContainerFileWriter::appendFields(items.at(i), fields);
                               // Where the fields are cut for hashing does not affect the part's
                               // hash; this only bounds the buffer.
                               if (fields.size() >= kPendingBytes) {
                                   hash.addData(fields);
                                   fields.resize(0);
                               }
                           }
                           hash.addData(fields);
                           parts[size_t(index)] = hash.result();
                       });
    for (const QByteArray &part : parts)
        append(part.constData(), part.size());
}

void Digest::add(const QList<qsizetype> &positions)
{
    add(qint64(positions.size()));
    // The positions go in as raw memory, so their width is fixed at 8 bytes.
    static_assert(sizeof(qsizetype) == sizeof(qint64));
    append(reinterpret_cast<const char *>(positions.constData()),
           positions.size() * qsizetype(sizeof(qsizetype)));
}

QByteArray Digest::result()
{
    // Takes in the rest that never reached the flush limit.
    m_hash.addData(m_pending);
    m_pending.resize(0);
    return m_hash.result();
}

bool standFor(const QString &folder, const QByteArray &inputs, const QStringList &names)
{
    const QString path = pathIn(folder);
    QString error;
    const std::optional<QByteArray> data = ContainerFiles::read(path, &error);
    if (!data) {
        if (!error.isEmpty())
            qCWarning(lcItemStore).noquote() << error;
        return false;
    }
    QDataStream in(*data);
    quint32 magic = 0;
    quint32 version = 0;
    QByteArray recorded;
    quint32 count = 0;
    in >> magic >> version >> recorded >> count;
    QHash<QString, FileStamp> stamps;
    // The count comes from the file, so the loop also ends at a stream error or at the end of the
    // data; a damaged count cannot keep it running.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok && !in.atEnd(); ++i) {
        QString name;
        FileStamp stamp;
        in >> name >> stamp.inode >> stamp.device >> stamp.modifiedNs >> stamp.size;
        stamps.insert(name, stamp);
    }
    // Comparing the count with the distinct names also catches a repeated one: 6 entries with one
    // name twice leave 5 stamps. Bytes left over after the last entry are damage as well.
    if (data->size() > kMaxRecordSize || in.status() != QDataStream::Ok || !in.atEnd() ||
        magic != kMagic || version != kVersion || qsizetype(count) != stamps.size()) {
        qCInfo(lcItemStore).noquote()
            << QStringLiteral("%1 is damaged or of another version; the container files are "
                              "built again")
                   .arg(path);
        return false;
    }
    // Other inputs are an ordinary change, so nothing is logged.
    if (recorded != inputs)
        return false;
    for (const QString &name : names) {
        const auto known = stamps.constFind(name);
        if (known == stamps.cend())
            return false;
        // The stamp is taken from the file as it is now, so one that is gone or was replaced since
        // the record fails here.
        const std::optional<FileStamp> current = FileStamp::of(folder + QLatin1Char('/') + name);
        if (!current || !current->sameVersion(*known))
            return false;
    }
    return true;
}

std::optional<QString> record(const QString &folder, const QByteArray &inputs,
                              const QList<std::pair<QString, FileStamp>> &stamps)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // The fields and their types must follow the order in which standFor() reads them. Each name
    // may appear once in the stamps, or the record is refused on reading.
    out << kMagic << kVersion << inputs << quint32(stamps.size());
    for (const auto &[name, stamp] : stamps)
        out << name << stamp.inode << stamp.device << stamp.modifiedNs << stamp.size;
    return ContainerFiles::writeAtomically(pathIn(folder), data);
}

} // namespace jv::ContainerFileInputs
