// SPDX-License-Identifier: GPL-3.0-or-later

// The quick actions, kept in memory for the whole application and mirrored under
// "jvQuickActions2" of the shared suite, and the one-time conversion of the older form.

#include "itemstore/ItemStoreSyncServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/QuickActionMigration.h"
#include "itemstore/QuickActionTitles.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/SettingsKeys.h"
#include "model/VariantLists.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"

namespace jv {

namespace {

// Holds the quick actions as a list of maps, finds them by title and moves them between memory and
// the settings. Changing and storing are separate steps: setQuickActions touches only memory and
// signals, and saveQuickActions writes whatever memory holds at that moment.
constexpr SettingsKey kQuickActions = SettingsKey::jvQuickActions2;

} // namespace

void JVDB::loadQuickActions()
{
    // When the stored value yields no list of maps, the list in memory stays and no signal is
    // sent.
    if (const auto actions = SettingsValue::mapList(JVUser::shared().object(kQuickActions))) {
        m_quickActions = *actions;
        emit quickActionsChanged();
    }
}

void JVDB::setQuickActions(const QList<QVariantMap> &quickActions)
{
    m_quickActions = quickActions;
    emit quickActionsChanged();
}

void JVDB::saveQuickActions()
{
    JVUser::shared().setValue(kQuickActions, toVariantList(m_quickActions));
    if (JVUser::shared().boolValue(SettingsKey::v3AutoSync))
        ItemStoreSyncServices::shared().uploadQuickActions();
}

std::optional<QVariantMap> JVDB::quickActionWithTitle(const QString &title) const
{
    // Both sides are brought to one Unicode form, so an accented letter matches whether stored as
    // one character or as letter plus accent. Case still counts.
    const QString wanted = title.normalized(QString::NormalizationForm_C);
    for (const QVariantMap &quickAction : m_quickActions) {
        const QVariant own = quickAction.value(QStringLiteral("title"));
        // An action without title text of its own is found by the description of its steps.
        const QString shown = SettingsValue::isText(own) && !own.toString().isEmpty()
                                  ? own.toString()
                                  : QuickActionTitles::shared().stepDescriptions(quickAction);
        if (shown.isEmpty())
            continue;
        if (shown.normalized(QString::NormalizationForm_C) == wanted)
            return quickAction;
    }
    return std::nullopt;
}

void JVDB::migrateQuickActions()
{
    Defaults &suite = JVUser::shared().defaults();
    const std::optional<QuickActionMigration> migrated =
        migrateQuickActionRecords(suite.objectForKey(settingsKeyName(kQuickActions)),
                                  suite.objectForKey(settingsKeyName(SettingsKey::jvQuickActions)),
                                  suite.objectForKey(settingsKeyName(SettingsKey::favQuickActions)),
                                  [] { return newUuidString(); });
    // Without a migration result, neither memory nor the suite is touched.
    if (!migrated)
        return;
    // Written straight to the suite instead of through saveQuickActions, so no upload starts here;
    // quickActionsChanged is not emitted either.
    suite.setValue(settingsKeyName(SettingsKey::favQuickActions2), migrated->favourites);
    m_quickActions = migrated->quickActions;
    suite.setValue(settingsKeyName(kQuickActions), toVariantList(m_quickActions));
}

} // namespace jv
