// SPDX-License-Identifier: GPL-3.0-or-later

#include "SyncServices.h"

#include "ServiceRegistry.h"

namespace jv {

namespace {
// Keeps the process-wide services in one function-local registry, built on first use, so shared
// and install reach the same instance whichever runs first.
ServiceRegistry<SyncServices, DefaultSyncServices> &registry()
{
    static ServiceRegistry<SyncServices, DefaultSyncServices> instance("jv.model", "SyncServices");
    return instance;
}
} // namespace

SyncServices &SyncServices::shared()
{
    return registry().get();
}

void SyncServices::install(std::shared_ptr<SyncServices> services)
{
    registry().install(std::move(services));
}

} // namespace jv
