// SPDX-License-Identifier: GPL-3.0-or-later

#include "ListingImage.h"

#include "platform/calstore/CalstoreLog.h"
#include "platform/calstore/IndexFile.h"

#include <QtEndian>

#include <cstring>

namespace jv::calstore {

namespace {

constexpr char kMagic[4] = {'J', 'V', 'L', 'S'};
// A file is trusted only when it was last changed this long before the listing began.
constexpr qint64 kRacyWindowNs = 2'000'000'000;

template<typename T>
void put(QByteArray &out, T value)
{
    const T little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&little), sizeof little);
}

void putBytes(QByteArray &out, QByteArrayView bytes)
{
    put(out, quint64(bytes.size()));
    out.append(bytes);
}

// Reads what `put` wrote, never past the end.
class Reader
{
public:
    explicit Reader(QByteArrayView data)
        : m_data(data)
    {}

    template<typename T>
    bool get(T &value)
    {
        if (m_data.size() - m_at < qsizetype(sizeof value))
            return false;
        std::memcpy(&value, m_data.data() + m_at, sizeof value);
        value = qFromLittleEndian(value);
        m_at += qsizetype(sizeof value);
        return true;
    }
    // A view of the data, no copy.
    bool bytes(QByteArray &value)
    {
        quint64 size = 0;
        if (!get(size) || size > quint64(m_data.size() - m_at))
            return false;
        value = QByteArray::fromRawData(m_data.data() + m_at, qsizetype(size));
        m_at += qsizetype(size);
        return true;
    }
    bool atEnd() const { return m_at == m_data.size(); }

private:
    QByteArrayView m_data;
    qsizetype m_at = 0;
};

} // namespace

bool ListingImage::standsFor(const QByteArray &currentKey, const QByteArray &digests) const
{
    return newestFileNs < listedNs - kRacyWindowNs && key == currentKey && folderDigests == digests;
}

QByteArray ListingImage::serialize() const
{
    QByteArray out;
    out.reserve(64 + key.size() + folderDigests.size() + output.size() + IndexFile::kChecksumSize);
    out.append(kMagic, sizeof kMagic);
    put(out, kVersion);
    put(out, newestFileNs);
    put(out, listedNs);
    putBytes(out, key);
    putBytes(out, folderDigests);
    put(out, quint32(warnings.size()));
    for (const QString &warning : warnings)
        putBytes(out, warning.toUtf8());
    putBytes(out, output);
    out.append(IndexFile::checksum(out));
    return out;
}

std::optional<ListingImage> ListingImage::parse(QByteArray data)
{
    if (data.size() < qsizetype(sizeof kMagic) + IndexFile::kChecksumSize ||
        std::memcmp(data.constData(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    const QByteArrayView body = QByteArrayView(data).chopped(IndexFile::kChecksumSize);
    if (IndexFile::checksum(body) != data.right(IndexFile::kChecksumSize))
        return std::nullopt;
    Reader reader(body.sliced(sizeof kMagic));
    ListingImage image;
    image.m_parsed = data;
    quint32 version = 0;
    quint32 count = 0;
    if (!reader.get(version) || version != kVersion || !reader.get(image.newestFileNs) ||
        !reader.get(image.listedNs) || !reader.bytes(image.key) ||
        !reader.bytes(image.folderDigests) || !reader.get(count))
        return std::nullopt;
    for (quint32 i = 0; i < count; ++i) {
        QByteArray warning;
        if (!reader.bytes(warning))
            return std::nullopt;
        image.warnings.append(QString::fromUtf8(warning));
    }
    if (!reader.bytes(image.output) || !reader.atEnd())
        return std::nullopt;
    return image;
}

QString ListingImage::pathFor(const QString &root, const QString &kind)
{
    return IndexFile::pathFor(root) + QLatin1Char('.') + kind + QStringLiteral("-listing");
}

std::optional<ListingImage> ListingImage::load(const QString &path)
{
    std::optional<FileContent> content = AtomicFile::read(path);
    return content ? parse(std::move(content->data)) : std::nullopt;
}

void ListingImage::save(const QString &path) const
{
    QString error;
    if (!IndexFile::replaceCacheFile(path, serialize(), &error))
        qCWarning(lcCalstore, "calstore: cannot write the listing “%s”: %s", qPrintable(path),
                  qPrintable(error));
}

void FilesWriter::folder(QByteArrayView path)
{
    m_bytes += 'F';
    putBytes(m_bytes, path);
}

void FilesWriter::file(QByteArrayView name, const FileStamp &stamp)
{
    m_bytes += 'f';
    putBytes(m_bytes, name);
    put(m_bytes, stamp.modifiedNs);
    put(m_bytes, stamp.changedNs);
    put(m_bytes, stamp.size);
    put(m_bytes, stamp.inode);
    put(m_bytes, stamp.device);
}

} // namespace jv::calstore
