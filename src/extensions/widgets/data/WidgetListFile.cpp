// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/WidgetListFile.h"

#include "itemstore/ContainerFiles.h"
#include "platform/KeyedArchive.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jv::WidgetListFile {

namespace {

const QString kListItemsClass = QStringLiteral("ListItems");
// As deep as the archive reader lets records nest.
constexpr int kMaxDepth = 32;
constexpr quint8 kBreak = 0xff;
constexpr quint8 kTrue = 0xf5;
constexpr quint64 kRecordTag = 27;
// How much of a file a walk over it holds at a time.
constexpr quint64 kWindowBytes = 256 * 1024;

// A plain walker over CBOR bytes: every read checks the bounds, nothing is built. It walks
// bytes in memory or a file read through a window of its bytes: a walk over a whole file
// then holds a window of it, not the file (the per-list archive is tens of megabytes).
class Walker
{
public:
    explicit Walker(const QByteArray &data)
        : m_data(reinterpret_cast<const quint8 *>(data.constData()))
        , m_size(quint64(data.size()))
    {}
    // The file open as `fd`, of `size` bytes as it said when opened. A read that brings less
    // (the file was cut short in place meanwhile) ends the walk as malformed data does.
    Walker(int fd, quint64 size)
        : m_size(size)
        , m_fd(fd)
    {}

    struct Head
    {
        int major = 0;
        int info = 0;
        quint64 value = 0;
        bool indefinite = false;
    };

    quint64 position() const { return m_pos; }
    void seek(quint64 position) { m_pos = position; }
    bool atEnd() const { return m_pos == m_size; }
    bool atBreak() { return peek() == kBreak; }
    bool takeBreak()
    {
        if (!atBreak())
            return false;
        ++m_pos;
        return true;
    }

    // The next item's head; the position is then after it.
    std::optional<Head> head()
    {
        const std::optional<quint8> firstByte = peek();
        if (!firstByte)
            return std::nullopt;
        const quint8 first = *firstByte;
        ++m_pos;
        Head h;
        h.major = first >> 5;
        h.info = first & 0x1f;
        if (h.info < 24) {
            h.value = quint64(h.info);
        } else if (h.info <= 27) {
            const quint64 bytes = quint64(1) << (h.info - 24);
            const quint8 *value = m_size - m_pos < bytes ? nullptr : span(bytes);
            if (!value)
                return std::nullopt;
            for (quint64 i = 0; i < bytes; ++i)
                h.value = (h.value << 8) | value[i];
            m_pos += bytes;
        } else if (h.info == 31) {
            // Indefinite lengths exist for strings, arrays and maps only; 7/31 is a break,
            // which only the container it ends reads.
            if (h.major < 2 || h.major > 5)
                return std::nullopt;
            h.indefinite = true;
        } else {
            return std::nullopt;
        }
        return h;
    }

    // A definite text string's bytes.
    std::optional<QByteArrayView> text()
    {
        const std::optional<Head> h = head();
        if (!h || h->major != 3 || h->indefinite || m_size - m_pos < h->value)
            return std::nullopt;
        // Valid until the walker reads on.
        const quint8 *bytes = h->value == 0 ? m_data : span(h->value);
        if (h->value != 0 && !bytes)
            return std::nullopt;
        const QByteArrayView view(reinterpret_cast<const char *>(bytes), qsizetype(h->value));
        m_pos += h->value;
        return view;
    }

    // Skips one whole item; false when it is malformed or nests too deep.
    bool skip(int depth = 0)
    {
        // Most items are one-byte heads: a small integer, a simple value, a short string.
        // Those are stepped over at once, as `skipAfterHead` would.
        if (m_pos < m_size) {
            if (const quint8 *byte = span(1)) {
                const int major = *byte >> 5;
                const quint64 info = *byte & 0x1f;
                if (info < 24) {
                    if (major == 0 || major == 1 || major == 7) {
                        ++m_pos;
                        return true;
                    }
                    if (major == 2 || major == 3) {
                        if (m_size - m_pos - 1 < info)
                            return false;
                        m_pos += 1 + info;
                        return true;
                    }
                }
            }
        }
        const std::optional<Head> h = head();
        return h && skipAfterHead(*h, depth);
    }

