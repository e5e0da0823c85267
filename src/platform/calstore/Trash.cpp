// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/Trash.h"

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jv::calstore {

namespace {

// Moves an entry into the trash in two steps: it reserves a name by creating the info file, then
// renames the entry into the files folder under that name. An info file whose move fails is
// unlinked again, so a failed attempt leaves no record of an entry that never arrived. Names
// already taken lead to the next number, while other failures end the call with an error text in
// the result.
bool makeFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    if (!QDir().mkpath(path))
        return false;
    // Owner-only access is set just on a folder made here; one that already exists returned above
    // with its permissions as they were.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

} // namespace

Trash::Trash(QString trashFolder)
    : m_folder(trashFolder.isEmpty() ? Paths::trashFolder() : QDir::cleanPath(trashFolder))
{}

Trash::Result Trash::moveToTrash(const QString &path) const
{
    Result result;
    const QFileInfo source(path);
    const QString absolute = QDir::cleanPath(source.absoluteFilePath());
    // exists() follows links and is false for a dangling one, so isSymLink() is needed to let such
    // a link be trashed too.
    if (!source.exists() && !source.isSymLink()) {
        result.error = QStringLiteral("Cannot move “%1” to the trash: it does not exist").arg(path);
        return result;
    }
    const QString filesFolder = m_folder + QStringLiteral("/files");
    const QString infoFolder = m_folder + QStringLiteral("/info");
    // The outer folder goes first: mkpath() for a subfolder would create it as well, but without
    // the owner-only permissions.
    if (!makeFolder(m_folder) || !makeFolder(filesFolder) || !makeFolder(infoFolder)) {
        result.error = QStringLiteral("Cannot create the trash folder “%1”").arg(m_folder);
        return result;
    }

    const QString baseName = source.fileName();
    const QByteArray info =
        "[Trash Info]\nPath=" + QUrl::toPercentEncoding(absolute, "/") + "\nDeletionDate=" +
        Clock::currentDateTime().toLocalTime().toString(Qt::ISODate).left(19).toLatin1() + "\n";
    // The first try keeps the name and later ones append a number: "work", "work.2", "work.3", up
    // to "work.9999".
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const QString name =
            attempt == 1 ? baseName : baseName + QLatin1Char('.') + QString::number(attempt);
        const QString infoPath =
            infoFolder + QLatin1Char('/') + name + QStringLiteral(".trashinfo");
        const QString target = filesFolder + QLatin1Char('/') + name;
        // The info file is created exclusively first: it reserves the name against other
        // programs trashing at the same moment.
        const QByteArray nativeInfo = QFile::encodeName(infoPath);
        const int fd =
            ::open(nativeInfo.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            result.error =
                QStringLiteral("Cannot write to the trash: %1").arg(qt_error_string(errno));
            return result;
        }
        const bool written =
            ::write(fd, info.constData(), size_t(info.size())) == info.size() && ::fsync(fd) == 0;
        ::close(fd);
        struct stat st;
        // lstat() also sees a dangling link as a taken name. An entry in the files folder may have
        // no info file, so the reservation alone does not prove the name free.
        if (!written || ::lstat(QFile::encodeName(target).constData(), &st) == 0) {
            ::unlink(nativeInfo.constData());
            if (!written) {
                result.error = QStringLiteral("Cannot write to the trash “%1”").arg(m_folder);
                return result;
            }
            continue;
        }
        // RENAME_NOREPLACE covers an entry that appears after the lstat() check; it fails with
        // EEXIST instead of overwriting it.
        if (::renameat2(AT_FDCWD, QFile::encodeName(absolute).constData(), AT_FDCWD,
                        QFile::encodeName(target).constData(), RENAME_NOREPLACE) != 0) {
            // Saved before unlink(), which may change errno.
            const int code = errno;
            ::unlink(nativeInfo.constData());
            if (code == EEXIST)
                continue;
            result.error =
                code == EXDEV
                    ? QStringLiteral("Cannot move “%1” to the trash: the trash is on another "
                                     "file system")
                          .arg(path)
                    : QStringLiteral("Cannot move “%1” to the trash: %2")
                          .arg(path, qt_error_string(code));
            return result;
        }
        // The rename changed two folders, so both are synced.
        AtomicFile::syncFolder(filesFolder);
        AtomicFile::syncFolder(QFileInfo(absolute).absolutePath());
        result.ok = true;
        result.trashedPath = target;
        return result;
    }
    result.error = QStringLiteral("Cannot move “%1” to the trash: no free name").arg(path);
    return result;
}

} // namespace jv::calstore
