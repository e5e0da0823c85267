// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Paths.h"

#include "platform/Defaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace jv::Paths {

namespace {

// Works out where each kind of data lives, and makes or checks the folders that must be private.
// Most locations go through this helper: a variable that is set and not empty wins, otherwise the
// relative part is appended to the standard base folder. With XDG_DATA_HOME=/d and no override,
// the group folder is /d/jorvane/group. Nothing is cached, so a changed variable or preference
// counts from the next call.
QString fromEnvironment(const char *name, QStandardPaths::StandardLocation base,
                        const QString &relative)
{
    const QString overridden = qEnvironmentVariable(name);
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
    return QDir::cleanPath(QStandardPaths::writableLocation(base) + QLatin1Char('/') + relative);
}

} // namespace

QString calendarStoreRoot()
{
    return fromEnvironment("JORVANE_CALENDAR_ROOT", QStandardPaths::GenericDataLocation,
                           QStringLiteral("jorvane/calendars"));
}

QString appGroupFolder()
{
    return fromEnvironment("JORVANE_GROUP_DIR", QStandardPaths::GenericDataLocation,
                           QStringLiteral("jorvane/group"));
}

QString containerDataFolder()
{
    // Follows the group folder's override: JORVANE_GROUP_DIR=/srv/g/ gives /srv/g/data.
    return appGroupFolder() + QStringLiteral("/data");
}

QString syncFolder()
{
    // The folder chosen in the Sync preferences, unless the environment names one.
    static const QString kChosenKey = QStringLiteral("syncFolder");
    // The preference is looked up only when the variable is unset or empty, so the environment
    // keeps precedence over it.
    if (qEnvironmentVariableIsEmpty("JORVANE_SYNC_DIR")) {
        const QString chosen = Defaults::standard().stringForKey(kChosenKey);
        if (!chosen.isEmpty())
            return QDir::cleanPath(chosen);
    }
    return fromEnvironment("JORVANE_SYNC_DIR", QStandardPaths::GenericDataLocation,
                           QStringLiteral("jorvane/cloud"));
}

QString configFolder()
{
    return fromEnvironment("JORVANE_CONFIG_DIR", QStandardPaths::GenericConfigLocation,
                           QStringLiteral("jorvane"));
}

QString cacheFolder()
{
    return fromEnvironment("JORVANE_CACHE_DIR", QStandardPaths::GenericCacheLocation,
                           QStringLiteral("jorvane"));
}

QString localDocumentsFolder()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/jorvane/Documents"));
}

QString trashFolder()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Trash"));
}

bool ensureFolder(const QString &path)
{
    return QDir().mkpath(path);
}

void keepNewFilesPrivate()
{
    // The mask can only be read by setting it, so the strict value goes in first and the old bits
    // are added after. A start value of 0022 ends as 0077, and 0277 stays 0277: nothing already
    // masked is opened up.
    const mode_t was = ::umask(0077);
    ::umask(was | 0077);
}

QString privateRuntimeFolder()
{
    // The session's runtime folder when it is this user's and no one else may write in it;
    // else (unset, or pointed at a shared folder such as /tmp) the folder of our own below.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat session;
    // stat() follows a link here, so the folder it leads to is what gets judged. Mode 0755 passes;
    // 0775 fails because 0775 & 0022 is 0020.
    if (!runtime.isEmpty() && ::stat(QFile::encodeName(runtime).constData(), &session) == 0 &&
        S_ISDIR(session.st_mode) && session.st_uid == ::getuid() && (session.st_mode & 0022) == 0)
        return QDir::cleanPath(runtime);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache))
        return {};
    const QString folder = QDir::cleanPath(cache + QStringLiteral("/jorvane-runtime"));
    // The result of mkdir() is not needed: the folder usually exists already, and the lstat()
    // below decides whether it can be used.
    const QByteArray native = QFile::encodeName(folder);
    ::mkdir(native.constData(), 0700);
    struct stat st;
    // lstat() sees a link as a link, so one placed under this name is refused even if it leads to
    // a folder of this user.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return {};
    // Reached only for a folder of this user. One left at 0755 has 0055 open to others and is
    // narrowed to 0700; if that fails, no path is returned.
    if ((st.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return {};
    return folder;
}

} // namespace jv::Paths
