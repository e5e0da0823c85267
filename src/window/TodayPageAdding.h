// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>

namespace jv {

class JVData;
class JVItem;

// Puts a task on today's Today page by hand (from a row's menu): its stable identifier joins
// "tasksArray" of the day's data held by `data` and leaves "ignoreTasksArray"; the day file is
// saved and "CurrentTodayChangedNotification" posted only when something changed or waited to
// be saved.
namespace TodayPageAdding {

void addItemToTodayPage(JVData &data, const JVItem &item);
// The day key of the Today page's day files: "yyyyMMdd" of the local day, Western digits.
QString fileNameDateString(const QDateTime &date);

} // namespace TodayPageAdding
} // namespace jv
