// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "itemstore/ContainerFiles.h"
#include "platform/AtomicFile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <atomic>
#include <optional>
#include <utility>

namespace jv {

// Writes the container files from snapshots that the main thread hands over; runs on one
// worker at a time (the store's file queue), never on the main thread.
//
// Only what changed is written. Beside each file it keeps a record table (".NAME.records":
// the file's stamp and, per item record, a digest of the item's fields and where its bytes
// are), also across runs. A file whose items are all the same as in the table is not written
// at all; otherwise the records of unchanged items are copied from the file as it is and only
// changed items are encoded. A file another program replaced since (its stamp differs from the
// table's) is encoded whole. Every file is replaced atomically (AtomicFile): a reader, or a
// program killed in the middle of a write, leaves the old or the new content, never a part.
class ContainerFileWriter
{
public:
    // One file's content: an item array, or a list map (list identifier to items).
    struct File
    {
        QString name;
        std::optional<ItemArray> items;
        std::optional<ContainerFiles::ItemsByList> lists;
    };

    // What the last write did, for tests and the log.
    struct Stats
    {
        int filesWritten = 0;
        int filesUnchanged = 0;
        qsizetype recordsEncoded = 0;
        qsizetype recordsCopied = 0;
        // Each file that now holds the content it was handed (written, or found unchanged),
        // with its stamp as this write left it.
        QList<std::pair<QString, FileStamp>> stamps;
    };

    // Writes the files into `folder` (which must exist) in the given order. Stops before the
    // next record once `cancel` is set; the files not written by then keep their old content.
    // Returns false when it stopped early. A file that could not be written is reported and
    // the next one is still written.
    bool write(const QString &folder, const QList<File> &files,
               const std::atomic_bool *cancel = nullptr);

    const Stats &lastStats() const { return m_stats; }

    // The digest of an item's fields: equal digests, equal archive records.
    struct Digest
    {
        quint64 high = 0;
        quint64 low = 0;
        friend bool operator==(const Digest &, const Digest &) = default;
        friend size_t qHash(const Digest &digest, size_t seed = 0)
        {
            return size_t(digest.low) ^ seed;
        }
    };
    static Digest digest(const JVItem &item);
    // What the digest is taken over: every field of the item, each told apart by its size,
    // appended to `data`.
    static void appendFields(const JVItem &item, QByteArray &data);

    // The record table's name for a container file.
    static QString recordsName(const QString &name);

private:
    struct Record
    {
        Digest digest{};
        qint64 offset = 0;
        qint64 length = 0;
    };
    struct Segment
    {
        QString key; // the list identifier; empty in an item array
        QList<Record> records;
    };
    struct Layout
    {
        bool isMap = false;
        FileStamp stamp;
        QList<Segment> segments;
    };

    static QByteArray serializeTable(const Layout &layout);
    std::optional<Layout> knownLayout(const QString &folder, const QString &name);
    bool writeFile(const QString &folder, const File &file, const std::atomic_bool *cancel);

    QHash<QString, Layout> m_layouts; // by file path, during one write: as written or read
    Stats m_stats;
};

} // namespace jv
