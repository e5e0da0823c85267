// bench_startup [--reminders N] [--events M] [--runs R] [--keep]
//
// Start of `jorvane` to its first painted window that shows the tasks of the current list, on a
// generated vdir (10,000 reminders and 2,000 events unless told otherwise). Each run starts the
// real program in a temporary home (offscreen), reads the line the window writes when it is
// painted, and ends the program with SIGTERM. The first run starts with no cache files; the
// later ones find those the program wrote, as a user's everyday start does.
//
// Prints "start_to_first_paint_cold", "start_to_first_paint" (median of the later runs, wall
// time from the process start) and "in_process_first_paint" (the program's own measure).

#include "BenchRun.h"
#include "VdirGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <optional>

namespace {

struct Sample
{
    double wall = 0;
    double inProcess = 0;
};

std::optional<Sample> startOnce(const QTemporaryDir &home, QTextStream &err)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), home.filePath(QStringLiteral("vdir")));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QRegularExpression painted(
        QStringLiteral("window painted after (\\d+) ms: ([1-9]\\d*) tasks"));
    QElapsedTimer wall;
    wall.start();
    process.start(QStringLiteral(JV_JORVANE), {});
    QByteArray output;
    std::optional<Sample> sample;
    while (!sample && wall.elapsed() < 120000 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(5);
        output += process.readAll();
        const QRegularExpressionMatch match = painted.match(QString::fromUtf8(output));
        if (match.hasMatch())
            sample = Sample{double(wall.nsecsElapsed()) / 1e6, match.captured(1).toDouble()};
    }
    process.terminate();
    process.waitForFinished(30000);
    if (!sample)
        err << "bench_startup: no painted window with tasks\n" << output << '\n';
    return sample;
}

} // namespace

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
    for (const char *folder : {"home", "data", "config", "cache", "runtime"})
        QDir(home.path()).mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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
    out << "vdir: " << options.reminders << " reminders, " << options.events << " events"
        << (options.keep ? QStringLiteral(" in ") + home.path() : QString()) << '\n';

    const std::optional<Sample> cold = startOnce(home, err);
    QList<double> wall;
    QList<double> inProcess;
    for (int run = 0; run < options.runs; ++run) {
        if (const std::optional<Sample> sample = startOnce(home, err)) {
            wall << sample->wall;
            inProcess << sample->inProcess;
        }
    }
    jv::bench::BenchRun::printFigure(out, "start_to_first_paint_cold",
                                     cold ? std::optional(cold->wall) : std::nullopt);
    jv::bench::BenchRun::printFigure(out, "start_to_first_paint",
                                     jv::bench::BenchRun::median(wall));
    jv::bench::BenchRun::printFigure(out, "in_process_first_paint",
                                     jv::bench::BenchRun::median(inProcess));
    return cold && !wall.isEmpty() ? 0 : 1;
}
