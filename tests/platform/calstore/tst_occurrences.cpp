// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "platform/Clock.h"
#include "platform/calstore/FileLimits.h"
#include "platform/calstore/IcsCodec.h"

#include <QFile>
#include <QScopeGuard>

#include <ctime>

using namespace jv;
using namespace jv::calstore;

namespace {

// Expected moments are built with a fixed UTC spec, so they do not depend on the TZ value that
// zoneEdges() changes while it runs.
QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Without a time spec QDateTime uses the process's zone at the moment of use. The same arguments
// therefore name another moment under another TZ: local(2026, 5, 2) is 22:00 UTC on 1 May in
// Berlin.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// A calendar holding `components` (lines separated by "\n") and a Berlin VTIMEZONE.
QByteArray calendarWith(const QByteArray &components)
{
    // END:VCALENDAR is appended straight after `components`, so the last component has to end with
    // "\n". Only Berlin is defined here; a TZID such as America/New_York in a test has no
    // VTIMEZONE in the text and must be resolved from elsewhere.
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//example.org//test//EN\n"
                      "BEGIN:VTIMEZONE\nTZID:Europe/Berlin\n"
                      "BEGIN:DAYLIGHT\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nTZNAME:CEST\n"
                      "DTSTART:19700329T020000\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\n"
                      "END:DAYLIGHT\n"
                      "BEGIN:STANDARD\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nTZNAME:CET\n"
                      "DTSTART:19701025T030000\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\n"
                      "END:STANDARD\nEND:VTIMEZONE\n" +
                      components + "END:VCALENDAR\n";
    // iCalendar ends its lines with CRLF. The conversion happens once, here, so callers pass bare
    // "\n"; a "\r\n" in `components` would turn into "\r\r\n".
    return text.replace("\n", "\r\n");
}

// Choir on Thursdays 09:30-10:30 Berlin time from 19 March 2026, six times.
QByteArray weeklySeries(const QByteArray &extraLines = {}, const QByteArray &moreComponents = {})
{
    // `extraLines` land inside the series' VEVENT, right after its RRULE, and `moreComponents`
    // after its END:VEVENT; both need a trailing "\n" when not empty. The six starts are 19 and 26
    // March at 08:30 UTC, then 2, 9, 16 and 23 April at 07:30 UTC, because Berlin goes to summer
    // time on 29 March.
    return calendarWith("BEGIN:VEVENT\nUID:weekly-choir@example.org\nDTSTAMP:20260101T000000Z\n"
                        "SUMMARY:Choir\nDTSTART;TZID=Europe/Berlin:20260319T093000\n"
                        "DTEND;TZID=Europe/Berlin:20260319T103000\n"
                        "RRULE:FREQ=WEEKLY;COUNT=6\n" +
                        extraLines + "END:VEVENT\n" + moreComponents);
}

// Gives the logical lines of a written file so that tests can look for one by exact text. As list
// membership compares whole strings, "SUMMARY:Choir" does not match "SUMMARY:Choir (moved)".
QStringList contentLines(const QByteArray &bytes)
{
    QByteArray text = bytes;
    // Folded lines are joined first: after the second replace a fold could no longer be told from
    // a line end. Working on bytes also puts a UTF-8 character split by a fold back together
    // before fromUtf8() decodes it below.
    text.replace("\r\n ", "").replace("\r\n", "\n");
    QStringList lines;
    for (const QByteArray &line : text.split('\n'))
        lines.append(QString::fromUtf8(line));
    return lines;
}

// Keeps the parsed file next to its occurrences, so a test can check the parse errors and the
// number of series as well as the expansion.
struct Expanded
{
    IcsFile file;
    QList<Event> occurrences;
};

// Every event of the file expanded over the range, as the store's event query does, with the
// identifiers the store gives a series.
Expanded expand(const QByteArray &bytes, const QDateTime &from, const QDateTime &to)
{
    Expanded result;
    result.file = parseIcs(bytes, QStringLiteral("test.ics"));
    // Each series is copied because the identifiers are set on it before it is expanded.
    // Occurrences of several series are appended one series after another, with no sorting across
    // them, so an expected list that mixes series has to follow that order.
    for (Event series : result.file.events) {
        // The "#store" suffix makes the store's identifier differ from the UID, so the checks on
        // both would notice if one were used for the other.
        series.calendarItemIdentifier =
            series.calendarItemExternalIdentifier + QStringLiteral("#store");
        series.calendarIdentifier = QStringLiteral("calendar-1");
        result.occurrences += expandOccurrences(result.file, series, from, to);
    }
    return result;
}

// Brings starts from any zone to UTC and keeps their order, so a comparison with a list of utc()
// values checks the sequence as well as the moments.
QList<QDateTime> startsInUtc(const QList<Event> &events)
{
    QList<QDateTime> starts;
    for (const Event &event : events)
        starts.append(event.startDate.toUTC());
    return starts;
}

} // namespace

