// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/AppLifecycleServices.h"

#include "model/ColorUtils.h"
#include "model/ServiceRegistry.h"

namespace jv {

namespace {

// Keeps one process-wide registry, from which shared() reads the current services and into which
// install() puts new ones. It is a function-local static, so it is built at whichever of the two
// calls comes first.
ServiceRegistry<AppLifecycleServices, DefaultAppLifecycleServices> &registry()
{
    static ServiceRegistry<AppLifecycleServices, DefaultAppLifecycleServices> instance(
        "jv.itemstore", "AppLifecycleServices");
    return instance;
}

} // namespace

AppLifecycleServices &AppLifecycleServices::shared()
{
    return registry().get();
}

void AppLifecycleServices::install(std::shared_ptr<AppLifecycleServices> services)
{
    registry().install(std::move(services));
}

QColor AppLifecycleServices::appColor() const
{
    return defaultItemColor();
}

} // namespace jv
