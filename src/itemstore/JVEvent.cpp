// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/JVEvent.h"

#include "itemstore/StoreDates.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/SettingsKeys.h"
#include "platform/DateConversion.h"

namespace jv {

namespace {

// Works out the alarm for a due date, either as seconds or by editing a reminder, and builds a
// repeat rule from a stored dictionary. Both alarm paths read the settings on each call, so a
// changed setting counts from the next call on. The array helpers are strict: one element of the
// wrong kind rejects the whole array, and the part of the rule it was meant for falls back or
// stays unset.
bool alertMatchesDueDate()
{
    return JVUser::shared().boolValue(SettingsKey::alertMatchDueDate);
}

// "alertTimeString": absent, empty, or the text.
std::optional<QString> alertTimeString()
{
    const QVariant value = JVUser::shared().object(SettingsKey::alertTimeString);
    if (!value.isValid())
        return std::nullopt;
    // A value of another kind reads like a text that does not parse.
    return SettingsValue::isText(value) ? value.toString() : QString(QStringLiteral("-"));
}

std::optional<QList<int>> integerArray(const QVariant &value)
{
    if (!SettingsValue::isList(value))
        return std::nullopt;
    QList<int> numbers;
    for (const QVariant &element : value.toList()) {
        const std::optional<qint64> number = SettingsValue::integer(element);
        if (!number)
            return std::nullopt;
        numbers.append(int(*number));
    }
    return numbers;
}

bool isNumber(const QVariant &value)
{
    return SettingsValue::isInteger(value) || value.typeId() == QMetaType::Double ||
           value.typeId() == QMetaType::Float;
}

std::optional<QList<int>> numberArray(const QVariant &value)
{
    if (!SettingsValue::isList(value))
        return std::nullopt;
    QList<int> numbers;
    for (const QVariant &element : value.toList()) {
        if (!isNumber(element))
            return std::nullopt;
        // Fractions are cut toward zero, so 2.7 becomes 2.
        numbers.append(int(element.toDouble()));
    }
    return numbers;
}

} // namespace

JVEvent &JVEvent::shared()
{
    static JVEvent instance;
    return instance;
}

bool JVEvent::isDateOnly(const calstore::DateComponents &components)
{
    if (!components.hour)
        return true;
    // A due time of exactly midnight therefore counts as date only, while 00:30 keeps its time.
    return *components.hour == 0 && components.minute.value_or(0) == 0;
}

qint64 JVEvent::alertDateForDueDate(bool isNew, bool follow, bool hasAlarm, bool dateOnly,
                                    const QDateTime &dueDate) const
{
    // A task that already had a due date and no time alarm does not gain one just because the date
    // moves.
    if (!isNew && !hasAlarm)
        return 0;
    // An existing alarm overrides the setting: it follows the due date even when
    // "alertMatchDueDate" is off. Without `follow` the setting is not asked at all.
    if (follow && !hasAlarm && !alertMatchesDueDate())
        return 0;
    const qint64 dueSeconds = toReferenceSeconds(dueDate);
    if (!dateOnly)
        return dueSeconds;
    // For a date-only due date of 10 May, "09:30" gives 10 May 09:30 and an empty text gives 0, no
    // alarm. An absent setting or a text that does not parse keeps the due date itself.
    const std::optional<QString> timeText = alertTimeString();
    if (!timeText)
        return dueSeconds;
    if (timeText->isEmpty())
        return 0;
    const std::optional<QTime> time = JVFormatter::timeFromHourString(*timeText);
    if (!time)
        return dueSeconds;
    const QDateTime alert = StoreDates::addingTimeOfDay(dueDate, *time);
    return toReferenceSeconds(alert.isValid() ? alert : dueDate);
}

void JVEvent::adjustAlarmsToDueDate(bool isNew, calstore::Reminder *reminder, bool follow) const
{
    if (!reminder)
        return;
    const std::optional<QDateTime> dueDate = StoreDates::dateOf(reminder->dueDateComponents);
    if (!dueDate)
        return;

    // Alarms without a location are taken out here, whatever kind of time they hold, and replaced
    // below by at most one. Location alarms are kept, but one that carries a date also counts as a
    // time alarm.
    bool foundTimeAlarm = false;
    QList<calstore::Alarm> kept;
    for (const calstore::Alarm &alarm : std::as_const(reminder->alarms)) {
        if (!alarm.structuredLocation) {
            foundTimeAlarm = true;
            continue;
        }
        foundTimeAlarm = foundTimeAlarm || alarm.absoluteDate.has_value();
        kept.append(alarm);
    }
    reminder->alarms = kept;
    // Nothing was taken out when no time alarm was found, so this return and the next leave the
    // alarms as they were.
    if (!foundTimeAlarm && !isNew)
        return;
    if (!foundTimeAlarm && follow && !alertMatchesDueDate())
        return;

    // Starts as the due date and is changed only for a date-only one. Empty from here on means
    // that the reminder shall have no time alarm.
    std::optional<QDateTime> alarmDate = *dueDate;
    if (isDateOnly(*reminder->dueDateComponents)) {
        const std::optional<QString> timeText = alertTimeString();
        if (timeText && timeText->isEmpty()) {
            alarmDate.reset();
        } else if (timeText) {
            const std::optional<QTime> time = JVFormatter::timeFromHourString(*timeText);
            if (const QDateTime at =
                    time ? StoreDates::addingTimeOfDay(*dueDate, *time) : QDateTime();
                at.isValid())
                alarmDate = at;
        }
    }

    // A location alarm that also fires at a time follows the due date itself; a second alarm
    // beside it would leave its old time firing.
    bool moved = false;
    for (calstore::Alarm &alarm : reminder->alarms) {
        if (alarm.structuredLocation && alarm.absoluteDate) {
            // Clearing the date keeps the alarm as a pure location alarm.
            if (alarmDate)
                alarm.absoluteDate = alarmDate;
            else
                alarm.absoluteDate.reset();
            moved = true;
        }
    }
    // Without an alarm date the time alarms removed above stay removed, so an empty
    // "alertTimeString" also ends an alarm the reminder had before.
    if (moved || !alarmDate)
        return;
    calstore::Alarm alarm;
    alarm.absoluteDate = alarmDate;
    reminder->alarms.append(alarm);
}

std::optional<calstore::RecurrenceRule>
JVEvent::recurrenceRuleFromDictionary(const QVariantMap &dictionary) const
{
    const std::optional<qint64> frequency =
        SettingsValue::integer(dictionary.value(QStringLiteral("recurrenceFrequency")));
    const std::optional<qint64> interval =
        SettingsValue::integer(dictionary.value(QStringLiteral("recurrenceInterval")));
    if (!frequency || !interval || *interval == 0)
        return std::nullopt;

    calstore::RecurrenceRule rule;
    rule.frequency = int(*frequency);
    rule.interval = int(*interval);

    const QVariant endDate = dictionary.value(QStringLiteral("recurrenceEndDate"));
    if (endDate.typeId() == QMetaType::QDateTime && endDate.toDateTime().isValid())
        rule.recurrenceEnd = calstore::RecurrenceEnd{endDate.toDateTime(), 0};
    // Read after the end date and replaces it: when the dictionary holds both, the count wins and
    // the date is dropped.
    if (const std::optional<qint64> count =
            SettingsValue::integer(dictionary.value(QStringLiteral("recurrenceEndOccurenceCount"))))
        rule.recurrenceEnd = calstore::RecurrenceEnd{std::nullopt, int(*count)};

    if (const std::optional<QList<int>> days =
            integerArray(dictionary.value(QStringLiteral("recurrenceDaysOfTheWeek")))) {
        // A week number missing for a day (a shorter array) makes that day an every-week day.
        const std::optional<QList<int>> weekNumbers =
            integerArray(dictionary.value(QStringLiteral("recurrenceDaysOfTheWeekNumber")));
        QList<calstore::RecurrenceDayOfWeek> daysOfTheWeek;
        for (qsizetype i = 0; i < days->size(); ++i) {
            // Days 2 and 4 with the single week number 1 become {2, 1} and {4, 0}. If the week
            // number array is rejected as a whole, each day gets 0.
            const int weekNumber = weekNumbers && i < weekNumbers->size() ? weekNumbers->at(i) : 0;
            daysOfTheWeek.append({days->at(i), weekNumber});
        }
        rule.daysOfTheWeek = daysOfTheWeek;
    }
    // A list that numberArray rejects leaves only its own field unset; the rest of the rule still
    // stands. Unlike the weekdays above, these lists also accept floating-point numbers.
    rule.daysOfTheMonth = numberArray(dictionary.value(QStringLiteral("recurrenceDaysOfTheMonth")));
    rule.monthsOfTheYear =
        numberArray(dictionary.value(QStringLiteral("recurrenceMonthsOfTheYear")));
    rule.weeksOfTheYear = numberArray(dictionary.value(QStringLiteral("recurrenceWeeksOfTheYear")));
    rule.daysOfTheYear = numberArray(dictionary.value(QStringLiteral("recurrenceDaysOfTheYear")));
    rule.setPositions = numberArray(dictionary.value(QStringLiteral("recurrenceSetPositions")));
    return rule;
}

} // namespace jv
