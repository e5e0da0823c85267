// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProgramProbe.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <algorithm>

#include <csignal>

namespace jv::bench {

// Runs another program with its home and XDG folders under a temporary directory, times it from
// outside and reads its memory and processor time from /proc. homeEnvironment points the program
// at the folders, and forgetEverything empties them for a fresh start but leaves the calendars in
// vdir. A TimedStart launches the program on construction; waitFor and stayUntil measure against
// that one clock and gather output in one buffer, and terminate or the destructor ends the
// process.
std::optional<double> statusNumber(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (!line.startsWith(field))
            continue;
        // simplified() turns tabs and runs of spaces into single spaces, so the number is at index
        // 1.
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() >= 2)
            return parts.at(1).toDouble();
    }
    return std::nullopt;
}

std::optional<double> residentMegabytes(qint64 pid)
{
    // A process that has exited but was not yet waited for has no VmRSS line, which gives no
    // value.
    const auto kilobytes = statusNumber(pid, "VmRSS:");
    return kilobytes ? std::optional<double>(*kilobytes / 1024.0) : std::nullopt;
}

// User plus system time in clock ticks, not milliseconds; a caller takes the difference of two
// readings and must check for -1 first.
qint64 cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The name in parentheses may hold spaces: the fields are counted after its end.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return -1;
    // Skipping ") " puts field 3 at index 0, so field n is at n - 3: utime at 11, stime at 12.
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // After the name: state is field 3 of the line, utime 14 and stime 15.
    if (fields.size() < 13)
        return -1;
    return fields.at(11).toLongLong() + fields.at(12).toLongLong();
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("n/a");
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    return QString::fromLatin1(fields.mid(0, 3).join(' '));
}

QProcessEnvironment homeEnvironment(const QTemporaryDir &home, QProcessEnvironment base)
{
    const auto path = [&](const char *folder) {
        return home.filePath(QString::fromLatin1(folder));
    };
    base.insert(QStringLiteral("HOME"), path("home"));
    base.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
    base.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
    base.insert(QStringLiteral("XDG_CACHE_HOME"), path("cache"));
    base.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
    base.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), path("vdir"));
    return base;
}

void forgetEverything(const QTemporaryDir &home)
{
    // These names must match the folders homeEnvironment hands out.
    for (const char *folder : {"home", "data", "config", "cache", "runtime"}) {
        QDir(home.filePath(QString::fromLatin1(folder))).removeRecursively();
        QDir(home.path()).mkpath(QString::fromLatin1(folder));
    }
    // The XDG rules want a runtime folder that only its owner can enter, while mkpath follows the
    // umask.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

const QRegularExpression &paintedTasks()
{
    // The count must start with 1 to 9: "window shows 12 tasks" matches, "window shows 0 tasks"
    // does not.
    static const QRegularExpression painted(
        QStringLiteral("window (painted after \\d+ ms: |shows )([1-9]\\d*) tasks"));
    return painted;
}

TimedStart::TimedStart(const QString &program, const QProcessEnvironment &environment)
{
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Started before the process, so the cost of launching it is part of each time.
    m_wall.start();
    m_process.start(program, {});
}

TimedStart::~TimedStart()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(30000);
}

std::optional<double> TimedStart::waitFor(const QRegularExpression &pattern, qint64 timeoutMs)
{
    // Polled in short steps: the time is taken when the line has arrived, not when a long
    // wait for more output ends.
    while (m_wall.elapsed() < timeoutMs) {
        m_output += m_process.readAll();
        // The whole buffer is searched, so a line split over two reads is found, and one that came
        // before this call matches at once.
        if (pattern.match(QString::fromUtf8(m_output)).hasMatch())
            return double(m_wall.nsecsElapsed()) / 1e6;
        // Tested after the match, so a program that prints the line and exits still counts.
        if (m_process.state() == QProcess::NotRunning)
            return std::nullopt;
        m_process.waitForReadyRead(2);
    }
    return std::nullopt;
}

void TimedStart::stayUntil(qint64 ms)
{
    while (m_wall.elapsed() < ms && m_process.state() != QProcess::NotRunning) {
        // The clock may pass ms after the loop's test; the lower bound of 1 avoids a negative
        // timeout, and -1 would wait without limit.
        m_process.waitForReadyRead(int(std::max<qint64>(1, ms - m_wall.elapsed())));
        m_output += m_process.readAll();
    }
}

std::optional<double> TimedStart::terminate()
{
    if (m_process.state() == QProcess::NotRunning)
        return std::nullopt;
    QElapsedTimer quit;
    quit.start();
    ::kill(pid_t(m_process.processId()), SIGTERM);
    // The program has to handle SIGTERM and exit by itself: death by the signal is a CrashExit and
    // gives no time. The exit code is not looked at.
    if (m_process.waitForFinished(60000) && m_process.exitStatus() == QProcess::NormalExit) {
        m_output += m_process.readAll();
        return double(quit.nsecsElapsed()) / 1e6;
    }
    m_process.kill();
    m_process.waitForFinished(30000);
    return std::nullopt;
}

} // namespace jv::bench
