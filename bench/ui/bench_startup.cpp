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
// Prints the medians of the rounds, each followed by its range:
//   everyday start to tasks painted: X ms
//   first start to tasks painted: X ms
//   RSS after start: X MB
//   threads 5 s after start: X
//   quit: X ms
//   quit after a change: X ms

#include "BenchRun.h"
#include "HostileFiles.h"
#include "VdirGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <optional>

#include <csignal>

namespace {

struct Run
{
    std::optional<double> painted; // ms from the start
    std::optional<double> rssMb;
    std::optional<double> threads;
    std::optional<double> quitMs;
};

// The number of the line of /proc/PID/status that starts with `field` ("VmRSS:", "Threads:").
std::optional<double> statusNumber(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (!line.startsWith(field))
            continue;
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() >= 2)
            return parts.at(1).toDouble();
    }
    return std::nullopt;
}

std::optional<double> residentMegabytes(qint64 pid)
{
    const auto kilobytes = statusNumber(pid, "VmRSS:");
    return kilobytes ? std::optional<double>(*kilobytes / 1024.0) : std::nullopt;
}

QProcessEnvironment environment(const QTemporaryDir &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    // The program is quiet unless asked: the lines waited for are its informational ones.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("jv.app.info=true"));
    env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), home.filePath(QStringLiteral("vdir")));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Everything a run leaves outside the vdir goes: settings, caches, the index, the container.
void forgetEverything(const QTemporaryDir &home)
{
    for (const char *folder : {"home", "data", "config", "cache", "runtime"}) {
        QDir(home.filePath(QString::fromLatin1(folder))).removeRecursively();
        QDir(home.path()).mkpath(QString::fromLatin1(folder));
    }
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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
    QProcess process;
    process.setProcessEnvironment(environment(home));
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The first paint may come before the store has answered (a first start): then the tasks
    // arrive with a later "window shows N tasks" line.
    const QRegularExpression painted(
        QStringLiteral("window (painted after \\d+ ms: |shows )([1-9]\\d*) tasks"));
    QElapsedTimer wall;
    wall.start();
    // JV_BENCH_JORVANE names another build of the program, to compare two builds.
    const QString program = qEnvironmentVariable("JV_BENCH_JORVANE", QStringLiteral(JV_JORVANE));
    process.start(program, {});
    QByteArray output;
    Run run;
    while (!run.painted && wall.elapsed() < 120000 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(2);
        output += process.readAll();
        if (painted.match(QString::fromUtf8(output)).hasMatch())
            run.painted = double(wall.nsecsElapsed()) / 1e6;
    }
    if (!run.painted) {
        err << "bench_startup: no painted window with tasks\n" << output << '\n';
        process.kill();
        process.waitForFinished(30000);
        return run;
    }
    const auto waitUntil = [&](qint64 ms) {
        while (wall.elapsed() < ms && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(int(std::max<qint64>(1, ms - wall.elapsed())));
            output += process.readAll();
        }
    };
    qint64 stayMs = stay.untilMs;
    if (!stay.changePath.isEmpty()) {
        waitUntil(qint64(*run.painted) + stay.changeAfterMs);
        QString error;
        if (!jv::bench::VdirGenerator::rewriteSummary(
                stay.changePath, "Changed " + QByteArray::number(wall.elapsed()),
                QDateTime::currentDateTimeUtc(), &error))
            err << "bench_startup: " << error << '\n';
        stayMs = wall.elapsed() + stay.quitAfterChangeMs;
    }
    waitUntil(stayMs);
    if (stay.readMemory) {
        run.rssMb = residentMegabytes(process.processId());
        run.threads = statusNumber(process.processId(), "Threads:");
    }
    QElapsedTimer quit;
    quit.start();
    ::kill(pid_t(process.processId()), SIGTERM);
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        run.quitMs = double(quit.nsecsElapsed()) / 1e6;
    else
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
    forgetEverything(home);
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
    out.flush();

    QList<double> everyday;
    QList<double> first;
    QList<double> memory;
    QList<double> threads;
    QList<double> quits;
    QList<double> quitsAfterChange;
    for (int round = 0; round < options.runs; ++round) {
        forgetEverything(home);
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
    BenchRun::printFigures(out, "everyday start to tasks painted", everyday);
    BenchRun::printFigures(out, "first start to tasks painted", first);
    BenchRun::printFigures(out, "RSS after start", memory, "MB");
    BenchRun::printFigures(out, "threads 5 s after start", threads, "");
    BenchRun::printFigures(out, "quit", quits);
    BenchRun::printFigures(out, "quit after a change", quitsAfterChange);
    return everyday.isEmpty() || first.isEmpty() ? 1 : 0;
}
