// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "RecurrenceTestRules.h"
#include "model/JVGlobal.h"
#include "platform/Clock.h"

using namespace jv;
using jv::test::localMoment;
using jv::test::momentText;
using jv::test::ruleFromText;

// Pins down the date that JVGlobal::nextOccurrenceDate gives for a repeating item, with the
// current time held fixed. Each data function declares the shared columns through addColumns() and
// fills them through row(), and its test slot hands over to check(), which sets the clock, makes
// the call and compares the outcome as text. The text "none" stands for a call that returns no
// date. The last two tests call the function directly, because they need a moving clock or a
// precision that the text rows do not carry.
class TestNextOccurrence : public QObject
{
    Q_OBJECT

private:
    // The names and types here must match the QFETCH lines in check(), and row() must stream its
    // values in this same order. A new column therefore means a change in all three places.
    static void addColumns()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("future");
        QTest::addColumn<QString>("expected");
    }
    // Takes plain literals to keep the tables short. The times are local wall-clock text to the
    // minute, and "after" and "future" are passed on to the call unchanged.
    static void row(const char *name, const char *now, const char *date, int after,
                    const char *rule, bool future, const char *expected)
    {
        QTest::newRow(name) << QString::fromLatin1(now) << QString::fromLatin1(date) << after
                            << QString::fromLatin1(rule) << future << QString::fromLatin1(expected);
    }
    // QFETCH reads the row that is currently running, so one helper can serve several test slots.
    // A failed QCOMPARE returns from this helper alone, which does no harm while it is the last
    // statement here and the call is the last one in each slot.
    static void check()
    {
        QFETCH(QString, now);
        QFETCH(QString, date);
        QFETCH(int, after);
        QFETCH(QString, rule);
        QFETCH(bool, future);
        QFETCH(QString, expected);
        // The clock has to be in place before the call and stay in scope until it returns, since
        // the result depends on "now".
        ScopedManualClock clock(localMoment(now));
        const auto result =
            JVGlobal::nextOccurrenceDate(localMoment(date), after, ruleFromText(rule), future);
        QCOMPARE(momentText(result), expected);
    }

