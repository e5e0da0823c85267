// SPDX-License-Identifier: GPL-3.0-or-later

#include "sync/SyncFolderWatcher.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <algorithm>

namespace jv {

namespace {

// The folders under the root that hold synced files, with how deep the scan goes in each.
struct WatchedFolder
{
    const char *path;
    // Folder levels still to be listed. With 4, "Documents/a/b/c/x" is the deepest kind of entry
    // seen; if x is a folder it is recorded, but its contents are not read.
    int depth;
};
constexpr WatchedFolder kWatched[] = {
    {"Documents", 4},
    {".trigger", 4},
};

} // namespace

// The timer is the one path from notices to rescan(): the watcher's signals start it, and rescan()
// starts it again itself while files are pending.
SyncFolderWatcher::SyncFolderWatcher(QObject *parent)
    : QObject(parent)
{
    m_batch.setSingleShot(true);
    m_batch.setInterval(1000);
    connect(&m_batch, &QTimer::timeout, this, &SyncFolderWatcher::rescan);
}

// m_watcher is a child of this object, so QObject deletes it if stop() was not called.
SyncFolderWatcher::~SyncFolderWatcher() = default;

void SyncFolderWatcher::setBatchInterval(int milliseconds)
{
    m_batch.setInterval(milliseconds);
}

bool SyncFolderWatcher::isOwnTemporaryName(const QString &name)
{
    return name.startsWith(QLatin1String(".jorvane-")) && name.endsWith(QLatin1String(".tmp"));
}

// Endings are compared without regard to case, beginnings exactly: "lists.plist.PART" is arriving,
// and so is ".syncthing.lists.plist.tmp".
bool SyncFolderWatcher::isArrivingName(const QString &name)
{
    static const char *const suffixes[] = {".part",       ".tmp",      ".partial",
                                           ".crdownload", ".download", "~"};
    static const char *const prefixes[] = {".~", ".syncthing.", "~$", ".#", ".sync-"};
    for (const char *suffix : suffixes)
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    for (const char *prefix : prefixes)
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

// The path serves for its name only; the time comes from the caller's snapshot. A ".part" file
// last written six minutes ago is 360000 ms old, past the limit of 300000, and no longer holds the
// gate shut.
bool SyncFolderWatcher::isStillArriving(const QString &path, qint64 modifiedMs)
{
    if (!isArrivingName(QFileInfo(path).fileName()))
        return false;
    // A sync tool leaves the partial file of a failed pull behind for hours: one no one wrote
    // to for a while is no file on its way and holds nothing back.
    return QDateTime::currentMSecsSinceEpoch() - modifiedMs < kStaleArrivingMs;
}

void SyncFolderWatcher::start(const QString &root)
{
    if (m_running && root == m_root)
        return;
    stop();
    // Cleaning drops a trailing slash, so that joining with "/" gives the same spelling in the
    // scans and in the watch list.
    m_root = QDir::cleanPath(root);
    m_running = true;
    m_scanned = false;
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        // A running timer is not restarted. Otherwise a steady stream of notices would keep
        // pushing the scan back.
        if (!m_batch.isActive())
            m_batch.start();
    });
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        if (!m_batch.isActive())
            m_batch.start();
    });
    // The first scan only learns what is there: files present at the start are the fetch on
    // activation's business.
    m_last = scanTree();
    m_settling.clear();
    m_pending.clear();
    // Only arriving names count as pending here. A file with an ordinary name is taken as current,
    // and is noticed later if its size changes.
    for (auto it = m_last.cbegin(); it != m_last.cend(); ++it)
        if (isStillArriving(it.key(), it.value().modifiedMs))
            m_pending.insert(it.key());
    m_scanned = true;
    rewatch(m_last);
    // With nothing pending, downloadedAll is emitted before start() returns, so a listener must be
    // connected beforehand. Otherwise the timer has to run, since a leftover grows stale without
    // causing a notice.
    if (!m_pending.isEmpty())
        m_batch.start();
    else
        emit downloadedAll();
}

// Stopping opens the gate, because downloadedAllCloudFiles() is true when not running, but
// downloadedAll is not emitted. m_root and m_last keep their values until the next start().
void SyncFolderWatcher::stop()
{
    m_batch.stop();
    delete m_watcher;
    m_watcher = nullptr;
    m_running = false;
    m_scanned = false;
    m_settling.clear();
    m_pending.clear();
}

QStringList SyncFolderWatcher::pendingFiles() const
{
    QStringList files(m_pending.cbegin(), m_pending.cend());
    files.sort();
    return files;
}

void SyncFolderWatcher::scanNow()
{
    if (!m_running)
        return;
    // Drops the waiting batch so the same changes are not scanned twice; rescan() starts the timer
    // again if files are pending.
    m_batch.stop();
    rescan();
}

SyncFolderWatcher::Snapshot SyncFolderWatcher::scanTree() const
{
    Snapshot snapshot;
    for (const WatchedFolder &folder : kWatched)
        scanFolder(QString::fromLatin1(folder.path), folder.depth, snapshot);
    return snapshot;
}

