// SPDX-License-Identifier: GPL-3.0-or-later

#include "ShareServices.h"

namespace jv {

namespace {

// Keeps one process-wide slot, created on first use, for the installed services; shared() checks
// it on every call and falls back to a built-in default object while it is empty.
std::shared_ptr<ShareServices> &installed()
{
    static std::shared_ptr<ShareServices> services;
    return services;
}

} // namespace

ShareServices &ShareServices::shared()
{
    static ShareServices defaults;
    const std::shared_ptr<ShareServices> &services = installed();
    return services ? *services : defaults;
}

void ShareServices::install(std::shared_ptr<ShareServices> services)
{
    installed() = std::move(services);
}

QMenu *ShareServices::shareMenuForText(const QString &, const QString &, QWidget *)
{
    return nullptr;
}

} // namespace jv
