// SPDX-License-Identifier: GPL-3.0-or-later

#include "PreferencesServices.h"

namespace jv {

namespace {

// Hands out one process-wide services object, with a do-nothing default standing in while none is
// installed.
std::shared_ptr<PreferencesServices> &installed()
{
    static std::shared_ptr<PreferencesServices> services;
    return services;
}

} // namespace

PreferencesServices &PreferencesServices::shared()
{
    static DefaultPreferencesServices fallback;
    const std::shared_ptr<PreferencesServices> &services = installed();
    return services ? *services : fallback;
}

void PreferencesServices::install(std::shared_ptr<PreferencesServices> services)
{
    // Releases the previous pointer, so a reference kept from shared() may dangle afterwards.
    installed() = std::move(services);
}

} // namespace jv
