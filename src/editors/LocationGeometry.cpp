// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/LocationGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jv {

namespace {

// Converts between what the map shows and what an alarm stores, in static functions that share no
// state. `worldPixel` and `coordinateAt` undo each other on a square world of `tileSize * 2^zoom`
// pixels, and `metersPerPixel` and `zoomForSpan` use the same scale. A radius becomes a span, the
// span a zoom, and after the user moves the map the way runs back to a radius.
constexpr double kEarthRadius = 6371008.8;
// Belongs to the projection's scale. It is about 0.1 % more than the circumference that
// `kEarthRadius` gives, so ground distances and pixel scales agree only that closely.
constexpr double kMercatorCircumference = 40075016.686;
// Here the projected world is as high as it is wide. At the poles the logarithm in `worldPixel`
// would have no finite value.
constexpr double kMaxLatitude = 85.05112878;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

double LocationGeometry::radiusFromSpan(double spanMeters)
{
    const double quarter = spanMeters / 4.0;
    // 2000 m gives 500 m; 300 m would give 75 m and becomes 100 m, as do infinity and NaN.
    return std::isfinite(quarter) && quarter >= minimumRadius ? quarter : minimumRadius;
}

double LocationGeometry::alarmRadius(double meters)
{
    // Unlike `radiusFromSpan` this keeps small radii: 40 m stays 40 m.
    return std::isfinite(meters) && meters > 0 ? meters : minimumRadius;
}

double LocationGeometry::distanceMeters(double lat1, double lon1, double lat2, double lon2)
{
    const double dLat = radians(lat2 - lat1);
    const double dLon = radians(lon2 - lon1);
    const double a =
        std::sin(dLat / 2) * std::sin(dLat / 2) +
        std::cos(radians(lat1)) * std::cos(radians(lat2)) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kEarthRadius * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

double LocationGeometry::spanMetersForLatitudeDelta(double latitude, double latitudeDelta)
{
    // Near a pole the span is cut off: latitude 89 with a delta of 4 measures from 87 to 90.
    const double south = std::clamp(latitude - latitudeDelta / 2, -90.0, 90.0);
    const double north = std::clamp(latitude + latitudeDelta / 2, -90.0, 90.0);
    return distanceMeters(south, 0, north, 0);
}

QPointF LocationGeometry::worldPixel(double latitude, double longitude, double zoom)
{
    const double scale = tileSize * std::pow(2.0, zoom);
    const double lat = std::clamp(latitude, -kMaxLatitude, kMaxLatitude);
    const double x = (longitude + 180.0) / 360.0 * scale;
    const double sinLat = std::sin(radians(lat));
    // y grows southwards. At zoom 2 the world is 1024 pixels wide, and coordinate 0, 0 lies at
    // 512, 512.
    const double y = (0.5 - std::log((1 + sinLat) / (1 - sinLat)) / (4 * std::numbers::pi)) * scale;
    return {x, y};
}

void LocationGeometry::coordinateAt(const QPointF &pixel, double zoom, double *latitude,
                                    double *longitude)
{
    const double scale = tileSize * std::pow(2.0, zoom);
    double lon = pixel.x() / scale * 360.0 - 180.0;
    // Brings a pixel beyond the world's edge back into range: at zoom 2, x = 1280 gives 270
    // degrees, which becomes -90.
    lon = std::fmod(lon + 540.0, 360.0) - 180.0;
    const double n = std::numbers::pi - 2.0 * std::numbers::pi * pixel.y() / scale;
    const double lat = 180.0 / std::numbers::pi * std::atan(std::sinh(n));
    if (latitude)
        *latitude = std::clamp(lat, -kMaxLatitude, kMaxLatitude);
    if (longitude)
        *longitude = lon;
}

double LocationGeometry::metersPerPixel(double latitude, double zoom)
{
    return kMercatorCircumference * std::cos(radians(latitude)) / (tileSize * std::pow(2.0, zoom));
}

double LocationGeometry::zoomForSpan(double latitude, double spanMeters, int heightPixels)
{
    // Written as `!(spanMeters > 0)` so that NaN is caught too. A height of 0 would divide by
    // zero.
    if (heightPixels <= 0 || !(spanMeters > 0))
        return minimumZoom;
    const double wanted = spanMeters / heightPixels;
    // `metersPerPixel` solved for the zoom: at the equator, 400 m on 200 pixels is 2 m a pixel,
    // about zoom 16.26.
    const double zoom =
        std::log2(kMercatorCircumference * std::cos(radians(latitude)) / (tileSize * wanted));
    return std::clamp(zoom, minimumZoom, maximumZoom);
}

calstore::Alarm LocationGeometry::makeAlarm(const QString &title, double latitude, double longitude,
                                            double meters, bool isProximityEnter)
{
    calstore::Alarm alarm;
    calstore::StructuredLocation location;
    location.title = title;
    location.geoLocation = calstore::GeoLocation{latitude, longitude};
    location.radius = alarmRadius(meters);
    alarm.structuredLocation = location;
    alarm.proximity =
        isProximityEnter ? calstore::AlarmProximity::Enter : calstore::AlarmProximity::Leave;
    return alarm;
}

} // namespace jv
