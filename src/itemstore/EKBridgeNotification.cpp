// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/EKBridgeNotification.h"

#include "itemstore/AppLifecycleServices.h"
#include "itemstore/EKBridge.h"
#include "itemstore/ItemStoreInstances.h"
#include "itemstore/JVDB.h"
#include "itemstore/PerformScheduler.h"
#include "platform/DelayedPerform.h"

#include <QPointer>

namespace jv {

namespace {

// Turns the change notices of `EKBridge` into calls of `JVDB::refreshData`, reducing a burst to
// one refetch at its start and one after it has gone quiet. Notices are passed to the main queue,
// where two flags and one delayed perform under this name hold the state of the burst.
const QString kChangedWait = QStringLiteral("eventStoreChangedWait");

} // namespace

EKBridgeNotification &EKBridgeNotification::shared()
{
    return ItemStoreInstances::bridgeNotification();
}

EKBridgeNotification::EKBridgeNotification() = default;

EKBridgeNotification::~EKBridgeNotification()
{
    // The delayed perform captures a bare `this`, so it must not outlive the object.
    PerformScheduler::shared().cancel(this, kChangedWait);
}

void EKBridgeNotification::startObserving()
{
    // Dropping the old connection first keeps a second start from handling each notice twice.
    stopObserving();
    m_connection = connect(&EKBridge::shared(), &EKBridge::eventStoreChanged, this,
                           &EKBridgeNotification::eventStoreChanged);
    m_observing = true;
}

void EKBridgeNotification::stopObserving()
{
    disconnect(m_connection);
    m_observing = false;
}

void EKBridgeNotification::eventStoreChanged()
{
    // The object may be gone when the main queue gets to this.
    QPointer<EKBridgeNotification> self(this);
    MainQueue::async([self] {
        if (self)
            self->storeChangedOnMain();
    });
}

void EKBridgeNotification::storeChangedOnMain()
{
    const double window = AppLifecycleServices::shared().isActive() ? 0.3 : 2.0;
    PerformScheduler &scheduler = PerformScheduler::shared();
    if (!m_fetchHasStarted) {
        m_fetchHasStarted = true;
        refetchIfAllowed();
        scheduler.perform(this, kChangedWait, window, [this] { eventStoreChangedWait(); });
        return;
    }
    // The wait restarts with each further notice: while active, notices at 0, 0.1 and 0.2 s
    // refetch at 0 and once more at about 0.5 s.
    scheduler.cancel(this, kChangedWait);
    scheduler.perform(this, kChangedWait, window, [this] { eventStoreChangedWait(); });
    m_waitingForAnotherShot = true;
}

void EKBridgeNotification::eventStoreChangedWait()
{
    m_fetchHasStarted = false;
    if (m_waitingForAnotherShot) {
        m_waitingForAnotherShot = false;
        refetchIfAllowed();
    }
}

void EKBridgeNotification::runEventStoreChangeRelatedFunctions()
{
    refetchIfAllowed();
}

void EKBridgeNotification::refetchIfAllowed()
{
    // An unknown window state lets the refetch through; a known absence stops it.
    const std::optional<bool> mainWindow = AppLifecycleServices::shared().hasMainWindow();
    if (mainWindow && !*mainWindow)
        return;
    if (m_isSleeping)
        return;
    JVDB::shared().refreshData();
}

} // namespace jv
