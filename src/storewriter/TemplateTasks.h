// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace jv {

// A template's prepared task (the template-task record written by the template editor) turned
// into a new reminder: title ("taskTitle", else "New Task"), priority clamped to 0-9, notes
// with the checklist of "subtasks", and due date, start date and alarms counted either in
// minutes ("dueAfter", "startAfter", "alertAfter") or in days and times of day ("dueDate" with
// "dueTime", "startDate" with "startTime", "alertDate" with "alertTime"). A value of another
// type than the record's counts as absent; a day number without its time gives no date.
namespace TemplateTasks {

// The reminder of `record`, without its calendar. Minutes count from `now` when `fromNow` is
// set, else from `base`; days always count from `base`. Without `base` there are no day dates
// (and, with `fromNow` off, no minute dates).
calstore::Reminder reminderFromRecord(const QVariantMap &record,
                                      const std::optional<QDateTime> &base, bool fromNow,
                                      const QDateTime &now);

// `date` plus the minutes of a minutes text (a whole floating-point number in the "C" locale;
// fractions and negative values allowed); none for any other text.
std::optional<QDateTime> dateAfterMinutes(const QString &minutes, const QDateTime &date);

} // namespace TemplateTasks
} // namespace jv
