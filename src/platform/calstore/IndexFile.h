// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/StoreIndex.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace jv::calstore {

// File times have the granularity of the kernel's clock tick: a file changed in place within the
// tick it was read in keeps its stamp. What was read of a file changed this shortly before a
// kept record (the index, the kept occurrences) was written is not trusted; the file is read
// again.
inline constexpr qint64 kRacyWindowNs = 2'000'000'000;

// The store's index kept on disk between runs, one file per store root in the cache folder:
// per item file that parsed its stamp, kinds, reminder records and, for files with events, the
// event records and what their occurrences are expanded from. Event times depend on the zone
// data, the device's zone and the user's addresses (attendees that are the user), so the
// events of a file are used only under the same reading key (see readingKey); a file whose
// times use a zone defined in the file itself is recorded without its events. A version number
// and a checksum guard the file; a file that is damaged, of another version or of another root
// is not used.
class IndexFile
{
public:
    static constexpr quint32 kVersion = 5;
    static constexpr int kChecksumSize = 32;

    // What a reading decodes: every record; only what a listing of reminders shows of each
    // reminder (identifiers, title, completed, due date; the rest left empty) and no events; or
    // the events alone, with the series they expand from (no reminder records: an entry is
    // whole when its events are). Records read for a listing are never written back.
    enum class Detail { Whole, Listing, Events };

    // CACHE/calstore-index-HASH, the hash taken from the root's path.
    static QString pathFor(const QString &root);

    // Whether the store can take the file's recorded version as it stands: a file that parsed,
    // with its events when it has any.
    static bool records(const IndexedFilePtr &file);

    // What the recorded event times were read under: the zone data's version, the device's
    // zone and the user's addresses in `options`.
    static QByteArray readingKey(const ReadOptions &options);

    struct Entry
    {
        QString path;
        IndexedFilePtr file;
        // The file's records are all there: false for a file with events recorded without
        // them, or read under another reading key (then `file` holds its reminders only).
        bool whole = true;
    };
    // The entries of each folder (a path up to its last "/"), each folder's in path order:
    // indexes into `entries`. A store writes them folder after folder, each in path order, but
    // any order is taken.
    static QHash<QString, QList<qsizetype>> byFolder(const QList<Entry> &entries);

    // Every file that parsed goes in (see above); `options`: what the files were read with.
    static QByteArray serialize(const QString &root, const IndexState &state,
                                const ReadOptions &options = {});
    static QByteArray serialize(const QString &root, const QList<Entry> &entries,
                                const ReadOptions &options = {});
    // The recorded files, or nullopt with `why` when the data cannot be trusted. A file's
    // events come with it when they were recorded under the reading key of `options` (and the
    // detail is not Listing); else the entry is not whole.
    static std::optional<QList<Entry>> parse(const QByteArray &data, const QString &root,
                                             QString *why, Detail detail = Detail::Whole,
                                             const ReadOptions &options = {});

    // One file of an index written over a stored one: a record read now (`file`), or, with a
    // null `file`, the record the stored index holds of `path` with `stamp`, taken as it is
    // stored (a reader that decoded only part of it has no whole record to write).
    struct Update
    {
        QString path;
        IndexedFilePtr file;
        FileStamp stamp;
    };
    // The index of `files` in their order, made from the `stored` one by copying the kept
    // records' bytes and encoding only the records read now: one changed file costs about what
    // one file costs, not a decoding and encoding of every record. A kept record that `stored`
    // does not hold with that stamp, or holds with a file time from `trustedBefore` on, is left
    // out (a later reading parses its file). Nullopt when `stored` is not an index of `root`
    // under the reading key of `options`, or is damaged.
    static std::optional<QByteArray> serializeOver(const QByteArray &stored, const QString &root,
                                                   const QList<Update> &files, qint64 trustedBefore,
                                                   const ReadOptions &options = {});

