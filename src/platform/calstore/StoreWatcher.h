#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;

namespace jv::calstore {

// Watches a vdir root for changes by any program and posts one debounced `changed()` for each
// burst. Only folders are watched (the root, its accounts and their collections), never single
// files, so a collection of thousands of items costs one watch. New and removed folders are
// picked up as they come and go.
class StoreWatcher : public QObject
{
    Q_OBJECT

public:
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

    int watchCount() const { return int(m_paths.size()); }
    bool isWatching() const { return m_fd >= 0 && !m_paths.isEmpty(); }

signals:
    void changed();

private:
    void readEvents();
    void schedule();
    void addWatch(const QString &path);
    void fire();

    QString m_root;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QHash<int, QString> m_paths; // watch descriptor -> folder
    QTimer m_timer;
    QElapsedTimer m_burst;
    int m_quietMs = 150;
    int m_maxDelayMs = 1000;
};

} // namespace jv::calstore
