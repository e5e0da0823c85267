#include "SessionWatcher.h"

#include <QDBusConnection>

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
        system.connect(QStringLiteral("org.freedesktop.timedate1"),
                       QStringLiteral("/org/freedesktop/timedate1"),
                       QStringLiteral("org.freedesktop.DBus.Properties"),
                       QStringLiteral("PropertiesChanged"), this,
                       SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    }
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
