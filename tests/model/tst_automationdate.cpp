// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "RecurrenceTestRules.h"
#include "model/JVGlobal.h"
#include "platform/Clock.h"

using namespace jv;
using jv::test::localMoment;
using jv::test::momentText;
using jv::test::ruleFromText;

// The automation date steps like the next occurrence, but only until a date is not earlier than
// 86,400 seconds before now.
class TestAutomationDate : public QObject
{
    Q_OBJECT

private slots:
    void nextAutomationDate_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("nextOccurrence");

        // The values are streamed in the order of the columns above. All columns are texts, so two
        // swapped arguments would compile and show up as a wrong result at run time.
        const auto row = [](const char *name, const char *now, const char *date, const char *rule,
                            const char *expected, const char *nextOccurrence) {
            QTest::newRow(name) << QString::fromLatin1(now) << QString::fromLatin1(date)
                                << QString::fromLatin1(rule) << QString::fromLatin1(expected)
                                << QString::fromLatin1(nextOccurrence);
        };
        // The bound is 04-19 09:00. The steps 04-18 08:00 and 04-19 08:00 are earlier, so 04-20
        // 08:00 is the first to pass, though it already lies before now. The next occurrence must
        // not lie before now and goes on to 04-21.
        row("three days back lands today", "2026-04-20 09:00", "2026-04-17 08:00", "FREQ=DAILY",
            "2026-04-20 08:00", "2026-04-21 08:00");
        // 04-19 10:00 is one hour past the bound of 04-19 09:00, so stepping ends on yesterday's
        // date.
        row("within the last day stays yesterday", "2026-04-20 09:00", "2026-04-18 10:00",
            "FREQ=DAILY", "2026-04-19 10:00", "2026-04-20 10:00");
        // A date equal to the bound counts as reached. The next occurrence likewise accepts 04-20
        // 09:00, which equals now.
        row("exactly one day before now ends the loop", "2026-04-20 09:00", "2026-04-18 09:00",
            "FREQ=DAILY", "2026-04-19 09:00", "2026-04-20 09:00");
        // The start date is already past the bound, yet one step is still made: the result is a
        // later date than the one passed in.
        row("yesterday steps to today", "2026-04-20 09:00", "2026-04-19 10:00", "FREQ=DAILY",
            "2026-04-20 10:00", "2026-04-20 10:00");
        // The bound is 04-20 06:00, so Monday 04-20 07:00 passes by one hour.
        row("weekly Monday eight days back", "2026-04-21 06:00", "2026-04-13 07:00",
            "FREQ=WEEKLY;BYDAY=MO", "2026-04-20 07:00", "2026-04-27 07:00");
        row("monthly day within the last day", "2026-04-16 08:00", "2026-03-15 09:00",
            "FREQ=MONTHLY;BYMONTHDAY=15", "2026-04-15 09:00", "2026-05-15 09:00");
        // One yearly step lands at 09:30, half an hour after the bound of 04-19 09:00.
        row("yearly", "2026-04-20 09:00", "2025-04-19 09:30", "FREQ=YEARLY", "2026-04-19 09:30",
            "2027-04-19 09:30");
        // The bound is a span of seconds: after the spring change it lies at 09:00 of the day
        // before 10:00, after the autumn change at 11:00.
        row("spring change: 09:00 is the bound", "2026-03-29 10:00", "2026-03-20 09:00",
            "FREQ=DAILY", "2026-03-28 09:00", "2026-03-30 09:00");
        // 03-28 08:30 lies 24.5 wall-clock hours but 23 hours and 30 minutes more than a day's
        // worth of steps short of 10:00; measured against the 09:00 bound it is earlier, so one
        // more step leads to 03-29 08:30.
        row("spring change: 08:30 is before it", "2026-03-29 10:00", "2026-03-20 08:30",
            "FREQ=DAILY", "2026-03-29 08:30", "2026-03-30 08:30");
        row("autumn change: 11:00 is the bound", "2026-10-25 10:00", "2026-10-20 11:00",
            "FREQ=DAILY", "2026-10-24 11:00", "2026-10-25 11:00");
        // 10-24 10:30 would pass if the bound were the same wall-clock time a day earlier, 10:00.
        // Against 11:00 it is too early, so the result is 10-25 10:30, which is also the next
        // occurrence.
        row("autumn change: 10:30 is before it", "2026-10-25 10:00", "2026-10-20 10:30",
            "FREQ=DAILY", "2026-10-25 10:30", "2026-10-25 10:30");
        // An interval of 0 can never move the date forward; both functions hand the date back
        // instead of looping.
        row("unsteppable rule gives the date", "2026-04-20 09:00", "2026-04-01 09:00",
            "FREQ=DAILY;INTERVAL=0", "2026-04-01 09:00", "2026-04-01 09:00");
        // No month has a 40th day from its end, so there is no date to find, and the search has to
        // give up rather than try month after month.
        row("hostile month day ends at once", "2026-04-20 09:00", "2026-04-01 09:00",
            "FREQ=MONTHLY;BYMONTHDAY=-40", "none", "none");
        row("hostile week number ends at once", "2026-04-20 09:00", "2026-04-01 09:00",
            "FREQ=MONTHLY;INTERVAL=2;BYDAY=7MO", "none", "none");
    }

    void nextAutomationDate()
    {
        QFETCH(QString, now);
        QFETCH(QString, date);
        QFETCH(QString, rule);
        QFETCH(QString, expected);
        QFETCH(QString, nextOccurrence);
        // The clock is set before the two calls, so both measure from the row's "now" and not from
        // the real time.
        ScopedManualClock clock(localMoment(now));
        const auto parsed = ruleFromText(rule);
        QCOMPARE(momentText(JVGlobal::nextAutomationDate(localMoment(date), parsed)), expected);
        // The same rule and date as a task's next occurrence, for contrast.
        QCOMPARE(momentText(JVGlobal::nextOccurrenceDate(localMoment(date), 0, parsed, false)),
                 nextOccurrence);
    }

    void automationIgnoresAfterAndFutureListing()
    {
        // An automation every 2 months on the second Tuesday keeps its time of day: the path of
        // listed future occurrences (first of the month, 00:00) is never taken.
        ScopedManualClock clock(localMoment(QStringLiteral("2026-04-20 09:00")));
        const auto rule = ruleFromText(QStringLiteral("FREQ=MONTHLY;INTERVAL=2;BYDAY=2TU"));
        // 04-14 is the second Tuesday of April and lies before the bound of 04-19 09:00. One step
        // of two months gives the second Tuesday of June, 06-09, still at 18:00.
        QCOMPARE(momentText(JVGlobal::nextAutomationDate(
                     localMoment(QStringLiteral("2026-04-14 18:00")), rule)),
                 QStringLiteral("2026-06-09 18:00"));
    }
};

// The class is declared in a .cpp file, so the moc include after this line is needed: it supplies
// the meta-object through which Qt Test finds the slots.
JV_TEST_MAIN(TestAutomationDate)
#include "tst_automationdate.moc"
