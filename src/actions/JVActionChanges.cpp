// SPDX-License-Identifier: GPL-3.0-or-later

// The change operations: one field of one task or event, changed in place and queued.

#include "actions/EditNeighbourServices.h"
#include "actions/JVAction.h"

#include "itemstore/EditTransactionServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/ChecklistNotes.h"
#include "model/ItemLinks.h"
#include "model/ItemStoreServices.h"
#include "model/PerItemData.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"

namespace jv {

namespace {

// A snapshot of the item with its state before the change.
ActionItemPtr snapshotOf(const JVItem &item)
{
    // Takes the copy that undo and the notes merge rely on, so each operation calls this before it
    // touches the item. Called later, `previousItem` would already hold the new values. The other
    // fields of the snapshot stay unset until the operation fills in what it changed.
    auto snapshot = std::make_shared<JVActionItem>(item.identifier);
    snapshot->previousItem = std::make_shared<JVItem>(item.copy());
    return snapshot;
}

bool isExchangeItem(const JVItem &item)
{
    // An item that has no list yet counts as not Exchange, without asking the services.
    return !item.calendarJVIdentifier.isEmpty() &&
           ItemStoreServices::shared().isExchangeCalendar(item.calendarJVIdentifier);
}

void setNotesSnapshot(const JVItem &item, JVActionItem &snapshot)
{
    // Notes, real notes and subtasks travel together because the written notes are built from the
    // other two. The caller must have updated all three on the item before this call.
    snapshot.realNotes = item.realNotes;
    snapshot.subtasks = item.subtasks;
    snapshot.notes = item.notes;
    // What the user saw: the edit is merged into the notes as the file has them when written.
    if (snapshot.previousItem)
        snapshot.notesBase = snapshot.previousItem->notes;
    snapshot.isTask = item.isTask;
}

// Looks the item's links up again, so a changed text shows its links.
void refreshURLCache(const JVItem &item)
{
    JVData::shared().cachedURLs().remove(item.identifier);
    URLs(item);
}

} // namespace

void JVAction::changeTitle(JVItem &item, const QString &title)
{
    // The order matters here: the old state is captured first, then the item is changed, then the
    // snapshot is queued, and the links are looked up last so that they come from the new title.
    const ActionItemPtr snapshot = snapshotOf(item);
    item.title = title;
    snapshot->title = title;
    snapshot->isTask = item.isTask;
    queueChange(snapshot);
    refreshURLCache(item);
}

// The item is changed first through `applyDueDate`, and the snapshot then takes the resulting
// values from the item rather than from the arguments. `moveAlert` and `adjustStart` have no
// effect when the date is removed.
void JVAction::changeDueDate(JVItem &item, const std::optional<QDateTime> &date, bool moveAlert,
                             bool adjustStart)
{
    const ActionItemPtr snapshot = snapshotOf(item);
    snapshot->isTask = item.isTask;
    // An invalid date is treated like none, so a caller that passes a failed date calculation
    // removes the due date.
    if (!date || !date->isValid()) {
        applyDueDate(item, QDateTime(), false, false);
        // The zeros and false values are set explicitly: a field left unset in a snapshot says
        // nothing about the item, while a zero tells the write to remove the value.
        snapshot->dueDateInt = 0;
        snapshot->startDateInt = 0;
        snapshot->alertInt = 0;
        snapshot->hasTimeAlarm = false;
        snapshot->hasRecurrenceRules = false;
    } else {
        const DueDateChange change = applyDueDate(item, *date, moveAlert, adjustStart);
        snapshot->dueDateInt = item.dueDateInt;
        // The start goes into the snapshot only when it really moved, so an edit of the due date
        // alone does not claim the start as changed. The alarm below is handled the same way.
        if (change.startChanged)
            snapshot->startDateInt = item.startDateInt;
        snapshot->isExchange = isExchangeItem(item);
        snapshot->isAllDay = item.isAllDay;
        if (change.alertChanged) {
            snapshot->alertInt = item.alertInt;
            snapshot->hasTimeAlarm = item.hasTimeAlarm;
        }
    }
    queueChange(snapshot);
    // Only a distance that is already recorded is brought up to date; a date change does not begin
    // one. For a repeating task due at 7200 with its alarm at 5400, the record is 1800; if the due
    // date alone moves to 10800, it becomes 5400.
    if (PerItemData::alarmDiff(item) != 0)
        recordAlarmDiff(item);
}

void JVAction::moveDueDate(JVItem &item, const QDateTime &date)
{
    // A move takes the task's alarm along; it never gives one to a task that had none (an
    // undated or date-only task moved to a day, or to a time beside a timed neighbour). Such an
    // alarm is left as it is, with no field of it in the snapshot.
    if (!item.hasTimeAlarm && item.alertInt == 0) {
        // The start still follows the move; only the alarm flag differs from the call below.
        changeDueDate(item, date, false, true);
        return;
    }
    changeDueDate(item, date, true, true);
}

void JVAction::removeDueTime(JVItem &item)
{
    if (item.dueDateInt == 0)
        return;
    // The time is dropped by going back to the start of the same day and passing that on as an
    // ordinary due date change, so alarm, start and undo are handled in one place.
    const QDateTime day = fromReferenceSeconds(item.dueDateInt).date().startOfDay();
    // Without this check an invalid day would reach `changeDueDate` as a request to remove the due
    // date altogether.
    if (!day.isValid())
        return;
    changeDueDate(item, day, true, true);
}

void JVAction::changeStartDate(JVItem &item, const QDateTime &date)
{
    const qint64 seconds = toReferenceSeconds(date);
    // Zero stands for "no date" in these fields, so it cannot be stored as a start here.
    // `changeStartDateInt` does accept it.
    if (seconds == 0)
        return;
    const ActionItemPtr snapshot = snapshotOf(item);
    // A start needs a due date beside it: an undated item becomes due at the moment it starts, and
    // the snapshot carries both dates.
    if (item.dueDateInt == 0) {
        item.dueDateInt = seconds;
        snapshot->dueDateInt = seconds;
    }
    // The start never ends up after the due date. With a due date of 1000, a start of 1500 is
    // stored as 1000 and a start of 800 stays 800. The snapshot takes the limited value, not the
    // one asked for.
    item.startDateInt = std::min(item.dueDateInt, seconds);
    snapshot->startDateInt = item.startDateInt;
    snapshot->isExchange = isExchangeItem(item);
    snapshot->isTask = item.isTask;
    snapshot->isAllDay = item.isAllDay;
    queueChange(snapshot);
}

// Stores the seconds as given: unlike `changeStartDate` it neither limits them to the due date nor
// fills in a missing due date, so the caller must pass a value that fits.
void JVAction::changeStartDateInt(JVItem &item, qint64 seconds)
{
    const ActionItemPtr snapshot = snapshotOf(item);
    item.startDateInt = seconds;
    snapshot->startDateInt = seconds;
    snapshot->isExchange = isExchangeItem(item);
    snapshot->isTask = item.isTask;
    snapshot->isAllDay = item.isAllDay;
    queueChange(snapshot);
}

void JVAction::setStartDateToDueDate(JVItem &item)
{
    changeStartDateInt(item, item.dueDateInt);
}

void JVAction::changeDateSimple(JVItem &item, const QDateTime &date)
{
    const ActionItemPtr snapshot = snapshotOf(item);
    // Kept so that an alarm moved by `applyDateSimple` can be noticed afterwards; the item itself
    // no longer knows its old value by then.
    const qint64 alertBefore = item.alertInt;
    applyDateSimple(item, date);
    snapshot->startDateInt = item.startDateInt;
    snapshot->dueDateInt = item.dueDateInt;
    snapshot->isExchange = isExchangeItem(item);
    snapshot->isAllDay = item.isAllDay;
    snapshot->isTask = item.isTask;
    // The alarm moved with the date reaches the store too, not only the item in memory.
    if (item.alertInt != alertBefore)
        snapshot->alertInt = item.alertInt;
    queueChange(snapshot);
    if (PerItemData::alarmDiff(item) != 0)
        recordAlarmDiff(item);
}

// Always leaves the item with a time alarm, even for zero seconds. Removing an alarm goes through
// `changeAlertDate` without a date.
void JVAction::changeAlertInt(JVItem &item, qint64 seconds, bool keepLeadTime)
{
    const ActionItemPtr snapshot = snapshotOf(item);
    item.alertInt = seconds;
    item.hasTimeAlarm = true;
    snapshot->alertInt = seconds;
    snapshot->isTask = item.isTask;
    snapshot->hasTimeAlarm = true;
    queueChange(snapshot);
    // With `keepLeadTime` the recorded distance stays as it was, although the alarm now stands at
    // another distance from the due date.
    if (!keepLeadTime)
        recordAlarmDiff(item);
}

void JVAction::changeAlertDate(JVItem &item, const std::optional<QDateTime> &date,
                               bool keepLeadTime)
{
    if (date && date->isValid()) {
        changeAlertInt(item, toReferenceSeconds(*date), keepLeadTime);
        return;
    }
    const ActionItemPtr snapshot = snapshotOf(item);
    item.alertInt = 0;
    item.hasTimeAlarm = false;
    snapshot->alertInt = 0;
    snapshot->isTask = item.isTask;
    snapshot->hasTimeAlarm = false;
    queueChange(snapshot);
    // `keepLeadTime` is not consulted when the alarm is removed. The item has no time alarm by
    // now, so for a dated repeating task a recorded distance is reset to 0.
    recordAlarmDiff(item);
}

void JVAction::changePriority(JVItem &item, int priority)
{
    const ActionItemPtr snapshot = snapshotOf(item);
    item.priority = priority;
    snapshot->priority = priority;
    queueChange(snapshot);
}

void JVAction::changeLocation(JVItem &item, const std::optional<calstore::Alarm> &alarm)
{
    // An alarm without a place is no location alarm: the call ends before anything is changed or
    // queued. Only a missing alarm means removal.
    if (alarm && !alarm->structuredLocation)
        return;
    const ActionItemPtr snapshot = snapshotOf(item);
    snapshot->isTask = item.isTask;
    if (!alarm) {
        item.hasLocation = false;
        snapshot->hasLocation = false;
        queueChange(snapshot);
        return;
    }
    const calstore::StructuredLocation &location = *alarm->structuredLocation;
    item.hasLocation = true;
    item.locationProximity = int(alarm->proximity);
    // An empty title or missing coordinates do not overwrite what the item has. The snapshot below
    // is filled from the item, so it carries the merged result.
    if (!location.title.isEmpty())
        item.locationTitle = location.title;
    if (location.geoLocation) {
        item.locationLatitude = location.geoLocation->latitude;
        item.locationLongitude = location.geoLocation->longitude;
    }
    item.locationRadius = location.radius;
    snapshot->hasLocation = true;
    snapshot->locationTitle = item.locationTitle;
    snapshot->locationLatitude = item.locationLatitude;
    snapshot->locationLongitude = item.locationLongitude;
    snapshot->locationProximity = item.locationProximity;
    snapshot->locationRadius = item.locationRadius;
    queueChange(snapshot);
}

void JVAction::changeSubtasks(JVItem &item, const QList<Subtask> &subtasks)
{
    const ActionItemPtr snapshot = snapshotOf(item);
    item.subtasks = subtasks;
    // The checklist is part of the written notes, so a change of the subtasks is also a change of
    // the notes. They are rebuilt from the real notes, which stay untouched, and the new subtasks.
    item.notes = ChecklistNotes::writtenNotes(item.realNotes, subtasks);
    setNotesSnapshot(item, *snapshot);
    queueChange(snapshot);
    refreshURLCache(item);
}

void JVAction::changeNotes(JVItem &item, const QString &realNotes)
{
    const ActionItemPtr snapshot = snapshotOf(item);
    item.realNotes = realNotes;
    // The counterpart of `changeSubtasks`: here the text is new and the subtasks are kept, so
    // editing the notes does not lose the checklist.
    item.notes = ChecklistNotes::writtenNotes(realNotes, item.subtasks);
    setNotesSnapshot(item, *snapshot);
    queueChange(snapshot);
    refreshURLCache(item);
}

void JVAction::clearCompletedSubtasks(JVItem &item)
{
    const ActionItemPtr snapshot = snapshotOf(item);
    QList<Subtask> open;
    for (const Subtask &subtask : std::as_const(item.subtasks)) {
        if (!subtask.completed)
            open.append(subtask);
    }
    item.subtasks = open;
    item.notes = ChecklistNotes::writtenNotes(item.realNotes, open);
    setNotesSnapshot(item, *snapshot);
    queueChange(snapshot);
}

// Turns the first open subtask with a title into the item's title and keeps the open ones after
// it. With A completed and B and C open, the title becomes B and only C remains. Title and notes
// share one snapshot, so one undo step covers both.
void JVAction::nextSubtaskToTitle(JVItem &item)
{
    const ActionItemPtr snapshot = snapshotOf(item);
    QList<Subtask> remaining;
    bool found = false;
    for (const Subtask &subtask : std::as_const(item.subtasks)) {
        if (subtask.completed)
            continue;
        if (found) {
            remaining.append(subtask);
        } else if (!subtask.title.isEmpty()) {
            // Reached at most once. When no open subtask has a title, the item keeps its own title
            // and the snapshot carries none.
            found = true;
            item.title = subtask.title;
            snapshot->title = subtask.title;
        }
    }
    item.subtasks = remaining;
    item.notes = ChecklistNotes::writtenNotes(item.realNotes, remaining);
    setNotesSnapshot(item, *snapshot);
    queueChange(snapshot);
}

void JVAction::changeList(JVItem &item, const calstore::Calendar &calendar)
{
    // Translates the store's calendar identifier into the list identifier that items carry. If
    // there is none, the item stays as it is and no snapshot is queued, but the run and the count
    // below still take place.
    const std::optional<QString> list =
        JVDB::shared().listIdentifierForCalendarIdentifier(calendar.calendarIdentifier);
    if (list) {
        const ActionItemPtr snapshot = snapshotOf(item);
        item.calendarTitle = calendar.title;
        item.calendarJVIdentifier = *list;
        snapshot->calendarTitle = item.calendarTitle;
        snapshot->calendarJVIdentifier = item.calendarJVIdentifier;
        snapshot->isTask = item.isTask;
        if (item.isTask) {
            // Copied after the list fields were set, so this copy already shows the new list,
            // while `previousItem` still shows the old one.
            snapshot->item = std::make_shared<JVItem>(item);
            snapshot->ignoreItem = true;
        }
        queueChange(snapshot);
    }
    // The move is saved at once, and the lists are counted again.
    async([this] {
        runActionForce(false);
        JVDB::shared().refreshAllListCounts(JVDB::shared().tasksArray());
    });
}

void JVAction::changeCompletionDate(JVItem &item, const QDateTime &date)
{
    const qint64 seconds = toReferenceSeconds(date);
    // The cache is dropped when the new date lies more than a month back. If today is 15 June, the
    // limit is the start of 15 May: a completion on 10 May clears the cache, one on 20 May does
    // not.
    const QDateTime cutOff = Clock::today().startOfDay().addMonths(-1);
    if (cutOff.isValid() && seconds < toReferenceSeconds(cutOff))
        JVDB::shared().clearCompletedTasksCache();
    const ActionItemPtr snapshot = snapshotOf(item);
    item.completionDateInt = seconds;
    snapshot->completionDateInt = seconds;
    queueChange(snapshot);
}

void JVAction::deleteItem(const JVItem &item)
{
    // Built without `snapshotOf`: the item travels in `item`, and `previousItem` stays unset
    // because a deletion registers no "Action" undo step. The caller's item is not changed.
    auto snapshot = std::make_shared<JVActionItem>(item.identifier);
    snapshot->item = std::make_shared<JVItem>(item);
    snapshot->isDeleted = true;
    snapshot->isTask = item.isTask;
    addActionItem(snapshot, QueueRun::AfterPause);
}

void JVAction::recordAlarmDiff(const JVItem &item)
{
    if (!item.hasRecurrenceRules || item.dueDateInt == 0)
        return;
    // Positive when the alarm comes before the due date: due at 7200 with the alarm at 5400 gives
    // 1800. An alarm exactly at the due date gives 0, which is the same as having no distance
    // recorded.
    const qint64 difference = item.dueDateInt - item.alertInt;
    if (item.hasTimeAlarm && difference != 0)
        PerItemData::saveAlarmDiff(item, difference);
    else if (PerItemData::alarmDiff(item) != 0)
        PerItemData::saveAlarmDiff(item, 0);
    else
        return;
    // Reached only when a distance was saved or reset; the branch that changes nothing returns
    // before it, so no upload is asked for then.
    EditNeighbourServices::shared().uploadTasks();
}

void JVAction::changeRecurrenceRule(JVItem &item,
                                    const std::optional<calstore::RecurrenceRule> &rule)
{
    const ActionItemPtr snapshot = snapshotOf(item);
    snapshot->isTask = item.isTask;
    // Ending the repetition clears only the flag. The item's other recurrence fields keep their
    // old values, so they mean something only while `hasRecurrenceRules` is true.
    if (!rule) {
        item.hasRecurrenceRules = false;
        snapshot->hasRecurrenceRules = false;
        queueChange(snapshot);
        return;
    }
    item.hasRecurrenceRules = true;
    item.recurrenceFrequency = rule->frequency;
    item.recurrenceInterval = rule->interval;
    // Every part of the previous rule is cleared first, because the code below fills in only the
    // parts that the new rule has. Otherwise a weekly rule turned into a monthly one would keep
    // its old weekdays.
    item.recurrenceDaysOfTheWeek.clear();
    item.recurrenceDaysOfTheWeekNumber.clear();
    item.recurrenceDaysOfTheMonth.clear();
    item.recurrenceDaysOfTheYear.clear();
    item.recurrenceWeeksOfTheYear.clear();
    item.recurrenceMonthsOfTheYear.clear();
    item.recurrenceSetPositions.clear();
    item.recurrenceEndDateInt = 0;
    item.recurrenceEndOccurenceCount = 0;

    if (rule->daysOfTheWeek) {
        // Two lists in step: entry n of `weeks` belongs to entry n of `days`. Day 2 and day 4,
        // both with week number 1, give the days 2, 4 and the weeks 1, 1. With week number 0 on
        // the first day, only the days are stored.
        QList<int> days;
        QList<int> weeks;
        for (const calstore::RecurrenceDayOfWeek &day : *rule->daysOfTheWeek) {
            days.append(day.dayOfTheWeek);
            weeks.append(day.weekNumber);
        }
        item.recurrenceDaysOfTheWeek = days;
        snapshot->recurrenceDaysOfTheWeek = days;
        // Week numbers count only when the first day has one.
        if (!weeks.isEmpty() && weeks.first() != 0) {
            item.recurrenceDaysOfTheWeekNumber = weeks;
            snapshot->recurrenceDaysOfTheWeekNumber = weeks;
        }
    }
    // Copies one optional part of the rule to item and snapshot alike. A part the rule lacks stays
    // empty in the item and unset in the snapshot.
    const auto copyList = [](const std::optional<QList<int>> &from, CompactIntList &itemField,
                             std::optional<QList<int>> &snapshotField) {
        if (!from)
            return;
        itemField = *from;
        snapshotField = *from;
    };
    copyList(rule->daysOfTheMonth, item.recurrenceDaysOfTheMonth,
             snapshot->recurrenceDaysOfTheMonth);
    copyList(rule->daysOfTheYear, item.recurrenceDaysOfTheYear, snapshot->recurrenceDaysOfTheYear);
    copyList(rule->weeksOfTheYear, item.recurrenceWeeksOfTheYear,
             snapshot->recurrenceWeeksOfTheYear);
    copyList(rule->monthsOfTheYear, item.recurrenceMonthsOfTheYear,
             snapshot->recurrenceMonthsOfTheYear);
    copyList(rule->setPositions, item.recurrenceSetPositions, snapshot->recurrenceSetPositions);
    if (rule->recurrenceEnd) {
        if (rule->recurrenceEnd->endDate) {
            item.recurrenceEndDateInt = toReferenceSeconds(*rule->recurrenceEnd->endDate);
            snapshot->recurrenceEndDateInt = item.recurrenceEndDateInt;
        }
        // A count of 0 means that the rule does not end after a number of occurrences, so the
        // snapshot's count stays unset.
        if (rule->recurrenceEnd->occurrenceCount != 0) {
            item.recurrenceEndOccurenceCount = rule->recurrenceEnd->occurrenceCount;
            snapshot->recurrenceEndOccurenceCount = item.recurrenceEndOccurenceCount;
        }
    }
    snapshot->hasRecurrenceRules = true;
    snapshot->recurrenceFrequency = item.recurrenceFrequency;
    snapshot->recurrenceInterval = item.recurrenceInterval;
    queueChange(snapshot);
    // Must come after the item was marked as repeating, since `recordAlarmDiff` does nothing for
    // an item that does not repeat.
    if (PerItemData::alarmDiff(item) != 0)
        recordAlarmDiff(item);
}

} // namespace jv
