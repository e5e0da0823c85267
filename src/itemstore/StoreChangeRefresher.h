// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

namespace jv {

// Turns each burst of the calendar store's change notices into at most two refreshes of the
// item store: one at the first notice, and one more once the burst has been quiet for a window
// (0.3 s while the application is active, 2.0 s otherwise) that every further notice
// restarts. No refresh starts before the main window exists or while the screens sleep.
// Main thread.
class StoreChangeRefresher : public QObject
{
    Q_OBJECT

public:
    static StoreChangeRefresher &shared();

    StoreChangeRefresher();
    ~StoreChangeRefresher() override;

    // Listens to the bridge's change notice; stopping first keeps a repeated start from
    // listening twice.
    void startObserving();
    void stopObserving();
    bool isObserving() const { return m_observing; }

    // The change notice; any thread.
    void eventStoreChanged();
    // The end of a window.
    void eventStoreChangedWait();
    // A refresh now, outside the window logic.
    void runEventStoreChangeRelatedFunctions();
    void refetchIfAllowed();

    // Written by the application's sleep and wake handling.
    bool isSleeping() const { return m_isSleeping; }
    void setSleeping(bool sleeping) { m_isSleeping = sleeping; }
    // A window is open: a refresh follows once it has been quiet.
    bool waitingForAnotherShot() const { return m_waitingForAnotherShot; }
    bool fetchHasStarted() const { return m_fetchHasStarted; }

private:
    void storeChangedOnMain();

    QMetaObject::Connection m_connection;
    bool m_observing = false;
    bool m_isSleeping = false;
    bool m_waitingForAnotherShot = false;
    bool m_fetchHasStarted = false;
};

} // namespace jv
