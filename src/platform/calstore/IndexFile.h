#pragma once

#include "platform/calstore/StoreIndex.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace jv::calstore {

// The store's index kept on disk between runs, one file per store root in the cache folder:
// per reminder file its stamp, kinds and parsed records (files with events, and files that did
// not parse, are left out and parsed at start). A version number and a checksum guard it; a
// file that is damaged, of another version or of another root is not used.
class IndexFile
{
public:
    static constexpr quint32 kVersion = 1;

    // CACHE/calstore-index-HASH, the hash taken from the root's path.
    static QString pathFor(const QString &root);

    static QByteArray serialize(const QString &root, const IndexState &state);
    // Whether the file's records go into the index file.
    static bool records(const IndexedFilePtr &file);

    struct Entry
    {
        QString path;
        IndexedFilePtr file;
    };
    // The recorded files, or nullopt with `why` when the data cannot be trusted.
    static std::optional<QList<Entry>> parse(const QByteArray &data, const QString &root,
                                             QString *why);

    // Reads and writes the root's index file; a failure is logged, never fatal. Records of files
    // changed within two seconds of the index's own writing are left out of a load.
    static std::optional<QList<Entry>> load(const QString &root);
    static void save(const QString &root, const IndexState &state);
};

} // namespace jv::calstore