    bool skipAfterHead(const Head &h, int depth)
    {
        switch (h.major) {
        case 0:
        case 1:
            return true;
        case 2:
        case 3:
            if (!h.indefinite)
                return advance(h.value);
            // Chunks of the same major type, each definite, up to the break.
            while (!takeBreak()) {
                const std::optional<Head> chunk = head();
                if (!chunk || chunk->major != h.major || chunk->indefinite ||
                    !advance(chunk->value))
                    return false;
            }
            return true;
        case 4:
        case 5: {
            if (depth + 1 > kMaxDepth)
                return false;
            const quint64 perEntry = h.major == 5 ? 2 : 1;
            if (h.indefinite) {
                while (!takeBreak()) {
                    for (quint64 i = 0; i < perEntry; ++i) {
                        if (atBreak() || !skip(depth + 1))
                            return false;
                    }
                }
                return true;
            }
            // Every entry takes a byte at least: a count beyond the data is refused at once.
            if (h.value > m_size - m_pos || h.value * perEntry > m_size - m_pos)
                return false;
            for (quint64 i = 0; i < h.value * perEntry; ++i) {
                if (!skip(depth + 1))
                    return false;
            }
            return true;
        }
        case 6:
            // No tag on a tag, as the archive reader wants it.
            if (const std::optional<quint8> next = peek(); next && (*next >> 5) == 6)
                return false;
            return skip(depth);
        default:
            // Simple values and floats: the head held them. 7/24 takes one byte more.
            if (h.info == 24)
                return h.value >= 32;
            return true;
        }
    }

    // One list's item: true when it is a record whose "isTask" is true. Skipped whole either
    // way; false in `ok` when it is malformed.
    bool skipItemIsTask(int depth, bool *ok)
    {
        const quint64 start = m_pos;
        bool isTask = false;
        const std::optional<Head> tag = head();
        if (tag && tag->major == 6 && tag->value == kRecordTag) {
            const std::optional<Head> array = head();
            if (array && array->major == 4 && !array->indefinite && array->value == 2 &&
                depth + 2 <= kMaxDepth && text()) {
                const std::optional<Head> map = head();
                if (map && map->major == 5 && !map->indefinite && map->value <= m_size - m_pos) {
                    bool seen = false;
                    for (quint64 i = 0; i < map->value; ++i) {
                        const quint64 keyAt = m_pos;
                        const std::optional<QByteArrayView> key = text();
                        if (!key) {
                            seek(keyAt);
                            if (!skip(depth + 2)) {
                                *ok = false;
                                return false;
                            }
                        } else if (*key == "isTask" && !seen) {
                            seen = true;
                            isTask = peek() == kTrue;
                        }
                        if (!skip(depth + 2)) {
                            *ok = false;
                            return false;
                        }
                    }
                    *ok = true;
                    return isTask;
                }
            }
        }
        // Not the usual shape: walked as any item, and the list's own reading judges it.
        m_pos = start;
        *ok = skip(depth);
        return false;
    }

private:
    bool advance(quint64 bytes)
    {
        if (m_size - m_pos < bytes)
            return false;
        m_pos += bytes;
        return true;
    }

    // The byte at the position; none at the end (or when the file cannot be read there).
    std::optional<quint8> peek()
    {
        if (m_pos >= m_size)
            return std::nullopt;
        const quint8 *byte = span(1);
        return byte ? std::optional<quint8>(*byte) : std::nullopt;
    }

    // The `count` bytes from the position, which the caller found inside the data; none when
    // the file cannot be read there.
    const quint8 *span(quint64 count)
    {
        if (m_fd < 0)
            return m_data + m_pos;
        if (m_pos >= m_windowStart && m_pos - m_windowStart + count <= quint64(m_window.size()))
            return reinterpret_cast<const quint8 *>(m_window.constData()) + (m_pos - m_windowStart);
        return fill(count);
    }

    // The window moved to the position, holding `count` bytes at least.
    const quint8 *fill(quint64 count)
    {
        const quint64 wanted = std::min(std::max(count, kWindowBytes), m_size - m_pos);
        if (wanted < count)
            return nullptr;
        m_window.resize(qsizetype(wanted));
        m_windowStart = m_pos;
        qsizetype filled = 0;
        while (filled < m_window.size()) {
            const ssize_t got =
                ::pread(m_fd, m_window.data() + filled, size_t(m_window.size() - filled),
                        off_t(m_windowStart + quint64(filled)));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            filled += got;
        }
        if (filled < m_window.size()) {
            m_window.clear();
            return nullptr;
        }
        return reinterpret_cast<const quint8 *>(m_window.constData());
    }

