// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLatin1StringView>

// The names of the notifications the sidebar and the search panel post and observe beside
// those of the item store (model/NotificationNames.h). Observers match these exact texts.
namespace jv::SidebarNotifications {

// The current list changed: the middle pane reloads its items.
inline constexpr QLatin1StringView RefreshItems{"RefreshItemsNotification"};
// `JVData`'s current view changed.
inline constexpr QLatin1StringView CurrentViewChanged{"CurrentViewChangedNotification"};
// {"item"}: an item the middle pane shows for the current list was chosen.
inline constexpr QLatin1StringView RemindersSelected{"RemindersSelectedNotification"};
// {"item"}: an item outside the current list was chosen.
inline constexpr QLatin1StringView RemindersSelectedFromSearch{
    "RemindersSelectedFromSearchNotification"};
inline constexpr QLatin1StringView RefreshUserActivity{"RefreshUserActivityNotification"};
// The chosen favourite's dictionary as user info.
inline constexpr QLatin1StringView FavSelected{"FavSelectedNotification"};

} // namespace jv::SidebarNotifications
