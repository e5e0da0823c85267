// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLatin1StringView>

// The names of the notifications posted through `NotificationCenter`. Observers in every
// program match these exact texts, so they never change.
namespace jv::NotificationNames {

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

// The task list or the board selects the item in the user info ("item").
inline constexpr QLatin1StringView RemindersSelected{"RemindersSelectedNotification"};
// An item outside the current list was chosen in the search ("item"): the main window shows it.
inline constexpr QLatin1StringView RemindersSelectedFromSearch{
    "RemindersSelectedFromSearchNotification"};
// The current list or its items changed: the shown pane reloads.
inline constexpr QLatin1StringView RefreshItems{"RefreshItemsNotification"};
// The strip above the task list redraws its dates.
inline constexpr QLatin1StringView RefreshTopView{"RefreshTopViewNotification"};
// The view state has a new current view: the main window brings its panes in line.
inline constexpr QLatin1StringView CurrentViewChanged{"CurrentViewChangedNotification"};
// A day was chosen in the date strip ("date"): the task list scrolls to it.
inline constexpr QLatin1StringView DateSelected{"DateSelectedNotification"};
// The shown tasks' Handoff record is out of date.
inline constexpr QLatin1StringView RefreshUserActivity{"RefreshUserActivityNotification"};
// A favourite was chosen; the user info is the favourite's record.
inline constexpr QLatin1StringView FavSelected{"FavSelectedNotification"};
// A continued activity waits under "HandOff"/"HandOffDict".
inline constexpr QLatin1StringView ChangeViewFromOutside{"ChangeViewFromOutsideNotification"};
// An edit is about to run: open editors hand in what they hold first.
inline constexpr QLatin1StringView BeforeAction{"BeforeActionNotification"};
// The middle pane makes today the shown and the selected date.
inline constexpr QLatin1StringView MoveToToday{"MoveToTodayNotification"};
// A file preview window is asked for ({"index", "paths"}).
inline constexpr QLatin1StringView OpenQuickLook{"OpenQuickLookNotification"};
// A queued edit was dropped before it reached the store ({"itemIdentifier", "title", "reason"}).
inline constexpr QLatin1StringView EditDropped{"EditDroppedNotification"};
// The theme, colours or fonts changed.
inline constexpr QLatin1StringView AppearanceChanged{"AppearanceChangedNotification"};
// The order of the detail editor's sections changed.
inline constexpr QLatin1StringView ItemDetailOrderChanged{"ItemDetailOrderChangedNotification"};
// The local date changed (midnight, wake, a new time zone).
inline constexpr QLatin1StringView CalendarDayChanged{"NSCalendarDayChangedNotification"};
// New tasks' pending per-item data was resolved ({"identifier": empty text}).
inline constexpr QLatin1StringView FocusOnChanged{"FocusOnChangedNotification"};
// The attachment index changed.
inline constexpr QLatin1StringView RefreshAddPageAttachmentsRelated{
    "RefreshAddPageAttachmentsRelatedNotification"};

} // namespace jv::NotificationNames
