// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/NewTaskQuickActions.h"

namespace jv {

namespace {

// Built on first use and returned by reference, so that install() can replace the pointer itself.
std::shared_ptr<NewTaskQuickActions> &installed()
{
    static std::shared_ptr<NewTaskQuickActions> instance = std::make_shared<NewTaskQuickActions>();
    return instance;
}

} // namespace

NewTaskQuickActions &NewTaskQuickActions::shared()
{
    return *installed();
}

void NewTaskQuickActions::install(std::shared_ptr<NewTaskQuickActions> quickActions)
{
    // A null argument becomes a default object, so shared() always has something to dereference.
    installed() = quickActions ? std::move(quickActions) : std::make_shared<NewTaskQuickActions>();
}

} // namespace jv
