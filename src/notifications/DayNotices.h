// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/notices/NoticeRequest.h"

#include <QString>

#include <optional>

namespace jv {

// The daily notices of the Today page: "jorvane.today.start" at "todayNotificationsStart" and
// "jorvane.today.end" at "todayNotificationsEnd".
enum class DayNotice { Start, End };

// ". " and one emoji chosen by `random` modulo 100.
QString cheerSuffix(quint32 random);

// The time of a "HH:mm" setting; none for an empty or unreadable text.
std::optional<QTime> dayNoticeTime(const QString &setting);

// The request of a day notice, repeating daily at the setting's time; none when the notice is
// to be removed (no readable time; for the end of day, also while today's state is not 100).
std::optional<NoticeRequest> dayNoticeRequest(DayNotice which, const QString &setting,
                                              std::optional<int> todayViewState, quint32 random);

} // namespace jv
