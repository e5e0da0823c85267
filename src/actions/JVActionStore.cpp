// SPDX-License-Identifier: GPL-3.0-or-later

// Writing snapshots into the calendar store.

#include "actions/ActionStoreAccess.h"
#include "actions/JVAction.h"
#include "actions/ReminderDates.h"

#include "actions/ActionsLog.h"
#include "itemstore/EditTransactionServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/StoreBridge.h"
#include "model/TextMerge.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"

#include <QDebug>
#include <QPointer>

namespace jv {

namespace {

using calstore::StoreResult;

void printFailure(const StoreResult &result)
{
    if (!result.ok())
        qCWarning(lcActions).noquote()
            << "Saving to the calendar store failed:" << result.description;
}

// The snapshot's notes merged into the item's notes as they are now: another program's change
// made since the user's edit began stays beside it. Emptied notes are no notes: the file loses
// its DESCRIPTION rather than keeping an empty one.
std::optional<QString> mergedNotes(const JVActionItem &s, const std::optional<QString> &current)
{
    const QString merged =
        s.notesBase ? TextMerge::merge(*s.notesBase, *s.notes, current.value_or(QString()))
                    : *s.notes;
    if (merged.isEmpty())
        return std::nullopt;
    return merged;
}

calstore::Alarm absoluteAlarm(qint64 seconds)
{
    calstore::Alarm alarm;
    alarm.absoluteDate = fromReferenceSeconds(seconds);
    return alarm;
}

std::optional<calstore::StructuredLocation> locationOf(const JVActionItem &s)
{
    if (!s.locationProximity || !s.locationTitle || !s.locationLatitude || !s.locationLongitude ||
        !s.locationRadius)
        return std::nullopt;
    calstore::StructuredLocation location;
    location.title = *s.locationTitle;
    location.geoLocation = calstore::GeoLocation{*s.locationLatitude, *s.locationLongitude};
    location.radius = *s.locationRadius;
    return location;
}

std::optional<QList<int>> entriesOf(const std::optional<QList<int>> &values)
{
    if (!values || values->isEmpty())
        return std::nullopt;
    return values;
}

void applyRules(const JVActionItem &s, calstore::CalendarItem &object)
{
    if (!s.hasRecurrenceRules)
        return;
    // The snapshot holds the parts of a rule we model; the parts we don't (WKST, X- parts)
    // stay as the rule it replaces has them.
    const QString unmodelled =
        object.recurrenceRules.isEmpty() ? QString() : object.recurrenceRules.first().sourceText;
    object.recurrenceRules.clear();
    if (!*s.hasRecurrenceRules)
        return;
    if (std::optional<calstore::RecurrenceRule> rule = JVAction::recurrenceRule(s)) {
        rule->sourceText = unmodelled;
        object.recurrenceRules.append(*rule);
    }
}

int indexOfReminder(const ReminderArray &reminders, const QString &identifier)
{
    for (qsizetype i = 0; i < reminders.size(); ++i) {
        if (reminders.at(i).calendarItemIdentifier == identifier)
            return int(i);
    }
    for (qsizetype i = 0; i < reminders.size(); ++i) {
        const QString &external = reminders.at(i).calendarItemExternalIdentifier;
        if (!external.isEmpty() && external == identifier)
            return int(i);
    }
    return -1;
}

std::optional<QDateTime> dueMomentOf(const std::optional<calstore::DateComponents> &due)
{
    if (!due || !due->isValid())
        return std::nullopt;
    return due->toDateTime();
}

// The event as the store has it now (a repeating event's occurrence at the same start).
std::optional<calstore::Event> currentEvent(const calstore::Event &event)
{
    calstore::CalendarStore *connection = StoreBridge::shared().eventStore();
    if (!connection)
        return std::nullopt;
    if (!event.occurrenceDate.isValid())
        return connection->eventWithIdentifier(event.calendarItemIdentifier);
    const QDateTime from = event.startDate.isValid() ? event.startDate : event.occurrenceDate;
    for (const calstore::Event &found :
         connection->events(from.addSecs(-1), from.addDays(1), {event.calendarIdentifier})) {
        if (found.calendarItemIdentifier == event.calendarItemIdentifier &&
            found.occurrenceDate == event.occurrenceDate)
            return found;
    }
    return std::nullopt;
}

calstore::Span spanFor(const calstore::Event &event)
{
    return event.hasRecurrenceRules() ? calstore::Span::FutureEvents : calstore::Span::ThisEvent;
}

} // namespace

StoreResult JVAction::submitChanges(const ActionItemPtr &snapshot)
{
    ActionStoreAccess &store = ActionStoreAccess::shared();
    if (!store.isConnected() || snapshot->isAdding.value_or(false))
        return StoreResult::success();
    JVDB &itemStore = JVDB::shared();
    const bool deleting = snapshot->isDeleted.value_or(false);
    StoreResult result;

    if (snapshot->isTask) {
        const int index = indexOfReminder(itemStore.remindersArray(), snapshot->itemIdentifier);
        if (index < 0) {
            submitChangesAfterFetch(snapshot);
            return StoreResult::success();
        }
        calstore::Reminder reminder = itemStore.remindersArray().at(index);
        if (deleting) {
            if (reminder.isCompleted)
                itemStore.clearCompletedTasksCache();
            result = store.removeReminder(reminder, false);
            if (result.ok())
                itemStore.removeFetchedReminder(index);
        } else {
            const calstore::Reminder fetched = reminder;
            applyActionItemToReminder(*snapshot, reminder);
            result = store.saveReminder(reminder, false);
            if (result.code == StoreResult::Code::Conflict) {
                // Another program changed the file since it was read: the snapshot's own
                // fields go over the reminder as it is now, so both changes are kept.
                if (std::optional<calstore::Reminder> current =
                        store.reminderWithIdentifier(fetched.calendarItemIdentifier)) {
                    reminder = *current;
                    applyActionItemToReminder(*snapshot, reminder);
                    result = store.saveReminder(reminder, false);
                }
            }
            // The fetched reminder now is what was saved, as the next write must start from.
            if (result.ok()) {
                itemStore.replaceFetchedReminder(index, reminder);
                if (snapshot->notes)
                    m_savedNotes.insert(snapshot.get(), reminder.notes);
            }
        }
    } else {
        std::optional<calstore::Event> event =
            itemStore.eventOccurrenceForItem(snapshot->itemIdentifier, snapshot->item.get());
        if (!event)
            return StoreResult::success();
        if (deleting) {
            result = store.removeEvent(*event, spanFor(*event), false);
        } else {
            const calstore::Event fetched = *event;
            applyActionItemToEvent(*snapshot, *event);
            result = store.saveEvent(*event, spanFor(*event), false);
            if (result.code == StoreResult::Code::Conflict) {
                if (std::optional<calstore::Event> current = currentEvent(fetched)) {
                    *event = *current;
                    applyActionItemToEvent(*snapshot, *event);
                    result = store.saveEvent(*event, spanFor(*event), false);
                }
            }
            if (result.ok() && snapshot->notes)
                m_savedNotes.insert(snapshot.get(), event->notes);
        }
    }
    printFailure(result);
    return result;
}

void JVAction::forgetUncommittedSaves(const ActionItemQueue &written)
{
    JVDB &itemStore = JVDB::shared();
    ActionStoreAccess &store = ActionStoreAccess::shared();
    for (const ActionItemPtr &snapshot : written) {
        if (!snapshot->isTask || snapshot->isDeleted.value_or(false))
            continue;
        const int index = indexOfReminder(itemStore.remindersArray(), snapshot->itemIdentifier);
        if (index < 0)
            continue;
        if (const std::optional<calstore::Reminder> current =
                store.reminderWithIdentifier(snapshot->itemIdentifier))
            itemStore.replaceFetchedReminder(index, *current);
    }
}

void JVAction::submitChangesAfterFetch(const ActionItemPtr &snapshot)
{
    JVDB &itemStore = JVDB::shared();
    std::optional<JVItem> item;
    for (const JVItem &task : itemStore.tasksArray()) {
        if (task.identifier == snapshot->itemIdentifier) {
            item = task;
            break;
        }
    }
    if (!item && snapshot->item)
        item = *snapshot->item;
    if (!item)
        return;
    const std::optional<calstore::Calendar> calendar =
        itemStore.calendarForListIdentifier(item->calendarJVIdentifier);
    ActionStoreAccess &store = ActionStoreAccess::shared();
    if (!calendar || !store.isConnected())
        return;
    itemStore.clearCompletedTasksCache();
    const QPointer<JVAction> self(this);
    const QString calendarIdentifier = calendar->calendarIdentifier;
    // Until the answer comes the write is under way: kept in the record of left edits and
    // waited for before the program ends.
    m_writingAfterFetch.append(snapshot);
    store.fetchReminders(
        {calendarIdentifier},
        [self, snapshot](const std::optional<QList<calstore::Reminder>> &reminders) {
            if (!self)
                return;
            self->m_writingAfterFetch.removeOne(snapshot);
            self->applyAfterFetch(snapshot, reminders);
            self->storeQueue();
        });
}

void JVAction::applyAfterFetch(const ActionItemPtr &snapshot,
                               const std::optional<QList<calstore::Reminder>> &reminders)
{
    // The snapshot stays queued until its write went through, so a failed lookup loses
    // nothing: the next run writes it again.
    if (!reminders) {
        snapshot->isCommited = false;
        return;
    }
    const bool deleting = snapshot->isDeleted.value_or(false);
    std::optional<calstore::Reminder> found;
    for (const calstore::Reminder &reminder : *reminders) {
        if (reminder.calendarItemIdentifier == snapshot->itemIdentifier) {
            found = reminder;
            break;
        }
    }
    ActionStoreAccess &access = ActionStoreAccess::shared();
    if (!found) // not in its list any more: moved by another program, or deleted
        found = access.reminderWithIdentifier(snapshot->itemIdentifier);
    bool done = false;
    if (!found) {
        // Deleted by another program: a deletion is done, any other edit has nothing left to
        // change.
        if (!deleting)
            noteDroppedEdit(*snapshot, tr("The item no longer exists."));
        done = true;
    } else {
        ActionStoreAccess &store = ActionStoreAccess::shared();
        StoreResult result;
        if (deleting) {
            result = store.removeReminder(*found, true);
        } else {
            applyActionItemToReminder(*snapshot, *found);
            result = store.saveReminder(*found, true);
        }
        printFailure(result);
        done = result.ok();
    }
    // A snapshot changed since it was written (a newer edit merged in) waits for its run; a
    // refused write is tried again by the next run.
    if (!done) {
        snapshot->isCommited = false;
        storeQueue();
    } else if (snapshot->isCommited && m_actionItems.removeOne(snapshot)) {
        storeQueue();
    }
}

bool JVAction::storeShows(const JVActionItem &snapshot) const
{
    const bool deleting = snapshot.isDeleted.value_or(false);
    if (snapshot.isTask) {
        const std::optional<calstore::Reminder> current =
            ActionStoreAccess::shared().reminderWithIdentifier(snapshot.itemIdentifier);
        if (!current)
            return deleting;
        if (deleting)
            return false;
        calstore::Reminder edited = *current;
        applyActionItemToReminder(snapshot, edited);
        return edited == *current;
    }
    std::optional<calstore::Event> fetched =
        JVDB::shared().eventOccurrenceForItem(snapshot.itemIdentifier, snapshot.item.get());
    const std::optional<calstore::Event> current =
        fetched ? currentEvent(*fetched) : std::optional<calstore::Event>();
    if (!current)
        return deleting;
    if (deleting)
        return false;
    calstore::Event edited = *current;
    applyActionItemToEvent(snapshot, edited);
    return edited == *current;
}

void JVAction::applyActionItemToReminder(const JVActionItem &s, calstore::Reminder &reminder)
{
    // A start is written only when the task has one: a due date alone adds no DTSTART, which
    // other programs would show as a start the user never set.
    if (s.priority)
        reminder.priority = *s.priority;
    if (s.title)
        reminder.title = *s.title;
    // Emptied notes are no notes: the file loses its DESCRIPTION rather than keeping an
    // empty one.
    if (s.notes)
        reminder.notes = mergedNotes(s, reminder.notes);
    if (s.calendarJVIdentifier) {
        const std::optional<calstore::Calendar> calendar =
            JVDB::shared().calendarForListIdentifier(*s.calendarJVIdentifier);
        reminder.calendarIdentifier = calendar ? calendar->calendarIdentifier : QString();
    }
    if (s.dueDateInt) {
        if (*s.dueDateInt == 0) {
            const std::optional<calstore::DateComponents> removed = reminder.dueDateComponents;
            reminder.dueDateComponents.reset();
            // Removing only the due date leaves no start that was just the due date.
            if (!s.startDateInt && removed && reminder.startDateComponents == removed)
                reminder.startDateComponents.reset();
        } else {
            reminder.dueDateComponents =
                ReminderDates::due(*s.dueDateInt, reminder.dueDateComponents);
        }
    }
    if (s.startDateInt) {
        const std::optional<calstore::DateComponents> was = reminder.startDateComponents;
        reminder.startDateComponents.reset();
        // 0 is no start. Beside a due date without a time, a start at the beginning of its
        // day is a day as well: both take one value type.
        // A start on the due date of a task that had no start is the item's way of saying
        // "no start of its own" (a fetched task without a start shows its due date there).
        const qint64 dueSeconds =
            s.dueDateInt
                ? *s.dueDateInt
                : toReferenceSeconds(dueMomentOf(reminder.dueDateComponents).value_or(QDateTime()));
        if (*s.startDateInt != 0 && !(!was && *s.startDateInt == dueSeconds)) {
            const QDateTime start = fromReferenceSeconds(*s.startDateInt);
            if (reminder.dueDateComponents && reminder.dueDateComponents->isDateOnly() &&
                isAllDayTime(start))
                reminder.startDateComponents = calstore::DateComponents::fromDate(start.date());
            else
                reminder.startDateComponents =
                    ReminderDates::timed(*s.startDateInt, was ? was : reminder.dueDateComponents);
        }
    }
    if (s.alertInt) {
        // The task's time alarm as its file has it, moved to the new time in its own form: a
        // trigger relative to the task's dates stays relative, a date stays a date, and the
        // alarm keeps its other lines (its UID, its text). Other time alarms go.
        std::optional<calstore::Alarm> kept;
        if (!s.isExchange.value_or(false) && *s.alertInt != 0) {
            for (const calstore::Alarm &alarm : std::as_const(reminder.alarms)) {
                if (!alarm.structuredLocation) {
                    kept = alarm;
                    break;
                }
            }
        }
        if (kept) {
            const std::optional<QDateTime> due = dueMomentOf(reminder.dueDateComponents);
            if (!kept->absoluteDate && due && due->isValid())
                kept->relativeOffset = double(*s.alertInt - toReferenceSeconds(*due));
            else
                kept->absoluteDate = fromReferenceSeconds(*s.alertInt);
        }
        if (s.isExchange.value_or(false)) {
            reminder.alarms.clear();
        } else {
            reminder.alarms.removeIf(
                [](const calstore::Alarm &alarm) { return !alarm.structuredLocation; });
        }
        if (kept)
            reminder.alarms.append(*kept);
        else if (*s.alertInt != 0)
            reminder.alarms.append(absoluteAlarm(*s.alertInt));
    }
    if (s.completionDateInt && *s.completionDateInt != 0)
        reminder.completionDate = fromReferenceSeconds(*s.completionDateInt);
    if (s.hasLocation) {
        QList<calstore::Alarm> kept;
        for (calstore::Alarm alarm : std::as_const(reminder.alarms)) {
            if (alarm.structuredLocation) {
                if (!alarm.absoluteDate)
                    continue;
                alarm.structuredLocation.reset();
                alarm.proximity = calstore::AlarmProximity::None;
            }
            kept.append(alarm);
        }
        reminder.alarms = kept;
        if (*s.hasLocation) {
            if (const std::optional<calstore::StructuredLocation> location = locationOf(s)) {
                calstore::Alarm alarm;
                alarm.structuredLocation = location;
                alarm.proximity = *s.locationProximity == 2 ? calstore::AlarmProximity::Leave
                                                            : calstore::AlarmProximity::Enter;
                reminder.alarms.append(alarm);
            }
        }
    }
    applyRules(s, reminder);
    // Only a completion that is no longer pending changes the completed state.
    if (s.pendingComplete && !*s.pendingComplete && s.isCompleted) {
        reminder.isCompleted = *s.isCompleted;
        if (!reminder.isCompleted)
            reminder.completionDate.reset();
        else if (!reminder.completionDate)
            reminder.completionDate = Clock::currentDateTime();
    }
}

void JVAction::applyActionItemToEvent(const JVActionItem &s, calstore::Event &event)
{
    if (s.title)
        event.title = *s.title;
    if (s.notes)
        event.notes = mergedNotes(s, event.notes);
    if (s.calendarJVIdentifier) {
        const std::optional<calstore::Calendar> calendar =
            JVDB::shared().eventCalendarForIdentifier(*s.calendarJVIdentifier);
        event.calendarIdentifier = calendar ? calendar->calendarIdentifier : QString();
    }
    if (s.isAllDay)
        event.isAllDay = *s.isAllDay;
    // 0 is no date for an event: it keeps its start and end.
    if (s.startDateInt && *s.startDateInt != 0)
        event.startDate = fromReferenceSeconds(*s.startDateInt);
    if (s.dueDateInt && *s.dueDateInt != 0)
        event.endDate = fromReferenceSeconds(*s.dueDateInt);
    if (s.alertInt) {
        event.alarms.removeIf(
            [](const calstore::Alarm &alarm) { return !alarm.structuredLocation; });
        if (*s.alertInt != 0)
            event.alarms.append(absoluteAlarm(*s.alertInt));
    }
    if (s.hasLocation.value_or(false)) {
        if (const std::optional<calstore::StructuredLocation> location = locationOf(s))
            event.structuredLocation = location;
    }
    applyRules(s, event);
}

std::optional<calstore::RecurrenceRule> JVAction::recurrenceRule(const JVActionItem &s)
{
    if (!s.recurrenceFrequency || !s.recurrenceInterval || *s.recurrenceInterval == 0)
        return std::nullopt;
    calstore::RecurrenceRule rule;
    rule.frequency = *s.recurrenceFrequency;
    rule.interval = *s.recurrenceInterval;
    if (s.recurrenceEndDateInt && *s.recurrenceEndDateInt != 0)
        rule.recurrenceEnd =
            calstore::RecurrenceEnd{fromReferenceSeconds(*s.recurrenceEndDateInt), 0};
    if (s.recurrenceEndOccurenceCount && *s.recurrenceEndOccurenceCount != 0)
        rule.recurrenceEnd = calstore::RecurrenceEnd{std::nullopt, *s.recurrenceEndOccurenceCount};
    if (const std::optional<QList<int>> days = entriesOf(s.recurrenceDaysOfTheWeek)) {
        // Week numbers pair with the days by position; a day without one repeats every week.
        const QList<int> weeks = s.recurrenceDaysOfTheWeekNumber.value_or(QList<int>());
        QList<calstore::RecurrenceDayOfWeek> list;
        for (qsizetype i = 0; i < days->size(); ++i)
            list.append({days->at(i), i < weeks.size() ? weeks.at(i) : 0});
        rule.daysOfTheWeek = list;
    }
    rule.daysOfTheMonth = entriesOf(s.recurrenceDaysOfTheMonth);
    rule.monthsOfTheYear = entriesOf(s.recurrenceMonthsOfTheYear);
    rule.weeksOfTheYear = entriesOf(s.recurrenceWeeksOfTheYear);
    rule.daysOfTheYear = entriesOf(s.recurrenceDaysOfTheYear);
    rule.setPositions = entriesOf(s.recurrenceSetPositions);
    return rule;
}

} // namespace jv
