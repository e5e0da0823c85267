// SPDX-License-Identifier: GPL-3.0-or-later

// bench_floor [--reminders N] [--runs R]
//
// What a bare Qt Widgets window costs on this machine: `bench_floor_window`, a QMainWindow with
// a QListView over a plain model of N short texts (10,000 unless told otherwise), started as
// its own process as bench_startup starts the program (offscreen unless QT_QPA_PLATFORM says
// otherwise), in a temporary home. Each round starts it once; 5 s after its start the resident
// memory is read from /proc/PID/status, then it gets SIGTERM. The start figure is wall time
// from the process start to the line the window writes when its list is first painted. These
// are the floor under the program's start and its memory after start.
//
// Prints the machine's load before and after, then the medians of the rounds, each followed
// by its range:
//   start to list painted: X ms
//   RSS after start: X MB

#include "BenchRun.h"
#include "ProgramProbe.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const jv::bench::BenchRun options =
        jv::bench::BenchRun::parse(QCoreApplication::arguments(), false);
    if (!options.error.isEmpty()) {
        err << options.error << '\n';
        return 2;
    }
    QTemporaryDir home;
    home.setAutoRemove(!options.keep);
    QProcessEnvironment env =
        jv::bench::homeEnvironment(home, QProcessEnvironment::systemEnvironment());
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("JV_FLOOR_ROWS"), QString::number(options.reminders));
    out << "list: " << options.reminders << " rows\n";
    out << "load: " << jv::bench::loadAverage() << '\n';
    out.flush();

    QList<double> starts;
    QList<double> memory;
    for (int round = 0; round < options.runs; ++round) {
        jv::bench::forgetEverything(home);
        jv::bench::TimedStart process(QStringLiteral(JV_FLOOR_WINDOW), env);
        const std::optional<double> painted = process.waitFor(jv::bench::paintedTasks());
        if (!painted) {
            err << "bench_floor: no painted list\n" << process.output() << '\n';
            continue;
        }
        starts << *painted;
        process.stayUntil(5000);
        if (const auto rss = jv::bench::residentMegabytes(process.pid()))
            memory << *rss;
        if (!process.terminate())
            err << "bench_floor: the window did not end after SIGTERM\n";
    }
    using jv::bench::BenchRun;
    out << "load: " << jv::bench::loadAverage() << '\n';
    BenchRun::printFigures(out, "start to list painted", starts);
    BenchRun::printFigures(out, "RSS after start", memory, "MB");
    return starts.isEmpty() ? 1 : 0;
}
