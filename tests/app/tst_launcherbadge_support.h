// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The launcher badge's tests: a session bus of the test's own.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTest>

namespace jv::test {

// A dbus-daemon of the test's own, made the process's session bus. Started before anything in
// the process asks for the session bus: on a bus shared with the tests run beside it, their
// launcher signals would reach the listener.
class OwnSessionBus
{
public:
    ~OwnSessionBus() { stop(); }

    // Fails the test when the daemon does not start or the session bus is another one.
    void start(int wait)
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        QVERIFY2(m_daemon.waitForStarted(wait),
                 "dbus-daemon is missing: bash scripts/deps.sh installs it");
        QTRY_VERIFY_WITH_TIMEOUT(m_daemon.canReadLine(), wait);
        const QString address = QString::fromUtf8(m_daemon.readLine().trimmed());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        const QDBusConnection own = QDBusConnection::connectToBus(address, kCheck);
        QVERIFY(own.isConnected());
        QVERIFY(own.interface()->isServiceRegistered(QDBusConnection::sessionBus().baseService()));
    }

    void stop()
    {
        QDBusConnection::disconnectFromBus(kCheck);
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(10000))
            m_daemon.kill();
    }

private:
    static inline const QString kCheck = QStringLiteral("own-session-bus");
    QProcess m_daemon;
};

} // namespace jv::test
