// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/AtomicFile.h"
#include "platform/calstore/ChunkedMap.h"
#include "platform/calstore/IcsCodec.h"
#include "platform/calstore/ShardedHash.h"
#include "platform/calstore/VdirLayout.h"

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace jv::calstore {

// One item file as the index knows it: the stamp of the bytes it was parsed from, what kinds of
// component the text holds, and the parsed records.
struct IndexedFile
{
    FileStamp stamp;
    VdirLayout::Kinds kinds;
    // Null when the file could not be read; `file->isValid()` false when it did not parse.
    std::shared_ptr<const IcsFile> file;
};
using IndexedFilePtr = std::shared_ptr<const IndexedFile>;

struct IndexedCollection
{
    ChunkedMap<QString, IndexedFilePtr> files; // by path: name order within the folder
    int reminderFiles = 0;                     // files that hold a VTODO
    int eventFiles = 0;                        // files that hold a VEVENT
    std::optional<EntityType> markedKind;      // the kind our hidden file gives it

    // The calendars the collection shows: the marked kind and every kind a file holds; a
    // collection with neither is a reminder list.
    VdirLayout::Kinds calendarKinds() const;
};

struct ItemLocation
{
    QString path;
    QString uid;
};

// One picture of the store's files. Published pictures are never changed; an update copies
// the picture and changes the copy. The large containers are sharded, so that the change of one
// file detaches a shard or a chunk of them, not every identifier and file of the store.
struct IndexState
{
    QList<VdirLayout::Account> accounts;           // with their collections, in listed order
    QHash<QString, IndexedCollection> collections; // by folder path
    // Per kind (EntityType as index): identifier -> where; UID -> the paths that hold it, in
    // path order (the first keeps the plain UID as its identifier).
    ShardedHash<QString, ItemLocation> items[2];
    ShardedHash<QString, QStringList> holders[2];
};
using IndexStatePtr = std::shared_ptr<const IndexState>;

// What changed in the index: item identifiers per kind, and whether accounts, collections, their
// metadata or their kinds did.
struct IndexChanges
{
    bool calendarsChanged = false;
    QSet<QString> items[2];

    bool isEmpty() const { return !calendarsChanged && items[0].isEmpty() && items[1].isEmpty(); }
    void merge(const IndexChanges &other);
};

// The live index of a vdir root: per collection a record per item file, the collections' kinds
// by counting, and identifiers by UID. Updates stat only the paths they are given (or every
// file, in a full pass, in parallel), parse only files whose stamp changed, and publish a new
// picture; readers take the current picture and never wait for a stat or a parse. Updates are
// serialised among themselves; every method may be called from any thread.
class StoreIndex
{
public:
    // `persistent`: the first load starts from the index file of the root (see IndexFile).
    StoreIndex(QString root, ReadOptions options, bool persistent = false);

    QString root() const { return m_root; }

    // The current picture; empty before the first full pass.
    IndexStatePtr state() const;
    bool isLoaded() const { return m_loaded.load(); }

    // Lists the accounts, collections and item files again, stats every file and parses those
    // whose stamp changed. The first pass reads everything.
    void rescan();
    // Runs the first full pass unless one has run: from the index file when there is a good
    // one (then only files whose stamp differs are parsed), else by reading every file.
    void ensureLoaded();
    // Writes the index file of the root (when persistent).
    void save() const;
    // The first load found an index file that records exactly what it found on disk.
    bool loadedFromCurrentFile() const { return m_loadedFromCurrentFile.load(); }
    // Reads the accounts, collections and their metadata again; collections that appeared are
    // read whole, those that went are dropped.
    void refreshLayout();
    // Stats these item files and parses those that changed, appeared or went.
    void refreshFiles(const QSet<QString> &paths);
    // Reads the metadata and our marks of these collections again.
    void refreshMetadata(const QSet<QString> &collections);
    // Lists these collections' files again (after files were moved out by us).
    void refreshCollectionFiles(const QSet<QString> &collections);

    // Our own writes: the new version is taken as it is, without reading it back.
    void fileWritten(const QString &path, const FileStamp &stamp, const QByteArray &data,
                     std::shared_ptr<const IcsFile> parsed);
    void fileRemoved(const QString &path);

    // The changes made since the last call.
    IndexChanges takeChanges();

    // Parses bytes that are not on disk yet (a staged change); logs nothing.
    std::shared_ptr<const IcsFile> parseBytes(const QByteArray &bytes, const QString &path) const;

    // How many files have been read and parsed so far (a measure for tests and benchmarks).
    quint64 parseCount() const { return m_parseCount.load(); }

    // The identifier of the item with `uid` in `path`, given the paths that hold that UID.
    static QString identifierFor(const QString &root, const QString &uid, const QString &path,
                                 const QStringList &holders);
    // The paths, sorted, of each UID that more than one of `count` items holds: the holders
    // `identifierFor` takes. `uidAt` and `pathAt` give an item's UID and file.
    static QHash<QString, QStringList>
    pathsOfRepeatedUids(qsizetype count, const std::function<const QString &(qsizetype)> &uidAt,
                        const std::function<const QString &(qsizetype)> &pathAt);

private:
    struct FileUpdate
    {
        QString path;
        IndexedFilePtr file; // null: the file is gone
    };

    void rescanLocked();
    // The first full pass: the index file (when persistent) decoded while every file is
    // stat'ed, the files it does not record as they are now read, the picture built at once.
    void loadFirst();
    // The accounts and collections on disk now; our leftover temporary files are removed once.
    QList<VdirLayout::Account> readAccounts();
    IndexedFilePtr readAndParse(const QString &path, const FileStamp &statStamp);
    // Stats `paths` (known: their current records) and parses the changed ones.
    QList<FileUpdate> statAndParse(const QStringList &paths, const IndexState &current);
    // Which UIDs (per kind) and paths an update touched: what changesSince must report.
    struct Touched
    {
        QSet<QString> uids[2];
        QSet<QString> paths;
    };
    void applyFile(IndexState &state, const QString &path, IndexedFilePtr file,
                   IndexChanges &changes, Touched &touched) const;
    // Adds the identifiers of touched items whose identifier or file changed.
    void reportItems(const IndexState &before, IndexState &after, const Touched &touched,
                     IndexChanges &changes) const;
    void applyUpdates(IndexState &next, const QList<FileUpdate> &updates, IndexChanges &changes,
                      Touched &touched) const;
    void applyLayout(IndexState &state, QList<VdirLayout::Account> accounts, IndexChanges &changes,
                     Touched &touched, QStringList *newCollections) const;
    void publish(IndexState &&state, const IndexChanges &changes);
    void removeStaleTemporaryFiles(const QList<VdirLayout::Account> &accounts);

    QString m_root;
    ReadOptions m_options;
    bool m_persistent = false;
    QMutex m_updateMutex; // serialises updates; held across stats and parses, never by readers
    mutable QMutex m_stateMutex; // guards the two fields below, only for a pointer swap or a take
    IndexStatePtr m_state;
    IndexChanges m_changes;
    QSet<QString> m_cleanedFolders; // (update mutex) leftover temporary files removed once
    std::atomic<bool> m_loaded{false};
    std::atomic<bool> m_loadedFromCurrentFile{false};
    std::atomic<quint64> m_parseCount{0};
};

} // namespace jv::calstore
