// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/AtomicFile.h"
#include "platform/calstore/VdirLayout.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace jv::calstore {

// The output of one listing kept between runs with what it was made from: a listing whose
// store looks exactly as it did then prints what it printed, without reading a record.
//
// `key` says what was listed and under what (the root, the command and its window, the zone
// data, the device's zone, the program itself); `folderDigests` describes the collection
// folders in their order, each by a checksum of its path and of every item file in it with its
// whole stamp, in the order the folder lists them, as `FilesWriter` puts them (StoreListing
// takes it of the files in parts, side by side, and then of the path and the parts' checksums).
// An image is used only
// when both are what the new listing finds, and when no file was changed in the two seconds
// before the listing that made it began (a file changed in place within the clock tick it was
// read in keeps its stamp). A damaged image, or one of another version, is not used.
struct ListingImage
{
    static constexpr quint32 kVersion = 2;

    QByteArray key;
    QByteArray folderDigests; // IndexFile::kChecksumSize bytes for each folder
    // The newest modification time among the files, and the time the listing that made the
    // image began (both nanoseconds since the epoch).
    qint64 newestFileNs = 0;
    qint64 listedNs = 0;
    // What the listing said on stderr about files it could not read, one line each.
    QStringList warnings;
    // What it printed. In a parsed image, a view of the data parsed, which the image holds.
    QByteArray output;

    // Whether the image may stand for a listing that found `key` and folders of `digests`.
    bool standsFor(const QByteArray &currentKey, const QByteArray &digests) const;

    QByteArray serialize() const;
    // nullopt when the data is not a whole image of this version.
    static std::optional<ListingImage> parse(QByteArray data);

    // Where the image of the listings of `kind` ("reminders", "events") of a root is kept.
    static QString pathFor(const QString &root, const QString &kind);
    // Reading and writing never fail loudly: an image that cannot be read is made again, one
    // that cannot be written is logged.
    static std::optional<ListingImage> load(const QString &path);
    void save(const QString &path) const;

private:
    QByteArray m_parsed; // what `output` is a view of
};

// The formatted lines of the reminders listing, per item file, kept between runs beside the
// index: a listing that finds most files as they were takes their lines from here and reads and
// formats only the other files, without decoding the index. Each file is kept with its whole
// stamp, the kinds its content holds (which decide whether its collection lists reminders) and
// its reminders' lines in their order, each line with the reminder's UID and written with the
// UID as its identifier (a UID found in more than one file gets another identifier, made anew
// by each listing). Only files that parsed and were last modified more than two seconds before
// the listing that kept them began are kept (a file changed in place within the clock tick it
// was read in keeps its stamp), as the index trusts its records.
//
// `key` says what the lines were formatted under (the root, the zone data, the device's zone,
// the locale, the program); `index` is the checksum that closes the index file the listing left
// behind: the lines stand only beside that same index, intact, so that a listing that uses them
// brings that index up to date by copying the records it holds. A damaged file, or one of
// another version, is not used; the file is read only when it is a regular file (never through
// a link) of a bounded size.
struct KeptLines
{
    static constexpr quint32 kVersion = 1;

    struct Line
    {
        QByteArrayView uid;  // UTF-8
        QByteArrayView text; // the whole line, its newline included
    };
    struct File
    {
        QByteArrayView path; // UTF-8
        FileStamp stamp;
        VdirLayout::Kinds kinds;
        qsizetype firstLine = 0; // into `lines`
        qsizetype lineCount = 0;
    };
    QByteArray key;
    QByteArray index;
    QList<File> files;
    QList<Line> lines;

    QByteArray serialize() const;
    // nullopt when the data is not a whole file of this version. The views point into the data,
    // which the result holds.
    static std::optional<KeptLines> parse(QByteArray data);

    static QString pathFor(const QString &root);
    static std::optional<KeptLines> load(const QString &path);
    void save(const QString &path) const { write(path, serialize()); }
    // Puts `index` (kChecksumSize bytes) in place of the index that the serialized `data` names,
    // and seals the data again.
    static void setIndex(QByteArray &data, QByteArrayView index);
    static void write(const QString &path, const QByteArray &data);

    // The checksum that closes the root's index file, read without following a link; empty when
    // there is no such file.
    static QByteArray indexChecksum(const QString &root);
    // The same of an index file's data; empty when the rest of the data does not match it.
    static QByteArray intactChecksum(QByteArrayView index);
    // The same of the root's index file, read in place (mapped, not copied) without following
    // a link, and whether it is an index of `root` under the reading key of a listing (one that
    // IndexFile::updateJournal may bring up to date); empty when there is no such file or it is
    // not intact.
    static QByteArray intactIndexChecksum(const QString &root, bool *ofThisReading);
    // How many files a listing may find otherwise than its kept lines have them (changed, added
    // or gone) and still leave the lines as they are: the next listing reads those files again,
    // which costs less than writing every file's lines anew.
    static constexpr qsizetype kStaleFiles = 64;
    // A file larger than this is not read.
    static constexpr qint64 kMaxBytes = 512 * 1024 * 1024;

    // Appends `identifier` as the first field of a listing line (tabs and line breaks become
    // spaces) with the TAB after it, encoded as the listing encodes its lines.
    static void appendIdentifier(QByteArray &out, QStringView identifier);

private:
    QByteArray m_parsed;
};

// Puts the item files of a listing one after another in the form ListingImage::filesDigest is
// taken of: each folder's path, then its files' names and stamps, every field marked and with
// its length first.
class FilesWriter
{
public:
    void folder(QByteArrayView path);
    void file(QByteArrayView name, const FileStamp &stamp);
    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

} // namespace jv::calstore
