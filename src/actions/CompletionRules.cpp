// SPDX-License-Identifier: GPL-3.0-or-later

// What completing and reopening a task writes: the completed state, the repeating task's step to
// its next occurrence and the completed copy of the occurrence.

#include "actions/CompletionRules.h"

#include "actions/ActionStoreAccess.h"
#include "actions/ActionsLog.h"
#include "actions/ReminderDates.h"
#include "itemstore/EditTransactionServices.h"
#include "itemstore/JVDB.h"
#include "model/ChecklistNotes.h"
#include "model/ItemIdentity.h"
#include "model/ItemStoreServices.h"
#include "model/JVFormatter.h"
#include "model/JVGlobal.h"
#include "model/JVUser.h"
#include "model/PerItemData.h"
#include "model/RecurrenceConversions.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"

#include <QDebug>
#include <QUuid>

namespace jv::CompletionRules {

namespace {

bool setting(SettingsKey key)
{
    return JVUser::shared().boolValue(key);
}

// The known tags that occur in the notes, in tag order, joined by single spaces.
QString tagsOnly(const QString &notes)
{
    QStringList kept;
    for (const QString &tag : ItemStoreServices::shared().sortedTags()) {
        if (!tag.isEmpty() && notes.contains(tag))
            kept.append(tag);
    }
    return kept.join(QLatin1Char(' '));
}

// "alertTimeString" as a time of day: none when the setting is absent, a flag when it is
// there but does not read as "HH:mm".
struct AlertTime
{
    bool present = false;
    std::optional<QTime> time;
};

AlertTime alertTime()
{
    const QVariant value = JVUser::shared().object(SettingsKey::alertTimeString);
    if (value.typeId() != QMetaType::QString)
        return {};
    return {true, JVFormatter::timeFromHourString(value.toString())};
}

// How long before the due date the task's time alarm rings as its own file says, when that
// alarm is relative to the due date (another program's "TRIGGER:-PT30M"); none otherwise.
std::optional<qint64> relativeAlarmLead(const JVItem &task)
{
    const std::optional<calstore::Reminder> reminder =
        ActionStoreAccess::shared().reminderWithIdentifier(task.identifier);
    if (!reminder)
        return std::nullopt;
    for (const calstore::Alarm &alarm : reminder->alarms) {
        if (alarm.structuredLocation)
            continue;
        if (alarm.absoluteDate)
            return std::nullopt;
        return qint64(-alarm.relativeOffset);
    }
    return std::nullopt;
}

// The UID of the completed copy of one occurrence of a series: the same for the same series
// and occurrence on every computer, so two computers that complete it between two syncs write
// one item (and one file, named after the UID), not two. The occurrence is its due date as
// written: a day, a wall-clock time, or a moment in UTC.
QString occurrenceCopyUid(const QString &seriesUid, const calstore::DateComponents &due)
{
    static const QUuid kNamespace(QStringLiteral("{340706c3-cd92-467d-a265-7328ca1eca4d}"));
    QString occurrence;
    if (due.isDateOnly()) {
        occurrence = due.date().toString(QStringLiteral("yyyyMMdd"));
    } else if (due.isFloating()) {
        occurrence =
            QDateTime(due.date(), QTime(*due.hour, due.minute.value_or(0), due.second.value_or(0)))
                .toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    } else {
        occurrence = due.toDateTime().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    }
    return QUuid::createUuidV5(kNamespace, (seriesUid + QLatin1Char('/') + occurrence).toUtf8())
        .toString(QUuid::WithoutBraces)
        .toUpper();
}

// The task's subtasks all marked, with the notes rebuilt around them, on the task and in the
// snapshot. A task without subtasks keeps its notes as they are.
void markSubtasks(JVItem &task, JVActionItem &snapshot, bool completed)
{
    if (task.subtasks.isEmpty())
        return;
    task.subtasks = ChecklistNotes::allMarked(task.subtasks, completed);
    task.notes = ChecklistNotes::writtenNotes(task.realNotes, task.subtasks);
    snapshot.realNotes = task.realNotes;
    snapshot.subtasks = task.subtasks;
    snapshot.notes = task.notes;
}

} // namespace

std::shared_ptr<JVActionItem> completedState(JVItem &task, bool completed)
{
    task.isCompleted = completed;
    auto snapshot = std::make_shared<JVActionItem>(task.identifier);
    if (setting(completed ? SettingsKey::v3SubtasksCompleteSubtasks
                          : SettingsKey::v3SubtasksIncompleteSubtasks))
        markSubtasks(task, *snapshot, completed);
    snapshot->isCompleted = completed;
    snapshot->pendingComplete = false;
    return snapshot;
}

namespace {

// The time of day the task's file gives its due date. It differs from the due date's own time
// of day only on a day the clocks skipped it, where the file keeps the series' time (02:30)
// and the due date is that time moved forward (03:30).
std::optional<QTime> dueTimeOfDay(const JVItem &task)
{
    const ActionStoreAccess &store = ActionStoreAccess::shared();
    if (!store.isConnected())
        return std::nullopt;
    const std::optional<calstore::Reminder> reminder =
        store.reminderWithIdentifier(task.identifier);
    if (!reminder || !reminder->dueDateComponents || reminder->dueDateComponents->isDateOnly())
        return std::nullopt;
    const calstore::DateComponents &due = *reminder->dueDateComponents;
    return QTime(due.hour.value_or(0), due.minute.value_or(0), due.second.value_or(0));
}

} // namespace

NextOccurrence nextOccurrence(const JVItem &task)
{
    NextOccurrence result;
    const std::optional<calstore::RecurrenceRule> rule = recurrenceRuleFromItem(task);
    if (!rule || task.dueDateInt == 0)
        return result;
    const QDateTime due = fromReferenceSeconds(task.dueDateInt);
    const qint64 after = PerItemData::repeatAfter(task);
    const PerItemData::RepeatOffset offset = PerItemData::repeatOffset(task);
    const std::optional<QTime> timeOfDay = dueTimeOfDay(task);
    const std::optional<QDateTime> first =
        JVGlobal::nextOccurrenceDate(due, after, *rule, false, timeOfDay);
    // A rule that can never match has no next occurrence to move to.
    if (!first)
        return result;
    result.hasRule = true;
    QDateTime next = offsetDate(offset.type, offset.number, *first);
    if (offset.type != 0 && toReferenceSeconds(next) == task.dueDateInt) {
        // The shift led back onto the current occurrence: the one after it is taken.
        const std::optional<QDateTime> second =
            JVGlobal::nextOccurrenceDate(*first, after, *rule, false, timeOfDay);
        if (second)
            next = offsetDate(offset.type, offset.number, *second);
    }
    result.next = next;

    if (rule->recurrenceEnd && rule->recurrenceEnd->endDate) {
        const QDateTime end = *rule->recurrenceEnd->endDate;
        const QDateTime dayStart = next.toLocalTime().date().startOfDay();
        if (end < next && dayStart != end)
            result.ended = true;
    }
    // A series that ends after a number of occurrences ends with its last one.
    if (task.recurrenceEndOccurenceCount == 1)
        result.ended = true;
    return result;
}

std::shared_ptr<JVActionItem> nextOccurrenceStep(JVItem &task, const QDateTime &next,
                                                 bool updateTask)
{
    const qint64 span = task.startDateInt != 0 ? task.dueDateInt - task.startDateInt : 0;
    const qint64 newDue = toReferenceSeconds(next);
    const qint64 newStart = newDue - span;

    // How long before the due date the alarm comes, taken before anything moves.
    qint64 off = 0;
    if (task.hasTimeAlarm) {
        const bool matchAlert = setting(SettingsKey::recurringTasksMatchAlert);
        qint64 alarmDiff = PerItemData::alarmDiff(task);
        // Without a distance of our own, a lead written by another program is the distance.
        if (alarmDiff == 0)
            alarmDiff = relativeAlarmLead(task).value_or(0);
        const qint64 keptDistance =
            task.isAllDay ? (alarmDiff != 0 ? alarmDiff : task.dueDateInt - task.alertInt)
                          : alarmDiff;
        if (!matchAlert) {
            off = keptDistance;
        } else if (!task.isAllDay) {
            off = 0;
        } else {
            const AlertTime time = alertTime();
            if (!time.present)
                off = 0;
            else if (time.time)
                off = -qint64(time.time->msecsSinceStartOfDay() / 1000);
            else
                off = keptDistance;
        }
    }

    if (updateTask) {
        task.dueDateInt = newDue;
        task.startDateInt = newStart;
        if (task.hasTimeAlarm)
            task.alertInt = newDue - off;
    }

    auto snapshot = std::make_shared<JVActionItem>(task.identifier);
    snapshot->dueDateInt = newDue;
    snapshot->startDateInt = newStart;
    snapshot->isExchange =
        !task.calendarJVIdentifier.isEmpty() &&
        ItemStoreServices::shared().isExchangeCalendar(task.calendarJVIdentifier);
    snapshot->isAllDay = task.isAllDay;
    snapshot->pendingComplete = false;
    if (task.hasTimeAlarm) {
        snapshot->alertInt = newDue - off;
        snapshot->hasTimeAlarm = true;
    }

    const qint64 clearNotes = PerItemData::clearNotes(task);
    const bool clear =
        clearNotes == 1 || (clearNotes == 0 && setting(SettingsKey::recurringTasksClearNotes));
    const QString realNotes = clear ? tagsOnly(task.realNotes) : task.realNotes;
    const QList<Subtask> subtasks = setting(SettingsKey::v3SubtasksIncompleteSubtasksRecurrence)
                                        ? ChecklistNotes::allMarked(task.subtasks, false)
                                        : task.subtasks;
    snapshot->realNotes = realNotes;
    snapshot->subtasks = subtasks;
    snapshot->notes = ChecklistNotes::writtenNotes(realNotes, subtasks);

    // A series that ends after a number of occurrences has one fewer left.
    if (task.recurrenceEndOccurenceCount > 0) {
        snapshot->hasRecurrenceRules = true;
        snapshot->recurrenceFrequency = task.recurrenceFrequency;
        snapshot->recurrenceInterval = task.recurrenceInterval;
        snapshot->recurrenceDaysOfTheWeek = task.recurrenceDaysOfTheWeek;
        snapshot->recurrenceDaysOfTheWeekNumber = task.recurrenceDaysOfTheWeekNumber;
        snapshot->recurrenceDaysOfTheMonth = task.recurrenceDaysOfTheMonth;
        snapshot->recurrenceDaysOfTheYear = task.recurrenceDaysOfTheYear;
        snapshot->recurrenceWeeksOfTheYear = task.recurrenceWeeksOfTheYear;
        snapshot->recurrenceMonthsOfTheYear = task.recurrenceMonthsOfTheYear;
        snapshot->recurrenceSetPositions = task.recurrenceSetPositions;
        snapshot->recurrenceEndDateInt = 0;
        snapshot->recurrenceEndOccurenceCount = std::max(1, task.recurrenceEndOccurenceCount - 1);
        if (updateTask)
            task.recurrenceEndOccurenceCount = *snapshot->recurrenceEndOccurenceCount;
    }
    return snapshot;
}

std::optional<QString> saveCompletedOccurrenceCopy(const JVItem &task, bool keepSubtasks)
{
    const QList<Subtask> subtasks =
        keepSubtasks || !setting(SettingsKey::v3SubtasksCompleteSubtasks)
            ? task.subtasks
            : ChecklistNotes::allMarked(task.subtasks, true);
    const QString notes = ChecklistNotes::writtenNotes(task.realNotes, subtasks);
    ActionStoreAccess &store = ActionStoreAccess::shared();
    if (!store.isConnected())
        return std::nullopt;

    // The copy starts as the reminder itself, so that what the user gave it besides the fields
    // set here (tags, a link, properties of other programs) stays; it neither repeats nor rings.
    const std::optional<calstore::Reminder> original =
        store.reminderWithIdentifier(task.identifier);
    calstore::Reminder copy;
    if (original) {
        copy = *original;
        copy.calendarItemIdentifier.clear();
        copy.calendarItemExternalIdentifier.clear();
        copy.readAs = {};
        copy.alarms.clear();
        copy.recurrenceRules.clear();
        copy.notes.reset();
        copy.dueDateComponents.reset();
        copy.startDateComponents.reset();
        copy.creationDate.reset();
        copy.lastModifiedDate.reset();
    }
    if (!task.calendarJVIdentifier.isEmpty()) {
        if (const std::optional<calstore::Calendar> calendar =
                JVDB::shared().calendarForListIdentifier(task.calendarJVIdentifier))
            copy.calendarIdentifier = calendar->calendarIdentifier;
    }
    copy.title = task.title;
    if (!notes.isEmpty())
        copy.notes = notes;
    copy.priority = task.priority;
    // The copy's dates are in the zone the task's own dates were read with; a start equal to
    // the due date is the item's "no start of its own".
    if (task.dueDateInt != 0)
        copy.dueDateComponents = ReminderDates::due(
            task.dueDateInt, original ? original->dueDateComponents : std::nullopt);
    if (original && original->startDateComponents) {
        // The series has a start of its own (also one on its due date): the copy keeps it, in
        // its form.
        const qint64 start = task.startDateInt != 0 ? task.startDateInt : task.dueDateInt;
        if (start == 0)
            copy.startDateComponents = original->startDateComponents;
        else if (original->startDateComponents->isDateOnly())
            copy.startDateComponents = calstore::DateComponents::fromDate(
                fromReferenceSeconds(start).toLocalTime().date());
        else
            copy.startDateComponents = ReminderDates::timed(start, original->startDateComponents);
    } else if (task.startDateInt != 0 && task.startDateInt != task.dueDateInt) {
        copy.startDateComponents = ReminderDates::timed(
            task.startDateInt, original ? original->startDateComponents : std::nullopt);
    }
    copy.isCompleted = true;
    copy.completionDate = Clock::currentDateTime();
    if (original && copy.dueDateComponents && copy.dueDateComponents->isValid() &&
        !original->calendarItemExternalIdentifier.isEmpty()) {
        copy.calendarItemExternalIdentifier =
            occurrenceCopyUid(original->calendarItemExternalIdentifier, *copy.dueDateComponents);
        // This occurrence's copy is here already (completed before, or brought by the sync
        // from another computer that completed it too): it is not written twice.
        if (const std::optional<calstore::Reminder> existing =
                store.reminderWithIdentifier(copy.calendarItemExternalIdentifier)) {
            const std::optional<calstore::Calendar> calendar =
                store.calendarWithIdentifier(existing->calendarIdentifier);
            return stableIdentifier(*existing, calendar ? &*calendar : nullptr);
        }
    }

    const calstore::StoreResult result =
        original ? store.saveReminderCopy(copy, task.identifier, true,
                                          calstore::ReminderCopy::Occurrence)
                 : store.saveReminder(copy, true);
    if (!result.ok()) {
        qCWarning(lcActions).noquote()
            << "Saving the completed occurrence failed:" << result.description;
        return std::nullopt;
    }
    const std::optional<calstore::Calendar> calendar =
        store.calendarWithIdentifier(copy.calendarIdentifier);
    return stableIdentifier(copy, calendar ? &*calendar : nullptr);
}

} // namespace jv::CompletionRules
