// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"
#include "model/List.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace jv {

// How the main window makes an item visible that the current list does not show (a search
// result, a clicked notification, a task opened by link): which list it selects, which view
// and date it switches to, whether completed items must be shown, and that the task list
// selects the item 0.3 s later. Plain rules; `FoundItemSelection` carries them out.
namespace FoundItemRules {

struct Context
{
    JVItem item;
    int currentView = 0; // 0 list, 1 day, 2 week, 3 month, 10..13 boards
    std::optional<List> currentList;
    QList<JVItem> currentListItems;
    QList<List> lists;          // the sidebar's lists in store order
    int searchedListIndex = -1; // the list the search prepared for its result
    bool hasModeControl = true; // the toolbar's four-segment view control is there
    bool showCompleted = false;
    bool overdueNow = false; // "v3OverdueNow": overdue tasks count as due today
    QDateTime now;
    std::optional<QDateTime> today;
    // Whether the list shows the event (the calendar events a list shows).
    std::function<bool(const List &, const JVItem &)> listShowsEvent;
    // Whether the list shows the task (its reminder lists, rules and filters).
    std::function<bool(const List &, const JVItem &)> listShowsTask;
    // Whether `view` shows the current period once its date is the day starting at the
    // argument (day: that day is today; week and month: the same week or month period).
    std::function<bool(int view, const QDateTime &day)> showsCurrentPeriod;
};

enum class ViewSwitch {
    None,
    // The view state changes and "CurrentViewChangedNotification" brings the window in line.
    ByNotice,
    // The view state changes, the mode control selects the segment and the middle pane
    // switches, animated.
    ByModeControl,
};

enum class CompletedSwitch {
    None,
    TurnOn, // "showCompleted" set true and the toolbar refreshed, without sound
    Toggle, // the window's show/hide completed command
};

struct Plan
{
    // "SelectCertainListNotification": {key: value}, key "listIdentifier" or "identifier".
    QString selectListKey;
    QString selectListValue;
    bool consumeSearchedList = false; // `searchedListIndex` goes back to -1
    ViewSwitch viewSwitch = ViewSwitch::None;
    int newView = -1;
    std::optional<QDateTime> currentDate; // the start of the day to show
    CompletedSwitch completed = CompletedSwitch::None;
    bool refreshItems = false; // "RefreshItemsNotification"
    bool selectLater = false;  // "RemindersSelectedNotification" 0.3 s later

    bool selectsList() const { return !selectListKey.isEmpty(); }
};

// `selectFoundItem` for one item.
Plan plan(const Context &context);

// The start of the local day of a record date (seconds since 2001).
QDateTime dayStart(qint64 referenceSeconds);

} // namespace FoundItemRules
} // namespace jv
