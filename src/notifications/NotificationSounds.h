// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace jv {

// The sound effect of a number: 0 "Notify", 1 "Add_Pull", 2 "Add_Done", 3 "Check", 4 "Clear",
// 5 "Move", 6 "Reveal", 7 "General", 8 "Delete", 9 "Hide"; empty for any other number.
QString soundEffectName(int effect);

// The notice sound of the setting "notificationsSound": 0 "Notify", 1 "Notify_A_5",
// 2 "Notify_A_10", 3 "Notify2", 4 "Notify3", 5 "Notify_B_5", 6 "Notify_B_10"; "Notify" for any
// other value.
QString notificationSoundName(qint64 setting);
// The same for the setting as it stands now.
QString notificationSoundName();

// The notice sound as a file name of the bundled sounds ("Notify_A_5.wav").
QString notificationSoundFileName();

} // namespace jv
