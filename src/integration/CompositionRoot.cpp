// SPDX-License-Identifier: GPL-3.0-or-later

#include "integration/CompositionRoot.h"

#include "actions/ActionStoreAccess.h"
#include "actions/EditNeighbourServices.h"
#include "actions/JVAction.h"
#include "actions/QuickActionTitleTexts.h"
#include "actions/SmartAdd.h"
#include "compute/ComputeServices.h"
#include "compute/JVDBCalculate.h"
#include "intents/IntentsService.h"
#include "itemstore/AppLifecycleServices.h"
#include "itemstore/EditTransactionServices.h"
#include "itemstore/ItemStoreServicesAdapter.h"
#include "itemstore/ItemStoreSyncServices.h"
#include "itemstore/JVData.h"
#include "itemstore/ListComputationServices.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/PerformScheduler.h"
#include "itemstore/QuickActionTitles.h"
#include "itemstore/SmartAddServices.h"
#include "itemstore/SyncWriterServices.h"
#include "model/EditServices.h"
#include "model/ItemStoreServices.h"
#include "model/SyncServices.h"
#include "notifications/LocalNotificationServices.h"
#include "platform/Clock.h"
#include "sync/SyncSeams.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

#include <unistd.h>

namespace jv::integration {

// Connects the program's parts by installing the implementations behind shared service slots. The
// installers are nested: the widgets' set includes the item store's, and installServices includes
// the widgets' before it adds editing, notifications, quick action titles, smart add and sync.
// uninstallServices empties the slots again by installing null. The intents service and the start
// of a new day are separate calls that install nothing.
void installItemStoreServices()
{
    ItemStoreServices::install(std::make_shared<ItemStoreServicesAdapter>());
}

void installWidgetServices()
{
    installItemStoreServices();

    installListComputations();
    // WidgetStore::installServices looks for this very class to tell whether the set is in place;
    // with an unrelated class here it would install everything again on each call.
    ComputeServices::install(std::make_shared<StoreComputeServices>());

    ActionStoreAccess::install(std::make_shared<ActionStoreAccess>());
}

void installServices()
{
    installWidgetServices();
    EditTransactionServices::install(engineEditTransactionServices());
    EditServices::install(engineEditServices());

    NotificationServices::install(std::make_shared<LocalNotificationServices>());
    QuickActionTitles::install(std::make_shared<QuickActionTitleTexts>());
    SmartAddServices::install(std::make_shared<SmartAdd>());
    // The settings sync through the sync folder: uploads, the watcher's gate, file requests.
    installSyncSeams();
}

bool startIntentsService(OpenListRoute openList)
{
    // The QPointer becomes null when the service is destroyed, for instance with the application
    // object that is its parent, so a later call can start a new one. While one runs, a further
    // call returns true and its openList is not used.
    static QPointer<IntentsService> running;
    if (running)
        return true;
    auto *service =
        new IntentsService(std::move(openList), ::getuid(), QCoreApplication::instance());
    // A service that cannot register is deleted at once and `running` stays null, so the caller
    // may try again.
    if (!service->registerOn(QDBusConnection::sessionBus())) {
        delete service;
        return false;
    }
    running = service;
    return true;
}

// Clears slots that installServices does not fill by name as well, so that nothing set by one test
// reaches the next. A service newly added to an installer needs its line here too.
void uninstallServices()
{
    // In the reverse order of installing.
    SmartAddServices::install(nullptr);
    ActionStoreAccess::install(nullptr);
    EditServices::install(nullptr);
    EditTransactionServices::install(nullptr);
    ComputeServices::install(nullptr);
    ListComputationServices::install(nullptr);
    PerformScheduler::install(nullptr);
    ItemStoreServices::install(nullptr);
    // The seams of the subsystems not built yet, which a test may have filled.
    EditNeighbourServices::install(nullptr);
    QuickActionTitles::install(nullptr);
    AppLifecycleServices::install(nullptr);
    NotificationServices::install(nullptr);
    ItemStoreSyncServices::install(nullptr);
    SyncWriterServices::install(nullptr);
    SyncServices::install(nullptr);
}

void startNewDay()
{
    // Today is stored as the local start of the day, not the present moment, and is read from
    // Clock. It is set once per call, so this has to run again when the date changes.
    JVData::shared().setToday(Clock::currentDateTime().toLocalTime().date().startOfDay());
}

} // namespace jv::integration
