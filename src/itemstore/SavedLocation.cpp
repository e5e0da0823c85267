// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/SavedLocation.h"

#include <cmath>

namespace jv {

namespace {

// Turns a saved location into a variant map and back, taking a map back only when each of the five
// values has the right kind, so that an incomplete entry gives no location instead of one filled
// with defaults.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // NaN and the infinities are doubles too, so the type alone does not make a usable number.
        return std::isfinite(value.toDouble());
    default:
        return false;
    }
}

} // namespace

QVariantMap SavedLocation::toMap() const
{
    return {{QStringLiteral("latitude"), latitude},
            {QStringLiteral("longitude"), longitude},
            {QStringLiteral("title"), title},
            {QStringLiteral("radius"), radius},
            {QStringLiteral("proximity"), proximity}};
}

std::optional<SavedLocation> SavedLocation::fromValue(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    const QVariant title = map.value(QStringLiteral("title"));
    const QVariant latitude = map.value(QStringLiteral("latitude"));
    const QVariant longitude = map.value(QStringLiteral("longitude"));
    const QVariant radius = map.value(QStringLiteral("radius"));
    const QVariant proximity = map.value(QStringLiteral("proximity"));
    // A key the map lacks gives an invalid QVariant, which fails these tests like a wrong type. A
    // number kept as text, such as "52.5", is refused as well, because no conversion is tried.
    if (title.typeId() != QMetaType::QString || !isNumber(latitude) || !isNumber(longitude) ||
        !isNumber(radius) || !isNumber(proximity))
        return std::nullopt;
    SavedLocation location;
    location.title = title.toString();
    location.latitude = latitude.toDouble();
    location.longitude = longitude.toDouble();
    location.radius = radius.toDouble();
    location.proximity = int(proximity.toLongLong());
    return location;
}

} // namespace jv
