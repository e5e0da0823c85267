// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>
#include <utility>

namespace jv::bench {

// The command line and the printed figures shared by the store benchmarks.
//
//   --reminders N --events M   size of the generated vdir (10000 and 2000 unless given)
//   --runs R                   measured runs per figure (at least 5)
//   --keep                     leaves the generated vdir behind
struct BenchRun
{
    int reminders = 10000;
    int events = 2000;
    int runs = 5;
    bool keep = false;
    QString writeVdir; // --write-vdir DIR, where a benchmark offers it
    QString error;     // set when the command line was wrong

    static BenchRun parse(const QStringList &arguments, bool allowWriteVdir);

    // The median of the samples; nullopt for none.
    static std::optional<double> median(QList<double> samples);
    static double peakRssMegabytes();

    // "NAME: X ms" (or "NAME: n/a ms"), the form a script reads.
    static void printFigure(QTextStream &out, const char *name, std::optional<double> value,
                            const char *unit = "ms");

    // The median's line, then "NAME range: MIN-MAX UNIT over N rounds" (nothing more when
    // there are no samples): the machine a benchmark runs on may be shared.
    static void printFigures(QTextStream &out, const char *name, const QList<double> &samples,
                             const char *unit = "ms");

    // The figures every refresh benchmark prints, in this order: the cold starts without and
    // with the store's index, each named change, the debounce and the peak memory (this
    // process's unless another figure is given).
    static void printRefreshFigures(QTextStream &out, const QList<double> &cold,
                                    const QList<double> &coldWithIndex,
                                    const QList<std::pair<const char *, QList<double>>> &changes,
                                    const QList<double> &debounce,
                                    std::optional<double> peakMb = peakRssMegabytes());

    // The median with one decimal, for the extra lines; "-1.0" when there are no samples.
    static QString medianText(const QList<double> &samples);

    // The process's resident memory now and at its peak (VmRSS and VmHWM), in MB.
    static double residentMegabytes();
    // With JV_BENCH_MEMORY set: "memory at STAGE: X MB now, Y MB peak" on stderr, to see
    // where the peak is reached; with JV_BENCH_MALLOC_STATS set as well, the allocator's own
    // figures (in use against held from the system).
    static void traceMemory(const char *stage);
};

} // namespace jv::bench
