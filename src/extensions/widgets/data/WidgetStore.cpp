// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/WidgetStore.h"

#include "compute/ComputeServices.h"
#include "integration/CompositionRoot.h"
#include "itemstore/EKBridge.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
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
    JVData::shared().setup();
    // The first fetch once the store has answered the access request.
    EKBridge::shared().requestRemindersAccess(
        [](bool, const QString &) { JVDB::shared().refreshData(); });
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
