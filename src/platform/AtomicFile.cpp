// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/AtomicFile.h"

#include "platform/PlatformLogging.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jv {

namespace {

FileStamp stampOf(const struct stat &st)
{
    FileStamp stamp;
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.size = st.st_size;
    stamp.inode = st.st_ino;
    stamp.device = st.st_dev;
    return stamp;
}

QString systemError(int code)
{
    return qt_error_string(code);
}

FileResult failure(int code, const QString &what, const QString &path)
{
    FileResult result;
    switch (code) {
    case EACCES:
    case EPERM:
        result.error = FileResult::Error::ReadOnly;
        break;
    // A file system mounted read-only is a state of the machine that passes (a remount, a
    // disk checked and mounted again), not a file that refuses changes: tried again later.
    case ENOSPC:
    case EDQUOT:
        result.error = FileResult::Error::DiskFull;
        break;
    default:
        result.error = FileResult::Error::Other;
        break;
    }
    result.description = QStringLiteral("Cannot %1 “%2”: %3").arg(what, path, systemError(code));
    return result;
}

FileResult conflict(const QString &path)
{
    return FileResult::failure(
        FileResult::Error::Conflict,
        QStringLiteral("“%1” was changed by another program; it was not overwritten").arg(path));
}

QMutex s_hookMutex;
std::function<void(const QString &)> s_beforeReplace;

void runBeforeReplace(const QString &path)
{
    std::function<void(const QString &)> hook;
    {
        QMutexLocker lock(&s_hookMutex);
        hook = s_beforeReplace;
    }
    if (hook)
        hook(path);
}

enum class Swap { Done, Changed, Unsupported, Failed };

// Puts `temporary` in the place of `target` when `target` is still the `expected` version, as
// one compare-and-swap: the two are exchanged in one step and the file taken out is checked.
// One that is not the expected version (another program renamed its own over the file after
// the last check) goes back in place at once, unless yet another write replaced ours
// meanwhile. `temporary` names no file afterwards.
Swap exchangeIfExpected(const QByteArray &temporary, const QByteArray &target,
                        const FileStamp &expected, const struct stat &ours, int *error)
{
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(),
                    RENAME_EXCHANGE) != 0) {
        *error = errno;
        return *error == EINVAL || *error == ENOSYS ? Swap::Unsupported : Swap::Failed;
    }
    struct stat replaced;
    if (::lstat(temporary.constData(), &replaced) == 0 && S_ISREG(replaced.st_mode) &&
        stampOf(replaced).sameVersion(expected)) {
        ::unlink(temporary.constData());
        return Swap::Done;
    }
    struct stat now;
    if (::lstat(target.constData(), &now) == 0 && now.st_ino == ours.st_ino &&
        now.st_dev == ours.st_dev)
        ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE);
    ::unlink(temporary.constData());
    return Swap::Changed;
}

// Whether the file at `path` is the version the caller expects (nullopt: no file at all).
bool isExpectedVersion(const QByteArray &path, const std::optional<FileStamp> &expected)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return !expected && errno == ENOENT;
    if (!expected || !S_ISREG(st.st_mode))
        return false;
    return stampOf(st).sameVersion(*expected);
}

QByteArray temporaryFileName()
{
    const quint64 random = QRandomGenerator::system()->generate64();
    return AtomicFile::kTemporaryPrefix.toLatin1() + QByteArray::number(random, 36) +
           AtomicFile::kTemporarySuffix.toLatin1();
}

bool writeAll(int fd, const QByteArray &data)
{
    const char *cursor = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, cursor, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        cursor += written;
        left -= written;
    }
    return true;
}

// A fresh name per write, created exclusively: nothing already at some path (another writer's
// file, a FIFO, a link to a file elsewhere) is ever opened for writing. `prefix` is the folder
// (with its slash) relative to `folder`. The open file, or -1 with `error` set.
int createTemporary(int folder, const QByteArray &prefix, QByteArray *name, int *error)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        *name = prefix + temporaryFileName();
        const int fd = ::openat(folder, name->constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            *error = errno;
            if (*error != EEXIST)
                return -1;
            continue;
        }
        // The lock is held until the rename, so that a cleanup never takes a file that is being
        // written. A cleanup by another store may have taken the new file before it was locked:
        // then it is gone (or about to go), and the write starts again under a new name.
        struct stat created;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &created) == 0 &&
            created.st_nlink > 0)
            return fd;
        ::close(fd);
        *error = EBUSY;
    }
    return -1;
}

