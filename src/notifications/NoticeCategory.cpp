// SPDX-License-Identifier: GPL-3.0-or-later

#include "NoticeCategory.h"

#include "NoticeIdentifiers.h"
#include "model/JVUser.h"
#include "model/RecurrenceTexts.h"
#include "model/SettingsKeys.h"

#include <QCoreApplication>

namespace jv {

namespace {

// Ties the three snooze buttons of a task notice to the settings that hold their lengths. Building
// the buttons reads those settings for the titles, and a press goes the other way, from the action
// identifier through the same table to the setting. Since the length is read again at the press,
// it can differ from the title of a notice shown earlier.
struct SnoozeSlot
{
    QLatin1StringView action;
    SettingsKey setting;
};

// The order must match the three length arguments of `taskCategoryButtons`, which pairs them with
// this table by index.
constexpr SnoozeSlot kSnoozeSlots[] = {
    {NoticeIdentifiers::SnoozeAction1, SettingsKey::notificationsSnooze},
    {NoticeIdentifiers::SnoozeAction2, SettingsKey::notificationsSnooze2},
    {NoticeIdentifiers::SnoozeAction3, SettingsKey::notificationsSnooze3},
};

qint64 snoozeSetting(SettingsKey key)
{
    return JVUser::shared().integer(key);
}

} // namespace

QString snoozeButtonTitle(qint64 minutes)
{
    return QCoreApplication::translate("NoticeCategory", "Snooze") + QStringLiteral(" (") +
           minutesDescription(minutes) + u')';
}

QList<NoticeButton> taskCategoryButtons(qint64 snooze1, qint64 snooze2, qint64 snooze3)
{
    QList<NoticeButton> buttons{{NoticeIdentifiers::CompleteAction,
                                 QCoreApplication::translate("NoticeCategory", "Completed")}};
    const qint64 lengths[] = {snooze1, snooze2, snooze3};
    for (int i = 0; i < 3; ++i) {
        // A length of 0 drops the button without renumbering the rest: 10, 0, 60 gives
        // "snoozeAction1" and "snoozeAction3", so a press still finds its own setting.
        if (lengths[i] != 0)
            buttons.append({kSnoozeSlots[i].action, snoozeButtonTitle(lengths[i])});
    }
    return buttons;
}

QList<NoticeButton> taskCategoryButtons()
{
    return taskCategoryButtons(snoozeSetting(SettingsKey::notificationsSnooze),
                               snoozeSetting(SettingsKey::notificationsSnooze2),
                               snoozeSetting(SettingsKey::notificationsSnooze3));
}

std::optional<qint64> snoozeMinutesForAction(const QString &actionIdentifier)
{
    for (const SnoozeSlot &slot : kSnoozeSlots) {
        if (actionIdentifier == slot.action)
            return snoozeSetting(slot.setting);
    }
    return std::nullopt;
}

} // namespace jv
