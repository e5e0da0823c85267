// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "RegionIdentifiers.h"

#include <QHash>
#include <QList>
#include <QObject>

class QGeoPositionInfo;
class QGeoPositionInfoSource;

namespace jv {

// Watches the circular regions of location alarms against the positions of a continuous
// position source. A region fires only when a fix crosses its edge: the first fix only tells
// where the user is, and a fix whose accuracy circle straddles the edge changes nothing (the
// accuracy is the hysteresis). At most 20 regions are kept, app-wide, in "regions.json" of the
// app-group folder, each with the side it was last seen on, so a restart is no crossing.
//
// Main thread only.
class RegionMonitor : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *kFileName = "regions.json";

    explicit RegionMonitor(const QString &folder, QObject *parent = nullptr);

    // Replaces the watched regions (the first 20). A region that stays with the same centre and
    // radius keeps the side it was seen on.
    void setRegions(const QList<MonitoredRegion> &regions);
    QList<MonitoredRegion> regions() const { return m_regions; }

    // Follows `source` (not owned) from now on; null stops following.
    void setSource(QGeoPositionInfoSource *source);

    // One fix: latitude and longitude in degrees, horizontal accuracy in metres (0 when
    // unknown).
    void updatePosition(double latitude, double longitude, double accuracy);

signals:
    // The user crossed into or out of the region of this identifier (as the region watches).
    void regionEntered(const QString &identifier);
    void regionExited(const QString &identifier);

private:
    enum class Side { Unknown, Inside, Outside };

    void onPosition(const QGeoPositionInfo &info);
    void load();
    void save() const;

    QString m_folder;
    QList<MonitoredRegion> m_regions;
    QHash<QString, Side> m_sides;
    QGeoPositionInfoSource *m_source = nullptr;
};

} // namespace jv
