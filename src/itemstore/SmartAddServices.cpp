// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/SmartAddServices.h"

#include "model/ServiceRegistry.h"

namespace jv {

namespace {

// Holds the one registry through which the process reaches its Smart Add services, and defines the
// default services that find no rule and leave items alone.
ServiceRegistry<SmartAddServices, DefaultSmartAddServices> &registry()
{
    static ServiceRegistry<SmartAddServices, DefaultSmartAddServices> instance("jv.itemstore",
                                                                               "SmartAddServices");
    return instance;
}

} // namespace

SmartAddServices &SmartAddServices::shared()
{
    return registry().get();
}

void SmartAddServices::install(std::shared_ptr<SmartAddServices> services)
{
    registry().install(std::move(services));
}

void DefaultSmartAddServices::smartAddScan(const QString &, bool, const QList<QVariantMap> &,
                                           const Report &report)
{
    // A scan owes its caller exactly one report, so the answer that nothing matched is still
    // delivered, here before the call returns.
    report(QString(), QVariantMap(), false, QString(), false);
}

void DefaultSmartAddServices::applySmartAddResults(const QVariantMap &, JVItem &) {}

void DefaultSmartAddServices::applyNewTaskDefaultDue(const QDateTime &, const QDateTime &, JVItem &)
{}

} // namespace jv
