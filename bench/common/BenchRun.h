#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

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
};

} // namespace jv::bench
