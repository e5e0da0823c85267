// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/RegularFile.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jv::RegularFile {

namespace {

// Reads a whole file within a size bound and remembers which failures were already reported.
// read() opens first, examines the open descriptor, then reads until the end or one byte past the
// bound. Its outcome is data, `missing`, or an error text, and firstTelling() can take that text
// to hold back repeats.
QString systemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

Content read(const QString &path, qint64 maxBytes)
{
    Content content;
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW turns a link in the last path component into ELOOP; links among the parent
    // folders are still followed. O_NONBLOCK keeps a FIFO from blocking the open.
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either.
        if (code == ENOENT || code == ENOTDIR) {
            content.missing = true;
        } else if (code == ELOOP) {
            content.error = QStringLiteral("%1 is a link: it is not read").arg(path);
        } else {
            content.error = QStringLiteral("Cannot open %1: %2").arg(path, systemText(code));
        }
        return content;
    }
    struct stat st;
    // Asks about the descriptor, not the path, so the answer holds for the very file being read
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        content.error = QStringLiteral("Cannot read %1: %2").arg(path, systemText(errno));
        ::close(fd);
        return content;
    }
    if (!S_ISREG(st.st_mode)) {
        content.error = QStringLiteral("%1 is not a regular file: it is not read").arg(path);
        ::close(fd);
        return content;
    }
    const auto tooLarge = [&] {
        content.error =
            QStringLiteral("%1 is larger than %2 bytes: it is not read").arg(path).arg(maxBytes);
    };
    if (st.st_size > maxBytes) {
        tooLarge();
        ::close(fd);
        return content;
    }
    // What the file holds, and one byte more to see that it grew past the bound meanwhile.
    QByteArray data;
    // A 10-byte file gets 11 bytes: the spare one lets the next read report the end without
    // growing the buffer.
    data.resize(qsizetype(std::min<qint64>(st.st_size, maxBytes) + 1));
    qint64 filled = 0;
    for (;;) {
        // A full buffer means there may be more. With a bound of 100 and a reported size of 0, it
        // grows from 1 to 101 bytes; once 101 are filled the loop stops and the file is refused.
        if (filled == data.size()) {
            if (filled > maxBytes)
                break;
            data.resize(qsizetype(std::min<qint64>(maxBytes + 1, filled * 2 + 4096)));
        }
        const ssize_t got = ::read(fd, data.data() + filled, size_t(data.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            content.error = QStringLiteral("Cannot read %1: %2").arg(path, systemText(errno));
            ::close(fd);
            return content;
        }
        if (got == 0)
            break;
        filled += got;
    }
    ::close(fd);
    if (filled > maxBytes) {
        tooLarge();
        return content;
    }
    // Cuts off the unused spare space. An empty file gives an empty array, which differs from no
    // data.
    data.truncate(qsizetype(filled));
    content.data = std::move(data);
    return content;
}

bool firstTelling(const QString &path, const QString &error)
{
    static QMutex mutex;
    static QHash<QString, QString> told;
    QMutexLocker lock(&mutex);
    if (error.isEmpty()) {
        told.remove(path);
        return false;
    }
    // Only the latest error is kept per path, so a different one is told and replaces it.
    const auto found = told.constFind(path);
    if (found != told.cend() && *found == error)
        return false;
    told.insert(path, error);
    return true;
}

} // namespace jv::RegularFile
