// SPDX-License-Identifier: GPL-3.0-or-later

// bench_startup [--reminders N] [--events M] [--runs R] [--keep] [--hostile]
//
// The real `jorvane` (offscreen) on a generated vdir (10,000 reminders and 2,000 events unless
// told otherwise), started in a temporary home. Each round has three starts:
// - a first start: no settings, no caches, no container files, no index of the store;
//   it stays 10 s, long enough to write what the next start finds, then gets SIGTERM;
// - an everyday start right after, with what the first one left; 5 s after its start the
//   resident memory and the threads alive are read from /proc/PID/status (VmRSS, Threads),
//   then it gets SIGTERM;
// - another everyday start in which, 2 s after the tasks are painted, another program rewrites
//   one task's file; 1 s later (the program has fetched the change and not yet written the
//   container files) it gets SIGTERM.
// The start figures are wall time from the process start to the line the window writes once
// per run when it first shows the tasks; the quit figures are SIGTERM to the process's exit.
// With --hostile, the files of every hostile group (those tst_hostilefiles drops) lie in one of
// the collections from the start.
//
// JV_BENCH_JORVANE=PATH runs that program instead of the one built beside the benchmark.
//
// Prints the machine's load before and after, then the medians of the rounds, each followed by
// its range:
//   everyday start to tasks painted: X ms
//   everyday starts painted from the start image: K of N
//   first start to tasks painted: X ms
//   RSS after start: X MB
//   threads 5 s after start: X
//   quit: X ms
//   quit after a change: X ms

#include "BenchRun.h"
#include "HostileFiles.h"
#include "ProgramProbe.h"
#include "VdirGenerator.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <optional>

