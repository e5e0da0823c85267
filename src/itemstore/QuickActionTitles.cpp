// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/QuickActionTitles.h"

#include "model/ServiceRegistry.h"

namespace jv {

namespace {

// Keeps the one registry behind shared() and install(), so a title source installed for the
// process is what later callers of shared() ask for step descriptions. It is built on the first
// call.
ServiceRegistry<QuickActionTitles, DefaultQuickActionTitles> &registry()
{
    static ServiceRegistry<QuickActionTitles, DefaultQuickActionTitles> instance(
        "jv.itemstore", "QuickActionTitles");
    return instance;
}

} // namespace

QuickActionTitles &QuickActionTitles::shared()
{
    return registry().get();
}

void QuickActionTitles::install(std::shared_ptr<QuickActionTitles> titles)
{
    registry().install(std::move(titles));
}

} // namespace jv
