// SPDX-License-Identifier: GPL-3.0-or-later

#include "SessionWatcher.h"

#include <QDBusConnection>
#include <QGuiApplication>
#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

#include <ctime>

namespace jv {

SessionWatcher::SessionWatcher(QObject *parent)
    : QObject(parent)
{
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        system.connect(QStringLiteral("org.freedesktop.login1"),
                       QStringLiteral("/org/freedesktop/login1"),
                       QStringLiteral("org.freedesktop.login1.Manager"),
                       QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
        system.connect(QStringLiteral("org.freedesktop.login1"),
                       QStringLiteral("/org/freedesktop/login1"),
                       QStringLiteral("org.freedesktop.login1.Manager"),
                       QStringLiteral("PrepareForShutdown"), this, SLOT(prepareForShutdown(bool)));
        system.connect(QStringLiteral("org.freedesktop.timedate1"),
                       QStringLiteral("/org/freedesktop/timedate1"),
                       QStringLiteral("org.freedesktop.DBus.Properties"),
                       QStringLiteral("PropertiesChanged"), this,
                       SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    }
#ifndef QT_NO_SESSIONMANAGER
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Not asking to cancel the logout: the data is saved at once, without a question.
        connect(application, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager &) { emit sessionEnding(); });
    }
#endif
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        // Desktops publish the screensaver under either path.
        for (const QString &path :
             {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")})
            session.connect(QString(), path, QStringLiteral("org.freedesktop.ScreenSaver"),
                            QStringLiteral("ActiveChanged"), this,
                            SLOT(screenSaverActiveChanged(bool)));
    }
}

void SessionWatcher::prepareForSleep(bool sleeping)
{
    if (sleeping)
        emit screensSlept();
    else
        emit screensWoke();
}

void SessionWatcher::prepareForShutdown(bool shuttingDown)
{
    if (shuttingDown)
        emit sessionEnding();
}

void SessionWatcher::screenSaverActiveChanged(bool active)
{
    prepareForSleep(active);
}

void SessionWatcher::propertiesChanged(const QString &interface, const QVariantMap &changed,
                                       const QStringList &invalidated)
{
    if (interface != QLatin1String("org.freedesktop.timedate1"))
        return;
    if (changed.contains(QStringLiteral("Timezone")) ||
        invalidated.contains(QStringLiteral("Timezone"))) {
        // The C library reads the zone again; Qt's local time follows it.
        tzset();
        emit timeZoneChanged();
    }
}

} // namespace jv
