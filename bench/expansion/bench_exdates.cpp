// SPDX-License-Identifier: GPL-3.0-or-later

// One repeating event with very many EXDATEs: a daily series since 1400 with four days in
// five excluded (90,000 EXDATEs unless given: the store reads at most 100,000 property lines of
// one component, and a larger count would measure a file it refuses). Figures, each the median
// of the runs:
//   - "expand series": the file parsed and expanded over the item store's window (three
//     months back, nine ahead), as the store's event query does for that file;
//   - "event query": a new store connection on a vdir holding that file, loaded, asked for the
//     events of the window;
//   - "title edit to disk": the series' title changed and committed through the store, then
//     the events of the window asked again, as the refresh after a change does.
// The device's zone is Europe/Berlin unless TZ is set.
//
//   bench_exdates [--exdates N] [--runs R]

#include "BenchRun.h"

#include "platform/Clock.h"
#include "platform/calstore/CalendarStore.h"
#include "platform/calstore/FileLimits.h"
#include "platform/calstore/IcsCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

using namespace jv;
using namespace jv::bench;
using namespace jv::calstore;

namespace {

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

QByteArray seriesWithExdates(int count)
{
    const QDateTime first(QDate(1400, 1, 1), QTime(12, 0), Qt::UTC);
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//example.org//bench//EN\r\n"
                      "BEGIN:VEVENT\r\nUID:daily-noon@example.org\r\nDTSTAMP:20260101T000000Z\r\n"
                      "SUMMARY:Noon\r\nDTSTART:14000101T120000Z\r\nDTEND:14000101T121000Z\r\n"
                      "RRULE:FREQ=DAILY\r\n";
    int written = 0;
    for (qint64 day = 0; written < count; ++day) {
        if (day % 5 == 0)
            continue;
        text += "EXDATE:";
        text += first.addDays(day).toString(u"yyyyMMdd'T'HHmmss'Z'").toLatin1();
        text += "\r\n";
        ++written;
    }
    return text + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

void load(CalendarStore &store)
{
    QEventLoop loop;
    store.load([&] { loop.quit(); });
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", "Europe/Berlin");
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    int count = 90000;
    int runs = 5;
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        bool ok = i + 1 < arguments.size();
        const int value = ok ? arguments.at(i + 1).toInt(&ok) : 0;
        if (ok && value > 0 && arguments.at(i) == QLatin1String("--exdates"))
            count = value;
        else if (ok && value > 0 && arguments.at(i) == QLatin1String("--runs"))
            runs = value;
        else {
            QTextStream(stderr) << "usage: bench_exdates [--exdates N] [--runs R]\n";
            return 2;
        }
        ++i;
    }

    // The series' other lines (UID, DTSTAMP, SUMMARY, DTSTART, DTEND, RRULE) count too.
    if (count > limits::kMaxPropertiesPerComponent - 6) {
        QTextStream(stderr) << "bench_exdates: " << count
                            << " EXDATEs are over the store's limit of "
                            << limits::kMaxPropertiesPerComponent
                            << " property lines in one component; the store does not read "
                               "such a file\n";
        return 2;
    }
    const QByteArray bytes = seriesWithExdates(count);
    const QDateTime centre = Clock::today().startOfDay();
    const QDateTime from = centre.addMonths(-3);
    const QDateTime to = centre.addMonths(9);
    out << "EXDATEs: " << count << ", file: " << bytes.size() / 1024 << " kB\n";

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("calendars/local/pings"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/ping.ics");

    QList<double> expandMs, queryMs, editMs;
    qsizetype occurrences = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        const IcsFile file = parseIcs(bytes, path);
        if (file.events.isEmpty()) {
            QTextStream(stderr) << "the series did not parse\n";
            return 1;
        }
        occurrences = expandOccurrences(file, file.events.constFirst(), from, to).size();
        expandMs.append(msSince(timer));

        QFile written(path);
        if (!written.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            written.write(bytes) != bytes.size()) {
            QTextStream(stderr) << "cannot write " << path << "\n";
            return 1;
        }
        written.close();
        CalendarStore::Options options;
        options.root = dir.filePath(QStringLiteral("calendars"));
        options.trashFolder = dir.filePath(QStringLiteral("trash"));
        options.watch = false;
        CalendarStore store(options);
        load(store);
        timer.restart();
        const QList<Event> events = store.events(from, to);
        queryMs.append(msSince(timer));
        if (events.isEmpty()) {
            QTextStream(stderr) << "the store found no occurrences\n";
            return 1;
        }

        timer.restart();
        std::optional<Event> series =
            store.eventWithIdentifier(events.constFirst().calendarItemIdentifier);
        if (!series) {
            QTextStream(stderr) << "the store did not find the series\n";
            return 1;
        }
        series->title = QStringLiteral("Noon %1").arg(r);
        const StoreResult saved = store.saveEvent(*series, Span::FutureEvents, true);
        if (!saved.ok()) {
            QTextStream(stderr) << saved.description << "\n";
            return 1;
        }
        store.events(from, to);
        editMs.append(msSince(timer));
    }
    out << "occurrences in the window: " << occurrences << "\n";
    BenchRun::printFigure(out, "expand series", BenchRun::median(expandMs));
    BenchRun::printFigure(out, "event query", BenchRun::median(queryMs));
    BenchRun::printFigure(out, "title edit to disk", BenchRun::median(editMs));
    return 0;
}
