// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/StoreWatcher.h"
#include "platform/calstore/CalstoreLog.h"

#include "platform/calstore/VdirLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace jv::calstore {

namespace {

// Turns inotify events on a tree of folders into one delayed signal and a record of what changed.
// The notifier calls readEvents, which drains the queue into m_pending, renews the watches if
// folders changed and starts the timer; when that runs out, changed() is emitted and a receiver
// can collect the record. Taking the record drains the queue first, so it includes events the
// notifier has not delivered yet. m_mutex guards m_paths and m_pending, while the timer and burst
// clock are used on the object's own thread.
constexpr uint32_t kFolderMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                 IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                 IN_ONLYDIR;

// Goes two levels below the root, parents first: "/cal" holding "a/work" gives "/cal", "/cal/a"
// and "/cal/a/work", but nothing inside "work". An empty list makes syncWatchesLocked drop every
// watch.
QStringList foldersToWatch(const QString &root)
{
    QStringList folders;
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return folders;
    folders.append(root);
    const auto children = [](const QString &path) {
        QStringList result;
        const QStringList names =
            QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &name : names) {
            if (!VdirLayout::isIgnoredFolderName(name))
                result.append(path + QLatin1Char('/') + name);
        }
        return result;
    };
    for (const QString &account : children(root)) {
        folders.append(account);
        folders.append(children(account));
    }
    return folders;
}

} // namespace

StoreWatcher::StoreWatcher(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &StoreWatcher::fire);
    // Non-blocking, so the read loop in drainLocked ends on an empty queue instead of hanging with
    // the mutex held.
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) {
        qCWarning(lcCalstore, "calstore: cannot watch the calendar folder: %s",
                  qPrintable(qt_error_string(errno)));
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StoreWatcher::readEvents);
}

StoreWatcher::~StoreWatcher()
{
    // The notifier is a child object and outlives this body, so it must stop before its descriptor
    // is closed.
    if (m_notifier)
        m_notifier->setEnabled(false);
    if (m_fd >= 0)
        ::close(m_fd);
}

void StoreWatcher::setRoot(const QString &root)
{
    // drainLocked compares parent paths with m_root as text, so "/cal/" has to be stored as
    // "/cal".
    const QString cleaned = root.isEmpty() ? QString() : QDir::cleanPath(root);
    QMutexLocker lock(&m_mutex);
    if (cleaned != m_root) {
        for (auto it = m_paths.cbegin(); it != m_paths.cend(); ++it)
            ::inotify_rm_watch(m_fd, it.key());
        m_paths.clear();
        m_root = cleaned;
    }
    syncWatchesLocked();
}

void StoreWatcher::setDebounce(int quietMs, int maxDelayMs)
{
    m_quietMs = quietMs;
    m_maxDelayMs = std::max(quietMs, maxDelayMs);
}

void StoreWatcher::noteChange()
{
    schedule();
}

int StoreWatcher::watchCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_paths.size());
}

bool StoreWatcher::isWatching() const
{
    QMutexLocker lock(&m_mutex);
    return m_fd >= 0 && !m_paths.isEmpty();
}

void StoreWatcher::syncWatches()
{
    QMutexLocker lock(&m_mutex);
    syncWatchesLocked();
}

void StoreWatcher::syncWatchesLocked()
{
    if (m_fd < 0)
        return;
    const QStringList wanted = foldersToWatch(m_root);
    const QSet<QString> wantedSet(wanted.cbegin(), wanted.cend());
    // A watch follows the folder, not its name: one moved out of the tree would go on reporting
    // under its old path.
    for (auto it = m_paths.begin(); it != m_paths.end();) {
        if (!wantedSet.contains(it.value())) {
            ::inotify_rm_watch(m_fd, it.key());
            it = m_paths.erase(it);
        } else {
            ++it;
        }
    }
    // Known paths are added again too, because a folder deleted and recreated under the same name
    // needs a new watch.
    for (const QString &folder : wanted)
        addWatch(folder);
}

void StoreWatcher::addWatch(const QString &path)
{
    // Adding a watch for a folder already watched returns its descriptor again.
    const int wd = ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), kFolderMask);
    if (wd < 0) {
        qCWarning(lcCalstore, "calstore: cannot watch “%s”: %s", qPrintable(path),
                  qPrintable(qt_error_string(errno)));
        return;
    }
    m_paths.insert(wd, path);
}

