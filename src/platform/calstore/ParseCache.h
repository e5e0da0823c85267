#pragma once

#include "platform/AtomicFile.h"
#include "platform/calstore/IcsCodec.h"
#include "platform/calstore/VdirLayout.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

class QThreadPool;

namespace jv::calstore {

// Parsed .ics files by path, each kept with the stamp (modification and status-change time,
// size, inode) of the bytes it was parsed from. A refetch stats every file and parses again
// only those whose stamp changed; a cold read parses many files in parallel. Problems found
// while reading or parsing are logged once per version of a file. Safe to use from several
// threads.
class ParseCache
{
public:
    struct Entry
    {
        FileStamp stamp;
        // Null when the file could not be read; `file->isValid()` false when it did not parse.
        std::shared_ptr<const IcsFile> file;
        VdirLayout::Kinds kinds;
    };
    using EntryPtr = std::shared_ptr<const Entry>;

    explicit ParseCache(ReadOptions options = {});

    // The entries of `paths`, in the same order; a path that is no regular file any more gives
    // a null entry.
    QList<EntryPtr> load(const QStringList &paths);

    // The entry last loaded for `path` (not compared with the disk again).
    EntryPtr cached(const QString &path) const;

    // Which components a file holds, from its text (without parsing); cached per version.
    VdirLayout::Kinds kinds(const QString &path);

    // Forgets files of `folders` that are not in `keep` any more (deleted or renamed).
    void prune(const QSet<QString> &folders, const QSet<QString> &keep);
    void clear();

    const ReadOptions &options() const { return m_options; }

    // How many files have been read and parsed so far (a measure for tests and benchmarks).
    quint64 parseCount() const { return m_parseCount.load(); }

    // Records a file we just wrote ourselves, so that it is not parsed again.
    void remember(const QString &path, const FileStamp &stamp, const QByteArray &data,
                  std::shared_ptr<const IcsFile> file);

    // Parses bytes that are not on disk yet (a staged change); logs nothing.
    std::shared_ptr<const IcsFile> parseBytes(const QByteArray &bytes, const QString &path) const;

private:
    EntryPtr readAndParse(const QString &path, const FileStamp &statStamp);

    ReadOptions m_options;
    mutable QMutex m_mutex;
    QHash<QString, EntryPtr> m_entries;
    QHash<QString, std::pair<FileStamp, VdirLayout::Kinds>> m_kinds;
    std::atomic<quint64> m_parseCount{0};
};

} // namespace jv::calstore
