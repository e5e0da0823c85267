// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Dates in the device's zone as plain seconds since the epoch. A QDateTime in local time takes
// Qt's process-wide local-time lock for each conversion; these answer from the zones' offset
// tables instead, and fall back to QDateTime only where no table covers a moment.

#include "platform/calstore/CalendarTypes.h"

#include <optional>

namespace jv::calstore {

// While one lives on a thread, the device's zone id is read there once: the dates converted
// meanwhile are all read in one zone, and without a look at the zone file for each.
class DeviceZoneScope
{
public:
    DeviceZoneScope();
    ~DeviceZoneScope();
    DeviceZoneScope(const DeviceZoneScope &) = delete;
    DeviceZoneScope &operator=(const DeviceZoneScope &) = delete;

private:
    bool m_outermost;
};

// The moment of DateComponents::toDateTime as seconds since the epoch; nullopt where that
// gives an invalid QDateTime.
std::optional<qint64> momentSeconds(const DateComponents &components);

// Whether `moment` is where its day starts in the device's zone: at 00:00, or where the clocks
// change at midnight at the first time the day has (the answer of comparing the local time with
// QDate::startOfDay).
bool isStartOfDeviceDay(qint64 moment);

} // namespace jv::calstore