    const quint8 *m_data = nullptr;
    quint64 m_size;
    quint64 m_pos = 0;
    int m_fd = -1;
    QByteArray m_window;
    quint64 m_windowStart = 0;
};

// The head of a "ListItems" record's map of keys (the walker then at its first key); none when
// the bytes there are no such record.
std::optional<Walker::Head> recordMapHead(Walker &walker)
{
    const std::optional<Walker::Head> tag = walker.head();
    if (!tag || tag->major != 6 || tag->value != kRecordTag)
        return std::nullopt;
    const std::optional<Walker::Head> array = walker.head();
    if (!array || array->major != 4 || array->indefinite || array->value != 2)
        return std::nullopt;
    const std::optional<QByteArrayView> className = walker.text();
    if (!className || QString::fromUtf8(*className) != kListItemsClass)
        return std::nullopt;
    const std::optional<Walker::Head> map = walker.head();
    if (!map || map->major != 5)
        return std::nullopt;
    return map;
}

// One "ListItems" record: its identifier and the tasks among its items; none when it is
// malformed or no such record.
std::optional<std::pair<QString, int>> readRecord(Walker &walker)
{
    const std::optional<Walker::Head> map = recordMapHead(walker);
    if (!map)
        return std::nullopt;
    std::optional<QString> identifier;
    std::optional<int> tasks;
    quint64 pairs = 0;
    for (;;) {
        if (map->indefinite ? walker.takeBreak() : pairs == map->value)
            break;
        ++pairs;
        const quint64 keyAt = walker.position();
        const std::optional<QByteArrayView> key = walker.text();
        if (!key) {
            // A key of another kind: the reader ignores it and its value; the walk checks both.
            walker.seek(keyAt);
            if (!walker.skip(2) || !walker.skip(2))
                return std::nullopt;
            continue;
        }
        // The first of two equal keys counts.
        if (*key == "identifier" && !identifier) {
            const std::optional<QByteArrayView> value = walker.text();
            if (!value)
                return std::nullopt;
            identifier = QString::fromUtf8(*value);
        } else if (*key == "items" && !tasks) {
            const std::optional<Walker::Head> items = walker.head();
            if (!items || items->major != 4)
                return std::nullopt;
            int count = 0;
            for (quint64 i = 0;; ++i) {
                if (items->indefinite ? walker.takeBreak() : i == items->value)
                    break;
                bool ok = false;
                if (walker.skipItemIsTask(3, &ok))
                    ++count;
                if (!ok)
                    return std::nullopt;
            }
            tasks = count;
        } else if (!walker.skip(2)) {
            return std::nullopt;
        }
    }
    if (!identifier || !tasks)
        return std::nullopt;
    return std::pair{*identifier, *tasks};
}

QByteArray versionOf(const struct stat &info)
{
    return QByteArray::number(qulonglong(info.st_dev)) + ':' +
           QByteArray::number(qulonglong(info.st_ino)) + ':' +
           QByteArray::number(qlonglong(info.st_size)) + ':' +
           QByteArray::number(qlonglong(info.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qlonglong(info.st_mtim.tv_nsec));
}

// Equal texts of the items decoded together share one copy: the occurrences of a repeating
// event carry the same title, notes and place, and the items of a list or calendar its name and
// identifier. Thousands of items would otherwise hold thousands of copies of each.
class SharedTexts
{
public:
    void share(JVItem &item)
    {
        for (QString *text : {&item.identifier, &item.externalIdentifier, &item.title, &item.notes,
                              &item.realNotes, &item.calendarTitle, &item.calendarJVIdentifier,
                              &item.urlString, &item.locationTitle})
            share(*text);
    }

private:
    void share(QString &text)
    {
        if (text.isEmpty())
            return;
        const auto found = m_texts.constFind(text);
        if (found != m_texts.cend())
            text = *found;
        else
            m_texts.insert(text);
    }

    QSet<QString> m_texts;
};

ItemDigest digestOf(QCryptographicHash &hash, QByteArrayView bytes)
{
    hash.reset();
    hash.addData(bytes);
    const QByteArrayView result = hash.resultView();
    ItemDigest digest;
    std::memcpy(&digest.high, result.constData(), sizeof digest.high);
    std::memcpy(&digest.low, result.constData() + sizeof digest.high, sizeof digest.low);
    return digest;
}

// Where an earlier decoding's items are found by their bytes' digest. Mostly an item is at the
// same place as before, or shifted by the few items added or removed before it: those are
// found without the table, which is built only when needed.
class EarlierItems
{
public:
    explicit EarlierItems(const DecodedItems *earlier)
        : m_earlier(earlier)
    {}

    const JVItem *find(const ItemDigest &digest, qsizetype index)
    {
        if (!m_earlier || m_earlier->digests.isEmpty())
            return nullptr;
        const qsizetype guess = index + m_shift;
        if (guess >= 0 && guess < m_earlier->digests.size() &&
            m_earlier->digests.at(guess) == digest)
            return &m_earlier->items.at(guess);
        if (m_byDigest.isEmpty()) {
            m_byDigest.reserve(m_earlier->digests.size());
            for (qsizetype i = 0; i < m_earlier->digests.size(); ++i)
                m_byDigest.insert(m_earlier->digests.at(i), i);
        }
        const auto found = m_byDigest.constFind(digest);
        if (found == m_byDigest.cend())
            return nullptr;
        m_shift = *found - index;
        return &m_earlier->items.at(*found);
    }

private:
    const DecodedItems *m_earlier;
    QHash<ItemDigest, qsizetype> m_byDigest;
    qsizetype m_shift = 0;
};

// The items of an array whose head the walker has just read, `depth` containers deep in
// `data`: each is read on its own, so that the values of one item, not of thousands, are alive
// at a time, and only when `earlier` has no item of the same bytes. None when one of them
// cannot be read.
std::optional<DecodedItems> decodeItems(Walker &walker, const QByteArray &data,
                                        const Walker::Head &items, int depth,
                                        const DecodedItems *earlier)
{
    KeyedArchiveLimits limits;
    limits.maxBytes = ContainerFiles::kMaxFileSize;
    limits.maxDepth = kMaxDepth - depth;
    DecodedItems result;
    if (!items.indefinite) {
        const qsizetype expected = qsizetype(std::min<quint64>(items.value, quint64(data.size())));
        result.items.reserve(expected);
        result.digests.reserve(expected);
    }
    SharedTexts texts;
    EarlierItems known(earlier);
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (quint64 i = 0;; ++i) {
        if (items.indefinite ? walker.takeBreak() : i == items.value)
            break;
        const quint64 begin = walker.position();
        if (!walker.skip(depth))
            return std::nullopt;
        const QByteArrayView bytes(data.constData() + begin, qsizetype(walker.position() - begin));
        const ItemDigest digest = digestOf(hash, bytes);
        if (const JVItem *same = known.find(digest, result.items.size())) {
            result.items.append(*same);
        } else {
            std::optional<JVItem> item = KeyedUnarchiver::unarchive<JVItem>(
                QByteArray::fromRawData(bytes.constData(), bytes.size()), limits);
            if (!item)
                return std::nullopt;
            texts.share(*item);
            result.items.append(std::move(*item));
            ++result.decoded;
        }
        result.digests.append(digest);
    }
    return result;
}

// The head of the array a whole file holds (the walker then at its first element); none when
// the file is too large or holds no array.
std::optional<Walker::Head> topArrayHead(Walker &walker, const QByteArray &data)
{
    if (data.size() > ContainerFiles::kMaxFileSize)
        return std::nullopt;
    const std::optional<Walker::Head> top = walker.head();
    if (!top || top->major != 4)
        return std::nullopt;
    return top;
}

// Where each list lies in the bytes the walker stands at the start of.
std::optional<Index> indexOf(Walker &walker)
{
    const std::optional<Walker::Head> top = walker.head();
    if (!top || top->major != 4)
        return std::nullopt;
    Index found;
    for (quint64 i = 0;; ++i) {
        if (top->indefinite ? walker.takeBreak() : i == top->value)
            break;
        Entry entry;
        entry.begin = qsizetype(walker.position());
        const std::optional<std::pair<QString, int>> record = readRecord(walker);
        if (!record)
            return std::nullopt;
        entry.end = qsizetype(walker.position());
        entry.taskCount = record->second;
        found.insert(record->first, entry);
    }
    if (!walker.atEnd())
        return std::nullopt;
    return found;
}

} // namespace

std::optional<Index> index(const QByteArray &data)
{
    if (data.size() > ContainerFiles::kMaxFileSize)
        return std::nullopt;
    Walker walker(data);
    return indexOf(walker);
}

FileIndex indexFile(const QString &path)
{
    FileIndex result;
    // As the whole file's reader opens it: no link followed, never waiting on a FIFO, never
    // more than the container files' bound.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT || code == ENOTDIR)
            result.missing = true;
        else if (code == ELOOP)
            result.error = QStringLiteral("%1 is a link: it is not read").arg(path);
        else
            result.error = QStringLiteral("Cannot open %1: %2")
                               .arg(path, QString::fromLocal8Bit(std::strerror(code)));
        return result;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        result.error = QStringLiteral("Cannot read %1: %2")
                           .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    } else if (!S_ISREG(info.st_mode)) {
        result.error = QStringLiteral("%1 is not a regular file: it is not read").arg(path);
    } else if (info.st_size > ContainerFiles::kMaxFileSize) {
        result.error = QStringLiteral("%1 is larger than %2 bytes: it is not read")
                           .arg(path)
                           .arg(ContainerFiles::kMaxFileSize);
    } else {
        // The version is the one of the bytes walked: taken from the open file, not its name.
        result.version = versionOf(info);
        Walker walker(fd, quint64(info.st_size));
        result.index = indexOf(walker);
    }
    ::close(fd);
    return result;
}

