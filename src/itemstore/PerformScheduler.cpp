// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/PerformScheduler.h"

#include "model/ServiceRegistry.h"
#include "platform/DelayedPerform.h"

namespace jv {

namespace {

// Routes delayed actions through one replaceable scheduler: shared() and install() use the single
// registry held here, and the default scheduler forwards to DelayedPerform.
ServiceRegistry<PerformScheduler, DefaultPerformScheduler> &registry()
{
    static ServiceRegistry<PerformScheduler, DefaultPerformScheduler> instance("jv.itemstore",
                                                                               "PerformScheduler");
    return instance;
}

} // namespace

PerformScheduler &PerformScheduler::shared()
{
    return registry().get();
}

void PerformScheduler::install(std::shared_ptr<PerformScheduler> scheduler)
{
    registry().install(std::move(scheduler));
}

// The action is moved on, and an empty QVariant fills the argument slot. Because cancel() passes
// no such argument, target and action name alone identify what to remove.
void DefaultPerformScheduler::perform(QObject *target, const QString &actionName, double seconds,
                                      std::function<void()> action)
{
    DelayedPerform::perform(target, actionName, QVariant(), seconds, std::move(action));
}

void DefaultPerformScheduler::cancel(QObject *target, const QString &actionName)
{
    DelayedPerform::cancel(target, actionName);
}

} // namespace jv
