// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

namespace jv {

class JVItem;

// A circular region watched for a location alarm.
struct MonitoredRegion
{
    QString identifier;
    double latitude = 0.0;
    double longitude = 0.0;
    double radius = 0.0; // metres
    bool notifyOnEntry = true;
    bool notifyOnExit = true;

    bool operator==(const MonitoredRegion &) const = default;
};

// At most this many regions are watched for the whole application.
inline constexpr int kRegionLimit = 20;
// The radius of an alarm that names none.
inline constexpr double kDefaultRegionRadius = 100.0;

// The region of a task's location alarm: the task's identifier followed by "[" when arriving
// (entry only) or "]" when leaving (exit only); any other proximity keeps the bare identifier
// and watches both.
MonitoredRegion regionForTask(const JVItem &task);

// The task identifier of a region: the identifier without a trailing "[" or "]"; any other
// identifier is the task's identifier whole. None for an empty result.
std::optional<QString> taskIdentifierForRegion(const QString &regionIdentifier);

} // namespace jv
