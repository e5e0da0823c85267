// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/SettingsKeys.h"

#include <QLatin1StringView>

// Keys of the application's own device-local settings (the standard defaults) and of the shared
// keys the coordinator writes. The registered ones are in model/SettingsKeys.h.
namespace jv::AppKeys {

inline constexpr QLatin1StringView CrashOnExceptions{"NSApplicationCrashOnExceptions"};
inline constexpr QLatin1StringView CurrentVersion{"currentVersion"};
inline constexpr QLatin1StringView ShowUpdate{"showUpdate"};
inline constexpr QLatin1StringView HasReviewed{"hasReviewed"};
inline constexpr QLatin1StringView DockIcon{"dockIcon"};
inline constexpr QLatin1StringView AnalyticsOptOut{"analyticsOptOut"};
inline constexpr QLatin1StringView AnalyticsOptOutD{"analyticsOptOutD"};
inline constexpr QLatin1StringView AnalyticsData{"analyticsData"};
inline constexpr QLatin1StringView AnalyticsNumber{"analyticsNumber"};
inline constexpr QLatin1StringView ThemeMac{"themeMac"};
inline constexpr QLatin1StringView ThemeAutoSwitch{"themeAutoSwitch"};
inline constexpr QLatin1StringView CloudTriggerOn{"CloudTriggerOn"};

// Shared suite.
inline constexpr SettingsKey AppIconBadge = SettingsKey::v3AppIconBadge;
inline constexpr SettingsKey BadgeNumber = SettingsKey::badgeNumber;
inline constexpr SettingsKey BadgeIdentifiers = SettingsKey::badgeIdentifiers;
inline constexpr SettingsKey FirstUpcomingDate = SettingsKey::firstUpcomingDate;

// The build number this program writes under "currentVersion".
inline constexpr int CurrentBuild = 764;

} // namespace jv::AppKeys
