// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"

#include <QDateTime>

namespace jv {

class Defaults;

// The new-task defaults the share sheet applies to its reminder: a due date, a start date and
// one alarm, from "jvNewTaskDefault" ("dueDate", "dueTime", "startDate", "startTime"),
// "alertMatchDueDate" and "alertTimeString" as stored (nothing registered). Days are offsets
// from the day of `now`; times are wall-clock times on the target day, also on the days the
// clocks change. A due time of exactly "00:00" makes an all-day due date, whose alarm is at the
// alert time of that day. An offset of -100, a missing entry or a time that does not parse
// leaves that date out.
namespace ShareDefaults {

void applyNewTaskDefaults(calstore::Reminder &reminder, const Defaults &suite,
                          const QDateTime &now);

} // namespace ShareDefaults
} // namespace jv
