// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/WriteLock.h"

#include "platform/Paths.h"
#include "platform/calstore/CalstoreLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace jv::calstore {

namespace {

// Paths share a lock file; each takes one byte of it.
constexpr qint64 kSlots = 1 << 16;

QString lockFilePath()
{
    // Never a shared /tmp name: another user could make it first and hold it.
    const QString folder = Paths::privateRuntimeFolder();
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/jorvane-calstore-%1.lock").arg(::getuid());
}

// The same in every process (qHash is seeded per process).
qint64 slotOf(const QString &path)
{
    const QFileInfo info(path);
    QString folder = info.absoluteDir().canonicalPath();
    if (folder.isEmpty())
        folder = info.absolutePath();
    const QByteArray bytes = QFile::encodeName(folder + QLatin1Char('/') + info.fileName());
    quint64 hash = 1469598103934665603ULL;
    for (const char c : bytes) {
        hash ^= quint8(c);
        hash *= 1099511628211ULL;
    }
    return qint64(hash % kSlots);
}

bool setLock(int fd, qint64 slot, short type, bool wait)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = slot;
    lock.l_len = 1;
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

} // namespace

WriteLock::WriteLock(const QStringList &paths)
{
    for (const QString &path : paths)
        m_slots.append(slotOf(path));
    // One order for every process, so that two writers never wait for each other.
    std::sort(m_slots.begin(), m_slots.end());
    m_slots.erase(std::unique(m_slots.begin(), m_slots.end()), m_slots.end());
    const QByteArray file = QFile::encodeName(lockFilePath());
    m_fd = ::open(file.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        qCWarning(lcCalstore, "cannot open the write lock %s: %s", file.constData(),
                  qPrintable(qt_error_string(errno)));
        m_slots.clear();
        return;
    }
    for (qsizetype i = 0; i < m_slots.size(); ++i) {
        if (!setLock(m_fd, m_slots[i], F_WRLCK, true)) {
            qCWarning(lcCalstore, "cannot take the write lock: %s",
                      qPrintable(qt_error_string(errno)));
            m_slots.resize(i);
            break;
        }
    }
}

WriteLock::~WriteLock()
{
    if (m_fd < 0)
        return;
    for (const qint64 slot : std::as_const(m_slots))
        setLock(m_fd, slot, F_UNLCK, false);
    ::close(m_fd);
}

} // namespace jv::calstore
