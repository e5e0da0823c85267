// SPDX-License-Identifier: GPL-3.0-or-later

// The codec on one large calendar file: a generated .ics of N events (30,000 unless --events
// is given: about 18 MB and 48,000 components, the largest export of this mix that the store
// reads) in the mix a real exported calendar has (named zones, UTC and floating times,
// all-day events, repeating series with excluded dates and moved occurrences, alarms,
// attendees, folded descriptions), parsed R times (--runs, at least 5). Then a file of 100,000
// such events, over the store's limits, to measure how soon it is refused. Prints
//   parse 30000 events: X ms       (median, wall clock)
//   parse cpu: X ms                 (median, this thread's processor time: steadier on a
//                                    loaded machine)
//   refuse 100000 events: X ms      (median, wall clock: the file is not read)
//   peak RSS: X MB

#include "BenchRun.h"

#include "platform/calstore/IcsCodec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <ctime>

using namespace jv;
using namespace jv::calstore;

namespace {

// Each event below is 1.6 components on average (a VEVENT, an alarm every second one, a moved
// occurrence every tenth): 30,000 stay under the store's 50,000 components of one file.
constexpr int kReadableEvents = 30000;
constexpr int kOversizedEvents = 100000;

QByteArray two(int value)
{
    return QByteArray::number(value).rightJustified(2, '0');
}

QByteArray stamp(int year, int month, int day, int hour, int minute)
{
    return QByteArray::number(year) + two(month) + two(day) + 'T' + two(hour) + two(minute) + "00";
}

QByteArray generatedCalendar(int events)
{
    QByteArray out;
    out.reserve(qsizetype(events) * 640);
    out +=
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//codec//EN\r\n"
        "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\n"
        "TZOFFSETTO:+0200\r\nDTSTART:19810329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
        "END:DAYLIGHT\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
        "DTSTART:19961027T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
        "END:VTIMEZONE\r\n";
    for (int i = 0; i < events; ++i) {
        const int year = 2020 + i % 7;
        const int month = 1 + i % 12;
        const int day = 1 + i % 28;
        const int hour = 7 + i % 12;
        const QByteArray uid = "bench-" + QByteArray::number(i) + "@example.org";
        out += "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T120000Z\r\n";
        out += "CREATED:20250101T090000Z\r\nLAST-MODIFIED:20250102T090000Z\r\n";
        out += "SUMMARY:Meeting number " + QByteArray::number(i) + " about the quarterly plan\r\n";
        switch (i % 4) {
        case 0:
            out += "DTSTART;TZID=Europe/Berlin:" + stamp(year, month, day, hour, 30) + "\r\n";
            out += "DTEND;TZID=Europe/Berlin:" + stamp(year, month, day, hour + 1, 0) + "\r\n";
            break;
        case 1:
            out += "DTSTART:" + stamp(year, month, day, hour, 0) + "Z\r\nDURATION:PT45M\r\n";
            break;
        case 2:
            out += "DTSTART;VALUE=DATE:" + stamp(year, month, day, 0, 0).left(8) + "\r\n";
            out += "DTEND;VALUE=DATE:" + stamp(year, month, day + 1, 0, 0).left(8) + "\r\n";
            out += "TRANSP:TRANSPARENT\r\n";
            break;
        default:
            out += "DTSTART:" + stamp(year, month, day, hour, 15) + "\r\n";
            out += "DTEND:" + stamp(year, month, day, hour, 45) + "\r\n";
            break;
        }
        if (i % 10 == 0) {
            out += "RRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=20\r\n";
            out += "EXDATE;TZID=Europe/Berlin:" + stamp(year, month, day, hour, 30) + "\r\n";
        }
        if (i % 3 == 0)
            out += "LOCATION:Room " + QByteArray::number(i % 40) + "\\, second floor\r\n";
        if (i % 5 == 0)
            out += "DESCRIPTION:Agenda: review the numbers\\, agree on the next steps and "
                   "write\r\n the minutes\\; everyone brings their own notes.\\nThanks!\r\n";
        if (i % 7 == 0)
            out +=
                "ORGANIZER;CN=Ann Example:mailto:ann@example.org\r\n"
                "ATTENDEE;CN=Bob;PARTSTAT=ACCEPTED;ROLE=REQ-PARTICIPANT:mailto:bob@example.org\r\n"
                "ATTENDEE;CN=Cy;PARTSTAT=NEEDS-ACTION:mailto:cy@example.org\r\n";
        out += "X-EXAMPLE-CLIENT-DATA:kept as it is\r\nSEQUENCE:2\r\n";
        if (i % 2 == 0)
            out += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\n"
                   "TRIGGER:-PT15M\r\nEND:VALARM\r\n";
        out += "END:VEVENT\r\n";
        if (i % 10 == 0) {
            // A moved occurrence of the series.
            out += "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T120000Z\r\n";
            out += "RECURRENCE-ID:" + stamp(year, month, day, hour, 0) + "\r\n";
            out += "DTSTART:" + stamp(year, month, day, hour, 0) + "\r\nDURATION:PT1H\r\n";
            out += "SUMMARY:Moved\r\nEND:VEVENT\r\n";
        }
    }
    out += "END:VCALENDAR\r\n";
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const bench::BenchRun run = bench::BenchRun::parse(app.arguments(), false);
    if (!run.error.isEmpty()) {
        QTextStream(stderr) << run.error << '\n';
        return 2;
    }
    const int events =
        app.arguments().contains(QStringLiteral("--events")) ? run.events : kReadableEvents;

    const QByteArray bytes = generatedCalendar(events);
    const auto threadCpuMs = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    };
    QList<double> samples;
    QList<double> cpuSamples;
    qsizetype listed = 0;
    for (int i = 0; i < run.runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadCpuMs();
        const IcsFile file = parseIcs(bytes, QStringLiteral("bench.ics"));
        cpuSamples.append(threadCpuMs() - cpuStart);
        samples.append(double(timer.nsecsElapsed()) / 1e6);
        listed = file.events.size();
        if (!file.errors.isEmpty()) {
            QTextStream(stderr) << file.errors.first() << '\n';
            return 1;
        }
    }
    if (listed != events) {
        QTextStream(stderr) << "listed " << listed << " of " << events << " events\n";
        return 1;
    }
    const QByteArray name = "parse " + QByteArray::number(events) + " events";
    bench::BenchRun::printFigure(out, name.constData(), bench::BenchRun::median(samples));
    bench::BenchRun::printFigure(out, "parse cpu", bench::BenchRun::median(cpuSamples));

    // A file over the limits is refused without building its items.
    const QByteArray oversized = generatedCalendar(kOversizedEvents);
    QList<double> refusals;
    for (int i = 0; i < run.runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const IcsFile file = parseIcs(oversized, QStringLiteral("oversized.ics"));
        refusals.append(double(timer.nsecsElapsed()) / 1e6);
        if (file.errors.isEmpty() || !file.events.isEmpty()) {
            QTextStream(stderr) << "a file of " << kOversizedEvents << " events was read\n";
            return 1;
        }
    }
    const QByteArray refused = "refuse " + QByteArray::number(kOversizedEvents) + " events";
    bench::BenchRun::printFigure(out, refused.constData(), bench::BenchRun::median(refusals));
    bench::BenchRun::printFigure(out, "peak RSS", bench::BenchRun::peakRssMegabytes(), "MB");
    return 0;
}
