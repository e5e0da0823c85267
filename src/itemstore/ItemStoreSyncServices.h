// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace jv {

// What the item store asks of the settings sync and its watcher of the sync folder, beyond the
// list upload (SyncWriterServices): whether the watcher has every file of the sync folder at
// hand, one file of it when it is, and the upload of the quick actions. The settings sync
// installs its own services at start; the default ones answer for a sync folder on a local
// disk: everything is at hand, a request finds the file at once, nothing is uploaded.
class ItemStoreSyncServices
{
public:
    virtual ~ItemStoreSyncServices() = default;

    static ItemStoreSyncServices &shared();
    // Installs the services for the whole process; nullptr restores the default ones.
    static void install(std::shared_ptr<ItemStoreSyncServices> services);

    // True once every file of the sync folder is downloaded.
    virtual bool downloadedAllCloudFiles() const = 0;
    // Calls `completion` once, on the main thread, with the path when the watcher has the file
    // there (after downloading it when needed), or with none when it has no such file.
    virtual void requestFile(const QString &path,
                             std::function<void(const std::optional<QString> &)> completion) = 0;
    // Writes the quick-action category of the settings sync when the device-local switch
    // "syncQuickActions" is on (or marks it pending while files are downloading).
    virtual void uploadQuickActions() = 0;
};

class DefaultItemStoreSyncServices : public ItemStoreSyncServices
{
public:
    bool downloadedAllCloudFiles() const override { return true; }
    void requestFile(const QString &path,
                     std::function<void(const std::optional<QString> &)> completion) override;
    void uploadQuickActions() override {}
};

} // namespace jv
