// SPDX-License-Identifier: GPL-3.0-or-later

#include "ShareDefaults.h"

#include "model/SettingsKeys.h"
#include "platform/Defaults.h"

#include <QTimeZone>
#include <QVariantMap>

namespace jv::ShareDefaults {

namespace {

// Fills in a new reminder's due date, start date and alarm from stored settings whose types are
// checked before use. The steps build on each other: the due date also sets the start date, a
// start entry of its own then replaces that, and the alarm comes last, from whatever due date the
// reminder has by then. A bad entry skips just its own date, while a missing defaults record ends
// everything, alarm included.
constexpr qint64 kNoDate = -100;

std::optional<QTime> clockTime(const QVariant &value)
{
    // The type is tested first because toString() would also convert numbers and other types. A
    // string outside the clock's range, such as "25:00", fails in the parse and gives no time.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QTime time = QTime::fromString(value.toString(), QStringLiteral("HH:mm"));
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

std::optional<qint64> offset(const QVariantMap &record, const QString &key)
{
    const QVariant value = record.value(key);
    bool ok = false;
    const qint64 days = value.toLongLong(&ok);
    // A string such as "3" converts with ok set to true, so the type test is what turns it away.
    if (!ok || value.typeId() == QMetaType::QString || !value.isValid())
        return std::nullopt;
    return days;
}

// A timed date in the device's zone, from the wall-clock time on that day.
calstore::DateComponents timed(const QDate &day, const QTime &time)
{
    // Built from a date and a time, not by adding hours to midnight, so 09:00 stays 09:00 on a day
    // of 23 or 25 hours.
    return calstore::DateComponents::zoned(QDateTime(day, time),
                                           QString::fromUtf8(QTimeZone::systemTimeZoneId()));
}

} // namespace

void applyNewTaskDefaults(calstore::Reminder &reminder, const Defaults &suite, const QDateTime &now)
{
    const QVariant stored = suite.objectForKey(settingsKeyName(SettingsKey::jvNewTaskDefault));
    if (stored.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap record = stored.toMap();
    // Offsets count from the local day: in a zone two hours ahead, 23:30 UTC already belongs to
    // the next day.
    const QDate today = now.toLocalTime().date();

    const std::optional<qint64> dueOffset = offset(record, QStringLiteral("dueDate"));
    if (dueOffset && *dueOffset != kNoDate) {
        const QVariant dueText = record.value(QStringLiteral("dueTime"));
        if (const std::optional<QTime> time = clockTime(dueText)) {
            const QDate day = today.addDays(*dueOffset);
            const calstore::DateComponents due = dueText.toString() == QLatin1String("00:00")
                                                     ? calstore::DateComponents::fromDate(day)
                                                     : timed(day, *time);
            reminder.startDateComponents = due;
            reminder.dueDateComponents = due;
        }
    }
    // Runs after the due date because it overwrites the start copied from there. A start time of
    // "00:00" stays a timed date; the all-day case exists for the due date alone.
    const std::optional<qint64> startOffset = offset(record, QStringLiteral("startDate"));
    if (startOffset && *startOffset != kNoDate) {
        if (const std::optional<QTime> time = clockTime(record.value(QStringLiteral("startTime"))))
            reminder.startDateComponents = timed(today.addDays(*startOffset), *time);
    }

    if (!reminder.dueDateComponents ||
        !suite.boolForKey(settingsKeyName(SettingsKey::alertMatchDueDate)))
        return;
    const calstore::DateComponents &due = *reminder.dueDateComponents;
    // Hour 0 with minute 0 counts as no time, just like both missing. If one of them is set and
    // the other is not, the date counts as timed, even when the set one is 0.
    const bool hasTime = due.hour.value_or(0) != 0 || due.minute.value_or(0) != 0 ||
                         (due.hour.has_value() != due.minute.has_value());
    std::optional<QDateTime> moment;
    if (hasTime) {
        moment = due.toDateTime();
    } else {
        const std::optional<QTime> alertTime =
            clockTime(suite.objectForKey(settingsKeyName(SettingsKey::alertTimeString)));
        if (!alertTime)
            return;
        moment = QDateTime(due.date(), *alertTime);
    }
    if (!moment || !moment->isValid())
        return;
    calstore::Alarm alarm;
    alarm.absoluteDate = *moment;
    reminder.alarms.append(alarm);
}

} // namespace jv::ShareDefaults
