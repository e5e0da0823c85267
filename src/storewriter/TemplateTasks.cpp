// SPDX-License-Identifier: GPL-3.0-or-later

#include "storewriter/TemplateTasks.h"

#include "itemstore/StoreDates.h"
#include "model/ChecklistNotes.h"
#include "model/JVFormatter.h"
#include "model/JVUserValues.h"

#include <algorithm>

namespace jv::TemplateTasks {

namespace {

// Turns a loosely typed template record into a reminder. Small readers fetch one field each and
// yield nothing for a missing or wrongly typed value, so the builder can use a fallback or leave
// the property out. Due and start date come either from minute fields or from day and time fields,
// chosen by whether there is a dueAfter text, and are put on the reminder after both are worked
// out. The current time comes in as a parameter, and saving is left to the caller.
constexpr qint64 kNoDay = -100;

std::optional<QString> text(const QVariantMap &record, const char *key)
{
    const QVariant value = record.value(QString::fromLatin1(key));
    if (!SettingsValue::isText(value))
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> integer(const QVariantMap &record, const char *key)
{
    return SettingsValue::integer(record.value(QString::fromLatin1(key)));
}

// The date of a day field and its time field, counted from `base`: the base plus the time of
// day, plus the days. None for -100, a missing day, a time that does not read, or no base.
std::optional<QDateTime> dayDate(const QVariantMap &record, const char *dayKey, const char *timeKey,
                                 const std::optional<QDateTime> &base)
{
    const std::optional<qint64> days = integer(record, dayKey);
    if (!days || *days == kNoDay || !base)
        return std::nullopt;
    const std::optional<QString> timeText = text(record, timeKey);
    if (!timeText)
        return std::nullopt;
    const std::optional<QTime> time = JVFormatter::timeFromHourString(*timeText);
    if (!time)
        return std::nullopt;
    // With a base of 1 May 00:00, a time of 09:30 and 2 days, the result is 3 May 09:30.
    return StoreDates::addingTimeOfDay(*base, *time).addDays(*days);
}

// The date of a minutes field: from now, or from the base when there is one.
std::optional<QDateTime> minutesDate(const QVariantMap &record, const char *key,
                                     const std::optional<QDateTime> &base, bool fromNow,
                                     const QDateTime &now)
{
    const std::optional<QString> minutes = text(record, key);
    if (!minutes || minutes->isEmpty())
        return std::nullopt;
    // The current time wins even when there is a base.
    if (fromNow)
        return dateAfterMinutes(*minutes, now);
    if (!base)
        return std::nullopt;
    return dateAfterMinutes(*minutes, *base);
}

calstore::Alarm alarmAt(const QDateTime &date)
{
    calstore::Alarm alarm;
    alarm.absoluteDate = date;
    return alarm;
}

} // namespace

std::optional<QDateTime> dateAfterMinutes(const QString &minutes, const QDateTime &date)
{
    const std::optional<double> number = StoreDates::wholeNumber(minutes);
    // A text that is no number gives no date instead of the unchanged one, so a bad text can be
    // told from zero minutes.
    if (!number)
        return std::nullopt;
    return StoreDates::addingMinutes(date, *number);
}

calstore::Reminder reminderFromRecord(const QVariantMap &record,
                                      const std::optional<QDateTime> &base, bool fromNow,
                                      const QDateTime &now)
{
    calstore::Reminder reminder;
    reminder.title = text(record, "taskTitle").value_or(QStringLiteral("New Task"));
    // Numbers outside the range move to its nearer end: 12 becomes 9 and -3 becomes 0. The clamp
    // comes before the narrowing to int, so a huge number cannot wrap round.
    reminder.priority = int(std::clamp<qint64>(integer(record, "priority").value_or(0), 0, 9));

    QString notes = text(record, "notes").value_or(QString());
    if (const std::optional<QStringList> titles =
            SettingsValue::textList(record.value(QStringLiteral("subtasks")));
        titles && !titles->isEmpty()) {
        QList<Subtask> subtasks;
        for (const QString &title : *titles)
            subtasks.append(Subtask(title, false));
        const QString checklist = ChecklistNotes::checklistText(subtasks);
        notes = notes.isEmpty() ? checklist : notes + QLatin1Char('\n') + checklist;
    }
    if (!notes.isEmpty())
        reminder.notes = notes;

    if (const std::optional<QDateTime> alert =
            minutesDate(record, "alertAfter", base, fromNow, now))
        reminder.alarms.append(alarmAt(*alert));

    std::optional<QDateTime> due;
    std::optional<QDateTime> start;
    // Having the field decides, not what it says: a dueAfter text that does not read as minutes
    // still keeps the day fields out of use, and the reminder then gets no due date.
    if (text(record, "dueAfter")) {
        due = minutesDate(record, "dueAfter", base, fromNow, now);
        start = minutesDate(record, "startAfter", base, fromNow, now);
    } else {
        due = dayDate(record, "dueDate", "dueTime", base);
        if (due) {
            start = dayDate(record, "startDate", "startTime", base);
            // A start after the due date is pulled back to it: due 3 May 09:00 with a start on 4
            // May gives 3 May 09:00 for both.
            if (start && *start > *due)
                start = due;
        }
        // The alarm does not depend on the due date and may join one already added from
        // alertAfter.
        if (const std::optional<QDateTime> alert = dayDate(record, "alertDate", "alertTime", base))
            reminder.alarms.append(alarmAt(*alert));
    }

    // A start without a due date is dropped.
    if (due) {
        reminder.dueDateComponents = StoreDates::underDateOnlyRule(*due);
        if (start)
            reminder.startDateComponents = StoreDates::allComponents(*start);
    }
    return reminder;
}

} // namespace jv::TemplateTasks
