// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/QuickActionServices.h"

#include "actions/ActionsLog.h"
#include "model/ServiceRegistry.h"

namespace jv {

namespace {

// Keeps one process-wide set of quick action services and hands it out or replaces it through a
// registry built on first use.
ServiceRegistry<QuickActionServices, DefaultQuickActionServices> &registry()
{
    static ServiceRegistry<QuickActionServices, DefaultQuickActionServices> instance(
        "jv.actions", "QuickActionServices");
    return instance;
}

} // namespace

QuickActionServices &QuickActionServices::shared()
{
    return registry().get();
}

void QuickActionServices::install(std::shared_ptr<QuickActionServices> services)
{
    registry().install(std::move(services));
}

void DefaultQuickActionServices::tellUser(const QString &message)
{
    // noquote keeps the debug stream from putting quotation marks around the message.
    qCInfo(lcActions).noquote() << message;
}

} // namespace jv
