// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/WidgetStore.h"

#include "compute/ComputeServices.h"
#include "integration/CompositionRoot.h"
#include "itemstore/CalendarUserAddresses.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/StoreBridge.h"
#include "model/ItemStoreServices.h"
#include "model/JVUser.h"

namespace jv::WidgetStore {

namespace {
bool g_started = false;
bool g_fetched = false;
int g_fetchCount = 0;
} // namespace

void installServices()
{
    // Installed once; a process state reset (tests) asks for them again. The item store's
    // services count too: without them every list colour is the colour of no list.
    if (dynamic_cast<StoreComputeServices *>(&ComputeServices::shared()) &&
        !dynamic_cast<DefaultItemStoreServices *>(&ItemStoreServices::shared()))
        return;
    integration::installWidgetServices();
}

void start()
{
    if (g_started)
        return;
    g_started = true;
    installServices();
    JVUser::shared().registerDefaults();
    QObject::connect(&JVDB::shared(), &JVDB::syncIndicatorChanged, &JVDB::shared(),
                     [](bool running) {
                         if (!running) {
                             g_fetched = true;
                             ++g_fetchCount;
                         }
                     });
    // The store's connection comes first, as in the application: the item store's set-up then
    // finds the store's index, which answers the first fetch, and does not decode the
    // application's container files ("tasks", "tasksInList") as a start without an index does,
    // which the host would hold for nothing until that fetch. The first fetch once the store
    // has answered the access request (queued: after the set-up).
    // The user's own addresses, as the application reads them: an invitation the user declined
    // is left out here too.
    CalendarUserAddresses::applySaved();
    StoreBridge::shared().requestRemindersAccess(
        [](bool, const QString &) { JVDB::shared().refreshData(); });
    JVData::shared().setup();
}

bool fetched()
{
    return g_fetched;
}

int fetchCount()
{
    return g_fetchCount;
}

bool started()
{
    return g_started;
}

} // namespace jv::WidgetStore
