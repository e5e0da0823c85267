// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>

#include <optional>

namespace jv {

class JVData;

// Steps the shown period of the day, week and month views one step back or forward in the view
// state handed in (`JVData`): a day, a week, a month or, with "next5Weeks", five weeks.
// Stepping into the period that holds today makes today the shown date rather than the
// period's first day.
class PeriodStepping
{
public:
    // The new shown date for a step of `direction` (-1 or +1) in the current view; none in the
    // list view, the boards, or without a base date.
    static std::optional<QDateTime> newDate(const JVData &data, int direction);
    // Applies a step to the view state: the shown (and in the day view the selected) date, and
    // an empty item array of the period. False when nothing changed.
    static bool step(JVData &data, int direction);
    // Makes today the shown and the selected date (the middle pane's "MoveToTodayNotification"),
    // asks the store for a fetch when its events were fetched around another day, posts
    // "RefreshTopViewNotification" and has the view state announce its items and its
    // selection again. True when a fetch was asked for.
    static bool moveToToday(JVData &data);
    // The height of the top date area above the task list in a view; none for the boards.
    static std::optional<int> topAreaHeight(int view);
};

} // namespace jv
