// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/SyncWriterServices.h"

#include "model/ServiceRegistry.h"

namespace jv {

namespace {

// Holds the one registry that shared() and install() both go through, created on first use so that
// neither depends on the order in which static objects are initialized.
ServiceRegistry<SyncWriterServices, DefaultSyncWriterServices> &registry()
{
    static ServiceRegistry<SyncWriterServices, DefaultSyncWriterServices> instance(
        "jv.itemstore", "SyncWriterServices");
    return instance;
}

} // namespace

SyncWriterServices &SyncWriterServices::shared()
{
    return registry().get();
}

void SyncWriterServices::install(std::shared_ptr<SyncWriterServices> services)
{
    registry().install(std::move(services));
}

} // namespace jv
