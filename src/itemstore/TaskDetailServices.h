// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "itemstore/SavedLocation.h"
#include "platform/calstore/CalendarTypes.h"

#include <QString>

#include <optional>

namespace jv {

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
