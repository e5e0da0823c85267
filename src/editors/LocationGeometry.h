// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"

#include <QPointF>
#include <QString>

namespace jv {

// The arithmetic of the location-alarm editor's map: the radius that the zoom gives, the span
// that shows a radius, ground distances, and the Web Mercator projection of the map tiles
// (256 pixels a tile).
class LocationGeometry
{
public:
    static constexpr double minimumRadius = 100.0;
    static constexpr int tileSize = 256;
    static constexpr double minimumZoom = 2.0;
    static constexpr double maximumZoom = 19.0;

    // A quarter of the visible north-south span, never below 100 m.
    static double radiusFromSpan(double spanMeters);
    // The alarm's radius: 0 (or less) means 100 m, anything else stays.
    static double alarmRadius(double meters);
    // The north-south span that shows a circle of `meters` (four times the radius).
    static double spanForRadius(double meters) { return meters * 4.0; }

    // Great-circle distance in metres.
    static double distanceMeters(double lat1, double lon1, double lat2, double lon2);
    // The ground distance between the points half of `latitudeDelta` south and north of
    // `latitude`.
    static double spanMetersForLatitudeDelta(double latitude, double latitudeDelta);

    // Web Mercator: the world pixel of a coordinate at a zoom, and back.
    static QPointF worldPixel(double latitude, double longitude, double zoom);
    static void coordinateAt(const QPointF &worldPixel, double zoom, double *latitude,
                             double *longitude);
    // Ground metres per screen pixel at a latitude and zoom.
    static double metersPerPixel(double latitude, double zoom);
    // The zoom at which `spanMeters` north to south fill `heightPixels`, kept in range.
    static double zoomForSpan(double latitude, double spanMeters, int heightPixels);

    // The location alarm the editor hands back: no date, the structured location with the
    // title, coordinate and radius (0 becomes 100), arriving (enter) or leaving.
    static calstore::Alarm makeAlarm(const QString &title, double latitude, double longitude,
                                     double meters, bool isProximityEnter);
};

} // namespace jv
