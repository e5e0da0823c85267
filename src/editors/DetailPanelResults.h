// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>

#include <optional>

namespace jv {

class JVItem;

// What an answer of the date-picker panel changes in the shown item, by the kind the panel was
// opened for; the detail editor carries the change out (tasks through the edit transactions,
// events through the store writer) and refreshes the rows named here.
class DetailPanelResults
{
public:
    struct DatePlan
    {
        enum class Change {
            None,
            DueDate,        // `date`; none clears due date, start, alert and repeat
            StartSeconds,   // `startSeconds`
            AlertDate,      // `date`; none removes the time alert
            RepeatEnd,      // the rule's end at `date`; none: no end
            EventDates,     // `eventStart` and/or `eventEnd`
            CompletionDate, // `date`
        };
        Change change = Change::None;
        std::optional<QDateTime> date;
        qint64 startSeconds = 0;
        std::optional<QDateTime> eventStart;
        std::optional<QDateTime> eventEnd;
        bool refreshDate = false;
        bool refreshAlert = false;
        bool refreshRepeat = false;
    };

    // `hasRule`: the editor holds the shown task's repeat rule. An all-day event's end is the
    // morning after the chosen day; a timed event keeps start before end by an hour, an all-day
    // one by a day; a task's start never lies after its due date.
    static DatePlan datePlan(const JVItem *item, const std::optional<QDateTime> &date, int kind,
                             bool hasRule);
};

} // namespace jv