// Tests of turning a calendar's series into dated occurrences and of writing changes back. The
// reading tests build iCalendar text, pass it through expand() and compare starts in UTC; the
// `_data` functions supply their rows. The editing tests take an occurrence from expand(), hand it
// with the file's bytes to writeEvent() or removeEvent(), then check the resulting text and expand
// it again. Occurrences are picked by index, so they rely on expansion being in time order.
class TestOccurrences : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function and each data row, so
    // every row starts at 12:00 UTC on 1 March 2026.
    void init() { m_clock = std::make_unique<ScopedManualClock>(utc(2026, 3, 1, 12, 0)); }
    // Runs after a failed check too. Releasing the clock here matters for the order: the
    // assignment in init() builds the new clock before it drops the old one, so without this reset
    // two would be alive at once.
    void cleanup() { m_clock.reset(); }

    void acrossDaylightSaving_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<QList<QDateTime>>("expected");
        // The change is on 29 March 2026. 09:30 is 08:30 UTC at +01:00 on 26 March and 07:30 UTC
        // at +02:00 on 2 April, so the step between those two is an hour short of seven days.
        QTest::newRow("spring forward keeps 09:30 local")
            << QByteArray("DTSTART;TZID=Europe/Berlin:20260319T093000")
            << QByteArray("FREQ=WEEKLY;COUNT=4")
            << QList<QDateTime>{utc(2026, 3, 19, 8, 30), utc(2026, 3, 26, 8, 30),
                                utc(2026, 4, 2, 7, 30), utc(2026, 4, 9, 7, 30)};
        // Summer time ends on 25 October 2026: 09:30 is 07:30 UTC on the 22nd and 08:30 UTC on the
        // 29th.
        QTest::newRow("fall back keeps 09:30 local")
            << QByteArray("DTSTART;TZID=Europe/Berlin:20261015T093000")
            << QByteArray("FREQ=WEEKLY;COUNT=3")
            << QList<QDateTime>{utc(2026, 10, 15, 7, 30), utc(2026, 10, 22, 7, 30),
                                utc(2026, 10, 29, 8, 30)};
        // On 29 March the clock jumps from 02:00 to 03:00, so 02:30 does not exist. Read with the
        // offset before the jump, +01:00, it is 01:30 UTC, which shows as 03:30. The next day is
        // back at 02:30, now 00:30 UTC, so the shift must not carry over.
        QTest::newRow("a time the change skips moves past the gap")
            << QByteArray("DTSTART;TZID=Europe/Berlin:20260328T023000")
            << QByteArray("FREQ=DAILY;COUNT=3")
            << QList<QDateTime>{utc(2026, 3, 28, 1, 30), utc(2026, 3, 29, 1, 30),
                                utc(2026, 3, 30, 0, 30)};
        // The trailing Z ties the series to UTC, so the 2 April occurrence stays at 08:30 where
        // the Berlin row above moves to 07:30.
        QTest::newRow("a UTC series stays in UTC")
            << QByteArray("DTSTART:20260319T083000Z") << QByteArray("FREQ=WEEKLY;COUNT=3")
            << QList<QDateTime>{utc(2026, 3, 19, 8, 30), utc(2026, 3, 26, 8, 30),
                                utc(2026, 4, 2, 8, 30)};
        // DTSTART has neither TZID nor Z, so 09:30 is read in the process's zone. The expected
        // values need that zone to be at +01:00 on 28 March and at +02:00 on the 29th, as Berlin
        // is.
        QTest::newRow("a floating series follows the device's zone")
            << QByteArray("DTSTART:20260327T093000") << QByteArray("FREQ=DAILY;COUNT=3")
            << QList<QDateTime>{utc(2026, 3, 27, 8, 30), utc(2026, 3, 28, 8, 30),
                                utc(2026, 3, 29, 7, 30)};
        // New York changes on 8 March 2026, three weeks before Berlin. 09:00 is 14:00 UTC on the
        // 5th and 13:00 UTC on the 12th; using Berlin's change date would give 14:00 twice.
        QTest::newRow("a zone other than the device's")
            << QByteArray("DTSTART;TZID=America/New_York:20260305T090000")
            << QByteArray("FREQ=WEEKLY;COUNT=2")
            << QList<QDateTime>{utc(2026, 3, 5, 14, 0), utc(2026, 3, 12, 13, 0)};
    }

    void acrossDaylightSaving()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, rule);
        QFETCH(QList<QDateTime>, expected);
        // `start` is a whole DTSTART line without its newline, while `rule` is only the value that
        // follows "RRULE:".
        const QByteArray bytes =
            calendarWith("BEGIN:VEVENT\nUID:dst\nDTSTAMP:20260101T000000Z\n" + start +
                         "\nDURATION:PT45M\nRRULE:" + rule + "\nSUMMARY:Run\nEND:VEVENT\n");
        const Expanded result = expand(bytes, utc(2026, 1, 1, 0, 0), utc(2027, 1, 1, 0, 0));
        QVERIFY2(result.file.errors.isEmpty(), qPrintable(result.file.errors.join('\n')));
        QCOMPARE(startsInUtc(result.occurrences), expected);
        for (const Event &occurrence : result.occurrences) {
            // The end comes from DURATION:PT45M, so each occurrence has to last 2700 seconds of
            // real time, whichever side of a clock change it falls on.
            QCOMPARE(occurrence.startDate.secsTo(occurrence.endDate), 45 * 60);
            // For an occurrence nobody has moved, its place in the series and its start are the
            // same moment. movedOverride() covers the case where they part.
            QCOMPARE(occurrence.occurrenceDate, occurrence.startDate);
            QVERIFY(!occurrence.isDetached);
            QCOMPARE(occurrence.calendarItemIdentifier, QStringLiteral("dst#store"));
            QCOMPARE(occurrence.calendarItemExternalIdentifier, QStringLiteral("dst"));
            QCOMPARE(occurrence.calendarIdentifier, QStringLiteral("calendar-1"));
            QVERIFY(occurrence.hasRecurrenceRules());
        }
    }

    // Times the offset tables must resolve as the zone does: the skipped and the doubled half
    // hour of a zone that shifts by 30 minutes, the doubled hour (the first of the two moments),
    // a zone that changed its standard offset, a window far beyond the zone's listed changes,
    // and all-day occurrences (local midnights) across a change.
    void zoneEdges_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QList<QDateTime>>("expected");
        QTest::addColumn<QDateTime>("lastEnd");
        // The zone the process runs in for the row. It decides the floating and all-day rows; rows
        // with a TZID must come out the same whatever it is.
        QTest::addColumn<QByteArray>("deviceZone");
        // On 4 October Lord Howe goes from +10:30 to +11:00 at 02:00, skipping to 02:30. The
        // missing 02:15 is read at +10:30, giving 15:45 UTC on the 3rd, or 02:45 on the new clock.
        // On the 5th 02:15 is real again: 15:15 UTC on the 4th. With 45 minutes added, the last
        // end is 16:00 UTC.
        QTest::newRow("Lord Howe: 02:15 in the skipped half hour")
            << QByteArray("DTSTART;TZID=Australia/Lord_Howe:20261003T021500")
            << QByteArray("FREQ=DAILY;COUNT=3") << utc(2026, 9, 1, 0, 0) << utc(2026, 11, 1, 0, 0)
            << QList<QDateTime>{utc(2026, 10, 2, 15, 45), utc(2026, 10, 3, 15, 45),
                                utc(2026, 10, 4, 15, 15)}
            << utc(2026, 10, 4, 16, 0) << QByteArray("Europe/Berlin");
        // On 5 April the clock goes back from 02:00 to 01:30, so 01:45 comes twice. The first has
        // the old offset, +11:00, hence 14:45 UTC on the 4th; the second would be 15:15 UTC. From
        // the 6th only +10:30 applies.
        QTest::newRow("Lord Howe: 01:45 in the doubled half hour is the first")
            << QByteArray("DTSTART;TZID=Australia/Lord_Howe:20260404T014500")
            << QByteArray("FREQ=DAILY;COUNT=3") << utc(2026, 3, 1, 0, 0) << utc(2026, 5, 1, 0, 0)
            << QList<QDateTime>{utc(2026, 4, 3, 14, 45), utc(2026, 4, 4, 14, 45),
                                utc(2026, 4, 5, 15, 15)}
            << utc(2026, 4, 5, 16, 0) << QByteArray("Europe/Berlin");
        // On 25 October 02:30 comes at +02:00 and again at +01:00. The first is 00:30 UTC, so the
        // doubled hour must give one occurrence at that moment and not a second one at 01:30 UTC.
        QTest::newRow("Berlin: 02:30 in the doubled hour is the first")
            << QByteArray("DTSTART;TZID=Europe/Berlin:20261024T023000")
            << QByteArray("FREQ=DAILY;COUNT=3") << utc(2026, 10, 1, 0, 0) << utc(2026, 11, 1, 0, 0)
            << QList<QDateTime>{utc(2026, 10, 24, 0, 30), utc(2026, 10, 25, 0, 30),
                                utc(2026, 10, 26, 1, 30)}
            << utc(2026, 10, 26, 2, 15) << QByteArray("Europe/Berlin");
        // The empty rule makes zoneEdges() leave out the RRULE line, so an event that does not
        // repeat has to pick the first of the two moments as well.
        QTest::newRow("a single event at 02:30 in the doubled hour")
            << QByteArray("DTSTART;TZID=Europe/Berlin:20261025T023000") << QByteArray()
            << utc(2026, 10, 1, 0, 0) << utc(2026, 11, 1, 0, 0)
            << QList<QDateTime>{utc(2026, 10, 25, 0, 30)} << utc(2026, 10, 25, 1, 15)
            << QByteArray("Europe/Berlin");
        QTest::newRow("floating 02:30 in the device's doubled hour")
            << QByteArray("DTSTART:20261024T023000") << QByteArray("FREQ=DAILY;COUNT=3")
            << utc(2026, 10, 1, 0, 0) << utc(2026, 11, 1, 0, 0)
            << QList<QDateTime>{utc(2026, 10, 24, 0, 30), utc(2026, 10, 25, 0, 30),
                                utc(2026, 10, 26, 1, 30)}
            << utc(2026, 10, 26, 2, 15) << QByteArray("Europe/Berlin");
        // The offset changed on 26 October 2014 outside any yearly summer time pattern. 10:00 is
        // 06:00 UTC up to the 25th and 07:00 UTC from the 26th.
        QTest::newRow("Moscow moved from +04 to +03 for good")
            << QByteArray("DTSTART;TZID=Europe/Moscow:20141024T100000")
            << QByteArray("FREQ=DAILY;COUNT=4") << utc(2014, 10, 1, 0, 0) << utc(2014, 11, 1, 0, 0)
            << QList<QDateTime>{utc(2014, 10, 24, 6, 0), utc(2014, 10, 25, 6, 0),
                                utc(2014, 10, 26, 7, 0), utc(2014, 10, 27, 7, 0)}
            << utc(2014, 10, 27, 7, 45) << QByteArray("Europe/Berlin");
        // The rule has no end and the window lies 74 years after the start. The yearly zone rule
        // has to carry on that far: the last Sunday of March 2100 is the 28th, so 25 March is at
        // 08:30 UTC and 1 April at 07:30.
        QTest::newRow("a window in 2100")
            << QByteArray("DTSTART;TZID=Europe/Berlin:20260319T093000") << QByteArray("FREQ=WEEKLY")
            << utc(2100, 3, 20, 0, 0) << utc(2100, 4, 10, 0, 0)
            << QList<QDateTime>{utc(2100, 3, 25, 8, 30), utc(2100, 4, 1, 7, 30),
                                utc(2100, 4, 8, 7, 30)}
            << utc(2100, 4, 8, 8, 15) << QByteArray("Europe/Berlin");
        // Berlin's midnight is 23:00 UTC of the day before until the change on the 29th, then
        // 22:00. The last day is 30 March and ends at 23:59:59 local time, 21:59:59 UTC.
        QTest::newRow("all day across the spring change")
            << QByteArray("DTSTART;VALUE=DATE:20260327") << QByteArray("FREQ=DAILY;COUNT=4")
            << utc(2026, 3, 1, 0, 0) << utc(2026, 4, 1, 0, 0)
            << QList<QDateTime>{utc(2026, 3, 26, 23, 0), utc(2026, 3, 27, 23, 0),
                                utc(2026, 3, 28, 23, 0), utc(2026, 3, 29, 22, 0)}
            << utc(2026, 3, 30, 21, 59, 59) << QByteArray("Europe/Berlin");
        // Santiago moves its clocks at midnight: that day starts at 01:00.
        QTest::newRow("all day on a day whose midnight is skipped")
            << QByteArray("DTSTART;VALUE=DATE:20260905") << QByteArray("FREQ=DAILY;COUNT=3")
            << utc(2026, 9, 1, 0, 0) << utc(2026, 10, 1, 0, 0)
            << QList<QDateTime>{utc(2026, 9, 5, 4, 0), utc(2026, 9, 6, 4, 0), utc(2026, 9, 7, 3, 0)}
            << utc(2026, 9, 8, 2, 59, 59) << QByteArray("America/Santiago");
    }

    void zoneEdges()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, rule);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QList<QDateTime>, expected);
        QFETCH(QDateTime, lastEnd);
        QFETCH(QByteArray, deviceZone);
        const QByteArray testZone = qgetenv("TZ");
        // The guard is set up before TZ changes and runs on every way out, including the early
        // return of a failed check. Without it a failing row would leave its zone to all the tests
        // after it.
        const auto restoreZone = qScopeGuard([&] {
            qputenv("TZ", testZone);
            tzset();
        });
        qputenv("TZ", deviceZone);
        // The C library keeps the zone it has already read, so a new TZ value needs tzset() to
        // take effect. Both calls have to come before expand(), which resolves floating and
        // all-day times in this zone.
        tzset();
        // All-day rows get neither DURATION nor DTEND, and a DATE start alone stands for one whole
        // day. That is why their `lastEnd` is the final second of the last day.
        const bool allDay = start.contains("VALUE=DATE");
        const QByteArray bytes =
            calendarWith("BEGIN:VEVENT\nUID:edge\nDTSTAMP:20260101T000000Z\n" + start +
                         (allDay ? "\n" : "\nDURATION:PT45M\n") +
                         (rule.isEmpty() ? QByteArray() : "RRULE:" + rule + "\n") +
                         "SUMMARY:Edge\nEND:VEVENT\n");
        const Expanded result = expand(bytes, from, to);
        QVERIFY2(result.file.errors.isEmpty(), qPrintable(result.file.errors.join('\n')));
        QCOMPARE(startsInUtc(result.occurrences), expected);
        // last() needs a list that is not empty. The comparison above has returned already if the
        // occurrences differ from `expected`, and each row expects at least one.
        QCOMPARE(result.occurrences.last().endDate.toUTC(), lastEnd);
        // An occurrence's own fields name the same moment as the rule's wall-clock time.
        if (!rule.isEmpty()) {
            for (const Event &occurrence : result.occurrences)
                QCOMPARE(occurrence.occurrenceDate, occurrence.startDate);
        }
    }

    // A window years after the start gives the same occurrences as stepping from the start.
    void windowMatchesFullExpansion_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("rule");
        const QByteArray thursday = "DTSTART;TZID=Europe/Berlin:20190131T103000";
        // An interval above 1 has a phase that counts from the start. With INTERVAL=3 the days are
        // 31 January, 3 February, 6 February and so on; an expansion that begins near the window
        // has to land on those same days, not one or two beside them.
        QTest::newRow("every third day") << thursday << QByteArray("FREQ=DAILY;INTERVAL=3");
        // The start is a Thursday while the rule names Monday and Wednesday, so the
        // every-other-week count hangs on the week that holds the start and not on a day the rule
        // would give.
        QTest::newRow("every second week, start off the days")
            << thursday << QByteArray("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE");
        // Months without a 31st give no occurrence, so the number of occurrences before the window
        // cannot be worked out from the number of months.
        QTest::newRow("monthly on the 31st") << thursday << QByteArray("FREQ=MONTHLY");
        // Five months do not divide a year: from January the steps go to June, November and then
        // April, so the months in the window depend on the full count from 2019.
        QTest::newRow("every fifth month, second Saturday")
            << thursday << QByteArray("FREQ=MONTHLY;INTERVAL=5;BYDAY=2SA");
        QTest::newRow("last weekday")
            << thursday << QByteArray("FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1");
        QTest::newRow("every other year") << thursday << QByteArray("FREQ=YEARLY;INTERVAL=2");
        // UNTIL falls inside the window of 1 March 2026 to 5 March 2028, so the list has to stop
        // in the middle of it.
        QTest::newRow("every third week until a date")
            << QByteArray("DTSTART;TZID=Europe/Berlin:20190103T103000")
            << QByteArray("FREQ=WEEKLY;INTERVAL=3;UNTIL=20260701T000000Z");
        // 29 February exists only in leap years, so the one occurrence in the window is the one in
        // 2028. This is why the window reaches into March of that year; ending it earlier would
        // leave the row empty and fail the check for that.
        QTest::newRow("leap day") << QByteArray("DTSTART;VALUE=DATE:20200229")
                                  << QByteArray("FREQ=YEARLY");
        // Five hours do not divide a day, so the times of day shift from one day to the next.
        // Counting from 2019, about 15,900 occurrences come before the window's end; a limit on
        // occurrences per series below that would cut the full list short and fail the row.
        QTest::newRow("every fifth hour") << thursday << QByteArray("FREQ=HOURLY;INTERVAL=5");
        QTest::newRow("every fourth day, all day")
            << QByteArray("DTSTART;VALUE=DATE:20190105") << QByteArray("FREQ=DAILY;INTERVAL=4");
    }

    void windowMatchesFullExpansion()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, rule);
        const QByteArray bytes = calendarWith("BEGIN:VEVENT\nUID:w\nDTSTAMP:20190101T000000Z\n" +
                                              start + "\nRRULE:" + rule + "\nEND:VEVENT\n");
        const QDateTime from = local(2026, 3, 1);
        const QDateTime to = local(2028, 3, 5);
        QList<Event> full;
        // Binding the loop to a member of the returned temporary keeps the whole Expanded alive
        // until the loop ends.
        for (const Event &event : expand(bytes, local(2019, 1, 1), local(2030, 1, 1)).occurrences) {
            // Both comparisons are strict, the overlap that rangeEdges() expects. The timed rows
            // have no DTEND, and a moment exactly at `from` would be dropped here although the
            // window lists it; all of them start at half past the hour, so none falls on midnight.
            if (event.startDate < to && event.endDate > from)
                full.append(event);
        }
        const QList<Event> window = expand(bytes, from, to).occurrences;
        // Two empty lists compare equal, so without this check a row that expands to nothing would
        // pass.
        QVERIFY(!window.isEmpty());
        QCOMPARE(startsInUtc(window), startsInUtc(full));
    }

    // Rules and zones from a hostile peer: the listing finishes and shows what can be shown.
    void hostileRulesFinish_data()
    {
        QTest::addColumn<QByteArray>("component");
        QTest::addColumn<int>("occurrences");
        // 30 February never comes, so a search for the next second that fits has no natural end.
        // The event's own start at 10:00 still has to show, hence 1.
        QTest::newRow("by the second on February 30")
            << QByteArray("BEGIN:VEVENT\nUID:h\nDTSTART:20260101T100000Z\nDTEND:20260101T110000Z\n"
                          "RRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\nEND:VEVENT\n")
            << 1;
        // Some 228,000 hours lie between the start and the window, well within COUNT, so the
        // series is still running on this day and gives one half-hour event for each of its 24
        // hours.
        QTest::newRow("hourly since 2000, large COUNT")
            << QByteArray("BEGIN:VEVENT\nUID:h\nDTSTART:20000101T000000Z\nDTEND:20000101T003000Z\n"
                          "RRULE:FREQ=HOURLY;COUNT=1000000\nEND:VEVENT\n")
            << 24;
        // 10:00 is 09:00 UTC at +01:00 and 08:00 UTC at +02:00, both inside the day that is
        // listed. The row therefore checks that the event shows, not which offset wins.
        QTest::newRow("zone that changes every second")
            << QByteArray(
                   "BEGIN:VTIMEZONE\nTZID:Hostile\nBEGIN:STANDARD\nDTSTART:19700101T000000\n"
                   "RRULE:FREQ=SECONDLY\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nEND:STANDARD\n"
                   "END:VTIMEZONE\nBEGIN:VEVENT\nUID:h\nDTSTART;TZID=Hostile:20260101T100000\n"
                   "DTEND;TZID=Hostile:20260101T110000\nEND:VEVENT\n")
            << 1;
    }

    void hostileRulesFinish()
    {
        QFETCH(QByteArray, component);
        QFETCH(int, occurrences);
        const QByteArray bytes = calendarWith(component);
        const QDateTime day(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
        // No time is measured here. An expansion that never ended would fail the row only through
        // Qt Test's own timeout.
        QCOMPARE(expand(bytes, day, day.addDays(1)).occurrences.size(), occurrences);
    }

    // A series that repeats more often than any real one shows its first occurrences of the
    // window, up to the limit, in order.
    void occurrencesOfASeriesAreCapped()
    {
        const QByteArray bytes =
            calendarWith("BEGIN:VEVENT\nUID:m\nDTSTART:20260101T000000Z\nDTEND:20260101T000030Z\n"
                         "RRULE:FREQ=MINUTELY\nEND:VEVENT\n");
        const QDateTime from = utc(2026, 3, 1, 0, 0);
        const QList<Event> occurrences = expand(bytes, from, from.addDays(30)).occurrences;
        // Thirty days hold 43,200 minutes, so this check needs the limit to be below that number;
        // with a higher limit the window would run out first.
        QCOMPARE(occurrences.size(), limits::kMaxOccurrencesPerSeries);
        // The series has run for 59 days, 84,960 occurrences, before the window opens. Those must
        // not use up the limit, or the list would not begin at `from`.
        QCOMPARE(occurrences.first().startDate, from);
        // With n occurrences the last one starts n - 1 minutes after the first, so a skipped or
        // repeated minute would move it.
        QCOMPARE(occurrences.last().startDate, from.addSecs(60 * (occurrences.size() - 1)));
    }

    // Rules other clients may write that libical refuses or that would step for ages: the
    // series shows what can be shown and nothing crashes.
    void oddRules_data()
    {
        QTest::addColumn<QByteArray>("rule");
        // A lower bound and not an exact count: for a rule that cannot be used it is enough that
        // the event's own start shows.
        QTest::addColumn<int>("minimum");
        QTest::newRow("day of the month out of range")
            << QByteArray("FREQ=MONTHLY;BYMONTHDAY=40") << 1;
        QTest::newRow("week number out of range") << QByteArray("FREQ=YEARLY;BYWEEKNO=60") << 1;
        QTest::newRow("set position out of range")
            << QByteArray("FREQ=MONTHLY;BYDAY=MO;BYSETPOS=400") << 1;
        QTest::newRow("weekday number out of range") << QByteArray("FREQ=MONTHLY;BYDAY=60MO") << 1;
        QTest::newRow("day of the year out of range")
            << QByteArray("FREQ=YEARLY;BYYEARDAY=-400") << 1;
        QTest::newRow("interval 0") << QByteArray("FREQ=WEEKLY;INTERVAL=0") << 1;
        QTest::newRow("negative count") << QByteArray("FREQ=DAILY;COUNT=-5") << 1;
        QTest::newRow("unreadable end") << QByteArray("FREQ=DAILY;UNTIL=garbage") << 1;
        // From 09:00 on 1 March to the end of the window are 9,540 minutes, room for 1,363 steps
        // of seven minutes, so 100 is passed with a wide margin.
        QTest::newRow("every minute for years") << QByteArray("FREQ=MINUTELY;INTERVAL=7") << 100;
        QTest::newRow("no frequency") << QByteArray("INTERVAL=2") << 1;
    }

    void oddRules()
    {
        QFETCH(QByteArray, rule);
        QFETCH(int, minimum);
        const QByteArray bytes = calendarWith("BEGIN:VEVENT\nUID:odd\nDTSTAMP:20200101T000000Z\n"
                                              "DTSTART:20260301T090000Z\nDURATION:PT1M\nRRULE:" +
                                              rule + "\nEND:VEVENT\n");
        const Expanded result = expand(bytes, utc(2026, 3, 1, 0, 0), utc(2026, 3, 8, 0, 0));
        // A rule that cannot be read must not cost the event itself. The parse errors are not
        // checked here, unlike in most of the other tests.
        QCOMPARE(result.file.events.size(), 1);
        // Each row asks for at least 1, so this also guards the first() call below.
        QVERIFY(result.occurrences.size() >= minimum);
        QCOMPARE(result.occurrences.first().startDate.toUTC(), utc(2026, 3, 1, 9, 0));
        // A far window neither crashes nor takes long.
        expand(bytes, utc(2031, 3, 1, 0, 0), utc(2031, 3, 2, 0, 0));
    }

    void exceptionAndExtraDates_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QList<QDateTime>>("expected");
        QTest::newRow("EXDATE in the series' zone")
            << QByteArray("EXDATE;TZID=Europe/Berlin:20260402T093000\n")
            << QList<QDateTime>{utc(2026, 3, 19, 8, 30), utc(2026, 3, 26, 8, 30),
                                utc(2026, 4, 9, 7, 30)};
        // Excluded moments are matched as moments, not as text: 08:30Z on 26 March and 07:30Z on 9
        // April are both 09:30 in Berlin, on either side of the clock change.
        QTest::newRow("EXDATE in UTC, two values")
            << QByteArray("EXDATE:20260326T083000Z,20260409T073000Z\n")
            << QList<QDateTime>{utc(2026, 3, 19, 8, 30), utc(2026, 4, 2, 7, 30)};
        // A value that is only a date has no time to match, so it takes out the timed occurrence
        // of that day, here the very first one.
        QTest::newRow("EXDATE as a date")
            << QByteArray("EXDATE;VALUE=DATE:20260319\n")
            << QList<QDateTime>{utc(2026, 3, 26, 8, 30), utc(2026, 4, 2, 7, 30),
                                utc(2026, 4, 9, 7, 30)};
        // The extra date is a Saturday the weekly rule never gives. 15:00 in Berlin is 13:00 UTC,
        // and it has to appear in its place between 2 and 9 April, not at the end.
        QTest::newRow("RDATE adds an afternoon")
            << QByteArray("RDATE;TZID=Europe/Berlin:20260404T150000\n")
            << QList<QDateTime>{utc(2026, 3, 19, 8, 30), utc(2026, 3, 26, 8, 30),
                                utc(2026, 4, 2, 7, 30), utc(2026, 4, 4, 13, 0),
                                utc(2026, 4, 9, 7, 30)};
        // The same moment is both added and excluded, and the exclusion wins, which leaves the
        // plain weekly list.
        QTest::newRow("an RDATE excluded again")
            << QByteArray("RDATE;TZID=Europe/Berlin:20260404T150000\n"
                          "EXDATE;TZID=Europe/Berlin:20260404T150000\n")
            << QList<QDateTime>{utc(2026, 3, 19, 8, 30), utc(2026, 3, 26, 8, 30),
                                utc(2026, 4, 2, 7, 30), utc(2026, 4, 9, 7, 30)};
    }

    void exceptionAndExtraDates()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QList<QDateTime>, expected);
        const QByteArray bytes = weeklySeries(lines);
        // The range stops on 12 April, so only the first four of the six occurrences can appear
        // before a row's lines are applied.
        const Expanded result = expand(bytes, utc(2026, 3, 1, 0, 0), utc(2026, 4, 12, 0, 0));
        QVERIFY2(result.file.errors.isEmpty(), qPrintable(result.file.errors.join('\n')));
        QCOMPARE(startsInUtc(result.occurrences), expected);
    }

    // A daily series with 200,000 EXDATEs (four days in five over 680 years) and one more day
    // excluded by a date: the excluded days stay out, every other day is kept.
    void manyExceptionDates()
    {
        const QDateTime first = utc(1400, 1, 1, 12, 0);
        QByteArray lines;
        int written = 0;
        for (int day = 0; written < 200000; ++day) {
            // Days whose distance from the first is a multiple of 5 are not excluded. 200,000
            // written dates thus span 250,000 days, into the 2080s, and cover the month looked at
            // below.
            if (day % 5 == 0)
                continue;
            // Every 100 dates a new EXDATE line begins, 2,000 in all; only the very first goes
            // without a leading newline. The lines are not folded, so each is about 1,700
            // characters long.
            lines += written % 100 == 0 ? (written ? "\nEXDATE:" : "EXDATE:") : ",";
            lines += first.addDays(day).toString(u"yyyyMMdd'T'HHmmss'Z'").toLatin1();
            ++written;
        }
        const QDateTime from = utc(2026, 3, 1, 0, 0);
        const QDateTime to = utc(2026, 4, 1, 0, 0);
        QList<QDateTime> kept;
        for (QDateTime at = utc(2026, 3, 1, 12, 0); at < to; at = at.addDays(1)) {
            // Both moments are at 12:00 UTC, so daysTo() gives the same day number that the
            // writing loop used and the two loops agree on which days remain.
            if (first.daysTo(at) % 5 == 0)
                kept << at;
        }
        // The takeAt(2) below needs at least three entries. It also removes that day from `kept`,
        // so five days are expected after the date exclusion is added.
        QCOMPARE(kept.size(), 6);
        // The third kept day goes by a date.
        lines += "\nEXDATE;VALUE=DATE:" + kept.takeAt(2).toString(u"yyyyMMdd").toLatin1() + "\n";
        const QByteArray bytes = calendarWith(
            "BEGIN:VEVENT\nUID:daily@example.org\nDTSTAMP:20260101T000000Z\nSUMMARY:Noon\n"
            "DTSTART:14000101T120000Z\nDTEND:14000101T121000Z\nRRULE:FREQ=DAILY\n" +
            lines + "END:VEVENT\n");
        const Expanded result = expand(bytes, from, to);
        QVERIFY2(result.file.errors.isEmpty(), qPrintable(result.file.errors.join('\n')));
        QCOMPARE(startsInUtc(result.occurrences), kept);
    }

    void movedOverride()
    {
        // The third occurrence (2 April) moved to the afternoon of 3 April, renamed; the fifth
        // (16 April) moved back to 31 March.
        const QByteArray bytes = weeklySeries(
            {}, "BEGIN:VEVENT\nUID:weekly-choir@example.org\nDTSTAMP:20260101T000000Z\n"
                "RECURRENCE-ID;TZID=Europe/Berlin:20260402T093000\n"
                "SUMMARY:Choir (moved)\nDTSTART;TZID=Europe/Berlin:20260403T160000\n"
                "DTEND;TZID=Europe/Berlin:20260403T171500\nEND:VEVENT\n"
                "BEGIN:VEVENT\nUID:weekly-choir@example.org\nDTSTAMP:20260101T000000Z\n"
                "RECURRENCE-ID;TZID=Europe/Berlin:20260416T093000\n"
                "SUMMARY:Choir\nDTSTART;TZID=Europe/Berlin:20260331T180000\n"
                "DTEND;TZID=Europe/Berlin:20260331T190000\nEND:VEVENT\n");
        // The window holds the third slot, 2 April, and the moved fifth one, whose slot on 16
        // April lies outside it. Overrides therefore have to be found by where they now take
        // place, not only by the slot they replace.
        Expanded result = expand(bytes, utc(2026, 3, 30, 0, 0), utc(2026, 4, 6, 0, 0));
        QVERIFY2(result.file.errors.isEmpty(), qPrintable(result.file.errors.join('\n')));
        // An override shares the UID of its series and belongs to it, so the three VEVENTs make
        // one event.
        QCOMPARE(result.file.events.size(), 1);
        // The order follows the new starts: 31 March 18:00, the fifth occurrence, comes before 3
        // April 16:00, the third. 2 April 07:30 UTC must be missing since its override stands in
        // for it.
        QCOMPARE(startsInUtc(result.occurrences),
                 (QList<QDateTime>{utc(2026, 3, 31, 16, 0), utc(2026, 4, 3, 14, 0)}));
        // This reference points into `result`, which is assigned anew further down, so it must not
        // be used after that.
        const Event &moved = result.occurrences.at(1);
        QVERIFY(moved.isDetached);
        QCOMPARE(moved.title, QStringLiteral("Choir (moved)"));
        // The slot from RECURRENCE-ID stays with the occurrence after the move, 2 April 09:30 in
        // Berlin. It is what ties an edit or a removal to the right place in the series.
        QCOMPARE(moved.occurrenceDate.toUTC(), utc(2026, 4, 2, 7, 30));
        QCOMPARE(moved.endDate.toUTC(), utc(2026, 4, 3, 15, 15));
        QCOMPARE(moved.calendarItemIdentifier, QStringLiteral("weekly-choir@example.org#store"));
        QVERIFY(moved.hasRecurrenceRules());

        // The week the moved ones came from shows neither the original nor the moved one.
        result = expand(bytes, utc(2026, 4, 13, 0, 0), utc(2026, 4, 20, 0, 0));
        // 16 April is the only date of the rule in this week, and its occurrence now takes place
        // on 31 March.
        QVERIFY(result.occurrences.isEmpty());
    }

    void allDayRepeats()
    {
        QFile file(test::dataPath(QStringLiteral("calstore/corpus/evolution-allday.ics")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // readAll() leaves the file at its end, so the second read further down needs the seek(0)
        // before it; otherwise it would parse no text.
        const Expanded result = expand(file.readAll(), local(2028, 3, 1), local(2028, 6, 1));
        QCOMPARE(result.occurrences.size(), 1);
        const Event &birthday = result.occurrences.first();
        QVERIFY(birthday.isAllDay);
        QCOMPARE(birthday.startDate, local(2028, 3, 24));
        // An all-day event ends at the last second of its last day, not at the midnight after it.
        QCOMPARE(birthday.endDate, local(2028, 3, 24, 23, 59, 59));

        // The single long weekend shows on a day in its middle, with its three days.
        file.seek(0);
        const Expanded may = expand(file.readAll(), local(2026, 5, 2), local(2026, 5, 3));
        QCOMPARE(may.occurrences.size(), 1);
        // The range covers only 2 May, yet start and end are those of the whole event: an
        // occurrence is not clipped to the range.
        QCOMPARE(may.occurrences.first().startDate, local(2026, 5, 1));
        QCOMPARE(may.occurrences.first().endDate, local(2026, 5, 3, 23, 59, 59));
    }

    void countAndUntil_data()
    {
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<int>("count");
        QTest::addColumn<QDateTime>("last");
        // COUNT includes the start itself, so five daily occurrences run from 2 to 6 March.
        QTest::newRow("count") << QByteArray("FREQ=DAILY;COUNT=5") << 5 << utc(2026, 3, 6, 9, 30);
        // UNTIL is inclusive: the occurrence of 4 March starts exactly at that moment and is kept.
        // The next row ends one second earlier and loses it.
        QTest::newRow("until a moment")
            << QByteArray("FREQ=DAILY;UNTIL=20260304T093000Z") << 3 << utc(2026, 3, 4, 9, 30);
        QTest::newRow("until just before the next")
            << QByteArray("FREQ=DAILY;UNTIL=20260304T092959Z") << 2 << utc(2026, 3, 3, 9, 30);
        QTest::newRow("every second day, three times")
            << QByteArray("FREQ=DAILY;INTERVAL=2;COUNT=3") << 3 << utc(2026, 3, 6, 9, 30);
    }

    void countAndUntil()
    {
        QFETCH(QByteArray, rule);
        QFETCH(int, count);
        QFETCH(QDateTime, last);
        const QByteArray bytes = calendarWith("BEGIN:VEVENT\nUID:c\nDTSTAMP:20260101T000000Z\n"
                                              "DTSTART:20260302T093000Z\nDTEND:20260302T100000Z\n"
                                              "RRULE:" +
                                              rule + "\nEND:VEVENT\n");
        const Expanded result = expand(bytes, utc(2026, 1, 1, 0, 0), utc(2027, 1, 1, 0, 0));
        // Checked before last() is called, which needs a list that is not empty.
        QCOMPARE(result.occurrences.size(), count);
        QCOMPARE(result.occurrences.last().startDate.toUTC(), last);
    }

    void rangeEdges()
    {
        const QByteArray bytes = weeklySeries();
        // 19 March 08:30-09:30 UTC: a range ending at its start or starting at its end misses it.
        QVERIFY(
            expand(bytes, utc(2026, 3, 19, 0, 0), utc(2026, 3, 19, 8, 30)).occurrences.isEmpty());
        QVERIFY(
            expand(bytes, utc(2026, 3, 19, 9, 30), utc(2026, 3, 20, 0, 0)).occurrences.isEmpty());
        // Two minutes around the end at 09:30 UTC are enough, since one minute of the event lies
        // inside the range.
        QCOMPARE(expand(bytes, utc(2026, 3, 19, 9, 29), utc(2026, 3, 19, 9, 31)).occurrences.size(),
                 1);

        // Without DTEND or DURATION the event has no length, so a plain overlap test would never
        // find it at the start of a range. It counts for the range that starts at 12:00 and not
        // for the one that ends there, so of two adjoining ranges only one shows it.
        const QByteArray instant = calendarWith("BEGIN:VEVENT\nUID:i\nDTSTAMP:20260101T000000Z\n"
                                                "DTSTART:20260310T120000Z\nEND:VEVENT\n");
        QCOMPARE(
            expand(instant, utc(2026, 3, 10, 12, 0), utc(2026, 3, 11, 0, 0)).occurrences.size(), 1);
        QVERIFY(
            expand(instant, utc(2026, 3, 10, 0, 0), utc(2026, 3, 10, 12, 0)).occurrences.isEmpty());
    }

    void editThisOccurrence()
    {
        const QByteArray original = weeklySeries();
        Expanded before = expand(original, utc(2026, 3, 1, 0, 0), utc(2026, 5, 1, 0, 0));
        QCOMPARE(before.occurrences.size(), 6);
        Event third = before.occurrences.at(2);
        third.title = QStringLiteral("Choir in the big hall");
        third.startDate = third.startDate.addSecs(2 * 3600);
        // The end moves half an hour further than the start, from 09:30-10:30 to 11:30-13:00, so a
        // writer that kept the old length would be noticed.
        third.endDate = third.endDate.addSecs(2 * 3600 + 1800);
        const IcsWriteResult result = writeEvent(third, original, Span::ThisEvent);
        QVERIFY2(result.ok(), qPrintable(result.error));
        // Changing one occurrence adds an override to the same file; only a split yields a second
        // series.
        QVERIFY(result.newSeriesBytes.isEmpty());
        const QStringList lines = contentLines(result.bytes);
        // The override is keyed by the original slot at 09:30, not by the new start at 11:30. With
        // the new start it would match no date of the rule, and the original would show as well.
        QVERIFY(lines.contains("RECURRENCE-ID;TZID=Europe/Berlin:20260402T093000"));
        QVERIFY(lines.contains("DTSTART;TZID=Europe/Berlin:20260402T113000"));
        QVERIFY(lines.contains("RRULE:FREQ=WEEKLY;COUNT=6"));
        // One match means the series itself kept its title; the override has its own SUMMARY line.
        QCOMPARE(lines.count("SUMMARY:Choir"), 1);

        Expanded after = expand(result.bytes, utc(2026, 3, 1, 0, 0), utc(2026, 5, 1, 0, 0));
        QCOMPARE(after.occurrences.size(), 6);
        // A reference into `after`, which is reassigned below. The second edit works on a copy for
        // that reason.
        const Event &changed = after.occurrences.at(2);
        QVERIFY(changed.isDetached);
        QCOMPARE(changed.title, third.title);
        QCOMPARE(changed.startDate, third.startDate);
        QCOMPARE(changed.endDate, third.endDate);
        for (int i : {0, 1, 3, 4, 5}) {
            QCOMPARE(after.occurrences.at(i).title, QStringLiteral("Choir"));
            QCOMPARE(after.occurrences.at(i).startDate, before.occurrences.at(i).startDate);
        }

        // Editing it again changes the same override.
        Event again = changed;
        again.title = QStringLiteral("Choir, second thought");
        // The second edit is applied to the bytes of the first. Starting from `original` again
        // would not test that an existing override is found.
        const IcsWriteResult second = writeEvent(again, result.bytes, Span::ThisEvent);
        QVERIFY2(second.ok(), qPrintable(second.error));
        // The series and one override: the second edit replaced the first instead of adding
        // another VEVENT for the same slot.
        QCOMPARE(contentLines(second.bytes).count("BEGIN:VEVENT"), 2);
        after = expand(second.bytes, utc(2026, 3, 1, 0, 0), utc(2026, 5, 1, 0, 0));
        QCOMPARE(after.occurrences.at(2).title, again.title);
        QCOMPARE(after.occurrences.at(2).startDate, third.startDate);

        // An unchanged occurrence is no write at all.
        QVERIFY(writeEvent(before.occurrences.at(4), original, Span::ThisEvent).unchanged);
    }

    void editThisAndFuture()
    {
        // Occurrence 5 (16 April) is excluded; the split at occurrence 3 takes that along.
        const QByteArray original = weeklySeries("EXDATE;TZID=Europe/Berlin:20260416T093000\n");
        const Expanded before = expand(original, utc(2026, 3, 1, 0, 0), utc(2026, 6, 1, 0, 0));
        QCOMPARE(before.occurrences.size(), 5);
        Event third = before.occurrences.at(2);
        third.startDate = third.startDate.addSecs(5400); // 11:00
        third.endDate = third.endDate.addSecs(5400);
        third.title = QStringLiteral("Choir (later)");
        const IcsWriteResult result = writeEvent(third, original, Span::FutureEvents);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QVERIFY(!result.newSeriesUid.isEmpty());
        // Both series exist side by side after the split, so the new one needs a UID of its own to
        // be a separate event.
        QVERIFY(result.newSeriesUid != third.calendarItemExternalIdentifier);

        const QStringList oldLines = contentLines(result.bytes);
        // The old series ends one second before the split slot, 2 April 07:30:00 UTC. The slot is
        // the original one, not the new start of 11:00. UNTIL takes the place of COUNT, as a rule
        // may not have both.
        QVERIFY2(oldLines.contains("RRULE:FREQ=WEEKLY;UNTIL=20260402T072959Z"),
                 qPrintable(oldLines.join('\n')));
        QVERIFY(!oldLines.join('\n').contains("EXDATE"));
        const Expanded old = expand(result.bytes, utc(2026, 3, 1, 0, 0), utc(2026, 6, 1, 0, 0));
        QCOMPARE(startsInUtc(old.occurrences),
                 (QList<QDateTime>{utc(2026, 3, 19, 8, 30), utc(2026, 3, 26, 8, 30)}));

        const QStringList newLines = contentLines(result.newSeriesBytes);
        QVERIFY(newLines.contains("UID:" + result.newSeriesUid));
        // Two of the six occurrences stay with the old series, so four go to the new one. The
        // excluded 16 April is among them, since COUNT counts a date before exclusions take it
        // out.
        QVERIFY(newLines.contains("RRULE:FREQ=WEEKLY;COUNT=4"));
        // The new series goes out as a calendar of its own and has to bring the definition of the
        // zone it refers to.
        QVERIFY(newLines.contains("TZID:Europe/Berlin"));
        const Expanded future =
            expand(result.newSeriesBytes, utc(2026, 3, 1, 0, 0), utc(2026, 6, 1, 0, 0));
        QVERIFY2(future.file.errors.isEmpty(), qPrintable(future.file.errors.join('\n')));
        // 11:00 in Berlin is 09:00 UTC. 16 April is still missing, so its exclusion was moved to
        // 11:00 with the series; left at 09:30 it would match nothing and the day would come back.
        QCOMPARE(startsInUtc(future.occurrences),
                 (QList<QDateTime>{utc(2026, 4, 2, 9, 0), utc(2026, 4, 9, 9, 0),
                                   utc(2026, 4, 23, 9, 0)}));
        for (const Event &occurrence : future.occurrences)
            QCOMPARE(occurrence.title, QStringLiteral("Choir (later)"));
    }

    void editThisAndFutureFromTheFirst()
    {
        const QByteArray original = weeklySeries();
        Event first =
            expand(original, utc(2026, 3, 1, 0, 0), utc(2026, 3, 20, 0, 0)).occurrences.first();
        first.title = QStringLiteral("Choir (all of it)");
        const IcsWriteResult result = writeEvent(first, original, Span::FutureEvents);
        QVERIFY(result.ok());
        // Nothing comes before the first occurrence, so a split would leave an empty old series.
        // The change is made to the series in place instead.
        QVERIFY(result.newSeriesBytes.isEmpty());
        const Expanded after = expand(result.bytes, utc(2026, 3, 1, 0, 0), utc(2026, 6, 1, 0, 0));
        QCOMPARE(after.occurrences.size(), 6);
        for (const Event &occurrence : after.occurrences)
            QCOMPARE(occurrence.title, first.title);
    }

    void movingTheWholeSeriesTakesItsExceptionsAlong()
    {
        // 26 March excluded, 2 April moved to the evening; then the series moves a day later.
        const QByteArray original = weeklySeries(
            "EXDATE;TZID=Europe/Berlin:20260326T093000\n",
            "BEGIN:VEVENT\nUID:weekly-choir@example.org\nDTSTAMP:20260101T000000Z\n"
            "RECURRENCE-ID;TZID=Europe/Berlin:20260402T093000\nSUMMARY:Choir (evening)\n"
            "DTSTART;TZID=Europe/Berlin:20260402T190000\nDTEND;TZID=Europe/Berlin:20260402T200000\n"
            "END:VEVENT\n");
        // This is the series as parsed and not an occurrence from expand(), so the edit describes
        // a new start for the whole series.
        Event series = parseIcs(original, "s").events.first();
        series.startDate = series.startDate.addDays(1);
        series.endDate = series.endDate.addDays(1);
        const IcsWriteResult result = writeEvent(series, original, Span::FutureEvents);
        QVERIFY2(result.ok(), qPrintable(result.error));
        const QStringList lines = contentLines(result.bytes);
        // Exclusions and override slots are matched against the dates of the rule. As those move
        // from Thursdays to Fridays, 26 March becomes 27 March and 2 April becomes 3 April; left
        // behind, neither would match any more.
        QVERIFY(lines.contains("EXDATE;TZID=Europe/Berlin:20260327T093000"));
        QVERIFY(lines.contains("RECURRENCE-ID;TZID=Europe/Berlin:20260403T093000"));
        const Expanded after = expand(result.bytes, utc(2026, 3, 1, 0, 0), utc(2026, 6, 1, 0, 0));
        // 27 March stays excluded. The override still takes place on 2 April at 19:00, 17:00 UTC:
        // only the slot it replaces has moved, not its own time. The rest are the Fridays 10, 17
        // and 24 April.
        QCOMPARE(startsInUtc(after.occurrences),
                 (QList<QDateTime>{utc(2026, 3, 20, 8, 30), utc(2026, 4, 2, 17, 0),
                                   utc(2026, 4, 10, 7, 30), utc(2026, 4, 17, 7, 30),
                                   utc(2026, 4, 24, 7, 30)}));
        QVERIFY(after.occurrences.at(1).isDetached);
    }

    void removeOccurrences()
    {
        const QByteArray original = weeklySeries();
        const Expanded before = expand(original, utc(2026, 3, 1, 0, 0), utc(2026, 6, 1, 0, 0));

        // Removing a single occurrence leaves the rule as it is and adds an exclusion for its
        // slot, 26 March.
        const IcsWriteResult one = removeEvent(before.occurrences.at(1), original, Span::ThisEvent);
        QVERIFY2(one.ok(), qPrintable(one.error));
        QVERIFY(contentLines(one.bytes).contains("EXDATE;TZID=Europe/Berlin:20260326T093000"));
        QCOMPARE(expand(one.bytes, utc(2026, 3, 1, 0, 0), utc(2026, 6, 1, 0, 0)).occurrences.size(),
                 5);

        // Index 3 is 9 April. That occurrence goes too, which leaves exactly the three before it.
        const IcsWriteResult later =
            removeEvent(before.occurrences.at(3), original, Span::FutureEvents);
        QVERIFY2(later.ok(), qPrintable(later.error));
        QCOMPARE(startsInUtc(
                     expand(later.bytes, utc(2026, 3, 1, 0, 0), utc(2026, 6, 1, 0, 0)).occurrences),
                 startsInUtc(before.occurrences.mid(0, 3)));

        // Removing from the first occurrence on leaves nothing to keep, so the result asks for the
        // file to be removed instead of giving an empty series.
        const IcsWriteResult all =
            removeEvent(before.occurrences.at(0), original, Span::FutureEvents);
        QVERIFY(all.ok());
        QVERIFY(all.removeFile);

        // A changed occurrence removed on its own takes its override along.
        Event moved = before.occurrences.at(2);
        moved.title = QStringLiteral("Moved");
        const QByteArray withOverride = writeEvent(moved, original, Span::ThisEvent).bytes;
        // The changed occurrence is read back from the written file, so the removal gets a
        // detached occurrence as a reader of the file would see it.
        moved =
            expand(withOverride, utc(2026, 3, 1, 0, 0), utc(2026, 6, 1, 0, 0)).occurrences.at(2);
        const IcsWriteResult gone = removeEvent(moved, withOverride, Span::ThisEvent);
        QVERIFY(gone.ok());
        // The override is gone and only the series remains. Dropping the override alone would
        // bring the plain occurrence of 2 April back; the count of 5 below shows that the slot is
        // excluded too.
        QCOMPARE(contentLines(gone.bytes).count("BEGIN:VEVENT"), 1);
        const Expanded rest = expand(gone.bytes, utc(2026, 3, 1, 0, 0), utc(2026, 6, 1, 0, 0));
        QCOMPARE(rest.occurrences.size(), 5);
        for (const Event &occurrence : rest.occurrences)
            QCOMPARE(occurrence.title, QStringLiteral("Choir"));
    }

    void allDaySeriesSplit()
    {
        QFile file(test::dataPath(QStringLiteral("calstore/corpus/evolution-allday.ics")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray original = file.readAll();
        Event birthday = expand(original, local(2028, 3, 1), local(2028, 4, 1)).occurrences.first();
        birthday.title = QStringLiteral("Anna's birthday (party)");
        const IcsWriteResult result = writeEvent(birthday, original, Span::FutureEvents);
        QVERIFY2(result.ok(), qPrintable(result.error));
        // The start is a date, so UNTIL has to be a date as well: the day before the split, where
        // the timed series in editThisAndFuture() ends one second before.
        QVERIFY(contentLines(result.bytes).contains("RRULE:FREQ=YEARLY;UNTIL=20280323"));
        QVERIFY(contentLines(result.newSeriesBytes).contains("DTSTART;VALUE=DATE:20280324"));
        QCOMPARE(expand(result.bytes, local(2026, 1, 1), local(2031, 1, 1)).occurrences.size(), 3);
        const QList<Event> future =
            expand(result.newSeriesBytes, local(2026, 1, 1), local(2031, 1, 1)).occurrences;
        // The yearly series goes on from the split, with 24 March in 2028, 2029 and 2030 inside
        // the range.
        QCOMPARE(future.size(), 3);
        QCOMPARE(future.first().startDate, local(2028, 3, 24));
        QCOMPARE(future.first().title, birthday.title);
    }

private:
    // Held by pointer so that the manual clock lives from init() to cleanup() of each row and not
    // as long as the test object.
    std::unique_ptr<ScopedManualClock> m_clock;
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included here,
// after the class, for its meta-object code to be built.
JV_TEST_MAIN(TestOccurrences)
#include "tst_occurrences.moc"