// A write refused for what was found where the file or a folder of it belongs. Told once in
// the log while the same file keeps refusing the same way.
FileResult refused(const QString &path, const QString &description)
{
    if (RegularFile::firstTelling(QStringLiteral("write ") + path, description))
        qCWarning(lcPlatform).noquote() << description;
    return FileResult::failure(FileResult::Error::Other, description);
}

QString refusal(const QString &path, const struct stat &st)
{
    return S_ISLNK(st.st_mode)
               ? QStringLiteral("%1 is a link: it is not written").arg(path)
               : QStringLiteral("%1 is not a regular file: it is not written").arg(path);
}

// Opens `folder`. When it lies in `inside`, each folder below `inside` is opened on its own and
// never through a link; `linked` then names the link that stopped it. -1 with errno set.
int openFolder(const QString &folder, const QString &inside, QString *linked)
{
    const QString root = inside.isEmpty() ? QString() : QDir::cleanPath(inside);
    if (root.isEmpty() || (folder != root && !folder.startsWith(root + QLatin1Char('/'))))
        return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QString reached = root;
    const QStringList components =
        folder.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &component : components) {
        if (fd < 0)
            return -1;
        const QByteArray native = QFile::encodeName(component);
        reached += QLatin1Char('/') + component;
        const int next =
            ::openat(fd, native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int code = errno;
        struct stat st;
        if (next < 0 && ::fstatat(fd, native.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(st.st_mode))
            *linked = reached;
        ::close(fd);
        fd = next;
        errno = code;
    }
    return fd;
}

// Creates or replaces `path` with what `fill` writes to the open temporary file (0, or the
// error code of a failed write).
FileResult replaceFilled(const QString &path, const QString &inside,
                         const std::function<int(int)> &fill)
{
    const QFileInfo info(path);
    const QString folder = QDir::cleanPath(info.absolutePath());
    const QByteArray name = QFile::encodeName(info.fileName());
    QString linked;
    const int dir = openFolder(folder, inside, &linked);
    if (dir < 0) {
        if (!linked.isEmpty())
            return refused(path,
                           QStringLiteral("%1 is a link: %2 is not written").arg(linked, path));
        return failure(errno, QStringLiteral("write"), path);
    }
    auto done = [&](FileResult result) {
        ::close(dir);
        return result;
    };
    struct stat st;
    mode_t keptMode = 0;
    if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(st.st_mode))
            return done(refused(path, refusal(path, st)));
        keptMode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return done(failure(errno, QStringLiteral("write"), path));
    }

    QByteArray temporary;
    int code = 0;
    const int fd = createTemporary(dir, QByteArray(), &temporary, &code);
    if (fd < 0)
        return done(failure(code, QStringLiteral("write"), path));
    auto abandon = [&](FileResult result) {
        ::unlinkat(dir, temporary.constData(), 0);
        ::close(fd);
        return done(std::move(result));
    };
    if (keptMode != 0 && ::fchmod(fd, keptMode) != 0)
        return abandon(failure(errno, QStringLiteral("write"), path));
    if ((code = fill(fd)) != 0)
        return abandon(failure(code, QStringLiteral("write"), path));
    struct stat written;
    if (::fsync(fd) != 0 || ::fstat(fd, &written) != 0)
        return abandon(failure(errno, QStringLiteral("write"), path));
    // Looked at again right before the rename. A link put there after this look is replaced
    // by the rename itself, never followed: rename() does not resolve its target.
    if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
        return abandon(refused(path, refusal(path, st)));
    if (::renameat(dir, temporary.constData(), dir, name.constData()) != 0)
        return abandon(failure(errno, QStringLiteral("write"), path));
    ::close(fd);
    ::fsync(dir);
    RegularFile::firstTelling(QStringLiteral("write ") + path, QString());
    FileResult result;
    if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        st.st_ino == written.st_ino && st.st_dev == written.st_dev)
        result.written = stampOf(st);
    return done(std::move(result));
}

} // namespace

