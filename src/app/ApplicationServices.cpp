// SPDX-License-Identifier: GPL-3.0-or-later

#include "ApplicationServices.h"

#include "AppDelegate.h"
#include "AppLog.h"
#include "AppWindowServices.h"
#include "Appearance.h"
#include "BoardNeighbourRules.h"
#include "JVMain.h"
#include "LaunchNeighbours.h"
#include "NewTaskEntry.h"
#include "QuickActionRuns.h"
#include "ShareMenu.h"
#include "SyncNeighbours.h"

#include "platform/WidgetReloadStamp.h"

#include <QGuiApplication>

namespace jv {

bool ApplicationLifecycleServices::isActive() const
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}

std::optional<bool> ApplicationLifecycleServices::hasMainWindow() const
{
    const AppDelegate *app = AppDelegate::instance();
    return app && app->mainWindow();
}

QColor ApplicationLifecycleServices::appColor() const
{
    return Appearance::sharedInstance().appColor();
}

void ApplicationLifecycleServices::setupAppIconBadge()
{
    JVMain::shared().setupAppIconBadge();
}

void ApplicationLifecycleServices::reloadWidgetTimelines()
{
    if (!WidgetReloadStamp::request({}))
        qCWarning(lcApp, "the widgets' reload stamp could not be written: %s",
                  qPrintable(WidgetReloadStamp::path()));
}

void ApplicationLifecycleServices::reloadWidgetKind(const QString &kind)
{
    if (!WidgetReloadStamp::request({kind}))
        qCWarning(lcApp, "the widgets' reload stamp could not be written: %s",
                  qPrintable(WidgetReloadStamp::path()));
}

void ApplicationComputeServices::applyAppIconBadge(int count, const QStringList &identifiers)
{
    JVMain::shared().applyAppIconBadge(count, identifiers);
}

void installApplicationServices()
{
    AppLifecycleServices::install(std::make_shared<ApplicationLifecycleServices>());
    ComputeServices::install(std::make_shared<ApplicationComputeServices>());
    MainWindowServices::install(std::make_shared<AppWindowServices>());
    // Deleted tasks' attachment folders are held for undo and follow new identifiers; a task
    // pasted into a board column takes the column's value.
    EditNeighbourServices::install(std::make_shared<ApplicationEditServices>());
    BoardNeighbourDrops::install(std::make_shared<BoardNeighbourRules>());
    NewTaskOpener::install(std::make_shared<NewTaskEntryOpener>());
    // A task's "Share" in the row menus: copied, mailed or saved as text.
    ShareServices::install(std::make_shared<ShareMenuServices>());
    LaunchNeighbours::install(std::make_shared<ApplicationLaunchNeighbours>());
    // Quick actions from every place that offers them, and the current position they use.
    installQuickActionRuns();
    // The settings sync through the sync folder, over the services above.
    installSyncNeighbours();
}

} // namespace jv
