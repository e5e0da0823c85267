// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "actions/JVAction.h"
#include "itemstore/ItemStoreInstances.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"

#include <ctime>

using namespace jv;

// Both types travel through QTest::addColumn and QFETCH, which store values by meta type. The
// macro belongs outside every namespace, so the types are named with their full jv:: path.
Q_DECLARE_METATYPE(jv::JVActionItem)
Q_DECLARE_METATYPE(jv::calstore::Reminder)

namespace {

// Gives local time in March 2026, so the rows need to name just a day and a time. The rows that
// expect "Europe/Berlin" therefore hold only when the process runs in that zone.
QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second));
}

qint64 seconds(const QDateTime &date)
{
    return toReferenceSeconds(date);
}

// Makes a missing date, a day and a day with a time distinguishable as plain strings: "none",
// "2026-03-18" and "2026-03-18T00:01:00". The zone is left out here, so dates() compares it on its
// own.
QString text(const std::optional<calstore::DateComponents> &c)
{
    if (!c)
        return QStringLiteral("none");
    QString result = c->date().toString(Qt::ISODate);
    // The hour alone decides whether a time is printed. A missing minute or second is printed as
    // 00, and so it can't be told from a real zero.
    if (c->hour)
        result += QStringLiteral("T%1:%2:%3")
                      .arg(*c->hour, 2, 10, QLatin1Char('0'))
                      .arg(c->minute.value_or(0), 2, 10, QLatin1Char('0'))
                      .arg(c->second.value_or(0), 2, 10, QLatin1Char('0'));
    return result;
}

// The alarms in order: "time HH:mm", "place TITLE enter|leave", or both.
QString text(const QList<calstore::Alarm> &alarms)
{
    QStringList parts;
    for (const calstore::Alarm &alarm : alarms) {
        QStringList words;
        // The date is turned to local time first, so an alarm kept in another zone still prints
        // the wall clock time that the rows expect.
        if (alarm.absoluteDate)
            words << QStringLiteral("time ") +
                         alarm.absoluteDate->toLocalTime().toString(QStringLiteral("HH:mm"));
        // Every proximity other than Leave prints as "enter". An alarm that also has a date gets
        // both words joined by a plus sign, as in "time 07:15+place Office enter".
        if (alarm.structuredLocation)
            words << QStringLiteral("place ") + alarm.structuredLocation->title +
                         (alarm.proximity == calstore::AlarmProximity::Leave
                              ? QStringLiteral(" leave")
                              : QStringLiteral(" enter"));
        parts << words.join(QLatin1Char('+'));
    }
    return parts.join(QStringLiteral(", "));
}

calstore::Alarm timeAlarm(const QDateTime &date)
{
    calstore::Alarm alarm;
    alarm.absoluteDate = date;
    return alarm;
}

// Coordinates and radius are the same for every alarm made here, since the tests tell them apart
// by title. With withTime the alarm carries a date as well as a place, which is the case where
// dropping the place must not lose the time.
calstore::Alarm placeAlarm(const QString &title, bool withTime)
{
    calstore::Alarm alarm;
    alarm.structuredLocation =
        calstore::StructuredLocation{title, calstore::GeoLocation{52.52, 13.405}, 80};
    alarm.proximity = calstore::AlarmProximity::Enter;
    if (withTime)
        alarm.absoluteDate = at(16, 7, 15);
    return alarm;
}

} // namespace

