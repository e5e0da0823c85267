// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"

#include <QtGlobal>

#include <optional>

namespace jv::ReminderDates {

// A record date (seconds since 2001) as a reminder's date components, in the zone the item's
// date was read with (`was`): a zoned date stays in its zone, a floating one stays floating,
// and a date that had no time of day (or no date at all) gets the device's zone by name.
calstore::DateComponents timed(qint64 seconds, const std::optional<calstore::DateComponents> &was);

// The same for a due date, except that a due date at the start of its day (seconds not looked
// at) is a day without a time.
calstore::DateComponents due(qint64 seconds, const std::optional<calstore::DateComponents> &was);

} // namespace jv::ReminderDates
