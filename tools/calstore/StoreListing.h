// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ListingImage.h"

#include "platform/calstore/IndexFile.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <memory>

namespace jv::calstore {

struct ListedReminder
{
    QString identifier;
    const Reminder *record; // kept by the listing; null when its line was kept (KeptLines)
    // The kept line, written with the UID for the identifier; `asKept` when the identifier is
    // the UID.
    QByteArrayView keptLine = {};
    bool asKept = false;
};

// An event series with the store's identifier of it, and the file it was read from (which
// holds what the series expands from).
struct ListedSeries
{
    // Kept by the listing, with calendarItemIdentifier as the store gives it (no calendar
    // identifier).
    const Event *record;
    std::shared_ptr<const IcsFile> file;
};

// The reminders or the event series of a store for a one-shot listing, read the way a store
// connection reads them but without one: the index kept between runs supplies the records of
// every file whose stamp is unchanged, and only the other files are read and parsed. The lists
// are what the store's own queries go through (same order, same identifiers). A reminder taken
// from the index holds only what a listing shows (identifiers, title, completed, due date); a
// series is whole.
//
// With a `command` (what is listed, with its arguments) the listing keeps its output in an image
// (ListingImage): a listing of the same command that finds the store as it was takes the output
// from there and reads no record. A listing of reminders also keeps each file's lines
// (KeptLines): one that finds a few files changed takes the other files' lines from there,
// without decoding the index, and parses only the files changed.
class StoreListing
{
public:
    // Reads the items of `kind` of the store at `root`, a clean absolute path
    // (CalendarStore::rootPath()).
    StoreListing(QString root, EntityType kind, QByteArray command = {});

    // False when the root could not be read.
    bool ok() const { return m_ok; }
    // The output that the last listing of the command passed to save(), when the store is as
    // that listing found it (and the lists below are empty); else null.
    const QByteArray *keptOutput() const { return m_kept ? &m_kept->output : nullptr; }
    // After the output: saveIndex(), and the image of this listing with its `output`. For a
    // listing of reminders, `tails` holds for each reminder with a record what its line says
    // after the identifier and its TAB (to the newline, included), encoded: the lines kept for
    // the next listing.
    void save(QByteArray output, const QList<QByteArray> &tails = {}) const;
    // The items of the kind read; the other list is empty.
    const QList<ListedReminder> &reminders() const { return m_reminders; }
    const QList<ListedSeries> &series() const { return m_series; }
    // Waits for the index to be written, which a reading that parsed files the index did not
    // record, or found recorded files gone, starts as soon as it knows its files (while the
    // listing is formatted and printed): the next listing then reads nothing.
    void saveIndex() const;

private:
    struct FileJob;
    // What the reading found, kept with the listing (a listing that is never freed costs
    // nothing to free).
    struct Reading;
    // One collection folder while it is listed: its item files' names first, their stamps
    // after (the stat calls of all folders run side by side, in parts of the same size).
    struct Folder;
    static void readNames(Folder &folder);
    // Stats the folder's names from `begin` to `end`; with `described`, puts there the checksum
    // of them with their stamps (as FilesWriter puts them).
    static void statNames(Folder &folder, qsizetype begin, qsizetype end, QByteArray *described);
    // Writes the folder's files in path order from `jobs` on, each with the index's record of
    // its path; the paths the index does not record are views of `paths`, which this fills.
    static void fillJobs(Folder &folder, qsizetype collection, const Reading &reading,
                         FileJob *jobs, QString &paths);
    // Writes the index of the files of `reading` (its journal, or a whole index).
    static void writeIndex(const QString &root, const Reading &reading);

    QString m_root;
    EntityType m_kind;
    std::shared_ptr<Reading> m_reading;
    QList<ListedReminder> m_reminders;
    QList<ListedSeries> m_series;
    bool m_ok = false;
    mutable QFuture<void> m_indexWritten;
    qint64 m_listedNs = 0; // when the listing began
    QString m_imagePath;   // empty: no image
    QByteArray m_imageKey;
    QByteArray m_folderDigests;
    std::optional<ListingImage> m_kept;
    QString m_linesPath;         // empty: no kept lines
    bool m_linesCurrent = false; // the kept lines read are those this listing would keep
    void saveImage(QByteArray output) const;
    // The kept lines of this listing (KeptLines::serialize), but for the index they stand beside;
    // empty when there are none to write.
    QByteArray makeLines(const QList<QByteArray> &tails) const;
};

} // namespace jv::calstore
