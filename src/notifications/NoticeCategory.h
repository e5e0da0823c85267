// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/notices/NoticeRequest.h"

#include <QList>
#include <QString>

#include <optional>

namespace jv {

// "Snooze (10 Minutes)", "Snooze (1 Hour)"...
QString snoozeButtonTitle(qint64 minutes);

// The buttons of the category "taskCategory": "completeAction" first, then "snoozeAction1" to
// "snoozeAction3" for each snooze length that is not 0 (the number belongs to the setting).
QList<NoticeButton> taskCategoryButtons(qint64 snooze1, qint64 snooze2, qint64 snooze3);
// The same with the lengths the settings hold now.
QList<NoticeButton> taskCategoryButtons();

// The minutes of a snooze button as the settings hold them now; none for another identifier.
std::optional<qint64> snoozeMinutesForAction(const QString &actionIdentifier);

} // namespace jv
