// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefAppServices.h"

#include "itemstore/SyncWriterServices.h"
#include "model/JVUser.h"
#include "model/SyncServices.h"

namespace jv {

namespace {

// Holds the one services object that the preferences share, and passes uploads on only while
// "v3AutoSync" is on.
std::shared_ptr<PrefAppServices> &installed()
{
    static std::shared_ptr<PrefAppServices> services = std::make_shared<DefaultPrefAppServices>();
    return services;
}

} // namespace

PrefAppServices &PrefAppServices::shared()
{
    return *installed();
}

void PrefAppServices::install(std::shared_ptr<PrefAppServices> services)
{
    // Null puts the default back, so shared() has an object to return. A reference taken from
    // shared() earlier may dangle afterwards, as the previous object can be destroyed here.
    installed() = services ? std::move(services) : std::make_shared<DefaultPrefAppServices>();
}

void PrefUploads::uploadAppearance()
{
    if (JVUser::shared().boolValue(SettingsKey::v3AutoSync))
        SyncServices::shared().uploadAppearance();
}

void PrefUploads::uploadLists()
{
    if (JVUser::shared().boolValue(SettingsKey::v3AutoSync))
        SyncWriterServices::shared().uploadLists();
}

} // namespace jv