bool StoreWatcher::drainLocked(bool *foldersChanged)
{
    if (m_fd < 0)
        return false;
    alignas(struct inotify_event) char buffer[16384];
    bool relevant = false;
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto *event = reinterpret_cast<const struct inotify_event *>(buffer + offset);
            // Advanced before the event is handled, so that each `continue` below moves on; `len`
            // counts the name with its padding.
            offset += ssize_t(sizeof(struct inotify_event)) + event->len;
            // An overflow event belongs to no watch, so it must be caught before the folder lookup
            // would discard it.
            if (event->mask & IN_Q_OVERFLOW) {
                relevant = m_pending.rescan = *foldersChanged = true;
                continue;
            }
            if (event->mask & IN_IGNORED) {
                m_paths.remove(event->wd);
                continue;
            }
            const QString folder = m_paths.value(event->wd);
            // Events queued before their watch was removed can still arrive; their descriptor is
            // no longer known.
            if (folder.isEmpty())
                continue;
            const QString name = event->len > 0 ? QFile::decodeName(event->name) : QString();
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
                relevant = m_pending.rescan = *foldersChanged = true;
                continue;
            }
            if ((event->mask & IN_ISDIR) &&
                (event->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))) {
                if (!VdirLayout::isIgnoredFolderName(name))
                    relevant = m_pending.rescan = *foldersChanged = true;
                continue;
            }
            // Temporary files of atomic writes come and go; their rename is what counts.
            if (name.isEmpty() || name.endsWith(QLatin1String(".tmp")))
                continue;
            relevant = true;
            // With root "/cal", the parent of "/cal/a" is the root, so "a" is an account; the
            // parent of "/cal/a/work" is "/cal/a", so "work" is a collection.
            const bool inCollection =
                folder != m_root && QFileInfo(folder).absolutePath() != m_root;
            if (!inCollection)
                m_pending.rescan = true; // an account's or the root's own files
            else if (VdirLayout::isItemFileName(name))
                m_pending.files.insert(folder + QLatin1Char('/') + name);
            else
                m_pending.collections.insert(folder);
        }
    }
    return relevant;
}

void StoreWatcher::readEvents()
{
    bool relevant = false;
    {
        QMutexLocker lock(&m_mutex);
        bool foldersChanged = false;
        relevant = drainLocked(&foldersChanged);
        if (foldersChanged)
            syncWatchesLocked();
    }
    if (relevant)
        schedule();
}

StoreWatcher::Pending StoreWatcher::takePending()
{
    return takePendingIf({});
}

StoreWatcher::Pending
StoreWatcher::takePendingIf(const std::function<bool(const Pending &)> &accept)
{
    bool relevant = false;
    Pending taken;
    {
        QMutexLocker lock(&m_mutex);
        bool foldersChanged = false;
        // This read can leave the notifier nothing to report, so `relevant` is kept to start the
        // timer, through a queued call when the caller is on another thread.
        relevant = drainLocked(&foldersChanged);
        if (foldersChanged)
            syncWatchesLocked();
        // Refused changes stay in m_pending, and later events add to them.
        if (!accept || accept(m_pending))
            taken = std::exchange(m_pending, Pending());
    }
    // What was read here is announced like any other change.
    if (relevant)
        QMetaObject::invokeMethod(this, &StoreWatcher::schedule, Qt::AutoConnection);
    return taken;
}

// Each change restarts the quiet time, cut to what is left of the burst's limit. With 50 and 300
// ms, a change at 100 ms waits 50 more, one at 280 ms only 20, and one past 300 ms fires at once.
void StoreWatcher::schedule()
{
    if (!m_burst.isValid())
        m_burst.start();
    const qint64 left = m_maxDelayMs - m_burst.elapsed();
    m_timer.start(int(std::clamp<qint64>(left, 0, m_quietMs)));
}

void StoreWatcher::fire()
{
    // Ended before the signal, so a change noted by a directly connected receiver opens a new
    // burst with its full limit.
    m_burst.invalidate();
    emit changed();
}

} // namespace jv::calstore