private slots:
    // An interval below 1 or an unknown frequency gives the date back unchanged. That differs from
    // "none", which other rows expect when a rule can be stepped but matches nothing.
    void unsteppableRules_data()
    {
        addColumns();
        row("daily interval 0", "2026-04-20 12:00", "2026-04-10 09:00", 0, "FREQ=DAILY;INTERVAL=0",
            false, "2026-04-10 09:00");
        row("monthly interval -1", "2026-04-20 12:00", "2026-04-10 09:00", 0,
            "FREQ=MONTHLY;INTERVAL=-1;BYMONTHDAY=40", false, "2026-04-10 09:00");
        // With after 1 the date is moved onto today before any stepping, and it keeps its own
        // time. The result, 09:00, may therefore lie before the current 12:00.
        row("interval 0 with after 1 moves onto today", "2026-04-20 12:00", "2026-04-10 09:00", 1,
            "FREQ=WEEKLY;INTERVAL=0", false, "2026-04-20 09:00");
        row("frequency 7", "2026-04-20 12:00", "2026-04-10 09:00", 0, "FREQ=7;INTERVAL=1", false,
            "2026-04-10 09:00");
    }
    void unsteppableRules() { check(); }

    // A hostile interval: no step is tried, and there is no next date.
    void anAbsurdIntervalHasNoNextDate_data()
    {
        addColumns();
        for (const char *frequency : {"DAILY", "WEEKLY", "MONTHLY", "YEARLY"}) {
            // Both byte arrays need names of their own, because constData() points into them and
            // they must live until row() has copied the text.
            const QByteArray name = QByteArray("INTERVAL=2147483647, ") + frequency;
            const QByteArray rule = QByteArray("FREQ=") + frequency + ";INTERVAL=2147483647";
            row(name.constData(), "2026-04-20 12:00", "2026-04-10 09:00", 0, rule.constData(),
                false, "none");
        }
        // Rules with a day or weekday list are covered as well, since they look for a matching day
        // and do not just add whole months.
        row("monthly on a day, INTERVAL=2147483647", "2026-04-20 12:00", "2026-04-10 09:00", 0,
            "FREQ=MONTHLY;INTERVAL=2147483647;BYMONTHDAY=15", false, "none");
        row("monthly on a weekday, INTERVAL=2147483647", "2026-04-20 12:00", "2026-04-10 09:00", 0,
            "FREQ=MONTHLY;INTERVAL=2147483647;BYDAY=2MO", true, "none");
        // The counterpart: a large but usable interval is still stepped, 2026 + 10 = 2036.
        row("yearly every ten years still steps", "2026-04-20 12:00", "2026-04-10 09:00", 0,
            "FREQ=YEARLY;INTERVAL=10", false, "2036-04-10 09:00");
    }
    void anAbsurdIntervalHasNoNextDate() { check(); }

    void dailyAndYearly_data()
    {
        addColumns();
        // At least one step is taken, even if the date already lies ahead of now.
        row("future date still moves one day", "2026-04-20 12:00", "2026-05-01 09:00", 0,
            "FREQ=DAILY", false, "2026-05-02 09:00");
        // Steps go 13, 16, 19 and 22 April. The 19th at 09:00 is still before now, so the 22nd is
        // the answer.
        row("interval 3 from ten days back", "2026-04-20 12:00", "2026-04-10 09:00", 0,
            "FREQ=DAILY;INTERVAL=3", false, "2026-04-22 09:00");
        // A date equal to now counts as reached. If the loop asked for a later one, this row would
        // give 21 April.
        row("landing exactly on now ends the loop", "2026-04-20 12:00", "2026-04-19 12:00", 0,
            "FREQ=DAILY", false, "2026-04-20 12:00");
        // The date first becomes 20 April 08:30, and one step of two days then gives the 22nd. In
        // the next row after is 2, so counting starts from the 17th and goes 19, 21.
        row("after 1 counts from today", "2026-04-20 10:00", "2026-04-17 08:30", 1,
            "FREQ=DAILY;INTERVAL=2", false, "2026-04-22 08:30");
        row("after 2 has no effect", "2026-04-20 10:00", "2026-04-17 08:30", 2,
            "FREQ=DAILY;INTERVAL=2", false, "2026-04-21 08:30");
        // COUNT=1 does not stop the stepping: 20 April 09:00 has passed, so the date goes on to
        // the 21st.
        row("an ended rule still steps", "2026-04-20 12:00", "2026-04-19 09:00", 0,
            "FREQ=DAILY;COUNT=1", false, "2026-04-21 09:00");
        // From 1901 this is 9141 steps of 5 days. 20 April is on the grid too, but its 07:15 is
        // already over.
        row("from decades back", "2026-04-20 12:00", "1901-03-07 07:15", 0, "FREQ=DAILY;INTERVAL=5",
            false, "2026-04-25 07:15");
        // Clocks go forward in Berlin on 29 March 2026 at 02:00 and back on 25 October at 03:00.
        row("a time in the spring gap moves forward", "2026-03-28 12:00", "2026-03-28 02:30", 0,
            "FREQ=DAILY", false, "2026-03-29 03:30");
        // The steps pass through 29 March, where 02:30 does not exist. The shifted 03:30 must not
        // carry over into the 30th.
        row("the wall-clock time survives the gap", "2026-03-29 12:00", "2026-03-27 02:30", 0,
            "FREQ=DAILY", false, "2026-03-30 02:30");
        // Adding 24 hours would give 08:00 here, because that night is an hour longer. A step has
        // to be a calendar day.
        row("across the autumn change keeps 09:00", "2026-10-24 12:00", "2026-10-24 09:00", 0,
            "FREQ=DAILY", false, "2026-10-25 09:00");
        // The day is cut to the length of the target month, so a year without 29 February gives
        // the 28th.
        row("yearly from 29 February", "2028-03-01 12:00", "2028-02-29 10:30", 0, "FREQ=YEARLY",
            false, "2029-02-28 10:30");
        row("every four years from 29 February", "2026-01-01 12:00", "2024-02-29 10:30", 0,
            "FREQ=YEARLY;INTERVAL=4", false, "2028-02-29 10:30");
        row("yearly ignores the months listed", "2026-04-20 12:00", "2025-06-03 18:45", 0,
            "FREQ=YEARLY;BYMONTH=1,2", false, "2026-06-03 18:45");
    }
    void dailyAndYearly() { check(); }

    void weekly_data()
    {
        addColumns();
        row("Monday and Thursday from a Monday", "2026-04-20 12:00", "2026-04-20 10:00", 0,
            "FREQ=WEEKLY;BYDAY=MO,TH", false, "2026-04-23 10:00");
        row("listed day later in the week", "2026-04-01 12:00", "2026-04-21 10:00", 0,
            "FREQ=WEEKLY;BYDAY=TU,SA", false, "2026-04-25 10:00");
        // The steps start with Sunday 19 April at 17:00, which is before now, so the following
        // listed day, Tuesday, is taken.
        row("next week from Saturday", "2026-04-20 12:00", "2026-04-18 17:00", 0,
            "FREQ=WEEKLY;BYDAY=SU,TU", false, "2026-04-21 17:00");
        // With no weekday list whole intervals are added: 16 March, 30 March, 13 April, 27 April.
        row("without days, interval 2", "2026-04-20 12:00", "2026-03-02 09:00", 0,
            "FREQ=WEEKLY;INTERVAL=2", false, "2026-04-27 09:00");
        // The interval counts calendar weeks, not 14 days from the date. The week of 6 April has
        // no listed day left after Thursday, the week of the 13th is skipped, and Monday the 20th
        // comes next.
        row("every other week from Thursday", "2026-04-09 12:00", "2026-04-09 10:00", 0,
            "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH", false, "2026-04-20 10:00");
        row("every other week, late", "2026-04-20 12:00", "2026-04-06 10:00", 0,
            "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH", false, "2026-04-23 10:00");
        row("from long ago", "2026-04-20 12:00", "1950-01-02 06:00", 0, "FREQ=WEEKLY;BYDAY=WE",
            false, "2026-04-22 06:00");
        row("week numbers play no part", "2026-04-20 12:00", "2026-04-20 10:00", 0,
            "FREQ=WEEKLY;BYDAY=3WE", false, "2026-04-22 10:00");
        // A list holding nothing but invalid weekdays is not treated like a missing list, which
        // would step by whole weeks.
        row("no valid weekday gives no date", "2026-04-20 12:00", "2026-04-20 10:00", 0,
            "FREQ=WEEKLY;BYDAY=9/0,0/0", false, "none");
    }
    void weekly() { check(); }

    void monthlyByDay_data()
    {
        addColumns();
        row("last day of April", "2026-04-02 12:00", "2026-03-31 10:30", 0,
            "FREQ=MONTHLY;BYMONTHDAY=-1", false, "2026-04-30 10:30");
        row("last day of a leap February", "2028-02-01 12:00", "2028-01-31 10:30", 0,
            "FREQ=MONTHLY;BYMONTHDAY=-1", false, "2028-02-29 10:30");
        row("last day of a common February", "2027-02-01 12:00", "2027-01-31 10:30", 0,
            "FREQ=MONTHLY;BYMONTHDAY=-1", false, "2027-02-28 10:30");
        row("days 10 and 25", "2026-04-20 12:00", "2026-04-10 09:00", 0,
            "FREQ=MONTHLY;BYMONTHDAY=10,25", false, "2026-04-25 09:00");
        // The interval counts from the month of the given date, here May, and not from the current
        // month.
        row("day 15 every 2 months from next month", "2026-04-20 12:00", "2026-05-15 09:00", 0,
            "FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=15", false, "2026-07-15 09:00");
        row("day 10 every 3 months from January", "2026-04-20 12:00", "2026-01-10 09:00", 0,
            "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=10", false, "2026-03-10 09:00");
        row("day 31 skips April", "2026-04-01 12:00", "2026-03-31 09:00", 0,
            "FREQ=MONTHLY;BYMONTHDAY=31", false, "2026-05-31 09:00");
        // 29 April is the second to last of 30 days, but May has 31, so the day must be worked out
        // again for each month.
        row("second to last day uses that month's length", "2026-04-29 12:00", "2026-04-29 09:00",
            0, "FREQ=MONTHLY;BYMONTHDAY=-2", false, "2026-05-30 09:00");
        // Counting back 31 days from the end reaches day 1 of a 31-day month. April is too short,
        // so May is next.
        row("-31 only in 31-day months", "2026-03-02 12:00", "2026-03-01 09:00", 0,
            "FREQ=MONTHLY;BYMONTHDAY=-31", false, "2026-05-01 09:00");
        // 31 January becomes 28 February, and the next step starts from there. The date thus stays
        // on the 28th, unlike the rule with BYMONTHDAY=31.
        row("without days steps whole months", "2026-03-01 12:00", "2026-01-31 09:00", 0,
            "FREQ=MONTHLY", false, "2026-03-28 09:00");
        row("day 32 never matches", "2026-04-20 12:00", "2026-04-10 09:00", 0,
            "FREQ=MONTHLY;BYMONTHDAY=32", false, "none");
        row("day 0 and -32 never match", "2026-04-20 12:00", "2026-01-10 09:00", 0,
            "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=0,-32", false, "none");
        // Invalid days are passed over one by one and do not spoil the rest of the list.
        row("an invalid day beside a valid one", "2026-04-20 12:00", "2026-04-10 09:00", 0,
            "FREQ=MONTHLY;BYMONTHDAY=99,-2", false, "2026-04-29 09:00");
    }
    void monthlyByDay() { check(); }

    void monthlyByWeekday_data()
    {
        addColumns();
        // May 2026 has Fridays on the 1st, 8th, 15th, 22nd and 29th. The last one must be counted
        // from the end, since a fixed fourth week would give the 22nd.
        row("last Friday of a month with five", "2026-04-24 12:00", "2026-04-24 09:00", 0,
            "FREQ=MONTHLY;BYDAY=-1FR", false, "2026-05-29 09:00");
        row("last Friday of a month with four", "2026-05-29 12:00", "2026-05-29 09:00", 0,
            "FREQ=MONTHLY;BYDAY=-1FR", false, "2026-06-26 09:00");
        // A weekday without a number means the last one of the month here. Otherwise Friday 1 May
        // would be next.
        row("week number 0 is the last", "2026-04-24 12:00", "2026-04-24 09:00", 0,
            "FREQ=MONTHLY;BYDAY=FR", false, "2026-05-29 09:00");
        row("second to last Friday", "2026-04-24 12:00", "2026-04-24 09:00", 0,
            "FREQ=MONTHLY;BYDAY=-2FR", false, "2026-05-22 09:00");
        row("last Friday two months on, from mid-month", "2026-04-20 12:00", "2026-03-30 09:00", 0,
            "FREQ=MONTHLY;INTERVAL=2;BYDAY=-1FR", false, "2026-05-29 09:00");
        // This row and the next differ in the future flag alone: when it is set, the time of day
        // is dropped and the result is midnight.
        row("second Tuesday listing the future", "2026-01-13 12:00", "2026-01-13 09:00", 0,
            "FREQ=MONTHLY;INTERVAL=3;BYDAY=2TU", true, "2026-04-14 00:00");
        row("second Tuesday keeps its time", "2026-01-13 12:00", "2026-01-13 09:00", 0,
            "FREQ=MONTHLY;INTERVAL=3;BYDAY=2TU", false, "2026-04-14 09:00");
        row("second Tuesday later this month", "2026-01-05 12:00", "2025-12-09 09:00", 0,
            "FREQ=MONTHLY;BYDAY=2TU", false, "2026-01-13 09:00");
        // May and June 2026 have four Thursdays each, so the search runs on to 30 July.
        row("fifth Thursday skips months without one", "2026-05-01 12:00", "2026-04-30 07:45", 0,
            "FREQ=MONTHLY;BYDAY=5TH", false, "2026-07-30 07:45");
        // 30 and 31 May are a weekend, which makes Friday the 29th the last listed day.
        row("last weekday, one step", "2026-04-30 12:00", "2026-04-30 09:00", 0,
            "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", false, "2026-05-29 09:00");
        row("last weekday, several steps", "2026-04-20 12:00", "2026-04-10 09:00", 0,
            "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", false, "2026-04-30 09:00");
        row("first weekend day", "2026-04-20 12:00", "2026-04-04 09:00", 0,
            "FREQ=MONTHLY;BYDAY=SA,SU;BYSETPOS=1", false, "2026-05-02 09:00");
        row("set position every 2 months from the past", "2026-04-20 12:00", "2026-02-27 09:00", 0,
            "FREQ=MONTHLY;INTERVAL=2;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", false, "2026-04-30 09:00");
        row("set position 0 in the day steps", "2026-04-20 12:00", "2026-04-10 09:00", 0,
            "FREQ=MONTHLY;BYDAY=MO;BYSETPOS=0", false, "2026-04-21 09:00");
        row("set position -2 in the whole interval", "2026-04-20 12:00", "2026-02-10 09:00", 0,
            "FREQ=MONTHLY;INTERVAL=2;BYDAY=MO;BYSETPOS=-2", false, "2026-04-10 09:00");
        // A month has at most five of one weekday, so the search has to give up at some point
        // instead of looping on.
        row("week number 6 never matches", "2026-04-20 12:00", "2026-04-10 09:00", 0,
            "FREQ=MONTHLY;BYDAY=6MO", false, "none");
        row("week number -9 never matches", "2026-04-20 12:00", "2026-01-10 09:00", 0,
            "FREQ=MONTHLY;INTERVAL=2;BYDAY=-9MO", true, "none");
        row("set position beyond the scan", "2026-04-20 12:00", "2026-04-10 09:00", 0,
            "FREQ=MONTHLY;BYDAY=MO;BYSETPOS=5000", false, "none");
        row("set position without a valid weekday", "2026-04-20 12:00", "2026-04-10 09:00", 0,
            "FREQ=MONTHLY;BYDAY=8/0;BYSETPOS=-1", false, "none");
    }
    void monthlyByWeekday() { check(); }

    void readsOnlyTheClock()
    {
        // The same call gives the same answer whatever the shared view state holds; only the
        // injected clock decides what "now" and "this month" are.
        ScopedManualClock clock(localMoment(QStringLiteral("2026-04-20 12:00")));
        const auto rule = ruleFromText(QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=25"));
        const QDateTime date = localMoment(QStringLiteral("2026-04-10 09:00"));
        QCOMPARE(momentText(JVGlobal::nextOccurrenceDate(date, 0, rule, false)),
                 QStringLiteral("2026-04-25 09:00"));
        // Date and rule stay the same. Moving now past 25 April is enough to push the answer on by
        // a month.
        clock.set(localMoment(QStringLiteral("2026-04-26 08:00")));
        QCOMPARE(momentText(JVGlobal::nextOccurrenceDate(date, 0, rule, false)),
                 QStringLiteral("2026-05-25 09:00"));
    }

    void unchangedDateIsReturnedAsGiven()
    {
        ScopedManualClock clock(localMoment(QStringLiteral("2026-04-20 12:00")));
        // UTC and 250 ms are chosen because a result rebuilt in local time or cut to whole minutes
        // would lose them.
        const QDateTime utc(QDate(2026, 4, 10), QTime(7, 0, 0, 250), QTimeZone::utc());
        const auto result =
            JVGlobal::nextOccurrenceDate(utc, 0, ruleFromText(QStringLiteral("FREQ=9")), false);
        // Stops the test before an empty result is dereferenced below.
        QVERIFY(result);
        QCOMPARE(*result, utc);
        QCOMPARE(result->time().msec(), 250);
    }
};

JV_TEST_MAIN(TestNextOccurrence)
#include "tst_nextoccurrence.moc"
