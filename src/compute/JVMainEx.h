// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>

namespace jv {

// Two computations over the item store's tasks for the coordinator: the number on the
// launcher badge, and the next moment of the day at which an open task starts or falls due
// (the store fetches again then, so the views move the task). Main thread.
class JVMainEx
{
public:
    // Counts by the badge settings ("v3AppIconBadge") at `referenceTime` and hands the count
    // and the counted tasks' identifiers to the coordinator, exactly once: off gives 0, the
    // day-of-month mode the day, the all-items and all-tasks modes the list's open tasks (and
    // its coming events), the date mode the tasks due by now (or today) plus today's events.
    static void appIconBadgeCount(const QDateTime &referenceTime);

    // The earliest moment after now and before tomorrow at which an open task starts or falls
    // due; stored under "firstUpcomingDate" and armed as the due-date timer when it changed.
    static void firstUpcomingDueDate();
};

} // namespace jv
