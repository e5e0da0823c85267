// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace jv {

// One version of a file on disk. Two stamps are equal when the file was neither replaced nor
// written in between (within the file system's time resolution).
struct FileStamp
{
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    qint64 size = 0;
    quint64 inode = 0;
    quint64 device = 0;

    // The stamp of a regular file; nullopt when there is none at that path.
    static std::optional<FileStamp> of(const QString &path);
    // The same for `name` in the folder open as `folderDescriptor` (no path to resolve).
    static std::optional<FileStamp> of(int folderDescriptor, const char *name);

    // The conflict rule: same inode, modification time and size. The status-change time is
    // left out so that a chmod or a hard link by another program is no conflict.
    bool sameVersion(const FileStamp &other) const
    {
        return inode == other.inode && device == other.device && modifiedNs == other.modifiedNs &&
               size == other.size;
    }
    bool operator==(const FileStamp &) const = default;
};

struct FileContent
{
    QByteArray data;
    FileStamp stamp;
};

struct FileResult
{
    enum class Error { None, Conflict, ReadOnly, DiskFull, Missing, Other };

    Error error = Error::None;
    QString description;
    // After a successful write: the stamp of the new file.
    std::optional<FileStamp> written;

    bool ok() const { return error == Error::None; }
    static FileResult success() { return {}; }
    static FileResult failure(Error error, QString description)
    {
        return {error, std::move(description), std::nullopt};
    }
};

// Reads and replaces single files the way other vdir clients expect: a new version is written
// to a fresh hidden file in the same folder (created exclusively, so that two writers never
// share one), flushed to disk and renamed over the old one, and the folder is flushed so that
// the rename survives a crash. A reader never sees a torn file.
class AtomicFile
{
public:
    // Files larger than this are not read (a calendar item is a few kilobytes).
    static constexpr qint64 kMaxReadSize = 64 * 1024 * 1024;
    // The program's own files that grow with the store (the store's index and its journal, the
    // container files' record tables and the container files a write copies records from) take
    // about 500 bytes per task: they are read up to this bound, past two million tasks.
    static constexpr qint64 kMaxCacheReadSize = 1024LL * 1024 * 1024;

    // Reads the file; the stamp is taken from the same open file, so it describes exactly the
    // bytes returned.
    static std::optional<FileContent> read(const QString &path, QString *error = nullptr);
    // The same for a file the program wrote itself and that grows with the store, up to
    // kMaxCacheReadSize; a link at `path` is not followed, a FIFO or device is not read.
    static std::optional<FileContent> readOwnFile(const QString &path, QString *error = nullptr);

    // Tests only: the two bounds in place of kMaxReadSize and kMaxCacheReadSize, so that a
    // small file stands for a large one; nullopt puts the constants back.
    struct ReadBounds
    {
        qint64 read = kMaxReadSize;
        qint64 ownFile = kMaxCacheReadSize;
    };
    static void setReadBoundsForTests(std::optional<ReadBounds> bounds);

    // Writes `data` to `path`. `expected` is the version the new content was made from: the
    // file is replaced only when it is still that version (otherwise Conflict and nothing is
    // touched); the replacement swaps the two files in one step and puts back a file that is
    // not that version, so even a rename by another program right before it is never lost.
    // Without `expected` the file must not exist yet. A replaced file keeps its permission
    // bits.
    static FileResult write(const QString &path, const QByteArray &data,
                            const std::optional<FileStamp> &expected);

    // Tests only: `hook` runs with the path in `write` between the last check of the file and
    // its replacement, where another program's rename of its own version may come in. An empty
    // one ends it.
    static void setBeforeReplace(std::function<void(const QString &path)> hook);

    // Creates the file or replaces the regular file at `path` whatever version it holds, for
    // the files of a folder that other programs and computers write too (the sync folder, the
    // app-group folder, the attachments). Nothing found at `path` is ever opened: the new
    // content goes to a fresh temporary file in the folder of `path` itself, created
    // exclusively and never through a link, flushed and renamed over `path`. A link, a FIFO, a
    // device or a folder found where the file belongs is left as it is, told once in the log,
    // and the write fails (Error::Other). With `inside` (a folder above `path`), every folder
    // between `inside` and the file must be a real folder too, never a link.
    static FileResult replace(const QString &path, const QByteArray &data,
                              const QString &inside = {});
    // The same with the bytes of the regular file `source`, read without following a link and
    // without waiting on a FIFO.
    static FileResult replaceWithCopy(const QString &path, const QString &source,
                                      const QString &inside = {});

    // Deletes the file when it is still the `expected` version; a file that is already gone
    // counts as removed.
    static FileResult remove(const QString &path, const FileStamp &expected);

    // Removes temporary files in `folder` that a crashed writer left behind (never one that a
    // live writer holds); returns how many.
    static int removeStaleTemporaryFiles(const QString &folder);

    // Temporary files are ".jorvane-RANDOM.tmp": hidden, and not ".ics", so other vdir
    // clients ignore them.
    static inline const QString kTemporaryPrefix = QStringLiteral(".jorvane-");
    static inline const QString kTemporarySuffix = QStringLiteral(".tmp");

    // Flushes a folder's entries (after a rename, create or delete inside it).
    static bool syncFolder(const QString &folder);
};

} // namespace jv
