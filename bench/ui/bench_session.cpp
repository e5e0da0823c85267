// SPDX-License-Identifier: GPL-3.0-or-later

// bench_session [--reminders N] [--events M] [--runs R] [--cycles C] [--keep]
//
// The memory of the real `jorvane` after a session of use. On a generated vdir (10,000
// reminders and 2,000 events unless told otherwise), on a desktop of its own (Xvfb + openbox),
// each round starts the program once to let it write its index and caches (10 s, then SIGTERM),
// then starts it again as on any day and drives it with keys as a user does (xdotool), C cycles
// (10 unless told) of:
//   the next list three times (Ctrl+Shift+Down), the board and back (Ctrl+0 twice), the month
//   and back to the list (Ctrl+4, Ctrl+1), the search panel (Ctrl+F) with "order printer"
//   typed and Escape, the Today page (Window > Today Page) closed through the window manager.
// After every key the benchmark waits until the program has been idle (no CPU time spent) for
// 250 ms. The resident memory (VmRSS of /proc/PID/status) is read 5 s after the start, once
// the program is idle, and again after the session once the program has been idle for 3 s
// (the pools' idle threads end after 2 s).
//
// JV_BENCH_JORVANE=PATH runs that program instead of the one built beside the benchmark.
// JV_BENCH_MEMORY set: the resident memory after every cycle on stderr.
// JV_BENCH_SMAPS=DIR: /proc/PID/smaps of each round after the start and after the session in
// DIR (start-N, end-N), to see which mappings grew.
// JV_BENCH_HEAPTRACK=DIR: heaptrack records the program's allocations from after the start to
// the end of the session into DIR; what it reports as leaked is what the session left held.
// JV_BENCH_MALLOC_STATS set with JV_BENCH_MEMORY: after the session the allocator's figures of
// the program (gdb calls malloc_stats in it; they go to stderr) and its resident memory once gdb
// has made it hand its free heap back (malloc_trim): what stays is held by live blocks.
//
// Prints the machine's load, then the medians of the rounds, each followed by its range:
//   RSS after start: X MB
//   RSS after the session: X MB
//   growth over the session: X %
//   threads after the session: X
//   (with JV_BENCH_MALLOC_STATS) RSS after the session, free heap handed back: X MB

#include "BenchRun.h"
#include "DesktopSession.h"
#include "ProgramProbe.h"
#include "VdirGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <optional>

#include <csignal>
#include <unistd.h>

namespace {

using jv::bench::cpuTicks;
using jv::bench::loadAverage;
using jv::bench::residentMegabytes;
using jv::bench::statusNumber;

class Program
{
public:
    Program(const QTemporaryDir &home, const jv::test::DesktopSession &desktop)
        : m_desktop(desktop)
    {
        QProcessEnvironment env = jv::bench::homeEnvironment(
            home, desktop.environment(QProcessEnvironment::systemEnvironment()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // "window painted ..." is informational, "window shown: NAME ID" a debug line.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("jv.app.debug=true"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
    }

    ~Program() { stop(); }

    bool start()
    {
        m_wall.start();
        m_process.start(qEnvironmentVariable("JV_BENCH_JORVANE", QStringLiteral(JV_JORVANE)), {});
        return m_process.waitForStarted(30000);
    }

    qint64 pid() const { return m_process.processId(); }
    qint64 elapsed() const { return m_wall.elapsed(); }
    qsizetype mark() { return (m_output += m_process.readAll()).size(); }
    const QByteArray &output() const { return m_output; }

    bool waitFor(const QRegularExpression &pattern, qint64 timeoutMs = 120000)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            m_output += m_process.readAll();
            if (pattern.match(QString::fromUtf8(m_output)).hasMatch())
                return true;
            if (waited.elapsed() > timeoutMs || m_process.state() != QProcess::Running)
                return false;
            m_process.waitForReadyRead(20);
        }
    }