std::optional<FileStamp> FileStamp::of(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return stampOf(st);
}

std::optional<FileStamp> FileStamp::of(int folderDescriptor, const char *name)
{
    struct stat st;
    if (::fstatat(folderDescriptor, name, &st, 0) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return stampOf(st);
}

namespace {

std::atomic<qint64> s_readBound{AtomicFile::kMaxReadSize};
std::atomic<qint64> s_ownFileReadBound{AtomicFile::kMaxCacheReadSize};

std::optional<FileContent> readBounded(const QString &path, QString *error, qint64 maxSize,
                                       int extraFlags)
{
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking so that a FIFO named like an item cannot hang the reader.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | extraFlags);
    auto fail = [&](int code) -> std::optional<FileContent> {
        if (error)
            *error = systemError(code);
        return std::nullopt;
    };
    if (fd < 0)
        return fail(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(code);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(EISDIR);
    }
    if (st.st_size > maxSize) {
        ::close(fd);
        return fail(EFBIG);
    }
    FileContent content;
    content.stamp = stampOf(st);
    content.data.resize(qsizetype(st.st_size));
    qint64 filled = 0;
    while (filled < content.data.size()) {
        const ssize_t got =
            ::read(fd, content.data.data() + filled, size_t(content.data.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int code = errno;
            ::close(fd);
            return fail(code);
        }
        if (got == 0)
            break; // shrunk while reading
        filled += got;
    }
    content.data.truncate(qsizetype(filled));
    ::close(fd);
    return content;
}

} // namespace

std::optional<FileContent> AtomicFile::read(const QString &path, QString *error)
{
    return readBounded(path, error, s_readBound.load(), 0);
}

std::optional<FileContent> AtomicFile::readOwnFile(const QString &path, QString *error)
{
    // O_NOFOLLOW: a link put where the file belongs fails with ELOOP.
    return readBounded(path, error, s_ownFileReadBound.load(), O_NOFOLLOW);
}

void AtomicFile::setReadBoundsForTests(std::optional<ReadBounds> bounds)
{
    const ReadBounds chosen = bounds.value_or(ReadBounds());
    s_readBound.store(chosen.read);
    s_ownFileReadBound.store(chosen.ownFile);
}

FileResult AtomicFile::write(const QString &path, const QByteArray &data,
                             const std::optional<FileStamp> &expected)
{
    const QByteArray target = QFile::encodeName(path);
    const QString folder = QFileInfo(path).absolutePath();

    mode_t keptMode = 0;
    if (expected) {
        struct stat st;
        if (::lstat(target.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            return conflict(path);
        if (!stampOf(st).sameVersion(*expected))
            return conflict(path);
        keptMode = st.st_mode & 07777;
    } else if (FileStamp::of(path)) {
        return conflict(path);
    }

    QByteArray temporary;
    int openError = 0;
    const int fd =
        createTemporary(AT_FDCWD, QFile::encodeName(folder) + '/', &temporary, &openError);
    if (fd < 0)
        return failure(openError, QStringLiteral("write"), path);
    auto abandon = [&](int code) {
        ::close(fd);
        ::unlink(temporary.constData());
        return failure(code, QStringLiteral("write"), path);
    };
    if (keptMode != 0 && ::fchmod(fd, keptMode) != 0)
        return abandon(errno);
    if (!writeAll(fd, data))
        return abandon(errno);
    if (::fsync(fd) != 0)
        return abandon(errno);
    struct stat written;
    if (::fstat(fd, &written) != 0)
        return abandon(errno);

    // Checked again before the replacement, which then checks what it took out: another
    // program's version renamed over the file in between is never lost.
    if (!isExpectedVersion(target, expected)) {
        ::unlink(temporary.constData());
        ::close(fd);
        return conflict(path);
    }
    runBeforeReplace(path);
    int renamed = -1;
    if (expected) {
        int error = 0;
        switch (exchangeIfExpected(temporary, target, *expected, written, &error)) {
        case Swap::Done:
            renamed = 0;
            break;
        case Swap::Changed:
            ::close(fd);
            return conflict(path);
        case Swap::Unsupported:
            // A file system without exchanges: the check above is the last one.
            renamed = ::rename(temporary.constData(), target.constData());
            break;
        case Swap::Failed:
            errno = error;
            renamed = -1;
            break;
        }
    } else {
        renamed = ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(),
                              RENAME_NOREPLACE);
        if (renamed != 0 && errno == EEXIST) {
            ::unlink(temporary.constData());
            ::close(fd);
            return conflict(path);
        }
        if (renamed != 0 && (errno == EINVAL || errno == ENOSYS))
            renamed = ::rename(temporary.constData(), target.constData());
    }
    if (renamed != 0) {
        const int code = errno;
        ::unlink(temporary.constData());
        ::close(fd);
        return failure(code, QStringLiteral("write"), path);
    }
    ::close(fd);
    syncFolder(folder);
    FileResult result;
    // The rename changed the status-change time; take the stamp again if the file is still ours.
    struct stat now;
    if (::lstat(target.constData(), &now) == 0 && now.st_ino == written.st_ino &&
        now.st_dev == written.st_dev)
        result.written = stampOf(now);
    return result;
}

void AtomicFile::setBeforeReplace(std::function<void(const QString &)> hook)
{
    QMutexLocker lock(&s_hookMutex);
    s_beforeReplace = std::move(hook);
}

FileResult AtomicFile::replace(const QString &path, const QByteArray &data, const QString &inside)
{
    return replaceFilled(path, inside, [&data](int fd) { return writeAll(fd, data) ? 0 : errno; });
}

FileResult AtomicFile::replaceWithCopy(const QString &path, const QString &source,
                                       const QString &inside)
{
    const int from = ::open(QFile::encodeName(source).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (from < 0) {
        if (errno == ELOOP)
            return refused(source, QStringLiteral("%1 is a link: it is not copied").arg(source));
        return failure(errno, QStringLiteral("read"), source);
    }
    struct stat st;
    if (::fstat(from, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(from);
        return refused(source,
                       QStringLiteral("%1 is not a regular file: it is not copied").arg(source));
    }
    const FileResult result = replaceFilled(path, inside, [from](int fd) {
        QByteArray buffer(256 * 1024, Qt::Uninitialized);
        for (;;) {
            const ssize_t got = ::read(from, buffer.data(), size_t(buffer.size()));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return errno;
            if (got == 0)
                return 0;
            if (!writeAll(fd, QByteArray::fromRawData(buffer.constData(), qsizetype(got))))
                return errno;
        }
    });
    ::close(from);
    return result;
}

FileResult AtomicFile::remove(const QString &path, const FileStamp &expected)
{
    const QByteArray target = QFile::encodeName(path);
    struct stat st;
    if (::lstat(target.constData(), &st) != 0) {
        if (errno == ENOENT)
            return FileResult::success();
        return failure(errno, QStringLiteral("delete"), path);
    }
    if (!S_ISREG(st.st_mode) || !stampOf(st).sameVersion(expected))
        return conflict(path);
    if (::unlink(target.constData()) != 0) {
        if (errno == ENOENT)
            return FileResult::success();
        return failure(errno, QStringLiteral("delete"), path);
    }
    syncFolder(QFileInfo(path).absolutePath());
    return FileResult::success();
}

int AtomicFile::removeStaleTemporaryFiles(const QString &folder)
{
    // readdir() and the names alone: a folder of ten thousand items is listed at every start,
    // and QDir would stat each entry to apply its filter. Only a name that matches is opened,
    // and only a regular file is removed.
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return 0;
    const QByteArray prefix = kTemporaryPrefix.toLatin1();
    const QByteArray suffix = kTemporarySuffix.toLatin1();
    QList<QByteArray> names;
    while (const struct dirent *entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (entry->d_type != DT_DIR && name.size() >= prefix.size() + suffix.size() &&
            name.startsWith(prefix) && name.endsWith(suffix))
            names.append(name.toByteArray());
    }
    ::closedir(dir);
    const QByteArray base = QFile::encodeName(folder) + '/';
    int removed = 0;
    for (const QByteArray &name : std::as_const(names)) {
        const QByteArray path = base + name;
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        // A writer holds its lock until the rename; an unlocked one was left by a crash.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(path.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

bool AtomicFile::syncFolder(const QString &folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace jv
