// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLatin1StringView>

// The names of the notifications posted through `NotificationCenter`. Observers in every
// program match these exact texts, so they never change.
namespace jv::NotificationNames {

// The item store published new tasks and events.
inline constexpr QLatin1StringView FetchFinished{"FetchFinishedNotification"};
// The lists' counts or order changed.
inline constexpr QLatin1StringView RefreshLists{"RefreshListsNotification"};
// A refresh cycle started or ended; the user info's "boolValue" says which.
inline constexpr QLatin1StringView SyncIndicator{"SyncIndicatorNotification"};
// The focus filter was switched on or off.
inline constexpr QLatin1StringView FocusFilterChanged{"FocusFilterChangedNotification"};
// A list's calendar changed title or colour: the tables redraw every row.
inline constexpr QLatin1StringView RefreshWithTableRefresh{"RefreshWithTableRefreshNotification"};
// The Today page's data was replaced by a newer synced copy.
inline constexpr QLatin1StringView CurrentTodayChanged{"CurrentTodayChangedNotification"};
// The selected task changed under the views (completed, moved to its next occurrence).
inline constexpr QLatin1StringView CurrentSelectedItemChanged{
    "CurrentSelectedItemChangedNotification"};
// A task was re-created under a new identifier: the views select the copy.
inline constexpr QLatin1StringView ItemReselect{"ItemReselectNotification"};
// A new task went to a list the main window does not show: it shows that list.
inline constexpr QLatin1StringView SelectCertainList{"SelectCertainListNotification"};

// Select this task (user info "item") in the list shown now.
inline constexpr QLatin1StringView RemindersSelected{"RemindersSelectedNotification"};
// Show the list that holds this task (user info "item") and select it there.
inline constexpr QLatin1StringView RemindersSelectedFromSearch{
    "RemindersSelectedFromSearchNotification"};

} // namespace jv::NotificationNames
