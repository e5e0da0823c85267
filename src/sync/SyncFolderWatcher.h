// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

class QFileSystemWatcher;

namespace jv {

// Watches the sync folder's "Documents" (and the change trigger's records) for what a sync
// tool brings in from the user's other computers. File notices only say that something moved;
// each batch of them (one per second) rescans the folders and compares every entry's path,
// size and modification time with the last scan.
//
// A file is current when a sync tool has finished bringing it in. Not current: names that sync
// tools and downloaders give files while they arrive (".part", ".tmp", ".partial",
// ".crdownload", "~" at the end, ".~" or ".syncthing." at the start), and a new file or one
// whose size changed since the last scan until a rescan a second later finds it unchanged. The
// program's own temporary files (".jorvane-*.tmp") are not shown at all. Only current files
// are reported, once per change.
//
// `downloadedAllCloudFiles` is the gate of the uploads and the attachment index: true while
// the watcher is stopped, and while it runs once a scan found no file that is not current.
class SyncFolderWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SyncFolderWatcher(QObject *parent = nullptr);
    ~SyncFolderWatcher() override;

    // Starts watching `root` (the sync folder); a running watch of the same root goes on.
    void start(const QString &root);
    void stop();
    bool isRunning() const { return m_running; }
    QString root() const { return m_root; }

    bool downloadedAllCloudFiles() const
    {
        return !m_running || (m_scanned && m_pending.isEmpty());
    }
    // The files that are still arriving, relative to the root.
    QStringList pendingFiles() const;

    // The time a batch of notices waits (1 s; tests shorten it).
    void setBatchInterval(int milliseconds);

    // Scans now instead of after the batch interval.
    void scanNow();

    // True for a name that a file has while it is still arriving.
    static bool isArrivingName(const QString &name);
    // True for the program's own temporary files.
    static bool isOwnTemporaryName(const QString &name);
    // A file of an arriving name unchanged for this long is a leftover, not on its way.
    static constexpr qint64 kStaleArrivingMs = 5 * 60 * 1000;

signals:
    // Files (relative to the root, such as "Documents/Settings/lists.plist") that were added or
    // changed and are current now, new folders, and what was removed.
    void filesChanged(const QStringList &relativePaths);
    // All files arrived: the gate opened.
    void downloadedAll();

private:
    struct Entry
    {
        qint64 size = 0;
        qint64 modifiedMs = 0;
        bool isDir = false;
        bool operator==(const Entry &) const = default;
    };
    using Snapshot = QHash<QString, Entry>;

    static bool isStillArriving(const QString &path, qint64 modifiedMs);
    Snapshot scanTree() const;
    void scanFolder(const QString &relative, int depth, Snapshot &snapshot) const;
    void rescan();
    void rewatch(const Snapshot &snapshot);

    QString m_root;
    bool m_running = false;
    bool m_scanned = false;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer m_batch;
    Snapshot m_last;
    // Entries that changed in size or are new, waiting for a scan that finds them unchanged.
    QHash<QString, Entry> m_settling;
    QSet<QString> m_pending;
};

} // namespace jv