// The tests build a snapshot with a few fields set, apply it to a reminder or event held in memory
// and compare what came out. A field left unset is expected to change nothing, while 0 in a date
// or alarm field is a value with its own meaning, mostly removal. The expected strings come from
// the two text() helpers.
class TestApplySnapshot : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and after each data row, so the shared item
    // store instances don't carry state from one row into the next.
    void cleanup() { ItemStoreInstances::reset(); }

    void dates_data()
    {
        QTest::addColumn<calstore::Reminder>("reminder");
        QTest::addColumn<JVActionItem>("snapshot");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("dueZone"); // "floating", "day" or the zone's name

        calstore::Reminder dueOnly;
        dueOnly.dueDateComponents = calstore::DateComponents::floating(at(16, 10, 30));
        calstore::Reminder plain;
        // Builds a snapshot in which just the fields named by the row are set, so that a row shows
        // the effect of those fields and no others. The parameter is auto because every lambda
        // passed in has a type of its own.
        const auto with = [](auto set) {
            JVActionItem snapshot(QStringLiteral("R"));
            set(snapshot);
            return snapshot;
        };

        // Other programs show a DTSTART as a start: a due date alone gets none.
        QTest::newRow("a due date alone adds no start")
            << dueOnly << with([](JVActionItem &s) { s.title = QStringLiteral("x"); })
            << "2026-03-16T10:30:00"
            << "none"
            << "floating";
        // A due date has no separate flag for "all day": local midnight stands for it. at(18, 0,
        // 0) must come out without an hour, so the text has no T part and the zone column reads
        // "day".
        QTest::newRow("00:00 is a day")
            << plain << with([](JVActionItem &s) { s.dueDateInt = seconds(at(18, 0, 0)); })
            << "2026-03-18"
            << "none"
            << "day";
        // Seconds don't make a time. 00:00:30 is still a day, whereas 00:01 in the next row is the
        // first value that keeps its hour and minute.
        QTest::newRow("00:00:30 is a day")
            << plain << with([](JVActionItem &s) { s.dueDateInt = seconds(at(18, 0, 0, 30)); })
            << "2026-03-18"
            << "none"
            << "day";
        // The reminder had no due date whose zone could be kept, so the new one takes the device's
        // zone. Compare the rows starting from dueOnly, where the written date stays floating.
        QTest::newRow("00:01 keeps its time, in the device's zone")
            << plain << with([](JVActionItem &s) { s.dueDateInt = seconds(at(18, 0, 1)); })
            << "2026-03-18T00:01:00"
            << "none"
            << "Europe/Berlin";
        // The midnight rule belongs to due dates. A start at 00:00 keeps its hour, and dueZone is
        // "none" because no due date was written at all.
        QTest::newRow("a start at 00:00 keeps its time")
            << plain << with([](JVActionItem &s) { s.startDateInt = seconds(at(18, 0, 0)); })
            << "none"
            << "2026-03-18T00:00:00"
            << "none";
        QTest::newRow("start 0 with a due date: no start") << plain << with([](JVActionItem &s) {
            s.dueDateInt = seconds(at(19, 14, 5));
            s.startDateInt = 0;
        }) << "2026-03-19T14:05:00"
                                                           << "none"
                                                           << "Europe/Berlin";
        // The snapshot names 09:15 for both dates, but the reminder had a due date and no start,
        // so the equal start is not stored. The due date moves from the 16th to the 20th and
        // remains floating as before.
        QTest::newRow("a start on the due date of a task without one: no start")
            << dueOnly << with([](JVActionItem &s) {
                   s.dueDateInt = seconds(at(20, 9, 15));
                   s.startDateInt = seconds(at(20, 9, 15));
               })
            << "2026-03-20T09:15:00"
            << "none"
            << "floating";
        QTest::newRow("start 0 without a due date: none")
            << plain << with([](JVActionItem &s) { s.startDateInt = 0; }) << "none"
            << "none"
            << "none";
        QTest::newRow("removing only the due date leaves no start equal to it")
            << dueOnly << with([](JVActionItem &s) { s.dueDateInt = 0; }) << "none"
            << "none"
            << "none";
        // The copy has a start on the 14th, two days before its due date. That difference is what
        // makes it a start of its own, which has to survive when the due date is removed.
        calstore::Reminder ownStart = dueOnly;
        ownStart.startDateComponents = calstore::DateComponents::floating(at(14, 8, 0));
        QTest::newRow("removing the due date keeps a start of its own")
            << ownStart << with([](JVActionItem &s) { s.dueDateInt = 0; }) << "none"
            << "2026-03-14T08:00:00"
            << "none";
        // A date read with a zone is written back in that zone (New York is 5 hours behind
        // Berlin on 17 March).
        calstore::Reminder zoned;
        zoned.dueDateComponents =
            calstore::DateComponents::zoned(at(16, 15, 45), QStringLiteral("America/New_York"));
        // 16:20 in Berlin becomes 11:20 in New York. The gap is 5 hours and not the usual 6
        // because the day lies between the two clock changes, 8 March in New York and 29 March in
        // Berlin.
        QTest::newRow("a zoned due date keeps its zone")
            << zoned << with([](JVActionItem &s) { s.dueDateInt = seconds(at(17, 16, 20)); })
            << "2026-03-17T11:20:00"
            << "none"
            << "America/New_York";
    }

    void dates()
    {
        // QFETCH makes a local copy, so applying the snapshot to this reminder leaves the row's
        // data as it was.
        QFETCH(calstore::Reminder, reminder);
        QFETCH(JVActionItem, snapshot);
        QFETCH(QString, due);
        QFETCH(QString, start);
        QFETCH(QString, dueZone);
        JVAction::applyActionItemToReminder(snapshot, reminder);
        QCOMPARE(text(reminder.dueDateComponents), due);
        QCOMPARE(text(reminder.startDateComponents), start);
        const std::optional<calstore::DateComponents> &c = reminder.dueDateComponents;
        // The order matters: the empty optional has to be ruled out before c is dereferenced, and
        // a day is reported as "day" whether or not it has a zone. What is left has an hour and
        // either a named zone or none, which is floating.
        const QString zone = !c                ? QStringLiteral("none")
                             : c->isDateOnly() ? QStringLiteral("day")
                             : c->timeZone     ? *c->timeZone
                                               : QStringLiteral("floating");
        QCOMPARE(zone, dueZone);
    }

    // Where the clocks change at midnight a day starts at 01:00: a due date at that start is
    // still a day without a time.
    void aDayStartingAt1AmIsStillADay()
    {
        const QByteArray oldZone = qgetenv("TZ");
        // The C library caches the zone, so tzset() has to follow every change of TZ before local
        // times are computed in the new zone.
        qputenv("TZ", "America/Santiago");
        tzset();
        // In Chile the clocks go from 00:00 straight to 01:00 on this Sunday. startOfDay() thus
        // returns 01:00, and a plain comparison with midnight would take the due date for one with
        // a time.
        const QDate changeDay(2026, 9, 6);
        const QDateTime dayStart = changeDay.startOfDay();
        calstore::Reminder reminder;
        JVActionItem snapshot(QStringLiteral("R"));
        snapshot.dueDateInt = seconds(dayStart);
        JVAction::applyActionItemToReminder(snapshot, reminder);
        // Read while Santiago is still in force, because a local QDateTime is interpreted in the
        // zone of the process.
        const QTime startTime = dayStart.time();
        // The old zone comes back before the comparisons. A failing QCOMPARE returns from the
        // function at once, and the tests after it would otherwise run in Santiago.
        qputenv("TZ", oldZone);
        tzset();
        // Checks the premise: if the zone data gave this day a normal start at 00:00, the next
        // comparison would prove nothing about days that begin at 01:00.
        QCOMPARE(startTime, QTime(1, 0));
        QCOMPARE(text(reminder.dueDateComponents), QStringLiteral("2026-09-06"));
    }

    // Every expected string starts from the three alarms that alarms() sets: a time at 08:00, the
    // place Home, and Office with both a place and 07:15.
    void alarms_data()
    {
        QTest::addColumn<JVActionItem>("snapshot");
        QTest::addColumn<QString>("alarms");

        const auto with = [](auto set) {
            JVActionItem snapshot(QStringLiteral("R"));
            set(snapshot);
            return snapshot;
        };
        QTest::newRow("no alarm field")
            << with([](JVActionItem &) {})
            << "time 08:00, place Home enter, time 07:15+place Office enter";
        // Alarm 0 removes the pure time alarm at 08:00. The 07:15 of Office stays, since an alarm
        // with a place counts as a location alarm even when it also has a time.
        QTest::newRow("alarm 0 keeps the location alarms")
            << with([](JVActionItem &s) { s.alertInt = 0; })
            << "place Home enter, time 07:15+place Office enter";
        // The new alarm replaces the one at 08:00 and goes to the end of the list, behind the
        // location alarms. The order is part of the comparison.
        QTest::newRow("a new time alarm")
            << with([](JVActionItem &s) { s.alertInt = seconds(at(16, 9, 40)); })
            << "place Home enter, time 07:15+place Office enter, time 09:40";
        // With isExchange set the location alarms are not kept. The list ends up empty for 0, or
        // with just the one new alarm in the next row.
        QTest::newRow("Exchange: alarm 0 empties the list") << with([](JVActionItem &s) {
            s.alertInt = 0;
            s.isExchange = true;
        }) << "";
        QTest::newRow("Exchange: one alarm") << with([](JVActionItem &s) {
            s.alertInt = seconds(at(16, 9, 40));
            s.isExchange = true;
        }) << "time 09:40";
        // Home has nothing but its place and disappears. Office loses its place and lives on as a
        // pure time alarm at 07:15.
        QTest::newRow("no location: places go, a combined alarm keeps its time")
            << with([](JVActionItem &s) { s.hasLocation = false; }) << "time 08:00, time 07:15";
        const auto place = [](int proximity) {
            JVActionItem snapshot(QStringLiteral("R"));
            snapshot.hasLocation = true;
            snapshot.locationTitle = QStringLiteral("Gym");
            snapshot.locationLatitude = 48.1;
            snapshot.locationLongitude = 11.6;
            snapshot.locationRadius = 120;
            snapshot.locationProximity = proximity;
            return snapshot;
        };
        QTest::newRow("leaving") << place(2) << "time 08:00, time 07:15, place Gym leave";
        QTest::newRow("arriving") << place(1) << "time 08:00, time 07:15, place Gym enter";
        QTest::newRow("any other proximity arrives")
            << place(7) << "time 08:00, time 07:15, place Gym enter";
        // One missing part is enough to add no place, yet hasLocation is still true and the old
        // places go all the same. The result equals that of the row without a location.
        JVActionItem incomplete = place(2);
        incomplete.locationRadius.reset();
        QTest::newRow("a place without radius adds nothing")
            << incomplete << "time 08:00, time 07:15";
    }

    void alarms()
    {
        QFETCH(JVActionItem, snapshot);
        QFETCH(QString, alarms);
        calstore::Reminder reminder;
        reminder.alarms = {timeAlarm(at(16, 8, 0)), placeAlarm(QStringLiteral("Home"), false),
                           placeAlarm(QStringLiteral("Office"), true)};
        JVAction::applyActionItemToReminder(snapshot, reminder);
        QCOMPARE(text(reminder.alarms), alarms);
    }

    void completion_data()
    {
        QTest::addColumn<JVActionItem>("snapshot");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QString>("completionDate");

        // An empty optional means that the snapshot doesn't mention the field. That differs from
        // false, as the rows on the pending flag show.
        const auto with = [](std::optional<bool> completed, std::optional<bool> pending,
                             std::optional<qint64> date) {
            JVActionItem snapshot(QStringLiteral("R"));
            snapshot.isCompleted = completed;
            snapshot.pendingComplete = pending;
            snapshot.completionDateInt = date;
            return snapshot;
        };
        QTest::newRow("completed, no longer pending") << with(true, false, {}) << true << "now";
        // isCompleted alone doesn't complete a reminder: pendingComplete has to be present and
        // false. Both true and a missing flag leave it open and without a date.
        QTest::newRow("completed while pending stays open")
            << with(true, true, {}) << false << "none";
        QTest::newRow("completed without the pending flag stays open")
            << with(true, {}, {}) << false << "none";
        QTest::newRow("a completion date of 0 writes nothing")
            << with({}, {}, 0) << false << "none";
        QTest::newRow("a completion date")
            << with(true, false, seconds(at(14, 18, 20))) << true << "2026-03-14 18:20";
    }

    void completion()
    {
        QFETCH(JVActionItem, snapshot);
        QFETCH(bool, completed);
        QFETCH(QString, completionDate);
        // The clock stands still at 10:30 on the 15th, so a completion date taken from the current
        // time can be compared exactly and shown as "now".
        ScopedManualClock clock(at(15, 10, 30));
        calstore::Reminder reminder;
        JVAction::applyActionItemToReminder(snapshot, reminder);
        QCOMPARE(reminder.isCompleted, completed);
        const QString written =
            !reminder.completionDate ? QStringLiteral("none")
            : *reminder.completionDate == at(15, 10, 30)
                ? QStringLiteral("now")
                : reminder.completionDate->toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        QCOMPARE(written, completionDate);
    }

    // Starts from a completed reminder, so a leftover completion date would show. The flag and the
    // date have to go together.
    void undoingACompletionClearsItsDate()
    {
        calstore::Reminder reminder;
        reminder.isCompleted = true;
        reminder.completionDate = at(14, 9, 0);
        JVActionItem snapshot(QStringLiteral("R"));
        snapshot.isCompleted = false;
        snapshot.pendingComplete = false;
        JVAction::applyActionItemToReminder(snapshot, reminder);
        QVERIFY(!reminder.isCompleted);
        QVERIFY(!reminder.completionDate);
    }

    void recurrenceRules()
    {
        calstore::Reminder reminder;
        calstore::RecurrenceRule old;
        old.frequency = 0;
        reminder.recurrenceRules = {old};

        // An interval of 0 makes no usable rule. The old rule is still removed, so the reminder
        // ends up not repeating at all.
        JVActionItem zeroInterval(QStringLiteral("R"));
        zeroInterval.hasRecurrenceRules = true;
        zeroInterval.recurrenceFrequency = 1;
        zeroInterval.recurrenceInterval = 0;
        JVAction::applyActionItemToReminder(zeroInterval, reminder);
        QVERIFY(reminder.recurrenceRules.isEmpty());

        JVActionItem monthly(QStringLiteral("R"));
        monthly.hasRecurrenceRules = true;
        monthly.recurrenceFrequency = 2;
        monthly.recurrenceInterval = 3;
        // Weekdays and their numbers are paired by position. Day 2 gets number 1, and day 6 has no
        // partner and gets 0, giving {2, 1} and {6, 0}.
        monthly.recurrenceDaysOfTheWeek = QList<int>{2, 6};
        monthly.recurrenceDaysOfTheWeekNumber = QList<int>{1}; // one short
        // An empty list is expected to leave daysOfTheMonth unset, not set to an empty list.
        monthly.recurrenceDaysOfTheMonth = QList<int>();
        monthly.recurrenceSetPositions = QList<int>{-1};
        monthly.recurrenceEndDateInt = seconds(at(30, 0, 0));
        monthly.recurrenceEndOccurenceCount = 4;
        JVAction::applyActionItemToReminder(monthly, reminder);
        // Has to come before first(), which must not be called on an empty list. A failure here
        // returns from the test.
        QCOMPARE(reminder.recurrenceRules.size(), 1);
        const calstore::RecurrenceRule &rule = reminder.recurrenceRules.first();
        QCOMPARE(rule.frequency, 2);
        QCOMPARE(rule.interval, 3);
        QCOMPARE(rule.daysOfTheWeek,
                 std::optional(QList<calstore::RecurrenceDayOfWeek>{{2, 1}, {6, 0}}));
        QVERIFY(!rule.daysOfTheMonth);
        QCOMPARE(rule.setPositions, std::optional(QList<int>{-1}));
        // Both ends given: the count wins.
        QCOMPARE(rule.recurrenceEnd, std::optional(calstore::RecurrenceEnd{std::nullopt, 4}));

        // Frequency and interval are valid here, so it is the false flag that removes the monthly
        // rule left by the step before.
        JVActionItem ended(QStringLiteral("R"));
        ended.hasRecurrenceRules = false;
        ended.recurrenceFrequency = 1;
        ended.recurrenceInterval = 1;
        JVAction::applyActionItemToReminder(ended, reminder);
        QVERIFY(reminder.recurrenceRules.isEmpty());
    }

    // For an event the snapshot's due date is written to endDate, and a start of 0 keeps the old
    // start where a reminder would get none.
    void events()
    {
        calstore::Event event;
        event.startDate = at(18, 9, 0);
        event.endDate = at(18, 10, 0);
        event.alarms = {timeAlarm(at(18, 8, 45)), placeAlarm(QStringLiteral("Clinic"), false)};
        JVActionItem snapshot(QStringLiteral("E"));
        snapshot.isTask = false;
        snapshot.title = QStringLiteral("Dentist, later");
        snapshot.startDateInt = 0; // no date for an event: kept
        snapshot.dueDateInt = seconds(at(18, 11, 30));
        snapshot.alertInt = seconds(at(18, 10, 50));
        // Unlike for a reminder, this leaves the place alarm of the event alone. Only the time
        // alarm changes, from 08:45 to 10:50.
        snapshot.hasLocation = false;
        JVAction::applyActionItemToEvent(snapshot, event);
        QCOMPARE(event.title, QStringLiteral("Dentist, later"));
        QCOMPARE(event.startDate, at(18, 9, 0));
        QCOMPARE(event.endDate, at(18, 11, 30));
        QCOMPARE(text(event.alarms), QStringLiteral("place Clinic enter, time 10:50"));

        JVActionItem place(QStringLiteral("E"));
        place.hasLocation = true;
        place.locationTitle = QStringLiteral("Clinic");
        place.locationLatitude = 52.1;
        place.locationLongitude = 13.2;
        place.locationRadius = 60;
        place.locationProximity = 1;
        JVAction::applyActionItemToEvent(place, event);
        QVERIFY(event.structuredLocation);
        QCOMPARE(event.structuredLocation->geoLocation->latitude, 52.1);
        // The place goes to the event's own structuredLocation. The alarm count stays at the two
        // from the step before, so applying a place adds no further alarm.
        QCOMPARE(event.alarms.size(), 2);
    }
};

JV_TEST_MAIN(TestApplySnapshot)
#include "tst_applysnapshot.moc"
