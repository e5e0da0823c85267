// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

#include <optional>

namespace jv {

// What the main window shows first, kept between runs in one file of the cache folder: the
// published tasks and the events of the shown window, as the last refresh of a run left them,
// so that the next start paints them before the calendar store is read. The store's own load
// follows and publishes what differs.
//
// The file is laid out to be read in place: a fixed header, fixed-size item records, one table
// of list entries (subtasks and tags), one table of integers and one table of UTF-16 texts that
// the records point into (a text used by many items, such as a list's title, is stored once).
// The header names a magic, a version, the store root with the device's zone, a digest of every
// folder and file of the store with its whole stamp, the newest change time among them, when the
// items were read, the day the events' window was centred on, and a checksum of everything after
// it.
//
// An image is used only when all of that holds now: one that is damaged (short, another magic or
// version, a wrong checksum, tables or texts out of range), of another store root or zone, of files
// that changed since (a stamp, a file added or removed), or of another day is not used. The image
// is written only when no file changed in the two seconds before the items were read: a file
// changed in place within the clock tick it was read in keeps its stamp.
class StartImage
{
public:
    static constexpr quint32 kVersion = 1;
    // A change this close before the reading of the items may not show in the stamps.
    static constexpr qint64 kStampMarginNs = 2'000'000'000;
    // An image larger than this is not read.
    static constexpr qint64 kMaxBytes = 512ll * 1024 * 1024;

    struct Contents
    {
        ItemArray tasks;
        ItemArray events;
        QDate day; // the day the window of the events was centred on
    };

    // The store's folders and files as one digest; none when the root cannot be read.
    struct StoreStamps
    {
        QByteArray digest;
        qint64 newestChangeNs = 0; // the newest status-change time among the files
    };
    static std::optional<StoreStamps> storeStamps(const QString &root);

    // CACHE/start-image-HASH, the hash taken from the root's path.
    static QString pathFor(const QString &root);

    // The image of `contents` read at `readNs` (nanoseconds since the epoch) from files that
    // had `stamps`.
    static QByteArray serialize(const QString &root, const StoreStamps &stamps, qint64 readNs,
                                const Contents &contents);
    // The contents when `data` is a whole image of this version for `root`, of files with
    // `digest`, made on `day`; nullopt with `why` otherwise.
    static std::optional<Contents> parse(QByteArrayView data, const QString &root,
                                         const QByteArray &digest, const QDate &day, QString *why);

    // Writes the image of `contents` unless a file changed within kStampMarginNs before
    // `readNs` or since; an older image that no longer stands is removed. False when nothing
    // was written, with `why`.
    static bool save(const QString &root, qint64 readNs, const Contents &contents, QString *why);
    // The image of the root's files as they are now, for `day`; nullopt with `why` (empty when
    // there is no image at all).
    static std::optional<Contents> load(const QString &root, const QDate &day, QString *why);
};

} // namespace jv