QByteArray recordBytes(const QByteArray &data, const Entry &entry)
{
    if (entry.begin < 0 || entry.end > data.size() || entry.begin >= entry.end)
        return {};
    return data.mid(entry.begin, entry.end - entry.begin);
}

std::optional<QByteArray> readRecordBytes(const QString &path, const Entry &entry,
                                          const QByteArray &version)
{
    if (entry.begin < 0 || entry.begin >= entry.end || version.isEmpty())
        return std::nullopt;
    // As the whole file's reader opens it: no link followed, never waiting on a FIFO.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info = {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && versionOf(info) == version &&
        entry.end <= info.st_size) {
        QByteArray data(entry.end - entry.begin, Qt::Uninitialized);
        qsizetype filled = 0;
        while (filled < data.size()) {
            const ssize_t got = ::pread(fd, data.data() + filled, size_t(data.size() - filled),
                                        off_t(entry.begin + filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            filled += got;
        }
        if (filled == data.size())
            bytes = std::move(data);
    }
    ::close(fd);
    return bytes;
}

QByteArray fileVersion(const QString &path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return versionOf(info);
}

std::optional<DecodedItems> decodeRecord(const QByteArray &record, const DecodedItems *earlier)
{
    // The record is walked again for where each item lies.
    Walker walker(record);
    const std::optional<Walker::Head> map = recordMapHead(walker);
    if (!map)
        return std::nullopt;
    quint64 pairs = 0;
    for (;;) {
        if (map->indefinite ? walker.takeBreak() : pairs == map->value)
            break;
        ++pairs;
        const quint64 keyAt = walker.position();
        const std::optional<QByteArrayView> key = walker.text();
        if (!key) {
            walker.seek(keyAt);
            if (!walker.skip(2) || !walker.skip(2))
                return std::nullopt;
            continue;
        }
        if (*key != "items") {
            if (!walker.skip(2))
                return std::nullopt;
            continue;
        }
        const std::optional<Walker::Head> items = walker.head();
        if (!items || items->major != 4)
            return std::nullopt;
        // The first "items" counts, as the record reader takes it.
        return decodeItems(walker, record, *items, 3, earlier);
    }
    return std::nullopt;
}

std::optional<DecodedItems> decodeArray(const QByteArray &data, const DecodedItems *earlier)
{
    Walker walker(data);
    const std::optional<Walker::Head> top = topArrayHead(walker, data);
    if (!top)
        return std::nullopt;
    std::optional<DecodedItems> result = decodeItems(walker, data, *top, 1, earlier);
    if (!result || !walker.atEnd())
        return std::nullopt;
    return result;
}

std::optional<QList<JVItem>> items(const QByteArray &record)
{
    std::optional<DecodedItems> decoded = decodeRecord(record);
    return decoded ? std::optional<QList<JVItem>>(std::move(decoded->items)) : std::nullopt;
}

std::optional<QList<JVItem>> arrayItems(const QByteArray &data)
{
    std::optional<DecodedItems> decoded = decodeArray(data);
    return decoded ? std::optional<QList<JVItem>>(std::move(decoded->items)) : std::nullopt;
}

} // namespace jv::WidgetListFile
