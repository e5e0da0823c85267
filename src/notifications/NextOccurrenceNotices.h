// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/notices/NoticeRequest.h"

#include <QList>

namespace jv {

class JVItem;

// The most task notices one rebuild schedules (the extra notices of repeating tasks included).
inline constexpr int kNoticeLimit = 62;

// The notices of the next two occurrences of a task that repeats every day or every week
// without an end, copies of `content` at the notice's time of day: for a daily task one and two
// days after `noticeDate` (identifiers "6" and "7" after the external identifier), for a weekly
// one the first two days of the following seven whose weekday the rule names ("6" the first
// added, "7" the second). Daily triggers are floating; weekly ones keep the current time zone.
// Occurrences at or before `now` are left out and take no slot. Each added notice raises
// `noticeCount`; none is added once it has reached the limit.
QList<NoticeRequest> nextOccurrenceNotices(const JVItem &task, const QDateTime &noticeDate,
                                           const NoticeRequest &content, const QDateTime &now,
                                           int &noticeCount);

} // namespace jv
