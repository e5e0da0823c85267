// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/SettingsKeys.h"

#include "itemstore/JVEvent.h"
#include "itemstore/StoreDates.h"
#include "model/JVUser.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"

using namespace jv;
using calstore::Alarm;
using calstore::DateComponents;

namespace {

// Checks how JVEvent places a reminder's alarms when its due date is set or moved, and how it
// turns a recurrence dictionary into a rule. The dates built here fall in March 2026. The alarm
// helpers build the input, adjustAlarmsToDueDate() rewrites the reminder's alarm list in place,
// and describe() turns the outcome into a short text that a row can state as its expectation. The
// alert tests store the match setting and the alert time before the call, since JVEvent takes both
// from the shared JVUser.
QDateTime local(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

// "absent", or the stored text.
void setAlertTimeString(const QString &value)
{
    // An invalid variant stands for a setting that was not stored, which differs from an empty
    // text: for a date-only due date the first gives an alert at midnight, the second none.
    if (value == QLatin1String("absent"))
        JVUser::shared().setValue(SettingsKey::alertTimeString, QVariant());
    else
        JVUser::shared().setValue(SettingsKey::alertTimeString, value);
}

// Without a date this is a pure place alarm, which a moved due date leaves alone. With one it also
// counts as a time alarm.
Alarm locationAlarm(std::optional<QDateTime> date = std::nullopt)
{
    Alarm alarm;
    alarm.structuredLocation = calstore::StructuredLocation{
        QStringLiteral("Office"), calstore::GeoLocation{52.52, 13.41}, 120};
    alarm.proximity = calstore::AlarmProximity::Enter;
    alarm.absoluteDate = date;
    return alarm;
}

// Leaves absoluteDate unset, so describe() can tell an alarm that is still relative from one that
// was pinned to a date.
Alarm relativeAlarm(double seconds)
{
    Alarm alarm;
    alarm.relativeOffset = seconds;
    return alarm;
}

Alarm dateAlarm(const QDateTime &date)
{
    Alarm alarm;
    alarm.absoluteDate = date;
    return alarm;
}

// Writes one word per alarm in list order, so the order of the alarms is checked too. A dated
// alarm reads "time@20 10:00", while one left relative by 600 seconds would read "time%+-600" and
// fail the comparison.
QString describe(const QList<Alarm> &alarms)
{
    QStringList parts;
    for (const Alarm &alarm : alarms) {
        QString part =
            alarm.structuredLocation ? QStringLiteral("location") : QStringLiteral("time");
        // Converted to local time first, so that the text does not depend on the time
        // specification the date carries.
        if (alarm.absoluteDate)
            part += QLatin1Char('@') + alarm.absoluteDate->toLocalTime().toString("dd HH:mm");
        else if (!alarm.structuredLocation)
            part += QStringLiteral("%+") + QString::number(alarm.relativeOffset);
        parts << part;
    }
    // An empty list gives an empty text, which is what the rows without a resulting alarm expect.
    return parts.join(QLatin1Char(' '));
}

} // namespace

// There is no init() here, so stored settings carry over from row to row. A new test has to store
// each setting it depends on.
class TestJVEvent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The settings are the user's only: nothing registered, every test stores what it reads.
        JVUser::shared().setValue(SettingsKey::alertMatchDueDate, true);
    }

    // The first four columns and "due" are arguments of the call, while "matchDueDate" and
    // "alertTime" go into the settings.
    void alertDates_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<bool>("follow");
        QTest::addColumn<bool>("hasAlarm");
        QTest::addColumn<bool>("dateOnly");
        QTest::addColumn<bool>("matchDueDate");
        QTest::addColumn<QString>("alertTime");
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<QDateTime>("expected"); // invalid: no alarm

        // Both dates are fixed on 16 March, and no clock is set, so their names say nothing about
        // the day of the run.
        const QDateTime tomorrow1430 = local(16, 14, 30);
        const QDateTime tomorrow = local(16, 0);
        QTest::newRow("new timed due date")
            << true << true << false << false << true << "09:00" << tomorrow1430 << tomorrow1430;
        QTest::newRow("new, setting off")
            << true << true << false << false << false << "09:00" << tomorrow1430 << QDateTime();
        // When the call does not follow the setting, the switched-off setting is ignored and a new
        // due date still gets its alert.
        QTest::newRow("new, not following the setting")
            << true << false << false << false << false << "09:00" << tomorrow1430 << tomorrow1430;
        // A date-only due date arrives as midnight, and the 09:00 from the settings replaces that
        // time.
        QTest::newRow("new date only")
            << true << true << false << true << true << "09:00" << tomorrow << local(16, 9);
        QTest::newRow("date only, empty alert time")
            << true << true << false << true << true << "" << tomorrow << QDateTime();
        QTest::newRow("date only, no alert time")
            << true << true << false << true << true << "absent" << tomorrow << tomorrow;
        // A text that is no time is treated like a missing one: the alert falls on the due date's
        // own midnight instead of being dropped.
        QTest::newRow("date only, unreadable alert time")
            << true << true << false << true << true << "nine" << tomorrow << tomorrow;
        // For a moved due date the existing alarm decides. It is carried along with the setting
        // off, and in the next row none is created although the setting is on.
        QTest::newRow("moved with an alarm, setting off")
            << false << true << true << false << false << "09:00" << tomorrow1430 << tomorrow1430;
        QTest::newRow("moved without an alarm")
            << false << true << false << false << true << "09:00" << tomorrow1430 << QDateTime();
        // Nine hours after midnight would be 10:00 where the clocks go forward that night, so
        // 09:00 must be set as a wall-clock time.
        QTest::newRow("date only on the day the clocks change")
            << true << true << false << true << true << "09:00" << local(29, 0) << local(29, 9);
    }

    void alertDates()
    {
        QFETCH(bool, isNew);
        QFETCH(bool, follow);
        QFETCH(bool, hasAlarm);
        QFETCH(bool, dateOnly);
        QFETCH(bool, matchDueDate);
        QFETCH(QString, alertTime);
        QFETCH(QDateTime, due);
        QFETCH(QDateTime, expected);
        JVUser::shared().setValue(SettingsKey::alertMatchDueDate, matchDueDate);
        setAlertTimeString(alertTime);
        const qint64 alert =
            JVEvent::shared().alertDateForDueDate(isNew, follow, hasAlarm, dateOnly, due);
        // Zero is the "no alert" result, and an invalid expected date stands for it in the table.
        QCOMPARE(alert, expected.isValid() ? toReferenceSeconds(expected) : 0);
    }

    void alarmsFollowTheDueDate_data()
    {
        QTest::addColumn<QList<Alarm>>("alarms");
        QTest::addColumn<DateComponents>("due");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<bool>("matchDueDate");
        QTest::addColumn<QString>("alertTime");
        QTest::addColumn<QString>("expected");

        // Three forms of the same Friday: with a time, with a date alone, and with an explicit
        // time of 00:00. The last must behave like the second.
        const DateComponents friday10 = StoreDates::allComponents(local(20, 10));
        const DateComponents fridayDate = DateComponents::fromDate(QDate(2026, 3, 20));
        const DateComponents fridayMidnight = StoreDates::allComponents(local(20, 0));
        // The offset is not kept. The alarm 600 seconds off becomes an absolute one at 10:00
        // exactly, and the place alarm stays in front of it.
        QTest::newRow("relative alarm and location alarm")
            << QList<Alarm>{locationAlarm(), relativeAlarm(-600)} << friday10 << false << true
            << "09:00"
            << "location time@20 10:00";
        // An undated place alarm does not count as an existing time alarm, so moving the due date
        // adds none, even with the setting on.
        QTest::newRow("only a location alarm, moved")
            << QList<Alarm>{locationAlarm()} << friday10 << false << true << "09:00"
            << "location";
        // The setting is off, yet a time alarm remains, because the reminder had some before the
        // move. Three of them collapse into a single one at the due time.
        QTest::newRow("several time alarms become one")
            << QList<Alarm>{dateAlarm(local(12, 8)), relativeAlarm(-300), relativeAlarm(0)}
            << friday10 << false << false << "09:00"
            << "time@20 10:00";
        // The place alarm takes the new time itself, so no separate time alarm appears beside it.
        QTest::newRow("a dated location alarm takes the new date")
            << QList<Alarm>{locationAlarm(local(12, 8))} << friday10 << false << true << "09:00"
            << "location@20 10:00";
        QTest::newRow("date only rings at the alert time")
            << QList<Alarm>{relativeAlarm(0)} << fridayDate << false << true << "08:15"
            << "time@20 08:15";
        QTest::newRow("midnight counts as date only")
            << QList<Alarm>{relativeAlarm(0)} << fridayMidnight << false << true << "08:15"
            << "time@20 08:15";
        // With no alert time to ring at, the time alarm is removed. The place alarm survives but
        // loses its date of 12 March.
        QTest::newRow("date only with no alert time keeps no alarm")
            << QList<Alarm>{relativeAlarm(0), locationAlarm(local(12, 8))} << fridayDate << false
            << true << ""
            << "location";
        // A new due date on a reminder without alarms is where the setting decides: on gives one
        // alarm, off in the next row gives none.
        QTest::newRow("new due date, setting on")
            << QList<Alarm>{} << friday10 << true << true << "09:00"
            << "time@20 10:00";
        QTest::newRow("new due date, setting off")
            << QList<Alarm>{} << friday10 << true << false << "09:00"
            << "";
        QTest::newRow("moved without alarms")
            << QList<Alarm>{} << friday10 << false << true << "09:00"
            << "";
    }

    void alarmsFollowTheDueDate()
    {
        QFETCH(QList<Alarm>, alarms);
        QFETCH(DateComponents, due);
        QFETCH(bool, isNew);
        QFETCH(bool, matchDueDate);
        QFETCH(QString, alertTime);
        QFETCH(QString, expected);
        JVUser::shared().setValue(SettingsKey::alertMatchDueDate, matchDueDate);
        setAlertTimeString(alertTime);
        calstore::Reminder reminder;
        reminder.alarms = alarms;
        reminder.dueDateComponents = due;
        // Both settings must be stored by now, and the alarms are compared after the call because
        // it changes the reminder passed in.
        JVEvent::shared().adjustAlarmsToDueDate(isNew, &reminder, true);
        QCOMPARE(describe(reminder.alarms), expected);
    }

    // The reminder has no due date components, so its relative alarm stays. The second call has no
    // comparison: returning from a null reminder is the whole check.
    void withoutADueDateNothingChanges()
    {
        calstore::Reminder reminder;
        reminder.alarms = {relativeAlarm(-600)};
        JVEvent::shared().adjustAlarmsToDueDate(true, &reminder, false);
        QCOMPARE(reminder.alarms.size(), 1);
        JVEvent::shared().adjustAlarmsToDueDate(true, nullptr, false);
    }

    // The rows use frequency 1 for weekly, 2 for monthly and 3 for yearly. An empty expectation
    // means that the dictionary must be rejected as a whole.
    void rulesFromDictionaries_data()
    {
        using calstore::RecurrenceDayOfWeek;
        QTest::addColumn<QVariantMap>("dictionary");
        QTest::addColumn<std::optional<calstore::RecurrenceRule>>("expected");

        calstore::RecurrenceRule biweekly;
        biweekly.frequency = 1;
        biweekly.interval = 2;
        // Each pair is a weekday, counted from Sunday as 1, and a week number. Without numbers in
        // the dictionary the second part is 0.
        biweekly.daysOfTheWeek = QList<RecurrenceDayOfWeek>{{2, 0}, {4, 0}};
        QTest::newRow("every second week, Monday and Wednesday")
            << QVariantMap{{"recurrenceFrequency", 1},
                           {"recurrenceInterval", 2},
                           {"recurrenceDaysOfTheWeek", QVariantList{2, 4}}}
            << std::optional(biweekly);

        calstore::RecurrenceRule lastFriday;
        lastFriday.frequency = 2;
        lastFriday.interval = 1;
        // The last Friday is weekday 6 with week number -1. The dictionary holds the two parts in
        // separate lists that are matched by position.
        lastFriday.daysOfTheWeek = QList<RecurrenceDayOfWeek>{{6, -1}};
        QTest::newRow("monthly on the last Friday")
            << QVariantMap{{"recurrenceFrequency", 2},
                           {"recurrenceInterval", 1},
                           {"recurrenceDaysOfTheWeek", QVariantList{6}},
                           {"recurrenceDaysOfTheWeekNumber", QVariantList{-1}}}
            << std::optional(lastFriday);

        calstore::RecurrenceRule counted;
        counted.frequency = 0;
        counted.interval = 3;
        // The end holds either a date or a count. With both in the dictionary, the 30 March date
        // is discarded and five occurrences remain.
        counted.recurrenceEnd = calstore::RecurrenceEnd{std::nullopt, 5};
        QTest::newRow("the count wins over the end date")
            << QVariantMap{{"recurrenceFrequency", 0},
                           {"recurrenceInterval", 3},
                           {"recurrenceEndDate", local(30, 0)},
                           {"recurrenceEndOccurenceCount", 5}}
            << std::optional(counted);

        calstore::RecurrenceRule yearly;
        yearly.frequency = 3;
        yearly.interval = 1;
        yearly.recurrenceEnd = calstore::RecurrenceEnd{local(30, 0), 0};
        // The dictionary gives the second month as 9.0, so a floating-point number must be
        // accepted in a list of whole numbers.
        yearly.monthsOfTheYear = QList<int>{3, 9};
        yearly.daysOfTheMonth = QList<int>{15};
        yearly.setPositions = QList<int>{-1};
        QTest::newRow("yearly with lists and an end date")
            << QVariantMap{{"recurrenceFrequency", 3},
                           {"recurrenceInterval", 1},
                           {"recurrenceEndDate", local(30, 0)},
                           {"recurrenceMonthsOfTheYear", QVariantList{3, 9.0}},
                           {"recurrenceDaysOfTheMonth", QVariantList{15}},
                           {"recurrenceSetPositions", QVariantList{-1}}}
            << std::optional(yearly);

        calstore::RecurrenceRule shortNumbers;
        shortNumbers.frequency = 1;
        shortNumbers.interval = 1;
        // The one week number goes to the first weekday, and Friday, which has no partner, gets 0
        // instead of making the rule invalid.
        shortNumbers.daysOfTheWeek = QList<RecurrenceDayOfWeek>{{2, 1}, {6, 0}};
        QTest::newRow("a shorter week-number array")
            << QVariantMap{{"recurrenceFrequency", 1},
                           {"recurrenceInterval", 1},
                           {"recurrenceDaysOfTheWeek", QVariantList{2, 6}},
                           {"recurrenceDaysOfTheWeekNumber", QVariantList{1}}}
            << std::optional(shortNumbers);

        const std::optional<calstore::RecurrenceRule> none;
        // An interval of 0 is refused rather than raised to 1.
        QTest::newRow("interval 0")
            << QVariantMap{{"recurrenceFrequency", 1}, {"recurrenceInterval", 0}} << none;
        QTest::newRow("no frequency") << QVariantMap{{"recurrenceInterval", 1}} << none;
        // Text is not converted, even though "1" would read as a valid frequency.
        QTest::newRow("frequency as text")
            << QVariantMap{{"recurrenceFrequency", "1"}, {"recurrenceInterval", 1}} << none;
        QTest::newRow("empty") << QVariantMap{} << none;
    }

    void rulesFromDictionaries()
    {
        QFETCH(QVariantMap, dictionary);
        QFETCH(std::optional<calstore::RecurrenceRule>, expected);
        QCOMPARE(JVEvent::shared().recurrenceRuleFromDictionary(dictionary), expected);
    }
};

JV_TEST_MAIN(TestJVEvent)
#include "tst_jvevent.moc"