namespace {

struct Run
{
    std::optional<double> painted; // ms from the start
    std::optional<double> rssMb;
    std::optional<double> threads;
    std::optional<double> quitMs;
    bool fromImage = false; // painted from the start image of the last run
};

QProcessEnvironment environment(const QTemporaryDir &home)
{
    QProcessEnvironment env =
        jv::bench::homeEnvironment(home, QProcessEnvironment::systemEnvironment());
    // The program is quiet unless asked: the lines waited for are its informational ones, and
    // the item store's tell whether a start was painted from the start image.
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               QStringLiteral("jv.app.info=true;jv.itemstore.info=true"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// What a start does between the painted window and SIGTERM.
struct Stay
{
    qint64 untilMs = 0; // from the start
    bool readMemory = false;
    QString changePath; // rewritten by another program `changeAfterMs` after the paint
    qint64 changeAfterMs = 0;
    qint64 quitAfterChangeMs = 0;
};

// Starts the program, waits for its painted window with tasks, stays as told, and ends it with
// SIGTERM.
Run startOnce(const QTemporaryDir &home, const Stay &stay, QTextStream &err)
{
    // JV_BENCH_JORVANE names another build of the program, to compare two builds.
    const QString program = qEnvironmentVariable("JV_BENCH_JORVANE", QStringLiteral(JV_JORVANE));
    jv::bench::TimedStart process(program, environment(home));
    Run run;
    run.painted = process.waitFor(jv::bench::paintedTasks());
    if (!run.painted) {
        err << "bench_startup: no painted window with tasks\n" << process.output() << '\n';
        return run;
    }
    qint64 stayMs = stay.untilMs;
    if (!stay.changePath.isEmpty()) {
        process.stayUntil(qint64(*run.painted) + stay.changeAfterMs);
        QString error;
        if (!jv::bench::VdirGenerator::rewriteSummary(
                stay.changePath, "Changed " + QByteArray::number(process.elapsed()),
                QDateTime::currentDateTimeUtc(), &error))
            err << "bench_startup: " << error << '\n';
        stayMs = process.elapsed() + stay.quitAfterChangeMs;
    }
    process.stayUntil(stayMs);
    if (stay.readMemory) {
        run.rssMb = jv::bench::residentMegabytes(process.pid());
        run.threads = jv::bench::statusNumber(process.pid(), "Threads:");
    }
    run.fromImage = process.output().contains("start image: ");
    run.quitMs = process.terminate();
    if (!run.quitMs)
        err << "bench_startup: the program did not end after SIGTERM\n";
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // --hostile is this benchmark's own; the rest are the common options.
    QStringList arguments = QCoreApplication::arguments();
    const bool hostileFiles = arguments.removeAll(QStringLiteral("--hostile")) > 0;
    const jv::bench::BenchRun options = jv::bench::BenchRun::parse(arguments, false);
    if (!options.error.isEmpty()) {
        err << options.error << '\n';
        return 2;
    }

    QTemporaryDir home;
    home.setAutoRemove(!options.keep);
    jv::bench::forgetEverything(home);
    jv::bench::VdirGenerator::Options generate;
    generate.reminders = options.reminders;
    generate.events = options.events;
    generate.now = QDateTime::currentDateTime();
    jv::bench::VdirGenerator generator(generate);
    QString error;
    if (!generator.write(home.filePath(QStringLiteral("vdir")), &error)) {
        err << "bench_startup: " << error << '\n';
        return 1;
    }
    const std::optional<jv::bench::GeneratedItem> changed =
        generator.find([](const jv::bench::GeneratedItem &item) {
            return item.kind == jv::bench::GeneratedItem::Kind::Reminder && !item.completed;
        });
    if (!changed) {
        err << "bench_startup: no open reminder to change\n";
        return 1;
    }
    if (hostileFiles) {
        const QString folder = home.filePath(QStringLiteral("vdir/")) + changed->calendarFolder;
        for (const jv::hostile::Group &group : jv::hostile::groups()) {
            if (!group.write(folder)) {
                err << "bench_startup: cannot write the hostile group " << group.name << '\n';
                return 1;
            }
        }
    }
    out << "vdir: " << options.reminders << " reminders, " << options.events << " events"
        << (hostileFiles ? " and the hostile files" : "")
        << (options.keep ? QStringLiteral(" in ") + home.path() : QString()) << '\n';
    out << "load: " << jv::bench::loadAverage() << '\n';
    out.flush();
    QList<double> everyday;
    int everydayFromImage = 0;
    QList<double> first;
    QList<double> memory;
    QList<double> threads;
    QList<double> quits;
    QList<double> quitsAfterChange;
    for (int round = 0; round < options.runs; ++round) {
        // A start trusts what it kept from the last run only for files changed more than two
        // seconds before that run read them; a user's files are older than that at a launch
        // (the files were just made, or the last round changed one).
        QThread::msleep(2500);
        jv::bench::forgetEverything(home);
        Stay stay;
        stay.untilMs = 10000;
        const Run cold = startOnce(home, stay, err);
        if (cold.painted)
            first << *cold.painted;
        stay.untilMs = 5000;
        stay.readMemory = true;
        const Run warm = startOnce(home, stay, err);
        if (warm.painted)
            everyday << *warm.painted;
        everydayFromImage += warm.fromImage ? 1 : 0;
        if (warm.rssMb)
            memory << *warm.rssMb;
        if (warm.threads)
            threads << *warm.threads;
        if (warm.quitMs)
            quits << *warm.quitMs;
        stay = Stay();
        stay.changePath = changed->path;
        stay.changeAfterMs = 2000;
        stay.quitAfterChangeMs = 1000;
        const Run changing = startOnce(home, stay, err);
        if (changing.quitMs)
            quitsAfterChange << *changing.quitMs;
    }
    using jv::bench::BenchRun;
    out << "load: " << jv::bench::loadAverage() << '\n';
    BenchRun::printFigures(out, "everyday start to tasks painted", everyday);
    out << "everyday starts painted from the start image: " << everydayFromImage << " of "
        << everyday.size() << '\n';
    BenchRun::printFigures(out, "first start to tasks painted", first);
    BenchRun::printFigures(out, "RSS after start", memory, "MB");
    BenchRun::printFigures(out, "threads 5 s after start", threads, "");
    BenchRun::printFigures(out, "quit", quits);
    BenchRun::printFigures(out, "quit after a change", quitsAfterChange);
    return everyday.isEmpty() || first.isEmpty() ? 1 : 0;
}
