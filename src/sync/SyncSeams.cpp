// SPDX-License-Identifier: GPL-3.0-or-later

#include "sync/SyncSeams.h"

#include "itemstore/ItemStoreSyncServices.h"
#include "itemstore/SyncWriterServices.h"
#include "model/SyncServices.h"
#include "sync/SettingsSync.h"

#include <QFileInfo>
#include <QTimer>

namespace jv {

namespace {

// Passes the uploads and file requests of the model, the store writers and the item store on to
// the one shared SettingsSync, through three small adapters. installSyncSeams registers each
// adapter with its service, so it has to run before those layers can reach the sync that way. The
// adapters hold no state; each call looks up SettingsSync::shared() afresh.
class ModelSync : public SyncServices
{
public:
    void uploadOthers() override { SettingsSync::shared().uploadOthers(); }
    void uploadBadge() override { SettingsSync::shared().uploadBadge(); }
    void uploadAppearance() override { SettingsSync::shared().uploadAppearance(); }
};

class WriterSync : public SyncWriterServices
{
public:
    void uploadLists() override { SettingsSync::shared().uploadLists(); }
    void uploadTasks() override { SettingsSync::shared().uploadTasks(); }
};

class StoreSync : public ItemStoreSyncServices
{
public:
    bool downloadedAllCloudFiles() const override
    {
        return SettingsSync::shared().downloadedAllCloudFiles();
    }

    void requestFile(const QString &path,
                     std::function<void(const std::optional<QString> &)> completion) override
    {
        // The sync folder is a local folder: once nothing is arriving, a file is at hand or
        // not there at all. While files arrive, look again every second.
        if (!SettingsSync::shared().downloadedAllCloudFiles()) {
            // The retry goes through the installed service, not `this`, so the timer keeps no
            // pointer to this adapter. SettingsSync is the context object: the timer does not fire
            // once that is gone.
            QTimer::singleShot(1000, &SettingsSync::shared(),
                               [path, completion = std::move(completion)]() mutable {
                                   ItemStoreSyncServices::shared().requestFile(
                                       path, std::move(completion));
                               });
            return;
        }
        // Here the completion runs before requestFile returns, so a caller must be ready for it by
        // then.
        completion(QFileInfo(path).isFile() ? std::optional<QString>(path) : std::nullopt);
    }

    void uploadQuickActions() override { SettingsSync::shared().uploadQuickActions(); }
};

} // namespace

void installSyncSeams()
{
    SyncServices::install(std::make_shared<ModelSync>());
    SyncWriterServices::install(std::make_shared<WriterSync>());
    ItemStoreSyncServices::install(std::make_shared<StoreSync>());
}

} // namespace jv
