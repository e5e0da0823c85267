// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/StoreChangeRefresher.h"

#include "itemstore/AppLifecycleServices.h"
#include "itemstore/ItemStoreInstances.h"
#include "itemstore/JVDB.h"
#include "itemstore/PerformScheduler.h"
#include "itemstore/StoreBridge.h"
#include "platform/DelayedPerform.h"

#include <QPointer>

namespace jv {

namespace {

// Change notices are moved to the main queue, where two flags steer the refreshes.
// m_fetchHasStarted is true while a window is open; m_waitingForAnotherShot records that a further
// notice arrived during it. The scheduled call at the window's end clears both, so the next notice
// counts as the first of a new burst.
const QString kChangedWait = QStringLiteral("eventStoreChangedWait");

} // namespace

StoreChangeRefresher &StoreChangeRefresher::shared()
{
    return ItemStoreInstances::bridgeNotification();
}

StoreChangeRefresher::StoreChangeRefresher() = default;

StoreChangeRefresher::~StoreChangeRefresher()
{
    // The scheduled closure holds a plain this, so it must not outlive the object.
    PerformScheduler::shared().cancel(this, kChangedWait);
}

void StoreChangeRefresher::startObserving()
{
    stopObserving();
    m_connection = connect(&StoreBridge::shared(), &StoreBridge::eventStoreChanged, this,
                           &StoreChangeRefresher::eventStoreChanged);
    m_observing = true;
}

void StoreChangeRefresher::stopObserving()
{
    disconnect(m_connection);
    m_observing = false;
}

void StoreChangeRefresher::eventStoreChanged()
{
    // The queued call may run after the object is gone; the QPointer is null by then and the call
    // does nothing.
    QPointer<StoreChangeRefresher> self(this);
    MainQueue::async([self] {
        if (self)
            self->storeChangedOnMain();
    });
}

void StoreChangeRefresher::storeChangedOnMain()
{
    const double window = AppLifecycleServices::shared().isActive() ? 0.3 : 2.0;
    PerformScheduler &scheduler = PerformScheduler::shared();
    if (!m_fetchHasStarted) {
        m_fetchHasStarted = true;
        refetchIfAllowed();
        scheduler.perform(this, kChangedWait, window, [this] { eventStoreChangedWait(); });
        return;
    }
    // Cancelling first restarts the window instead of adding a second one: while active, notices
    // at 0, 0.2 and 0.4 s refresh at 0 and at about 0.7 s.
    scheduler.cancel(this, kChangedWait);
    scheduler.perform(this, kChangedWait, window, [this] { eventStoreChangedWait(); });
    m_waitingForAnotherShot = true;
}

void StoreChangeRefresher::eventStoreChangedWait()
{
    m_fetchHasStarted = false;
    if (m_waitingForAnotherShot) {
        m_waitingForAnotherShot = false;
        refetchIfAllowed();
    }
}

void StoreChangeRefresher::runEventStoreChangeRelatedFunctions()
{
    refetchIfAllowed();
}

void StoreChangeRefresher::refetchIfAllowed()
{
    const std::optional<bool> mainWindow = AppLifecycleServices::shared().hasMainWindow();
    // An unknown answer (no value) does not hold the refresh back; only a definite "no main
    // window" does.
    if (mainWindow && !*mainWindow)
        return;
    if (m_isSleeping)
        return;
    JVDB::shared().refreshData();
}

} // namespace jv