    // The native identifier of the window NAME shown after `from` bytes of the output.
    quint64 shownWindow(const QString &name, qsizetype from, qint64 timeoutMs = 60000)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            m_output += m_process.readAll();
            if (const quint64 window = jv::test::DesktopSession::shownWindow(m_output, name, from))
                return window;
            if (waited.elapsed() > timeoutMs || m_process.state() != QProcess::Running)
                return 0;
            m_process.waitForReadyRead(20);
        }
    }

    // Until the program has spent no CPU time for `quietMs` (or 30 s have passed).
    void waitIdle(qint64 quietMs = 250)
    {
        QElapsedTimer waited;
        waited.start();
        QElapsedTimer quiet;
        quiet.start();
        qint64 last = cpuTicks(pid());
        while (waited.elapsed() < 30000 && m_process.state() == QProcess::Running) {
            m_process.waitForReadyRead(25);
            m_output += m_process.readAll();
            const qint64 now = cpuTicks(pid());
            if (now != last) {
                last = now;
                quiet.restart();
            } else if (quiet.elapsed() >= quietMs) {
                return;
            }
        }
    }

    void stayUntil(qint64 ms)
    {
        while (m_wall.elapsed() < ms && m_process.state() == QProcess::Running) {
            m_process.waitForReadyRead(int(std::max<qint64>(1, ms - m_wall.elapsed())));
            m_output += m_process.readAll();
        }
    }

    bool keys(const QStringList &keys)
    {
        return m_desktop.run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys);
    }

    bool type(const QString &text)
    {
        return m_desktop.run(
            QStringLiteral("xdotool"),
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(60000)) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

private:
    const jv::test::DesktopSession &m_desktop;
    QProcess m_process;
    QByteArray m_output;
    QElapsedTimer m_wall;
};

using jv::bench::forgetEverything;
using jv::bench::paintedTasks;

struct Round
{
    std::optional<double> startMb;
    std::optional<double> endMb;
    std::optional<double> threads;
    std::optional<double> trimmedMb;
};

// Runs `call` in the program through gdb; false when gdb is missing or cannot attach.
bool callInProgram(qint64 pid, const QString &call)
{
    QProcess gdb;
    gdb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    gdb.start(QStringLiteral("gdb"),
              {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"),
               QStringLiteral("-ex"), QStringLiteral("call ") + call});
    return gdb.waitForFinished(120000) && gdb.exitCode() == 0;
}

// One cycle of the session; false when the program stopped answering as expected.
bool cycle(Program &program, const jv::test::DesktopSession &desktop, quint64 mainWindow,
           QTextStream &err)
{
    const auto press = [&](const QStringList &keys) {
        const bool ok = program.keys(keys);
        program.waitIdle();
        return ok;
    };
    for (int i = 0; i < 3; ++i) {
        if (!press({QStringLiteral("ctrl+shift+Down")}))
            return false;
    }
    if (!press({QStringLiteral("ctrl+0")}) || !press({QStringLiteral("ctrl+0")}))
        return false;
    if (!press({QStringLiteral("ctrl+4")}) || !press({QStringLiteral("ctrl+1")}))
        return false;

    qsizetype from = program.mark();
    if (!program.keys({QStringLiteral("ctrl+f")}))
        return false;
    const quint64 panel = program.shownWindow(QStringLiteral("searchPanel"), from);
    if (!panel || !desktop.activate(panel)) {
        err << "bench_session: the search panel did not show\n";
        return false;
    }
    program.waitIdle();
    program.type(QStringLiteral("order printer"));
    program.waitIdle();
    if (!press({QStringLiteral("Escape")}) || !desktop.activate(mainWindow))
        return false;

    from = program.mark();
    // The Window menu's second command.
    if (!program.keys({QStringLiteral("alt+w"), QStringLiteral("Down"), QStringLiteral("Return")}))
        return false;
    const quint64 today = program.shownWindow(QStringLiteral("todayPageWindow"), from);
    if (!today) {
        err << "bench_session: the Today page did not show\n";
        return false;
    }
    program.waitIdle();
    desktop.close(today);
    program.waitIdle();
    return desktop.activate(mainWindow);
}

