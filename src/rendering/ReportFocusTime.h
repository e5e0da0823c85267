// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <QString>

namespace jv {

// The focus time of a report: the finished focus periods the Next page records, one JSON file
// per period named by its start ("yyyyMMdd_HHmmss.json") in "Focus" of the local documents
// folder and in "Documents/Focus" of the sync folder.
namespace ReportFocusTime {

// The seconds of the records in the folder whose names begin with the day prefix: from
// "startTime" to "endTime" or to the latest "time" of "actions" when that is later; records
// without an integer "startTime", unreadable ones and those ending before they start count
// nothing.
qint64 secondsInFolder(const QString &folder, const QString &dayPrefix);
// Both folders' seconds for the day.
qint64 secondsOfDay(const QDate &day);
// "2h 5m", "2h " for whole hours, "5m", and empty below a minute.
QString durationText(qint64 seconds);

} // namespace ReportFocusTime
} // namespace jv
