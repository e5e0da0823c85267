#pragma once

#include "platform/calstore/StoreIndex.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace jv::calstore {

// The store's index kept on disk between runs, one file per store root in the cache folder:
// per item file that parsed its stamp, kinds and reminder records. Events are never recorded
// (they need the parsed document for their occurrences), so files with events are listed with
// their stamp, kinds and reminders only. A version number and a checksum guard the file; a file
// that is damaged, of another version or of another root is not used.
class IndexFile
{
public:
    static constexpr quint32 kVersion = 2;
    static constexpr int kChecksumSize = 32;

    // How much of each reminder record a reading decodes: all of it, or only what a listing
    // shows (identifiers, title, completed, due date; the rest left empty). Records read for a
    // listing are never written back.
    enum class Detail { Whole, Listing };

    // CACHE/calstore-index-HASH, the hash taken from the root's path.
    static QString pathFor(const QString &root);

    // Whether the store can take the file's recorded version as it stands (a file without
    // events that parsed).
    static bool records(const IndexedFilePtr &file);

    struct Entry
    {
        QString path;
        IndexedFilePtr file;
    };
    // Every file that parsed goes in (see above).
    static QByteArray serialize(const QString &root, const IndexState &state);
    static QByteArray serialize(const QString &root, const QList<Entry> &entries);
    // The recorded files, or nullopt with `why` when the data cannot be trusted. A file with
    // events comes with its reminders only.
    static std::optional<QList<Entry>> parse(const QByteArray &data, const QString &root,
                                             QString *why, Detail detail = Detail::Whole);

    // What guards the file against damage (not a cryptographic hash: the file is our own
    // cache, and a start must not spend its time hashing), kChecksumSize bytes.
    static QByteArray checksum(QByteArrayView data);

    // Reads and writes the root's index file; a failure is logged, never fatal. Records of files
    // changed within two seconds of the index's own writing are left out of a load, and so are
    // files with events unless `withEventFiles` (for readers that want only the reminders).
    static std::optional<QList<Entry>> load(const QString &root, bool withEventFiles = false,
                                            Detail detail = Detail::Whole);
    static void save(const QString &root, const IndexState &state);
    static void save(const QString &root, const QList<Entry> &entries);
};

} // namespace jv::calstore
