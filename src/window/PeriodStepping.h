#pragma once

#include <QDateTime>

#include <optional>

namespace jv {

// Steps the shown period of the day, week and month views one step back or forward in the view
// state (`JVData`): a day, a week, a month or, with "next5Weeks", five weeks. Stepping into the
// period that holds today makes today the shown date rather than the period's first day.
class PeriodStepping
{
public:
    // The new shown date for a step of `direction` (-1 or +1) in the current view; none in the
    // list view, the boards, or without a base date.
    static std::optional<QDateTime> newDate(int direction);
    // Applies a step to the view state: the shown (and in the day view the selected) date, and
    // an empty item array of the period. False when nothing changed.
    static bool step(int direction);
};

} // namespace jv
