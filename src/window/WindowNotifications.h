// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLatin1StringView>

// The names of the notifications the main window and its panes post to each other through
// `NotificationCenter`. Other programs' observers match these texts, so they never change.
namespace jv::WindowNotifications {

// The current list or its items changed: the shown pane reloads.
inline constexpr QLatin1StringView RefreshItems{"RefreshItemsNotification"};
// The strip above the task list redraws its dates.
inline constexpr QLatin1StringView RefreshTopView{"RefreshTopViewNotification"};
// Someone set a new view state: the main window brings its panes in line.
inline constexpr QLatin1StringView CurrentViewChanged{"CurrentViewChangedNotification"};
// The shown tasks' Handoff record is out of date.
inline constexpr QLatin1StringView RefreshUserActivity{"RefreshUserActivityNotification"};
// The panes were resized: tables re-align.
inline constexpr QLatin1StringView DateSelected{"DateSelectedNotification"};
// A favourite was chosen; the user info is the favourite's record.
inline constexpr QLatin1StringView FavSelected{"FavSelectedNotification"};
// A continued activity waits under "HandOff"/"HandOffDict".
inline constexpr QLatin1StringView ChangeViewFromOutside{"ChangeViewFromOutsideNotification"};
// {"item"}: the task list or the board selects that item.
inline constexpr QLatin1StringView RemindersSelected{"RemindersSelectedNotification"};
// The main window is about to close.
inline constexpr QLatin1StringView BeforeAction{"BeforeActionNotification"};

} // namespace jv::WindowNotifications
