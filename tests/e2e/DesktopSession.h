// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A desktop of the test's own: an X server (Xvfb) on a free display with a window manager
// (openbox) on it, as a user's session runs programs. Windows are mapped, given the keyboard
// and closed through the window manager (as a click on a window's close button closes it), so
// that a test meets the program the way a user does and depends on no desktop of the machine.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace jv::test {

class DesktopSession
{
public:
    // The bound of a wait on another program (a window it shows, a line it prints, a file it
    // writes): long enough for a loaded machine, where each can take many seconds.
    static constexpr int kLoadedWait = 60000;

    DesktopSession() = default;
    DesktopSession(const DesktopSession &) = delete;
    DesktopSession &operator=(const DesktopSession &) = delete;

    ~DesktopSession() { stop(); }

    bool isRunning() const { return m_server.state() == QProcess::Running; }
    QString display() const { return m_display; }

    // Starts the server and the window manager and waits until the manager runs the screen
    // (it answers for the display). False with `error` set when a tool is missing or either
    // does not come up.
    bool start(QString *error)
    {
        // A server that ends while the machine is loaded, or whose display another server took
        // first, leaves the manager without a display: such a start is tried again on a new
        // server.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (startOnce(error))
                return true;
            stop();
        }
        return false;
    }

private:
    bool startOnce(QString *error)
    {
        for (const char *tool : {"Xvfb", "openbox", "wmctrl", "xdotool"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                *error = QStringLiteral("%1 is missing: bash scripts/deps.sh installs it")
                             .arg(QString::fromLatin1(tool));
                return false;
            }
        }
        // The server picks a free display and tells its number.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
        if (!m_server.waitForStarted(30000)) {
            *error = QStringLiteral("Xvfb did not start");
            return false;
        }
        QByteArray number;
        while (!number.contains('\n') && m_server.state() == QProcess::Running) {
            m_server.waitForReadyRead(200);
            number += m_server.readAllStandardOutput();
        }
        if (!number.contains('\n')) {
            *error = QStringLiteral("Xvfb ended without a display");
            return false;
        }
        m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

        // The manager's own settings stay in the test's folder, never the user's.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_manager.setProcessEnvironment(env);
        m_manager.setProcessChannelMode(QProcess::MergedChannels);
        m_manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_manager.waitForStarted(30000)) {
            *error = QStringLiteral("openbox did not start");
            return false;
        }
        // "wmctrl -m" answers once a window manager owns the screen.
        while (m_manager.state() == QProcess::Running) {
            if (run(QStringLiteral("wmctrl"), {QStringLiteral("-m")}))
                return true;
            QTest::qWait(50);
        }
        *error = QStringLiteral("openbox ended: ") + QString::fromUtf8(m_manager.readAll());
        return false;
    }

    void stop()
    {
        for (QProcess *process : {&m_manager, &m_server}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(10000)) {
                process->kill();
                process->waitForFinished(10000);
            }
        }
    }

public:
    // `base` with this desktop's display.
    QProcessEnvironment environment(QProcessEnvironment base) const
    {
        base.insert(QStringLiteral("DISPLAY"), m_display);
        base.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return base;
    }

    // Runs an X tool (xdotool, wmctrl) on this desktop; true when it ends with status 0.
    bool run(const QString &tool, const QStringList &arguments, QByteArray *printed = nullptr) const
    {
        QProcess process;
        process.setProcessEnvironment(environment(QProcessEnvironment::systemEnvironment()));
        process.start(tool, arguments);
        const bool ok = process.waitForFinished(kLoadedWait) &&
                        process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (printed)
            *printed = process.readAllStandardOutput();
        return ok;
    }

    // The native identifier of the last window named NAME that a program's output says it
    // showed ("window shown: NAME ID", the debug lines of jv.app), after `from` bytes of the
    // output; 0 when it says none.
    static quint64 shownWindow(const QByteArray &output, const QString &name, qsizetype from = 0)
    {
        const QRegularExpression pattern(QStringLiteral("window shown: ") +
                                         QRegularExpression::escape(name) +
                                         QStringLiteral(" (\\d+)"));
        QRegularExpressionMatchIterator it =
            pattern.globalMatch(QString::fromUtf8(output.mid(from)));
        quint64 last = 0;
        while (it.hasNext())
            last = it.next().captured(1).toULongLong();
        return last;
    }

    // Gives the window the keyboard through the window manager and waits until it has it.
    bool activate(quint64 window) const
    {
        return run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"),
                                               QStringLiteral("--sync"), QString::number(window)});
    }

    // Asks the window manager to close the window, as a click on its close button does.
    bool close(quint64 window) const
    {
        return run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"),
                                              QStringLiteral("0x") + QString::number(window, 16)});
    }

private:
    QProcess m_server;
    QProcess m_manager;
    QString m_display;
    QTemporaryDir m_home;
};

} // namespace jv::test
