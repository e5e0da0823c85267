// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace jv {

// A per-list archive ("tasksInList-w": an archived array of "ListItems" records, each with its
// "identifier" and its "items") read one list at a time. One walk over the bytes, which builds
// nothing, finds where each list's record lies and how many tasks it holds; a list's items are
// decoded only when a widget shows that list. Decoding every list of the file at once costs
// several times the file's size in memory, for lists no widget shows.
//
// The file comes from another process: the walk checks the whole file is well-formed CBOR
// (lengths inside the data, nesting no deeper than the archives allow, nothing after the
// array) and a list record is decoded by the archive reader with its own checks.
namespace WidgetListFile {

struct Entry
{
    qsizetype begin = 0; // where the list's record starts in the file
    qsizetype end = 0;   // and where it ends
    int taskCount = 0;   // its items that are tasks (not events)
};
using Index = QHash<QString, Entry>;

// Where each list lies; none when the data is no such archive. Of two records of one list the
// last counts, as the whole file's reader takes it.
std::optional<Index> index(const QByteArray &data);

// The same walked over the file at `path` itself, a window of its bytes at a time (the file
// is not read into memory whole), opened as the container files' reader opens one: a regular
// file within their bound, no link followed.
struct FileIndex
{
    bool missing = false;       // there is no such file
    QString error;              // why it could not be opened; empty when it could
    QByteArray version;         // the version walked (`fileVersion`), when it could be opened
    std::optional<Index> index; // none when it is no such archive (or could not be read)
};
FileIndex indexFile(const QString &path);

// The bytes of one list's record: `entry`'s part of the file's content.
QByteArray recordBytes(const QByteArray &data, const Entry &entry);
// The same read from the file at `path`, only while it is still the version `version`
// (`fileVersion`) and a regular file; none otherwise.
std::optional<QByteArray> readRecordBytes(const QString &path, const Entry &entry,
                                          const QByteArray &version);
// What tells a version of a file from another: device, inode, size and time of change (the
// writers replace a file by renaming a new one over it: a new inode each time). Empty when
// there is no such file.
QByteArray fileVersion(const QString &path);

// What tells the bytes of one item's record from others: equal digests, equal bytes.
struct ItemDigest
{
    quint64 high = 0;
    quint64 low = 0;
    friend bool operator==(const ItemDigest &, const ItemDigest &) = default;
    friend size_t qHash(const ItemDigest &digest, size_t seed = 0)
    {
        return size_t(digest.low ^ digest.high) ^ seed;
    }
};

// Items as decoded from a list's record or an item array, each with the digest of its record's
// bytes: the application rewrites a file whole after one change, and a later version of it
// decodes only the items whose bytes are not among these.
struct DecodedItems
{
    QList<JVItem> items;
    QList<ItemDigest> digests; // one per item, in the same order
    qsizetype decoded = 0;     // how many of the items were decoded, not taken from before
};

// The items of one list's record, decoded one by one; none when the record or one of its
// items cannot be read. Equal texts of the decoded items share one copy. An item whose bytes
// are those of an item in `earlier` is that item, not decoded again.
std::optional<DecodedItems> decodeRecord(const QByteArray &record,
                                         const DecodedItems *earlier = nullptr);
// The same for an archived array of items ("tasks-w", "events"): the whole file's reader
// would hold every item's values at once, several times the file's size.
std::optional<DecodedItems> decodeArray(const QByteArray &data,
                                        const DecodedItems *earlier = nullptr);
// The items alone.
std::optional<QList<JVItem>> items(const QByteArray &record);
std::optional<QList<JVItem>> arrayItems(const QByteArray &data);

} // namespace WidgetListFile
} // namespace jv
