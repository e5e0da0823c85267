// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/SettingsKeys.h"

#include <QLatin1StringView>

// Keys of the application's own device-local settings (the standard defaults) that the settings
// registry does not hold, and the shared keys the coordinator writes. A registered key is named
// by `settingsKeyName(SettingsKey::...)` (model/SettingsKeys.h), never spelt again here.
namespace jv::AppKeys {

inline constexpr QLatin1StringView CrashOnExceptions{"NSApplicationCrashOnExceptions"};
inline constexpr QLatin1StringView CurrentVersion{"currentVersion"};
inline constexpr QLatin1StringView HasReviewed{"hasReviewed"};
inline constexpr QLatin1StringView AnalyticsData{"analyticsData"};
inline constexpr QLatin1StringView AnalyticsNumber{"analyticsNumber"};

// Shared suite.
inline constexpr SettingsKey AppIconBadge = SettingsKey::v3AppIconBadge;
inline constexpr SettingsKey BadgeNumber = SettingsKey::badgeNumber;
inline constexpr SettingsKey BadgeIdentifiers = SettingsKey::badgeIdentifiers;
inline constexpr SettingsKey FirstUpcomingDate = SettingsKey::firstUpcomingDate;

// The build number this program writes under "currentVersion".
inline constexpr int CurrentBuild = 764;

} // namespace jv::AppKeys
