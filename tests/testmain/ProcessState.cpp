// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/ProcessState.h"

#include "actions/JVAction.h"
#include "integration/CompositionRoot.h"
#include "itemstore/ItemStoreInstances.h"
#include "itemstore/StoreBridge.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QEvent>

namespace jv::test {

void resetProcessState(Wiring wiring)
{
    // The objects first: while they wind down they may still ask the installed services.
    // Their delayed performs are keyed by them and go with them.
    ItemStoreInstances::reset();
    JVAction::reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    StoreBridge::setStoreOptions({});
    integration::uninstallServices();
    Clock::install(nullptr);
    installWiring(wiring);
}

void installWiring(Wiring wiring)
{
    switch (wiring) {
    case Wiring::Defaults:
        break;
    case Wiring::ItemStore:
        integration::installItemStoreServices();
        break;
    case Wiring::All:
        integration::installServices();
        break;
    }
}

} // namespace jv::test
