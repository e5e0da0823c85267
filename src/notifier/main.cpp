// SPDX-License-Identifier: GPL-3.0-or-later

// jorvane-notifier: started by the desktop at login (XDG autostart), it shows the due notices
// of Jorvane while the application does not run.

#include "NotifierService.h"

#include "platform/Paths.h"
#include "platform/ProgramInfo.h"
#include "platform/QuietLogging.h"
#include "platform/notices/FreedesktopNotices.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QStandardPaths>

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

    // One notifier per user: a second one (autostart and a manual start) ends at once.
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    jv::Paths::ensureFolder(runtime + QStringLiteral("/jorvane"));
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
