// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"

#include <QString>

#include <optional>

namespace jv {

// A location the user saved in the location-alarm editor ("v3Locations").
struct SavedLocation
{
    QString title;
    double latitude = 0;
    double longitude = 0;
    double radius = 0; // metres; 0 means the default radius
    int proximity = 0; // 1 an alarm on arriving, any other value on leaving
};

// What the store writers read of the task detail editor: its saved locations.
namespace TaskDetailServices {

// The first saved location whose "title" is exactly `title`, when it also has the four numbers
// "latitude", "longitude", "radius" and "proximity"; none otherwise.
std::optional<SavedLocation> savedLocationWithTitle(const QString &title);

// The location alarm of a saved location: arriving or leaving, titled `title`, at its place,
// with its radius or 100 metres when that is 0; no date.
calstore::Alarm locationAlarm(const SavedLocation &location, const QString &title);

} // namespace TaskDetailServices
} // namespace jv
