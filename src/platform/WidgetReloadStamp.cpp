// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/WidgetReloadStamp.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <mutex>

namespace WidgetReloadStamp {

QString path()
{
    return jv::Paths::appGroupFolder() + QStringLiteral("/data/widgets-reload.json");
}

bool request(const QStringList &kinds)
{
    // Two threads of one process must not both take the same old version.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    const QString file = path();
    if (!jv::Paths::ensureFolder(QFileInfo(file).absolutePath()))
        return false;
    // Processes that raise the stamp at the same moment take turns on a lock file beside it:
    // the version check of the write alone leaves a gap between check and rename in which two
    // writers can both pass and one raise is lost. The lock goes with the process if it dies.
    const QByteArray lockPath = QFile::encodeName(file + QStringLiteral(".lock"));
    const int lockFd =
        ::open(lockPath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lockFd >= 0) {
        while (::flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    const auto unlock = qScopeGuard([lockFd] {
        if (lockFd >= 0)
            ::close(lockFd);
    });
    // A writer that does not take the lock still meets a conflict and reads again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::optional<jv::FileContent> current = jv::AtomicFile::read(file);
        qint64 serial = 0;
        if (current) {
            const QJsonObject old = QJsonDocument::fromJson(current->data).object();
            serial = std::max<qint64>(0, qint64(old.value(QStringLiteral("serial")).toDouble()));
        }
        const QJsonObject stamp{{QStringLiteral("serial"), double(serial + 1)},
                                {QStringLiteral("kinds"), QJsonArray::fromStringList(kinds)}};
        const jv::FileResult result =
            jv::AtomicFile::write(file, QJsonDocument(stamp).toJson(QJsonDocument::Compact),
                                  current ? std::optional(current->stamp) : std::nullopt);
        if (result.ok())
            return true;
        if (result.error != jv::FileResult::Error::Conflict)
            return false;
    }
    return false;
}

} // namespace WidgetReloadStamp
