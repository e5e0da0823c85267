// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

namespace jv {

// What the calendar store writers and the item store ask of the settings sync: uploading the
// lists category and the per-item data. The settings sync installs its own services at start;
// until then, and in programs without it, nothing is uploaded.
class SyncWriterServices
{
public:
    virtual ~SyncWriterServices() = default;

    static SyncWriterServices &shared();
    // Installs the services for the whole process; nullptr restores the default ones.
    static void install(std::shared_ptr<SyncWriterServices> services);

    // Writes the lists settings file from the current list keys when the device-local switch
    // "syncLists" is on (or marks the category pending while the settings are downloading).
    virtual void uploadLists() = 0;
    // Writes the per-item data "jorvaneData" to the settings sync's per-item file.
    virtual void uploadTasks() = 0;
};

class DefaultSyncWriterServices : public SyncWriterServices
{
public:
    void uploadLists() override {}
    void uploadTasks() override {}
};

} // namespace jv
