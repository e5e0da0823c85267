// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/NotificationServices.h"

#include "model/ServiceRegistry.h"

namespace jv {

namespace {

// Holds the one registry through which shared() hands out the current notification services and
// install() replaces them. The function-local static is built on first use, so it does not depend
// on static initialisation order.
ServiceRegistry<NotificationServices, DefaultNotificationServices> &registry()
{
    static ServiceRegistry<NotificationServices, DefaultNotificationServices> instance(
        "jv.itemstore", "NotificationServices");
    return instance;
}

} // namespace

NotificationServices &NotificationServices::shared()
{
    return registry().get();
}

void NotificationServices::install(std::shared_ptr<NotificationServices> services)
{
    registry().install(std::move(services));
}

} // namespace jv
