// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace jv::bench {

// What the benchmarks that start a program as its own process read of it and give it.

// The number of the line of /proc/PID/status that starts with `field` ("VmRSS:", "Threads:").
std::optional<double> statusNumber(qint64 pid, const QByteArray &field);

// VmRSS of the process, in MB.
std::optional<double> residentMegabytes(qint64 pid);

// The CPU time the process has spent (user + system), in clock ticks; -1 when it has ended.
qint64 cpuTicks(qint64 pid);

// The first three fields of /proc/loadavg ("n/a" when it cannot be read).
QString loadAverage();

// `base` with HOME, the XDG folders and the calendar root inside `home`, so that a started
// program finds only what the benchmark gave it.
QProcessEnvironment homeEnvironment(const QTemporaryDir &home, QProcessEnvironment base);

// Everything a run leaves outside the vdir goes: settings, caches, the index, the container.
void forgetEverything(const QTemporaryDir &home);

// The line a window writes once per run when it first shows tasks: the first paint, or, when
// that came before the store answered, the later "window shows N tasks".
const QRegularExpression &paintedTasks();

// One start of a program as its own process, timed from the moment it is started: the start,
// the wait for a line of its output, a stay, and its end by SIGTERM.
class TimedStart
{
public:
    TimedStart(const QString &program, const QProcessEnvironment &environment);
    ~TimedStart(); // kills the program if it still runs

    // Milliseconds from the start to the output matching `pattern`; nullopt when the program
    // ended or `timeoutMs` passed first.
    std::optional<double> waitFor(const QRegularExpression &pattern, qint64 timeoutMs = 120000);
    // Reads the output until `ms` after the start (or the program's end).
    void stayUntil(qint64 ms);
    // SIGTERM, then milliseconds until the program's normal exit; nullopt when it did not end
    // within 60 s (it is killed then) or crashed.
    std::optional<double> terminate();

    qint64 pid() const { return m_process.processId(); }
    qint64 elapsed() const { return m_wall.elapsed(); }
    const QByteArray &output() const { return m_output; }

private:
    QProcess m_process;
    QElapsedTimer m_wall;
    QByteArray m_output;
};

} // namespace jv::bench
