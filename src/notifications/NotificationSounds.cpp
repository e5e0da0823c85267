// SPDX-License-Identifier: GPL-3.0-or-later

#include "NotificationSounds.h"

#include "model/JVUser.h"
#include "model/SettingsKeys.h"

#include <iterator>

namespace jv {

// Maps numbers to the names of bundled sounds through two fixed tables indexed by position, so
// reordering a table changes which sound an existing number selects. An unknown effect number
// gives an empty name, while an unknown notice setting falls back to a real sound.
QString soundEffectName(int effect)
{
    static const char *const names[] = {"Notify", "Add_Pull", "Add_Done", "Check",  "Clear",
                                        "Move",   "Reveal",   "General",  "Delete", "Hide"};
    if (effect < 0 || effect >= int(std::size(names)))
        return {};
    return QString::fromLatin1(names[effect]);
}

QString notificationSoundName(qint64 setting)
{
    static const char *const names[] = {"Notify",  "Notify_A_5", "Notify_A_10", "Notify2",
                                        "Notify3", "Notify_B_5", "Notify_B_10"};
    // The bound follows the table's length of 7: setting 6 gives "Notify_B_10", 7 gives "Notify".
    if (setting < 0 || setting >= qint64(std::size(names)))
        return QStringLiteral("Notify");
    return QString::fromLatin1(names[setting]);
}

QString notificationSoundName()
{
    return notificationSoundName(JVUser::shared().integer(SettingsKey::notificationsSound));
}

QString notificationSoundFileName()
{
    return notificationSoundName() + QStringLiteral(".wav");
}

} // namespace jv
