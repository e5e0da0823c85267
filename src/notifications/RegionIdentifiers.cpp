// SPDX-License-Identifier: GPL-3.0-or-later

#include "RegionIdentifiers.h"

#include "NoticeIdentifiers.h"
#include "model/JVItem.h"

namespace jv {

namespace {

// Converts a task's location alarm into a watched region and a region's identifier back into its
// task's. The direction travels as a mark at the end of the identifier, so both functions must
// agree on the marks.
constexpr int kArriving = 1;
constexpr int kLeaving = 2;

} // namespace

MonitoredRegion regionForTask(const JVItem &task)
{
    MonitoredRegion region;
    region.identifier = task.identifier;
    region.latitude = task.locationLatitude;
    region.longitude = task.locationLongitude;
    // Only a radius of exactly 0 is replaced by the default.
    region.radius = task.locationRadius == 0.0 ? kDefaultRegionRadius : task.locationRadius;
    if (task.locationProximity == kArriving) {
        region.identifier += NoticeIdentifiers::ArrivingMark;
        region.notifyOnExit = false;
    } else if (task.locationProximity == kLeaving) {
        region.identifier += NoticeIdentifiers::LeavingMark;
        region.notifyOnEntry = false;
    }
    return region;
}

std::optional<QString> taskIdentifierForRegion(const QString &regionIdentifier)
{
    QString identifier = regionIdentifier;
    // Chopping one character relies on one-character marks, and only one is removed: "T1[" gives
    // "T1", a lone "[" gives no identifier.
    if (identifier.endsWith(NoticeIdentifiers::ArrivingMark) ||
        identifier.endsWith(NoticeIdentifiers::LeavingMark))
        identifier.chop(1);
    if (identifier.isEmpty())
        return std::nullopt;
    return identifier;
}

} // namespace jv
