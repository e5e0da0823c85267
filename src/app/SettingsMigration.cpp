// SPDX-License-Identifier: GPL-3.0-or-later

#include "SettingsMigration.h"

#include "AppKeys.h"
#include "AppLog.h"
#include "itemstore/JVDB.h"
#include "itemstore/StoreBridge.h"
#include "model/DeviceDefaults.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "platform/DelayedPerform.h"

#include <QVariantList>

namespace jv {

namespace {

constexpr qint64 kFirstInstalledBuild = 101;

// Step 8: ask for access to events unless granted; whatever the answer, the store reads its
// calendars afresh and fetches again.
void requestEventsAccessAndRefetch()
{
    StoreBridge &bridge = StoreBridge::shared();
    if (bridge.authorizationStatus(calstore::EntityType::Event) ==
        calstore::AuthorizationStatus::Authorized)
        return;
    bridge.requestEventsAccess([](bool, const QString &) {
        MainQueue::async([] {
            JVDB::shared().clearCalendarCaches();
            JVDB::shared().refreshData();
        });
    });
}

} // namespace

const QList<int> &SettingsMigration::bounds()
{
    static const QList<int> values = {389, 619, 629, 632, 688, 690, 719, 759};
    return values;
}

QList<int> SettingsMigration::stepsFor(qint64 version)
{
    QList<int> steps;
    if (version < kFirstInstalledBuild || version > bounds().constLast())
        return steps;
    for (int i = 0; i < bounds().size(); ++i) {
        if (!steps.isEmpty() || bounds().at(i) >= version)
            steps << i + 1;
    }
    return steps;
}

void SettingsMigration::run(Defaults &standard, const std::function<void(int)> &runStep)
{
    const qint64 version = standard.integerForKey(AppKeys::CurrentVersion);
    const QList<int> steps = stepsFor(version);
    for (int step : steps) {
        qCDebug(lcApp, "settings migration from %lld: step %d", version, step);
        if (runStep)
            runStep(step);
        else
            SettingsMigration::runStep(step);
    }
    if (version < AppKeys::CurrentBuild)
        standard.setInteger(AppKeys::CurrentVersion, AppKeys::CurrentBuild);
}

void SettingsMigration::runStep(int step)
{
    JVUser &user = JVUser::shared();
    Defaults &standard = Defaults::standard();
    switch (step) {
    case 1:
        user.setValue(SettingsKey::v3Locations, QVariantList());
        break;
    case 2:
        JVDB::shared().migrateQuickActions();
        break;
    case 3:
        DeviceDefaults::ensureTagSmartAddRules();
        break;
    case 4:
        JVDB::shared().clearCompletedTasksCache();
        break;
    case 5:
        DeviceDefaults::copyBoardSettingsToSharedDefaults();
        break;
    case 6:
        user.setValue(SettingsKey::v3NewTaskContextualListSmart,
                      user.boolValue(SettingsKey::v3NewTaskContextualList));
        break;
    case 7:
        standard.setBool(AppKeys::HasReviewed, false);
        break;
    case 8:
        requestEventsAccessAndRefetch();
        standard.setBool(settingsKeyName(SettingsKey::showUpdate), true);
        break;
    default:
        break;
    }
}

} // namespace jv
