// SPDX-License-Identifier: GPL-3.0-or-later

#include "BenchRun.h"

#include "platform/LocalZone.h"

#include <QFile>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>

#include <algorithm>

namespace jv::bench {

// Turns the command line into the settings of a run, reduces samples to the lines a script reads,
// and reports the memory of its own process. Parsing stops at the first bad argument and hands it
// back through the error field, so a caller checks that before using the other settings.
// printFigures and printRefreshFigures send their samples through median, where an empty list
// becomes no value and prints as n/a. Memory is read from /proc at the moment of the call, so a
// peak covers all the process did until then.
BenchRun BenchRun::parse(const QStringList &arguments, bool allowWriteVdir)
{
    // As the programs do: the device's zone file is read once, not on every conversion.
    LocalZone::pin();
    BenchRun run;
    // Takes the value after the option at i and moves i onto it, so the loop's own step passes
    // both. A missing value leaves ok false and gives the same error as text or too small a
    // number: "--runs 4" is refused because 4 < 5, and target keeps its default.
    const auto number = [&](qsizetype &i, int minimum, int &target) {
        bool ok = false;
        const int value = i + 1 < arguments.size() ? arguments.at(i + 1).toInt(&ok) : 0;
        if (!ok || value < minimum)
            run.error = QStringLiteral("%1 needs a number of at least %2")
                            .arg(arguments.at(i))
                            .arg(minimum);
        else
            target = value;
        ++i;
    };
    // Argument 0 is the program's name. Testing error here keeps a later mistake from replacing
    // the first message.
    for (qsizetype i = 1; i < arguments.size() && run.error.isEmpty(); ++i) {
        const QString &argument = arguments.at(i);
        // --write-vdir without a directory, or where the caller does not allow it, ends up as an
        // unknown argument.
        if (argument == QLatin1String("--reminders"))
            number(i, 1, run.reminders);
        else if (argument == QLatin1String("--events"))
            number(i, 1, run.events);
        else if (argument == QLatin1String("--runs"))
            number(i, 5, run.runs);
        else if (argument == QLatin1String("--keep"))
            run.keep = true;
        else if (allowWriteVdir && argument == QLatin1String("--write-vdir") &&
                 i + 1 < arguments.size())
            run.writeVdir = arguments.at(++i);
        else
            run.error = QStringLiteral("unknown argument %1").arg(argument);
    }
    return run;
}

std::optional<double> BenchRun::median(QList<double> samples)
{
    // An empty list would reach at(-1) below.
    if (samples.isEmpty())
        return std::nullopt;
    std::sort(samples.begin(), samples.end());
    // Samples 1, 2, 4, 9 give middle 2 and (2 + 4) / 2 = 3; with five samples the one at index 2
    // is taken as it is.
    const qsizetype middle = samples.size() / 2;
    return samples.size() % 2 ? samples.at(middle)
                              : (samples.at(middle - 1) + samples.at(middle)) / 2.0;
}

namespace {

// One "NAME:   N kB" line of /proc/self/status, in MB; -1 when it cannot be read.
double statusMegabytes(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Files in /proc report a size of 0, so the text is read whole rather than in a loop that
    // tests for the end.
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The name includes its colon. "VmHWM:   20480 kB" is cut to "20480 kB", and 20480 / 1024
        // gives 20 MB.
        if (line.startsWith(name))
            return line.mid(qsizetype(qstrlen(name))).trimmed().split(' ').value(0).toDouble() /
                   1024.0;
    }
    return -1;
}

} // namespace

// VmHWM rather than the resource usage's maximum: a process started by another one inherits
// that maximum from its parent across the exec, and then reports the parent's peak.
double BenchRun::peakRssMegabytes()
{
    return statusMegabytes("VmHWM:");
}

void BenchRun::printFigure(QTextStream &out, const char *name, std::optional<double> value,
                           const char *unit)
{
    out << name << ": " << (value ? QString::number(*value, 'f', 1) : QStringLiteral("n/a")) << ' '
        << unit << '\n';
    out.flush();
}

void BenchRun::printFigures(QTextStream &out, const char *name, const QList<double> &samples,
                            const char *unit)
{
    printFigure(out, name, median(samples), unit);
    // minmax_element on an empty list returns the end, which must not be dereferenced.
    if (samples.isEmpty())
        return;
    const auto [low, high] = std::minmax_element(samples.cbegin(), samples.cend());
    out << name << " range: " << QString::number(*low, 'f', 1) << '-'
        << QString::number(*high, 'f', 1) << ' ' << unit << " over " << samples.size()
        << " rounds\n";
    out.flush();
}

void BenchRun::printRefreshFigures(QTextStream &out, const QList<double> &cold,
                                   const QList<double> &coldWithIndex,
                                   const QList<std::pair<const char *, QList<double>>> &changes,
                                   const QList<double> &debounce, std::optional<double> peakMb)
{
    printFigure(out, "cold start", median(cold));
    printFigure(out, "cold start with index", median(coldWithIndex));
    for (const auto &[name, samples] : changes)
        printFigure(out, name, median(samples));
    printFigure(out, "debounce", median(debounce));
    printFigure(out, "peak RSS", peakMb, "MB");
}

double BenchRun::residentMegabytes()
{
    return statusMegabytes("VmRSS:");
}

void BenchRun::traceMemory(const char *stage)
{
    // Only the presence of the variable counts: a value of 0 turns the trace on too.
    if (!std::getenv("JV_BENCH_MEMORY"))
        return;
    if (std::getenv("JV_BENCH_MALLOC_STATS"))
        malloc_stats();
    std::fprintf(stderr, "memory at %s: %.1f MB now, %.1f MB peak\n", stage, residentMegabytes(),
                 peakRssMegabytes());
}

QString BenchRun::medianText(const QList<double> &samples)
{
    return QString::number(median(samples).value_or(-1), 'f', 1);
}

} // namespace jv::bench
