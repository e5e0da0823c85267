// SPDX-License-Identifier: GPL-3.0-or-later

#include "DetailPanelResults.h"

#include "model/JVItem.h"
#include "platform/DateConversion.h"

namespace jv {

namespace {

QDateTime startOfDay(const QDate &day)
{
    // Midnight in local time, which is why event dates are turned to local time before their day
    // is taken.
    return QDateTime(day, QTime(0, 0));
}

} // namespace

DetailPanelResults::DatePlan DetailPanelResults::datePlan(const JVItem *item,
                                                          const std::optional<QDateTime> &date,
                                                          int kind, bool hasRule)
{
    using Change = DatePlan::Change;
    DatePlan plan;
    switch (kind) {
    case 0:
        plan.refreshDate = plan.refreshAlert = plan.refreshRepeat = true;
        // Clearing the date goes through for tasks and events alike, but a new date is taken for
        // tasks alone; an event's dates come through kinds 5 to 8.
        if (item && (!date || item->isTask)) {
            plan.change = Change::DueDate;
            plan.date = date;
        }
        return plan;
    case 1:
        plan.refreshDate = true;
        if (!item)
            return plan;
        plan.change = Change::StartSeconds;
        if (!date) {
            plan.startSeconds = item->dueDateInt;
        } else {
            const qint64 seconds = toReferenceSeconds(*date);
            // The start may not pass the due date: with due at 1000, a chosen 1500 becomes 1000.
            // With no date the start falls back to the due date itself.
            plan.startSeconds = std::min(seconds, item->dueDateInt);
        }
        return plan;
    case 2:
        plan.refreshAlert = true;
        if (item && (!date || item->isTask)) {
            plan.change = Change::AlertDate;
            plan.date = date;
        }
        return plan;
    case 3:
        plan.refreshRepeat = true;
        // This depends on the rule and not on the item; an empty date is passed on as it is.
        if (hasRule) {
            plan.change = Change::RepeatEnd;
            plan.date = date;
        }
        return plan;
    case 5:
    case 6:
    case 7:
    case 8: {
        if (!date || !item)
            return plan;
        const QDateTime start = fromReferenceSeconds(item->startDateInt).toLocalTime();
        const QDateTime end = fromReferenceSeconds(item->dueDateInt).toLocalTime();
        const QDateTime chosen = date->toLocalTime();
        plan.change = Change::EventDates;
        plan.refreshDate = true;
        // The chosen end wins and the start gives way: for 10:00 to 11:00, a new end of 09:00
        // moves the start to 08:00. While the start is still earlier, eventStart stays unset.
        if (kind == 5) {
            plan.eventEnd = chosen;
            if (start >= chosen)
                plan.eventStart = chosen.addSecs(-3600);
        } else if (kind == 6) {
            // The last day chosen; the event ends as that day does.
            plan.eventEnd = startOfDay(chosen.date().addDays(1));
            if (start >= *plan.eventEnd)
                plan.eventStart = plan.eventEnd->addDays(-1);
        } else if (kind == 7) {
            plan.eventStart = chosen;
            // The mirror of kind 5: for an event ending at 11:00, a new start of 12:00 moves the
            // end to 13:00.
            if (chosen >= end)
                plan.eventEnd = chosen.addSecs(3600);
        } else {
            // The time of day is dropped; if the old end is not after that midnight, the event
            // becomes one full day.
            plan.eventStart = startOfDay(chosen.date());
            if (*plan.eventStart >= end)
                plan.eventEnd = plan.eventStart->addDays(1);
        }
        return plan;
    }
    case 9:
        plan.refreshDate = true;
        // A completion date cannot be cleared this way: without a date the plan just asks for the
        // refresh.
        if (date && item) {
            plan.change = Change::CompletionDate;
            plan.date = date;
        }
        return plan;
    default:
        return plan;
    }
}

} // namespace jv
