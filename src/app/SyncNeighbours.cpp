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
#include "sync/SettingsSync.h"
#include "sync/SyncFolder.h"

#include <QCoreApplication>

namespace jv {

namespace {

class SyncWindowServices : public AppWindowServices
{
public:
    // With automatic sync on, everything is fetched. Otherwise only "_tasks" is tried, and when
    // that fetch returns false the item store is refreshed directly instead.
    void syncOnActivation() override
    {
        SettingsSync &sync = SettingsSync::shared();
        if (JVUser::shared().boolValue(SettingsKey::v3AutoSync)) {
            sync.fetchAll(false);
        } else if (!sync.fetch(QStringLiteral("_tasks"), false, false)) {
            JVDB::shared().scheduleEventStoreRefresh();
            JVDB::shared().refreshData();
        }
    }
    void startContainerWatch() override { SettingsSync::shared().startWatching(); }
    void stopContainerWatch() override { SettingsSync::shared().stopWatching(); }
    void uploadPendingCategories() override { SettingsSync::shared().uploadPendingCategories(); }
    void removeItemData(const QString &externalIdentifier) override
    {
        SettingsSync::shared().removeItemData(externalIdentifier);
    }
};

// The setting is read at each save, so switching it takes effect with the next one and no
// reinstalling is needed.
class SyncLifecycleServices : public ApplicationLifecycleServices
{
public:
    void saveCloudTriggerRecord() override
    {
        if (Defaults::standard().boolForKey(settingsKeyName(SettingsKey::CloudTriggerOn)))
            SettingsSync::shared().saveBadgeRecord();
    }
};

class SyncLaunchNeighbours : public ApplicationLaunchNeighbours
{
public:
    void syncAttachments() override { SettingsSync::shared().syncAttachments(); }
    // Goes to the trigger object that SettingsSync owns or hands out, not to the sync itself.
    void startCloudTrigger() override
    {
        SettingsSync::shared().trigger().prepareCloudEnvironment();
    }
};

// The attachment folders of the edit transactions, in whichever base holds the task's folder.
class SyncEditServices : public ApplicationEditServices
{
public:
    using ApplicationEditServices::ApplicationEditServices;
    // Asks the bases in their order and stops at the first whose move succeeds, so a task's folder
    // is moved in one base only. The sync is requested even when no base had the folder.
    void moveAttachmentsFolder(const QString &from, const QString &to) override
    {
        for (const AttachmentFolders &folders : bases())
            if (folders.move(from, to))
                break;
        SettingsSync::shared().syncAttachments();
    }
    // Unlike the move, this works on the default base alone and requests a sync only when the
    // restore succeeded.
    void renameAttachmentsFolder(const QString &from, const QString &to) override
    {
        if (AttachmentFolders().restore(from, to))
            SettingsSync::shared().syncAttachments();
    }
    // Follows the same first-success search as the move, with hold in its place, and likewise
    // requests the sync in either case.
    void copyAttachments(const QString &externalIdentifier) override
    {
        for (const AttachmentFolders &folders : bases())
            if (folders.hold(externalIdentifier))
                break;
        SettingsSync::shared().syncAttachments();
    }
    void appendTempJorvaneData(const QVariantMap &record) override
    {
        SettingsSync::shared().appendTempJorvaneData(record);
    }
    void uploadTasks() override { SettingsSync::shared().uploadTasks(); }

private:
    // Built anew at each call, so a container that appears or goes away between two edits is
    // noticed. The container comes first when there is one and the local folder last, so the list
    // has one or two entries and is never empty. Both entries share the same folder for held
    // attachments.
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

// The Sync classes derive from the application's own services, so a hook they do not override
// keeps its base behaviour. Calling this again installs fresh objects and still leaves a single
// quit handler.
void installSyncNeighbours()
{
    // The sync passes the kind as a plain number, which is cast here; its numbers therefore have
    // to agree with the values of ImportKind.
    SettingsSync::shared().setImportCheck([](const QVariantMap &value, int kind) {
        return ImportPayload::validate(value, ImportKind(kind));
    });
    // What changed and was not uploaded yet goes out before the program ends.
    static QMetaObject::Connection quitting;
    // The connection is kept across calls so that a second call replaces the handler; otherwise
    // the upload would run twice at quit. On the first call it is still empty and disconnecting
    // does nothing.
    QObject::disconnect(quitting);
    // Without an application object no quit handler is made, but the services below are installed
    // all the same.
    if (QCoreApplication *app = QCoreApplication::instance())
        quitting = QObject::connect(app, &QCoreApplication::aboutToQuit, &SettingsSync::shared(),
                                    [] { SettingsSync::shared().uploadBeforeQuit(); });
    MainWindowServices::install(std::make_shared<SyncWindowServices>());
    AppLifecycleServices::install(std::make_shared<SyncLifecycleServices>());
    LaunchNeighbours::install(std::make_shared<SyncLaunchNeighbours>());
    EditNeighbourServices::install(std::make_shared<SyncEditServices>(JVData::shared()));
}

} // namespace jv