    // The changes to a stored index kept beside it, so that a reading that found a few files
    // changed writes what one file costs instead of the whole index: the records of the files
    // read since the index was written, and the paths whose stored records no longer stand (files
    // gone, or changed and not recorded). A journal names the index it applies to by that
    // index's checksum, and is written whole each time (a new file renamed over the old one);
    // one that names another index, or is damaged, is not used: the index alone then stands.
    struct Journal
    {
        QList<Entry> records;
        QStringList dropped;
    };
    // CACHE/calstore-index-HASH.journal
    static QString journalPathFor(const QString &root);
    // CACHE/calstore-index-HASH.occurrences: the store's expanded occurrences (OccurrenceCache)
    static QString occurrencesPathFor(const QString &root);
    // The journal `data` of the index `index` (the data of its file), or nullopt with `why` when
    // it cannot be trusted; its records are decoded as parse() decodes the index's.
    static std::optional<Journal> parseJournal(const QByteArray &data, const QByteArray &index,
                                               const QString &root, QString *why,
                                               Detail detail = Detail::Whole,
                                               const ReadOptions &options = {});
    // The entries of an index with its journal laid over them: the records of the paths the
    // journal names are replaced or dropped, and the journal's other records follow.
    static void applyJournal(QList<Entry> &entries, Journal journal);
    // The journal that makes `stored`, with its current `journal` (empty: none), record `files`
    // as serializeOver() would: the stored records that still stand are not repeated, and a
    // record of the current journal that stands is copied as it is. A record of `stored` is
    // trusted when its file time is before `trustedBefore`, one of `journal` before
    // `journalTrustedBefore`. A current journal that is not one of `stored` counts as none.
    // Nullopt as for serializeOver().
    static std::optional<QByteArray>
    serializeJournal(const QByteArray &stored, const QByteArray &journal, const QString &root,
                     const QList<Update> &files, qint64 trustedBefore, qint64 journalTrustedBefore,
                     const ReadOptions &options = {});
    // serializeOver() of `stored` with its `journal` laid over it.
    static std::optional<QByteArray> serializeOver(const QByteArray &stored,
                                                   const QByteArray &journal, const QString &root,
                                                   const QList<Update> &files, qint64 trustedBefore,
                                                   qint64 journalTrustedBefore,
                                                   const ReadOptions &options = {});
    // A journal larger than this is folded into the index at the next update.
    static constexpr qsizetype kJournalMaxBytes = 256 * 1024;

    // What guards the file against damage (not a cryptographic hash: the file is our own
    // cache, and a start must not spend its time hashing), kChecksumSize bytes.
    static QByteArray checksum(QByteArrayView data);

    // Reads and writes the root's index file; a failure is logged, never fatal. A load lays the
    // index's journal over it. Records of files changed within two seconds of the writing of the
    // index (or of the journal that holds them) are left out of a load, and so are entries that
    // are not whole unless `withPartialFiles` (for readers that want only the reminders). A
    // whole save removes the journal.
    static std::optional<QList<Entry>> load(const QString &root, bool withPartialFiles = false,
                                            Detail detail = Detail::Whole,
                                            const ReadOptions &options = {});
    static void save(const QString &root, const IndexState &state, const ReadOptions &options = {});
    static void save(const QString &root, const QList<Entry> &entries,
                     const ReadOptions &options = {});

    // Brings the root's index on disk to `files`: by writing its journal (serializeJournal), or,
    // when the journal would grow past kJournalMaxBytes, by writing the index over the one on
    // disk with its journal folded in (serializeOver) and removing the journal. Files changed
    // within two seconds of the writing of what records them are not kept. False, writing
    // nothing, when there is no index on disk that can be taken: the caller then writes a whole
    // one.
    static bool update(const QString &root, const QList<Update> &files,
                       const ReadOptions &options = {});
    // The same over `stored`, the index file as the caller read it moments before (AtomicFile),
    // for a caller that read it whole already.
    static bool update(const QString &root, const QList<Update> &files, const FileContent &stored,
                       const ReadOptions &options = {});

    // Whether `data` begins as an index file of `root` written under the reading key of
    // `options` (its magic, version, root and key; the checksum is not looked at).
    static bool isIndexOf(QByteArrayView data, const QString &root,
                          const ReadOptions &options = {});
    // Brings the journal of the index closed by the checksum `index` to `files` without reading
    // the index, for a reader that found that index intact, of `root` and under the reading key
    // of `options`, and that knows which files it records as they are (the updates without a
    // record, trusted as the index records them): the records of the files read now go in, the
    // current journal's records that still stand are copied, and the paths of `gone` (files the
    // index may record that are no longer there as recorded; those the updates record are
    // not dropped), of the files read now that cannot be recorded
    // and of the current journal's records that no longer stand are dropped. An index record of
    // a file that went otherwise stays until the journal is folded in; every reading checks a
    // record's stamp against its file, so it never stands for another file. False, writing
    // nothing, when the journal would grow past kJournalMaxBytes (update() then folds it in).
    static bool updateJournal(const QString &root, const QList<Update> &files, QByteArrayView index,
                              const QStringList &gone, const ReadOptions &options = {});

    // Puts `data` in place of the cache file at `path` (its folder made when missing) as one
    // whole version, or says why not in `error`.
    static bool replaceCacheFile(const QString &path, const QByteArray &data, QString *error);
};

} // namespace jv::calstore
