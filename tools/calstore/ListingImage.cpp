// SPDX-License-Identifier: GPL-3.0-or-later

#include "ListingImage.h"

#include "platform/RegularFile.h"
#include "platform/calstore/CalstoreLog.h"
#include "platform/calstore/IndexFile.h"

#include <QStringEncoder>
#include <QtEndian>

#include <QFile>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jv::calstore {

namespace {

constexpr char kMagic[4] = {'J', 'V', 'L', 'S'};
constexpr char kLinesMagic[4] = {'J', 'V', 'K', 'L'};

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
    qsizetype left() const { return m_data.size() - m_at; }

private:
    QByteArrayView m_data;
    qsizetype m_at = 0;
};

} // namespace

bool ListingImage::standsFor(const QByteArray &currentKey, const QByteArray &digests) const
{
    // A file is trusted only when it was last changed kRacyWindowNs before the listing began.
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

QByteArray KeptLines::serialize() const
{
    qsizetype size = 64 + key.size() + index.size() + IndexFile::kChecksumSize;
    for (const File &file : files)
        size += file.path.size() + 64;
    for (const Line &line : lines)
        size += line.uid.size() + line.text.size() + 16;
    QByteArray out;
    out.reserve(size);
    out.append(kLinesMagic, sizeof kLinesMagic);
    put(out, kVersion);
    putBytes(out, key);
    putBytes(out, index);
    put(out, quint32(files.size()));
    for (const File &file : files) {
        putBytes(out, file.path);
        put(out, file.stamp.modifiedNs);
        put(out, file.stamp.changedNs);
        put(out, file.stamp.size);
        put(out, file.stamp.inode);
        put(out, file.stamp.device);
        put(out, quint8((file.kinds.reminders ? 1 : 0) | (file.kinds.events ? 2 : 0)));
        put(out, quint32(file.lineCount));
        for (qsizetype i = file.firstLine; i < file.firstLine + file.lineCount; ++i) {
            putBytes(out, lines[i].uid);
            putBytes(out, lines[i].text);
        }
    }
    out.append(IndexFile::checksum(out));
    return out;
}

std::optional<KeptLines> KeptLines::parse(QByteArray data)
{
    if (data.size() < qsizetype(sizeof kLinesMagic) + IndexFile::kChecksumSize ||
        std::memcmp(data.constData(), kLinesMagic, sizeof kLinesMagic) != 0)
        return std::nullopt;
    const QByteArrayView body = QByteArrayView(data).chopped(IndexFile::kChecksumSize);
    if (IndexFile::checksum(body) != data.right(IndexFile::kChecksumSize))
        return std::nullopt;
    Reader reader(body.sliced(sizeof kLinesMagic));
    KeptLines kept;
    kept.m_parsed = data;
    quint32 version = 0;
    quint32 fileCount = 0;
    if (!reader.get(version) || version != kVersion || !reader.bytes(kept.key) ||
        !reader.bytes(kept.index) || !reader.get(fileCount))
        return std::nullopt;
    // Each file takes at least its fields' sizes: a count past what the data can hold is damage,
    // not a size to reserve.
    constexpr qsizetype kFileFields = 8 + 5 * 8 + 1 + 4;
    constexpr qsizetype kLineFields = 2 * 8;
    if (qsizetype(fileCount) > reader.left() / kFileFields)
        return std::nullopt;
    kept.files.reserve(fileCount);
    kept.lines.reserve(fileCount); // most files hold one item
    for (quint32 i = 0; i < fileCount; ++i) {
        File file;
        QByteArray path;
        quint8 kinds = 0;
        quint32 lineCount = 0;
        if (!reader.bytes(path) || !reader.get(file.stamp.modifiedNs) ||
            !reader.get(file.stamp.changedNs) || !reader.get(file.stamp.size) ||
            !reader.get(file.stamp.inode) || !reader.get(file.stamp.device) || !reader.get(kinds) ||
            kinds > 3 || !reader.get(lineCount) ||
            qsizetype(lineCount) > reader.left() / kLineFields)
            return std::nullopt;
        file.path = path;
        file.kinds = {(kinds & 1) != 0, (kinds & 2) != 0};
        file.firstLine = kept.lines.size();
        file.lineCount = lineCount;
        for (quint32 l = 0; l < lineCount; ++l) {
            QByteArray uid;
            QByteArray text;
            if (!reader.bytes(uid) || !reader.bytes(text) || !text.endsWith('\n'))
                return std::nullopt;
            kept.lines.append({uid, text});
        }
        kept.files.append(file);
    }
    if (!reader.atEnd())
        return std::nullopt;
    return kept;
}

QString KeptLines::pathFor(const QString &root)
{
    return IndexFile::pathFor(root) + QStringLiteral(".reminders-lines");
}

std::optional<KeptLines> KeptLines::load(const QString &path)
{
    RegularFile::Content content = RegularFile::read(path, kMaxBytes);
    return content.data ? parse(*std::move(content.data)) : std::nullopt;
}

void KeptLines::setIndex(QByteArray &data, QByteArrayView index)
{
    // After the magic and the version: the key, then the index, each with its length first.
    quint64 keySize = 0;
    std::memcpy(&keySize, data.constData() + sizeof kLinesMagic + 4, sizeof keySize);
    const qsizetype at = qsizetype(sizeof kLinesMagic + 4 + 8 + qFromLittleEndian(keySize) + 8);
    Q_ASSERT(index.size() == IndexFile::kChecksumSize &&
             at + index.size() <= data.size() - IndexFile::kChecksumSize);
    std::memcpy(data.data() + at, index.data(), size_t(index.size()));
    const qsizetype sealed = data.size() - IndexFile::kChecksumSize;
    const QByteArray sum = IndexFile::checksum(QByteArrayView(data).first(sealed));
    std::memcpy(data.data() + sealed, sum.constData(), size_t(sum.size()));
}

void KeptLines::write(const QString &path, const QByteArray &data)
{
    QString error;
    if (!IndexFile::replaceCacheFile(path, data, &error))
        qCWarning(lcCalstore, "calstore: cannot write the kept lines “%s”: %s", qPrintable(path),
                  qPrintable(error));
}

QByteArray KeptLines::intactChecksum(QByteArrayView index)
{
    if (index.size() <= IndexFile::kChecksumSize)
        return {};
    const QByteArrayView sum = index.last(IndexFile::kChecksumSize);
    if (IndexFile::checksum(index.chopped(IndexFile::kChecksumSize)) != sum)
        return {};
    return sum.toByteArray();
}

QByteArray KeptLines::intactIndexChecksum(const QString &root, bool *ofThisReading)
{
    *ofThisReading = false;
    const int fd = ::open(QFile::encodeName(IndexFile::pathFor(root)).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= IndexFile::kChecksumSize ||
        st.st_size > AtomicFile::kMaxCacheReadSize) {
        ::close(fd);
        return {};
    }
    const size_t size = size_t(st.st_size);
    void *const mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED)
        return {};
    const QByteArrayView data(static_cast<const char *>(mapped), qsizetype(size));
    QByteArray sum = intactChecksum(data);
    if (!sum.isEmpty())
        *ofThisReading = IndexFile::isIndexOf(data, root);
    ::munmap(mapped, size);
    return sum;
}

