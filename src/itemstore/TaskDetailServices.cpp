// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/TaskDetailServices.h"

#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/SettingsKeys.h"

namespace jv::TaskDetailServices {

namespace {

// Looks up a saved location in the user's stored settings and turns it into an alarm for the
// calendar store. The stored value is untyped, so its shape is checked at each level: the list,
// each entry, the title and then the four numbers, which may be stored as integers or
// floating-point values. The lookup and the alarm are separate steps, so the caller chooses the
// title the alarm carries.
std::optional<double> number(const QVariant &value)
{
    if (SettingsValue::isInteger(value) || value.typeId() == QMetaType::Double ||
        value.typeId() == QMetaType::Float)
        return value.toDouble();
    return std::nullopt;
}

} // namespace

std::optional<SavedLocation> savedLocationWithTitle(const QString &title)
{
    const QVariant stored = JVUser::shared().object(SettingsKey::v3Locations);
    if (!SettingsValue::isList(stored))
        return std::nullopt;
    for (const QVariant &element : stored.toList()) {
        if (!SettingsValue::isMap(element))
            continue;
        const QVariantMap entry = element.toMap();
        const QVariant entryTitle = entry.value(QStringLiteral("title"));
        if (!SettingsValue::isText(entryTitle) || entryTitle.toString() != title)
            continue;
        const std::optional<double> latitude = number(entry.value(QStringLiteral("latitude")));
        const std::optional<double> longitude = number(entry.value(QStringLiteral("longitude")));
        const std::optional<double> radius = number(entry.value(QStringLiteral("radius")));
        const std::optional<double> proximity = number(entry.value(QStringLiteral("proximity")));
        // The first entry with the title settles the search: if one of its numbers is missing, a
        // later entry of the same title is not tried.
        if (!latitude || !longitude || !radius || !proximity)
            return std::nullopt;
        return SavedLocation{entryTitle.toString(), *latitude, *longitude, *radius,
                             int(*proximity)};
    }
    return std::nullopt;
}

calstore::Alarm locationAlarm(const SavedLocation &location, const QString &title)
{
    calstore::Alarm alarm;
    // Only 1 means arriving; every other stored value, 0 included, gives a leaving alarm.
    alarm.proximity =
        location.proximity == 1 ? calstore::AlarmProximity::Enter : calstore::AlarmProximity::Leave;
    calstore::StructuredLocation place;
    place.title = title;
    place.geoLocation = calstore::GeoLocation{location.latitude, location.longitude};
    place.radius = location.radius == 0 ? 100.0 : location.radius;
    alarm.structuredLocation = place;
    return alarm;
}

} // namespace jv::TaskDetailServices
