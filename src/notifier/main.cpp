// SPDX-License-Identifier: GPL-3.0-or-later

// jorvane-notifier: started by the desktop at login (XDG autostart), it shows the due notices
// of Jorvane while the application does not run.

#include "NotifierService.h"

#include "platform/Paths.h"
#include "platform/ProgramInfo.h"
#include "platform/QuietLogging.h"
#include "platform/notices/FreedesktopNotices.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    jv::QuietLogging::apply(argc, argv);
    if (const std::optional<int> status = jv::ProgramInfo::answer(
            argc, argv, "jorvane-notifier",
            "usage: jorvane-notifier\n"
            "Shows Jorvane's notices while Jorvane itself is not running; started at login.\n"))
        return *status;
    // Titles, notes and settings are the user's alone, whatever the umask.
    jv::Paths::keepNewFilesPrivate();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("jorvane-notifier"));

    // One notifier per user: a second one (autostart and a manual start) ends at once. The lock
    // lies in the private runtime folder the application keeps its socket in (never a shared
    // name in /tmp that another user could make first).
    const QString runtime = jv::Paths::privateRuntimeFolder();
    if (runtime.isEmpty() || !jv::Paths::ensureFolder(runtime + QStringLiteral("/jorvane"))) {
        std::fprintf(stderr, "jorvane-notifier: no private runtime folder could be made\n");
        return 1;
    }
    QFile::setPermissions(runtime + QStringLiteral("/jorvane"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QLockFile lock(runtime + QStringLiteral("/jorvane/notifier.lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(100))
        return 0;

    jv::FreedesktopNotices delivery;
    jv::NotifierService service(jv::Paths::appGroupFolder(), &delivery,
                                &jv::NotifierService::applicationRuns,
                                &jv::NotifierService::startApplication);
    service.check();
    return app.exec();
}