QByteArray KeptLines::indexChecksum(const QString &root)
{
    const int fd = ::open(QFile::encodeName(IndexFile::pathFor(root)).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray sum(IndexFile::kChecksumSize, Qt::Uninitialized);
    struct stat st;
    const bool read =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > IndexFile::kChecksumSize &&
        ::pread(fd, sum.data(), size_t(sum.size()), off_t(st.st_size - IndexFile::kChecksumSize)) ==
            sum.size();
    ::close(fd);
    return read ? sum : QByteArray();
}

void KeptLines::appendIdentifier(QByteArray &out, QStringView identifier)
{
    const bool plain = std::all_of(identifier.begin(), identifier.end(), [](QChar c) {
        return c.unicode() < 0x80 && c != u'\t' && c != u'\n' && c != u'\r';
    });
    if (plain) {
        out.reserve(out.size() + identifier.size() + 1);
        for (const QChar c : identifier)
            out += char(c.unicode());
    } else {
        QString field = identifier.toString();
        for (QChar &c : field) {
            if (c == u'\t' || c == u'\n' || c == u'\r')
                c = u' ';
        }
        // With the TAB, so that a lone surrogate at the end is written as the whole line's
        // encoding writes it.
        field += u'\t';
        QStringEncoder encoder(QStringEncoder::Utf8);
        out += QByteArray(encoder.encode(field));
        return;
    }
    out += '\t';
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
