// SPDX-License-Identifier: GPL-3.0-or-later

#include "LaunchNeighbours.h"

#include "AppLog.h"
#include "OpenRequests.h"
#include "itemstore/NotificationServices.h"
#include "window/MainWindowServices.h"

#include <QMutex>
#include <QSet>

namespace jv {

namespace {

// Holds the process-wide object through which the launch reaches its neighbouring subsystems.
// shared() returns the installed object, or a built-in default whose methods only write to the
// log. ApplicationLaunchNeighbours overrides some of them to pass the work to the notification
// services and the open requests; those it leaves alone keep the default.
std::shared_ptr<LaunchNeighbours> &installed()
{
    static std::shared_ptr<LaunchNeighbours> neighbours;
    return neighbours;
}

// Remembers the texts by content, so each is logged once per process; the mutex lets several
// threads call it.
void notYet(const char *what)
{
    static QMutex mutex;
    static QSet<QByteArray> said;
    QMutexLocker lock(&mutex);
    if (said.contains(what))
        return;
    said.insert(what);
    // For developers only: the debug level of "jv.app" is off by default.
    qCDebug(lcApp, "%s: not available in this build yet", what);
}

} // namespace

LaunchNeighbours &LaunchNeighbours::shared()
{
    static LaunchNeighbours defaults;
    return installed() ? *installed() : defaults;
}

// Replacing releases the previous object unless someone else holds it, so a reference from
// shared() must not be kept across this call.
void LaunchNeighbours::install(std::shared_ptr<LaunchNeighbours> neighbours)
{
    installed() = std::move(neighbours);
}

void LaunchNeighbours::installServicesProvider()
{
    notYet("the share entry");
}

void LaunchNeighbours::startNotifications()
{
    notYet("local notifications");
}

void LaunchNeighbours::syncAttachments()
{
    notYet("the settings sync");
}

void LaunchNeighbours::startCloudTrigger()
{
    notYet("the cloud trigger");
}

void LaunchNeighbours::openUrl(const QUrl &url)
{
    qCDebug(lcApp, "open request %s: the URL scheme is not available in this build yet",
            qPrintable(url.toDisplayString()));
}

void ApplicationLaunchNeighbours::installServicesProvider()
{
    qCDebug(lcApp, "new tasks from selected text: the desktop file's \"New Task from Selection\"");
}

void ApplicationLaunchNeighbours::startNotifications()
{
    // The Today page is a page of the main window ("jorvane3://opentoday" opens the same).
    NotificationServices::shared().startNotifications(
        [] { MainWindowServices::shared().openPage(4); });
}

// Fully encoded, so that escapes such as "%26" reach the handler still escaped and cannot be taken
// for separators.
void ApplicationLaunchNeighbours::openUrl(const QUrl &url)
{
    OpenRequests::shared().handleURL(url.toString(QUrl::FullyEncoded));
}

} // namespace jv
