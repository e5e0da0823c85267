// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/EditTransactionServices.h"

#include "itemstore/JVDB.h"
#include "itemstore/JVEvent.h"
#include "model/ChecklistNotes.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/ServiceRegistry.h"
#include "model/SettingsKeys.h"
#include "model/Weekday.h"
#include "platform/DateConversion.h"

namespace jv {

namespace {

// Supplies the default change operations, which write straight into the item, and the date rules
// beneath them. Callers reach the current services through `shared()`, backed by one registry that
// `install` refills. `changeDueDate` and `changeDateSimple` hand over to free functions, so that
// an installed engine can apply the same rules. Dates in items are reference seconds, with 0
// standing for no date.
ServiceRegistry<EditTransactionServices, DefaultEditTransactionServices> &registry()
{
    static ServiceRegistry<EditTransactionServices, DefaultEditTransactionServices> instance(
        "jv.itemstore", "EditTransactionServices");
    return instance;
}

} // namespace

EditTransactionServices &EditTransactionServices::shared()
{
    return registry().get();
}

void EditTransactionServices::install(std::shared_ptr<EditTransactionServices> services)
{
    registry().install(std::move(services));
}

bool EditTransactionServices::overlayActionItem(JVItem &item, const JVActionItem &snapshot) const
{
    // The `jv::` is needed: the bare name would find this member and call itself without end.
    return jv::overlayActionItem(item, snapshot);
}

QList<JVItem> EditTransactionServices::overlayActionItems(QList<JVItem> items) const
{
    const ActionItemQueue queue = actionItems();
    if (queue.isEmpty())
        return items;
    // The search goes on after a hit, so items that share an identifier all get the snapshot.
    for (const ActionItemPtr &snapshot : queue) {
        for (JVItem &item : items) {
            if (item.identifier == snapshot->itemIdentifier)
                overlayActionItem(item, *snapshot);
        }
    }
    return items;
}

QList<JVItem> EditTransactionServices::itemsWithPendingEdits(const QList<JVItem> &items,
                                                             const List &)
{
    // The list is ignored here: the items keep the order they came in.
    return overlayActionItems(items);
}

void EditTransactionServices::assignDefaultList(JVItem &item)
{
    if (!item.calendarJVIdentifier.isEmpty())
        return;
    JVDB &itemStore = JVDB::shared();
    // Both lookups come before the first write, so an item is left untouched, not half assigned,
    // when either finds nothing.
    const std::optional<calstore::Calendar> calendar = itemStore.defaultCalendarForNewTasks();
    if (!calendar)
        return;
    const std::optional<QString> list =
        itemStore.listIdentifierForCalendarIdentifier(calendar->calendarIdentifier);
    if (!list)
        return;
    item.calendarJVIdentifier = *list;
    item.calendarTitle = calendar->title;
}

void EditTransactionServices::changeDueDate(JVItem &item, const QDateTime &date, bool moveAlert,
                                            bool adjustStart)
{
    applyDueDate(item, date, moveAlert, adjustStart);
}

void EditTransactionServices::changeDateSimple(JVItem &item, const QDateTime &date)
{
    applyDateSimple(item, date);
}

void EditTransactionServices::changeStartDateInt(JVItem &item, qint64 seconds)
{
    item.startDateInt = seconds;
}

void EditTransactionServices::changeAlertDate(JVItem &item, const std::optional<QDateTime> &date)
{
    item.alertInt = date ? toReferenceSeconds(*date) : 0;
    item.hasTimeAlarm = date.has_value();
}

void EditTransactionServices::changeNotes(JVItem &item, const QString &realNotes)
{
    item.realNotes = realNotes;
    // The written notes are rebuilt from the item's present subtasks, so a change to those has to
    // be made before this call.
    item.notes = ChecklistNotes::writtenNotes(realNotes, item.subtasks);
}

void EditTransactionServices::changePriority(JVItem &item, int priority)
{
    item.priority = priority;
}

void EditTransactionServices::changeRecurrenceRule(
    JVItem &item, const std::optional<calstore::RecurrenceRule> &rule)
{
    // Removing the rule clears just this flag; the old frequency and interval stay in the item, so
    // the flag has to be checked before they are used.
    item.hasRecurrenceRules = rule.has_value();
    if (!rule)
        return;
    item.recurrenceFrequency = rule->frequency;
    item.recurrenceInterval = rule->interval;
    // Details of the previous rule must not mix with the new one: a weekly rule on Mondays that
    // becomes a daily one would otherwise keep its Monday.
    item.recurrenceDaysOfTheWeek.clear();
    item.recurrenceDaysOfTheWeekNumber.clear();
    item.recurrenceDaysOfTheMonth.clear();
    item.recurrenceDaysOfTheYear.clear();
    item.recurrenceWeeksOfTheYear.clear();
    item.recurrenceMonthsOfTheYear.clear();
    item.recurrenceSetPositions.clear();
    item.recurrenceEndDateInt = 0;
    item.recurrenceEndOccurenceCount = 0;
}

DueDateChange applyDueDate(JVItem &item, const QDateTime &date, bool moveAlert, bool adjustStart)
{
    DueDateChange change;
    // An invalid date removes the due date, whatever `moveAlert` and `adjustStart` say; `isAllDay`
    // keeps its value.
    if (!date.isValid()) {
        // Without a due date there is no alarm and no repetition either.
        item.startDateInt = 0;
        item.dueDateInt = 0;
        item.alertInt = 0;
        item.hasTimeAlarm = false;
        item.hasRecurrenceRules = false;
        change.startChanged = true;
        change.alertChanged = true;
        return change;
    }

    const qint64 due = toReferenceSeconds(date);
    const QDateTime local = date.toLocalTime();
    // Worked out before `dueDateInt` and `isAllDay` are overwritten: true for an item that had no
    // due date, or for an all-day one given a time such as 14:00.
    const bool becomingTimed =
        item.dueDateInt == 0 || (item.isAllDay && local != local.date().startOfDay());
    const bool hadAlarm = item.hasTimeAlarm;

    if (adjustStart) {
        // Compares with the old due date, so it must run before `dueDateInt` is set. With start
        // and old due both at 100, a new due of 500 moves the start to 500; a start of 100 with an
        // old due of 300 stays, unless the new due is below 100.
        if (item.dueDateInt == 0 || item.startDateInt == 0 ||
            item.startDateInt == item.dueDateInt || item.startDateInt > due) {
            item.startDateInt = due;
            change.startChanged = true;
        }
    }
    item.dueDateInt = due;
    if (item.isTask)
        item.isAllDay = isAllDayTime(date);
    if (moveAlert) {
        // Takes the all-day state set just above; a result of 0 means no alarm.
        item.alertInt = JVEvent::shared().alertDateForDueDate(becomingTimed, true, hadAlarm,
                                                              item.isAllDay, date);
        item.hasTimeAlarm = item.alertInt != 0;
        change.alertChanged = true;
    }
    return change;
}

void applyDateSimple(JVItem &item, const QDateTime &date)
{
    const qint64 seconds = toReferenceSeconds(date);
    item.startDateInt = seconds;
    item.dueDateInt = seconds;
    if (!item.isTask)
        return;
    item.isAllDay = isAllDayTime(date);
    if (!JVUser::shared().boolValue(SettingsKey::dateTypeSimple))
        return;
    if (!item.isAllDay) {
        item.alertInt = seconds;
        return;
    }
    // If the setting is not text or does not parse as a time, the old `alertInt` stays.
    const QVariant text = JVUser::shared().object(SettingsKey::alertTimeString);
    if (text.typeId() != QMetaType::QString)
        return;
    const std::optional<QTime> time = JVFormatter::timeFromHourString(text.toString());
    if (!time)
        return;
    // `seconds` lies in the day's first minute here; 09:00 adds 32,400,000 / 1000 = 32,400 seconds
    // to it.
    item.alertInt = seconds + time->msecsSinceStartOfDay() / 1000;
}

bool isAllDayTime(const QDateTime &date)
{
    // The day's real start: where the clocks change at midnight a day begins at 01:00.
    const QDateTime local = date.toLocalTime();
    const QTime start = local.date().startOfDay().time();
    return local.time().hour() == start.hour() && local.time().minute() == start.minute();
}

QDateTime offsetDate(qint64 type, qint64 number, const QDateTime &date)
{
    if (!date.isValid())
        return date;
    // Days are calendar days: the wall-clock time stays across a DST change.
    const QDateTime local = date.toLocalTime();
    const int weekday = weekdayCode(local.date());
    const bool weekend = weekday == kSunday || weekday == kSaturday;
    // A moved date comes back in local time, while an unmoved one is returned just as it was
    // passed in.
    switch (type) {
    case 1:
        if (weekday == kSunday)
            return local.addDays(-2);
        if (weekday == kSaturday)
            return local.addDays(-1);
        return date;
    case 2:
        if (weekday == kSunday)
            return local.addDays(1);
        if (weekday == kSaturday)
            return local.addDays(2);
        return date;
    case 3:
        // A Wednesday has code 4, so it goes back 3 days to Sunday; type 4 takes it 7 - 4 = 3 days
        // forward to Saturday.
        return weekend ? date : local.addDays(-(weekday - 1));
    case 4:
        return weekend ? date : local.addDays(7 - weekday);
    case 5:
        // A negative number moves the date back.
        return number != 0 ? local.addDays(number) : date;
    default:
        return date;
    }
}

} // namespace jv