void SyncFolderWatcher::scanFolder(const QString &relative, int depth, Snapshot &snapshot) const
{
    const QFileInfo info(m_root + QLatin1Char('/') + relative);
    // Links are not followed, here or among the entries below, which keeps the scan within the
    // root and free of cycles. A missing folder simply adds nothing.
    if (!info.isDir() || info.isSymLink())
        return;
    // The folder is recorded before the depth test, so one at the limit is still watched and
    // reported when new. Its size is fixed at 0.
    snapshot.insert(relative, {0, info.lastModified().toMSecsSinceEpoch(), true});
    if (depth <= 0)
        return;
    const QDir dir(info.absoluteFilePath());
    // Hidden entries are asked for because many arriving names begin with a dot and would
    // otherwise never become pending.
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System)) {
        const QString name = entry.fileName();
        if (isOwnTemporaryName(name) || entry.isSymLink())
            continue;
        const QString path = relative + QLatin1Char('/') + name;
        if (entry.isDir())
            scanFolder(path, depth - 1, snapshot);
        else
            snapshot.insert(path, {entry.size(), entry.lastModified().toMSecsSinceEpoch(), false});
    }
}

// QFileSystemWatcher does not look into subfolders, so each folder and file of the snapshot gets
// its own watch. Comparing with what it watches now also picks up files it dropped, as it does
// when a file is replaced by renaming.
void SyncFolderWatcher::rewatch(const Snapshot &snapshot)
{
    if (!m_watcher)
        return;
    QStringList wanted;
    wanted.append(m_root);
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it)
        wanted.append(m_root + QLatin1Char('/') + it.key());
    QStringList watched = m_watcher->directories() + m_watcher->files();
    // std::set_difference needs both lists sorted. With wanted {a, b} and watched {b, c}, c is
    // removed and a is added.
    std::sort(wanted.begin(), wanted.end());
    std::sort(watched.begin(), watched.end());
    QStringList gone;
    std::set_difference(watched.begin(), watched.end(), wanted.begin(), wanted.end(),
                        std::back_inserter(gone));
    QStringList added;
    std::set_difference(wanted.begin(), wanted.end(), watched.begin(), watched.end(),
                        std::back_inserter(added));
    if (!gone.isEmpty())
        m_watcher->removePaths(gone);
    if (!added.isEmpty())
        m_watcher->addPaths(added);
}

void SyncFolderWatcher::rescan()
{
    if (!m_running)
        return;
    // Must be read before m_pending is cleared, or the change from closed to open at the end could
    // not be told.
    const bool wasAll = downloadedAllCloudFiles();
    const Snapshot now = scanTree();
    QStringList changed;
    m_pending.clear();
    QHash<QString, Entry> settling;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const QString &path = it.key();
        const Entry &entry = it.value();
        // Arriving names are never reported. When the tool renames the file to its final name,
        // that path is new and goes through settling.
        if (isArrivingName(QFileInfo(path).fileName())) {
            if (isStillArriving(path, entry.modifiedMs))
                m_pending.insert(path);
            continue;
        }
        const auto before = m_last.constFind(path);
        const bool isNew = before == m_last.cend();
        // A settling file that looks unchanged must not be skipped here: being unchanged is just
        // what confirms it below.
        if (!isNew && *before == entry && !m_settling.contains(path))
            continue;
        if (entry.isDir) {
            // A folder's own time moves with every file in it: only a new folder is news.
            if (isNew)
                changed.append(path);
            continue;
        }
        // A new file of 100 bytes is put in settling by one scan; if the next finds the same size
        // and time it is reported, if it finds 250 bytes it waits for another round.
        const auto waiting = m_settling.constFind(path);
        if (waiting != m_settling.cend()) {
            // Unchanged since the last scan: it has arrived.
            if (*waiting == entry) {
                changed.append(path);
            } else {
                settling.insert(path, entry);
                m_pending.insert(path);
            }
            continue;
        }
        // isNew is tested first because `before` is then the end iterator and must not be
        // dereferenced.
        if (isNew || before->size != entry.size) {
            // New or of another size: it may still be growing.
            settling.insert(path, entry);
            m_pending.insert(path);
            continue;
        }
        // Same size, another time: rewritten in place or touched; whole already.
        changed.append(path);
    }
    // What disappeared (a file or folder removed on another computer) is news too.
    for (auto it = m_last.cbegin(); it != m_last.cend(); ++it)
        if (!now.contains(it.key()) && !isArrivingName(QFileInfo(it.key()).fileName()))
            changed.append(it.key());
    // Replacing the whole map also forgets files that vanished while settling. m_last is replaced
    // only now, as the loop above still needed the old snapshot.
    m_settling = settling;
    m_last = now;
    rewatch(now);
    // A file that has stopped growing may cause no further notice, so the next scan has to be
    // scheduled from here.
    if (!m_pending.isEmpty())
        m_batch.start();
    // The hash has no fixed order; sorting gives listeners a stable one. The signals come after
    // the state is updated, so a slot that asks for pendingFiles() sees this scan's result.
    changed.sort();
    if (!changed.isEmpty())
        emit filesChanged(changed);
    // Emitted only when the gate goes from closed to open, and after filesChanged, so directly
    // connected listeners hear of the last files first.
    if (!wasAll && downloadedAllCloudFiles())
        emit downloadedAll();
}

} // namespace jv
