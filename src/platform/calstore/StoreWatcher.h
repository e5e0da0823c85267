// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

class QSocketNotifier;

namespace jv::calstore {

// Watches a vdir root for changes by any program and posts one debounced `changed()` for each
// burst. Only folders are watched (the root, its accounts and their collections), never single
// files, so a collection of thousands of items costs one watch. New and removed folders are
// picked up as they come and go. The names of what changed are kept until `takePending`.
class StoreWatcher : public QObject
{
    Q_OBJECT

public:
    // What changed since the last `takePending`.
    struct Pending
    {
        QSet<QString> files;       // item files in collections, by path
        QSet<QString> collections; // collections whose other files (metadata) changed
        // Folders came or went, the queue overflowed or a file outside a collection changed:
        // only a full pass can tell what changed.
        bool rescan = false;

        bool isEmpty() const { return files.isEmpty() && collections.isEmpty() && !rescan; }
    };

    explicit StoreWatcher(QObject *parent = nullptr);
    ~StoreWatcher() override;

    // Starts watching `root` (again); an empty or missing root watches nothing.
    void setRoot(const QString &root);
    QString root() const { return m_root; }

    // A burst ends after this quiet time; a notice is never held back longer than `maxDelay`.
    void setDebounce(int quietMs, int maxDelayMs);

    // Our own commit: posted through the same debounce, so it merges with the watch events
    // that the commit itself causes.
    void noteChange();

    // Re-reads the folder tree and adds or drops watches.
    void syncWatches();

    // Reads the events queued so far (from any thread) and hands over what they name. Events
    // read here and not yet announced still end in a `changed()`.
    Pending takePending();
    // The same, but what is named is handed over only when `accept` (called under the watcher's
    // lock, so keep it short) agrees; otherwise it stays for the next take and an empty Pending
    // is returned.
    Pending takePendingIf(const std::function<bool(const Pending &)> &accept);

    // A burst has begun and its `changed()` is still to come (call on the watcher's thread).
    bool noticePending() const { return m_timer.isActive(); }

    int watchCount() const;
    bool isWatching() const;

signals:
    void changed();

private:
    void readEvents();
    // Reads the queue into m_pending (m_mutex held); true when something relevant came.
    bool drainLocked(bool *foldersChanged);
    void syncWatchesLocked();
    void schedule();
    void addWatch(const QString &path);
    void fire();

    QString m_root;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    mutable QMutex m_mutex;      // the queue, the watches and what they named
    QHash<int, QString> m_paths; // watch descriptor -> folder
    Pending m_pending;
    QTimer m_timer;
    QElapsedTimer m_burst;
    int m_quietMs = 50;
    int m_maxDelayMs = 300;
};

} // namespace jv::calstore
