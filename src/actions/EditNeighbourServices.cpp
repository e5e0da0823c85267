// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/EditNeighbourServices.h"

#include "itemstore/SyncWriterServices.h"
#include "model/ServiceRegistry.h"

namespace jv {

namespace {

// Keeps the neighbour services of the process in one function-local registry, built on first use,
// so shared and install reach the same instance whichever runs first. The default services hold
// resolve records in memory and pass the upload on.
ServiceRegistry<EditNeighbourServices, DefaultEditNeighbourServices> &registry()
{
    static ServiceRegistry<EditNeighbourServices, DefaultEditNeighbourServices> instance(
        "jv.actions", "EditNeighbourServices");
    return instance;
}

} // namespace

EditNeighbourServices &EditNeighbourServices::shared()
{
    return registry().get();
}

void EditNeighbourServices::install(std::shared_ptr<EditNeighbourServices> services)
{
    registry().install(std::move(services));
}

void DefaultEditNeighbourServices::appendTempJorvaneData(const QVariantMap &record)
{
    // Without the settings sync nobody resolves the records; they are kept for it.
    tempJorvaneData.append(record);
    // The flag goes up with each record; this class neither lowers it nor empties the list.
    isAlreadyWaitingForTempJorvaneData = true;
}

void DefaultEditNeighbourServices::uploadTasks()
{
    SyncWriterServices::shared().uploadTasks();
}

} // namespace jv