Round sessionRound(const QTemporaryDir &home, const jv::test::DesktopSession &desktop, int cycles,
                   QTextStream &err)
{
    Round round;
    forgetEverything(home);
    {
        Program first(home, desktop);
        if (!first.start() || !first.waitFor(paintedTasks())) {
            err << "bench_session: the first start showed no tasks\n" << first.output() << '\n';
            return round;
        }
        first.stayUntil(10000);
    }
    Program program(home, desktop);
    if (!program.start() || !program.waitFor(paintedTasks())) {
        err << "bench_session: the start showed no tasks\n" << program.output() << '\n';
        return round;
    }
    const quint64 mainWindow = program.shownWindow(QStringLiteral("mainWindow"), 0);
    if (!mainWindow || !desktop.activate(mainWindow)) {
        err << "bench_session: no main window to drive\n";
        return round;
    }
    program.stayUntil(5000);
    program.waitIdle();
    round.startMb = residentMegabytes(program.pid());
    const bool trace = qEnvironmentVariableIsSet("JV_BENCH_MEMORY");
    const QString maps = qEnvironmentVariable("JV_BENCH_SMAPS");
    static int roundNumber = 0;
    ++roundNumber;
    const auto keepMaps = [&](const char *stage) {
        if (maps.isEmpty())
            return;
        QFile from(QStringLiteral("/proc/%1/smaps").arg(program.pid()));
        QFile to(QStringLiteral("%1/%2-%3").arg(maps, QString::fromLatin1(stage)).arg(roundNumber));
        if (from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly))
            to.write(from.readAll());
    };
    keepMaps("start");
    QProcess heaptrack;
    if (const QString into = qEnvironmentVariable("JV_BENCH_HEAPTRACK"); !into.isEmpty()) {
        heaptrack.setWorkingDirectory(into);
        heaptrack.setProcessChannelMode(QProcess::ForwardedChannels);
        heaptrack.start(QStringLiteral("heaptrack"),
                        {QStringLiteral("-p"), QString::number(program.pid())});
        // gdb loads the recorder into the program (a few seconds); allocations count after.
        program.stayUntil(program.elapsed() + 10000);
        program.waitIdle();
    }
    for (int i = 0; i < cycles; ++i) {
        if (!cycle(program, desktop, mainWindow, err)) {
            err << "bench_session: the session stopped in cycle " << i + 1 << '\n';
            return round;
        }
        if (trace)
            err << "RSS after cycle " << i + 1 << ": "
                << residentMegabytes(program.pid()).value_or(-1) << " MB" << Qt::endl;
    }
    program.waitIdle(3000);
    round.endMb = residentMegabytes(program.pid());
    round.threads = statusNumber(program.pid(), "Threads:");
    keepMaps("end");
    if (heaptrack.state() != QProcess::NotRunning) {
        program.stop();
        heaptrack.waitForFinished(120000);
    }
    if (trace && qEnvironmentVariableIsSet("JV_BENCH_MALLOC_STATS")) {
        const qsizetype from = program.mark();
        callInProgram(program.pid(), QStringLiteral("(void)malloc_stats()"));
        program.waitIdle();
        err << program.output().mid(from);
        if (callInProgram(program.pid(), QStringLiteral("(int)malloc_trim(0)")))
            round.trimmedMb = residentMegabytes(program.pid());
    }
    return round;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    int cycles = 10;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--cycles")); at >= 0) {
        bool ok = false;
        cycles = arguments.value(at + 1).toInt(&ok);
        if (!ok || cycles < 1) {
            err << "--cycles needs a number of at least 1\n";
            return 2;
        }
        arguments.remove(at, 2);
    }
    const jv::bench::BenchRun options = jv::bench::BenchRun::parse(arguments, false);
    if (!options.error.isEmpty()) {
        err << options.error << '\n';
        return 2;
    }

    QTemporaryDir home;
    home.setAutoRemove(!options.keep);
    jv::bench::VdirGenerator::Options generate;
    generate.reminders = options.reminders;
    generate.events = options.events;
    generate.now = QDateTime::currentDateTime();
    jv::bench::VdirGenerator generator(generate);
    QString error;
    if (!generator.write(home.filePath(QStringLiteral("vdir")), &error)) {
        err << "bench_session: " << error << '\n';
        return 1;
    }
    jv::test::DesktopSession desktop;
    if (!desktop.start(&error)) {
        err << "bench_session: " << error << '\n';
        return 1;
    }
    out << "vdir: " << options.reminders << " reminders, " << options.events << " events; "
        << cycles << " cycles" << (options.keep ? QStringLiteral(" in ") + home.path() : QString())
        << '\n';
    out << "load: " << loadAverage() << '\n';
    out.flush();

    QList<double> starts;
    QList<double> ends;
    QList<double> growths;
    QList<double> threads;
    QList<double> trimmed;
    for (int i = 0; i < options.runs; ++i) {
        const Round round = sessionRound(home, desktop, cycles, err);
        if (!round.startMb || !round.endMb)
            continue;
        starts << *round.startMb;
        ends << *round.endMb;
        growths << 100.0 * (*round.endMb - *round.startMb) / *round.startMb;
        if (round.threads)
            threads << *round.threads;
        if (round.trimmedMb)
            trimmed << *round.trimmedMb;
    }
    using jv::bench::BenchRun;
    out << "load: " << loadAverage() << '\n';
    BenchRun::printFigures(out, "RSS after start", starts, "MB");
    BenchRun::printFigures(out, "RSS after the session", ends, "MB");
    BenchRun::printFigures(out, "growth over the session", growths, "%");
    BenchRun::printFigures(out, "threads after the session", threads, "");
    if (!trimmed.isEmpty())
        BenchRun::printFigures(out, "RSS after the session, free heap handed back", trimmed, "MB");
    return starts.isEmpty() ? 1 : 0;
}
