// SPDX-License-Identifier: GPL-3.0-or-later

// Occurrence expansion alone, on the events of a generated vdir (see VdirGenerator) parsed once:
// every series expanded over the item store's window (three months back, nine ahead) into one
// sorted answer, as the store's event query does, cold (an empty OccurrenceCache), and again
// after one repeating series' file was parsed anew, and a start that takes the occurrences an
// earlier run kept in its file (read and rebuilt; only the series that cannot be kept, single
// events and series with overrides, expanded). Each figure is the median of the runs, with
// one thread and with eight expanding side by side. The device's zone is Europe/Berlin unless
// TZ is set.
//
//   bench_expansion [--events M] [--runs R]   (--events 2000 and 10000 unless given)

#include "BenchRun.h"
#include "VdirGenerator.h"

#include "platform/Clock.h"
#include "platform/calstore/IcsCodec.h"
#include "platform/calstore/OccurrenceCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace jv;
using namespace jv::bench;
using namespace jv::calstore;

namespace {

struct Series
{
    std::shared_ptr<const IcsFile> file;
    Event item;
    QByteArray bytes;
    QString path;
    bool repeating = false;
    FileStamp stamp;
};

struct Corpus
{
    QList<Series> series;
    QDateTime from;
    QDateTime to;
};

QList<Series> seriesOf(const QByteArray &bytes, const GeneratedItem &item)
{
    QList<Series> all;
    auto parsed = std::make_shared<const IcsFile>(parseIcs(bytes, item.path));
    for (const Event &event : parsed->events) {
        FileStamp stamp;
        stamp.modifiedNs = 1'700'000'000'000'000'000; // long before the kept file
        stamp.changedNs = stamp.modifiedNs;
        stamp.size = bytes.size();
        stamp.inode = qHash(bytes);
        Series one{parsed, event, bytes, item.path, item.repeating, stamp};
        one.item.readAs.record = std::shared_ptr<const Event>(parsed, &event);
        one.item.calendarIdentifier = item.calendarFolder;
        one.item.calendarItemIdentifier = event.calendarItemExternalIdentifier;
        all.append(one);
    }
    return all;
}

std::optional<Corpus> generate(int events, QString *error)
{
    QTemporaryDir dir;
    VdirGenerator::Options options;
    options.reminders = 0;
    options.events = events;
    options.now = Clock::currentDateTime();
    VdirGenerator generator(options);
    if (!generator.write(dir.path(), error))
        return std::nullopt;
    Corpus corpus;
    const QDateTime centre = Clock::today().startOfDay();
    corpus.from = centre.addMonths(-3);
    corpus.to = centre.addMonths(9);
    for (const GeneratedItem &item : generator.items()) {
        if (item.kind != GeneratedItem::Kind::Event)
            continue;
        QFile file(item.path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1").arg(item.path);
            return std::nullopt;
        }
        corpus.series += seriesOf(file.readAll(), item);
    }
    return corpus;
}

// The store's event query over every series.
QList<Event> query(OccurrenceCache &cache, const Corpus &corpus)
{
    OccurrenceCache::Query query(cache, corpus.from, corpus.to);
    for (const Series &one : corpus.series)
        query.add(one.file, one.item, one.path, one.stamp);
    return query.occurrences();
}

// The file of the `n`th repeating series parsed again with a new SUMMARY, as after another
// program rewrote it.
void changeOne(Corpus &corpus, int n)
{
    qsizetype at = -1;
    for (qsizetype i = 0, seen = 0; i < corpus.series.size(); ++i) {
        if (corpus.series[i].repeating && seen++ == n % 100) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return;
    Series &one = corpus.series[at];
    QByteArray bytes = one.bytes;
    bytes.replace("SUMMARY:", "SUMMARY:Changed ");
    GeneratedItem item;
    item.path = one.path;
    item.calendarFolder = one.item.calendarIdentifier;
    item.repeating = true;
    const QList<Series> parsed = seriesOf(bytes, item);
    for (qsizetype i = 0; i < corpus.series.size(); ++i) {
        if (corpus.series[i].path == one.path) {
            for (const Series &fresh : parsed) {
                if (fresh.item.calendarItemExternalIdentifier ==
                    corpus.series[i].item.calendarItemExternalIdentifier)
                    corpus.series[i] = fresh;
            }
        }
    }
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", "Europe/Berlin");
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QStringList arguments = app.arguments();
    const bool eventsGiven = arguments.contains(QStringLiteral("--events"));
    const BenchRun run = BenchRun::parse(arguments, false);
    if (!run.error.isEmpty()) {
        QTextStream(stderr) << run.error << "\n";
        return 2;
    }
    const QList<int> sizes = eventsGiven ? QList<int>{run.events} : QList<int>{2000, 10000};
    for (const int size : sizes) {
        QString error;
        std::optional<Corpus> corpus = generate(size, &error);
        if (!corpus) {
            QTextStream(stderr) << error << "\n";
            return 1;
        }
        out << "series: " << corpus->series.size() << "\n";
        for (const int threads : {1, 8}) {
            out << "threads: " << threads << "\n";
            QList<double> cold;
            QList<double> again;
            QList<double> kept;
            qsizetype occurrences = 0;
            quint64 fromKept = 0;
            quint64 expandedAtStart = 0;
            QTemporaryDir keptDir;
            const QString keptPath = keptDir.filePath(QStringLiteral("occurrences"));
            for (int r = 0; r < run.runs; ++r) {
                {
                    // The last run's occurrences kept, then a start that takes them.
                    {
                        OccurrenceCache last(threads);
                        last.keepIn(keptPath, QStringLiteral("/bench"), "key");
                        query(last, *corpus);
                    }
                    OccurrenceCache start(threads);
                    start.keepIn(keptPath, QStringLiteral("/bench"), "key");
                    QElapsedTimer timer;
                    timer.start();
                    query(start, *corpus);
                    kept.append(msSince(timer));
                    fromKept = start.seriesFromKeptFile();
                    expandedAtStart = start.expandedSeries();
                }
                OccurrenceCache cache(threads);
                QElapsedTimer timer;
                timer.start();
                occurrences = query(cache, *corpus).size();
                cold.append(msSince(timer));
                changeOne(*corpus, r);
                timer.restart();
                query(cache, *corpus);
                again.append(msSince(timer));
            }
            out << "occurrences: " << occurrences << "\n";
            const QByteArray name = "expand " + QByteArray::number(size) + " series";
            BenchRun::printFigure(out, name.constData(), BenchRun::median(cold));
            BenchRun::printFigure(out, "re-expand after one change", BenchRun::median(again));
            BenchRun::printFigure(out, "start from the kept occurrences", BenchRun::median(kept));
            out << "series taken from the kept file: " << fromKept
                << ", expanded: " << expandedAtStart << "\n";
            out.flush();
        }
    }
    BenchRun::printFigure(out, "peak RSS", BenchRun::peakRssMegabytes(), "MB");
    return 0;
}
