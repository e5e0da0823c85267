// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreSyncServices.h"

#include "model/ServiceRegistry.h"

#include <QFileInfo>

namespace jv {

namespace {

ServiceRegistry<ItemStoreSyncServices, DefaultItemStoreSyncServices> &registry()
{
    // Built at the first call, so an early `install()` does not depend on the order in which
    // static objects are initialised.
    static ServiceRegistry<ItemStoreSyncServices, DefaultItemStoreSyncServices> instance(
        "jv.itemstore", "ItemStoreSyncServices");
    return instance;
}

} // namespace

ItemStoreSyncServices &ItemStoreSyncServices::shared()
{
    return registry().get();
}

void ItemStoreSyncServices::install(std::shared_ptr<ItemStoreSyncServices> services)
{
    registry().install(std::move(services));
}

void DefaultItemStoreSyncServices::requestFile(
    const QString &path, std::function<void(const std::optional<QString> &)> completion)
{
    // Calling an empty std::function would throw.
    if (!completion)
        return;
    // Runs before `requestFile()` returns, so callers must have their state ready beforehand. A
    // directory counts as no file.
    completion(QFileInfo(path).isFile() ? std::optional<QString>(path) : std::nullopt);
}

} // namespace jv
