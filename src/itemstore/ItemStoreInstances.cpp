// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreInstances.h"

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/StoreBridge.h"
#include "itemstore/StoreChangeRefresher.h"

#include <QCoreApplication>
#include <QMutex>
#include <QRecursiveMutex>
#include <QThread>
#include <QThreadPool>

#include <memory>

namespace jv::ItemStoreInstances {

namespace {

QRecursiveMutex &creationMutex()
{
    // Recursive: making one object may ask for another.
    static QRecursiveMutex mutex;
    return mutex;
}

// Kept for the life of the process and never destroyed at exit, when the services they use
// may be gone already; only reset() destroys them.
template<typename T>
std::unique_ptr<T> &slot()
{
    static auto *instance = new std::unique_ptr<T>();
    return *instance;
}

// Made once even when first asked for from several threads; always owned by the main thread.
template<typename T>
T &instance()
{
    QMutexLocker lock(&creationMutex());
    std::unique_ptr<T> &object = slot<T>();
    if (!object) {
        object = std::make_unique<T>();
        if (QCoreApplication *app = QCoreApplication::instance();
            app && object->thread() != app->thread())
            object->moveToThread(app->thread());
    }
    return *object;
}

} // namespace

JVData &jvData()
{
    return instance<JVData>();
}

JVDB &jvdb()
{
    return instance<JVDB>();
}

StoreBridge &bridge()
{
    return instance<StoreBridge>();
}

StoreChangeRefresher &bridgeNotification()
{
    return instance<StoreChangeRefresher>();
}

void reset()
{
    if (slot<JVDB>())
        slot<JVDB>()->workQueue().waitForIdle();
    QThreadPool::globalInstance()->waitForDone();
    if (slot<JVDB>()) {
        slot<JVDB>()->workQueue().waitForIdle();
        slot<JVDB>()->fileQueue().waitForIdle();
    }
    std::unique_ptr<StoreChangeRefresher> notification;
    std::unique_ptr<JVDB> store;
    std::unique_ptr<StoreBridge> bridge;
    std::unique_ptr<JVData> data;
    {
        QMutexLocker lock(&creationMutex());
        notification = std::move(slot<StoreChangeRefresher>());
        store = std::move(slot<JVDB>());
        bridge = std::move(slot<StoreBridge>());
        data = std::move(slot<JVData>());
    }
    // Destroyed outside the lock, observers first: a destructor may wait for its own work.
    notification.reset();
    store.reset();
    bridge.reset();
    data.reset();
}

} // namespace jv::ItemStoreInstances
