// SPDX-License-Identifier: GPL-3.0-or-later

#include "SyncNeighbours.h"

#include "AppWindowServices.h"
#include "ApplicationServices.h"
#include "BoardNeighbourRules.h"
#include "ImportPayload.h"
#include "LaunchNeighbours.h"

#include "editors/AttachmentFolders.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "sync/JVCloudSync.h"
#include "sync/SyncFolder.h"

#include <QCoreApplication>

namespace jv {

namespace {

class SyncWindowServices : public AppWindowServices
{
public:
    void syncOnActivation() override
    {
        JVCloudSync &sync = JVCloudSync::shared();
        if (JVUser::shared().boolValue(SettingsKey::v3AutoSync)) {
            sync.fetchAll(false);
        } else if (!sync.fetch(QStringLiteral("_tasks"), false, false)) {
            JVDB::shared().scheduleEventStoreRefresh();
            JVDB::shared().refreshData();
        }
    }
    void startContainerWatch() override { JVCloudSync::shared().startWatching(); }
    void stopContainerWatch() override { JVCloudSync::shared().stopWatching(); }
    void uploadPendingCategories() override { JVCloudSync::shared().uploadPendingCategories(); }
    void removeItemData(const QString &externalIdentifier) override
    {
        JVCloudSync::shared().removeItemData(externalIdentifier);
    }
};

class SyncLifecycleServices : public ApplicationLifecycleServices
{
public:
    void saveCloudTriggerRecord() override
    {
        if (Defaults::standard().boolForKey(settingsKeyName(SettingsKey::CloudTriggerOn)))
            JVCloudSync::shared().saveBadgeRecord();
    }
};

class SyncLaunchNeighbours : public ApplicationLaunchNeighbours
{
public:
    void syncAttachments() override { JVCloudSync::shared().syncAttachments(); }
    void startCloudTrigger() override { JVCloudSync::shared().trigger().prepareCloudEnvironment(); }
};

// The attachment folders of the edit transactions, in whichever base holds the task's folder.
class SyncEditServices : public ApplicationEditServices
{
public:
    using ApplicationEditServices::ApplicationEditServices;
    void moveAttachmentsFolder(const QString &from, const QString &to) override
    {
        for (const AttachmentFolders &folders : bases())
            if (folders.move(from, to))
                break;
        JVCloudSync::shared().syncAttachments();
    }
    void renameAttachmentsFolder(const QString &from, const QString &to) override
    {
        if (AttachmentFolders().restore(from, to))
            JVCloudSync::shared().syncAttachments();
    }
    void copyAttachments(const QString &externalIdentifier) override
    {
        for (const AttachmentFolders &folders : bases())
            if (folders.hold(externalIdentifier))
                break;
        JVCloudSync::shared().syncAttachments();
    }
    void appendTempJorvaneData(const QVariantMap &record) override
    {
        JVCloudSync::shared().appendTempJorvaneData(record);
    }
    void uploadTasks() override { JVCloudSync::shared().uploadTasks(); }

private:
    static QList<AttachmentFolders> bases()
    {
        QList<AttachmentFolders> folders;
        if (const std::optional<QString> container = SyncFolder::containerAttachments())
            folders.append(AttachmentFolders(*container, SyncFolder::heldAttachments()));
        folders.append(
            AttachmentFolders(SyncFolder::localAttachments(), SyncFolder::heldAttachments()));
        return folders;
    }
};

} // namespace

void installSyncNeighbours()
{
    JVCloudSync::shared().setImportCheck([](const QVariantMap &value, int kind) {
        return ImportPayload::validate(value, ImportKind(kind));
    });
    // What changed and was not uploaded yet goes out before the program ends.
    static QMetaObject::Connection quitting;
    QObject::disconnect(quitting);
    if (QCoreApplication *app = QCoreApplication::instance())
        quitting = QObject::connect(app, &QCoreApplication::aboutToQuit, &JVCloudSync::shared(),
                                    [] { JVCloudSync::shared().uploadBeforeQuit(); });
    MainWindowServices::install(std::make_shared<SyncWindowServices>());
    AppLifecycleServices::install(std::make_shared<SyncLifecycleServices>());
    LaunchNeighbours::install(std::make_shared<SyncLaunchNeighbours>());
    EditNeighbourServices::install(std::make_shared<SyncEditServices>(JVData::shared()));
}

} // namespace jv
