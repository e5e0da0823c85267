// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

namespace jv {

// What the core model asks of the settings sync. The settings sync installs its own services
// at start; until then, and in programs without it, nothing is uploaded.
class SyncServices
{
public:
    virtual ~SyncServices() = default;

    static SyncServices &shared();
    // Installs the services for the whole process; nullptr restores the default ones.
    static void install(std::shared_ptr<SyncServices> services);

    // Uploads the settings category "others" (hidden calendar events among them) when the
    // device-local switch "syncOthers" is on; errors are logged, never reported.
    virtual void uploadOthers() = 0;
    // Uploads the badge category ("v3AppIconBadge") when the device's badge switch is on.
    virtual void uploadBadge() {}
    // Uploads the appearance category (themes of rows, lists' look, task display and detail)
    // when the device's appearance switch is on.
    virtual void uploadAppearance() {}
};

class DefaultSyncServices : public SyncServices
{
public:
    void uploadOthers() override {}
};

} // namespace jv
